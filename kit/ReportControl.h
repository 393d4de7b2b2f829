// CXTPReportControl and CXTPReportRecord: the kit's report of records, in the small form the
// panes use: one column, each row a record whose first item is a caption (bold or not, with
// an image of the control's image list) and, in preview mode, the record's preview text
// under it (at most GetPreviewMaxLines lines). The header may be hidden; rows may be selected
// several at a time (click, Shift and Ctrl as in a list box); the focused row is the one the
// keyboard is on.
//
// The control is a window of its own holding an owner-drawn list box that fills it; the
// list box's notifications arrive here and become the control's virtuals: OnRowDblClick,
// OnRowKeyDown (after the list box's own handling of the key), and WM_CONTEXTMENU reaches
// the control's window. Records are owned by the control (AddRecord takes ownership) and
// kept in the order added; Populate rebuilds the rows from them, row i showing record i.
// User-interface thread only; nothing here throws; a failed creation is a FALSE.
#pragma once

#include "framework/controls/Controls.h"
#include "framework/win/Wnd.h"

#include <memory>
#include <vector>

class CImageList;

// One text item of a record: a caption drawn bold or not, with an image index (-1 none).
class CXTPReportRecordItemText
{
public:
    explicit CXTPReportRecordItemText(const CString& value) : m_strValue(value), m_strCaption(value) {}

    const CString& GetValue() const { return m_strValue; }
    void SetValue(const CString& value) { m_strValue = value; }
    // The text shown; the value until a caption is set.
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& caption) { m_strCaption = caption; }
    BOOL IsBold() const { return m_bBold; }
    void SetBold(BOOL bold = TRUE) { m_bBold = bold; }
    int GetIconIndex() const { return m_nIcon; }
    void SetIconIndex(int icon) { m_nIcon = icon; }

private:
    CString m_strValue;
    CString m_strCaption;
    BOOL m_bBold = FALSE;
    int m_nIcon = -1;
};

class CXTPReportRecord
{
public:
    virtual ~CXTPReportRecord() = default;

    // The record keeps the item; its index.
    int AddItem(std::unique_ptr<CXTPReportRecordItemText> item);
    // nullptr out of range.
    CXTPReportRecordItemText* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The text shown under the caption in preview mode.
    const CString& GetPreviewText() const { return m_strPreview; }
    void SetPreviewText(const CString& text) { m_strPreview = text; }

private:
    std::vector<std::unique_ptr<CXTPReportRecordItemText>> m_items;
    CString m_strPreview;
};

class CXTPReportControl : public CWnd
{
    DECLARE_DYNAMIC(CXTPReportControl)
    DECLARE_MESSAGE_MAP()
public:
    CXTPReportControl();
    ~CXTPReportControl() override;

    // A child window of the style with its list box.
    [[nodiscard]] BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // --- columns and layout
    // The one column: its heading (drawn only while the header shows) and width in pixels.
    void AddColumn(const CString& heading, int width);
    void ShowHeader(BOOL show);
    BOOL IsHeaderVisible() const { return m_bHeader; }
    void EnablePreviewMode(BOOL on);
    void SetPreviewMaxLines(int lines) { m_nPreviewMaxLines = lines > 0 ? lines : 1; }
    int GetPreviewMaxLines() const { return m_nPreviewMaxLines; }
    // The images the captions draw (not owned; it must outlive the control).
    void SetImageList(CImageList* images) { m_pImages = images; }
    // Sizes the list box to the window again.
    void AdjustLayout();

    // --- records
    // The control keeps the record; the rows show it after the next Populate.
    void AddRecord(std::unique_ptr<CXTPReportRecord> record);
    // Removes and destroys the record at the index (a no-op out of range); Populate follows.
    void RemoveRecordAt(int index);
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    CXTPReportRecord* GetRecord(int index) const;
    // Rebuilds the rows from the records; only the focused record's row stays selected,
    // when that record is still there.
    void Populate();
    // Redraws the rows (captions changed).
    void RedrawRows();

    // --- rows and selection (row i is record i)
    // The selected rows in ascending order.
    std::vector<int> GetSelectedRows() const;
    // Makes the row the only selected and the focused one (-1: nothing selected).
    void SelectOnlyRow(int row);
    BOOL IsRowSelected(int row) const;
    // The focused record, nullptr when none.
    CXTPReportRecord* GetFocusedRecord() const { return m_pFocused; }
    // The row under a point in client coordinates; -1 outside every row.
    int HitTest(CPoint point) const;
    CListBox& GetListBox() { return m_list; }

protected:
    // A double click on a row (-1: below the rows).
    virtual void OnRowDblClick(int row) {}
    // A key the list box has handled (selection moved); Enter and Delete among them.
    virtual void OnRowKeyDown(UINT nChar) {}

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    LRESULT OnVKeyToItem(WPARAM wParam, LPARAM lParam);
    void OnListDblClick();
    void OnListSelChange();
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    int RowHeight(int row) const;
    // The preview lines drawn for a record (at most the maximum).
    int PreviewLineCount(const CXTPReportRecord& record) const;
    int HeaderHeight() const;
    void RememberFocus();

    CListBox m_list;
    std::vector<std::unique_ptr<CXTPReportRecord>> m_records;
    CXTPReportRecord* m_pFocused = nullptr;
    CImageList* m_pImages = nullptr;
    CString m_strHeading;
    int m_nColumnWidth = 150;
    BOOL m_bHeader = TRUE;
    BOOL m_bPreview = FALSE;
    int m_nPreviewMaxLines = 10;
    HFONT m_hBold = nullptr;
};
