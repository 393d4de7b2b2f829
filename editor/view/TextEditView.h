// CTextEditView: the program's text view, the view of the text and quick-view templates and
// the base of the comparison views. It makes the editing view the program's editor: the
// text-editor settings from the registry (LoadSettings), syntax colouring through the
// document's definition, the suggestion list and template shortcuts, the status-bar panes
// and clicks, the context menu, per-view display toggles, the encoding, line-end, statistics
// and print commands, and the hand-off of searches to the find dialog and the find box.
//
// Sources by concern: TextEditView.cpp (set-up, settings, syntax hooks, context menu, status
// panes and clicks, toggles, enabling rules), ...IntelliSense.cpp (suggestions, template
// shortcuts, option commands), ...Format.cpp (encodings, line ends, statistics, printing),
// ...Find.cpp (find hand-off and Go To Line). What the view needs from the shell, the find
// dialog, the code templates and the print engine goes through CTextViewHost.
//
// Ownership: the view owns its print object and its suggestion list; the buffer belongs to
// the document. User-interface thread only. Settings that cannot be read keep their defaults
// silently; nothing here throws.
#pragma once

#include "editor/popup/PopupListCtrl.h"
#include "editor/view/CrystalEditView.h"
#include "editor/view/PageInfo.h"
#include "editor/view/ViewSyntaxSource.h"

#include <memory>
#include <vector>

// Posted by a text view to itself when a paint queued keyword case corrections.
constexpr UINT WM_APPLY_KEYWORD_CORRECTIONS = WM_USER + 236;

class CCodeTemplate;
class CSyntaxColoring;
class CTextEditDoc;
class CXTColorDialog;

// The commands of the encodings (TextEncoding 0 to 4) and of the line ends (LineEndMode 0 to
// 2), and back; 0 and -1 for what has none.
UINT EncodingCommand(int encoding);
int EncodingOfCommand(UINT id);
UINT LineEndCommand(int lineEndMode);
int LineEndOfCommand(UINT id);

// The number typed into a column prompt (digits only): empty is 0, a number too large for an
// int is the largest int.
int ParseColumnCount(const CString& text);
// Each delimiter character that a Perl-syntax expression treats specially gets a backslash.
CString EscapeCommentDelimiter(const CString& delimiter);

class CTextEditView : public CCrystalEditView, protected IKeywordCorrectionSink
{
    DECLARE_DYNCREATE(CTextEditView)
    DECLARE_MESSAGE_MAP()
public:
    CTextEditView();
    ~CTextEditView() override;

    // The buffer of the view's text document; nullptr for another document.
    CCrystalTextBuffer* QueryTextBuffer() override;
    void OnInitialUpdate() override;

    // Reads the text-editor settings below the settings key and applies them; the print
    // object is dropped so that the next print reads its settings again.
    void LoadSettings();
    // The font of a view without a stored "Font".
    static LOGFONTW GetDefaultFont();
    // One entry of the view's colour table (a colour or a switch); setting it repaints.
    DWORD GetColorEntry(STextColors::Entry entry) const { return m_colors[entry]; }
    void SetColorEntry(STextColors::Entry entry, DWORD value);

    // The document's text document and syntax definition; nullptr when there is none.
    CTextEditDoc* GetTextDocument() const;
    CSyntaxColoring* GetSyntaxColoring() const;

    // --- syntax hooks: the definition colours rows while colour 13 (syntax) is on; brackets
    // are matched only in documents with a definition.
    LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count) override;
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override;
    BOOL ColourLineFrom(const SParseMark& from, int stopAt, int line, SColourRun* runs, int* count, SParseMarks* marks,
                        LineParseState& state, BOOL& ended) override;
    void HighlightMatchingBracket() override;

    // --- printing hooks: handed to the print object, made on first use
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    ICrystalPageInfo* GetPageInfo() const { return m_pageInfo.Get(); }

    // --- suggestions (TextEditViewIntelliSense.cpp)
    // Keywords of groups 1 and 2 (all, or those starting with the prefix in any case of A-Z);
    // none without a definition or with a regular-expression one.
    void AddKeywordSuggestions(LPCTSTR prefix);
    // Shortcuts of the templates of the files that match the document's path.
    void AddTemplateSuggestions(LPCTSTR prefix);
    // Shows the list at the word before the caret when it has items.
    void ShowSuggestions();
    CPopupListCtrl& GetPopupList() { return m_wndPopupList; }

    // --- the selected search text: the selection's part on its first line (a column block
    // in column selection)
    CString GetSelectedSearchText();

    // --- editing commands (TextEditViewEditing.cpp, ...Comment.cpp, ...Spaces.cpp)
    // Inserts the colour as "#RRGGBB" at the caret (one Typing step).
    void InsertColor(COLORREF color);

    // What Insert Sequence asks for (the Insert Sequence dialog's fields).
    struct SSequence
    {
        int nInitial = 1;
        int nIncrement = 1;
        int nFinal = 1;
        BOOL bHexadecimal = FALSE;
        BOOL bLeadingZeros = TRUE;
    };
    // Inserts the sequence down the lines from the selection start's line at its x (column
    // commands, TextEditViewColumns.cpp); one undo group.
    void InsertSequence(const SSequence& sequence);
    // Inserts the text into every line of the selection (or from the caret's line to the
    // last) at the selection start's x, padding short lines; one undo group.
    void FillColumns(const CString& text);
    // Copy (ID_COLUMN_COPY), cut or delete the block of count columns from the caret down to
    // the last line; 0: the block of the selection.
    void RunColumnBlockCommand(UINT id, int count);

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnStatusBarClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Shows a popup of menu 270 at the mouse with this view as the command target.
    void ShowFormatMenu(int nPopup);
    // Starts the system's date and time settings.
    virtual void RunTimeSettings();

    // --- status panes
    void OnUpdateIndicatorEncoding(CCmdUI* pCmdUI);
    void OnUpdateIndicatorTime(CCmdUI* pCmdUI);
    void OnUpdateIndicatorElapsed(CCmdUI* pCmdUI);
    void OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI);
    // The local time now as the elapsed-time pane counts it (tests stand in for it).
    virtual __time64_t GetTimeNow();

    // --- display toggles and automatic wrapping
    void OnViewSpaces();
    void OnViewTabs();
    void OnUpdateViewSpaces(CCmdUI* pCmdUI);
    void OnUpdateViewTabs(CCmdUI* pCmdUI);
    void OnAutoWrap();
    void OnUpdateAutoWrap(CCmdUI* pCmdUI);
    // The Text Wrap dialog for automatic wrapping: the width (-1 the window's); FALSE on
    // Cancel. Tests stand in for it.
    virtual BOOL AskAutoWrapWidth(int& width);

    // --- IntelliSense (TextEditViewIntelliSense.cpp)
    LRESULT OnPopupListSelected(WPARAM wParam, LPARAM lParam);
    // Replaces the word from start to end with the template's text; a template that gives
    // no text (its values not given) leaves the word.
    void ReplaceWithTemplate(CPoint start, CPoint end, CCodeTemplate& chosen);
    void OnListKeywords();
    void OnListTemplates();
    void OnUpdateListKeywords(CCmdUI* pCmdUI);
    void OnUpdateListTemplates(CCmdUI* pCmdUI);
    void OnIntelliSenseOption(UINT id);
    void OnUpdateIntelliSenseOption(CCmdUI* pCmdUI);
    void OnIncreaseIndent();
    // Start of the word that ends at the caret (character position); regExpWordStart: with a
    // regular-expression definition the view's own word rule decides.
    CPoint FindWordStart(const CPoint& caret, BOOL regExpWordStart);
    // The typed prefix: from the word start to the caret, blanks trimmed.
    CString GetTypedPrefix(const CPoint& wordStart, const CPoint& caret);
    // The caret as a character position (converted from its column in column mode).
    CPoint GetCaretCharacter();

    // --- encodings, line ends, statistics, printing (TextEditViewFormat.cpp)
    void OnEncoding(UINT id);
    void OnUpdateEncoding(CCmdUI* pCmdUI);
    void OnLineEnds(UINT id);
    void OnUpdateLineEnds(CCmdUI* pCmdUI);
    void OnStatistics(UINT id);
    void OnUpdateStatisticsSelection(CCmdUI* pCmdUI);
    // Runs the Statistics dialog (selection 1: of the selected text). Tests stand in for it.
    virtual void RunStatistics(int nSelection);
    void OnPageSetup();
    void OnPrintCommand(UINT id);
    void OnPrintPreview();
    void OnUpdatePrintPreview(CCmdUI* pCmdUI);
    // The print object, made with the stored print settings when the view has none.
    ICrystalPageInfo* EnsurePageInfo();

    // --- find and go to (TextEditViewFind.cpp)
    void OnFindAndReplace();
    void OnUpdateFindAndReplace(CCmdUI* pCmdUI);
    void OnFindNext();
    void OnFindPrevious();
    void OnUpdateFindNext(CCmdUI* pCmdUI);
    void OnUpdateFindPrevious(CCmdUI* pCmdUI);
    void OnFindSelected(UINT id);
    void OnUpdateFindSelected(CCmdUI* pCmdUI);
    void OnFindBoxNext();
    void OnUpdateFindBoxNext(CCmdUI* pCmdUI);
    void OnFindBoxExecute(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnGoToLine();
    void OnUpdateHasLines(CCmdUI* pCmdUI);
    // The Go To Line dialog with the caret's line and the line count; the chosen line (from
    // 1) or 0 on Cancel. Tests stand in for it.
    virtual int AskLineNumber(int currentLine, int lineCount);

    // --- editing commands (TextEditViewEditing.cpp, ...Comment.cpp, ...Spaces.cpp)
    void OnComment();
    void OnUncomment();
    void OnDeleteSpaces(UINT id);
    void OnDeleteSpacesAllLines(UINT id);
    void OnDeleteLine();
    void OnDeleteEmptyLines();
    void OnDeleteWord(UINT id);
    void OnInsertTabWithSpaces();
    void OnTabsToSpaces();
    void OnCollapseSpaces();
    void OnCopyAll();
    void OnInsertFile();
    void OnPasteToLineEnds();
    void OnPasteNextClipboard();
    void OnInsertHtmlColor() {}
    void OnColorSelected(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMoreColors();
    void OnUpdateCommentCommands(CCmdUI* pCmdUI);
    void OnUpdateWritable(CCmdUI* pCmdUI);
    void OnUpdatePasteCommands(CCmdUI* pCmdUI);
    // Appends spaces to the line up to length characters (an undo step of action Unknown).
    void PadLineTo(int line, int length);
    // Deletes characters from..to of the line with the action (nothing when they are equal).
    void DeleteInLine(int line, int from, int to, int action);
    // Inserts the lines of the file at the caret as one undo group; a file that cannot be
    // read is reported with the framework's file-error message and nothing is inserted.
    void InsertFileLines(const CString& path);
    // The file chosen in the Insert File dialog; FALSE on Cancel. Tests stand in for it.
    virtual BOOL AskInsertFilePath(CString& path);
    // Runs the More Colors dialog (modal); IDOK when a colour was chosen. Tests stand in.
    virtual INT_PTR RunColorDialog(CXTColorDialog& dialog);

    // --- column commands (TextEditViewColumns.cpp)
    void OnColumnMode();
    void OnUpdateColumnMode(CCmdUI* pCmdUI);
    void OnColumnBlock(UINT id);
    void OnColumnPaste();
    void OnColumnFill();
    void OnColumnSequence();
    // The number dialog with the prompt (digits only); FALSE on Cancel. Tests stand in.
    virtual BOOL AskColumnCount(UINT nPromptId, CString& text);
    // The text dialog of Insert/Fill Columns; FALSE on Cancel. Tests stand in.
    virtual BOOL AskColumnText(CString& text);
    // The Insert Sequence dialog; FALSE on Cancel. Tests stand in.
    virtual BOOL AskSequence(SSequence& sequence);

    // Keyword case correction (TextEditViewCorrection.cpp): words on changed lines that the
    // parser finds in another case than their definition are queued while the view paints
    // (never while it prints or in a read-only buffer) and replaced after the paint as one
    // undo step, unless the user has undone steps that wait to be redone.
    void OnDraw(CDC* pDC) override;
    BOOL CanQueueKeywordCorrection() override;
    void QueueKeywordCorrection(int nLine, int nStart, LPCTSTR pszText, int nLength) override;
    LRESULT OnApplyKeywordCorrections(WPARAM, LPARAM);
    struct SKeywordCorrection
    {
        int nLine;
        int nStart;
        CString strText;
    };
    std::vector<SKeywordCorrection> m_keywordCorrections;
    BOOL m_bPaintingForCorrections = FALSE;
    BOOL m_bCorrectionsPosted = FALSE;

    CPageInfoSlot m_pageInfo;
    LOGFONTW m_lfFont{};
    CPopupListCtrl m_wndPopupList;
    BOOL m_bAutoPopup = TRUE;
    // The host's templates generation when the list's template items were added.
    unsigned m_nTemplatesGeneration = 0;
    // The view's lines as the syntax definition reads them.
    CViewSyntaxSource m_syntaxSource;
};
