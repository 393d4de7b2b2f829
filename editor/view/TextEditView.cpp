// CTextEditView: set-up, settings, syntax hooks, context menu, status panes and clicks,
// display toggles, automatic wrapping and the message map of every command of the view.
#include "editor/view/TextEditView.h"

#include "core/LocMenu.h"
#include "core/RegKeyEx.h"
#include "core/TextEncoding.h"
#include "editor/EditorSettings.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/WrapTextDlg.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/view/TextViewHost.h"
#include "editor/view/ViewCommon.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/KitMessages.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"

#include <ctime>

// Implements the text view between the document, the stored settings and the commands of the
// window. LoadSettings builds the view's state (font, colour table, display flags, wrapping) from
// defaults and the registry, and can be run again to pick up changed settings. The colouring hooks
// hand each request to the document's CSyntaxColoring together with m_syntaxSource, and one flag
// entry of m_colors switches them all off. Clicks on the status bar are turned into pane
// identifiers and end in the same handlers or menus that the message map serves. The document is
// looked up on every use, so each path copes with a view that has no text document.
IMPLEMENT_DYNCREATE(CTextEditView, CCrystalEditView)

BEGIN_MESSAGE_MAP(CTextEditView, CCrystalEditView)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(NM_CLICK, AFX_IDW_STATUS_BAR, OnStatusBarClick)
    ON_MESSAGE(WM_POPUPLIST_SELECTED, OnPopupListSelected)
    ON_MESSAGE(WM_APPLY_KEYWORD_CORRECTIONS, OnApplyKeywordCorrections)
    // status panes
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ENCODING, OnUpdateIndicatorEncoding)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, OnUpdateIndicatorTime)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ELAPSED, OnUpdateIndicatorElapsed)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateIndicatorOverwrite)
    // display toggles, automatic wrapping
    ON_COMMAND(ID_VIEW_SPACES, OnViewSpaces)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SPACES, OnUpdateViewSpaces)
    ON_COMMAND(ID_VIEW_TABS, OnViewTabs)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TABS, OnUpdateViewTabs)
    ON_COMMAND(ID_EDIT_AUTO_WRAP, OnAutoWrap)
    ON_UPDATE_COMMAND_UI(ID_EDIT_AUTO_WRAP, OnUpdateAutoWrap)
    // IntelliSense
    ON_COMMAND(ID_INTELLI_LIST_KEYWORDS, OnListKeywords)
    ON_UPDATE_COMMAND_UI(ID_INTELLI_LIST_KEYWORDS, OnUpdateListKeywords)
    ON_COMMAND(ID_INTELLI_LIST_TEMPLATES, OnListTemplates)
    ON_UPDATE_COMMAND_UI(ID_INTELLI_LIST_TEMPLATES, OnUpdateListTemplates)
    ON_COMMAND_RANGE(ID_INTELLI_AUTO_CORRECT, ID_INTELLI_SUGGEST_TEMPLATES, OnIntelliSenseOption)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INTELLI_AUTO_CORRECT, ID_INTELLI_SUGGEST_TEMPLATES, OnUpdateIntelliSenseOption)
    ON_COMMAND(ID_EDIT_INCREASE_INDENT, OnIncreaseIndent)
    // encodings, line ends, statistics, printing
    ON_COMMAND_RANGE(ID_ENCODING_ANSI, ID_ENCODING_UTF8, OnEncoding)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ENCODING_ANSI, ID_ENCODING_UTF8, OnUpdateEncoding)
    ON_COMMAND_RANGE(ID_ENCODING_UNICODE_BE, ID_ENCODING_UNICODE_BE, OnEncoding)
    ON_UPDATE_COMMAND_UI(ID_ENCODING_UNICODE_BE, OnUpdateEncoding)
    ON_COMMAND_RANGE(ID_ENCODING_UTF8_NO_BOM, ID_ENCODING_UTF8_NO_BOM, OnEncoding)
    ON_UPDATE_COMMAND_UI(ID_ENCODING_UTF8_NO_BOM, OnUpdateEncoding)
    ON_COMMAND_RANGE(ID_LINE_ENDS_DOS, ID_LINE_ENDS_MAC, OnLineEnds)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LINE_ENDS_DOS, ID_LINE_ENDS_MAC, OnUpdateLineEnds)
    ON_COMMAND_RANGE(ID_EDIT_STATISTICS, ID_EDIT_STATISTICS, OnStatistics)
    ON_COMMAND_RANGE(ID_EDIT_STATISTICS_SELECTION, ID_EDIT_STATISTICS_SELECTION, OnStatistics)
    ON_UPDATE_COMMAND_UI(ID_EDIT_STATISTICS_SELECTION, OnUpdateStatisticsSelection)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
    ON_COMMAND_RANGE(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, OnPrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrintPreview)
    // find and go to
    ON_COMMAND(ID_EDIT_FIND, OnFindAndReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateFindAndReplace)
    ON_COMMAND(ID_EDIT_FIND_NEXT, OnFindNext)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateFindNext)
    ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnFindPrevious)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_PREVIOUS, OnUpdateFindPrevious)
    ON_COMMAND_RANGE(ID_FIND_SELECTED_NEXT, ID_FIND_SELECTED_PREVIOUS, OnFindSelected)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FIND_SELECTED_NEXT, ID_FIND_SELECTED_PREVIOUS, OnUpdateFindSelected)
    ON_COMMAND(ID_FIND_BOX_NEXT, OnFindBoxNext)
    ON_UPDATE_COMMAND_UI(ID_FIND_BOX_NEXT, OnUpdateFindBoxNext)
    ON_XTP_EXECUTE(ID_FIND_BOX, OnFindBoxExecute)
    ON_UPDATE_COMMAND_UI(ID_FIND_BOX, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_EDIT_GOTO_LINE, OnGoToLine)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_LINE, OnUpdateHasLines)
    // editing commands
    ON_COMMAND(ID_EDIT_COMMENT, OnComment)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COMMENT, OnUpdateCommentCommands)
    ON_COMMAND(ID_EDIT_UNCOMMENT, OnUncomment)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNCOMMENT, OnUpdateCommentCommands)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_SPACES_LINE_BEGIN, ID_EDIT_DELETE_SPACES_LINE_BEGIN, OnDeleteSpaces)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_SPACES_LINE_END, ID_EDIT_DELETE_SPACES_LINE_END, OnDeleteSpaces)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_SPACES_LEFT, ID_EDIT_DELETE_SPACES_LEFT, OnDeleteSpaces)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_SPACES_RIGHT, ID_EDIT_DELETE_SPACES_RIGHT, OnDeleteSpaces)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_SPACES_ALL_BEGIN, ID_EDIT_DELETE_SPACES_ALL_END, OnDeleteSpacesAllLines)
    ON_COMMAND(ID_EDIT_DELETE_LINE, OnDeleteLine)
    ON_COMMAND(ID_EDIT_DELETE_EMPTY_LINES, OnDeleteEmptyLines)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_WORD_RIGHT, ID_EDIT_DELETE_WORD_RIGHT, OnDeleteWord)
    ON_COMMAND_RANGE(ID_EDIT_DELETE_WORD_LEFT, ID_EDIT_DELETE_WORD_LEFT, OnDeleteWord)
    ON_COMMAND(ID_EDIT_INSERT_TAB_SPACES, OnInsertTabWithSpaces)
    ON_COMMAND(ID_EDIT_TABS_TO_SPACES, OnTabsToSpaces)
    ON_COMMAND(ID_EDIT_COLLAPSE_SPACES, OnCollapseSpaces)
    ON_COMMAND(ID_EDIT_INSERT_FILE, OnInsertFile)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_SPACES_LINE_BEGIN, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_SPACES_LINE_END, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_SPACES_LEFT, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_SPACES_RIGHT, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_DELETE_SPACES_ALL_BEGIN, ID_EDIT_DELETE_SPACES_ALL_END, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_LINE, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_EMPTY_LINES, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_WORD_RIGHT, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_WORD_LEFT, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_INSERT_TAB_SPACES, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_TABS_TO_SPACES, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COLLAPSE_SPACES, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_INSERT_FILE, OnUpdateWritable)
    ON_COMMAND(ID_EDIT_COPY_ALL, OnCopyAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_ALL, OnUpdateHasLines)
    ON_COMMAND(ID_EDIT_PASTE_LINE_ENDS, OnPasteToLineEnds)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_LINE_ENDS, OnUpdatePasteCommands)
    ON_COMMAND(ID_EDIT_PASTE_NEXT_CLIPBOARD, OnPasteNextClipboard)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_NEXT_CLIPBOARD, OnUpdatePasteCommands)
    ON_COMMAND(ID_EDIT_INSERT_HTML_COLOR, OnInsertHtmlColor)
    ON_UPDATE_COMMAND_UI(ID_EDIT_INSERT_HTML_COLOR, OnUpdateWritable)
    ON_XTP_EXECUTE(ID_HTML_COLOR_SELECTOR, OnColorSelected)
    ON_UPDATE_COMMAND_UI(ID_HTML_COLOR_SELECTOR, OnUpdateWritable)
    ON_COMMAND(XTP_ID_MORE_COLORS, OnMoreColors)
    ON_UPDATE_COMMAND_UI(XTP_ID_MORE_COLORS, OnUpdateWritable)
    // column commands
    ON_COMMAND(ID_COLUMN_MODE, OnColumnMode)
    ON_UPDATE_COMMAND_UI(ID_COLUMN_MODE, OnUpdateColumnMode)
    ON_COMMAND_RANGE(ID_COLUMN_CUT, ID_COLUMN_COPY, OnColumnBlock)
    ON_COMMAND_RANGE(ID_COLUMN_DELETE, ID_COLUMN_DELETE, OnColumnBlock)
    ON_COMMAND(ID_COLUMN_PASTE, OnColumnPaste)
    ON_COMMAND(ID_COLUMN_FILL, OnColumnFill)
    ON_COMMAND(ID_COLUMN_SEQUENCE, OnColumnSequence)
    ON_UPDATE_COMMAND_UI(ID_COLUMN_CUT, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLUMN_PASTE, ID_COLUMN_SEQUENCE, OnUpdateWritable)
    ON_UPDATE_COMMAND_UI(ID_COLUMN_COPY, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace
{
// The font of a view without a stored "Font": Courier New of height -14. A monospaced face
// is asked for, so that a system without Courier New still lines the columns up.
LOGFONTW DefaultFont()
{
    LOGFONTW font{};
    // A negative height asks for characters 14 logical units high; a positive one would be matched
    // against the whole cell, internal leading included, and give smaller letters.
    font.lfHeight = -14;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(font.lfFaceName, L"Courier New");
    return font;
}

// Bytes of the binary settings.
constexpr ULONG kFontBytes = sizeof(LOGFONTW);
constexpr ULONG kColorsBytes = sizeof(STextColors);
// The structure is stored as raw bytes, so its size is part of the format: five LONGs (20) plus
// eight BYTEs (8) plus 32 wide characters (64) make 92.
static_assert(kFontBytes == 92 && EditorSettings::Font.nMaxLength == 92, "the registry value \"Font\" holds exactly 92 bytes");
static_assert(kColorsBytes == EditorSettings::Colors.nMaxLength, "the registry value \"Colors\" holds the colour table");
}

// The syntax source is tied to this view for its whole life; ColourRow and ColourLineFrom pass it
// to the parser with every call.
CTextEditView::CTextEditView() : m_syntaxSource(*this, this) {}

CTextEditView::~CTextEditView() = default;

// The order matters: the base creates the window state first, and a result of -1 from it is passed
// on so that creation fails. The popup list needs this window as its parent, and LoadSettings then
// already finds m_hWnd set, so it ends with a repaint.
int CTextEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCrystalEditView::OnCreate(lpcs) == -1)
        return -1;
    m_wndPopupList.CreatePopup(this, 0);
    m_wndPopupList.LoadImageList(IDB_SUGGESTIONS, RGB(255, 0, 255));
    LoadSettings();
    SetFocus();
    return 0;
}

// Gives null when the view has no document or one that is not a CTextEditDoc, which leaves the
// view without a buffer to join.
CCrystalTextBuffer* CTextEditView::QueryTextBuffer()
{
    CTextEditDoc* doc = GetTextDocument();
    return doc ? doc->GetTextBuffer() : nullptr;
}

void CTextEditView::OnInitialUpdate()
{
    CCrystalEditView::OnInitialUpdate();
    // A view made after its document was loaded (a new window on it) joins its buffer here.
    if (!GetTextBuffer())
        ConnectBuffer(nullptr);
}

CTextEditDoc* CTextEditView::GetTextDocument() const
{
    // The cast yields null both for a missing document and for a document of another class, so
    // callers need just one test.
    return dynamic_cast<CTextEditDoc*>(GetDocument());
}

// Null stands for plain text: the colouring hooks and the bracket matching below all take it as
// "nothing to do". The pointer is fetched from the document each time and not kept here, so a
// changed definition is seen on the next call.
CSyntaxColoring* CTextEditView::GetSyntaxColoring() const
{
    CTextEditDoc* doc = GetTextDocument();
    return doc ? doc->m_pSyntaxColoring : nullptr;
}

// Resets font and colours to the defaults first, then overwrites them with what the registry
// holds. When the settings key cannot be opened, those defaults stay, while tab size, wrapping and
// the display flags keep the values they had. Values changed only in memory, such as by
// SetColorEntry, are lost here.
void CTextEditView::LoadSettings()
{
    m_lfFont = DefaultFont();
    m_colors = STextColors();

    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CDocumentHost::Current().GetSettingsKey(), KEY_READ) == ERROR_SUCCESS)
    {
        SetTabSize(ReadSetting(EditorSettings::TabSize, key));
        SetReplaceTabsWithSpaces(ReadSetting(EditorSettings::ReplaceTabsWithSpaces, key));
        SetShowTabs(ReadSetting(EditorSettings::ViewTabs, key));
        SetShowSpaces(ReadSetting(EditorSettings::ViewSpaces, key));
        SetShowLineNumbers(ReadSetting(EditorSettings::ShowLinesInMargin, key));
        SetMarkCurrentLine(ReadSetting(EditorSettings::MarkCurrentLine, key));
        SetAutoWrapWidth(ReadSetting(EditorSettings::AutoWrapWidth, key));
        SetEditMarks(static_cast<DWORD>(ReadSetting(EditorSettings::EditMarks, key)));
        SetWordWrap(ReadSetting(EditorSettings::WordWrap, key));
        SetWordWrapMarksVisible(ReadSetting(EditorSettings::WordWrapMarksVisible, key));

        // Read into a local structure, so that a missing value (a result of 0 bytes) leaves the
        // default font in m_lfFont.
        LOGFONTW font{};
        if (ReadSettingBytes(EditorSettings::Font, key, &font) != 0)
        {
            // A face name that fills the field has no terminator (imported settings can hold
            // one): it keeps 31 characters.
            font.lfFaceName[LF_FACESIZE - 1] = L'\0';
            m_lfFont = font;
        }
        // The same pattern as for the font: m_colors is replaced as a whole or not at all.
        STextColors colors;
        if (ReadSettingBytes(EditorSettings::Colors, key, &colors) != 0)
            m_colors = colors;
    }
    // Outside the key's block on purpose: the font must also be applied when the key did not open
    // and the default is in use.
    SetFont(m_lfFont);
    // The print engine has read the older settings, so it is dropped and made anew at the next
    // use. While a print job or preview is running, the slot only notes the request and drops the
    // engine when the job ends.
    m_pageInfo.Release();
    // Without a window there is nothing to paint. With one, RDW_UPDATENOW paints before this call
    // returns, instead of waiting for the next WM_PAINT.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LOGFONTW CTextEditView::GetDefaultFont()
{
    return DefaultFont();
}

// Changes one entry in memory without writing the registry. The table also holds flags, so setting
// SyntaxHighlighting here turns colouring on or off at the next paint. An equal value returns
// early and spares the repaint.
void CTextEditView::SetColorEntry(STextColors::Entry entry, DWORD value)
{
    if (m_colors[entry] == value)
        return;
    m_colors[entry] = value;
    if (m_hWnd)
        Invalidate();
}

// With colouring off or no definition it returns state 0 and leaves runs and count untouched, so
// the caller must have initialised them before the call.
LineParseState CTextEditView::ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count)
{
    CSyntaxColoring* syntax = GetSyntaxColoring();
    if (!m_colors[STextColors::SyntaxHighlighting] || !syntax)
        return 0;
    return syntax->ParseLine(state, line, row, runs, count, &m_syntaxSource);
}

LineParseState CTextEditView::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    // Row -1 asks the parser for the line as a whole and not for one of its wrapped rows.
    return ColourRow(state, line, -1, runs, count);
}

// Colours a line starting from a saved parse mark. FALSE means that this way is not available
// (colouring off, plain text, or a definition that cannot resume from marks); state and ended are
// then not written, and the caller has to colour by another route. TRUE means only that the parser
// ran: its new state is in state, and ended is filled by the parser.
BOOL CTextEditView::ColourLineFrom(const SParseMark& from, int stopAt, int line, SColourRun* runs, int* count,
                                   SParseMarks* marks, LineParseState& state, BOOL& ended)
{
    CSyntaxColoring* syntax = GetSyntaxColoring();
    if (!m_colors[STextColors::SyntaxHighlighting] || !syntax || !syntax->CanParseFromMarks())
        return FALSE;
    state = syntax->ParseLineFrom(from, stopAt, line, runs, count, &m_syntaxSource, marks, &ended);
    return TRUE;
}

void CTextEditView::HighlightMatchingBracket()
{
    // Plain text has no brackets to match. A document with a definition matches them also
    // while its colours are switched off (the base view asks for colouring on).
    if (!GetSyntaxColoring())
        return;
    // The flag is forced on for the length of the base call and then put back, so a stored 0 goes
    // 0, 1, 0. It is written directly and not through SetColorEntry, which would invalidate the
    // window at each change. During the call ColourRow and ColourLineFrom also see colouring as
    // on.
    DWORD& colouring = m_colors[STextColors::SyntaxHighlighting];
    const DWORD saved = colouring;
    colouring = 1;
    CCrystalEditView::HighlightMatchingBracket();
    colouring = saved;
}

// --- context menu and the status bar ---------------------------------------------------

void CTextEditView::OnContextMenu(CWnd*, CPoint pos)
{
    ShowEditContextMenu(*this, pos);
}

// Shows one of the two status-bar menus at the mouse: popup 0 holds the encodings, popup 1 the
// line ends. The menu is loaded afresh on each call, so marks and greyed items from an earlier
// call never need clearing. If the menu or the popup is missing, nothing is shown.
void CTextEditView::ShowFormatMenu(int nPopup)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_STATUS_FORMAT_MENUS))
        return;
    CMenu* popup = menu.GetSubMenu(nPopup);
    if (!popup)
        return;
    // The radio mark on the current encoding or line ends (UTF-8 without byte-order mark
    // has no item here); the line ends cannot change in a read-only buffer.
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // Without a buffer the menu still opens, only with no mark and nothing greyed.
    if (buffer)
    {
        const UINT current = nPopup == 0 ? EncodingCommand(buffer->GetEncoding()) : LineEndCommand(buffer->GetLineEndMode());
        // GetMenuState answers -1 for a command that the popup does not hold, and a command of 0
        // means there is nothing to mark. Passing the same identifier as first, last and checked
        // item limits the radio group to that one item.
        if (current && popup->GetMenuState(current, MF_BYCOMMAND) != static_cast<UINT>(-1))
            popup->CheckMenuRadioItem(current, current, current, MF_BYCOMMAND);
        // The loop needs the line-end identifiers to be consecutive from ID_LINE_ENDS_DOS to
        // ID_LINE_ENDS_MAC, as the command range in the message map does too.
        if (nPopup == 1 && buffer->IsReadOnly())
            for (UINT id = ID_LINE_ENDS_DOS; id <= ID_LINE_ENDS_MAC; ++id)
                popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    CPoint mouse;
    ::GetCursorPos(&mouse);
    // This view is the owner window, so the chosen item arrives as a command here and reaches
    // OnEncoding or OnLineEnds through the message map. The popup is part of menu, which must
    // therefore live until this call returns.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, mouse.x, mouse.y, this);
}

void CTextEditView::RunTimeSettings()
{
    RunDateTimeSettings(m_hWnd);
}

void CTextEditView::OnStatusBarClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // For a click on a status bar dwItemSpec holds the index of the pane. As an int, an all-ones
    // value becomes -1 and is rejected below.
    const auto* mouse = reinterpret_cast<const NMMOUSE*>(pNMHDR);
    const int index = static_cast<int>(mouse->dwItemSpec);
    if (index < 0)
        return;
    // The index is translated to a pane identifier first, so the actions do not depend on the
    // order in which the panes are arranged. Panes without a case ignore the click.
    switch (CTextViewHost::Current().GetStatusPaneId(index))
    {
    case ID_INDICATOR_LINEEND:
        ShowFormatMenu(1);
        break;
    case ID_INDICATOR_POSITION:
        OnGoToLine();
        break;
    case ID_INDICATOR_CLOCK:
        RunTimeSettings();
        break;
    case ID_INDICATOR_ENCODING:
        ShowFormatMenu(0);
        break;
    case ID_INDICATOR_OVR:
        SetOverwriteMode(!m_bOverwrite);
        break;
    }
}

// --- status panes ------------------------------------------------------------------------

void CTextEditView::OnUpdateIndicatorEncoding(CCmdUI* pCmdUI)
{
    const wchar_t* text = L"";
    // Without a buffer the switch gets -1, and the pane stays empty, as it does for an encoding
    // not listed. Both UTF-8 forms show the same text, so the pane does not tell whether there is
    // a byte-order mark.
    switch (GetTextBuffer() ? GetTextBuffer()->GetEncoding() : -1)
    {
    case TextEncodingAnsi:
        text = L"ANSI/ASCII";
        break;
    case TextEncodingUtf16Le:
        text = L"UNICODE";
        break;
    case TextEncodingUtf16Be:
        text = L"UNICODE BE";
        break;
    case TextEncodingUtf8:
    case TextEncodingUtf8NoBom:
        text = L"UTF-8";
        break;
    }
    pCmdUI->SetText(text);
}

void CTextEditView::OnUpdateIndicatorTime(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(ClockPaneText());
}

__time64_t CTextEditView::GetTimeNow()
{
    return _time64(nullptr);
}

void CTextEditView::OnUpdateIndicatorElapsed(CCmdUI* pCmdUI)
{
    auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument());
    // The time is read once and used twice: without a CQuilvernDoc the start equals now, and the
    // elapsed time is exactly 0.
    const __time64_t now = GetTimeNow();
    pCmdUI->SetText(ElapsedPaneText(doc ? doc->m_timeOpened : now, now));
}

void CTextEditView::OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI)
{
    // The base shows OVR while overwriting, READ for a read-only text.
    CCrystalEditView::OnUpdateIndicatorOverwrite(pCmdUI);
}

// --- display toggles and automatic wrapping ----------------------------------------------

void CTextEditView::OnViewSpaces()
{
    m_bShowSpaces = !m_bShowSpaces;
    OnBufferChanged(this, nullptr, 0, -1);
}

void CTextEditView::OnViewTabs()
{
    m_bShowTabs = !m_bShowTabs;
    OnBufferChanged(this, nullptr, 0, -1);
}

void CTextEditView::OnUpdateViewSpaces(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowSpaces ? 1 : 0);
}

void CTextEditView::OnUpdateViewTabs(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowTabs ? 1 : 0);
}

// Asks for the wrapping width. On cancel it returns FALSE and leaves width as it was. The dialog's
// marker for the editor's width becomes -1, and other entries are passed on as numbers, so 80
// gives 80.
BOOL CTextEditView::AskAutoWrapWidth(int& width)
{
    CWrapTextDlg dialog(this, CDocumentHost::Current().GetSettingsKey());
    dialog.m_nWidth = 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    width = dialog.m_nWidth == CWrapTextDlg::kEditorWidth ? -1 : static_cast<int>(dialog.m_nWidth);
    return TRUE;
}

// Works as a switch: a width other than 0, including -1 for the editor's width, counts as on and
// is set to 0 without asking. From 0 the user is asked for a width, and a cancelled dialog leaves
// wrapping off.
void CTextEditView::OnAutoWrap()
{
    if (m_nAutoWrapWidth != 0)
        SetAutoWrapWidth(0);
    else
    {
        int width = 0;
        if (AskAutoWrapWidth(width))
            SetAutoWrapWidth(width);
    }
    // Stores the member and not the dialog's answer, so the registry gets the width the view
    // really holds. After a cancelled dialog this writes the unchanged 0.
    RememberSetting(EditorSettings::AutoWrapWidth, m_nAutoWrapWidth, CDocumentHost::Current().GetSettingsKey());
}

void CTextEditView::OnUpdateAutoWrap(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit());
    // Uses the same test as OnAutoWrap, so a checked item is one that the next click turns off.
    pCmdUI->SetCheck(m_nAutoWrapWidth != 0 ? 1 : 0);
}

// Serves the find box and the column copy. Neither changes the text, so they stay available where
// OnUpdateWritable governs their neighbours, such as the column cut.
void CTextEditView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
