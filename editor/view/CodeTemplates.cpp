#include "editor/view/CodeTemplates.h"

#include "editor/buffer/TextBufferTypes.h"
#include "editor/view/TextEditView.h"

#include <shlwapi.h>

void CCodeTemplate::InsertIntoView(CTextEditView& view)
{
    if (!m_strBody.IsEmpty())
        view.InsertTextAtCursor(m_strBody, EditActionPaste, InsertFlags::PlaceCaretAtMarker | InsertFlags::Reindent);
    view.SetFocus();
}

BOOL CCodeTemplateFile::MatchesFileType(LPCTSTR path) const
{
    CString types = m_strFileTypes;
    types.Trim();
    if (types.IsEmpty())
        return TRUE;
    CString extension = path ? ::PathFindExtensionW(path) : L"";
    if (!extension.IsEmpty() && extension[0] == L'.')
        extension = extension.Mid(1);
    types.Replace(L';', L',');
    int pos = 0;
    for (;;)
    {
        const int comma = types.Find(L',', pos);
        CString type = comma < 0 ? types.Mid(pos) : types.Mid(pos, comma - pos);
        type.Trim();
        if (!type.IsEmpty() && type[0] == L'.')
            type = type.Mid(1);
        if (!type.IsEmpty() && type.CompareNoCase(extension) == 0)
            return TRUE;
        if (comma < 0)
            return FALSE;
        pos = comma + 1;
    }
}

CCodeTemplate* CCodeTemplateFile::FindTemplateByShortcut(LPCTSTR text) const
{
    if (!text || !*text)
        return nullptr;
    for (const auto& item : m_templates)
        if (item->m_strShortcut == text)
            return item.get();
    return nullptr;
}

CCodeTemplate* CCodeTemplateFile::Add(LPCTSTR shortcut, LPCTSTR body)
{
    m_templates.push_back(std::make_unique<CCodeTemplate>(shortcut, body));
    return m_templates.back().get();
}
