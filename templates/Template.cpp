/*
 * Holds templates in a linked list per file, next to a map of text properties, and names them by
 * paths such as "Loops\for", whose folders exist only as name prefixes. Each template points back
 * to its file, so copying a file or storing a template sets that owner anew. Callers receive
 * pointers into the list, and the host is told before templates are added or removed. The last
 * functions convert icon references between their stored and absolute forms.
 */
#include "templates/Template.h"

#include "core/PathString.h"
#include "templates/TemplateFormater.h"
#include "templates/Templates.h"
#include "templates/TemplatesHost.h"

namespace
{
// TRUE when name lies in folder (begins with folder and '\'), the folder compared ignoring
// case.
BOOL IsInFolder(const CString& name, const CString& folder)
{
    const int length = folder.GetLength();
    // The length test comes first to keep the index in range; the separator test keeps
    // "Loops2\for" out of the folder "Loops".
    return name.GetLength() > length && name[length] == L'\\' && name.Left(length).CompareNoCase(folder) == 0;
}
}

CString CTemplate::GetFolder() const
{
    const int slash = m_strName.ReverseFind(L'\\');
    return slash < 0 ? CString() : m_strName.Left(slash);
}

CString CTemplate::GetLeafName() const
{
    const int slash = m_strName.ReverseFind(L'\\');
    return slash < 0 ? m_strName : m_strName.Mid(slash + 1);
}

CString CTemplate::Expand() const
{
    return ExpandTemplate(m_pOwner, m_strName, m_strBody);
}

BOOL CTemplate::Edit()
{
    return CTemplatesHost::Current().EditTemplate(*this);
}

CTemplateFile::CTemplateFile(const CTemplateFile& other)
    : CObject(), CCodeTemplateFile(), m_strPath(other.m_strPath), m_info(other.m_info), m_templates(other.m_templates)
{
    // The copied templates still point to the other file until this loop makes this one their
    // owner.
    for (CTemplate& item : m_templates)
        item.m_pOwner = this;
}

CTemplateFile::~CTemplateFile()
{
    // The destructor body runs before the members go, so the templates still exist while the host
    // is told.
    if (!m_templates.empty())
        NotifyTemplatesChanging();
}

void CTemplateFile::NotifyTemplatesChanging() const
{
    CTemplatesHost::Current().OnTemplatesChanging();
}

CString CTemplateFile::GetInfo(const CString& key) const
{
    const auto found = m_info.find(key);
    return found == m_info.end() ? CString() : found->second;
}

CTemplate* CTemplateFile::FindTemplate(const CString& name)
{
    for (CTemplate& item : m_templates)
    {
        // Only the stored name is trimmed, so the name passed in must have no outer spaces to be
        // found.
        CString trimmed = item.m_strName;
        trimmed.Trim();
        if (trimmed.CompareNoCase(name) == 0)
            return &item;
    }
    return nullptr;
}

CTemplate* CTemplateFile::FindTemplateByShortcut(LPCTSTR text) const
{
    // Empty text must match nothing, or it would find the first template that has no shortcut.
    if (!text || !*text)
        return nullptr;
    for (const CTemplate& item : m_templates)
        if (item.m_strShortcut == text)
            return const_cast<CTemplate*>(&item);
    return nullptr;
}

CTemplate* CTemplateFile::SetTemplate(CTemplate& item)
{
    item.m_pOwner = this;
    // A template of the same name is overwritten in place, so pointers to it stay valid and no
    // notice goes out. The result points into the list, not at item.
    if (CTemplate* found = FindTemplate(item.m_strName))
    {
        found->m_pOwner = this;
        found->m_strName = item.m_strName;
        found->m_strShortcut = item.m_strShortcut;
        found->m_strIconFile = item.m_strIconFile;
        found->m_nIconIndex = item.m_nIconIndex;
        found->m_strBody = item.m_strBody;
        return found;
    }
    NotifyTemplatesChanging();
    m_templates.push_back(item);
    return &m_templates.back();
}

void CTemplateFile::RemoveTemplates(const CString& name, BOOL bFolder)
{
    NotifyTemplatesChanging();
    m_templates.remove_if([&](const CTemplate& item) {
        // A folder takes its whole subtree: "Loops" covers "Loops\for" and "Loops\Range\each", but
        // not a template named just "Loops".
        return bFolder ? IsInFolder(item.m_strName, name) : item.m_strName == name;
    });
}

BOOL CTemplateFile::RenameTemplates(const CString& oldName, const CString& newName, BOOL bFolder)
{
    BOOL changed = FALSE;
    for (CTemplate& item : m_templates)
    {
        // Mid keeps the separator: renaming "Loops" to "Flow" turns "Loops\for" into "Flow" plus
        // "\for".
        if (bFolder && IsInFolder(item.m_strName, oldName))
            item.m_strName = newName + item.m_strName.Mid(oldName.GetLength());
        else if (!bFolder && item.m_strName == oldName)
            item.m_strName = newName;
        else
            continue;
        changed = TRUE;
    }
    return changed;
}

BOOL CTemplateFile::MatchesFileType(LPCTSTR path) const
{
    return CodeTemplateTypesMatch(GetInfo(L"FileTypes"), path);
}

std::vector<CCodeTemplate*> CTemplateFile::GetCodeTemplates() const
{
    std::vector<CCodeTemplate*> all;
    all.reserve(m_templates.size());
    // The pointers refer to this file's own list items, so they last only until the template is
    // removed or the file destroyed.
    for (const CTemplate& item : m_templates)
        all.push_back(const_cast<CTemplate*>(&item));
    return all;
}

BOOL CTemplateFile::EditProperties()
{
    STemplateFileProperties properties = GetTemplateFileProperties(*this);
    if (!CTemplatesHost::Current().EditFileProperties(properties, FALSE))
        return FALSE;
    SetInfo(L"Name", properties.m_strName);
    SetInfo(L"Description", properties.m_strDescription);
    SetInfo(L"FileTypes", properties.m_strFileTypes);
    SetInfo(L"LanguageID", properties.m_strLanguageID);
    SetInfo(L"Language", properties.m_strLanguage);
    SetInfo(L"IconFile", properties.m_strIconFile);
    CString index;
    index.Format(L"%d", properties.m_nIconIndex);
    SetInfo(L"IconIndex", index);
    Save();
    return TRUE;
}

CString GetTemplatesFolder()
{
    return CTemplatesHost::Current().GetTemplatesFolder();
}

void SplitTemplateIcon(const CString& value, CString& path, CString& index)
{
    // The last ',': a path may hold one, an index never does.
    const int comma = value.ReverseFind(L',');
    path = comma < 0 ? value : value.Left(comma);
    index = comma < 0 ? CString() : value.Mid(comma + 1);
    index.Trim();
    // Leaves plain number text in every case: "icons\a.ico, 3" gives "3", and a missing or
    // non-numeric index gives "0".
    index.Format(L"%d", _wtoi(index));
    path.Trim();
    // An empty path stays empty instead of being resolved against the templates folder; the index
    // is already set.
    if (path.IsEmpty())
        return;
    CPathString full(path, PathCleanupCanonicalize | PathCleanupForwardToBackSlash);
    full.MakeAbsolute(GetTemplatesFolder());
    full.Canonicalize();
    path = full.GetString();
}

CString TemplateIconPathForFile(const CString& iconFile)
{
    if (iconFile.IsEmpty())
        return iconFile;
    const CPathString relative = CPathString(GetTemplatesFolder(), PathCleanupCanonicalize).RelativePathTo(iconFile);
    // When no relative path comes back, the icon path is kept as it was given.
    return relative.IsEmpty() ? iconFile : relative.GetString();
}
