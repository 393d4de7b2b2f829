// CFrameWnd: a top-level (or MDI child) frame. It routes commands to the active view first,
// then its own map, then the application; it updates the items of its menus from
// ON_UPDATE_COMMAND_UI handlers when a popup opens and its bars at idle time
// (WM_IDLEUPDATECMDUI). With m_bAutoMenuEnable set (the default) a menu item whose command
// has no handler anywhere on the route is disabled; cleared, such items stay enabled.
//
// The document/view layer plugs in through SetActiveViewWindow: the active view is any
// CWnd that routes on to its document in its own OnCmdMsg (CView does). A frame made with a
// CCreateContext creates its view in OnCreateClient; closing the frame asks the document
// (CanCloseFrame), and closing the main frame asks every document and closes them all.
// RecalcLayout gives the frame's client area to RepositionBars (control bars take their room
// there) and the rest to the child AFX_IDW_PANE_FIRST. Frames are created on the heap and
// delete themselves in PostNcDestroy. User-interface thread only.
#pragma once

#include "framework/win/Wnd.h"

// Frame styles. FWS_ADDTOTITLE is kept by the frame and cleared before the window is made.
// The other two share their bits with WS_THICKFRAME and WS_MINIMIZEBOX and therefore cannot
// be told apart in a style: they stay for source compatibility and mean nothing here (the
// title order is m_bPrefixTitle).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00040000L
#define FWS_SNAPTOBARS 0x00020000L

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext
{
    // Filled by the document/view layer; the frame only passes it through.
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL m_bAutoMenuEnable = TRUE;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame with the menu, accelerators, icon and title (the string's first line)
    // of one resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }
    // Puts another table in place of the frame's own; not owned: whoever made it keeps it
    // alive while the frame uses it (the toolkit's shortcut manager does).
    void SetDefaultAccelerator(HACCEL hAccel) { m_hAccelTable = hAccel; }

    // The window that gets commands first (a view); not owned. A view clears it
    // (SetActiveViewWindow(nullptr)) before it is destroyed.
    CWnd* GetActiveViewWindow() const { return m_pActiveViewWnd; }
    virtual void SetActiveViewWindow(CWnd* pViewWnd) { m_pActiveViewWnd = pViewWnd; }
    // The frame that holds the active view (this one for SDI; MDI frames return the child).
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // The active view as a document view (nullptr when there is none or it is a plain window).
    virtual CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();

    // --- document/view creation
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The view of pContext->m_pNewViewClass as child nID; nullptr when it cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = 0xE900 /* AFX_IDW_PANE_FIRST */);
    // Makes the first view active, sends WM_INITIALUPDATE to all views and shows the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Places the control bars inside rcClient and leaves it the area that is left.
    virtual void RepositionBars(CRect& rcClient) {}
    // The number shown after the document's title (a.txt:2); 0 when the document has one frame.
    int m_nWindow = 0;

    // The idle text ("Ready") or any message for the status bar: WM_SETMESSAGESTRING with a
    // string id (wParam; the part before a line break) or a text (lParam). The frame puts it
    // into its child AFX_IDW_STATUS_BAR; the toolkit's status bar may handle it itself.
    void SetMessageText(LPCTSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText)); }
    void SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }
    const CString& GetMessageText() const { return m_strMessage; }
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Writes "document - title" (or the title alone) into the caption.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    void OnClose() override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnDestroy() override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    // The main frame asks about modified documents before Windows ends the session.
    BOOL OnQueryEndSession() override;
    // Files dropped from the shell (after DragAcceptFiles) are opened as documents.
    void OnDropFiles(HDROP hDropInfo) override;
    void OnEndSession(BOOL bEnding) override;
    // Windows tells only top-level windows of a changed setting or of new system colours; a
    // top-level frame passes both on to every window inside it.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    void OnSysColorChange() override;

    static const CRect rectDefault;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Updates bars and other command-UI owners at idle time; the toolkit's bars override
    // their own handling of WM_IDLEUPDATECMDUI.
    virtual LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

    HACCEL m_hAccelTable = nullptr; // from the resource module; freed by the system
    CWnd* m_pActiveViewWnd = nullptr;
    CString m_strTitle;
    UINT m_nIDHelp = 0;
    UINT m_nIDLastMessage = 0;
    CString m_strMessage;
    BOOL m_bAddToTitle = FALSE; // FWS_ADDTOTITLE was asked for
    BOOL m_bPrefixTitle = TRUE; // "document - title" (else "title - document")

    // The context of the creation under way (WM_CREATE finds it in lpCreateParams).
    virtual CCreateContext* GetCreateContext(LPCREATESTRUCT lpcs) const;
    // The title with the document's name: "document - title".
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

private:
    LRESULT HandleIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) { return OnIdleUpdateCmdUI(wParam, lParam); }
    LRESULT HandleSetMessageString(WPARAM wParam, LPARAM lParam) { return OnSetMessageString(wParam, lParam); }
    // DDE with the shell or a second instance: an initiate naming this application's atoms
    // (after EnableShellOpen) and the topic "system" is acknowledged; a terminate is answered.
    LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);
};
