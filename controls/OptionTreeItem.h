// COptionTreeItem: one row of an option tree: its caption and description, its place in the
// item tree, its geometry and colours, its selected and expanded states and the edit cycle
// (BeginEdit shows the in-place editor, the first CommitEdit hides it and tells the owner).
// A plain item is a category row (caption and children, no value); the value kinds in
// OptionTreeItems.h paint a value and own an editor window.
//
// Ownership: made with new by the owner, then owned by the tree it is inserted into, which
// deletes it through the virtual destructor. Rectangles and the location are those of the
// last paint that drew the row. User-interface thread only; nothing throws.
#pragma once

#include "core/LocString.h"

class COptionTree;

class COptionTreeItem
{
public:
    COptionTreeItem();
    virtual ~COptionTreeItem();
    COptionTreeItem(const COptionTreeItem&) = delete;
    COptionTreeItem& operator=(const COptionTreeItem&) = delete;

    // --- what a kind does with its value and editor (nothing here)
    virtual void PaintValue(HDC hDC, const RECT& rcValue);
    virtual void ShowEditor();
    virtual void FitEditor();
    virtual void MoveEditor();
    virtual void HideEditor();
    virtual void DestroyEditor();
    virtual void Deselected();
    virtual void Selected();
    virtual void ExpandChanged(BOOL bExpanded);

    void SetCaption(const CString& text) { m_strCaption = text; }
    const CString& GetCaption() const { return m_strCaption; }
    void SetDescription(const CString& text) { m_strDescription = text; }
    const CString& GetDescription() const { return m_strDescription; }
    UINT GetItemNumber() const { return m_nItemNumber; }
    void SetItemNumber(UINT n) { m_nItemNumber = n; }
    int GetItemHeight() const { return m_nHeight; }
    void SetItemHeight(int h) { m_nHeight = h; }

    COptionTreeItem* GetParentItem() const { return m_pParent; }
    void SetParentItem(COptionTreeItem* p) { m_pParent = p; }
    COptionTreeItem* GetFirstChild() const { return m_pFirstChild; }
    void SetFirstChild(COptionTreeItem* p) { m_pFirstChild = p; }
    COptionTreeItem* GetNextSibling() const { return m_pNextSibling; }
    void SetNextSibling(COptionTreeItem* p) { m_pNextSibling = p; }
    COptionTreeItem* GetNextVisible() const { return m_pNextVisible; }
    void SetNextVisible(COptionTreeItem* p) { m_pNextVisible = p; }
    COptionTree* GetTree() const { return m_pTree; }
    void SetTree(COptionTree* pTree) { m_pTree = pTree; }
    // A child of its tree's root item.
    BOOL IsCategory() const;

    BOOL IsExpanded() const { return m_bExpanded == 1; }
    // Only for an item in a tree; ExpandChanged then runs on the item and its descendants.
    void SetExpanded(BOOL bExpanded);
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL bSelected);

    // Activation: the next CommitEdit counts again, and the editor shows.
    void BeginEdit();
    // The first call after BeginEdit hides the editor, sends ItemChanged and lays the branch
    // out again; later calls do nothing.
    void CommitEdit();

    int GetBranchHeight() const;
    BOOL ExpandBoxContains(POINT pt) const { return ::PtInRect(&m_rcExpandBox, pt); }
    POINT GetLocation() const { return m_ptLocation; }
    const RECT& GetValueRect() const { return m_rcValue; }
    const RECT& GetExpandBoxRect() const { return m_rcExpandBox; }
    const RECT& GetLabelRect() const { return m_rcLabel; }
    void SetLabelRect(const RECT& rc) { m_rcLabel = rc; }
    COLORREF GetBackColor() const { return m_crValueBack; }
    COLORREF GetTextColor() const { return m_crValueText; }

    // Draws the row at (x, y) in unscrolled list coordinates, then its expanded children;
    // appends each drawn row to the tree's visible list. Returns the height drawn.
    int DrawRow(HDC hDC, const RECT& rcList, int x, int y);

    // --- drawing shared with the list pane
    static void DrawExpandBox(HDC hDC, int left, int top, BOOL bExpanded, BOOL bFilled);
    static void DrawHorizontalLine(HDC hDC, int x, int y, int length);
    static void DrawVerticalLine(HDC hDC, int x, int y, int length);
    // The text whole when margin + its width fits in width, else cut to the longest start
    // that fits with "..." behind it (at least the first character). Any length.
    static CString FitTextWithEllipsis(HDC hDC, const CString& text, int width, int margin);
    static BOOL IsBlankText(const CString& text);

private:
    CLocString m_strCaption;
    CLocString m_strDescription;
    UINT m_nItemNumber = 0;
    COptionTreeItem* m_pParent = nullptr;
    COptionTreeItem* m_pNextSibling = nullptr;
    COptionTreeItem* m_pFirstChild = nullptr;
    COptionTreeItem* m_pNextVisible = nullptr;
    RECT m_rcExpandBox = {};
    COptionTree* m_pTree = nullptr;
    POINT m_ptLocation = {};
    RECT m_rcValue = {};

protected:
    int m_bCommitDone = 0;

private:
    int m_nHeight;
    RECT m_rcLabel = {};
    int m_bSelected = 0;
    int m_bExpanded = 0;
    COLORREF m_crValueBack;
    COLORREF m_crValueText;
    COLORREF m_crCategory;
    COLORREF m_crCaptionText;
    COLORREF m_crCaptionBack;
};
