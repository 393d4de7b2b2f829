// The code templates as the text view sees them: files of templates, each file for the
// document types its "FileTypes" text names, each template a shortcut and a body. The text
// view lists and expands them through CTextViewHost; the template files themselves (reading,
// markup, variables) belong to the code-templates part of the program, which derives its
// templates from CCodeTemplate. Until then the host's list is filled by tests, and a
// template inserts its body unexpanded.
// Plain data owned by the list that holds it; user-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <memory>
#include <vector>

class CTextEditView;

class CCodeTemplate
{
public:
    CCodeTemplate() = default;
    CCodeTemplate(LPCTSTR shortcut, LPCTSTR body) : m_strShortcut(shortcut), m_strBody(body) {}
    virtual ~CCodeTemplate() = default;

    // Inserts the template at the view's caret (a non-empty body only: as one step of action 1,
    // re-indented, the caret at "^$") and gives the view the focus.
    virtual void InsertIntoView(CTextEditView& view);

    CString m_strShortcut;
    CString m_strBody;
};

class CCodeTemplateFile
{
public:
    // "cpp;h,c": the extensions the file's templates are for; empty for every file.
    CString m_strFileTypes;
    std::vector<std::unique_ptr<CCodeTemplate>> m_templates;

    const std::vector<std::unique_ptr<CCodeTemplate>>& GetTemplates() const { return m_templates; }
    // TRUE when the file types are empty or one of them (separated by ',' or ';', trimmed,
    // without dot, any case) is the path's extension.
    BOOL MatchesFileType(LPCTSTR path) const;
    // The first template whose shortcut is exactly the text (case-sensitive); nullptr for
    // an empty text or when none matches.
    CCodeTemplate* FindTemplateByShortcut(LPCTSTR text) const;
    // Appends a template; returns it.
    CCodeTemplate* Add(LPCTSTR shortcut, LPCTSTR body);
};
