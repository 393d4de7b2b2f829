// CProgressWnd: the small popup that accompanies a long operation: four lines of text, a
// gradient bar with its percentage and a Cancel button (" Cancel ", never localised). The
// caller keeps control: it creates the window, feeds it text and positions and, after each
// step, asks IsCancelled. SetPos runs a short pump of the calling thread's messages, so the
// interface stays alive while the caller works; Escape waiting in the queue cancels. In modal
// mode (BeginModal) the main window is disabled until the user cancels or the window is
// destroyed (or the object goes), and a button release over Cancel cancels even before the
// click arrives. When modal mode ends, before the progress window goes, the main window is
// enabled only if this disabled it (a modal dialog under the progress window keeps its owner
// disabled), the window active before gets the activation back and the window that had the
// keyboard focus the focus (CModalOwnerLock). A cancelled caller that still winds its work
// down meanwhile finds the main window taking input again.
//
// The window remembers its place in the application profile ("Settings", "X" and "Y"):
// restored at creation (a place off the primary screen centres it over its owner), saved when
// it is cancelled or destroyed.
//
// Calling order (the URL transfers, find in files, the FTP pane): construct with the main
// window, a title and smooth FALSE; BeginModal; SetShowPercent(TRUE); SetRange(0, upper, 1);
// SetPos(0); Show; then per step SetText, SetPos and a test of IsCancelled; destroy the object.
//
// Threads: the window belongs to the thread that created it; everything but the three
// feeding calls below and IsCancelled is for that thread only. A worker may call SetText,
// SetPos and Show: they never wait for the window's thread; they keep the newest text and
// position under a lock and post one notification that the window applies, so a worker can
// never block on a window whose thread waits for it. IsCancelled may be read from any thread.
// The caller must stop its worker before it destroys the object.
// A failed creation leaves an object without a window, on which every operation does nothing
// (SetPos answers the last position given). Nothing throws.
#pragma once

#include "controls/GradientProgressCtrl.h"

#include "framework/controls/Controls.h"
#include "framework/dialogs/Dialog.h"

#include <atomic>
#include <mutex>
#include <optional>

class CProgressWnd : public CWnd
{
    DECLARE_DYNAMIC(CProgressWnd)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kCancelId = 10;
    static constexpr UINT kTextId = 11;
    static constexpr UINT kBarId = 12;
    // Longest text SetText shows, in characters (the terminator not counted).
    static constexpr int kMaxText = 511;

    // No window yet: BeginModal (or CreatePopup) makes it.
    CProgressWnd();
    // Makes and shows the window at once (not activated). A null parent: the main window.
    CProgressWnd(CWnd* pParent, LPCTSTR lpszTitle, BOOL bSmooth = FALSE);
    ~CProgressWnd() override;

    BOOL CreatePopup(CWnd* pParent, LPCTSTR lpszTitle, BOOL bSmooth = FALSE);
    // Makes the window when there is none (owned by the main window; the title and smooth are
    // used only then), disables the main window and enters modal mode. FALSE when the window
    // cannot be made.
    BOOL BeginModal(LPCTSTR lpszTitle = L"Progress", BOOL bSmooth = FALSE);
    void SetRange(int nLower, int nUpper, int nStep = 1);
    // Shows the window, pumps waiting messages (Escape cancels), moves the bar; the bar's
    // previous position (off the window's thread: the position given before).
    int SetPos(int nPos);
    // printf-style; the result is cut to kMaxText characters; "&" shows itself.
    void SetText(LPCTSTR lpszFormat, ...);
    void Show();
    void Hide();
    void SetShowPercent(BOOL bShow) { m_wndProgress.SetShowPercent(bShow); }
    BOOL IsCancelled() const { return m_bCancelled.load(); }
    BOOL IsModal() const { return m_bModal; }
    // Whether the place is restored and saved (default TRUE).
    void SetRememberPosition(BOOL bRemember) { m_bPersistent = bRemember; }
    BOOL DestroyWindow() override;
    // Pumps the calling thread's waiting messages until none is left or the user cancelled;
    // FALSE when WM_QUIT came (it is posted again, with its exit code, for the outer loop).
    // A caller that waits between steps on the window's thread pumps through it.
    BOOL PumpPendingMessages(BOOL bCancelOnEscape = TRUE);

    CGradientProgressCtrl& GetBar() { return m_wndProgress; }
    CStatic& GetTextControl() { return m_Text; }
    CButton& GetCancelButton() { return m_CancelButton; }

protected:
    void InitDefaults();
    void LayoutControls(int nLines, int nWidth);
    void OnCancelButton();
    void SavePosition();
    void RestorePosition();
    void EndModalMode();
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void PostNcDestroy() override { m_hWndShared = nullptr; }
    LRESULT OnApplyPending(WPARAM, LPARAM);

private:
    bool OnOtherThread() const;
    // Off the window's thread: keeps what changed and posts one notification.
    void PostPending(const std::optional<CString>& text, const std::optional<int>& pos);

    std::atomic<BOOL> m_bCancelled{FALSE};
    BOOL m_bModal = FALSE;
    BOOL m_bPersistent = TRUE;
    std::atomic<int> m_nPrevPos{0};
    int m_nStep = 1;
    int m_nMaxValue = 100;
    int m_nMinValue = 0;
    int m_nNumTextLines = 4;
    CStatic m_Text;
    CGradientProgressCtrl m_wndProgress;
    CButton m_CancelButton;
    CString m_strCancelLabel;
    CFont m_font;

    // Modal mode: the main window disabled, the activation and the focus to give back.
    std::optional<CModalOwnerLock> m_mainWindowLock;
    std::atomic<HWND> m_hWndShared{nullptr}; // m_hWnd as other threads may read it
    DWORD m_dwThreadId = 0;
    std::mutex m_pendingLock;
    struct Pending
    {
        std::optional<CString> text;
        std::optional<int> pos;
        bool show = false;
        bool posted = false;
    } m_pending;
};
