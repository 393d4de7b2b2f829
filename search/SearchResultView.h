// CSearchResultView: one find-results pane, "Find Results 1" or "Find Results 2". Searches
// write their hits into it as one group per search (BeginGroup, AddTextResult or
// AddBinaryResult per hit, EndGroup, then MarkMatches); the application hands it saved
// results files (LoadResultList). From the pane the user opens a hit in its document, steps
// through the hits, copies them, builds a document of the matched lines, marks the hits in
// the open documents in one colour per search, saves and loads the list, and picks its font.
//
// The rows live in the pane's model (CSearchResultModel), shown by an owner-data report
// list whose group captions are rows of its own ("Search of "x" (n)", newest first,
// collapsed and expanded by a click or Left and Right); row colours come from custom draw.
// Every operation works before the window exists (the main frame makes it when the pane is
// first shown); the window then shows what the model holds.
//
// The pane object lives with the main frame; it owns its model, mark colours, font and
// accelerator table. Commands report file errors with the framework's file-error message
// and a bad results file with "The file format is not valid."; nothing throws out of a
// message handler. User-interface thread only.
#pragma once

#include "search/ConfigFindMarkColorsDlg.h"
#include "search/SearchResultModel.h"

#include "framework/gdi/Gdi.h"
#include "kit/ListCtrl.h"

#include <vector>

class CDocument;
class CCrystalTextBuffer;
class CHexEditDoc;

class CSearchResultView : public CXTListCtrl
{
    DECLARE_DYNAMIC(CSearchResultView)
    DECLARE_MESSAGE_MAP()
public:
    // paneIndex 0 is "Find Results 1", 1 is "Find Results 2" (profile names "SearchResult0/1").
    explicit CSearchResultView(int paneIndex = 0);
    ~CSearchResultView() override;

    // The list window as a child of pParent (empty rectangle); FALSE when it cannot be made.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nID = 0, DWORD dwStyle = WS_CHILD);

    // --- what the searches call
    void BeginGroup(const CString& key);
    // The row's flat index (for SetTextResultReplaced / SetBinaryResultEnd). inserted: the
    // text a replacement put in at start, which lets the row keep its replaced line compactly.
    int AddTextResult(const CString& key, const CString& path, POINT start, POINT end, SResultTextArg line,
                      SResultTextArg replacedLine, SResultTextArg inserted = nullptr);
    int AddBinaryResult(const CString& key, const CString& path, UINT startOffset, UINT endOffset, LPCWSTR text);
    // A row without a match that says what happened to a file or to the run (text in the
    // line cell); the group's count leaves it out.
    int AddNoteResult(const CString& key, const CString& path, const CString& text);
    void EndGroup(const CString& key);
    // Ends the group of a run that reports every time, finding nothing included: the group
    // stays, showing its count ("(0)" too) followed by remark.
    void EndRunGroup(const CString& key, const CString& remark);
    // The key's group id, creating the group when there is none.
    int GetGroup(const CString& key);
    void SetTextResultReplaced(int row, POINT end, LPCWSTR replacedLine);
    void SetBinaryResultEnd(int row, UINT endOffset);
    // Clears the find marks of every open document and this pane's bookmark bits, then with
    // mark puts the marks of this pane's rows back (whole lines with fullLines).
    void MarkMatches(BOOL mark, BOOL fullLines);
    // Shows the stored font and text colour (none stored: the list's own font, the system's
    // text colour); the window reads them when it is made.
    void LoadFontSettings();

    // --- results files
    // Loads a results file as the group of its path; FALSE (pane unchanged, message shown)
    // when it cannot be read or is not a valid results file.
    BOOL LoadResultList(LPCWSTR path);
    // Writes every row to path; FALSE after the file-error message (the old file stays).
    BOOL SaveResultListTo(LPCWSTR path);

    // --- state
    const CSearchResultModel& GetModel() const { return m_model; }
    CConfigFindMarkColorsDlg& GetMarkColors() { return m_markColors; }
    int GetMarkState() const { return m_nMarkState; }
    bool AreRowColorsShown() const { return m_bShowColors; }
    int GetPaneIndex() const { return m_nPane; }
    // A cell's text as the row holds it (copies take it so): the row by flat index, columns 0
    // to 3. The list shows a line's tabs as spaces.
    CString GetCellText(int row, int column) const;
    // Selected rows by flat index, top to bottom (captions left out).
    std::vector<int> GetSelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // Collapses or expands the group of the key.
    void ExpandGroup(const CString& key, bool expand);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // --- commands (public for the main frame's routing and the tests)
    void OnShow();
    void OnNext();
    void OnPrevious();
    void OnIncludeLines();
    void OnCopy();
    void OnCopyFilePath();
    void OnCopyOriginLine();
    void OnCopyReplacedLine();
    void OnSelectAll();
    void OnClearAll();
    void OnMarkBlocks();
    void OnMarkLines();
    void OnTextFont();
    void OnLoadList();
    void OnSaveList();

protected:
    void SortList(int column, bool ascending) override;
    // The "Mark Colors" dialog; IDOK when the user confirmed.
    virtual INT_PTR RunMarkColorsDialog();
    // The file dialog for a results file; FALSE on Cancel.
    virtual BOOL AskResultFilePath(BOOL open, CString& path);

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReturn(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnRefreshCount(WPARAM, LPARAM);

    void OnUpdateOneSelected(CCmdUI* pCmdUI);
    void OnUpdateAnySelected(CCmdUI* pCmdUI);
    void OnUpdateHasRows(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnUpdateMarkBlocks(CCmdUI* pCmdUI);
    void OnUpdateMarkLines(CCmdUI* pCmdUI);

private:
    CString ProfileName() const;
    // The list follows the model: its row count now, or soon (after a burst of rows).
    void RefreshList(bool now = true);
    void RemoveGroupOf(const CString& key);
    int AppendRow(const CString& key, const CString& path, const SearchResultItem& item, SResultTextArg line,
                  SResultTextArg replacedLine, SResultTextArg inserted = nullptr);
    // The key's group, made (with its caption) when there is none.
    CSearchResultModel::SGroup& GroupOf(const CString& key);
    // ended: the count is final, 0 included (a running group shows none).
    CString CaptionOf(const CSearchResultModel::SGroup& group, int count, bool ended = false) const;
    void ShowRow(int row);
    void StepSelection(int delta);
    CString CollectSelected(int column) const;
    void MarkDocument(CDocument* doc, const CString& name, BOOL mark, BOOL fullLines, bool& visited);
    // A binary document's find marks: cleared, then one per binary row of its name.
    void MarkBinaryDocument(CHexEditDoc& doc, const CString& name, BOOL mark);
    void MarkRowsIn(CCrystalTextBuffer& buffer, CSearchResultModel::SGroup& group, int path, BOOL mark,
                    BOOL fullLines);
    void ToggleMarks(int state, BOOL fullLines);

    const int m_nPane;
    CSearchResultModel m_model;
    CConfigFindMarkColorsDlg m_markColors;
    int m_nRunCount = 0; // rows of the run, notes included
    int m_nRunNotes = 0;
    int m_nMarkState = 0;
    bool m_bShowColors = false;
    bool m_bRefreshPosted = false;
    CFont m_font;
    CFont m_captionFont;
    COLORREF m_textColor = CLR_INVALID;
    HACCEL m_hAccel = nullptr;
};
