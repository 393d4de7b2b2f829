// The code templates as the text view sees them: files of templates, each file for the
// document types its "FileTypes" text names, each template a shortcut and a body. The text
// view lists and expands them through CTextViewHost; the template files themselves (reading,
// markup, variables) belong to the templates area, whose template file implements
// CCodeTemplateFile and whose templates derive from CCodeTemplate.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CTextEditView;

class CCodeTemplate
{
public:
    CCodeTemplate() = default;
    CCodeTemplate(LPCTSTR shortcut, LPCTSTR body) : m_strShortcut(shortcut), m_strBody(body) {}
    CCodeTemplate(const CCodeTemplate&) = default;
    CCodeTemplate& operator=(const CCodeTemplate&) = default;
    virtual ~CCodeTemplate() = default;

    // Inserts the template's text at the view's caret (see InsertText); nothing when the
    // expansion gives no text.
    void InsertIntoView(CTextEditView& view);
    // The text the template inserts: here its body as it stands; the templates area expands
    // its markup, which may ask the user for values ("" when the user cancels).
    virtual CString ExpandForView() { return m_strBody; }
    // Inserts a template's text at the view's caret (a non-empty text only: as one step of
    // action 1, re-indented, the caret at "^$") and gives the view the focus.
    static void InsertText(CTextEditView& view, const CString& text);

    CString m_strShortcut;
    CString m_strBody;
};

class CCodeTemplateFile
{
public:
    virtual ~CCodeTemplateFile() = default;

    // Every template of the file in file order. The pointers stay valid until the file's
    // list changes or the collection reloads; the text view never keeps one past that.
    virtual std::vector<CCodeTemplate*> GetCodeTemplates() const = 0;
    // TRUE when the file types are empty or one of them (separated by ',' or ';', trimmed,
    // any case) is the path's extension.
    virtual BOOL MatchesFileType(LPCTSTR path) const = 0;
    // The first template whose shortcut is exactly the text (case-sensitive); nullptr for
    // an empty text or when none matches.
    virtual CCodeTemplate* FindTemplateByShortcut(LPCTSTR text) const = 0;
};

// Whether the path's extension (without dot) is one of the types ("c, cpp;h"): each token
// between ',' and ';' trimmed and compared ignoring case; empty types match every path.
BOOL CodeTemplateTypesMatch(const CString& types, LPCTSTR path);
