// COutputView: the window of the "Input/Output 1" and "2" docking panes (33074, 33075), and
// the base of the console pane. A read-only rich-edit control that shows what its child
// process writes and lets the user type a line at its end (CInputLine), sent to the child's
// input on Enter. The child runs in the pane's own redirection (CRedirect).
//
// Output crosses threads without a lock around the control: the reader threads queue the
// text and post one notice when the queue was empty; the user-interface thread shows it in
// turns of a few dozen milliseconds at most, so a key or any posted message waits little
// behind it. A flood is shown a few times a second, only its newest lines, and whole once
// it pauses. The pane keeps at most kMaxChars characters (fewer when a test sets its limit):
// the oldest lines go first, and once any went the pane's first line says so (a mark that
// Save and New Document With This Content copy with the rest). Text it would drop is not
// queued (unless a capture file takes it) and never reaches the control. Output goes before
// the input line, which stays last.
//
// Output does not move what the user sees: a window on the end of the text stays on the
// newest lines, one scrolled up stays on the same lines (until they go), and a selection of
// the user's stays on its text (CKeptView). Typing and sending a line bring the input line
// into view.
// The child's end is queued behind its last output and handled on the user-interface
// thread.
//
// Clear All and a new child's start empty the pane over turns of the message loop (Wine's
// rich edit takes seconds to delete a full pane): output arriving meanwhile waits in the
// queue, and text put in meanwhile (a sent line, an end line) and the input line follow once
// the pane is empty. Readers of the text see it as it will be then.
//
// A member of the main frame; its window is made by the frame (or a test). WM_DESTROY
// stops the child and joins its threads first; notices that come later are dropped.
#pragma once

#include "console/InputLine.h"
#include "console/Redirect.h"

#include "framework/controls/CommonCtrls.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CCmdUI;
class CKeptView;

class COutputView : public CRichEditCtrl, public CRedirect
{
    DECLARE_DYNAMIC(COutputView)
    DECLARE_MESSAGE_MAP()
public:
    // What the pane keeps. Wine's rich edit deletes text at a cost that grows with the text
    // it holds; at this size dropping the oldest lines of a flood stays cheap.
    static constexpr size_t kMaxChars = 200000;
    // How long one turn of the message loop may spend on the pane's text: a key, a click or
    // any message posted meanwhile waits about this long behind it at most.
    static constexpr ULONGLONG kTurnMs = 20;

    COutputView();
    ~COutputView() override;

    // The characters the pane keeps, at most kMaxChars; set before output arrives.
    void SetOutputLimit(size_t chars) { m_maxChars = std::min(std::max<size_t>(chars, 256), kMaxChars); }
    size_t GetOutputLimit() const { return m_maxChars; }

    // A child of pParent with an empty rectangle and control id nID.
    BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle);
    // The pane number (0 or 1) and the profile names of its font and colour.
    void SetPaneIndex(int index) { m_paneIndex = index; }
    int GetPaneIndex() const { return m_paneIndex; }
    void SetProfileKeys(LPCWSTR section, LPCWSTR keyPrefix);
    // The docking pane this window shows in (33074 + n for the input/output panes).
    virtual UINT GetPaneId() const;

    // Set by a tool run: when the child ends, close the pane, or add "<Terminated program>".
    void SetClosePaneOnEnd(BOOL bClose) { m_bClosePaneOnEnd = bClose; }
    void SetEndLine(BOOL bEndLine) { m_bEndLine = bEndLine; }
    // The output of the next child goes to a new document once it ends (a temporary file
    // "qvo*" in the temporary folder, deleted when the document holds it).
    BOOL CaptureOutputToNewDocument();
    // The output goes to the file as well (UTF-8 with a byte-order mark, CR LF), whole,
    // however much the pane keeps; FALSE when the file cannot be made.
    BOOL CaptureOutputToFile(LPCWSTR path);

    // Types text into the input line of a running child as if keyed (LF sends the line).
    // After each sent line the rest waits kTypingPauseMs, the message loop running meanwhile,
    // so the child takes one line (a drive change) before the next comes (the cd); text
    // typed meanwhile goes behind it. The rest is dropped when the child ends.
    void TypeText(const std::wstring& text);
    static constexpr UINT kTypingPauseMs = 100;
    // Typed text still waiting behind a pause.
    const std::wstring& GetTypingLeft() const { return m_typingLeft; }
    // Enter: the input line goes to the child.
    virtual void SendInputLine();
    // TRUE while typed keys edit the input line: a child runs (the console: or is started
    // again).
    virtual bool TakesInput() const { return IsProcessRunning() != FALSE; }
    // Shows every queued output now (tests, and before the window goes); while the pane
    // empties it is taken, and the child's end handled, but it shows once the pane is empty.
    void FlushOutput();

    const CInputLine& GetInputLine() const { return m_input; }
    // The control's whole text, paragraphs ending in LF; while the pane empties, the text it
    // shows once empty (what was put in meanwhile, and the input line if it comes back).
    std::wstring GetPaneText() const;
    // TRUE while a clear empties the pane over turns.
    BOOL IsEmptying() const { return m_bEmptying; }
    // Writes the text to path through the atomic writer (ANSI when it holds every
    // character, else UTF-8 with a byte-order mark); FALSE with the old file kept on failure.
    BOOL SaveText(LPCWSTR path) const;

    // The stored font and background (key prefix + "_Font", "_BkColor"), each when present
    // and of its exact size, else the pane's defaults.
    void LoadFontAndColors();
    // Shows the font or background and stores it for the pane's key prefix; FALSE when it
    // could not be stored (the pane shows it all the same).
    BOOL SetTextFont(const CHARFORMATW& format);
    BOOL SetBackground(COLORREF color);
    CHARFORMATW GetTextFont() const;
    COLORREF GetBackground() const { return m_background; }
    BOOL IsWordWrap() const { return m_bWordWrap; }
    // The insert commands' rule: each path's short form (bNamesOnly: its file name), quoted
    // when it holds a blank, put in at the cursor; with or without a child.
    void InsertPaths(const std::vector<CString>& paths, BOOL bNamesOnly);
    // The client position of a character (the end of the text included).
    CPoint PosFromChar(long index) const;
    // What the user sees: the text of the first line in the window, and whether the last
    // line is in it.
    std::wstring GetTopLineText() const;
    BOOL IsShowingEnd() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // Redirection callbacks (reader and waiter threads queue; the start is on this thread).
    void OnProcessStopped() override;
    void OnProcessStarted(LPCWSTR commandLine) override;
    void OnProcessOutput(const std::wstring& text) override;
    void OnProcessEnded() override;
    // On the user-interface thread, after the ended child's last output was shown.
    virtual void OnChildEnded();
    // The font and background used when none is stored; the console's are white on black.
    virtual void GetDefaultLook(CHARFORMATW& format, COLORREF& background) const;
    // The popup of context menu 184 this pane shows.
    virtual int GetMenuIndex() const { return 0; }

    // Output shown in the pane (before the input line), as if the child had written it.
    void AppendText(const std::wstring& text);
    // A new child's start: the pane empties over turns and then shows the input line again.
    void ClearText();
    // Empties the pane over turns of the message loop, the first one now; a clear under way
    // goes on. bShowInput: the input line shows again once it is empty (Clear All: only when
    // it is edited meanwhile).
    void ClearStepwise(bool bShowInput);
    // Called when every piece of output that came is shown (the pane not emptying).
    virtual void OnOutputShown() {}
    // The text before the input line in the last paragraph: a prompt when the child waits.
    std::wstring PromptBeforeInput() const;
    // TRUE when a new child's start empties the pane (a tool's run); a console keeps its text
    // over a restart of its shell.
    virtual bool ClearsOnStart() const { return true; }
    // A sent line (CR LF included) on its way to the child's input.
    virtual void SendToChild(const std::wstring& text);
    long TextLength() const;
    // The last paragraph of the text (the prompt and the input line), at most maxChars of it.
    std::wstring LastParagraph(long maxChars) const;
    // Puts the control's copy of the input line in line with the model; oldLength is the
    // length the control shows now.
    void MirrorInputLine(size_t oldLength);
    size_t InputShown() const { return m_inputShown; }
    // The input line's caret: in the control, and where it is in the control's text.
    void PlaceCaret();
    long InputCaret() const;
    void ShowLook(CHARFORMATW format, COLORREF background);

    LRESULT OnOutputNotice(WPARAM, LPARAM);
    LRESULT OnClearTurn(WPARAM, LPARAM);
    // One turn of showing output: takes a share of the queue, shows it (or defers a flood's
    // show), posts the next notice while output waits, and handles the child's end last.
    void ShowTurn();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClearAll();
    void OnEditSelectAll();
    void OnOverwrite();
    void OnTerminate();
    // Ctrl+Break (the command), and Ctrl+C where nothing is selected.
    void OnInterrupt();
    void OnCopyOrInterrupt();
    bool HasSelection() const;
    void Interrupt(ConsoleSignal signal);
    void OnSave();
    void OnNewDocument();
    void OnCaptureToDocument();
    void OnTextFont();
    void OnBackgroundColor();
    void OnWordWrap();
    void OnInsertFolder();
    void OnInsertPaths();
    void OnInsertNames();
    void InsertChosenFiles(BOOL bNamesOnly);
    void OnUpdateWordWrap(CCmdUI* pCmdUI);
    void OnIgnored() {}
    void OnUpdateCopy(CCmdUI* pCmdUI);
    void OnUpdateCopyOrInterrupt(CCmdUI* pCmdUI);
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnUpdateOverwrite(CCmdUI* pCmdUI);
    void OnUpdateTerminate(CCmdUI* pCmdUI);
    void OnUpdateHasText(CCmdUI* pCmdUI);
    void OnUpdateNever(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);

    CInputLine m_input;

private:
    class CViewScope;
    struct SQueued
    {
        std::wstring text;
        bool bEnd = false;
    };
    void Queue(SQueued item);
    // Queued texts live on as spare buffers for the readers' next pieces: a flood then
    // reuses memory it has already touched instead of new pages for every read.
    std::wstring TakeSpareText();
    void KeepSpareText(std::wstring text); // under m_queueLock
    void PostNotice();
    // Keys and clicks waiting: the turn comes back on the timer, after them (TRUE).
    bool DeferBehindInput(UINT_PTR timer);
    // Empties the control (the input line's copy too) from its end until the deadline, a
    // part at least; TRUE once it is empty. It is not drawn meanwhile: one turn after another
    // empties a full pane, none holding the interface for long.
    BOOL ClearTextFor(ULONGLONG deadline);
    // One turn of a stepwise clear; the next is posted, after any waiting keys and clicks.
    void ContinueClear();
    bool PostClearTurn();
    // The pane is empty: what was put in meanwhile waits to be shown, the input line is back.
    void FinishClear();
    // The child's end, after its last output: held output, then OnChildEnded.
    void EndChild();
    // Takes a turn's share of the queue (a piece at least, more until the deadline) into the
    // text waiting to be shown and into the capture file (taken: its characters); TRUE when
    // more is queued.
    bool TakeQueue(ULONGLONG deadline, size_t& taken);
    bool IsQueued();
    // Appends up to maxChars of the waiting text, in pieces until the deadline; then trims
    // the control and shows the end.
    void ShowWaiting(size_t maxChars, ULONGLONG deadline);
    // During a flood only the end of the waiting text is shown, a copy that the next real
    // show replaces: Wine's rich edit takes tens of milliseconds for each append to or
    // deletion from a full control, and a flood would push that text out again at once.
    // Only while the waiting text alone fills the pane: everything the control showed goes.
    // A hidden pane shows nothing until the flood pauses.
    void ShowPreview();
    void DropPreview();
    // All output before the input line becomes text, in one replacement.
    void ReplaceOutput(const std::wstring& text);
    // After Terminate Process: what the stopped child left is taken at once, and of a flood
    // only the newest lines are shown (in place of all earlier output); then its end.
    void ShowEndOfFlood();
    // Deletes the characters from .. to, fast when little text follows them.
    void DeleteRange(long from, long to);
    // Deletes up to lines lines before to, none before from; returns where the deletion began.
    long DeleteLinesBefore(long from, long to, int lines);
    // Text put before the input line, nothing else.
    void InsertOutput(const std::wstring& text);
    // Every change of the control's text: [from, to) becomes text; a kept view hears of it.
    void ReplaceRange(long from, long to, const wchar_t* text);
    // Drops the oldest lines the control holds after the mark so that it and incoming more
    // characters stay within the limit (all its output when incoming alone fills it); the
    // mark comes in once anything went.
    void TrimControl(size_t incoming);
    // The position after the first line end in [from, to); from + 1 when there is none.
    long PastLineEnd(long from, long to) const;
    // The mark's line at the start of the control, once the beginning was dropped.
    void ShowMark();
    // The characters output may take: the limit less the mark's line.
    size_t OutputRoom() const;
    // Keeps the last whole lines of text within limit; anything cut off marks the pane.
    void KeepOutputTail(std::wstring& text, size_t limit);
    void WriteCapture(const std::wstring& text);
    // Types up to and including the first line end; the rest waits for the pause's timer.
    void TypeNow(const std::wstring& text);
    void DropTyping();
    void CloseCapture();

    size_t m_maxChars = kMaxChars;
    std::mutex m_queueLock;
    std::deque<SQueued> m_queue;
    size_t m_queuedChars = 0;              // the text in m_queue
    std::vector<std::wstring> m_spareTexts; // under m_queueLock
    std::atomic<bool> m_bCapturing{false}; // a capture file takes every character
    std::atomic<bool> m_bQueueDropped{false}; // the queue let output go
    std::atomic<HWND> m_hNotify{nullptr};
    std::atomic<bool> m_bNoticePending{false};
    std::wstring m_waiting; // taken from the queue, not shown yet
    std::wstring m_typingLeft; // typed text behind a pause
    bool m_bEndWaiting = false;
    bool m_bClearing = false; // ClearTextFor turned drawing off
    bool m_bEmptying = false; // a stepwise clear is under way
    bool m_bInputAfterClear = false; // the input line shows again once the pane is empty
    std::wstring m_afterClear; // put in the pane while it empties, shown first afterwards
    ULONGLONG m_lastShown = 0; // when a turn last showed output
    size_t m_inputShown = 0; // characters of the input line the control shows
    size_t m_previewShown = 0; // characters of a flood's preview before the input line
    bool m_bDropped = false;   // output went since the pane was last emptied
    // Output between what the pane shows and m_waiting went: what it shows must go too,
    // or the pane would show a gap in the middle under a mark that names only its beginning.
    bool m_bGapBeforeWaiting = false;
    size_t m_markShown = 0;    // characters of the mark's line at the start of the control
    std::wstring m_mark;       // the mark's line, ending in LF
    CKeptView* m_pKept = nullptr; // the view kept over the change under way
    HACCEL m_hAccel = nullptr;
    int m_paneIndex = 0;
    CString m_section;
    CString m_keyPrefix;
    COLORREF m_background = RGB(255, 255, 255);
    BOOL m_bWordWrap = FALSE;
    BOOL m_bClosePaneOnEnd = FALSE;
    BOOL m_bEndLine = FALSE;
    CString m_capturePath;
    HANDLE m_hCapture = INVALID_HANDLE_VALUE;
    BOOL m_bCaptureToDocument = FALSE;
};
