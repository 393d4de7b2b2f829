/*
 * Wraps common controls by turning method calls into window messages. The tooltip methods that
 * address a tool build its description with FillInToolInfo, so a tool is found again only with the
 * same window and id it was added with. Hot key names are put together from keyboard scan codes,
 * and a rich edit window is created only after its library has loaded.
 */
#include "framework/controls/CommonCtrls.h"

#include "framework/base/Handle.h"
#include "framework/base/Resources.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    BOOL ok = CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, nullptr);
    if (ok)
        SetOwner(pParentWnd);
    return ok;
}

// Clears the whole structure, then sets the pair that identifies a tool. Id 0 means the window
// itself: its handle becomes uId and its parent becomes hwnd. Any other id names an area inside
// pWnd.
void CToolTipCtrl::FillInToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ti = TTTOOLINFOW{};
    ti.cbSize = sizeof(ti);
    HWND hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    if (nIDTool == 0)
    {
        // The window itself is the tool.
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    }
    else
    {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TTTOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Without a rectangle, an area tool covers the client area as it is now; it does not follow a
    // later resize, which needs SetToolRect.
    if (lpRectTool)
        ti.rect = *lpRectTool;
    else if (nIDTool != 0 && pWnd)
        ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    // TTF_SUBCLASS makes the tooltip watch the tool window's mouse messages itself, so the program
    // need not relay them.
    ti.uFlags |= TTF_SUBCLASS;
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // The local string has to last only until AddTool returns, because SendMessage does not return
    // before the control has handled the message.
    CString text;
    AfxLoadString(nIDText, text);
    return AddTool(pWnd, text.GetString(), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString text;
    AfxLoadString(nIDText, text);
    UpdateTipText(text.GetString(), pWnd, nIDTool);
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // This wipes what the caller put into toolInfo, lpszText included, so set no fields
    // beforehand.
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TTTOOLINFOW ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect must not be null, unlike the optional rectangle of AddTool.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

CString CHotKeyCtrl::GetKeyName(UINT nVK, BOOL fExtended)
{
    // GetKeyNameTextW expects the layout of a key message's lParam: scan code from bit 16,
    // extended flag in bit 24. Scan code 0x53 becomes 0x00530000, or 0x01530000 when extended,
    // which tells Delete from the keypad key sharing its code.
    LONG scan = static_cast<LONG>(::MapVirtualKeyW(nVK, MAPVK_VK_TO_VSC)) << 16;
    if (fExtended)
        scan |= 0x01000000L;
    wchar_t name[64] = {};
    ::GetKeyNameTextW(scan, name, 64);
    return name;
}

CString CHotKeyCtrl::GetHotKeyName() const
{
    WORD vk = 0, modifiers = 0;
    GetHotKey(vk, modifiers);
    CString name;
    if (modifiers & HOTKEYF_CONTROL)
        name += GetKeyName(VK_CONTROL, FALSE) + L"+";
    if (modifiers & HOTKEYF_SHIFT)
        name += GetKeyName(VK_SHIFT, FALSE) + L"+";
    if (modifiers & HOTKEYF_ALT)
        name += GetKeyName(VK_MENU, FALSE) + L"+";
    // The extended flag travels among the modifiers but belongs to the main key, so it is used
    // only here.
    name += GetKeyName(vk, (modifiers & HOTKEYF_EXT) != 0);
    return name;
}

// The static runs the load on the first call only, so a failed load is remembered and not tried
// again.
BOOL AfxInitRichEdit()
{
    // Loaded once and kept for the life of the process: rich edits may exist until the end.
    static HMODULE module = ::LoadLibraryW(L"Msftedit.dll");
    return module != nullptr;
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Msftedit.dll registers the MSFTEDIT_CLASS window class, so creation would fail without this
    // step.
    if (!AfxInitRichEdit())
        return FALSE;
    return CWnd::Create(MSFTEDIT_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Open(UINT nID)
{
    // The clip is looked up by id in the module that AfxGetResourceHandle returns.
    return static_cast<BOOL>(::SendMessageW(m_hWnd, ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                                            reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(nID))));
}

// Returns the list that was set before; a null pImageList removes the current one. The control
// does not take ownership, so the list must outlive its use here.
CImageList* CComboBoxEx::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
}
