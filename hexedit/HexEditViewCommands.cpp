// The hexadecimal view's commands: undo, the clipboard in text and "BinaryData", the special
// copies, insertion of bytes and texts, the insert-mode switch, bookmarks and modified
// blocks, find, the context menu and the status panes.
#include "hexedit/HexEditView.h"

#include "editor/document/DocumentHost.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/TextViewHost.h"
#include "editor/view/ViewCommon.h"
#include "framework/base/Exception.h"
#include "framework/base/Handle.h"
#include "framework/ole/Clipboard.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/ByteSearch.h"
#include "hexedit/GoToPos.h"
#include "hexedit/HexCopyText.h"
#include "res/HexEditRes.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

// The static local registers the format once and keeps its id, so copying, pasting and the Paste
// update handler all use the same value.
UINT BinaryClipboardFormat()
{
    static const UINT format = CClipboard::RegisterFormat(L"BinaryData");
    return format;
}

// --- inserting and replacing

void CHexEditView::InsertData(const BYTE* bytes, UINT count)
{
    // No null test of m_pBuffer follows, so IsWritable has to answer FALSE while no buffer is
    // attached.
    if (!IsWritable())
        return;
    // Puts the smaller end into m_nSelAnchor and cuts both ends to the data, which the casts and
    // the start position below rely on.
    NormalizeSelection();
    // Everything up to CloseUndoGroup, that is deleting the selection, opening the gap and writing
    // the bytes, is undone as one step. Both calls must be reached on each path, so no return may
    // be added between them.
    m_pBuffer->OpenUndoGroup(FALSE);
    UINT position = m_nCaretOffset;
    if (HasSelection())
    {
        // Must be taken before DeleteRange, which clears the selection. In overwrite mode the
        // selection only supplies this start: a block longer than the selection goes on
        // overwriting the bytes behind it.
        position = static_cast<UINT>(m_nSelAnchor);
        if (m_bInsertMode)
            DeleteRange(position, static_cast<UINT>(m_nSelEnd));
    }
    // Insert mode first opens a gap of count bytes without giving their values; the OverwriteData
    // call below fills it, so both modes share one writing step. With count 0 nothing is inserted,
    // but a selection has already been deleted.
    if (m_bInsertMode && count > 0 && !m_pBuffer->InsertData(position, nullptr, count))
        count = 0; // the data would reach 4 GB
    SetSelection(-1, -1);
    // Read only now, since the deletion and the gap have changed the length.
    const UINT length = GetDataLength();
    // Keeps the unsigned subtraction on the next line from wrapping when the position lies past
    // the end.
    position = std::min(position, length);
    // This cut matters in overwrite mode, where the data may not grow: with length 10, position 8
    // and 5 bytes to write, count becomes 2 and the caret ends at 10. In insert mode the gap has
    // already made room for all the bytes.
    count = std::min(count, length - position);
    if (count > 0)
        m_pBuffer->OverwriteData(position, bytes, count);
    m_pBuffer->CloseUndoGroup(FALSE);
    m_nCaretOffset = position + count;
    // The caret offset is set directly, so the system caret has to be placed by hand before the
    // page follows it.
    UpdateCaret();
    ScrollIntoView(m_nCaretOffset);
    RepaintNow();
}

void CHexEditView::InsertText(const CString& text)
{
    // An empty text gives a count of 0, and InsertData then never touches the pointer; in insert
    // mode it still deletes the selection.
    const std::vector<BYTE> bytes = BytesOfText(text);
    InsertData(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CHexEditView::ReplaceSelection(const BYTE* bytes, UINT count)
{
    // Tests the ends themselves and not HasSelection, so an empty selection such as [5, 5) is
    // accepted: in insert mode it is a plain insertion at 5, in overwrite mode nothing is written.
    if (m_nSelAnchor < 0 || m_nSelEnd < 0 || !IsWritable())
        return;
    NormalizeSelection();
    const UINT start = static_cast<UINT>(m_nSelAnchor);
    const UINT n = static_cast<UINT>(m_nSelEnd - m_nSelAnchor);
    m_pBuffer->OpenUndoGroup(FALSE);
    if (m_bInsertMode)
    {
        // Calls the buffer directly and not DeleteRange, which would clear the selection that is
        // set anew below.
        if (n > 0)
            m_pBuffer->DeleteData(start, n);
        // When the buffer refuses the new bytes, count 0 leaves an empty selection at start and
        // does not select bytes that were never inserted.
        if (count > 0 && !m_pBuffer->InsertData(start, bytes, count))
            count = 0;
        m_nSelAnchor = start;
        // The new bytes stay selected: replacing [4, 8) by 6 bytes deletes 4, inserts 6 and
        // selects [4, 10). The sum is formed in 64 bits so that it cannot wrap.
        m_nSelEnd = static_cast<LONGLONG>(start) + count;
    }
    else
    {
        // The length stays as it is here. With 5 bytes selected and 3 given, m is 3: three bytes
        // are written at start, then two zeros at start + 3. With 8 given, only the first 5 are
        // used.
        const UINT m = std::min(n, count);
        if (m > 0)
            m_pBuffer->OverwriteData(start, bytes, m);
        // A null pointer makes the buffer write zeros over the rest of the selection.
        if (n > m)
            m_pBuffer->OverwriteData(start + m, nullptr, n - m);
    }
    m_pBuffer->CloseUndoGroup(FALSE);
    // A shorter replacement may have left the caret past the end; otherwise it stays where it was.
    m_nCaretOffset = std::min(m_nCaretOffset, GetDataLength());
    if (m_hWnd)
        Invalidate(FALSE);
}

// --- find

BOOL CHexEditView::FindData(const void* text, UINT count, UINT from, unsigned flags, UINT& matchStart,
                            UINT& matchLength)
{
    // The :: is needed: an unqualified name would find this member and hide the free function of
    // the same name.
    return ::FindData(m_pBuffer, text, count, from, flags, matchStart, matchLength);
}

BOOL CHexEditView::FindInRange(const void* text, UINT count, UINT from, UINT rangeStart, UINT rangeEnd,
                               unsigned flags, BOOL wrap, UINT& matchStart, UINT& matchLength)
{
    return ::FindInRange(m_pBuffer, text, count, from, rangeStart, rangeEnd, flags, wrap, matchStart, matchLength);
}

// --- undo

void CHexEditView::OnEditUndo()
{
    if (m_pBuffer && m_pBuffer->CanUndo())
        ShowUndoneChange(m_pBuffer->Undo());
}

void CHexEditView::OnEditRedo()
{
    if (m_pBuffer && m_pBuffer->CanRedo())
        ShowUndoneChange(m_pBuffer->Redo());
}

// Shared end of undo and redo. The selection goes first, because its offsets may no longer match
// the data once bytes were inserted or removed.
void CHexEditView::ShowUndoneChange(UINT caret)
{
    // The caret goes where the bytes changed and the page follows it, wherever the view was.
    SetSelection(-1, -1);
    if (caret != CBinaryBuffer::kNone)
        m_nCaretOffset = caret;
    // Covers both cases: the offset the buffer answered, and an old caret that now lies past data
    // that became shorter.
    m_nCaretOffset = std::min(m_nCaretOffset, GetDataLength());
    // A caret in the character pane stays there. From the address column or a low nibble it moves
    // to the high nibble, so it stands at the start of a byte.
    if (m_nCaretPane == PaneAddress || m_nCaretPane == PaneLowNibble)
        m_nCaretPane = PaneHighNibble;
    ScrollIntoView(m_nCaretOffset);
    RepaintNow();
}

void CHexEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer && m_pBuffer->CanUndo());
}

void CHexEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer && m_pBuffer->CanRedo());
}

// --- clipboard

BOOL CHexEditView::ReadSelection(UINT& start, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (!m_pBuffer || !HasSelection())
        return FALSE;
    NormalizeSelection();
    start = static_cast<UINT>(m_nSelAnchor);
    const UINT count = static_cast<UINT>(m_nSelEnd - m_nSelAnchor);
    // The selection may cover almost 4 GB, so running out of memory is an expected outcome here
    // and is told to the user.
    try
    {
        bytes.resize(count);
    }
    catch (const std::bad_alloc&)
    {
        AfxMessageBox(IDS_HEX_COPY_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A short read counts as failure, so a partly filled vector is never copied as if it were the
    // whole selection.
    return m_pBuffer->ReadData(start, count, bytes.data()) == count;
}

void CHexEditView::PutTextOnClipboard(const std::string& text)
{
    // The block is made before the clipboard is opened, so when memory runs out the clipboard
    // keeps its former contents. The 1 adds the terminating zero.
    CGlobalHandle block = CClipboard::MakeBlock(text.data(), text.size(), 1);
    if (!block)
    {
        AfxMessageBox(IDS_HEX_COPY_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CClipboard clipboard(m_hWnd);
    // The text is put only after the former contents are gone; otherwise old formats could remain
    // beside it.
    if (clipboard.Empty())
        static_cast<void>(clipboard.Put(CF_TEXT, block));
}

void CHexEditView::OnEditCopy()
{
    CopySelection();
}

// Takes the bytes, builds both blocks and only then opens and empties the clipboard, so failing
// earlier leaves what was there. OnEditCut depends on the result: it deletes nothing after FALSE.
BOOL CHexEditView::CopySelection()
{
    UINT start = 0;
    std::vector<BYTE> bytes;
    if (!ReadSelection(start, bytes))
        return FALSE;
    // Text readers stop at a zero, so the text block ends with one; the binary block holds
    // exactly the selected bytes.
    CGlobalHandle text = CClipboard::MakeBlock(bytes.data(), bytes.size(), 1);
    CGlobalHandle binary = CClipboard::MakeBlock(bytes.data(), bytes.size(), 0);
    if (!text || !binary)
    {
        AfxMessageBox(IDS_HEX_COPY_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CClipboard clipboard(m_hWnd);
    if (!clipboard.IsOpen())
        return FALSE;
    static_cast<void>(clipboard.Empty());
    static_cast<void>(clipboard.Put(CF_TEXT, text));
    static_cast<void>(clipboard.Put(BinaryClipboardFormat(), binary));
    return TRUE;
}

void CHexEditView::OnEditCut()
{
    // Cutting shortens the data, which only insert mode allows; OnUpdateSelectionWritable tests
    // the same three conditions.
    if (!HasSelection() || !m_bInsertMode || !IsWritable())
        return;
    if (!CopySelection())
        return; // nothing was copied: the bytes stay
    NormalizeSelection();
    // Kept in a local because DeleteRange clears the selection, and the caret has to go to this
    // place afterwards.
    const UINT start = static_cast<UINT>(m_nSelAnchor);
    m_pBuffer->OpenUndoGroup(FALSE);
    DeleteRange(static_cast<UINT>(m_nSelAnchor), static_cast<UINT>(m_nSelEnd));
    m_pBuffer->CloseUndoGroup(FALSE);
    m_nCaretOffset = std::min(start, GetDataLength());
    ScrollIntoView(m_nCaretOffset);
    RepaintNow();
}

void CHexEditView::OnEditPaste()
{
    // The command may arrive while the window is disabled, as it is under a modal dialog; the data
    // must not change then. A view without a window skips that test.
    if ((m_hWnd && !IsWindowEnabled()) || !IsWritable())
        return;
    // Declared outside the inner block so that the bytes outlive the clipboard object, which is
    // gone before InsertData changes the data and repaints.
    std::vector<BYTE> bytes;
    {
        const CClipboard clipboard(m_hWnd);
        if (!clipboard.IsOpen())
            return;
        // The order decides what is pasted: the first format that yields bytes wins. BinaryData
        // comes first because it holds the exact bytes, while text is cut at its first zero: a
        // copied 41 00 42 comes back whole as BinaryData but as 41 00 from CF_TEXT.
        const UINT formats[] = {BinaryClipboardFormat(), CF_TEXT, CF_UNICODETEXT};
        for (UINT format : formats)
        {
            try
            {
                if (!clipboard.GetBytes(format, bytes))
                    continue;
            }
            catch (const std::bad_alloc&)
            {
                AfxMessageBox(IDS_HEX_COPY_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            // A text block may be larger than its text: only the text and its zero count.
            const auto* p = bytes.data();
            size_t size = bytes.size();
            // strnlen never reads past the block, and min covers a block without a zero: 5 bytes
            // without one give 5 + 1, cut back to 5. The text "AB" in a 16-byte block gives 3
            // bytes, the zero included. Unicode text is counted in wide characters and turned back
            // into bytes, so the same text gives (2 + 1) * 2 = 6.
            if (format == CF_TEXT)
                size = std::min(size, ::strnlen(reinterpret_cast<const char*>(p), size) + 1);
            else if (format == CF_UNICODETEXT)
                size = std::min(size, (::wcsnlen(reinterpret_cast<const wchar_t*>(p), size / sizeof(wchar_t)) + 1) *
                                          sizeof(wchar_t));
            bytes.resize(size);
            break;
        }
    }
    // InsertData counts in UINT, so a larger block is cut to the greatest UINT; a plain cast would
    // keep only the low 32 bits of its size.
    if (!bytes.empty())
        InsertData(bytes.data(), static_cast<UINT>(std::min<size_t>(bytes.size(), 0xFFFFFFFFu)));
}

void CHexEditView::OnSpecialCopy(UINT id)
{
    UINT start = 0;
    std::vector<BYTE> bytes;
    if (!ReadSelection(start, bytes))
        return;
    std::string text;
    // The texts take several characters per byte, so building one can run out of memory even
    // though the bytes themselves fitted.
    try
    {
        switch (id)
        {
        case ID_HEX_COPY_VALUES: text = HexValuesText(bytes.data(), bytes.size()); break;
        // Needs the start offset and the current layout besides the bytes, since it copies the
        // rows as the view shows them; GetLayout measures first when the metrics are dirty.
        case ID_HEX_COPY_DISPLAY: text = EditorDisplayText(bytes.data(), start, bytes.size(), GetLayout()); break;
        case ID_HEX_COPY_C: text = CSourceText(bytes.data(), bytes.size()); break;
        case ID_HEX_COPY_PASCAL: text = PascalSourceText(bytes.data(), bytes.size()); break;
        // An unknown id leaves the clipboard untouched.
        default: return;
        }
    }
    catch (const std::bad_alloc&)
    {
        AfxMessageBox(IDS_HEX_COPY_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PutTextOnClipboard(text);
}

void CHexEditView::OnEditDelete()
{
    DeleteForward();
    RepaintNow();
}

void CHexEditView::OnEditSelectAll()
{
    // Without data the selection would be [0, 0), which HasSelection does not count as one.
    if (GetDataLength() == 0)
        return;
    SetSelection(0, GetDataLength());
    // Comes after SetSelection, which places the system caret again when the view has the focus.
    // m_nCaretOffset does not move.
    DestroySystemCaret();
    RepaintNow();
}

void CHexEditView::OnUpdateHasSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CHexEditView::OnUpdateSelectionWritable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection() && m_bInsertMode && IsWritable());
}

void CHexEditView::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteForward());
}

void CHexEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsWritable() && (CClipboard::Offers(CF_TEXT) || CClipboard::Offers(BinaryClipboardFormat())));
}

void CHexEditView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDataLength() > 0);
}

// --- modes and panes

void CHexEditView::OnInsertModeCommand()
{
    // Both mode commands toggle. This one lets SetInsertMode ask before it switches insert mode
    // on, so the mode may stay as it was.
    SetInsertMode(!m_bInsertMode, TRUE);
    RepaintNow();
}

void CHexEditView::OnUpdateInsertMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bInsertMode ? 1 : 0);
}

void CHexEditView::OnOverwriteCommand()
{
    // Also a toggle, not a plain switch to overwrite mode: in overwrite mode it turns insert mode
    // on, and FALSE leaves out the question.
    SetInsertMode(!m_bInsertMode, FALSE);
    RepaintNow();
}

void CHexEditView::OnUpdateOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bInsertMode ? 0 : 1);
}

void CHexEditView::OnSwitchPane()
{
    // Either nibble leads to the character pane; the character pane and the address column lead to
    // the high nibble.
    m_nCaretPane = m_nCaretPane == PaneHighNibble || m_nCaretPane == PaneLowNibble ? PaneChars : PaneHighNibble;
    // A move by nothing keeps the offset but places the system caret in the new pane.
    MoveCaret(0, 0);
    RepaintNow();
}

// --- bookmarks and modified blocks

void CHexEditView::OnToggleBookmark()
{
    if (m_pBuffer)
        m_pBuffer->ToggleBookmark(m_nCaretOffset);
    RepaintNow();
}

void CHexEditView::OnClearBookmarks()
{
    if (m_pBuffer)
        m_pBuffer->ClearBookmarks();
    RepaintNow();
}

void CHexEditView::OnNextBookmark()
{
    // A missing buffer is turned into kNone, so one test covers both "no buffer" and "no further
    // mark". The three handlers like this one below work the same way.
    const UINT next = m_pBuffer ? m_pBuffer->GetNextBookmark(m_nCaretOffset) : CBinaryBuffer::kNone;
    if (next != CBinaryBuffer::kNone)
        GoToOffset(next);
}

void CHexEditView::OnPrevBookmark()
{
    const UINT previous = m_pBuffer ? m_pBuffer->GetPrevBookmark(m_nCaretOffset) : CBinaryBuffer::kNone;
    if (previous != CBinaryBuffer::kNone)
        GoToOffset(previous);
}

void CHexEditView::OnUpdateHasBookmarks(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer && m_pBuffer->GetBookmarkCount() > 0);
}

void CHexEditView::OnNextEditMark()
{
    const UINT next = m_pBuffer ? m_pBuffer->GetNextEditMark(m_nCaretOffset) : CBinaryBuffer::kNone;
    if (next != CBinaryBuffer::kNone)
        GoToOffset(next);
}

void CHexEditView::OnPrevEditMark()
{
    const UINT previous = m_pBuffer ? m_pBuffer->GetPrevEditMark(m_nCaretOffset) : CBinaryBuffer::kNone;
    if (previous != CBinaryBuffer::kNone)
        GoToOffset(previous);
}

void CHexEditView::OnUpdateHasEdits(CCmdUI* pCmdUI)
{
    // The edit map answers from its runs, not by walking the edit records.
    pCmdUI->Enable(m_pBuffer && (m_pBuffer->GetEditFlags(0, 0) & (CBinaryBuffer::UndoInsert | CBinaryBuffer::UndoOverwrite)));
}

void CHexEditView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// --- find

void CHexEditView::OnFindAndReplace()
{
    ShowFindPane();
}

void CHexEditView::OnUpdateFindAndReplace(CCmdUI* pCmdUI)
{
    UpdateFindPaneCommand(pCmdUI);
}

void CHexEditView::OnFindNext()
{
    FindAgain(FindDirection::Forward);
}

void CHexEditView::OnFindPrevious()
{
    FindAgain(FindDirection::Backward);
}

void CHexEditView::OnUpdateFindNext(CCmdUI* pCmdUI)
{
    // The selection state is handed over because the shared find code cannot see the view's
    // selection by itself.
    UpdateFindAgain(pCmdUI, FindDirection::Forward, HasSelection());
}

void CHexEditView::OnUpdateFindPrevious(CCmdUI* pCmdUI)
{
    UpdateFindAgain(pCmdUI, FindDirection::Backward, HasSelection());
}

void CHexEditView::OnFindBoxNext()
{
    CTextViewHost& host = CTextViewHost::Current();
    // The bar is shown before its text is read; an empty box then starts no search.
    if (!host.IsSearchBarVisible())
        host.ShowSearchBar();
    const CString what = host.GetFindBoxText();
    if (!what.IsEmpty())
        FindFromFindBox(what);
}

void CHexEditView::OnUpdateFindBoxNext(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!CTextViewHost::Current().GetFindBoxText().IsEmpty());
}

void CHexEditView::OnFindBoxExecute(NMHDR*, LRESULT* pResult)
{
    // The box's text is selected for the next search and the focus comes back to the bytes,
    // where the match is shown.
    CTextViewHost::Current().FocusFindBox();
    if (m_hWnd)
        SetFocus();
    // Runs once the focus is back in the view, by the same path as the find box's "next" command.
    OnFindBoxNext();
    *pResult = 1;
}

// --- go to

BOOL CHexEditView::AskGoToOffset(UINT current, UINT total, UINT& offset)
{
    // The dialog opens in the base it was last used in.
    const CString settingsRoot = CDocumentHost::Current().GetSettingsKey();
    CGoToPos dialog(this);
    dialog.m_nCurrent = current;
    dialog.m_nTotal = total;
    dialog.m_bHex = ReadSetting(HexEditSettings::GoToHexadecimal, settingsRoot);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Reached only after OK: cancelling keeps the stored base and leaves offset unwritten, so
    // callers may use offset only after TRUE.
    static_cast<void>(WriteSetting(HexEditSettings::GoToHexadecimal, dialog.m_bHex ? 1 : 0, settingsRoot));
    offset = dialog.m_nResult;
    return TRUE;
}

void CHexEditView::OnGoToOffset()
{
    UINT offset = 0;
    // The answer needs no range check here, as GoToOffset cuts it to the data length.
    if (AskGoToOffset(m_nCaretOffset, GetDataLength(), offset))
        GoToOffset(offset);
    // The focus returns after a cancelled dialog too, but a hidden view does not take it.
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        SetFocus();
}

// --- context menu and the status bar

void CHexEditView::OnContextMenu(CWnd*, CPoint pos)
{
    ShowEditContextMenu(*this, pos);
}

CString CHexEditView::GetPositionPaneText() const
{
    CString text;
    text.Format(CString(MAKEINTRESOURCEW(IDS_HEX_POSITION)), m_nCaretOffset, GetDataLength());
    if (HasSelection())
    {
        // The anchor may be the larger end, and a const method cannot normalize the selection, so
        // the ends are ordered here for display.
        const UINT first = static_cast<UINT>(std::min(m_nSelAnchor, m_nSelEnd));
        const UINT end = static_cast<UINT>(std::max(m_nSelAnchor, m_nSelEnd));
        CString selection;
        // The end is exclusive, so the last selected byte is end - 1: anchor 32 and end 16 give
        // first 16, last 31 and 16 bytes. HasSelection ensures end > first, so end - 1 cannot
        // wrap.
        selection.Format(CString(MAKEINTRESOURCEW(IDS_HEX_SELECTION)), first, end - 1, end - first);
        text += L"  " + selection;
    }
    return text;
}

CString CHexEditView::GetDecimalPaneText()
{
    // At the length the caret stands after the last byte and there is nothing to read; the pane
    // then shows 0, as it does without a buffer.
    const UINT value = m_pBuffer && m_nCaretOffset < GetDataLength() ? m_pBuffer->GetByte(m_nCaretOffset) : 0;
    CString text;
    text.Format(CString(MAKEINTRESOURCEW(IDS_HEX_DECIMAL)), value);
    return text;
}

// Both pane handlers call this at each update; whichever comes second finds the texts current. The
// values compared here must cover everything the two texts are made from, or a pane would go on
// showing an old text.
void CHexEditView::RefreshPaneTexts()
{
    SPaneTexts& texts = m_paneTexts;
    const UINT length = GetDataLength();
    // The change counter catches edits that alter neither caret nor length, such as a byte
    // overwritten by undo at the same place, which would change the decimal text.
    if (texts.known && texts.caret == m_nCaretOffset && texts.length == length && texts.selAnchor == m_nSelAnchor &&
        texts.selEnd == m_nSelEnd && texts.changes == m_nBufferChanges)
        return;
    texts.position = GetPositionPaneText();
    texts.decimal = GetDecimalPaneText();
    texts.known = TRUE;
    texts.caret = m_nCaretOffset;
    texts.length = length;
    texts.selAnchor = m_nSelAnchor;
    texts.selEnd = m_nSelEnd;
    texts.changes = m_nBufferChanges;
}

void CHexEditView::OnUpdateIndicatorPosition(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    RefreshPaneTexts();
    pCmdUI->SetText(m_paneTexts.position);
}

void CHexEditView::OnUpdateIndicatorDecimal(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    RefreshPaneTexts();
    pCmdUI->SetText(m_paneTexts.decimal);
}

void CHexEditView::OnUpdateIndicatorEmpty(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(L"");
}

void CHexEditView::OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bInsertMode);
}

void CHexEditView::OnUpdateIndicatorTime(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(ClockPaneText());
}

void CHexEditView::OnUpdateIndicatorElapsed(CCmdUI* pCmdUI)
{
    // The time is read once, so a document of another class, which has no opening time, shows
    // exactly zero elapsed.
    const __time64_t now = _time64(nullptr);
    auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument());
    pCmdUI->SetText(ElapsedPaneText(doc ? doc->m_timeOpened : now, now));
}

void CHexEditView::OnStatusBarClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The notification carries the pane's index, not its command id. A click outside the panes
    // comes as a negative number in an unsigned field, which the cast to int brings back for the
    // test below.
    const int index = static_cast<int>(reinterpret_cast<const NMMOUSE*>(pNMHDR)->dwItemSpec);
    if (index < 0)
        return;
    switch (CTextViewHost::Current().GetStatusPaneId(index))
    {
    case ID_INDICATOR_POSITION:
        // Sent as a command, so the click takes the same route as the menu item and the key.
        SendMessage(WM_COMMAND, ID_EDIT_GOTO_LINE);
        break;
    case ID_INDICATOR_CLOCK:
        RunDateTimeSettings(m_hWnd);
        break;
    case ID_INDICATOR_OVR:
        // Like the insert-mode command, this asks before switching insert mode on.
        SetInsertMode(!m_bInsertMode, TRUE);
        break;
    default:
        // Returns at once, so a click on a pane without an action does not move the focus to the
        // view.
        return;
    }
    if (::IsWindowVisible(m_hWnd))
        SetFocus();
}
