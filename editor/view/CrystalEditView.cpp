// CCrystalEditView: construction, the text view's hooks, settings, the drop target's life,
// overwrite mode and its status pane, the edit-mark commands, Go To Last Change and the
// helpers the other sources share.
#include "editor/view/CrystalEditView.h"

#include "core/LocString.h"
#include "core/UrlKind.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/EditDropTargetImpl.h"
#include "framework/docview/Document.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "res/ReadOnlyRes.h"
#include "res/resource.h"

#include <algorithm>

// Run-time creation needs the default constructor. The range entries in the map below go by
// numeric order: every command ID from the first to the last reaches the handler, so renumbering
// resources can add or drop commands. The three single-ID case entries use the range form because
// OnChangeCase tells them apart by the ID it receives.
IMPLEMENT_DYNCREATE(CCrystalEditView, CCrystalTextView)

BEGIN_MESSAGE_MAP(CCrystalEditView, CCrystalTextView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CHAR()
    // Deleting, the clipboard, undo.
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditable)
    ON_COMMAND(ID_EDIT_DELETE_BACK, OnEditBackspace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_BACK, OnUpdateEditable)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditableSelection)
    ON_COMMAND(ID_EDIT_CUT_APPEND, OnEditCutAppend)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT_APPEND, OnUpdateEditableSelection)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    // Overwrite mode and its status pane.
    ON_COMMAND(ID_EDIT_OVERWRITE, OnToggleOverwrite)
    ON_UPDATE_COMMAND_UI(ID_EDIT_OVERWRITE, OnUpdateToggleOverwrite)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateIndicatorOverwrite)
    // Case.
    ON_COMMAND_RANGE(ID_EDIT_UPPERCASE, ID_EDIT_UPPERCASE, OnChangeCase)
    ON_COMMAND_RANGE(ID_EDIT_LOWERCASE, ID_EDIT_LOWERCASE, OnChangeCase)
    ON_COMMAND_RANGE(ID_EDIT_INVERT_CASE, ID_EDIT_INVERT_CASE, OnChangeCase)
    ON_COMMAND_RANGE(ID_EDIT_TITLE_CASE, ID_EDIT_PHRASE_CASE, OnChangeCase)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UPPERCASE, OnUpdateEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_LOWERCASE, OnUpdateEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_INVERT_CASE, OnUpdateEditableSelection)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_TITLE_CASE, ID_EDIT_PHRASE_CASE, OnUpdateEditableSelection)
    // Indentation: the menu items, Tab and Shift+Tab.
    ON_COMMAND(ID_EDIT_INCREASE_INDENT, OnEditIncreaseIndent)
    ON_COMMAND(ID_EDIT_TAB, OnEditIncreaseIndent)
    ON_COMMAND(ID_EDIT_DECREASE_INDENT, OnEditDecreaseIndent)
    ON_COMMAND(ID_EDIT_UNTAB, OnEditDecreaseIndent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_INCREASE_INDENT, ID_EDIT_DECREASE_INDENT, OnUpdateEditable)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_UNTAB, ID_EDIT_TAB, OnUpdateEditable)
    // Adjust Lines.
    ON_COMMAND_RANGE(ID_EDIT_ADJUST_SELECTION, ID_EDIT_ADJUST_ALL, OnAdjustLines)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ADJUST_SELECTION, OnUpdateEditableSelection)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_ADJUST_LINE, ID_EDIT_ADJUST_ALL, OnUpdateEditable)
    // Dates and times.
    ON_COMMAND_RANGE(ID_EDIT_INSERT_TIME_12, ID_EDIT_INSERT_TIME_24, OnInsertDateOrTime)
    ON_COMMAND_RANGE(ID_EDIT_INSERT_DATE_LONG, ID_EDIT_INSERT_DATE_SHORT, OnInsertDateOrTime)
    ON_COMMAND(ID_EDIT_INSERT_DATE_CUSTOM, OnInsertCustomDate)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_INSERT_TIME_12, ID_EDIT_INSERT_TIME_24, OnUpdateEditable)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_INSERT_DATE_LONG, ID_EDIT_INSERT_DATE_SHORT, OnUpdateEditable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_INSERT_DATE_CUSTOM, OnUpdateEditable)
    ON_COMMAND(ID_EDIT_GOTO_LAST_CHANGE, OnGoToLastChange)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_LAST_CHANGE, OnUpdateGoToLastChange)
    // The text view's edit-mark commands.
    ON_COMMAND_EX(ID_EDIT_TOGGLE_EDITMARK, ToggleEditMark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_TOGGLE_EDITMARK, OnUpdateToggleEditMark)
    ON_COMMAND_EX(ID_EDIT_NEXT_EDITMARK, GoToNextEditMark)
    ON_COMMAND_EX(ID_EDIT_PREV_EDITMARK, GoToPreviousEditMark)
    ON_COMMAND_EX(ID_EDIT_CLEAR_EDITMARKS, ClearAllMarks)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_NEXT_EDITMARK, ID_EDIT_CLEAR_EDITMARKS, OnUpdateEditMarkNavigation)
END_MESSAGE_MAP()

CCrystalEditView::CCrystalEditView() = default;

// Defined here and not in the header because destroying the unique_ptr member needs the full
// CEditDropTargetImpl type, which the header only declares.
CCrystalEditView::~CCrystalEditView() = default;

// --- the text view's hooks

void CCrystalEditView::ResetViewState()
{
    // Sets the flag directly and not through SetOverwriteMode, so this step makes no UpdateCaret
    // call of its own.
    m_bOverwrite = FALSE;
    CCrystalTextView::ResetViewState();
}

int CCrystalEditView::GetCaretWidth()
{
    // The width depends on m_bOverwrite, which is why SetOverwriteMode follows a change of the
    // flag with UpdateCaret.
    return m_bOverwrite ? GetCharWidth() : 2;
}

DWORD CCrystalEditView::QueryDropEffect()
{
    return CanEdit() ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void CCrystalEditView::AfterTextEdit(int action, const wchar_t* text)
{
    AutoIndent(action, text);
}

BOOL CCrystalEditView::CanEdit()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // A view without a buffer counts as not editable, so code that has passed this test may use
    // the buffer without a null check.
    return buffer && !buffer->IsReadOnly();
}

void CCrystalEditView::SetOverwriteMode(BOOL on)
{
    m_bOverwrite = on;
    UpdateCaret();
}

// --- window plumbing

int CCrystalEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class goes first because registering the drop target needs an existing window; -1
    // makes the creation of the window fail.
    if (CCrystalTextView::OnCreate(lpcs) == -1)
        return -1;
    // Without OLE (or when the window cannot be registered) the view simply takes no drops.
    auto target = std::make_unique<CEditDropTargetImpl>(this);
    // Ownership passes to the member only after a successful registration. Otherwise the local
    // pointer deletes the target and the member stays null, which OnDestroy tests for.
    if (target->Register(this))
        m_pEditDropTarget = std::move(target);
    return 0;
}

void CCrystalEditView::OnDestroy()
{
    if (m_pEditDropTarget)
    {
        // Revoked while the window still exists, because OLE finds the registration by window
        // handle, and before the object is released.
        m_pEditDropTarget->Revoke();
        m_pEditDropTarget.reset();
    }
    CCrystalTextView::OnDestroy();
}

// --- overwrite mode

void CCrystalEditView::OnToggleOverwrite()
{
    SetOverwriteMode(!m_bOverwrite);
}

void CCrystalEditView::OnUpdateToggleOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bOverwrite ? 1 : 0);
}

void CCrystalEditView::OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI)
{
    // A read-only text takes no typing at all: the pane says so in place of the mode.
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (buffer && buffer->IsReadOnly())
    {
        // This text replaces the overwrite indicator, so the handler returns before the code below
        // can set the pane again. The pane is enabled whatever the overwrite flag says.
        pCmdUI->SetText(LoadStringById(IDS_INDICATOR_READ_ONLY));
        pCmdUI->Enable(TRUE);
        return;
    }
    OnUpdateIndicatorOvr(pCmdUI); // the pane's text
    // The text is set in both modes; only the enabled state tells overwrite from insert.
    pCmdUI->Enable(m_bOverwrite);
}

void CCrystalEditView::SayReadOnly()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // Stays silent without a buffer or on a writable one, so a caller may call this after any
    // refused key without finding out the reason first.
    if (!buffer || !buffer->IsReadOnly())
        return;
    ::MessageBeep(MB_OK);
    CDocument* doc = GetDocument();
    const bool fromWeb = doc && GetUrlKind(doc->GetPathName()) == UrlKind::Http;
    // The main window may be null or of another class; the cast then gives null and only the beep
    // remains.
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->m_hWnd)
        frame->SetMessageText(LoadStringById(fromWeb ? IDS_EDIT_READ_ONLY_WEB : IDS_EDIT_READ_ONLY));
}

// --- update handlers

void CCrystalEditView::OnUpdateEditable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit());
}

void CCrystalEditView::OnUpdateEditableSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit() && IsSelection());
}

// --- edit marks

void CCrystalEditView::OnUpdateToggleEditMark(CCmdUI* pCmdUI)
{
    // Bit 0 of m_dwEditMarks decides whether the toggle command is enabled.
    const BOOL shown = (m_dwEditMarks & 0x1) != 0;
    pCmdUI->Enable(shown);
    // Hidden marks cannot be walked either.
    if (!shown)
        SetHasEditMarks(FALSE);
}

// --- Go To Last Change

void CCrystalEditView::GoToLastChange()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer)
        return;
    const POINT last = buffer->GetLastEditPos();
    if (last.x < 0 || last.y < 0 || last.y >= GetLineCount() || last.x > GetLineLength(last.y))
        return;
    // The buffer's position counts characters, so it is converted for column selection first. TRUE
    // leaves the selection anchor where it was.
    PlaceCaret(ToCaretPos(CPoint(last)), TRUE);
}

void CCrystalEditView::OnUpdateGoToLastChange(CCmdUI* pCmdUI)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // Without a buffer the position (-1, -1) disables the command. Only the signs are tested here;
    // whether the position still lies in the text is checked when the command runs.
    const POINT last = buffer ? buffer->GetLastEditPos() : POINT{-1, -1};
    pCmdUI->Enable(last.x >= 0 && last.y >= 0);
}

// --- helpers

CPoint CCrystalEditView::GetCaretCharPos()
{
    CPoint caret = GetCaretTextPos();
    // The line is clamped first because the column conversion and the length lookup below both use
    // it. The inner max keeps the upper bound at 0 when the line count is 0, as std::clamp
    // requires a bound not below the lower one.
    caret.y = std::clamp(static_cast<int>(caret.y), 0, std::max(0, GetLineCount() - 1));
    if (IsColumnSelection())
        caret.x = ColumnToCharPos(caret);
    // Clamped after the conversion, so the result is a character position from 0 to the line's
    // length in either selection mode.
    caret.x = std::clamp(static_cast<int>(caret.x), 0, GetLineLength(caret.y));
    return caret;
}

CPoint CCrystalEditView::ToCaretPos(const CPoint& charPos)
{
    return IsColumnSelection() ? CharPosToColumn(charPos) : charPos;
}

void CCrystalEditView::PlaceCaret(const CPoint& pos, BOOL keepAnchor)
{
    // pos must already be in the caret's form: in column selection a character position goes
    // through ToCaretPos first, as GoToLastChange does.
    SetCaretTextPos(pos);
    SetSelectionRange(pos, pos);
    if (!keepAnchor)
        SetSelectionAnchor(pos);
    ScrollIntoView(pos);
}

CPoint CCrystalEditView::InsertAt(const CPoint& pos, LPCWSTR text, int action)
{
    int endLine = pos.y;
    int endChar = pos.x;
    // Takes a character position and uses the buffer unchecked, so callers must have made sure
    // there is one. The two end variables start at the insertion point and are passed for the
    // buffer to update.
    GetTextBuffer()->InsertText(this, pos.y, pos.x, text, endLine, endChar, action);
    return CPoint(endChar, endLine);
}

int CCrystalEditView::NextCharEnd(int line, int x)
{
    const int length = GetLineLength(line);
    const wchar_t* text = GetLineText(line);
    // The length test comes first, so the second half is read only inside the line. With a pair at
    // 4 and 5 in a line of 6, x = 4 gives 6. A lone half counts as one character. At the line's
    // end the result would be past it, so x must be below the length.
    if (x + 1 < length && IS_HIGH_SURROGATE(text[x]) && IS_LOW_SURROGATE(text[x + 1]))
        return x + 2;
    return x + 1;
}

int CCrystalEditView::PrevCharStart(int line, int x)
{
    const wchar_t* text = GetLineText(line);
    // With a pair at 3 and 4, x = 5 gives 3; with ordinary characters it gives 4. x must be at
    // least 1, as 0 would give -1.
    if (x >= 2 && IS_LOW_SURROGATE(text[x - 1]) && IS_HIGH_SURROGATE(text[x - 2]))
        return x - 2;
    return x - 1;
}

void CCrystalEditView::ExpandTabAt(int line, int x, int action)
{
    const int column = CharPosToColumn(CPoint(x, line)).x;
    // The distance to the next tab stop, from 1 to the tab width. With a tab width of 4, a tab at
    // column 6 becomes 4 - 2 = 2 spaces and one at column 8 becomes 4.
    const int width = m_nTabWidth - column % m_nTabWidth;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // Removes one character without checking that it is a tab, so the caller must know that.
    // Deletion and insertion are two buffer edits with the same action; no undo group is opened
    // here to join them.
    buffer->DeleteText(this, line, x, line, x + 1, action);
    InsertAt(CPoint(x, line), CString(L' ', width), action);
}
