// CShellFolderRows: the rows of the file browser's list for a folder outside the file system
// (the shell's own folders, such as the recycle bin or the control panel), where no folder
// scan can list anything: the items the shell folder enumerates itself (no folders), with
// the shell's names, pictures and type names. Such items have no size or time here, and a
// row has a path only where the shell gives it one that names an existing file, so commands
// that work on paths leave the other rows alone.
// The rows hold their item-id lists (owned) and the folder (referenced), so the shell's
// context menu and properties still work on them. User-interface thread; nothing throws; a
// folder the shell cannot enumerate gives no rows.
#pragma once

#include "framework/base/String.h"
#include "kit/ShellItemIds.h"
#include "panes/FileRows.h"

#include <vector>

struct SShellRow
{
    CItemIdList item; // relative to the folder
    CString name;
    CString type;
    CString path; // empty without a file behind it
    int icon = 0;
};

class CShellFolderRows
{
public:
    // Reads the folder (absolute: its list from the desktop) again with the enumeration flags
    // (SHCONTF_NONFOLDERS, SHCONTF_INCLUDEHIDDEN); names not matching the filter are left out.
    void Fill(IShellFolder* folder, LPCITEMIDLIST absolute, DWORD flags, const CString& filter, HWND hOwner);
    void Clear();

    const std::vector<SShellRow>& Rows() const { return m_rows; }
    IShellFolder* Folder() const { return m_folder.Get(); }
    bool IsListing() const { return static_cast<bool>(m_folder); }
    // The row of the name (exact case); -1 when none.
    int Find(const CString& name) const;
    // The item-id lists of the rows, for the shell's menus.
    std::vector<LPCITEMIDLIST> Items(const std::vector<int>& rows) const;
    // Names in the user's order; types as text; sizes and times are none, so by name.
    void Sort(FileColumn column, bool ascending);

private:
    CComPointer<IShellFolder> m_folder;
    std::vector<SShellRow> m_rows;
};
