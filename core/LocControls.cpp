/*
 * Re-texts column headings and tips after a change of language by keeping string ids beside the
 * texts. A list column's id sits in its header item, written by InsertColumn and read back by
 * LocalizeListHeadings. A tooltip's ids sit in m_tools: AddTool, UpdateTipText and DelTool
 * maintain the records, and Localize replays them into the control. WM_LOCALIZE_SELF refreshes one
 * control, while LocalizeAll walks g_locToolTipCtrls, which the constructor and destructor keep up
 * to date.
 */
#include "core/LocControls.h"

#include "core/LangPack.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CLocListCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CLocToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CLocListCtrl, CListCtrl)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocToolTipCtrl, CToolTipCtrl)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

std::vector<CLocToolTipCtrl*> g_locToolTipCtrls;

// --- list control

int CLocListCtrl::InsertColumn(int nCol, UINT nIDHeading, int nFormat, int nWidth, int nSubItem)
{
    const CLocString heading = nIDHeading ? LoadStringById(nIDHeading) : CLocString();
    const int index = CListCtrl::InsertColumn(nCol, heading, nFormat, nWidth, nSubItem);
    if (index >= 0 && nIDHeading != 0)
    {
        // A list column structure has no field for the id, so it goes into the header item once
        // the column exists. HDI_LPARAM alone in the mask leaves text and width untouched.
        HDITEMW item = {};
        item.mask = HDI_LPARAM;
        item.lParam = static_cast<LPARAM>(nIDHeading);
        Header_SetItem(ListView_GetHeader(m_hWnd), index, &item);
    }
    return index;
}

int CLocListCtrl::InsertColumnString(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth, int nSubItem)
{
    return CListCtrl::InsertColumn(nCol, lpszHeading ? lpszHeading : L"", nFormat, nWidth, nSubItem);
}

BOOL CLocListCtrl::Localize()
{
    return LocalizeListHeadings(m_hWnd);
}

BOOL LocalizeListHeadings(HWND hList)
{
    HWND header = hList ? ListView_GetHeader(hList) : nullptr;
    if (!header)
        return FALSE;
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; i++)
    {
        HDITEMW item = {};
        item.mask = HDI_LPARAM;
        // Only 1 to 0xFFFF can be a string id; a column with 0 or a larger value there is passed
        // over and keeps its heading.
        if (!Header_GetItem(header, i, &item) || item.lParam <= 0 || item.lParam > 0xFFFF)
            continue;
        const CLocString heading = LoadStringById(static_cast<UINT>(item.lParam));
        // Switching the mask to HDI_TEXT leaves the id in place for the next change of language.
        item.mask = HDI_TEXT;
        item.pszText = const_cast<LPWSTR>(heading.GetString());
        Header_SetItem(header, i, &item);
    }
    return TRUE;
}

LRESULT CLocListCtrl::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

// --- tooltips

CLocToolTipCtrl::CLocToolTipCtrl()
{
    g_locToolTipCtrls.push_back(this);
}

CLocToolTipCtrl::~CLocToolTipCtrl()
{
    // Without this removal LocalizeAll would call through a dangling pointer.
    auto it = std::find(g_locToolTipCtrls.begin(), g_locToolTipCtrls.end(), this);
    if (it != g_locToolTipCtrls.end())
        g_locToolTipCtrls.erase(it);
}

// Gives the first record with this window and id, or nullptr. The pointer leads into m_tools, so
// it holds only until a record is added or erased.
CLocToolTipCtrl::SToolEntry* CLocToolTipCtrl::FindTool(HWND hWnd, UINT_PTR nIDTool)
{
    for (SToolEntry& entry : m_tools)
        if (entry.hWnd == hWnd && entry.nIDTool == nIDTool)
            return &entry;
    return nullptr;
}

BOOL CLocToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // Keeps the window handle rather than pWnd, which may be a temporary object; Localize gets a
    // CWnd back with FromHandle.
    m_tools.push_back(SToolEntry{pWnd ? pWnd->m_hWnd : nullptr, nIDTool, nIDText});
    return CToolTipCtrl::AddTool(pWnd, LoadStringById(nIDText).GetString(), lpRectTool, nIDTool);
}

BOOL CLocToolTipCtrl::AddToolString(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    return CToolTipCtrl::AddTool(pWnd, lpszText, lpRectTool, nIDTool);
}

void CLocToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    if (SToolEntry* entry = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool))
        m_tools.erase(m_tools.begin() + (entry - m_tools.data()));
    CToolTipCtrl::DelTool(pWnd, nIDTool);
}

void CLocToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    if (SToolEntry* entry = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool))
        entry->nIDText = nIDText;
    CToolTipCtrl::UpdateTipText(LoadStringById(nIDText).GetString(), pWnd, nIDTool);
}

void CLocToolTipCtrl::UpdateTipTextString(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CToolTipCtrl::UpdateTipText(lpszText, pWnd, nIDTool);
}

BOOL CLocToolTipCtrl::Localize()
{
    // The object is listed from construction on, so LocalizeAll can reach it before its window
    // exists.
    if (!m_hWnd)
        return FALSE;
    for (const SToolEntry& entry : m_tools)
        CToolTipCtrl::UpdateTipText(LoadStringById(entry.nIDText).GetString(), CWnd::FromHandle(entry.hWnd),
                                    entry.nIDTool);
    return TRUE;
}

BOOL CLocToolTipCtrl::LocalizeAll()
{
    // By index: the list is read afresh each time in case a tooltip comes or goes meanwhile.
    for (size_t i = 0; i < g_locToolTipCtrls.size(); i++)
        g_locToolTipCtrls[i]->Localize();
    return TRUE;
}

LRESULT CLocToolTipCtrl::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}
