/*
 * Builds the pages for the tree sheet tests, turns a page tree into text that can be compared,
 * finds items and sends keys. PageSet owns the pages it makes, while the sheet only gets pointers,
 * so the set has to outlive the sheet. The tree walks go through siblings in a loop and into
 * children by recursion.
 */
#include "TreeSheetTestSupport.h"

namespace ctltest
{
CaptionPage::CaptionPage(LPCWSTR caption, UINT iconId) : CPropertyPage(IDD_TS_PAGE)
{
    m_strCaption = caption;
    // Points into the page's own copy of the caption, so m_strCaption must not change afterwards.
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
    if (iconId)
    {
        m_psp.dwFlags |= PSP_USEICONID;
        m_psp.pszIcon = MAKEINTRESOURCEW(iconId);
    }
}

CaptionPage* PageSet::Add(LPCWSTR caption, UINT iconId)
{
    m_pages.push_back(std::make_unique<CaptionPage>(caption, iconId));
    return m_pages.back().get();
}

void PageSet::AddAll(CPropertySheet& sheet, std::initializer_list<LPCWSTR> captions)
{
    for (LPCWSTR caption : captions)
        sheet.AddPage(Add(caption));
}

CString TreeShape(const CTreeCtrl& tree, HTREEITEM first)
{
    CString shape;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
    {
        if (!shape.IsEmpty())
            shape += L",";
        CString own;
        // The cast through DWORD drops the upper half on 64-bit, so a stored 0xFFFFFFFF prints as
        // -1 too.
        own.Format(L"%s(%d)", tree.GetItemText(item).GetString(), static_cast<int>(static_cast<DWORD>(tree.GetItemData(item))));
        shape += own;
        if (HTREEITEM child = tree.GetChildItem(item))
            shape += L"[" + TreeShape(tree, child) + L"]";
    }
    return shape;
}

CString TreeShape(const CTreeCtrl& tree)
{
    return TreeShape(tree, tree.GetRootItem());
}

HTREEITEM FindItem(const CTreeCtrl& tree, LPCWSTR text, HTREEITEM first)
{
    // TVI_ROOT means the top level. Null has to mean an empty level instead: a leaf passes it for
    // its children, and restarting at the root there would recurse without end.
    for (HTREEITEM item = first == TVI_ROOT ? tree.GetRootItem() : first; item; item = tree.GetNextSiblingItem(item))
    {
        if (tree.GetItemText(item) == text)
            return item;
        if (HTREEITEM found = FindItem(tree, text, tree.GetChildItem(item)))
            return found;
    }
    return nullptr;
}

CRect RectInParent(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

BOOL PressSheetKey(CPropertySheet& sheet, UINT key, bool ctrl, bool shift)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof(keys));
    // The high bit, 0x80, marks a key as down. The old state is put back after the call, so that
    // later tests do not see Ctrl or Shift held.
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG msg{sheet.m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
    const BOOL handled = sheet.PreTranslateMessage(&msg);
    ::SetKeyboardState(saved);
    return handled;
}
}
