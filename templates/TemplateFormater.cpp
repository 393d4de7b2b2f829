/*
 * Turns a template's markup into plain text by rewriting one working string step by step. Format
 * runs the built-in variables first, then the input variables, then the modifiers, and each step
 * sees the text left by the one before, so an inserted value can itself hold markup for a later
 * step. ReplaceVariable and ApplyModifiers work out the new size before they build it and return
 * false when it is too large, upon which Format gives up with an empty text. ExpandTemplate wraps
 * a single run and turns its outcome into a message.
 */
#include "templates/TemplateFormater.h"

#include "core/LocString.h"
#include "core/UrlParts.h"
#include "editor/view/TextEditView.h"
#include "framework/base/Exception.h"
#include "framework/res/FrameworkRes.h"
#include "templates/Template.h"
#include "templates/TemplatesHost.h"
#include "res/TemplatesRes.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <functional>
#include <new>

namespace
{
// The parts of a path or URL: folder (without the separator), file name, title, extension.
int LastSeparator(const CString& path)
{
    // ReverseFind gives -1 for a separator that does not occur, so the larger value is the last
    // one of either kind, or -1 when there is none.
    return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
}

CString DocumentPath()
{
    // A URL keeps its user but never shows its password.
    return RemoveUrlPassword(CTemplatesHost::Current().GetActiveDocumentPath());
}

CString FileNameOf(const CString& path)
{
    // Without a separator this is Mid(0), the whole text.
    return path.Mid(LastSeparator(path) + 1);
}

CString FolderOf(const CString& path)
{
    const int separator = LastSeparator(path);
    return separator < 0 ? CString() : path.Left(separator);
}

CString TitleOf(const CString& path)
{
    const CString name = FileNameOf(path);
    // Only the last dot counts, here and in ExtensionOf: "a.tar.gz" has the title "a.tar" and the
    // extension "gz". The name is cut off first, so a dot in a folder name plays no part.
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString ExtensionOf(const CString& path)
{
    const CString name = FileNameOf(path);
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString TimeText(BOOL b24)
{
    const SYSTEMTIME now = CTemplatesHost::Current().GetLocalTime();
    CString text;
    if (b24)
        text.Format(L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    else
    {
        // Hours 0 and 12 both show as 12, and 13 becomes 1: 00:05:00 reads "12:05:00 AM" and
        // 13:05:00 reads "01:05:00 PM".
        const int hour = now.wHour % 12 == 0 ? 12 : now.wHour % 12;
        text.Format(L"%02d:%02d:%02d %s", hour, now.wMinute, now.wSecond, now.wHour < 12 ? L"AM" : L"PM");
    }
    return text;
}

CString DateText(DWORD flags)
{
    const SYSTEMTIME now = CTemplatesHost::Current().GetLocalTime();
    wchar_t buffer[200] = {};
    // A failed call gives an empty date instead of whatever the buffer may hold.
    if (!::GetDateFormatW(LOCALE_USER_DEFAULT, flags, &now, nullptr, buffer, 200))
        buffer[0] = 0;
    return buffer;
}

CString SelectedText()
{
    CTextEditView* view = CTemplatesHost::Current().GetActiveTextView();
    CString text;
    // With no text view or no selection the result stays empty, so the variable simply disappears
    // from the template.
    if (view && view->IsSelection())
        view->GetSelectedText(text);
    return text;
}

CString ProjectFolder()
{
    return FolderOf(CTemplatesHost::Current().GetActiveProject().m_strPath);
}

struct STemplateVariable
{
    // Room for 19 characters and the terminator, which "PROJECT_DESCRIPTION" fills exactly. A
    // longer name needs a larger array.
    wchar_t name[20];
    // A plain function pointer, so the lambdas in the table must not capture anything.
    CString (*value)();
};

// Format replaces the names in this order, and a value inserted by an earlier entry is searched
// for the later ones. SELTEXT stands last, so a "#%DATE%#" inside the selected text stays as it
// is.
const STemplateVariable g_templateVariables[] = {
    {L"TIME", [] { return TimeText(FALSE); }},
    {L"DATE", [] { return DateText(DATE_SHORTDATE); }},
    {L"FILENAME", [] { return FileNameOf(DocumentPath()); }},
    {L"FILEPATH", [] { return DocumentPath(); }},
    {L"FILEDIR", [] { return FolderOf(DocumentPath()); }},
    {L"FILETITLE", [] { return TitleOf(DocumentPath()); }},
    {L"FILEEXT", [] { return ExtensionOf(DocumentPath()); }},
    {L"TIME24", [] { return TimeText(TRUE); }},
    {L"LONGDATE", [] { return DateText(DATE_LONGDATE); }},
    {L"TAB", [] { return CString(L"\t"); }},
    {L"PROJECT_FILENAME", [] { return FileNameOf(CTemplatesHost::Current().GetActiveProject().m_strPath); }},
    {L"PROJECT_FILEPATH", [] { return CTemplatesHost::Current().GetActiveProject().m_strPath; }},
    {L"PROJECT_FILEDIR", [] { return ProjectFolder(); }},
    {L"PROJECT_NAME", [] { return CTemplatesHost::Current().GetActiveProject().m_strName; }},
    {L"PROJECT_DESCRIPTION", [] { return CTemplatesHost::Current().GetActiveProject().m_strDescription; }},
    {L"PROJECT_ORG", [] { return CTemplatesHost::Current().GetActiveProject().m_strOrganization; }},
    {L"PROJECT_AUTHOR", [] { return CTemplatesHost::Current().GetActiveProject().m_strAuthor; }},
    {L"SELTEXT", [] { return SelectedText(); }},
};

struct STemplateModifier
{
    wchar_t letter;
    CString (*apply)(const CString&);
};

// The order is that of the passes: W, for instance, works on text that U and L have already
// changed.
const STemplateModifier g_templateModifiers[] = {
    {L'U', ApplyTemplateUpper},
    {L'L', ApplyTemplateLower},
    {L'W', ApplyTemplateWidth},
    {L'I', ApplyTemplateIndent},
};
}

int FindToken(const CString& text, LPCWSTR token, int start)
{
    return text.Find(token, start);
}

// Gives the captions in the order of their first appearance, which is also the order of the values
// in Format. In "#@Name@#" the opener is at 0 and the closer at 6, so Mid(2, 4) yields "Name"; a
// second "#@Name@#" adds nothing. An opener without a closer ends the search.
void CollectInputVariables(const CString& text, std::vector<CString>& declarations)
{
    int pos = 0;
    for (;;)
    {
        const int open = FindToken(text, L"#@", pos);
        if (open < 0)
            return;
        const int close = FindToken(text, L"@#", open + 2);
        if (close < 0)
            return;
        const CString declaration = text.Mid(open + 2, close - open - 2);
        if (std::find(declarations.begin(), declarations.end(), declaration) == declarations.end())
            declarations.push_back(declaration);
        pos = close + 1;
    }
}

// For "#<U ab>#" at start 0 the opener "#<U " has 4 characters and the closer is at 6, so inner is
// Mid(4, 2), "ab". On FALSE inner is left untouched.
BOOL ExtractModifierText(const CString& text, const CString& opener, int start, int& end, CString& inner)
{
    end = FindToken(text, L">#", start + opener.GetLength());
    if (end < 0)
        return FALSE;
    inner = text.Mid(start + opener.GetLength(), end - start - opener.GetLength());
    return TRUE;
}

CString ApplyTemplateUpper(const CString& text)
{
    CString result = text;
    result.MakeUpper();
    return result;
}

CString ApplyTemplateLower(const CString& text)
{
    CString result = text;
    result.MakeLower();
    return result;
}

// "5 abc" gives 5, "2000 abc" gives 1024 with cut set, and "-3 abc" or "x abc" gives 0. Without a
// blank there is no width at all. A text that begins with a blank gives 0 too, since the part
// before the first blank is then empty.
int TemplateWidthOf(const CString& text, bool& cut)
{
    cut = false;
    const int blank = text.Find(L' ');
    if (blank < 0)
        return 0;
    // The number before the first blank, read as the C library reads an int, but with its
    // overflow caught: no width beyond kMaxTemplateWidth.
    const CString number = text.Left(blank);
    int i = 0;
    while (i < number.GetLength() && iswspace(number[i]))
        ++i;
    BOOL negative = FALSE;
    if (i < number.GetLength() && (number[i] == L'+' || number[i] == L'-'))
        negative = number[i++] == L'-';
    long long width = 0;
    // The loop stops at the first value above the limit, so width can't overflow however many
    // digits follow: 99999 stops at 9999, which is enough to know that it has to be cut.
    while (i < number.GetLength() && number[i] >= L'0' && number[i] <= L'9' && width <= kMaxTemplateWidth)
        width = width * 10 + (number[i++] - L'0');
    if (negative || width <= 0)
        return 0;
    cut = width > kMaxTemplateWidth;
    return static_cast<int>(std::min<long long>(width, kMaxTemplateWidth));
}

CString ApplyTemplateWidth(const CString& text)
{
    bool cut = false;
    const int n = TemplateWidthOf(text, cut);
    if (n <= 0)
        return CString();
    // Only the first blank separates the width from the text; further blanks belong to the text.
    // "5 abc" gives "abc" and two blanks, "2 abc" gives "ab".
    CString rest = text.Mid(text.Find(L' ') + 1);
    if (rest.GetLength() >= n)
        return rest.Left(n);
    return rest + CString(L' ', n - rest.GetLength());
}

CString ApplyTemplateIndent(const CString& text)
{
    // The first line gets its tab here and each later one after its line feed: "a\nb" becomes
    // "\ta\n\tb". A line feed at the very end is followed by a tab as well.
    CString result = L"\t";
    for (int i = 0; i < text.GetLength(); ++i)
    {
        result += text[i];
        if (text[i] == L'\n')
            result += L'\t';
    }
    return result;
}

// Replaces every copy of the token by the value, unless the text would grow too large.
bool CTemplateFormater::ReplaceVariable(CString& text, const CString& token, const std::function<CString()>& value)
{
    m_nWork += text.GetLength();
    int count = 0;
    // The copies are counted without overlap, the way they are replaced below. The token must not
    // be empty, or the search would not advance; the callers put markers around each name.
    for (int at = text.Find(token); at >= 0; at = text.Find(token, at + token.GetLength()))
        ++count;
    if (count == 0)
        return true;
    // The value is fetched only when the token occurs, and once for all its copies, so two
    // "#%TIME%#" in a template show the same second.
    const CString replacement = value();
    // A text of 100 characters with three "#%TAB%#" comes to 100 + 3 * (1 - 7) = 82. The product
    // is taken in 64 bits, since many copies of a long value would overflow an int.
    const long long length =
        text.GetLength() + static_cast<long long>(count) * (replacement.GetLength() - token.GetLength());
    if (length > kMaxTemplateExpansion)
        return false;
    m_nWork += length;
    text.Replace(token, replacement);
    return true;
}

// One pass of a modifier letter: each expression from its opener to the first ">#" after it
// is replaced by its result where the pass meets it, and the pass goes on behind it. An
// opener without a ">#" ends the pass.
bool CTemplateFormater::ApplyModifiers(CString& text, wchar_t letter, CString (*apply)(const CString&))
{
    // The blank belongs to the opener and the letter must match in case: "#<U x>#" is an
    // expression, while "#<Ux>#" and "#<u x>#" stay as text.
    const std::wstring opener = std::wstring(L"#<") + letter + L" ";
    // A reference into text, not a copy. It holds because text is assigned only at the end, which
    // also leaves text unchanged when the pass is refused.
    const std::wstring& source = text.Str();
    m_nWork += static_cast<long long>(source.size());
    size_t at = source.find(opener);
    if (at == std::wstring::npos)
        return true;
    std::wstring result;
    size_t done = 0; // what is copied or replaced so far
    while (at != std::wstring::npos)
    {
        // In "#<U a>#" the opener is at 0 and the closer at 5, so inner is the one character at 4
        // and the pass goes on at 7.
        const size_t close = source.find(L">#", at + opener.size());
        if (close == std::wstring::npos)
            break;
        const CString inner(source.c_str() + at + opener.size(), static_cast<int>(close - at - opener.size()));
        if (letter == L'W')
        {
            // The modifier function returns only text, so the width is read once more here to
            // learn whether it was cut. One cut in the run is enough to keep the flag set.
            bool cut = false;
            TemplateWidthOf(inner, cut);
            m_bWidthCut = m_bWidthCut || cut;
        }
        const CString replaced = apply(inner);
        const size_t after = close + 2;
        // Adds up what is finished, the plain text before this expression, its result and
        // everything behind it, with later expressions still at their raw length. The check comes
        // before the copying, so result itself stays within the limit.
        if (result.size() + (at - done) + static_cast<size_t>(replaced.GetLength()) + (source.size() - after) >
            static_cast<size_t>(kMaxTemplateExpansion))
            return false;
        result.append(source, done, at - done);
        result.append(replaced.Str());
        done = after;
        // The search goes on in the source, so a result is not searched again for the same letter.
        // The pass of the next letter does see it.
        at = source.find(opener, done);
    }
    // Copies the rest, including an opener that found no closer, which thus stays in the text as
    // written.
    result.append(source, done, std::wstring::npos);
    m_nWork += static_cast<long long>(result.size());
    text = CString(std::move(result));
    return true;
}

CString CTemplateFormater::Format()
{
    m_result = TemplateExpansion::Expanded;
    CString text = m_strText;
    for (const STemplateVariable& variable : g_templateVariables)
        if (!ReplaceVariable(text, CString(L"#%") + variable.name + L"%#", variable.value))
        {
            m_result = TemplateExpansion::TooLarge;
            return CString();
        }

    std::vector<CString> declarations;
    // Collected after the built-in variables are replaced, so a caption may contain one and the
    // user sees its value.
    CollectInputVariables(text, declarations);
    if (!declarations.empty())
    {
        // Each declaration is replaced over the whole text in its turn (a value may hold a
        // later one): bounded before the user is asked.
        if (static_cast<long long>(declarations.size()) * text.GetLength() > kMaxTemplateWork)
        {
            m_result = TemplateExpansion::TooLarge;
            return CString();
        }
        std::vector<CString> values(declarations.size());
        if (CTemplatesHost::Current().AskTemplateVariables(m_pFile, m_strName, declarations, values) != IDOK)
        {
            m_result = TemplateExpansion::Cancelled;
            return CString();
        }
        // The dialog receives the vector itself and could change its size; the loop below needs
        // one value for each declaration.
        values.resize(declarations.size());
        for (size_t i = 0; i < declarations.size(); ++i)
        {
            if (!ReplaceVariable(text, L"#@" + declarations[i] + L"@#", [&] { return values[i]; }))
            {
                m_result = TemplateExpansion::TooLarge;
                return CString();
            }
        }
    }

    // Runs after the input variables, so a typed value inside "#<U ...>#" is changed to upper case
    // too.
    for (const STemplateModifier& modifier : g_templateModifiers)
        if (!ApplyModifiers(text, modifier.letter, modifier.apply))
        {
            m_result = TemplateExpansion::TooLarge;
            return CString();
        }
    return text;
}

CString ExpandTemplate(const CTemplateFile* file, const CString& templateName, const CString& text)
{
    // Memory can run out in the standard containers or in the framework's own classes, which throw
    // different types, so both are caught and lead to the same message and an empty text.
    try
    {
        CTemplateFormater formater(text, templateName, file);
        CString expanded = formater.Format();
        CLocString message;
        if (formater.GetResult() == TemplateExpansion::TooLarge)
            message.Format(IDS_TEMPLATE_TOO_LARGE, templateName.GetString(), kMaxTemplateExpansion);
        else if (formater.GetResult() == TemplateExpansion::Expanded && formater.WidthWasCut())
            message.Format(IDS_TEMPLATE_WIDTH_CUT, templateName.GetString(), kMaxTemplateWidth, kMaxTemplateWidth);
        // The message is still empty after a plain success or a cancelled dialog, so neither says
        // anything. A cut width is reported, but the expanded text is returned all the same.
        if (!message.IsEmpty())
            CTemplatesHost::Current().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return expanded;
    }
    catch (std::bad_alloc&)
    {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_ICONERROR);
    }
    catch (CMemoryException&)
    {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_ICONERROR);
    }
    return CString();
}
