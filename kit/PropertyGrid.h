// CXTPPropertyGrid: a list of named values in two columns (caption and value) drawn by the
// grid itself, with rows grouped under category rows, or shown flat in their order without
// the categories. A row's value is typed into an in-place edit (a real EDIT control laid
// over the value cell) or chosen from a drop-down list of the row's choices. The grid tells
// its parent of a changed value and of a new selection by WM_NOTIFY (NMPROPERTYGRID).
//
// Keys: Up and Down move the selection; Enter, F2 or typing opens the selected row's edit
// (the typed character starts it); Alt+Down or F4 opens the drop-down; in the edit Enter
// takes the text as the value and Escape drops it. Tab moves on to the dialog's next
// control (an open edit keeps its text), and Escape outside an edit closes the dialog. A
// row may handle characters and keys itself first (OnChar, OnKeyDown) and may bring an
// in-place edit of its own (GetInplaceEdit). Sizes follow the display scale (CDpiScaler).
// More rows than fit scroll under a vertical scroll bar (the wheel scrolls too); the
// selected row is scrolled into view, and scrolling ends an open edit (keeping its text)
// and closes the drop-down.
// The grid owns its categories and they own their items. User-interface thread only.
#pragma once

#include "framework/controls/Controls.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/Wnd.h"

#include <memory>
#include <vector>

class CXTPPropertyGrid;
class CXTPPropertyGridItem;
class CXTPPropertyGridDropDown;

// WM_NOTIFY codes of the grid (hdr.idFrom = its id).
const UINT PGN_ITEMVALUE_CHANGED = 0x7F01;
const UINT PGN_SELECTION_CHANGED = 0x7F02;

struct NMPROPERTYGRID
{
    NMHDR hdr;
    CXTPPropertyGridItem* pItem;
};

enum XTPPropertyGridSortOrder
{
    xtpGridSortCategorized = 0, // category rows with their items below
    xtpGridSortAlphabetical = 1, // every item flat, by caption
    xtpGridSortNoSort = 2,       // every item flat, in the order added
};

class CXTPPropertyGridInplaceEdit : public CEdit
{
    DECLARE_MESSAGE_MAP()
public:
    CXTPPropertyGridInplaceEdit() = default;
    ~CXTPPropertyGridInplaceEdit() override;

    // Shows the edit over rect (client coordinates of the grid) for the item with text.
    BOOL Show(CXTPPropertyGrid& grid, CXTPPropertyGridItem& item, const CRect& rect, const CString& text);
    // Takes the edit's text as the item's value (bTake) or drops it, and hides the edit.
    void Finish(BOOL bTake);
    CXTPPropertyGridItem* GetItem() const { return m_pItem; }

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;
    // After Enter has made the text the value: the item's own reaction (nothing here).
    virtual void OnEnterPressed() {}

    CXTPPropertyGrid* m_pGrid = nullptr;
    CXTPPropertyGridItem* m_pItem = nullptr;
    BOOL m_bFinishing = FALSE;
};

class CXTPPropertyGridItem
{
public:
    explicit CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value = L"");
    virtual ~CXTPPropertyGridItem();
    CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
    CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR caption);
    const CString& GetValue() const { return m_strValue; }
    // Sets the value and tells the grid's parent (PGN_ITEMVALUE_CHANGED) when it changed.
    void SetValue(const CString& value);
    // The drop-down's choices, in order; a row with choices shows a drop-down button.
    std::vector<CString>& GetConstraints() { return m_choices; }
    void AddConstraint(LPCTSTR choice) { m_choices.push_back(choice); }
    BOOL HasDropDown() const { return !m_choices.empty(); }

    BOOL IsCategory() const { return m_bCategory; }
    // Takes the item over; it goes below this one (a category). The added item.
    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
    // Gives the child back to the caller without deleting it; nullptr when it is not here.
    CXTPPropertyGridItem* RemoveChildItem(CXTPPropertyGridItem* item);
    const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& GetChilds() const { return m_children; }
    CXTPPropertyGridItem* GetParentItem() const { return m_pParent; }
    void Expand();
    void Collapse();
    BOOL IsExpanded() const { return m_bExpanded; }
    void Select();
    BOOL IsSelected() const;
    CXTPPropertyGrid* GetGrid() const { return m_pGrid; }

    // The in-place edit the grid shows for this row: the grid's shared one unless the row
    // has its own.
    virtual CXTPPropertyGridInplaceEdit& GetInplaceEdit();
    // A character typed while the row is selected; TRUE when the row handled it.
    virtual BOOL OnChar(UINT nChar) { return FALSE; }
    // A key pressed while the row is selected; TRUE when the row handled it.
    virtual BOOL OnKeyDown(UINT nChar) { return FALSE; }
    // The value was taken from the in-place edit by Enter.
    virtual void OnInplaceEnter() {}

private:
    friend class CXTPPropertyGrid;
    void Attach(CXTPPropertyGrid* grid);

    CString m_strCaption;
    CString m_strValue;
    std::vector<CString> m_choices;
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> m_children;
    CXTPPropertyGridItem* m_pParent = nullptr;
    CXTPPropertyGrid* m_pGrid = nullptr;
    BOOL m_bCategory = FALSE;
    BOOL m_bExpanded = FALSE;
};

class CXTPPropertyGrid : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    CXTPPropertyGrid();
    ~CXTPPropertyGrid() override;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);

    // A new category row (owned by the grid).
    CXTPPropertyGridItem* AddCategory(LPCTSTR caption);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CXTPPropertyGridItem* GetCategory(int index) const { return m_categories[index].get(); }
    // Moves an item from its category to another, at the end.
    void MoveItem(CXTPPropertyGridItem* item, CXTPPropertyGridItem* category);

    void SetPropertySort(XTPPropertyGridSortOrder sort);
    XTPPropertyGridSortOrder GetPropertySort() const { return m_sort; }
    // The grid has no help panel or toolbar: the dialogs that hide them call these, which
    // have nothing to hide.
    void ShowHelp(BOOL) {}
    void ShowToolBar(BOOL) {}

    // The rows as shown, top to bottom.
    std::vector<CXTPPropertyGridItem*> GetVisibleRows() const;
    CXTPPropertyGridItem* GetSelectedItem() const { return m_pSelected; }
    void SetSelectedItem(CXTPPropertyGridItem* item);
    // Selects the row after the selected one (among the shown rows); FALSE on the last.
    BOOL SelectNextRow();
    // Opens the selected row's in-place edit (with initial text typed into it when given).
    void EditSelected(LPCTSTR typed = nullptr);
    // Opens the selected row's drop-down list at its value; FALSE without choices.
    BOOL ShowDropDown();
    BOOL IsDropDownVisible() const;
    // Takes choice index of the open drop-down as the value and closes it.
    void ChooseDropDown(int index);
    void CloseDropDown();
    CListBox* GetDropDownList();

    int GetRowHeight() const { return m_nRowHeight; }
    CRect GetRowRect(const CXTPPropertyGridItem* item) const;
    CRect GetValueRect(const CXTPPropertyGridItem* item) const;
    CRect GetDropButtonRect(const CXTPPropertyGridItem* item) const;
    CXTPPropertyGridItem* HitTest(CPoint point) const;
    // The index of the first row shown, and scrolling so that row index is the first shown
    // (kept within the rows that can be scrolled to).
    int GetTopRow() const { return m_nTopRow; }
    void SetTopRow(int index);
    // Scrolls the least that shows item's row whole.
    void EnsureVisible(const CXTPPropertyGridItem* item);

    // Internal: an item tells of changes.
    void OnItemValueChanged(CXTPPropertyGridItem* item);
    void OnItemsChanged();
    CXTPPropertyGridInplaceEdit& GetSharedInplaceEdit() { return m_sharedEdit; }
    CFont* GetGridFont() { return &m_font; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void PostNcDestroy() override {}

private:
    void UpdateMetrics();
    // Rows that fit whole in the client area (at least one).
    int GetPageRows() const;
    void UpdateScrollBar();
    void Notify(UINT code, CXTPPropertyGridItem* item);

    std::vector<std::unique_ptr<CXTPPropertyGridItem>> m_categories;
    XTPPropertyGridSortOrder m_sort = xtpGridSortCategorized;
    CXTPPropertyGridItem* m_pSelected = nullptr;
    CXTPPropertyGridInplaceEdit m_sharedEdit;
    std::unique_ptr<CXTPPropertyGridDropDown> m_dropDown;
    CFont m_font;
    CFont m_boldFont;
    int m_nRowHeight = 18;
    int m_nButtonWidth = 16;
    int m_nTopRow = 0;
    int m_nWheelDelta = 0; // wheel movement not yet turned into rows
};
