// Expansion of a template's markup, in three passes over a copy of its text:
//   1. built-in variables "#%NAME%#" (time, date, the active document's path and its parts,
//      the active project's values, the selected text, a tab), each name in its turn;
//   2. input variables "#@caption@#": every distinct declaration asked once in the variables
//      dialog (Cancel makes the whole expansion empty), then replaced by its value;
//   3. modifiers "#<X text>#" for U (upper case), L (lower case), W (width: "n rest") and I
//      (indent), each letter in its turn; modifiers do not nest.
// The caret mark "^$" is left for the insertion. Expansion only makes text: nothing is run
// and no environment string is expanded. Running out of memory gives an empty expansion,
// after telling the user. User-interface thread only.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CTemplateFile;
class CTextEditView;

// The widest a W modifier makes its text.
constexpr int kMaxTemplateWidth = 65536;

class CTemplateFormater
{
public:
    CTemplateFormater(const CString& text, const CString& templateName, const CTemplateFile* file)
        : m_strText(text), m_strName(templateName), m_pFile(file)
    {
    }
    virtual ~CTemplateFormater() = default;

    // The expanded text; "" when the variables dialog was cancelled.
    CString Format();

private:
    CString m_strText;
    CString m_strName;
    const CTemplateFile* m_pFile;
};

CString ExpandTemplate(const CTemplateFile* file, const CString& templateName, const CString& text);
// Inserts an expanded text at the view's caret as one Paste step (re-indented, the caret at
// the first "^$") and focuses the view; an empty text inserts nothing.
void InsertExpansionIntoView(CTextEditView& view, const CString& text);

// The steps of Format, for tests.
void CollectInputVariables(const CString& text, std::vector<CString>& declarations);
int FindToken(const CString& text, LPCWSTR token, int start);
// The text between the opener at start and the first ">#" after it; FALSE without one (end
// is then -1). end is the index of that ">#".
BOOL ExtractModifierText(const CString& text, const CString& opener, int start, int& end, CString& inner);
CString ApplyTemplateUpper(const CString& text);
CString ApplyTemplateLower(const CString& text);
CString ApplyTemplateWidth(const CString& text);
CString ApplyTemplateIndent(const CString& text);
