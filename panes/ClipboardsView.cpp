/*
 * Collects the texts that pass through the clipboard and pastes them back into the active view.
 * The window sits in the clipboard-viewer chain: a change arrives in OnDrawClipboard, becomes a
 * record, and the list is then trimmed and numbered. Pasting into a text view goes through the
 * clipboard as well, so the pane's own writes run inside PutOwnText, whose flag and sequence
 * number keep them from being recorded again. Row numbers serve directly as record indexes
 * throughout.
 */
#include "panes/ClipboardsView.h"

#include "controls/ContextMenu.h"
#include "controls/DpiImageListPair.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "core/SettingsCatalogue.h"
#include "editor/view/EditUndoGroup.h"
#include "editor/view/CrystalEditView.h"
#include "framework/ole/Clipboard.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "res/ClipboardsPaneRes.h"

#include <algorithm>

namespace
{
const int kImageSize = 16;
const COLORREF kMaskColour = RGB(255, 0, 255);
const int kPreviewLines = 10;
const int kColumnWidth = 150;
}

// --- one record

CClipboardRecord::CClipboardRecord(const CString& text) : m_strText(text)
{
    // The caption has no number yet; RenumberCaptions supplies it once the record has its place in
    // the list.
    auto caption = std::make_unique<CXTPReportRecordItemText>(LoadStringById(IDS_CLIPBOARD_CAPTION));
    caption->SetBold(TRUE);
    caption->SetIconIndex(0);
    AddItem(std::move(caption));
    SetPreviewText(MakePreview(text));
}

// Cuts the text after its third line feed and adds dots, so "a", "b", "c", "d" on four lines shows
// a, b, c and "...". A text with fewer breaks stays whole. The record keeps the full text apart
// from this, and that is what gets pasted.
CString CClipboardRecord::MakePreview(const CString& text)
{
    CString preview = text;
    int breaks = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        if (text[i] != L'\n' || ++breaks < 3)
            continue;
        preview = text.Left(i + 1);
        // A third break that is a lone line feed gets a full carriage return and line feed after
        // it, before the dots.
        if (preview.GetLength() < 2 || preview[preview.GetLength() - 2] != L'\r')
            preview += L"\r\n";
        preview += L"...";
        break;
    }
    preview.Replace(L"\t", L"    ");
    return preview;
}

// --- the pane

IMPLEMENT_DYNAMIC(CClipboardsView, CXTPReportControl)

BEGIN_MESSAGE_MAP(CClipboardsView, CXTPReportControl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_DRAWCLIPBOARD, OnDrawClipboard)
    ON_MESSAGE(WM_CHANGECBCHAIN, OnChangeCbChain)
    ON_COMMAND(ID_CLIPBOARD_PASTE, OnPaste)
    ON_COMMAND(ID_CLIPBOARD_PASTE_AND_DELETE, OnPasteAndDelete)
    ON_COMMAND(ID_CLIPBOARD_DELETE, OnDelete)
    ON_COMMAND(ID_CLIPBOARD_SELECT, OnSelect)
END_MESSAGE_MAP()

CClipboardsView::CClipboardsView() = default;

CClipboardsView::~CClipboardsView() = default;

BOOL CClipboardsView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    return CXTPReportControl::Create(dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

int CClipboardsView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXTPReportControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pair is kept as a member because the control goes on using the image list after this
    // call.
    m_images = std::make_unique<CDpiImageListPair>();
    if (m_images->CreateFromBitmap(IDB_CLIPBOARDS, 0, kImageSize, kMaskColour, TRUE))
        SetImageList(m_images->GetImageList(this));
    AddColumn(CString(), kColumnWidth);
    // The returned handle is the next window in the chain. It must be kept, since this window has
    // to pass the chain's messages on to it.
    m_hNextViewer = ::SetClipboardViewer(m_hWnd);
    SetPreviewMaxLines(kPreviewLines);
    ShowHeader(FALSE);
    EnablePreviewMode(TRUE);
    AdjustLayout();
    Populate();
    return 0;
}

void CClipboardsView::OnDestroy()
{
    ::ChangeClipboardChain(m_hWnd, m_hNextViewer);
    // The window has just left the chain, handing over its neighbour so that the remaining viewers
    // stay connected. This comes before the base class's teardown, while the handle is still
    // valid.
    m_hNextViewer = nullptr;
    CXTPReportControl::OnDestroy();
}

// --- the clipboard-viewer chain

LRESULT CClipboardsView::OnChangeCbChain(WPARAM wParam, LPARAM lParam)
{
    const HWND removed = reinterpret_cast<HWND>(wParam);
    // When the neighbour itself leaves, the window behind it takes its place: in a chain of this
    // pane, B and C, removing B leaves C as the next. Other removals are passed on for a later
    // viewer to deal with.
    if (removed == m_hNextViewer)
        m_hNextViewer = reinterpret_cast<HWND>(lParam);
    else if (m_hNextViewer)
        ::SendMessageW(m_hNextViewer, WM_CHANGECBCHAIN, wParam, lParam);
    return 0;
}

LRESULT CClipboardsView::OnDrawClipboard(WPARAM wParam, LPARAM lParam)
{
    // The chain is served first, whatever happens to the text here.
    if (m_hNextViewer)
        ::SendMessageW(m_hNextViewer, WM_DRAWCLIPBOARD, wParam, lParam);
    try
    {
        // The pane's own writes are left out; otherwise each paste from the list would add a copy
        // of the pasted text to it.
        if (IsOwnChange())
            return 0;
        AddClipboardText(ReadClipboardText());
    }
    catch (...)
    {
        // A text that cannot be stored (no memory) is not kept.
    }
    return 0;
}

BOOL CClipboardsView::IsOwnChange() const
{
    // The flag covers a notification that arrives while the text is being put, the sequence number
    // one that arrives afterwards. The next change by anyone gives the clipboard another number,
    // so it is recorded again. Zero means that no own number is known.
    return m_bPutting || (m_dwOwnSequence != 0 && ::GetClipboardSequenceNumber() == m_dwOwnSequence);
}

template <class Put> BOOL CClipboardsView::PutOwnText(Put put)
{
    m_bPutting = true;
    const BOOL done = put();
    m_bPutting = false;
    // Taken after the write, and also when it failed, so that it names the clipboard's state as
    // this call left it.
    m_dwOwnSequence = ::GetClipboardSequenceNumber();
    return done;
}

CString CClipboardsView::ReadClipboardText()
{
    CString text;
    // A clipboard without readable text gives an empty string, which AddClipboardText ignores:
    // copied pictures leave no record.
    if (!AfxGetClipboardText(text, m_hWnd))
        text.Empty();
    return text;
}

void CClipboardsView::AddClipboardText(const CString& text)
{
    if (text.IsEmpty())
        return;
    AddRecord(std::make_unique<CClipboardRecord>(text));
    Populate();
    TrimToMaxClipboards();
}

void CClipboardsView::TrimToMaxClipboards()
{
    // The limit is read anew on each trim, so a changed setting takes effect with the next copied
    // text. With 12 records and a limit of 10, two are removed, both from index 0.
    const int max = ReadSetting(PanesSettings::MaxClipboards, CPanesHost::Current().GetSettingsKey());
    // A limit below 0 keeps nothing; never more removals than there are records.
    const int removals = std::min(GetRecordCount(), GetRecordCount() - std::max(max, 0));
    for (int i = 0; i < removals; ++i)
    {
        RemoveRecordAt(0);
        Populate();
        RenumberCaptions();
    }
    // Needed even when nothing was removed, because the record just added still lacks its number.
    RenumberCaptions();
}

void CClipboardsView::RenumberCaptions()
{
    const CString name = LoadStringById(IDS_CLIPBOARD_CAPTION);
    // Numbers follow the position, not the record: after a removal from the top the former second
    // record becomes number 1.
    for (int row = 0; row < GetRecordCount(); ++row)
    {
        CString caption;
        caption.Format(L"%s %d", static_cast<LPCWSTR>(name), row + 1);
        GetRecord(row)->GetItem(0)->SetCaption(caption);
    }
    RedrawRows();
}

CString CClipboardsView::GetRecordText(int index) const
{
    const auto* record = static_cast<const CClipboardRecord*>(GetRecord(index));
    return record ? record->GetText() : CString();
}

CString CClipboardsView::GetRecordCaption(int index) const
{
    const CXTPReportRecord* record = GetRecord(index);
    return record && record->GetItem(0) ? record->GetItem(0)->GetCaption() : CString();
}

// --- pasting

void CClipboardsView::PasteRecord(int index)
{
    const auto* record = static_cast<const CClipboardRecord*>(GetRecord(index));
    if (!record)
        return;
    CPanesHost& host = CPanesHost::Current();
    if (CCrystalEditView* view = host.GetActiveTextView())
    {
        // Through the clipboard, so that the view's Paste options apply and the text stays
        // there afterwards; a clipboard that cannot be written gets the text typed in.
        const CString text = record->GetText();
        // The lambda runs inside PutOwnText, which finishes before the paste, so the view reads a
        // clipboard that already holds the text and is marked as the pane's own.
        if (PutOwnText([&] { return view->CopyTextToClipboard(text); }))
            view->PasteFromClipboard();
        else
            view->InsertTextAtCursor(text, EditActionPaste);
        view->SetFocus();
        return;
    }
    static_cast<void>(host.InsertIntoHexView(record->GetText()));
}

// Repeated calls step through the records in place: the text pasted last is left selected, and the
// next call replaces it with the following record.
void CClipboardsView::PasteNextClipboard()
{
    if (GetRecordCount() == 0)
        return;
    const std::vector<int> selected = GetSelectedRows();
    // Goes on from the first selected row, or starts at the top without a selection. With three
    // records and row 2 selected, next becomes 3 and wraps to 0.
    int next = selected.empty() ? 0 : selected.front() + 1;
    if (next >= GetRecordCount())
        next = 0;
    SelectOnlyRow(next);

    CCrystalEditView* view = CPanesHost::Current().GetActiveTextView();
    // Without a text buffer there is no selection to replace and no undo step to group, so the
    // record is simply pasted.
    if (!view || !view->GetTextBuffer())
    {
        PasteRecord(next);
        return;
    }
    CPoint start;
    CPoint end;
    // The start must be read before the deletion: it marks where the new text will begin and is
    // used again below to select it.
    view->GetSelectionRange(start, end);
    {
        // One undo step per press: the block the last press left selected and the new text.
        CEditUndoGroup group(*view->GetTextBuffer(), view, CEditUndoGroup::Mode::NewStep);
        view->DeleteSelection();
        PasteRecord(next);
    }
    end = view->GetCaretTextPos();
    if (view->IsColumnMode())
    {
        // A column block is as wide as its longest line, which need not be the one the caret ends
        // on. The end is therefore moved out to the greatest length among the lines from start to
        // end.
        int widest = 0;
        for (int line = start.y; line <= end.y; ++line)
            widest = std::max(widest, view->GetLineLength(line, TRUE));
        end.x = widest;
    }
    view->SetSelectionRange(start, end);
    // The caret returns to the start of the block after the selection has been set.
    view->SetCaretTextPos(start);
}

// --- commands

void CClipboardsView::OnPaste()
{
    for (int row : GetSelectedRows())
        PasteRecord(row);
}

void CClipboardsView::OnPasteAndDelete()
{
    // Pasting comes first, since the deletion removes the records whose texts are needed.
    OnPaste();
    OnDelete();
}

void CClipboardsView::OnDelete()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    // Runs from the last selected row to the first so that the remaining indexes stay valid: of
    // rows 1 and 3, removing 1 first would turn 3 into 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        RemoveRecordAt(*row);
    Populate();
    RenumberCaptions();
}

void CClipboardsView::OnSelect()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    const CString text = GetRecordText(rows.front());
    // Puts the text on the clipboard without pasting it. PutOwnText keeps it from coming back as a
    // new record.
    static_cast<void>(PutOwnText([&] { return AfxSetClipboardText(m_hWnd, text); }));
}

void CClipboardsView::OnRowDblClick(int row)
{
    if (row >= 0)
        PasteRecord(row);
}

void CClipboardsView::OnRowKeyDown(UINT nChar)
{
    if (nChar == VK_RETURN)
        OnPaste();
    else if (nChar == VK_DELETE)
        OnDelete();
}

void CClipboardsView::OnContextMenu(CWnd*, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    const int row = HitTest(client);
    // A click on an unselected row moves the selection there; one on a selected row keeps a
    // selection of several rows for the menu's commands.
    if (row >= 0 && !IsRowSelected(row))
        SelectOnlyRow(row);
    // All the menu's commands work on selected rows, so without any no menu is shown.
    if (GetSelectedRows().empty())
        return;
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_CLIPBOARDS_MENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
    {
        // Paste is what a double click does: the default item, drawn bold.
        ::SetMenuDefaultItem(popup->GetSafeHmenu(), ID_CLIPBOARD_PASTE, FALSE);
        CXTPContextMenu::TrackContextMenu(popup, this);
    }
}
