// Helpers shared by the folder listing and the folder comparison: reading one folder's
// entries, ordering name lists, and the guard that keeps a walk out of loops.
// Plain functions and values; nothing throws except on memory exhaustion; any thread.
#pragma once

#include "compare/DiffStringArray.h"

#include <vector>

// The names of a folder's entries other than "." and "..", in the file system's order, split
// by the directory attribute. A folder that cannot be read gives no entries.
void ReadFolderEntries(const CString& folder, std::vector<CString>& folders, std::vector<CString>& files);

// The list that InsertSorted would build from the names, inserted one by one in this order
// into an empty array, made in n log n steps instead of n squared.
CDiffStringArray SortNamesAsInserted(std::vector<CString> names);

// The folders a walk is inside, from the top down, by their file-system identity. A junction
// or symbolic link that leads back to one of them would make the walk endless: Enter refuses
// such a folder. A folder whose identity cannot be read is refused only when it is a reparse
// point; one that does not exist is entered (it simply has no entries).
class CFolderAncestry
{
public:
    // TRUE when the walk may descend into the folder; then Leave must follow.
    bool Enter(const CString& folder);
    void Leave() { m_stack.pop_back(); }

    // Enters on construction when it may, leaves on destruction.
    class CScope
    {
    public:
        CScope(CFolderAncestry& ancestry, const CString& folder)
            : m_ancestry(ancestry), m_entered(ancestry.Enter(folder)) {}
        ~CScope() { if (m_entered) m_ancestry.Leave(); }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        bool Entered() const { return m_entered; }

    private:
        CFolderAncestry& m_ancestry;
        bool m_entered;
    };

private:
    struct FolderId
    {
        bool known;
        unsigned long volume;
        unsigned long long index;
    };
    std::vector<FolderId> m_stack;
};
