// CXTWindowList: the kit's window-list dialog ("Window List"): the visible document windows
// of the frame's MDI client in an owner-drawn list (picture and title; item data the
// window), the active one selected, and the kit's buttons: OK, Activate (the one entry with
// the focus: restored when minimised, made the active document, the dialog ends), Save,
// Close Window (WM_CLOSE to each selected window: each asks about its changes the usual way,
// and one that stays open stays listed), Cascade, Tile Horizontally, Tile Vertically and
// Minimize. After each action the list is filled again and the active window selected.
// Activate wants one entry; every other action at least one.
//
// A localising resizable dialog (CXTResizeDialog): the list grows with the dialog, the
// buttons keep to its right edge, and its placement is kept in the profile section
// "WindowList", value "WindowPlacement" (a 44-byte WINDOWPLACEMENT; other values are ignored).
// The program's own list derives from it with its template (the same control ids) and may
// keep fewer buttons. Modal; user-interface thread only.
#pragma once

#include "kit/Button.h"
#include "kit/ResizeDialog.h"

#include "framework/controls/Controls.h"

class CMDIFrameWnd;

// The list of windows: each entry draws its window's small picture and its text.
class CXTWindowListBox : public CListBox
{
    DECLARE_DYNAMIC(CXTWindowListBox)
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CXTWindowList : public CXTResizeDialog
{
    DECLARE_DYNAMIC(CXTWindowList)
    DECLARE_MESSAGE_MAP()
public:
    static const wchar_t kPlacementSection[]; // "WindowList"

    explicit CXTWindowList(CWnd* pParent);
    CXTWindowList(UINT nIDTemplate, CWnd* pParent);

    // The frame whose documents are listed: the parent's frame, else the main window.
    CMDIFrameWnd* GetMDIFrame() const;
    // Fills the list with the visible MDI children (text and window).
    void FillMDIWindowList();
    // Clears the selection and selects the active MDI child's entry.
    void SelectMDIActive();
    // Enables the buttons for the number of selected entries.
    virtual void SetButtonStates();
    // The windows of the selected entries, first to last.
    std::vector<HWND> GetSelectedWindows() const;

    CXTWindowListBox m_lboxWindows;
    CXTButton m_btnOK;
    CXTButton m_btnActivate;
    CXTButton m_btnSave;
    CXTButton m_btnCloseWindow;
    CXTButton m_btnCascade;
    CXTButton m_btnTileHorz;
    CXTButton m_btnTileVert;
    CXTButton m_btnMinimize;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSelChange();
    void OnBtnActivate();
    virtual void OnBtnSave();
    void OnBtnCloseWindow();
    void OnBtnCascade();
    void OnBtnTileHorz();
    void OnBtnTileVert();
    void OnBtnMinimize();
    // After an action: the list again, the active window selected, the buttons' states.
    void Refill();
};
