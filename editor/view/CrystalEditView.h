// CCrystalEditView: the editing layer of the text views. Everything that changes the text of
// the view's buffer goes through it: typing in insert and overwrite mode, InsertTextAtCursor
// (which every inserting command uses), automatic indentation after Enter, automatic
// wrapping of long lines while typing, Delete and Backspace, Cut, Paste, Undo and Redo, case
// changes, indentation, Adjust Lines, dates and times, and text dropped on the view by OLE
// drag and drop. The program's text view derives from it.
//
// Sources by concern: CrystalEditView.cpp (state, settings, window plumbing, status pane and
// edit-mark commands, Go To Last Change), ...Typing.cpp (typed characters, InsertTextAtCursor,
// automatic indentation), ...Wrap.cpp (AdjustLines and the wrapping after an edit),
// ...Delete.cpp (DeleteSelection, ReplaceSelection, Delete, Backspace), ...Clipboard.cpp (Cut,
// Cut (Append), Paste, Undo, Redo), ...Drop.cpp (the drop side of drag and drop and the end
// of a drag from this view), ...Block.cpp (case, indentation, Adjust Lines, dates). The drop
// target object is CEditDropTargetImpl (EditDropTargetImpl.h).
//
// Every change records an undo step (EditAction codes) in the buffer's one undo history; a
// command that makes several steps groups them, so one Undo takes back one command (typing
// Enter and the indentation that follows it are two). Every editing entry point asks CanEdit
// first and does nothing without a buffer or on a read-only one (InsertTextAtCursor then
// answers FALSE); the update handlers grey the commands in that state, a typed key refused
// on a read-only text says why in the status bar, and the OVR pane reads READ.
// Ownership: the view owns its drop target; the buffer belongs to the document, as for the
// text view. Threads: the user-interface thread only.
// Failures: nothing is reported to the user; a clipboard that cannot be written leaves the
// text as it was (Cut deletes only what the clipboard took); memory exhaustion raises.
// Positions as in the text view: (x character, y line), and in column selection the caret,
// the selection and the anchor hold a visual column in x.
#pragma once

#include "editor/view/CrystalTextView.h"
#include "framework/base/EnumFlags.h"

#include <memory>
#include <vector>

class CEditDropTargetImpl;
class COleDataObject;

// How InsertTextAtCursor places its text; None: as it stands, at the caret.
enum class InsertFlags : unsigned
{
    None = 0,
    PlaceCaretAtMarker = 1, // the first "^$" inside the text is deleted and the caret put there
    AsColumns = 2,          // line by line at the caret's column, as in column mode
    Reindent = 4,           // the common indentation goes; later lines take the caret line's
};
template <>
struct EnableEnumFlags<InsertFlags> : std::true_type
{
};

class CCrystalEditView : public CCrystalTextView
{
    DECLARE_DYNCREATE(CCrystalEditView)
    DECLARE_MESSAGE_MAP()

public:
    CCrystalEditView();
    ~CCrystalEditView() override;

    // --- the text view's hooks
    // Overwrite mode goes off, then the text view resets.
    void ResetViewState() override;
    // A block one character wide in overwrite mode, else 2 pixels.
    int GetCaretWidth() override;
    // Copy or move (copy only while the view cannot edit: moved text could not be deleted).
    DWORD QueryDropEffect() override;
    // After a drag from this view ended in a move: the dragged text is deleted.
    void OnDragFinished(DWORD effect) override;
    // The buffer closed an undo group: automatic indentation (AutoIndent).
    void AfterTextEdit(int action, const wchar_t* text) override;
    // A buffer is attached and it is not read-only.
    virtual BOOL CanEdit();

    // --- inserting (CrystalEditViewTyping.cpp)
    // Replaces the selection by the text at the caret with the action's undo step and leaves
    // the caret behind the inserted text, or where flags say (InsertFlags). Tabs become
    // spaces when the view replaces tabs; long lines are wrapped at the automatic wrap
    // width. FALSE when the view cannot edit.
    BOOL InsertTextAtCursor(LPCWSTR text, int action, InsertFlags flags = InsertFlags::None);
    // After a typed line break (action Typing, text CR LF, insert mode, not on the first
    // line): the leading blanks of the line above are inserted at the caret as a step of
    // their own (EditActionAutoIndent).
    void AutoIndent(int action, LPCWSTR text);

    // --- deleting and the clipboard (CrystalEditViewDelete.cpp, ...Clipboard.cpp)
    // Deletes the selection (a column block line by line); FALSE without one.
    BOOL DeleteSelection();
    // Replaces the selection by the text (EditActionReplace) and selects the new text; FALSE
    // without a selection. No tab replacement, no wrapping.
    BOOL ReplaceSelection(LPCWSTR text);
    // The Paste command: the clipboard's text at the caret, re-indented when the option
    // FormatAfterPaste is on and the document is a text document with a syntax definition.
    void PasteFromClipboard();

    // --- settings
    // 0 no automatic wrapping, -1 at the window's width, else that many characters.
    void SetAutoWrapWidth(int width) { m_nAutoWrapWidth = width; }
    int GetAutoWrapWidth() const { return m_nAutoWrapWidth; }
    void SetReplaceTabsWithSpaces(BOOL on) { m_bReplaceTabsWithSpaces = on; }
    BOOL GetReplaceTabsWithSpaces() const { return m_bReplaceTabsWithSpaces; }
    void SetOverwriteMode(BOOL on);
    BOOL GetOverwriteMode() const { return m_bOverwrite; }

    // --- line wrapping (CrystalEditViewWrap.cpp)
    // Breaks every line of firstLine..lastLine that is wider than width into pieces
    // (SplitLineForAdjust) by inserting line breaks, as one undo group of EditActionUnknown
    // steps; lines are never joined. The number of lines the range has afterwards; 0 on a
    // read-only buffer.
    int AdjustLines(int firstLine, int lastLine, int width);
    // The pieces the line breaks into at width: each ends after the last blank or punctuation
    // mark that keeps it within the width; a word wider than the width stays whole. An empty
    // line is one empty piece. Tabs count to the next tab stop from the piece's start.
    void SplitLineForAdjust(int line, int width, std::vector<CString>& pieces);

    // --- block commands (CrystalEditViewBlock.cpp)
    // CaseTransform kinds of the selection; a column block changes line by line, one undo
    // step each.
    void ChangeCase(int kind);
    // The date of now in the user's locale, long or short, as a step of EditActionInsertTime.
    void InsertDate(BOOL shortDate);
    // The time of now as "%H:%M:%S" or "%I:%M:%S %p", as a step of EditActionInsertTime.
    void InsertTime(BOOL hours24);
    // Caret to where the buffer last changed, when that still lies in the text.
    void GoToLastChange();

    // --- drop side of drag and drop (CrystalEditViewDrop.cpp), reached through the target
    // The thin grey caret under the mouse; the normal caret hides (its place is kept).
    void ShowDropCaret(const CPoint& point);
    // Removes the drop caret and brings the normal one back where it was.
    void HideDropCaret();
    // Within 5 pixels of an edge (the left edge of the text, right of the margin) the view
    // scrolls one line or column.
    void ScrollWhileDragging(const CPoint& point);
    // Inserts the dropped text (Unicode when offered, else ANSI) at the point and selects it;
    // FALSE when there is no text or the drop lands inside the selection being dragged from
    // this view (the caret only moves there).
    BOOL InsertDroppedText(COleDataObject* pDataObject, const CPoint& point);
    // Null when the window could not be registered as a drop target.
    CEditDropTargetImpl* GetEditDropTarget() const { return m_pEditDropTarget.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    // Typing: Enter, Backspace, and characters from 32 on; other control characters are
    // ignored (Tab arrives as a command).
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // --- command handlers
    void OnEditDelete();
    void OnEditBackspace();
    // A key that would change the text was refused because the buffer is read-only: a beep
    // and, in the main window's status bar, why (a document from a web server says so).
    void SayReadOnly();
    void OnEditCut();
    void OnEditCutAppend();
    void OnEditPaste() { PasteFromClipboard(); }
    void OnEditUndo();
    void OnEditRedo();
    void OnToggleOverwrite();
    void OnEditIncreaseIndent();
    void OnEditDecreaseIndent();
    void OnChangeCase(UINT id);
    void OnAdjustLines(UINT id);
    void OnInsertDateOrTime(UINT id);
    void OnInsertCustomDate();
    void OnGoToLastChange() { GoToLastChange(); }
    void OnUpdateEditable(CCmdUI* pCmdUI);
    void OnUpdateEditableSelection(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateToggleOverwrite(CCmdUI* pCmdUI);
    void OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI);
    void OnUpdateToggleEditMark(CCmdUI* pCmdUI);
    void OnUpdateGoToLastChange(CCmdUI* pCmdUI);

    // --- what the commands ask the user and the clock; tests stand in for them
    // The Text Wrap dialog: the width in characters (0 or less: the window's); FALSE on Cancel.
    virtual BOOL AskWrapWidth(int& width);
    // The Insert Date dialog: a format of FormatTimeCodes; FALSE on Cancel.
    virtual BOOL AskDateFormat(CString& format);
    // The local time of now.
    virtual SYSTEMTIME GetLocalTimeNow();

    // --- helpers shared by the sources
    // The caret as a character position (converted from its column in column selection).
    CPoint GetCaretCharPos();
    // A character position as the caret holds it: its visual column in column selection.
    CPoint ToCaretPos(const CPoint& charPos);
    // Caret and an empty selection at pos (the anchor too unless keepAnchor), scrolled into
    // view.
    void PlaceCaret(const CPoint& pos, BOOL keepAnchor = FALSE);
    // The automatic wrap width in characters; 0 when lines are not wrapped while typing.
    int GetAutoWrapWidthInEffect();
    // After a deletion or an inserted indentation: when the line of pos (a character
    // position) is wider than the automatic wrap width, it is broken and the position
    // follows its character into the broken lines. Answers the position.
    CPoint WrapLineAfterEdit(const CPoint& pos);
    // Where the character at x of the line ends: x + 2 for a surrogate pair, else x + 1.
    int NextCharEnd(int line, int x);
    // Where the character ending at x of the line starts: x - 2 for a surrogate pair.
    int PrevCharStart(int line, int x);
    // Replaces a tab at x of the line by the spaces it shows as (undo step action).
    void ExpandTabAt(int line, int x, int action);
    // The text inserted at (x, line) with the action, this view as the source; the end.
    CPoint InsertAt(const CPoint& pos, LPCWSTR text, int action);
    // The lines the multi-line selection S..E spans for an indent command (E.y left out when
    // E.x is 0), and the selection widened to whole lines (caret at its end, scrolled).
    void WidenSelectionToLines(CPoint& start, CPoint& end, int& firstLine, int& lastLine);
    void IndentLines(int firstLine, int lastLine, CPoint start, CPoint end);
    void IndentAtCaret();
    void UnindentLines(int firstLine, int lastLine);
    void UnindentAtCaret();

    BOOL m_bOverwrite = FALSE;
    BOOL m_bDropCaretShown = FALSE;
    CPoint m_ptCaretBeforeDrag;
    CPoint m_ptDropPosition;
    BOOL m_bReplaceTabsWithSpaces = FALSE;
    int m_nAutoWrapWidth = 0;
    std::unique_ptr<CEditDropTargetImpl> m_pEditDropTarget;
    // The first half of a character typed as a surrogate pair, until its second half comes.
    wchar_t m_chPendingHighSurrogate = 0;
};
