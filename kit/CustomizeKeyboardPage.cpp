/*
 * Turns key presses into accelerator entries and edits the shortcut manager's table with them.
 * Control runs down a chain: a new category refills the command list, a new command refills its
 * description and keys, and that updates which buttons are enabled. The key box stands beside this
 * chain and reports each change as EN_CHANGE, upon which the page looks up the command holding
 * that key. Setting a selection by message sends no notification, so the code that does it calls
 * the next step itself. Assign, Remove and Reset All change the manager first and then read the
 * keys back from it.
 */
#include "kit/CustomizeKeyboardPage.h"

#include "kit/CommandBars.h"
#include "kit/CustomizeSheet.h"
#include "kit/ShortcutManager.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CXTPCustomizeKeyboardPage, CLocPropertyPage)

BEGIN_MESSAGE_MAP(CXTPCustomizeKeyboardPage, CLocPropertyPage)
    ON_CBN_SELCHANGE(XTP_IDC_KEY_CATEGORY, OnCategoryChanged)
    ON_LBN_SELCHANGE(XTP_IDC_KEY_COMMANDS, OnCommandChanged)
    ON_LBN_SELCHANGE(XTP_IDC_KEY_CURRENT, OnCurrentKeyChanged)
    ON_EN_CHANGE(XTP_IDC_KEY_NEW, OnKeyChanged)
    ON_BN_CLICKED(XTP_IDC_KEY_ASSIGN, OnAssign)
    ON_BN_CLICKED(XTP_IDC_KEY_REMOVE, OnRemove)
    ON_BN_CLICKED(XTP_IDC_KEY_RESET_ALL, OnResetAll)
END_MESSAGE_MAP()

namespace
{
const BYTE kModifiers = FSHIFT | FCONTROL | FALT;

BOOL IsModifierKey(WORD key)
{
    switch (key)
    {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT:
    case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
        return TRUE;
    default:
        return FALSE;
    }
}
}

// --- the key box

BOOL CXTPShortcutKeyEdit::TypesCharacter(BYTE fVirt, WORD key)
{
    // Ctrl or Alt makes a combination acceptable, Shift alone does not: Shift+A is refused, Ctrl+A
    // is taken, and F5 passes even with no modifier because it is not listed below.
    if (fVirt & (FCONTROL | FALT))
        return FALSE;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return TRUE;
    // This range holds the numeric keypad's digits and its operator, separator and decimal keys.
    if (key >= VK_NUMPAD0 && key <= VK_DIVIDE)
        return TRUE;
    switch (key)
    {
    case VK_SPACE: case VK_RETURN: case VK_TAB: case VK_BACK:
    case VK_OEM_1: case VK_OEM_PLUS: case VK_OEM_COMMA: case VK_OEM_MINUS: case VK_OEM_PERIOD:
    case VK_OEM_2: case VK_OEM_3: case VK_OEM_4: case VK_OEM_5: case VK_OEM_6: case VK_OEM_7:
    case VK_OEM_8: case VK_OEM_102:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CXTPShortcutKeyEdit::SetKey(BYTE fVirt, WORD key)
{
    // Stray bits are dropped and the two fixed flags added, so the same keys give the same fVirt
    // however they arrive. Ctrl (8) becomes 11 with FVIRTKEY (1) and FNOINVERT (2).
    fVirt = static_cast<BYTE>((fVirt & kModifiers) | FVIRTKEY | FNOINVERT);
    // A refused key also wipes the combination held before, so the box does not go on offering an
    // older key for Assign.
    if (key == 0 || IsModifierKey(key) || TypesCharacter(fVirt, key))
    {
        Clear();
        return FALSE;
    }
    // The fields are set before the text and the notification because the page's handler reads
    // them through HasKey, GetVirt and GetKey.
    m_fVirt = fVirt;
    m_key = key;
    ACCEL accel{m_fVirt, m_key, 0};
    if (m_hWnd)
        SetWindowText(CKeyHelper(&accel).Format());
    NotifyParent();
    return TRUE;
}

void CXTPShortcutKeyEdit::NotifyParent()
{
    // The message has the form of an edit control's own notification, so the page's ON_EN_CHANGE
    // entry receives it. Without a window or a parent nobody is told.
    if (m_hWnd && ::GetParent(m_hWnd))
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), EN_CHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

void CXTPShortcutKeyEdit::Clear()
{
    m_fVirt = 0;
    m_key = 0;
    if (m_hWnd)
        SetWindowText(L"");
    NotifyParent();
}

LRESULT CXTPShortcutKeyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        // Asking for all keys keeps the dialog from using Tab, Enter, Escape and the arrows for
        // itself, so that combinations with them reach WM_KEYDOWN.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case HKM_SETHOTKEY:
    {
        // As a hot-key control takes a combination (accessibility tools and tests use it).
        const BYTE hotKeyFlags = HIBYTE(LOWORD(wParam));
        // The hot-key modifier bits differ from the accelerator ones (Shift is 1 there and 4
        // here), so each is translated. For example, wParam 0x0241 has flags 2 and key 0x41, which
        // gives Ctrl+A.
        BYTE fVirt = 0;
        if (hotKeyFlags & HOTKEYF_SHIFT)
            fVirt |= FSHIFT;
        if (hotKeyFlags & HOTKEYF_CONTROL)
            fVirt |= FCONTROL;
        if (hotKeyFlags & HOTKEYF_ALT)
            fVirt |= FALT;
        SetKey(fVirt, LOBYTE(LOWORD(wParam)));
        return 0;
    }
    // Combinations with Alt arrive as WM_SYSKEYDOWN. They are not passed on, so Windows does not
    // act on them, as it would on Alt+F4.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        const WORD key = static_cast<WORD>(wParam);
        // A modifier pressed on the way to a combination leaves the box as it is; SetKey would
        // clear it.
        if (IsModifierKey(key))
            return 0;
        BYTE fVirt = 0;
        if (::GetKeyState(VK_SHIFT) < 0)
            fVirt |= FSHIFT;
        if (::GetKeyState(VK_CONTROL) < 0)
            fVirt |= FCONTROL;
        if (::GetKeyState(VK_MENU) < 0)
            fVirt |= FALT;
        SetKey(fVirt, key);
        return 0;
    }
    // Typing, pasting and cutting are swallowed so that the text stays what SetKey wrote and
    // agrees with m_fVirt and m_key.
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_CONTEXTMENU:
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// --- the page

CXTPCustomizeKeyboardPage::CXTPCustomizeKeyboardPage() : CLocPropertyPage(XTP_IDD_PAGE_KEYBOARD)
{
}

CXTPShortcutManager* CXTPCustomizeKeyboardPage::GetShortcutManager() const
{
    CXTPCustomizeSheet* sheet = XTPCustomizeSheetOf(this);
    return sheet && sheet->GetCommandBars() ? sheet->GetCommandBars()->GetShortcutManager() : nullptr;
}

// Appends, so several menus can be added in turn. The combo box is filled once, in OnInitDialog,
// so call this before the page is created.
void CXTPCustomizeKeyboardPage::AddCategories(UINT nIDMenu)
{
    std::vector<XTPCustomizeCategory> categories = XTPCategoriesOfMenu(nIDMenu);
    m_categories.insert(m_categories.end(), categories.begin(), categories.end());
}

BOOL CXTPCustomizeKeyboardPage::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    m_keyBox.SubclassDlgItem(XTP_IDC_KEY_NEW, this);
    // A position in the combo box serves directly as an index into m_categories, so the box must
    // keep the order of insertion.
    for (const XTPCustomizeCategory& category : m_categories)
        ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CATEGORY, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(category.strName.GetString()));
    ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CATEGORY, CB_SETCURSEL, static_cast<WPARAM>(m_nCategory), 0);
    FillCommands();
    return TRUE;
}

// Works before the page has a window too: the index is kept and OnInitDialog selects it. Of
// several categories with the same name the first is taken.
BOOL CXTPCustomizeKeyboardPage::SelectCategory(const CString& name)
{
    for (size_t i = 0; i < m_categories.size(); ++i)
    {
        if (m_categories[i].strName == name)
        {
            m_nCategory = static_cast<int>(i);
            if (m_hWnd)
            {
                ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CATEGORY, CB_SETCURSEL, i, 0);
                FillCommands();
            }
            return TRUE;
        }
    }
    return FALSE;
}

void CXTPCustomizeKeyboardPage::OnCategoryChanged()
{
    // With nothing selected this is CB_ERR (-1), which FillCommands answers with an empty list.
    m_nCategory = static_cast<int>(::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CATEGORY, CB_GETCURSEL, 0, 0));
    FillCommands();
}

void CXTPCustomizeKeyboardPage::FillCommands()
{
    ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_RESETCONTENT, 0, 0);
    if (m_nCategory >= 0 && m_nCategory < static_cast<int>(m_categories.size()))
    {
        for (const XTPCustomizeCommand& command : m_categories[static_cast<size_t>(m_nCategory)].commands)
        {
            CString name = XTPPlainCaption(command.strCaption);
            // The ID is stored with the row that LB_ADDSTRING returns, so a row leads to its
            // command wherever the list box places it.
            int item = static_cast<int>(::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_ADDSTRING, 0,
                                                              reinterpret_cast<LPARAM>(name.GetString())));
            ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_SETITEMDATA, static_cast<WPARAM>(item), command.nId);
        }
        ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_SETCURSEL, 0, 0);
    }
    OnCommandChanged();
}

// Zero stands for no selection, and callers treat it as no command.
UINT CXTPCustomizeKeyboardPage::GetSelectedCommand() const
{
    LRESULT item = ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_GETCURSEL, 0, 0);
    if (item == LB_ERR)
        return 0;
    return static_cast<UINT>(::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

// Searches the rows of the category now listed, not all categories, so the page must have its
// window and the right category must be selected first.
BOOL CXTPCustomizeKeyboardPage::SelectCommand(UINT nId)
{
    const int count = static_cast<int>(::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        if (::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
            static_cast<LRESULT>(nId))
        {
            ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_COMMANDS, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            OnCommandChanged();
            return TRUE;
        }
    }
    return FALSE;
}

// The first category holding the command supplies the name. A command found in none gets its
// description, or its number as text when that is empty too.
CString CXTPCustomizeKeyboardPage::CommandName(UINT nId) const
{
    for (const XTPCustomizeCategory& category : m_categories)
        for (const XTPCustomizeCommand& command : category.commands)
            if (command.nId == nId)
                return XTPPlainCaption(command.strCaption);
    CString description = XTPCommandDescription(nId);
    if (description.IsEmpty())
        description.Format(L"%u", nId);
    return description;
}

void CXTPCustomizeKeyboardPage::OnCommandChanged()
{
    ::SetDlgItemTextW(m_hWnd, XTP_IDC_KEY_DESCRIPTION, XTPCommandDescription(GetSelectedCommand()));
    FillCurrentKeys();
}

void CXTPCustomizeKeyboardPage::FillCurrentKeys()
{
    ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CURRENT, LB_RESETCONTENT, 0, 0);
    // Row i of the list box must stay entry i of m_currentKeys, since OnRemove uses the row as an
    // index. Both are therefore emptied and filled together.
    m_currentKeys.clear();
    CXTPShortcutManager* manager = GetShortcutManager();
    UINT command = GetSelectedCommand();
    if (manager && command)
        m_currentKeys = manager->GetShortcuts(command);
    for (const ACCEL& accel : m_currentKeys)
        ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CURRENT, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(CKeyHelper(&accel).Format().GetString()));
    if (!m_currentKeys.empty())
        ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CURRENT, LB_SETCURSEL, 0, 0);
    UpdateControls();
}

void CXTPCustomizeKeyboardPage::OnCurrentKeyChanged()
{
    UpdateControls();
}

void CXTPCustomizeKeyboardPage::OnKeyChanged()
{
    // Stays empty when the box has no key or nothing holds it, which blanks the name shown before.
    CString holder;
    CXTPShortcutManager* manager = GetShortcutManager();
    if (manager && m_keyBox.HasKey())
        if (UINT command = manager->FindCommand(m_keyBox.GetVirt(), m_keyBox.GetKey()))
            holder = CommandName(command);
    ::SetDlgItemTextW(m_hWnd, XTP_IDC_KEY_ASSIGNED, holder);
    UpdateControls();
}

void CXTPCustomizeKeyboardPage::UpdateControls()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_KEY_ASSIGN), m_keyBox.HasKey() && GetSelectedCommand() != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_KEY_REMOVE),
                   ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CURRENT, LB_GETCURSEL, 0, 0) != LB_ERR);
}

void CXTPCustomizeKeyboardPage::OnAssign()
{
    CXTPShortcutManager* manager = GetShortcutManager();
    UINT command = GetSelectedCommand();
    if (!manager || !command || !m_keyBox.HasKey())
        return;
    manager->SetShortcut(m_keyBox.GetVirt(), m_keyBox.GetKey(), command);
    // Clearing notifies the page, so OnKeyChanged blanks the holder's name and Assign is disabled
    // until another key is entered.
    m_keyBox.Clear();
    FillCurrentKeys();
}

void CXTPCustomizeKeyboardPage::OnRemove()
{
    CXTPShortcutManager* manager = GetShortcutManager();
    LRESULT item = ::SendDlgItemMessageW(m_hWnd, XTP_IDC_KEY_CURRENT, LB_GETCURSEL, 0, 0);
    if (!manager || item == LB_ERR || static_cast<size_t>(item) >= m_currentKeys.size())
        return;
    // This refers into m_currentKeys, which FillCurrentKeys empties, so it must not be used after
    // the refill.
    const ACCEL& accel = m_currentKeys[static_cast<size_t>(item)];
    manager->RemoveShortcut(accel.fVirt, accel.key);
    FillCurrentKeys();
}

void CXTPCustomizeKeyboardPage::OnResetAll()
{
    CXTPShortcutManager* manager = GetShortcutManager();
    if (!manager || LocMessageBox(XTP_IDS_CONFIRM_RESET_KEYS, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    manager->ResetShortcuts();
    FillCurrentKeys();
    // The key still in the box may have another holder after the reset, so its name is looked up
    // again.
    OnKeyChanged();
}
