/*
 * Puts a template's text into a text view and tests a path's extension against a type list.
 * InsertIntoView expands the template and hands the result to InsertText, which other callers can
 * also reach with text they already hold.
 */
#include "editor/view/CodeTemplates.h"

#include "editor/buffer/TextBufferTypes.h"
#include "editor/view/TextEditView.h"

#include <shlwapi.h>

void CCodeTemplate::InsertIntoView(CTextEditView& view)
{
    InsertText(view, ExpandForView());
}

void CCodeTemplate::InsertText(CTextEditView& view, const CString& text)
{
    if (!text.IsEmpty())
        view.InsertTextAtCursor(text, EditActionPaste, InsertFlags::PlaceCaretAtMarker | InsertFlags::Reindent);
    // Runs for an empty text too, so a cancelled expansion still returns the focus to the view.
    view.SetFocus();
}

BOOL CodeTemplateTypesMatch(const CString& types, LPCTSTR path)
{
    if (types.IsEmpty())
        return TRUE;
    CString extension = path ? ::PathFindExtensionW(path) : L"";
    if (!extension.IsEmpty() && extension[0] == L'.')
        extension = extension.Mid(1);
    // With "c, cpp;h" and "a.CPP", "c" fails, then " cpp" is trimmed and matches.
    int pos = 0;
    const int length = types.GetLength();
    while (pos <= length)
    {
        int end = pos;
        while (end < length && types[end] != L',' && types[end] != L';')
            ++end;
        // Empty tokens are skipped; a blank one matches a path without an extension.
        if (end > pos)
        {
            CString type = types.Mid(pos, end - pos);
            type.Trim();
            if (type.CompareNoCase(extension) == 0)
                return TRUE;
        }
        pos = end + 1;
    }
    return FALSE;
}
