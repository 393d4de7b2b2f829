// CTextEditView: Copy All, Insert File, Paste to End of Lines, Paste Next Clipboard and
// Insert HTML Color, with the dialogs they show.
#include "editor/view/TextEditView.h"

#include "controls/FileDialogEx.h"
#include "core/TextFileRead.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/DocumentHost.h"
#include "editor/dialogs/ColorDialogEx.h"
#include "editor/view/EditUndoGroup.h"
#include "editor/view/TextViewHost.h"
#include "framework/base/Exception.h"
#include "framework/win/CmdUI.h"
#include "kit/ControlPopupColor.h"
#include "kit/KitMessages.h"

void CTextEditView::OnUpdateWritable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit());
}

void CTextEditView::OnUpdatePasteCommands(CCmdUI* pCmdUI)
{
    OnUpdateEditPaste(pCmdUI);
}

// Copies from the first character to the end of the last line: with three lines, the last of five
// characters, the range runs from (0, 0) to (5, 2). A buffer without lines gives lastLine -1 and
// leaves the clipboard alone.
void CTextEditView::OnCopyAll()
{
    const int lastLine = GetLineCount() - 1;
    if (lastLine < 0)
        return;
    CString text;
    GetText(CPoint(0, 0), CPoint(GetLineLength(lastLine), lastLine), text);
    // A clipboard that cannot be written stays as it was, without a message (as for Copy).
    static_cast<void>(CopyTextToClipboard(text));
}

// --- Insert File

BOOL CTextEditView::AskInsertFilePath(CString& path)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING,
                         CDocumentHost::Current().GetFileFilters(), this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Written only after OK, so a cancelled dialog leaves the caller's string as it was.
    path = dialog.GetPathName();
    return TRUE;
}

// Editability is tested first, so a text that cannot be changed never brings up the dialog.
void CTextEditView::OnInsertFile()
{
    CString path;
    if (CanEdit() && AskInsertFilePath(path))
        InsertFileLines(path);
}

void CTextEditView::InsertFileLines(const CString& path)
{
    if (!CanEdit())
        return;
    // The whole file is read before the text changes, so a file that fails half-way inserts
    // nothing; every line, the last too, ends with a line break.
    CString text;
    try
    {
        CTextFileRead file(path);
        CString line;
        while (file.ReadLine(line))
        {
            text += line;
            text += L"\r\n";
        }
    }
    catch (const CFileException& error)
    {
        // Only file errors end here with a message; an exception of another type passes on to the
        // caller.
        error.ReportError();
        return;
    }
    // A file without lines returns before the undo group is opened.
    if (text.IsEmpty())
        return;
    // The group object lives until the function returns, so it spans the insertion.
    CEditUndoGroup group(*GetTextBuffer(), this);
    InsertTextAtCursor(text, EditActionPaste);
}

// --- pasting

void CTextEditView::OnPasteToLineEnds()
{
    if (!CanEdit())
        return;
    CString clip;
    if (!ReadClipboardText(clip) || clip.IsEmpty())
        return;
    CCrystalTextBuffer& buffer = *GetTextBuffer();
    CEditUndoGroup group(buffer, this);
    int line = GetCaretCharPos().y;
    int from = 0;
    const int length = clip.GetLength();
    while (from < length)
    {
        int next = clip.Find(L'\n', from);
        if (next < 0)
            next = length;
        if (next == from)
        {
            // Consecutive line breaks count as one.
            from = next + 1;
            continue;
        }
        CString piece = clip.Mid(from, next - from);
        from = next + 1;
        // The search stops at \n, so a piece from \r\n text still ends in \r, which must not reach
        // the document.
        if (!piece.IsEmpty() && piece[piece.GetLength() - 1] == L'\r')
            piece = piece.Left(piece.GetLength() - 1);
        // The document has run out of lines: a line break after the last one makes the next. One
        // is enough, because line grows by one per piece.
        if (line >= GetLineCount())
        {
            const int last = GetLineCount() - 1;
            InsertAt(CPoint(GetLineLength(last), last), L"\r\n", EditActionPaste);
        }
        // A piece that was only \r is empty by now: nothing is inserted, yet line still moves on.
        if (!piece.IsEmpty())
            InsertAt(CPoint(GetLineLength(line), line), piece, EditActionPaste);
        ++line;
    }
}

void CTextEditView::OnPasteNextClipboard()
{
    if (CanEdit())
        CTextViewHost::Current().PasteNextClipboard(*this);
}

// --- Insert HTML Color

void CTextEditView::InsertColor(COLORREF color)
{
    CString text;
    // Red comes first, as HTML wants it, while a COLORREF keeps red in its lowest byte: RGB(255,
    // 128, 0) gives "#FF8000".
    text.Format(L"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    InsertTextAtCursor(text, EditActionTyping);
}

void CTextEditView::OnColorSelected(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The header is the start of a larger notification that carries the control. A control that is
    // no color selector inserts nothing, but the notification still counts as handled.
    const auto* notify = reinterpret_cast<const NMXTPCONTROL*>(pNMHDR);
    if (auto* selector = dynamic_cast<CXTPControlColorSelector*>(notify->pControl))
        InsertColor(selector->GetColor());
    *pResult = 1;
}

INT_PTR CTextEditView::RunColorDialog(CXTColorDialog& dialog)
{
    return dialog.DoModal();
}

void CTextEditView::OnMoreColors()
{
    CXTColorDialogEx dialog(0, 0, 0, nullptr);
    if (RunColorDialog(dialog) == IDOK)
        InsertColor(dialog.GetColor());
}
