/*
 * Fills a vector of owned definitions on construction and answers lookups by scanning it from the
 * front. The scans read each definition's current fields, so a changed description or file name is
 * found without any index to refresh. The folder is asked for at each load, so an override must be
 * set before construction or be followed by LoadDefinitions.
 */
#include "editor/syntax/SyntaxList.h"

#include "editor/syntax/SyntaxFolder.h"
#include "framework/base/Exception.h"
#include "framework/base/FileFind.h"

#include <algorithm>

CSyntaxList::CSyntaxList()
{
    LoadDefinitions();
}

CSyntaxList::~CSyntaxList() = default;

void CSyntaxList::LoadDefinitions()
{
    m_listDefinitions.clear();
    CFileFind finder;
    BOOL more = finder.FindFile(GetSyntaxFolder() + L"\\*.syn");
    while (more)
    {
        // Makes the found file current and tells whether another follows, so the last file is
        // still handled after a FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory() || finder.IsHidden())
            continue;
        auto definition = std::make_unique<CSyntaxColoring>();
        if (definition->LoadFromFile(finder.GetFileName()))
            m_listDefinitions.push_back(std::move(definition));
    }
}

void CSyntaxList::Add(std::unique_ptr<CSyntaxColoring> pDefinition)
{
    // Keeping null out lets the searches dereference every entry, and makes Remove find nothing
    // for a null pointer.
    if (pDefinition)
        m_listDefinitions.push_back(std::move(pDefinition));
}

void CSyntaxList::Remove(CSyntaxColoring* pDefinition, BOOL bDeleteFile)
{
    auto found = std::find_if(m_listDefinitions.begin(), m_listDefinitions.end(),
                              [pDefinition](const auto& held) { return held.get() == pDefinition; });
    if (found == m_listDefinitions.end())
        return;
    (*found)->RemoveFile(bDeleteFile);
    // Destroys the definition, so pDefinition dangles from here on.
    m_listDefinitions.erase(found);
}

CSyntaxColoring* CSyntaxList::FindByExtension(const CString& strPath) const
{
    for (const auto& definition : m_listDefinitions)
        if (definition->HasExtension(strPath))
            return definition.get();
    return nullptr;
}

CSyntaxColoring* CSyntaxList::FindByDescription(const CString& strDescription) const
{
    for (const auto& definition : m_listDefinitions)
        if (definition->m_strDescription == strDescription)
            return definition.get();
    return nullptr;
}

CSyntaxColoring* CSyntaxList::FindByFileName(const CString& strFileName) const
{
    CString wanted = FoldAsciiCase(strFileName);
    for (const auto& definition : m_listDefinitions)
        if (FoldAsciiCase(definition->m_strFileName) == wanted)
            return definition.get();
    return nullptr;
}

CSyntaxColoring* CSyntaxList::GetAt(int nIndex) const
{
    // Checked while still signed: a negative index would turn into a huge size_t below.
    if (nIndex < 0 || nIndex >= GetCount())
        AfxThrowInvalidArgException();
    return m_listDefinitions[static_cast<size_t>(nIndex)].get();
}
