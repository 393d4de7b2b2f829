// CConsoleView: the window of the "Console 1" and "2" docking panes (33076, 33077): an
// input/output pane that runs the command interpreter from its creation on and starts it
// again whenever it ends, so the pane always offers a prompt. The words cls (clears the
// pane) and exit (sent as an empty line, so the shell keeps running) are handled here.
// White on black.
//
// A shell that ends within a second of its start three times in a row is not started again;
// the pane says so, and Terminate Process starts it once more. Restarts run on the
// user-interface thread, never while the main frame closes.
#pragma once

#include "console/OutputView.h"

class CConsoleView : public COutputView
{
    DECLARE_DYNAMIC(CConsoleView)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kMaxQuickEnds = 3;
    // Under Wine a process takes up to a second to start, so a quick end is within two.
    static constexpr DWORD kQuickEndMs = 2000;

    CConsoleView() = default;
    ~CConsoleView() override = default;

    UINT GetPaneId() const override;
    void SendInputLine() override;
    // The command line of the shell; the command interpreter unless a test names another.
    void SetShellCommand(const CString& command) { m_shellCommand = command; }
    // TRUE after the shell ended too quickly too often.
    BOOL HasGivenUp() const { return m_bGivenUp; }
    int GetStartCount() const { return m_starts; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnChildEnded() override;
    void LoadFontAndColors() override;
    int GetMenuIndex() const override { return 1; }
    void OnTerminateOrRestart();
    // Clear All: the pane empties and the shell is asked for a fresh prompt.
    void OnClearAndPrompt();
    void OnUpdateTerminateOrRestart(CCmdUI* pCmdUI);

private:
    void StartShell();

    CString m_shellCommand;
    ULONGLONG m_startTick = 0;
    int m_quickEnds = 0;
    int m_starts = 0;
    BOOL m_bGivenUp = FALSE;
};
