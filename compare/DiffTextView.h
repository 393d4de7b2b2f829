// CDiffTextView: the view of one side of a comparison window, the program's text view on the
// side's read-only buffer with the latest comparison painted in: each row on the colour of
// its status, filler rows without a number, numbers counting the side's real lines. The two
// views of a window are twins: they scroll together and keep their carets on one row.
//
// Commands go to the form first (and through it to the comparison document), then to the
// text view. Files dropped on a side are loaded into it, and the twin shows its own text
// again. The form creates both views and links them; they belong to the form's window.
// User-interface thread only; nothing throws.
#pragma once

#include "compare/FilePartition.h"
#include "editor/view/TextEditView.h"

class CDiffDoc;
class CDiffTextDoc;
class CDiffView;

class CDiffTextView : public CTextEditView
{
    DECLARE_DYNCREATE(CDiffTextView)
    DECLARE_MESSAGE_MAP()
public:
    // Row backgrounds of changed, added and deleted rows.
    static constexpr COLORREF kChangedColour = 0xC0FFFF;
    static constexpr COLORREF kAddedColour = 0xC0FFC0;
    static constexpr COLORREF kDeletedColour = 0xC0C0FF;

    CDiffTextView() = default;

    void SetLinks(CDiffDoc* diffDoc, CDiffTextView* twin)
    {
        m_pDiffDoc = diffDoc;
        m_pTwin = twin;
    }
    CDiffTextView* GetTwin() const { return m_pTwin; }
    CDiffView* GetForm() const;
    CDiffTextDoc* GetSide() const;
    // The side's result partition and the twin's; nullptr before a comparison.
    const CFilePartition* GetResult() const;
    const CFilePartition* GetTwinResult() const;
    // Both results exist and hold rows: the rows are painted as compared.
    BOOL ShowsComparison() const;

    // The side's real line shown on row: the row less the filler rows above it.
    int GetRealLineIndex(int row) const;
    // TRUE when row is a filler of this side (the twin's row is added or deleted there).
    BOOL IsFillerRow(int row) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnInitialUpdate() override;
    // This view, then the twin's base operation: the twin follows without scrolling back.
    void ScrollToColumn(int column, BOOL noSmooth = FALSE, BOOL trackScrollBar = TRUE) override;
    void ScrollToTopLine(int row, BOOL noSmooth = FALSE, BOOL trackScrollBar = TRUE) override;
    void GetLineColourSet(int line, COLORREF& background, COLORREF& text, BOOL& drawWhitespace) override;
    void DrawLineNumber(CDC* pDC, const CRect& rect, int line) override;

    // A dropped path: the side loads it (no longer a copy), the twin reloads its own path;
    // with both sides set they are compared.
    void OpenDroppedPath(const CString& path);
    // The wrapping follows the side: the hint of a side without a path wraps to fit the view;
    // a text never wraps, so that the rows of the two sides stay aligned.
    void FollowSide();
    // The side has no path: the view shows the hint, no text of the user's.
    BOOL ShowsHint() const;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    // The twin stops following a view that goes.
    void OnDestroy() override;
    void OnDropFiles(HDROP hDropInfo) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    // The position, encoding and line-end panes; empty for the hint, which is no text of the
    // user's.
    void OnUpdatePosition(CCmdUI* pCmdUI);
    void OnUpdateEncoding(CCmdUI* pCmdUI);
    void OnUpdateLineEnd(CCmdUI* pCmdUI);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnDisabledCommand() {}

private:
    CDiffDoc* m_pDiffDoc = nullptr;
    CDiffTextView* m_pTwin = nullptr;
};
