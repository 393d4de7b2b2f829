#include "SaveFilesDialogSupport.h"

#include "AppTestSupport.h"
#include "editor/document/TextEditDoc.h"
#include "res/resource.h"

namespace apptest
{
const wchar_t kSaveFilesCaption[] = L"Documents not saved";

void Type(CTextEditDoc* doc, const wchar_t* text)
{
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(doc->GetTextBuffer()->InsertText(nullptr, 0, 0, text, endLine, endChar));
}

CString ItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256] = {};
    TVITEMW tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = text;
    tvi.cchTextMax = _countof(text);
    TreeView_GetItem(tree, &tvi);
    return text;
}

CString DescribeTree(HWND dialog)
{
    HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
    CString text;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root))
    {
        text += ItemText(tree, root) + (TreeView_GetCheckState(tree, root) == 1 ? L"[x]:" : L"[ ]:");
        for (HTREEITEM child = TreeView_GetChild(tree, root); child; child = TreeView_GetNextSibling(tree, child))
            text += L" " + ItemText(tree, child) + (TreeView_GetCheckState(tree, child) == 1 ? L"[x]" : L"[ ]");
    }
    return text;
}

void WaitForTicks(HWND dialog)
{
    HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
    qvtest::WaitUntil([&] { return TreeView_GetCheckState(tree, TreeView_GetRoot(tree)) == 1; }, 1000, true, 10);
}

HTREEITEM FindChild(HWND tree, const wchar_t* text)
{
    for (HTREEITEM child = TreeView_GetChild(tree, TreeView_GetRoot(tree)); child;
         child = TreeView_GetNextSibling(tree, child))
        if (ItemText(tree, child) == text)
            return child;
    return nullptr;
}

void UntickAndConfirm(HWND dialog, std::initializer_list<const wchar_t*> unticked)
{
    WaitForTicks(dialog);
    HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
    for (const wchar_t* name : unticked)
    {
        HTREEITEM item = FindChild(tree, name);
        EXPECT_NE(nullptr, item) << CStringA(name).GetString() << " is not listed";
        if (item)
            TreeView_SetCheckState(tree, item, FALSE);
    }
    ClickButton(dialog, IDC_SAVE_FILES_OK);
}
}
