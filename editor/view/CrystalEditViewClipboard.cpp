// CCrystalEditView: the clipboard commands that change text (Cut, Cut (Append), Paste) and
// Undo and Redo, with their update handlers and the Undo and Redo item texts.
#include "editor/view/CrystalEditView.h"

#include "core/LocString.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/EditUndoGroup.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

// --- Cut

void CCrystalEditView::OnEditCut()
{
    if (!CanEdit() || !IsSelection())
        return;
    CString text;
    GetSelectedText(text);
    // The text is deleted only once the clipboard holds it.
    if (CopyTextToClipboard(text))
        DeleteSelection();
}

void CCrystalEditView::OnEditCutAppend()
{
    if (!CanEdit() || !IsSelection())
        return;
    // The selection is appended as running text, also from a column selection.
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end, TRUE);
    CString text;
    if (!ReadClipboardText(text))
        text.Empty(); // nothing to append to without text on the clipboard
    CString selected;
    GetText(start, end, selected);
    if (!CopyTextToClipboard(text + selected))
        return;
    m_bAltColumnSelection = FALSE;
    PlaceCaret(ToCaretPos(start));
    const CPoint from = ClampTextPos(start);
    const CPoint to = ClampTextPos(end);
    GetTextBuffer()->DeleteText(this, from.y, from.x, to.y, to.x, EditActionCut);
}

// --- Paste

void CCrystalEditView::PasteFromClipboard()
{
    if (!CanEdit())
        return;
    CString text;
    if (!ReadClipboardText(text))
        return;
    CEditUndoGroup group(*GetTextBuffer(), this);
    auto* doc = dynamic_cast<CTextEditDoc*>(GetDocument());
    const BOOL reformat = g_IntelliSenseOptions.m_bFormatAfterPaste && doc && doc->m_pSyntaxColoring;
    if (reformat && !IsColumnMode() && GetCaretCharPos().x == 0)
    {
        // At the start of a line the paste first takes the indentation of the nearest line
        // above that is not empty.
        for (int line = GetCaretCharPos().y; line >= 0; --line)
        {
            const int length = GetLineLength(line);
            if (length == 0)
                continue;
            const wchar_t* lineText = GetLineText(line);
            int blanks = 0;
            while (blanks < length && (lineText[blanks] == L' ' || lineText[blanks] == L'\t'))
                ++blanks;
            if (blanks > 0)
                InsertTextAtCursor(CString(lineText, blanks), EditActionPaste);
            break;
        }
    }
    InsertTextAtCursor(text, EditActionPaste, reformat ? InsertFlags::Reindent : InsertFlags::None);
}

void CCrystalEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit() && IsClipboardFormatAvailable());
}

// --- Undo and Redo

namespace
{
// The item text of Undo or Redo: with the step's name while enabled, plain otherwise. Only
// menu items get it; toolbar buttons keep their pictures.
void SetUndoItemText(CCmdUI* pCmdUI, HINSTANCE module, UINT withName, UINT plain, const CString& name)
{
    if (!pCmdUI->m_pMenu)
        return;
    CLocString text;
    if (!name.IsEmpty())
    {
        CLocString format;
        format.LoadStringFromModule(module, withName);
        text.Format(format, name.GetString());
    }
    else
    {
        text.LoadStringFromModule(module, plain);
    }
    pCmdUI->SetText(text);
}
}

void CCrystalEditView::OnEditUndo()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!CanEdit() || !buffer->CanUndo())
        return;
    POINT cursor{};
    if (buffer->Undo(cursor))
        PlaceCaret(ToCaretPos(CPoint(cursor)), IsColumnSelection());
}

void CCrystalEditView::OnEditRedo()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!CanEdit() || !buffer->CanRedo())
        return;
    POINT cursor{};
    if (buffer->Redo(cursor))
        PlaceCaret(ToCaretPos(CPoint(cursor)), IsColumnSelection());
}

void CCrystalEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    const BOOL enable = CanEdit() && buffer->CanUndo();
    pCmdUI->Enable(enable);
    CString name;
    if (enable)
        buffer->GetUndoMenuText(name);
    SetUndoItemText(pCmdUI, GetResourceModule(), IDS_EDIT_UNDO_ACTION, IDS_EDIT_UNDO_PLAIN, name);
}

void CCrystalEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    const BOOL enable = CanEdit() && buffer->CanRedo();
    pCmdUI->Enable(enable);
    CString name;
    if (enable)
        buffer->GetRedoMenuText(name);
    SetUndoItemText(pCmdUI, GetResourceModule(), IDS_EDIT_REDO_ACTION, IDS_EDIT_REDO_PLAIN, name);
}
