// CSplitWnd: a docking frame whose hosted window is a two-by-two static splitter showing two
// views: one above the other while the pane is at least as tall as wide, side by side
// otherwise. The hidden cells hold spare tree views. The first view's size is kept in the
// application profile (section, prefix + "Width" / "Height"; 200 by default, at least 30)
// and written back when the window is destroyed. Commands go to the view that has the
// keyboard focus, else the frame's usual route.
// Derived by the file browser ("FileBrowser", "Split") and the FTP browser ("FtpBrowser",
// "Split"), which own it; it is not deleted with its window. User-interface thread only; a
// splitter or view that cannot be made makes WM_CREATE answer -1.
#pragma once

#include "kit/DockingFrame.h"
#include "kit/XTSplitterWnd.h"

class CSplitWnd : public CDockingFrame
{
    DECLARE_DYNCREATE(CSplitWnd)
    DECLARE_MESSAGE_MAP()
public:
    CSplitWnd();
    CSplitWnd(const CRuntimeClass* pFirstViewClass, const CRuntimeClass* pSecondViewClass, LPCTSTR lpszSection,
              LPCTSTR lpszKeyPrefix);

    // Index 0 the first view, 1 the second, 2 and 3 the spares; NULL outside 0 to 3.
    CWnd* GetPane(int nIndex) const;
    CWnd* GetFirstPane() const { return GetPane(0); }
    CWnd* GetSecondPane() const { return GetPane(1); }
    // TRUE while the second view stands right of the first.
    BOOL IsSideBySide() const { return m_bSideBySide; }
    CXTSplitterWnd& GetSplitter() { return m_wndSplitter; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    static const int kDefaultSize = 200;
    static const int kMinimumSize = 30;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

    CXTSplitterWnd m_wndSplitter;
    CString m_strSection;
    CString m_strKeyPrefix;
    BOOL m_bSideBySide = FALSE;
    const CRuntimeClass* m_pFirstViewClass = nullptr;
    const CRuntimeClass* m_pSecondViewClass = nullptr;
    CWnd* m_pPanes[4] = {};
};
