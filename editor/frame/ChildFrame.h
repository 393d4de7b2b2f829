// CChildFrame: the MDI child frame of text, hexadecimal and quick-view documents, and the
// base of the comparison frame. It shows its document's state picture (the FrameStateIcon
// index into bitmap 153: 0 text, 1 text modified, 2 quick view, 3 text read-only, 4-7 the
// same for hexadecimal documents, 8 comparison) on itself and on its MDI tab, answers the tab
// client's questions for the tab's text and tooltip, writes the main window's caption
// ("Quilvern - [path]"), puts the idle prompt back 10 ms after a resize and writes a recovery
// copy of a modified document every three minutes.
//
// Paths shown to the user never carry the user name or password of an ftp or http URL; a port
// that is not the scheme's own stays. A read-only document (pictures 3 and 7) is marked
// "(read-only)" in the caption and on the tab.
// The frame owns its small icon and gives it to its own window only (never to the window
// class, which every other frame shares). What the shell does when a frame becomes active
// goes through CDocumentHost. Created dynamically by the document templates; deletes itself
// with its window. User-interface thread only; an icon that cannot be made leaves the frame
// without one, nothing is reported.
#pragma once

#include "controls/Icon.h"
#include "framework/docview/MDIFrame.h"

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
    DECLARE_MESSAGE_MAP()
public:
    CChildFrame() = default;

    // Shows state picture index on the frame and its tab; nothing happens (not even a
    // message to the window) when it is the current one.
    virtual void SetStateIcon(int index);
    int GetStateIcon() const { return m_nStateIcon; }
    static const int kStateIconTextReadOnly = 3;
    static const int kStateIconHexReadOnly = 7;
    HICON GetStateIconHandle() const { return m_icon.GetHandle(); }

    // How a document is shown to the user: its path (an ftp or http URL as scheme, host, a
    // port not the scheme's own, and object), its title when it has no path. pDoc null: the frame's active document;
    // empty when there is none.
    CString GetDocumentDisplayName(CDocument* pDoc = nullptr);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame's caption, and the main window's while this frame is the active one:
    // "Quilvern - [path]" (the title alone when "ShowFilePath" is 0), with ":n" for the n-th
    // window of a document when it fits, and "(read-only)" after it for a read-only document.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The main window's caption for this frame as the last title update made it.
    CString GetMainCaption() const;

    // The periodic work of the frame.
    static const UINT_PTR kIdlePromptTimer = 0;
    static const UINT_PTR kRecoveryTimer = 1;
    static const UINT kRecoveryPeriodMs = 180000;
    static const UINT kIdlePromptDelayMs = 10;
    // The longest caption text the frame writes (the main window's "[...]" part).
    static const int kMaxCaptionText = 515;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    LRESULT OnTabGetIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabGetTooltip(WPARAM wParam, LPARAM lParam);

    CIcon m_icon;
    // The part of the main window's caption in brackets; empty without a document.
    CString m_strCaptionName;
    // Subclasses may choose their first picture before the window exists.
    int m_nStateIcon = 0;
};

// Picture index of bitmap 153 as a small icon, magenta transparent; the caller owns it.
HICON LoadStateIcon(int index);
