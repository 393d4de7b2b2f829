// CConsoleView: the window of the "Console 1" and "2" docking panes (33076, 33077): an
// input/output pane that runs the command interpreter from its creation on and starts it
// again whenever it ends, so the pane always offers a prompt. The words cls (clears the
// pane) and exit (sent as an empty line, so the shell keeps running) are handled here.
// White on black.
//
// Interrupt (Ctrl+Break, and Ctrl+C with nothing selected) signals the shell's console as a
// console window's keys do; Terminate Process ends the shell and whatever it runs.
//
// A shell that ends within a second of its start three times in a row is not started again;
// the pane says so, and Terminate Process starts it once more. Restarts run on the
// user-interface thread, never while the main frame closes: a thread of its own waits for
// the system to make the new shell's process and posts it back to the pane, which starts it
// (a launch that comes when the pane or the frame is closing is dropped and its process
// ended). The pane keeps its text, its input line and history over a restart; the new shell
// starts in the folder of the last prompt, without its banner. What is typed meanwhile goes
// into the input line, and lines sent meanwhile reach the new shell once it runs.
#pragma once

#include "console/OutputView.h"

#include "editor/popup/PopupListCtrl.h"

class CConsoleView : public COutputView
{
    DECLARE_DYNAMIC(CConsoleView)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kMaxQuickEnds = 3;
    // Under Wine a process takes up to a second to start, so a quick end is within two.
    static constexpr DWORD kQuickEndMs = 2000;
    // Posted to the pane: open the history list (F7, Ctrl+Space); complete the name before
    // the cursor (Tab).
    static constexpr UINT WM_CONSOLE_HISTORY = WM_USER + 100;
    static constexpr UINT WM_CONSOLE_COMPLETE = WM_USER + 101;

    CConsoleView() = default;
    ~CConsoleView() override;

    UINT GetPaneId() const override;
    void SendInputLine() override;
    // The command line of the shell; the command interpreter unless a test names another.
    void SetShellCommand(const CString& command) { m_shellCommand = command; }
    // TRUE after the shell ended too quickly too often.
    BOOL HasGivenUp() const { return m_bGivenUp; }
    int GetStartCount() const { return m_starts; }
    // TRUE while a restart waits for the system to make the shell.
    BOOL IsRestarting() const { return m_launcher.IsValid(); }
    bool TakesInput() const override;
    // Lines sent while the shell was started again, waiting for it.
    const std::wstring& GetTypedAhead() const { return m_typedAhead; }

    // Tab: the name before the cursor completed in place when one file or folder matches
    // (TRUE), the list of matches opened when several do.
    BOOL CompleteFileName();
    // Types the drive change and the cd command that take the shell to the folder.
    void ChangeCurrentFolder(const CString& folder);
    CPopupListCtrl& GetPopupList() { return m_popup; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnChildEnded() override;
    bool ClearsOnStart() const override { return false; }
    void SendToChild(const std::wstring& text) override;
    void OnProcessStarted(LPCWSTR commandLine) override;
    void OnOutputShown() override;
    void GetDefaultLook(CHARFORMATW& format, COLORREF& background) const override;
    int GetMenuIndex() const override { return 1; }
    void OnTerminateOrRestart();
    // Clear All: the pane empties and the shell is asked for a fresh prompt.
    void OnClearAndPrompt();
    void OnUpdateTerminateOrRestart(CCmdUI* pCmdUI);
    void OnCompleteCommand();
    void OnHistoryCommand();
    void OnChangeFolder();
    void OnUpdateWhileRunning(CCmdUI* pCmdUI);
    LRESULT OnHistoryPopup(WPARAM, LPARAM);
    LRESULT OnComplete(WPARAM, LPARAM);
    LRESULT OnPopupChosen(WPARAM, LPARAM);
    // The launcher's result: lParam is a CRedirect::SLaunch the pane now owns.
    LRESULT OnShellLaunched(WPARAM, LPARAM);

private:
    struct SLauncher;
    static DWORD WINAPI LauncherMain(LPVOID param);
    // The shell's command line and folder (empty: the program's); the start counted.
    CString NextShell(CString& folder);
    void StartShell();
    // The restart's start: a launcher thread makes the shell's process and posts it back.
    void LaunchShell();
    // Waits for the launcher and drops a launch it posted that was not taken.
    void EndLauncher();
    // TRUE when a shell that ran for ranMs is started again (see kMaxQuickEnds).
    bool IsRestartedAfter(ULONGLONG ranMs) const;
    // The input cursor on the screen, one text line high: where the list opens.
    CRect CursorScreenRect();
    void CreatePopupList();

    CPopupListCtrl m_popup;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_launcher;

    CString m_shellCommand;
    ULONGLONG m_startTick = 0;
    int m_quickEnds = 0;
    int m_starts = 0;
    BOOL m_bGivenUp = FALSE;
    CString m_promptFolder;   // the folder of the last prompt shown
    std::wstring m_typedAhead; // sent while no shell ran
    bool m_bShellExpected = false; // a shell runs, or is started again after its end
};
