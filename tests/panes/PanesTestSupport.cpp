/*
 * Reads back the registry and tree state that the pane tests compare with their expectations, and
 * lays a tree over the whole parent window. The registry readers open a subkey of the test's
 * scratch key for reading only, so a check never creates the key it asks about. A key that cannot
 * be opened gives an empty list or false.
 */
#include "PanesTestSupport.h"

#include <algorithm>

namespace panestest
{
std::vector<CString> PanesTest::ValueNames(const wchar_t* sub) const
{
    std::vector<CString> names;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, Key(sub), KEY_READ) == ERROR_SUCCESS)
        key.EnumValues(names);
    // Registry enumeration promises no order, so sorting makes the result comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<CString> PanesTest::SubKeyNames(const wchar_t* sub) const
{
    std::vector<CString> names;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, Key(sub), KEY_READ) == ERROR_SUCCESS)
        key.EnumSubKeys(names);
    std::sort(names.begin(), names.end());
    return names;
}

bool PanesTest::KeyExists(const wchar_t* sub) const
{
    CRegKeyEx key;
    return key.Open(HKEY_CURRENT_USER, Key(sub), KEY_READ) == ERROR_SUCCESS;
}

std::vector<CString> PanesTest::Captions(const CTreeCtrl& tree, HTREEITEM parentItem)
{
    std::vector<CString> captions;
    for (HTREEITEM child = tree.GetChildItem(parentItem); child; child = tree.GetNextSiblingItem(child))
        captions.push_back(tree.GetItemText(child));
    return captions;
}

void PanesTest::ShowTree(CWnd& tree)
{
    CRect client;
    parent.GetClientRect(&client);
    tree.MoveWindow(client);
    tree.ShowWindow(SW_SHOW);
}
}

// The core tests' scratch registry key.
#include "core/ScratchRegKey.cpp"
