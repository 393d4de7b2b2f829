// Expansion of a template's markup, in three passes over a copy of its text:
//   1. built-in variables "#%NAME%#" (time, date, the active document's path and its parts,
//      the active project's values, the selected text, a tab), each name in its turn;
//   2. input variables "#@caption@#": every distinct declaration asked once in the variables
//      dialog (Cancel makes the whole expansion empty), then replaced by its value;
//   3. modifiers "#<X text>#" for U (upper case), L (lower case), W (width: "n rest") and I
//      (indent), each letter in its turn; modifiers do not nest.
// The caret mark "^$" is left for the insertion. Expansion only makes text: nothing is run
// and no environment string is expanded.
//
// Each modifier letter takes one pass over the text, which goes on after each result: an
// expression is replaced where the pass meets it, so that a later copy of the same
// expression gets the same result without the whole text being searched and rebuilt per
// expression. A width beyond kMaxTemplateWidth is cut to it, and a template whose expansion
// would grow beyond kMaxTemplateExpansion characters (or whose input variables would cost
// more than kMaxTemplateWork characters of replacing) is refused before the text is made;
// ExpandTemplate tells the user of both, and of running out of memory, and a refused
// expansion is empty. User-interface thread only.
#pragma once

#include "framework/base/String.h"

#include <functional>
#include <vector>

class CTemplateFile;

// The widest a W modifier makes its text: what a line sensibly holds.
constexpr int kMaxTemplateWidth = 1024;
// The most characters an expansion may have at any step.
constexpr int kMaxTemplateExpansion = 16 * 1024 * 1024;
// The most characters the input variables' replacing may pass over (their count times the
// text's length).
constexpr long long kMaxTemplateWork = 256ll * 1024 * 1024;

enum class TemplateExpansion
{
    Expanded,
    Cancelled, // the variables dialog was cancelled
    TooLarge,  // the expansion would pass kMaxTemplateExpansion or kMaxTemplateWork
};

class CTemplateFormater
{
public:
    CTemplateFormater(const CString& text, const CString& templateName, const CTemplateFile* file)
        : m_strText(text), m_strName(templateName), m_pFile(file)
    {
    }
    virtual ~CTemplateFormater() = default;

    // The expanded text; "" when the variables dialog was cancelled or the expansion is
    // refused (GetResult tells which).
    CString Format();
    TemplateExpansion GetResult() const { return m_result; }
    // Whether a W modifier asked for more than kMaxTemplateWidth.
    bool WidthWasCut() const { return m_bWidthCut; }
    // The characters the passes have read and written: linear in the template and its
    // expansion (tests pin it).
    long long GetWork() const { return m_nWork; }

private:
    bool ReplaceVariable(CString& text, const CString& token, const std::function<CString()>& value);
    bool ApplyModifiers(CString& text, wchar_t letter, CString (*apply)(const CString&));

    CString m_strText;
    CString m_strName;
    const CTemplateFile* m_pFile;
    TemplateExpansion m_result = TemplateExpansion::Expanded;
    bool m_bWidthCut = false;
    long long m_nWork = 0;
};

// The expansion; "" after a message when it is refused (too large) or memory ran out, and
// after a message the width it asked for was cut.
CString ExpandTemplate(const CTemplateFile* file, const CString& templateName, const CString& text);

// The steps of Format, for tests.
void CollectInputVariables(const CString& text, std::vector<CString>& declarations);
int FindToken(const CString& text, LPCWSTR token, int start);
// The text between the opener at start and the first ">#" after it; FALSE without one (end
// is then -1). end is the index of that ">#".
BOOL ExtractModifierText(const CString& text, const CString& opener, int start, int& end, CString& inner);
CString ApplyTemplateUpper(const CString& text);
CString ApplyTemplateLower(const CString& text);
CString ApplyTemplateWidth(const CString& text);
// The width a W modifier's text asks for ("n rest"), cut to kMaxTemplateWidth (cut then
// tells so); 0 or less gives an empty result.
int TemplateWidthOf(const CString& text, bool& cut);
CString ApplyTemplateIndent(const CString& text);
