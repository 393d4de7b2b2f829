#include "app/OptionsProbe.h"

#include "app/Probe.h"

#include "controls/treesheet/TreePropSheetEx.h"

#include "editor/view/TextEditView.h"
#include "framework/docview/Document.h"
#include "options/OptionsPage.h"

#include <vector>

using TreePropSheet::CTreePropSheetBase;

namespace
{
// A colour as six hexadecimal digits, red first ("FF0000" is red).
CString ColorText(DWORD color)
{
    CString text;
    text.Format(L"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

void AddItemLines(CProbeReport& report, CTreeCtrl& tree, HTREEITEM item, const CString& parentPath, int level)
{
    for (; item; item = tree.GetNextSiblingItem(item))
    {
        const CString path = parentPath.IsEmpty() ? tree.GetItemText(item) : parentPath + L"::" + tree.GetItemText(item);
        const int page = static_cast<int>(static_cast<DWORD>(tree.GetItemData(item)));
        const UINT state = tree.GetItemState(item, TVIS_EXPANDED);
        report.AddLine(L"sheetitem", {{L"path", path},
                                      {L"page", ProbeNumber(page)},
                                      {L"level", ProbeNumber(level)},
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
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows)
    {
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
        const int active = page && ::IsWindowVisible(page) ? sheet->GetActiveIndex() : -1;
        report.AddLine(L"sheet", {{L"caption", sheet->GetWindowText()},
                                  {L"active", ProbeNumber(active)},
                                  {L"band", band},
                                  {L"tabs", tabs && ::IsWindowVisible(tabs) ? L"1" : L"0"},
                                  {L"size", ProbeNumber(rect.Width()) + L"x" + ProbeNumber(rect.Height())}});
        if (CTreeCtrl* tree = sheet->GetPageTree(); tree && tree->m_hWnd)
            AddItemLines(report, *tree, tree->GetRootItem(), CString(), 0);
    }
}

void AddTextViewLines(CProbeReport& report)
{
    ForEachOpenView([&](CView* view) {
        auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view);
        if (!textView)
            return;
        CDocument* doc = textView->GetDocument();
        const LOGFONTW& font = textView->GetViewFont();
        report.AddLine(L"textview", {{L"path", doc ? doc->GetPathName() : CString()},
                                     {L"linenumbers", textView->GetShowLineNumbers() ? L"1" : L"0"},
                                     {L"tabs", textView->GetShowTabs() ? L"1" : L"0"},
                                     {L"spaces", textView->GetShowSpaces() ? L"1" : L"0"},
                                     {L"currentline", textView->GetMarkCurrentLine() ? L"1" : L"0"},
                                     {L"wordwrap", textView->GetWordWrap() ? L"1" : L"0"},
                                     {L"wrapmarks", textView->GetWordWrapMarksVisible() ? L"1" : L"0"},
                                     {L"editmarks", ProbeNumber(static_cast<INT_PTR>(textView->GetEditMarks()))},
                                     {L"tabsize", ProbeNumber(textView->GetTabSize())},
                                     {L"spacesfortabs", textView->GetReplaceTabsWithSpaces() ? L"1" : L"0"},
                                     {L"autowrap", ProbeNumber(textView->GetAutoWrapWidth())},
                                     {L"font", font.lfFaceName},
                                     {L"height", ProbeNumber(font.lfHeight)},
                                     {L"background", ColorText(textView->GetColorEntry(STextColors::Background))},
                                     {L"text", ColorText(textView->GetColorEntry(STextColors::NormalText))}});
    });
}
}

void RegisterOptionsProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddSheetLines);
    AddProbeSection(&AddTextViewLines);
}
