// The language pack applied to windows and menus by their handles.
#include "core/LangPack.h"

#include "framework/win/Wnd.h"

namespace
{
// If the class name cannot be read, the zeroed buffer gives an empty name, which matches none of
// the known classes.
CString ClassNameOf(HWND hwnd)
{
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, _countof(name));
    return CString(name);
}

// Replaces the items of a combo or list box by the ";"-separated pieces of text.
void SetItemList(HWND box, bool combo, const CString& text)
{
    const UINT getSel = combo ? CB_GETCURSEL : LB_GETCURSEL;
    const UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
    const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    const UINT setSel = combo ? CB_SETCURSEL : LB_SETCURSEL;
    // The selection is kept by its index, so the pieces in the pack must stand in the same order
    // as the items they replace. A combo box without a selection gets its first item; a list box
    // stays without one.
    LRESULT selection = ::SendMessageW(box, getSel, 0, 0);
    ::SendMessageW(box, reset, 0, 0);
    // Tokenize skips empty pieces, so "A;;B" gives two items. It sets pos to -1 only on the call
    // that finds nothing more, so the last piece is still added.
    int pos = 0;
    for (CString item = text.Tokenize(L";", pos); pos >= 0; item = text.Tokenize(L";", pos))
        ::SendMessageW(box, add, 0, reinterpret_cast<LPARAM>(item.GetString()));
    if (combo && selection < 0)
        selection = 0;
    ::SendMessageW(box, setSel, static_cast<WPARAM>(selection), 0);
}
}

BOOL CLangPack::LocalizeWindowTree(LPCWSTR section, HWND hwnd) const
{
    // Without contents every control would cost a scan of the pack file, so an unloaded pack does
    // nothing.
    if (GetPath().IsEmpty() || !HasContents() || !hwnd)
        return FALSE;
    const CString sectionName = section ? section : L"";

    if (!sectionName.IsEmpty() && !(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
    {
        // The key's own name serves as the default to mark a missing entry. Only then is the
        // string table asked; an entry present but empty leaves the window's caption alone.
        CLocString caption = GetValue(sectionName, L"CAPTION", L"CAPTION");
        if (caption == L"CAPTION")
            caption = GetStringTableValue(sectionName);
        if (!caption.IsEmpty())
            ::SetWindowTextW(hwnd, caption);
    }

    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const CString className = ClassNameOf(child);
        const int id = ::GetDlgCtrlID(child);
        const bool combo = className == L"ComboBox";
        const bool list = className == L"ListBox";
        CLocString text;
        if (id != 0 && !sectionName.IsEmpty())
        {
            CString key;
            key.Format(L"ID%d", id);
            text = GetValue(sectionName, key);
        }
        // GetString falls back to the program's own text, so a box without a pack entry can still
        // be refilled from the built-in string of its id.
        if (text.IsEmpty() && (combo || list) && !sectionName.IsEmpty())
            text = GetString(static_cast<UINT>(id));
        if (!text.IsEmpty())
        {
            // Windows of other classes keep their text even when the section has an entry for
            // their id.
            if (className == L"Button" || className == L"Static" || className == L"MFCLink" || className == L"SysLink")
                ::SetWindowTextW(child, text);
            else if (combo || list)
                SetItemList(child, combo, text);
        }
        // A child that answers 1 has applied its own section, and walking into it would put this
        // section's texts on its controls. Otherwise its children are looked up in the same
        // section, so ids should be unique across the nested levels.
        if (::SendMessageW(child, WM_LOCALIZE_SELF, 0, 0) == 0)
            LocalizeWindowTree(sectionName, child);
    }
    // TRUE means that the walk took place, not that any text was changed.
    return TRUE;
}

BOOL CLangPack::LocalizeDialogHwnd(UINT templateId, HWND hwnd) const
{
    CString section;
    section.Format(L"DLG_%d", static_cast<int>(templateId));
    return LocalizeWindowTree(section, hwnd);
}

BOOL CLangPack::LocalizeWindowSection(LPCWSTR section, const CWnd* pWnd) const
{
    return pWnd ? LocalizeWindowTree(section, pWnd->GetSafeHwnd()) : FALSE;
}

BOOL CLangPack::LocalizeDialog(UINT templateId, const CWnd* pWnd) const
{
    return pWnd ? LocalizeDialogHwnd(templateId, pWnd->GetSafeHwnd()) : FALSE;
}

BOOL CLangPack::LocalizeChildWindows(const CWnd* pWnd) const
{
    // The empty section switches off the caption, text and item steps, which leaves the offers and
    // the walk.
    return LocalizeWindowSection(L"", pWnd);
}

BOOL CLangPack::LocalizeMenu(const CMenu* pMenu) const
{
    return pMenu ? LocalizeMenuHandle(pMenu->GetSafeHmenu()) : FALSE;
}

BOOL CLangPack::LocalizeMenuTree(LPCWSTR section, HMENU menu) const
{
    if (GetPath().IsEmpty() || !HasContents() || !menu)
        return FALSE;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU | MIIM_ID | MIIM_FTYPE;
        // Items are addressed by position, because separators and popups need not have an id of
        // their own.
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        CString key;
        // A popup is named by its first item: if that is command 32771, the key is "PID32771". An
        // empty popup, or one that starts with an item of id 0, gets no key and keeps its text.
        // Popups that begin with another popup all share "PID-1".
        if (info.hSubMenu)
        {
            // A first item that is itself a popup reports -1.
            if (::GetMenuItemCount(info.hSubMenu) > 0 && ::GetMenuItemID(info.hSubMenu, 0) != 0)
                key.Format(L"PID%d", static_cast<int>(::GetMenuItemID(info.hSubMenu, 0)));
        }
        else if (info.wID != 0)
            key.Format(L"ID%d", static_cast<int>(info.wID));
        if (!key.IsEmpty())
        {
            CLocString text = GetValue(section, key);
            if (!text.IsEmpty())
            {
                MENUITEMINFOW change = {};
                change.cbSize = sizeof(change);
                // Only the text is set, so the item's id, state and submenu stay as they are.
                change.fMask = MIIM_STRING;
                change.dwTypeData = const_cast<LPWSTR>(text.GetString());
                ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &change);
            }
        }
        // Done even when the popup itself had no entry; its items are looked up in the same
        // section.
        if (info.hSubMenu)
            LocalizeMenuTree(section, info.hSubMenu);
    }
    return TRUE;
}
