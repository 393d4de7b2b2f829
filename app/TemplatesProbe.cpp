/*
 * Walks the templates tree and writes each item's path, kind, image, state and handles to the
 * probe. It only queries the tree, so a report changes neither selection nor expansion.
 */
#include "app/TemplatesProbe.h"

#include "app/Probe.h"
#include "templates/TemplatesView.h"

void AddTemplatesToProbe(CProbeReport& report, CTemplatesView& tree)
{
    if (!tree.m_hWnd)
        return;
    HTREEITEM selected = tree.GetSelectedItem();
    // Handles are written as decimal numbers wide enough for 64 bits, so a test can turn them back
    // into handles.
    auto number = [](const void* handle) {
        CString text;
        text.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(handle)));
        return text;
    };
    const CString window = number(tree.m_hWnd);
    for (HTREEITEM item : tree.AllItems())
    {
        int image = -1;
        int selectedImage = -1;
        tree.GetItemImage(item, image, selectedImage);
        // The first test that holds decides, so the root is "root" whatever the file and folder
        // tests would say of it; an item that passes none is a template.
        const wchar_t* kind = item == tree.GetRootItem() ? L"root"
                              : tree.IsFileItem(item)    ? L"file"
                              : tree.IsContainerItem(item) ? L"folder"
                                                           : L"template";
        CString imageText;
        imageText.Format(L"%d", image);
        // The result is masked again because the state returned may carry other bits than the one
        // asked for.
        const BOOL expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        report.AddLine(L"templateitem", {{L"path", tree.GetItemPath(item, TRUE)},
                                         {L"kind", kind},
                                         {L"image", imageText},
                                         {L"expanded", expanded ? L"1" : L"0"},
                                         {L"selected", item == selected ? L"1" : L"0"},
                                         {L"item", number(item)},
                                         {L"tree", window}});
    }
}
