// CSyntaxList: every syntax definition the program knows, loaded from the ".syn" files of the
// syntax folder, in the order the folder listed them, followed by those added later. That
// order decides which definition wins when two claim the same extension.
// Owns its definitions: they are deleted when the list is destroyed or reloaded and when
// one is removed; callers get plain pointers that stay valid while the definition is held.
// User-interface thread only. Files that cannot be read are skipped without a message.
#pragma once

#include "editor/syntax/SyntaxColoring.h"

#include <memory>
#include <vector>

class CSyntaxList
{
public:
    CSyntaxList(); // loads the syntax folder
    virtual ~CSyntaxList();
    CSyntaxList(const CSyntaxList&) = delete;
    CSyntaxList& operator=(const CSyntaxList&) = delete;

    // Deletes every definition held and loads the syntax folder again. Hidden files, folders
    // and files that are not definitions are skipped.
    void LoadDefinitions();
    void Add(std::unique_ptr<CSyntaxColoring> pDefinition);
    // Takes the definition out, deletes its file (bDeleteFile) or hides it, and deletes the
    // definition. A definition that is not in the list is left alone.
    void Remove(CSyntaxColoring* pDefinition, BOOL bDeleteFile);

    // The first definition in list order that claims the extension of the path; null when
    // none does.
    CSyntaxColoring* FindByExtension(const CString& strPath) const;
    // Exact description, case included.
    CSyntaxColoring* FindByDescription(const CString& strDescription) const;
    // File name, ignoring the case of A-Z.
    CSyntaxColoring* FindByFileName(const CString& strFileName) const;
    // Throws CInvalidArgException outside 0 to GetCount() - 1.
    CSyntaxColoring* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_listDefinitions.size()); }

private:
    std::vector<std::unique_ptr<CSyntaxColoring>> m_listDefinitions;
};
