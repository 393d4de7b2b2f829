/*
 * Adds the state of open tree property sheets to the probe report and can open a sample sheet to
 * look at. The sample is modal and built from blank pages whose dialog template is made in memory.
 * Reporting is separate from opening: it searches the thread's windows for every sheet of the tree
 * class, so it also covers sheets opened elsewhere in the program. RegisterTreeSheetProbe connects
 * both parts to the probe.
 */
#include "app/TreeSheetProbe.h"

#include "app/Probe.h"

#include "controls/treesheet/TreePropSheetEx.h"

#include "framework/base/Resources.h"

#include <memory>
#include <vector>

using TreePropSheet::CTreePropSheetBase;

namespace
{
// Page i takes icon 187 + i, so the six captions need the consecutive icons 187 to 192.
constexpr UINT kFirstIcon = 187;
constexpr const wchar_t* kPageCaptions[] = {L"General", L"View", L"Save", L"Appearance::Syntax Highlight",
                                            L"Appearance::Text Editor", L"Appearance::Hexadecimal Editor"};

// An empty page: the header of a child dialog without items, on DWORD boundaries.
const std::vector<WORD>& BlankPageTemplate()
{
    // Built once and kept for the whole run, because the pages store only a pointer to this data.
    static const std::vector<WORD> words = [] {
        std::vector<WORD> w;
        const DWORD style = DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION;
        // A DWORD lies in memory with its low word first.
        w.push_back(LOWORD(style));
        w.push_back(HIWORD(style));
        w.push_back(0); // extended style
        w.push_back(0);
        w.push_back(0); // no items
        w.push_back(0); // x, y, cx, cy
        w.push_back(0);
        w.push_back(250);
        w.push_back(150);
        w.push_back(0); // no menu
        w.push_back(0); // the dialog class
        w.push_back(0); // no title
        // DS_SETFONT in the style requires a point size and a face name after the title.
        w.push_back(8);
        for (const wchar_t* face = L"MS Shell Dlg"; *face; ++face)
            w.push_back(*face);
        w.push_back(0);
        // The header takes 12 words, the size 1 and the face name 13 with its null: 26 in all, so
        // no padding is added now. Another face name could make the count odd.
        if (w.size() % 2)
            w.push_back(0);
        return w;
    }();
    return words;
}

class CBlankPage : public CPropertyPage
{
public:
    CBlankPage(LPCWSTR caption, UINT iconId)
    {
        // Construct comes first because it initialises m_psp; the lines below then replace the
        // template, title and icon. PSP_DLGINDIRECT makes the page use pResource, the template in
        // memory, instead of a resource id.
        Construct(0, 0);
        m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE | PSP_USEICONID;
        m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(BlankPageTemplate().data());
        m_strCaption = caption;
        // The structure holds only a pointer, so the title must point into the page's own string.
        m_psp.pszTitle = m_strCaption;
        m_psp.hInstance = AfxGetResourceHandle();
        m_psp.pszIcon = MAKEINTRESOURCEW(iconId);
    }
};

bool g_sheetOpen = false;

void ShowProbeSheet()
{
    // DoModal runs a message loop, so the request to open can arrive again while the sheet is up;
    // it is then ignored.
    if (g_sheetOpen)
        return;
    g_sheetOpen = true;
    // Declared before the sheet, so the pages are destroyed after it. The sheet holds their
    // addresses, which stay the same when the vector grows because each page is allocated
    // separately.
    std::vector<std::unique_ptr<CBlankPage>> pages;
    TreePropSheet::CTreePropSheetOffice2003 sheet;
    sheet.SetTitle(L"Options");
    sheet.EnableTreeMode(TRUE, TRUE, TRUE);
    sheet.SetTreePaneWidth(170);
    sheet.SetAutoExpand(true);
    sheet.SetResizable(false);
    for (UINT i = 0; i < _countof(kPageCaptions); ++i)
    {
        pages.push_back(std::make_unique<CBlankPage>(kPageCaptions[i], kFirstIcon + i));
        sheet.AddPage(pages.back().get());
    }
    sheet.DoModal();
    g_sheetOpen = false;
}

CString Number(INT_PTR value)
{
    CString text;
    text.Format(L"%d", static_cast<int>(value));
    return text;
}

// Writes an item, then its children, then its next sibling; a null item ends the walk. The page
// "Appearance::Text Editor" thus appears at level 1 under "Appearance" at level 0.
void AddItemLines(CProbeReport& report, CTreeCtrl& tree, HTREEITEM item, const CString& parentPath, int level)
{
    for (; item; item = tree.GetNextSiblingItem(item))
    {
        const CString path = parentPath.IsEmpty() ? tree.GetItemText(item) : parentPath + L"::" + tree.GetItemText(item);
        // Only the low 32 bits count: if all of them are set, the page is reported as -1, whatever
        // the upper half holds.
        const int page = static_cast<int>(static_cast<DWORD>(tree.GetItemData(item)));
        const UINT state = tree.GetItemState(item, TVIS_EXPANDED);
        report.AddLine(L"sheetitem", {{L"path", path},
                                      {L"page", Number(page)},
                                      {L"level", Number(level)},
                                      {L"selected", tree.GetSelectedItem() == item ? L"1" : L"0"},
                                      {L"expanded", (state & TVIS_EXPANDED) ? L"1" : L"0"}});
        AddItemLines(report, tree, tree.GetChildItem(item), path, level + 1);
    }
}

void AddSheetLines(CProbeReport& report)
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            // The callback cannot capture anything, so the vector travels in the parameter. TRUE
            // keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows)
    {
        // Finds only windows that already have a lasting MFC object; the others give nullptr and
        // are skipped without a temporary wrapper.
        auto* sheet = DYNAMIC_DOWNCAST(CTreePropSheetBase, CWnd::FromHandlePermanent(window));
        if (!sheet)
            continue;
        CString band;
        if (TreePropSheet::CPropPageFrame* frame = sheet->GetPageFrame())
            band = frame->GetCaptionText();
        HWND tabs = reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL));
        CRect rect;
        sheet->GetWindowRect(&rect);
        HWND page = sheet->GetCurrentPageHwnd();
        // Reports -1 when there is no current page or its window is not visible.
        const int active = page && ::IsWindowVisible(page) ? sheet->GetActiveIndex() : -1;
        report.AddLine(L"sheet", {{L"caption", sheet->GetWindowText()},
                                  {L"active", Number(active)},
                                  {L"band", band},
                                  {L"tabs", tabs && ::IsWindowVisible(tabs) ? L"1" : L"0"},
                                  {L"size", Number(rect.Width()) + L"x" + Number(rect.Height())}});
        // A sheet may have no tree, or one whose window is not made yet; its "sheet" line then
        // stands alone.
        if (CTreeCtrl* tree = sheet->GetPageTree(); tree && tree->m_hWnd)
            AddItemLines(report, *tree, tree->GetRootItem(), CString(), 0);
    }
}
}

void RegisterTreeSheetProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddSheetLines);
    // The opener returns only when the sample sheet is closed, so its lines can be reported only
    // from within the sheet's message loop.
    AddProbeOpener(L"QuilvernProbeTreeSheet", [](WPARAM, LPARAM) { ShowProbeSheet(); });
}
