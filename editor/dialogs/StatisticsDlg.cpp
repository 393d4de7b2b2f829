/*
 * Fills a two-column list of labels and values once, while the dialog initialises. The range,
 * either the selection or the whole buffer, goes to CountTextStatistics, and its counts become
 * rows below the file times. Nothing refreshes the list afterwards.
 */
#include "editor/dialogs/StatisticsDlg.h"

#include "core/FileTimes.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/TextStatistics.h"
#include "editor/view/CrystalTextView.h"
#include "framework/dialogs/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CStatisticsDlg, CLocDialog)

CStatisticsDlg::CStatisticsDlg(CCrystalTextView* pView, int nSelection, CWnd* pParent)
    : CLocDialog(IDD_STATISTICS, pParent), m_nSelection(nSelection), m_pView(pView)
{
}

void CStatisticsDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATISTICS_LIST, m_list);
    // FALSE leaves Cancel unbound; the single closing button uses IDOK.
    m_buttons.Exchange(pDX, FALSE);
}

void CStatisticsDlg::AddRow(UINT nLabelId, const CString& value)
{
    // The value is set through the index that InsertItem returns, so it lands in the row just
    // made.
    const int row = m_list.InsertItem(m_list.GetItemCount(), LoadStringById(nLabelId));
    m_list.SetItemText(row, 1, value);
}

BOOL CStatisticsDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    m_list.InsertColumn(0, 0u, LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, 0u, LVCFMT_LEFT, 100);

    // Without a view or a buffer the list keeps its columns but gets no rows.
    const CCrystalTextBuffer* buffer = m_pView ? m_pView->GetTextBuffer() : nullptr;
    if (!buffer)
        return TRUE;
    POINT start, end;
    if (m_nSelection)
    {
        CPoint selStart, selEnd;
        m_pView->GetSelectionRange(selStart, selEnd, TRUE);
        start = selStart;
        end = selEnd;
    }
    else
        WholeBufferRange(*buffer, start, end);
    const STextStatistics stats = CountTextStatistics(*buffer, start, end);

    CString created, accessed, written;
    // A document without a path skips the file lookup, and a failed lookup leaves out all three
    // time rows together.
    if (!buffer->GetPath().IsEmpty() &&
        GetFileTimesText(buffer->GetPath(), &created, &accessed, &written, TRUE, TRUE, FALSE, TRUE))
    {
        AddRow(IDS_STAT_CREATION_TIME, created);
        AddRow(IDS_STAT_LAST_ACCESS_TIME, accessed);
        AddRow(IDS_STAT_LAST_WRITE_TIME, written);
    }

    // The order of this table is the order on screen; a further count needs just one more line
    // here.
    const struct
    {
        UINT label;
        int value;
    } rows[] = {
        {IDS_STAT_LINES, stats.m_nLines},
        {IDS_STAT_EMPTY_LINES, stats.m_nEmptyLines},
        {IDS_STAT_WORDS, stats.m_nWords},
        {IDS_STAT_CHARACTERS, stats.m_nCharacters},
        {IDS_STAT_CHARACTERS_NO_BLANKS, stats.m_nNonBlankCharacters},
        {IDS_STAT_BLANK_CHARACTERS, stats.m_nBlankCharacters},
        {IDS_STAT_LARGER_LINE, stats.m_nLongestLine},
    };
    for (const auto& row : rows)
    {
        CString value;
        value.Format(L"%d", row.value);
        AddRow(row.label, value);
    }
    return TRUE;
}
