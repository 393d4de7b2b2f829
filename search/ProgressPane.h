// CProgressPane: the progress group of the Find and Replace in Files pane: an action text, a
// file text, a bar with a band that runs along it while a run lasts, and Cancel. It is also
// what keeps the program usable during a run: PumpMessages dispatches the waiting messages
// whenever the run checks for a cancel, and notices Esc and a release over Cancel in the
// queue before they are dispatched.
//
// A member of CFindInFilesView, made as a child of its task panel; the view hands it the
// group that shows it (SetGroup). User-interface thread only; nothing throws.
#pragma once

#include "controls/ProgressCtrlX.h"
#include "controls/TaskPanelDlg.h"
#include "controls/XButton.h"

class CXTPTaskPanelGroup;

class CProgressPane : public CTaskPanelDlg
{
    DECLARE_DYNAMIC(CProgressPane)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kBandStep = 2;
    static constexpr UINT kAnimationMs = 55;

    explicit CProgressPane(CWnd* pParent = nullptr);

    void SetGroup(CXTPTaskPanelGroup* pGroup) { m_pGroup = pGroup; }
    CXTPTaskPanelGroup* GetGroup() const { return m_pGroup; }

    // Texts empty, position 0, the cancel request cleared; repainted at once.
    void Reset();
    // Three colour bands over a full bar, shifted by the band step every 55 ms.
    void StartAnimation();
    void StopAnimation();
    // The text as it is (at most 511 characters; never taken as a format).
    void SetActionText(const CString& text);
    void SetFileText(const CString& text);
    // Dispatches the waiting messages first, then moves the bar.
    void SetPos(int position);
    // Expand or collapse the pane's group.
    void Show();
    void Hide();

    // Until the cancel request is set or no message waits: Esc (with escapeAllowed) or a
    // left-button release over Cancel set the request, and the message is dispatched.
    // FALSE when the program is quitting (the quit message is posted again).
    BOOL PumpMessages(BOOL escapeAllowed);
    BOOL IsCancelRequested() const { return m_bCancelRequest; }
    // Cancel, Esc, or the main frame closing during a run.
    void OnCancel() override;

    CProgressCtrlX& GetBar() { return m_bar; }

    BOOL OnInitDialog() override;

private:
    void SetLabel(UINT nID, const CString& text);

    CProgressCtrlX m_bar;
    CXButton m_cancelButton;
    CXTPTaskPanelGroup* m_pGroup = nullptr;
    BOOL m_bCancelRequest = FALSE;
    int m_nLastPos = 0;
};
