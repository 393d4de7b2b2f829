/*
 * Accepts a line number only if it lies within the line count, which is parsed back from the text
 * the dialog shows.
 */
#include "editor/dialogs/GotoLineDlg.h"

#include "core/LocDDX.h"
#include "res/resource.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CGotoLineDlg, CLocDialog)

CGotoLineDlg::CGotoLineDlg(CWnd* pParent) : CLocDialog(IDD_GOTO_LINE, pParent) {}

void CGotoLineDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    LocDDX_TextString(pDX, IDC_GOTO_CURRENT_LINE, m_strCurrentLine);
    LocDDX_TextString(pDX, IDC_GOTO_LINE_COUNT, m_strLineCount);
    LocDDX_TextInt(pDX, IDC_GOTO_LINE, m_nLine);
    m_buttons.Exchange(pDX);
}

BOOL CGotoLineDlg::OnInitDialog()
{
    const BOOL result = CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    return result;
}

void CGotoLineDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The count text must start with plain digits: wcstol stops at the first other character, and
    // a text without a number gives 0, which rejects every line.
    const int lineCount = static_cast<int>(std::wcstol(m_strLineCount, nullptr, 10));
    if (m_nLine > 0 && m_nLine <= lineCount)
    {
        EndDialog(IDOK);
        return;
    }
    CLocString message;
    message.Format(IDS_GOTO_LINE_INVALID, lineCount);
    LocMessageBoxString(message, MB_OK);
    // Selecting the whole rejected number lets the next keystroke replace it.
    HWND edit = ::GetDlgItem(m_hWnd, IDC_GOTO_LINE);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
}
