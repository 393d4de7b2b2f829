// CDiffView: the form of a comparison window (dialog 267). A toolbar row (compare, next and
// previous change, the colour legend), one file box with a browse button per side, and the
// two side views below them, half the width each. It turns the user's actions into
// operations of the comparison document and its sides: a path typed, picked from the
// history or the browse menu (a file, a folder, an open document) or dropped, after which
// the sides are compared as soon as both are set; F5 compares again; Alt+Down and Alt+Up
// move both carets to the next or previous change block.
//
// It says what it shows: beside the legend the count of changes and the place of the
// caret's one ("Change 3 of 24"), and that trailing white space and line ends are not
// compared; under each box what the side holds (the saved file, a folder, or the text of a
// document in the editor). While the form itself is the window's active view (the focus in
// a box), the status bar's panes show the side whose caret it follows.
//
// Owns its buttons, boxes, tooltips and swatch brushes; the side views are child windows
// that delete themselves. User-interface thread only; failures of a side's load are shown
// by the side and end the command.
#pragma once

#include "compare/DiffComboBox.h"
#include "controls/XButton.h"
#include "core/LocControls.h"
#include "core/LocViews.h"
#include "framework/gdi/Gdi.h"

#include <utility>
#include <vector>

class CDiffDoc;
class CDiffTextDoc;
class CDiffTextView;
class CTextEditDoc;

class CDiffView : public CLocFormView
{
    DECLARE_DYNCREATE(CDiffView)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kButtonTimer = 0;
    static constexpr UINT kButtonTimerMs = 200;

    CDiffView();
    ~CDiffView() override;

    CDiffDoc* GetDiffDoc() const;
    CDiffTextView* GetLeftView() const { return m_pLeftView; }
    CDiffTextView* GetRightView() const { return m_pRightView; }
    CDiffComboBox& GetBox(BOOL right) { return right ? m_rightBox : m_leftBox; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The form's commands; then, while the form is the active view, the status bar's panes
    // from the side view it follows.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnInitialUpdate() override;
    // The form's texts in the current language; sides without a path show the placeholder
    // and "File 1" / "File 2" again.
    BOOL Localize() override;

    // A side's path changed: its box shows it and the window's title follows.
    void OnSidePathChanged(CDiffTextView* view);
    // Enter in a box: the typed path into that side, then the comparison once both are set.
    void TakeBoxPath(BOOL right);
    // The user set a side (a path, an open document, a dropped file): with both sides set
    // they are compared, as F5 would.
    void CompareWhenBothSet();
    // The side view whose caret the form follows: the right one while it has the focus,
    // else the left one (both carets stay on one row).
    CDiffTextView* GetCaretView() const;
    // The count of changes of the latest comparison with the caret's place among them
    // ("Change 3 of 24", "24 changes", "Files are identical."); empty before a comparison.
    CString DescribeChanges();
    // What a side holds: "Saved file", "Folder", "Document in the editor"; empty for the hint.
    CString DescribeSide(BOOL right);

    // The commands of the form.
    void OnCompare();
    void OnNextChange() { GoToChange(TRUE); }
    void OnPrevChange() { GoToChange(FALSE); }
    // The buttons' states from the boxes, the results and the caret, and the texts that
    // describe them (the timer's work).
    void UpdateButtons();
    // Loads the open document with that index of the text template into a side, as a copy.
    void OpenDocumentIntoSide(BOOL right, int index);
    // The window's state as name=value fields for the probe of the end-to-end tests: tab text,
    // rows, added/changed/deleted rows of both results, block values, both views' caret rows
    // and top lines, and whether they show line numbers.
    std::vector<std::pair<CString, CString>> DescribeForProbe();
    // The documents the browse menus offer, in the text template's order.
    static std::vector<CTextEditDoc*> GetOpenTextDocuments();

protected:
    // Runs the popup at the point and answers the chosen command (0 for none); tests stand in.
    virtual UINT TrackBrowseMenu(CMenu* pPopup, CPoint point);
    // The file and folder dialogs of the browse menus; FALSE on Cancel. Tests stand in.
    virtual BOOL AskFilePath(CString& path);
    virtual BOOL AskFolderPath(CString& path);

    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { Default(); }
    void OnLeftBrowse() { ShowBrowseMenu(FALSE); }
    void OnRightBrowse() { ShowBrowseMenu(TRUE); }
    void OnBrowseCommand(UINT nID);
    void OnLeftBoxSelChange() { OnBoxSelChange(FALSE); }
    void OnRightBoxSelChange() { OnBoxSelChange(TRUE); }
    void OnLeftBoxSelEndOk() { TakeBoxSelection(FALSE); }
    void OnRightBoxSelEndOk() { TakeBoxSelection(TRUE); }
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnDisabledCommand(UINT) {}

private:
    CDiffTextDoc* SideOf(BOOL right) const;
    void ShowBrowseMenu(BOOL right);
    void OnBoxSelChange(BOOL right);
    // The item chosen in a box's list into its side, unless the side shows it already.
    void TakeBoxSelection(BOOL right);
    // Loads path into a side, no longer as a copy; FALSE when it could not be read (told).
    BOOL OpenIntoSide(BOOL right, const CString& path);
    // The summary, the note and the sides' labels from the current state.
    void UpdateTexts();
    void SetItemText(UINT nID, const CString& text);
    // TRUE when the box names something to compare: an existing file or folder, or the open
    // document the side copies.
    BOOL BoxNamesSide(BOOL right);
    void GoToChange(BOOL forward);
    void ShowUnnamedSide(BOOL right);

    CDiffTextView* m_pLeftView = nullptr;
    CDiffTextView* m_pRightView = nullptr;
    CLocToolTipCtrl m_tooltip;
    CXButton m_btnNext;
    CXButton m_btnPrev;
    CXButton m_btnCompare;
    CXButton m_btnLeftBrowse;
    CXButton m_btnRightBrowse;
    CDiffComboBox m_leftBox;
    CDiffComboBox m_rightBox;
    CBrush m_swatchBrushes[3];
};
