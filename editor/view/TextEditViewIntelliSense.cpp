// CTextEditView: help while typing: the suggestion list of keywords and template shortcuts,
// the explicit keyword and template lists, accepting a suggestion, expanding a template
// shortcut with Tab, and the option commands.
#include "editor/view/TextEditView.h"

#include "editor/EditorSettings.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/buffer/TextBufferTypes.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/view/TextViewHost.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

namespace
{
// The images of bitmap 280.
constexpr int kKeywordImage = 0;
constexpr int kTemplateImage = 1;

// TRUE when text starts with prefix, the letters A to Z compared without regard to case.
BOOL StartsWithAsciiNoCase(const CString& text, const CString& prefix)
{
    // A prefix longer than the text cannot match, and the check keeps text[i] below within range.
    // An empty prefix matches every text.
    if (text.GetLength() < prefix.GetLength())
        return FALSE;
    for (int i = 0; i < prefix.GetLength(); ++i)
    {
        // Both sides are folded to capitals, so "sel" matches "SELECT". Letters outside a to z
        // must be identical.
        wchar_t a = text[i], b = prefix[i];
        if (a >= L'a' && a <= L'z')
            a = static_cast<wchar_t>(a - L'a' + L'A');
        if (b >= L'a' && b <= L'z')
            b = static_cast<wchar_t>(b - L'a' + L'A');
        if (a != b)
            return FALSE;
    }
    return TRUE;
}

BOOL IsSpaceOrLineBreak(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

// The option of a command with its setting.
struct SOptionCommand
{
    UINT id;
    // A pointer to member lets one table serve both the toggling and the check marks: a new option
    // command needs a row here, not code of its own.
    BOOL SIntelliSenseOptions::*option;
    const SSetting* setting;
};
const SOptionCommand kOptionCommands[] = {
    {ID_INTELLI_AUTO_CORRECT, &SIntelliSenseOptions::m_bAutoCorrectKeywords, &EditorSettings::AutoCorrectKeywords},
    {ID_INTELLI_AUTO_COMPLETE, &SIntelliSenseOptions::m_bAutoCompleteTemplates, &EditorSettings::AutoCompleteTemplates},
    {ID_INTELLI_FORMAT_PASTE, &SIntelliSenseOptions::m_bFormatAfterPaste, &EditorSettings::FormatAfterPaste},
    {ID_INTELLI_SUGGEST_KEYWORDS, &SIntelliSenseOptions::m_bSuggestionsForKeywords, &EditorSettings::SuggestionsForKeywords},
    {ID_INTELLI_SUGGEST_TEMPLATES, &SIntelliSenseOptions::m_bSuggestionsForTemplates, &EditorSettings::SuggestionsForTemplates},
};

// Returns null for an id outside the table; both callers test for it.
const SOptionCommand* FindOptionCommand(UINT id)
{
    for (const SOptionCommand& command : kOptionCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}
}

// In column mode the caret's x is a column, not an index into the line's text. The word functions
// below index the text, so they need this converted position.
CPoint CTextEditView::GetCaretCharacter()
{
    CPoint caret = GetCaretTextPos();
    if (IsColumnMode())
        caret.x = ColumnToCharPos(caret);
    return caret;
}

// Finds where the word being typed begins. With keyword suggestions on, the syntax's own word
// characters decide, otherwise WordStartAt. regExpWordStart makes a syntax with regular expression
// keywords use WordStartAt too.
CPoint CTextEditView::FindWordStart(const CPoint& caret, BOOL regExpWordStart)
{
    const LPCTSTR text = GetLineText(caret.y);
    // After a blank no word has been started: returning the caret itself makes GetTypedPrefix give
    // an empty prefix.
    if (caret.x > 0 && text && IsSpaceOrLineBreak(text[caret.x - 1]))
        return caret;
    CSyntaxColoring* syntax = GetSyntaxColoring();
    if (syntax && g_IntelliSenseOptions.m_bSuggestionsForKeywords && !(regExpWordStart && syntax->m_bRegExp))
    {
        // In "x = sel" with the caret at 7, x steps back over the three letters and stops at 4,
        // after the blank.
        int x = caret.x;
        while (text && x > 0 && syntax->IsWordChar(text[x - 1]))
            --x;
        return CPoint(x, caret.y);
    }
    return WordStartAt(caret);
}

CString CTextEditView::GetTypedPrefix(const CPoint& wordStart, const CPoint& caret)
{
    CString prefix;
    if (wordStart != caret)
        GetText(wordStart, caret, prefix);
    prefix.Trim();
    return prefix;
}

// A null prefix offers every keyword, as List Keywords needs; OnChar passes the typed letters.
void CTextEditView::AddKeywordSuggestions(LPCTSTR prefix)
{
    CSyntaxColoring* syntax = GetSyntaxColoring();
    // Keywords given as regular expressions are not words to offer.
    if (!syntax || syntax->m_bRegExp)
        return;
    for (const std::vector<CString>& group : syntax->m_aKeywords)
        for (const CString& keyword : group)
            if (!prefix || StartsWithAsciiNoCase(keyword, prefix))
                m_wndPopupList.AddItem(keyword, kKeywordImage);
}

void CTextEditView::AddTemplateSuggestions(LPCTSTR prefix)
{
    CTextViewHost& host = CTextViewHost::Current();
    host.EnsureTemplatesLoaded();
    // The items added below hold pointers to templates. The generation is noted after loading, so
    // that OnPopupListSelected can tell whether those pointers still belong to the loaded set.
    m_nTemplatesGeneration = host.GetTemplatesGeneration();
    const CString path = GetDocument() ? GetDocument()->GetPathName() : CString();
    for (int i = 0; i < host.GetTemplateFileCount(); ++i)
    {
        const CCodeTemplateFile* file = host.GetTemplateFile(i);
        if (!file || !file->MatchesFileType(path))
            continue;
        // The template's address travels as item data. On selection, an item with data is treated
        // as a template and one without as a keyword.
        for (CCodeTemplate* item : file->GetCodeTemplates())
            if (!prefix || StartsWithAsciiNoCase(item->m_strShortcut, prefix))
                m_wndPopupList.AddItem(item->m_strShortcut, kTemplateImage, reinterpret_cast<DWORD_PTR>(item));
    }
}

void CTextEditView::ShowSuggestions()
{
    if (!m_wndPopupList.m_hWnd || m_wndPopupList.GetItemCount() == 0)
        return;
    // The prefix is worked out again here, as the list commands come without one. They offer all
    // items but still hand the typed letters to the popup.
    const CPoint caret = GetCaretCharacter();
    const CPoint start = FindWordStart(caret, FALSE);
    const CString prefix = GetTypedPrefix(start, caret);
    // The list is placed at the start of the word rather than at the caret, so it does not wander
    // while the word grows.
    CPoint point = TextPosToClient(start);
    ClientToScreen(&point);
    const CRect rect(point.x, point.y, 0, point.y + GetLineHeight());
    m_wndPopupList.ShowPopup(rect, prefix, nullptr, 0);
    // The caret stays drawn while the list has the keyboard.
    m_bHasFocus = TRUE;
    UpdateCaret();
}

void CTextEditView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The base class handles the character first; only then do the caret and the prefix below
    // include it.
    CCrystalEditView::OnChar(nChar, nRepCnt, nFlags);
    const SIntelliSenseOptions& options = g_IntelliSenseOptions;
    if (!options.m_bSuggestionsForKeywords && !options.m_bSuggestionsForTemplates)
        return;
    // A list asked for with List Keywords or List Code Templates is not refilled.
    if (m_wndPopupList.IsPopupVisible() && !m_bAutoPopup)
        return;
    // An automatic list is rebuilt for each character, so items that no longer match the longer
    // prefix drop out.
    m_wndPopupList.DeleteAllItems();
    m_bAutoPopup = TRUE;
    const CPoint caret = GetCaretCharacter();
    const CString prefix = GetTypedPrefix(FindWordStart(caret, TRUE), caret);
    // With m_nNumberOfChars at 3, "se" hides the list and "sel" goes on to fill it. The test for
    // an empty prefix matters when the setting is 0: without it, a blank would offer everything.
    if (prefix.GetLength() < options.m_nNumberOfChars || prefix.IsEmpty())
    {
        m_wndPopupList.HidePopup();
        return;
    }
    if (options.m_bSuggestionsForKeywords)
        AddKeywordSuggestions(prefix);
    if (options.m_bSuggestionsForTemplates)
        AddTemplateSuggestions(prefix);
    if (m_wndPopupList.GetItemCount() == 0)
        m_wndPopupList.HidePopup();
    else
        ShowSuggestions();
}

void CTextEditView::OnListKeywords()
{
    // Cleared so that OnChar leaves this list alone while it shows.
    m_bAutoPopup = FALSE;
    m_wndPopupList.DeleteAllItems();
    AddKeywordSuggestions(nullptr);
    ShowSuggestions();
}

void CTextEditView::OnListTemplates()
{
    m_bAutoPopup = FALSE;
    m_wndPopupList.DeleteAllItems();
    AddTemplateSuggestions(nullptr);
    ShowSuggestions();
}

void CTextEditView::OnUpdateListKeywords(CCmdUI* pCmdUI)
{
    // The lists insert what is chosen.
    CSyntaxColoring* syntax = GetSyntaxColoring();
    pCmdUI->Enable(CanEdit() && syntax && (!syntax->m_aKeywords[0].empty() || !syntax->m_aKeywords[1].empty()));
}

void CTextEditView::OnUpdateListTemplates(CCmdUI* pCmdUI)
{
    // Tested before the templates are touched, so a view that cannot be edited does not cause them
    // to be loaded.
    if (!CanEdit())
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTextViewHost& host = CTextViewHost::Current();
    host.EnsureTemplatesLoaded();
    const CString path = GetDocument() ? GetDocument()->GetPathName() : CString();
    BOOL any = FALSE;
    // Stops at the first file that fits the document's type and has a template.
    for (int i = 0; i < host.GetTemplateFileCount() && !any; ++i)
    {
        const CCodeTemplateFile* file = host.GetTemplateFile(i);
        any = file && file->MatchesFileType(path) && !file->GetCodeTemplates().empty();
    }
    pCmdUI->Enable(any);
}

LRESULT CTextEditView::OnPopupListSelected(WPARAM, LPARAM)
{
    auto* chosen = reinterpret_cast<CCodeTemplate*>(m_wndPopupList.GetSelectedItemData());
    const CString keyword = m_wndPopupList.GetSelectedText();
    // Templates reloaded while the list showed: its items point at templates that are gone.
    if (chosen && m_nTemplatesGeneration != CTextViewHost::Current().GetTemplatesGeneration())
    {
        m_wndPopupList.HidePopup();
        // Emptied as well as hidden, so that none of the outdated pointers can be chosen later.
        m_wndPopupList.DeleteAllItems();
        return 0;
    }
    // The whole word around the caret is replaced, its part after the caret too.
    const CPoint caret = GetCaretCharacter();
    CPoint start = FindWordStart(caret, FALSE);
    CPoint end;
    CSyntaxColoring* syntax = GetSyntaxColoring();
    // The same condition as in FindWordStart, so both ends of the word follow one rule. With the
    // caret after "sel" in "select", start is 0 and x runs on to 6: the whole word goes.
    if (syntax && g_IntelliSenseOptions.m_bSuggestionsForKeywords)
    {
        const LPCTSTR text = GetLineText(start.y);
        const int length = GetLineLength(start.y);
        int x = start.x;
        while (text && x < length && syntax->IsWordChar(text[x]))
            ++x;
        end = CPoint(x, start.y);
    }
    else
        end = WordEndAt(start);
    // Converted only now: the word search above indexes the text, while selection and caret in
    // column mode work with columns.
    if (IsColumnMode())
    {
        start = CharPosToColumn(start);
        end = CharPosToColumn(end);
    }
    if (chosen)
    {
        ReplaceWithTemplate(start, end, *chosen);
        return 0;
    }
    // DeleteSelection removes what is selected, so the word must be selected first; the keyword
    // then goes in at the caret left behind.
    SetSelectionAnchor(start);
    SetSelectionRange(start, end);
    SetCaretTextPos(end);
    DeleteSelection();
    InsertTextAtCursor(keyword, EditActionTyping);
    return 0;
}

// Used by the suggestion list and by Tab. start and end must already be columns in column mode, as
// both callers see to.
void CTextEditView::ReplaceWithTemplate(CPoint start, CPoint end, CCodeTemplate& chosen)
{
    // The template is expanded before the typed word goes, with nothing selected (as after
    // the word's removal), so that a cancelled variables dialog leaves the word as it was.
    SetSelectionAnchor(end);
    SetSelectionRange(end, end);
    SetCaretTextPos(end);
    const CString text = chosen.ExpandForView();
    // Nothing to insert: the word stays, with the caret at its end and no selection.
    if (text.IsEmpty())
        return;
    // The expansion ran with nothing selected, so the word has to be selected again before it can
    // be deleted.
    SetSelectionAnchor(start);
    SetSelectionRange(start, end);
    SetCaretTextPos(end);
    DeleteSelection();
    CCodeTemplate::InsertText(*this, text);
}

// Expands the shortcut before the caret, and falls back to the ordinary indent whenever the option
// is off, text is selected, no word ends at the caret or no template fits.
void CTextEditView::OnIncreaseIndent()
{
    if (!g_IntelliSenseOptions.m_bAutoCompleteTemplates || IsSelection())
    {
        CCrystalEditView::OnEditIncreaseIndent();
        return;
    }
    const CPoint caret = GetCaretCharacter();
    CPoint start = WordStartAt(caret);
    CPoint end = WordEndAt(caret);
    CString word;
    // The caret must stand at the end of a word: after "for" Tab can expand, between "fo" and "r"
    // it indents.
    if (start != end && end == caret)
    {
        GetText(start, end, word);
        word.Trim();
    }
    if (word.IsEmpty())
    {
        CCrystalEditView::OnEditIncreaseIndent();
        return;
    }
    CTextViewHost& host = CTextViewHost::Current();
    host.EnsureTemplatesLoaded();
    // Done after the word was read, since GetText above was given character positions.
    if (IsColumnMode())
    {
        start = CharPosToColumn(start);
        end = CharPosToColumn(end);
    }
    const CString path = GetDocument() ? GetDocument()->GetPathName() : CString();
    for (int i = 0; i < host.GetTemplateFileCount(); ++i)
    {
        const CCodeTemplateFile* file = host.GetTemplateFile(i);
        // Files are tried in the host's order, and the first one of a fitting type that knows the
        // shortcut decides.
        CCodeTemplate* found = file && file->MatchesFileType(path) ? file->FindTemplateByShortcut(word) : nullptr;
        if (!found)
            continue;
        // A template that is its own shortcut would expand into itself: Tab indents.
        if (found->m_strBody == found->m_strShortcut)
            break;
        ReplaceWithTemplate(start, end, *found);
        return;
    }
    CCrystalEditView::OnEditIncreaseIndent();
}

void CTextEditView::OnIntelliSenseOption(UINT id)
{
    const SOptionCommand* command = FindOptionCommand(id);
    if (!command)
        return;
    // A reference into the global options: the flip takes effect at once for all code that reads
    // them, and the new value is then written to the settings.
    BOOL& option = g_IntelliSenseOptions.*(command->option);
    option = !option;
    CTextViewHost::Current().WriteIntelliSenseInt(*command->setting, option ? 1 : 0);
}

void CTextEditView::OnUpdateIntelliSenseOption(CCmdUI* pCmdUI)
{
    const SOptionCommand* command = FindOptionCommand(pCmdUI->m_nID);
    pCmdUI->Enable(command != nullptr);
    // The null test must come first, as the option is reached through command; an unknown id ends
    // up disabled and unchecked.
    pCmdUI->SetCheck(command && g_IntelliSenseOptions.*(command->option) ? 1 : 0);
}
