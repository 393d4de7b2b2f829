// CClipboardsView: the window of the "Multiple Clipboards" pane (33069). It joins the
// clipboard-viewer chain when its window is made (the main frame makes it with itself, so it
// keeps every text copied in any program from the start) and stores each new text as a
// CClipboardRecord, oldest first, at most "MaxClipboards" of them. A record goes back into the
// active text view (through the Windows clipboard and the view's Paste) or the active
// hexadecimal view (byte by byte); Paste Next Clipboard cycles through the records, each press
// replacing the block the previous one pasted, one undo step per press.
//
// The pane knows the clipboard changes it makes itself by the clipboard's sequence number, so
// that a text it puts back is never stored again, also when the viewer message comes late.
// Records live as long as the window; they are not saved. The active views come from the
// panes host (CPanesHost). User-interface thread only; failures (a clipboard that cannot be
// opened or written) add or paste nothing, without a message.
#pragma once

#include "kit/ReportControl.h"

#include <memory>

class CDpiImageListPair;

// One stored text: item 0 is the bold caption "Clipboard n" with the pane's image, the
// preview the text's first three lines.
class CClipboardRecord : public CXTPReportRecord
{
public:
    explicit CClipboardRecord(const CString& text);

    const CString& GetText() const { return m_strText; }
    // The preview of a text: up to and including its third LF, ended by CR LF and "...";
    // else the whole text; tabs as four spaces.
    static CString MakePreview(const CString& text);

private:
    CString m_strText;
};

class CClipboardsView : public CXTPReportControl
{
    DECLARE_DYNAMIC(CClipboardsView)
    DECLARE_MESSAGE_MAP()
public:
    CClipboardsView();
    ~CClipboardsView() override;

    // The pane's window: a child of pParent with an empty rectangle.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle);

    // Ctrl+Shift+V: selects the row after the first selected one (the first with none, again
    // the first after the last) and pastes its record into the active text view in place of
    // its selection, leaving the pasted block selected. Without records nothing happens;
    // without an active text view only the selection moves.
    void PasteNextClipboard();
    // Pastes one record into the active text view (through the Windows clipboard) or the
    // active hexadecimal view; nothing without either or for an index out of range.
    void PasteRecord(int index);
    // The stored text of a record; empty out of range.
    CString GetRecordText(int index) const;
    // The caption of a record's row ("Clipboard 2").
    CString GetRecordCaption(int index) const;

protected:
    // The clipboard's text: Unicode, else ANSI converted; empty when there is none or the
    // clipboard cannot be opened.
    CString ReadClipboardText();
    // Removes the oldest records down to "MaxClipboards".
    void TrimToMaxClipboards();
    void RenumberCaptions();
    // Stores the text as the newest record (an empty text is dropped).
    void AddClipboardText(const CString& text);

    void OnRowDblClick(int row) override;
    void OnRowKeyDown(UINT nChar) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    LRESULT OnDrawClipboard(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeCbChain(WPARAM wParam, LPARAM lParam);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnPaste();
    void OnPasteAndDelete();
    void OnDelete();
    void OnSelect();

    // The next window in the clipboard-viewer chain.
    HWND m_hNextViewer = nullptr;

private:
    // Runs put, which changes the clipboard, and remembers that change as the pane's own.
    template <class Put> BOOL PutOwnText(Put put);
    BOOL IsOwnChange() const;

    std::unique_ptr<CDpiImageListPair> m_images;
    // True while the pane itself is putting text on the clipboard.
    bool m_bPutting = false;
    // The clipboard's sequence number after the pane's last put (0: none yet).
    DWORD m_dwOwnSequence = 0;
};
