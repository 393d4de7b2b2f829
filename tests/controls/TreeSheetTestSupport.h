// Helpers of the tree property sheet tests: a page from the test template with a caption
// (and an icon) of its own that can refuse to be left, a sheet that owns its pages, and
// the tree written as text: "A(-1)[B(0),C(1)]" is the node A without a page holding the
// items B and C of pages 0 and 1.
#pragma once

#include "TreeSheetTestRes.h"

#include "controls/treesheet/TreePropSheetEx.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace ctltest
{
class CaptionPage : public CPropertyPage
{
public:
    explicit CaptionPage(LPCWSTR caption, UINT iconId = 0);
    BOOL OnKillActive() override { return refuse ? FALSE : TRUE; }
    bool refuse = false;
};

// Pages that live as long as the sheet that shows them.
class PageSet
{
public:
    CaptionPage* Add(LPCWSTR caption, UINT iconId = 0);
    void AddAll(CPropertySheet& sheet, std::initializer_list<LPCWSTR> captions);
    CaptionPage* operator[](size_t index) const { return m_pages[index].get(); }

private:
    std::vector<std::unique_ptr<CaptionPage>> m_pages;
};

CString TreeShape(const CTreeCtrl& tree, HTREEITEM first);
CString TreeShape(const CTreeCtrl& tree);
// The first item (depth first) of that text, else null.
HTREEITEM FindItem(const CTreeCtrl& tree, LPCWSTR text, HTREEITEM first = TVI_ROOT);
// The window's rectangle in its parent's client coordinates.
CRect RectInParent(HWND window);
// A key press with the given modifiers held (through the keyboard state), offered to the
// sheet as its message pre-translation offers it.
BOOL PressSheetKey(CPropertySheet& sheet, UINT key, bool ctrl, bool shift);
}
