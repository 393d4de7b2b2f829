/*
 * Shows a modeless dialog with five progress bars in different styles, kept moving by timers, and
 * runs a separate progress window on request. For such a run OnRun starts CopyFiles on a worker
 * thread and shares an SRun on its own stack with it. The worker moves the window and records its
 * step, while OnRun handles messages until the worker ends or the run is cancelled. OnRun leaves
 * that loop only after a started worker has finished, since both the window and the shared data
 * are its locals.
 */
#include "KitShellProgress.h"

#include "KitShellParts.h"
#include "KitShellShowcaseRes.h"

#include "controls/ProgressCtrlX.h"
#include "controls/ProgressWnd.h"

#include "framework/base/Handle.h"
#include "framework/dialogs/Dialog.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <process.h>

#include <atomic>
#include <memory>

namespace
{
const UINT_PTR kCycleTimer = 1;

// What the worker of a run shares with the user-interface thread.
struct SRun
{
    CProgressWnd* window;
    std::atomic<bool> stop{false};
    std::atomic<int> step{0};
};

// Copies nothing: it plays 100 steps of 200 ms, about 20 seconds. A stop or cancel is noticed at
// the top of the next step, so the thread ends soon after it.
unsigned __stdcall CopyFiles(void* parameter) noexcept
{
    auto* run = static_cast<SRun*>(parameter);
    for (int i = 1; i <= 100 && !run->stop && !run->window->IsCancelled(); ++i)
    {
        // Step 7 shows "Copying file 7 of 100" and file007.txt.
        run->window->SetText(L"Copying file %d of 100\nC:\\Showcase\\Source\\file%03d.txt", i, i);
        run->window->SetPos(i);
        // Stored after the window was updated, so the logged number is the last step that was
        // passed to it.
        run->step = i;
        ::Sleep(200);
    }
    return 0;
}

// Deletes itself when its window is destroyed, so it must be made with new and not used after
// that.
class CProgressShowcase : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CProgressShowcase() : CDialog(IDD_KS_PROGRESS) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const struct
        {
            CProgressCtrlX& bar;
            UINT id;
            DWORD style;
        } bars[] = {
            {m_percent, IDC_KS_PROGRESS_PERCENT, PBSX_SHOW_PERCENT | PBSX_TEXT_CENTER},
            {m_tied, IDC_KS_PROGRESS_TIED, PBSX_SHOW_PERCENT | PBSX_TIED_TEXT | PBSX_TEXT_RIGHT},
            {m_snake, IDC_KS_PROGRESS_SNAKE, PBSX_SNAKE},
            {m_find, IDC_KS_PROGRESS_FIND, 0},
            {m_vertical, IDC_KS_PROGRESS_VERTICAL, PBS_VERTICAL | PBSX_REVERSE},
        };
        // Each bar must be attached to its control first; the style and range calls need a window
        // to act on.
        for (const auto& b : bars)
        {
            b.bar.SubclassDlgItem(b.id, this);
            b.bar.ModifyStyle(0, b.style);
            b.bar.SetRange(0, 100);
        }
        m_tied.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255));
        m_snake.SetSnakeLength(30);
        m_snake.SetStep(4);
        m_snake.SetColors(2, RGB(0, 128, 0), RGB(180, 255, 180));
        // This timer belongs to the bar's own window, so its ticks go to the control and not to
        // the dialog's OnTimer.
        m_snake.SetTimer(CProgressCtrlX::kStepTimer, 60);
        // The look of find in files: kept full, its three colours rotating.
        m_find.SetColors(3, 0x00800000, 0x00F0CAA6, 0x00800000);
        // OnTimer never moves this bar, so it stays at 100 and only the animation shows.
        m_find.SetPos(100);
        m_find.SetAnimationStep(2);
        m_find.KillTimer(CProgressCtrlX::kAnimationTimer);
        m_find.SetTimer(CProgressCtrlX::kAnimationTimer, 55);
        m_vertical.SetColors(2, RGB(160, 0, 0), RGB(255, 200, 0));
        SetTimer(kCycleTimer, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent != kCycleTimer)
            return CDialog::OnTimer(nIDEvent);
        // Counts 0 to 100 and starts again: 100 + 1 = 101 gives 0. The full bar is thus shown for
        // one tick, and a round takes 101 ticks, about 10 seconds.
        m_cycle = (m_cycle + 1) % 101;
        m_percent.SetPos(m_cycle);
        m_tied.SetPos(m_cycle);
        m_vertical.SetPos(m_cycle);
    }
    // Closing only hides the window, so the object stays alive until the window is destroyed, at
    // the latest with its owner.
    void OnCancel() override { ShowWindow(SW_HIDE); }
    // Empty so that Enter does not end the dialog.
    void OnOK() override {}
    void PostNcDestroy() override { delete this; }

    // Runs a progress window to 100 unless cancelled, fed by a worker thread as the URL
    // transfers do.
    void OnRun()
    {
        // Disabled for the whole run, because the message loop below still serves this dialog and
        // a second click would start a run inside the first.
        HWND run = ::GetDlgItem(m_hWnd, IDC_KS_PROGRESS_RUN);
        ::EnableWindow(run, FALSE);
        CProgressWnd wnd(AfxGetMainWnd(), L"Copying Files", FALSE);
        wnd.BeginModal(L"Copying Files", FALSE);
        wnd.SetShowPercent(TRUE);
        wnd.SetRange(0, 100, 1);
        wnd.SetPos(0);
        wnd.Show();
        SRun shared;
        shared.window = &wnd;
        // If the thread cannot be started the handle is empty and the loop below is skipped.
        CObjectHandle worker(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CopyFiles, &shared, 0, nullptr)));
        kitshell::Log(L"progress:started");
        bool quit = false;
        while (worker)
        {
            HANDLE handle = worker.Get();
            // Wakes for the end of the worker or for messages, including ones already waiting in
            // the queue. Without handling messages here the windows would not repaint and a cancel
            // would not arrive.
            if (::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
                break;
            quit = !wnd.PumpPendingMessages(TRUE);
            // The worker checks for a cancel itself; the stop flag is needed for a quit, which
            // need not cancel the window.
            if (quit || wnd.IsCancelled())
            {
                // The worker never waits for this thread: waiting for it here cannot hang.
                shared.stop = true;
                ::WaitForSingleObject(handle, INFINITE);
                break;
            }
        }
        CString line;
        // Read once the worker has ended, so the step no longer changes: a full run logs
        // "progress:done at 100".
        line.Format(wnd.IsCancelled() ? L"progress:cancelled at %d" : L"progress:done at %d", shared.step.load());
        kitshell::Log(line);
        if (!quit)
            ::EnableWindow(run, TRUE);
    }

private:
    CProgressCtrlX m_percent, m_tied, m_snake, m_find, m_vertical;
    int m_cycle = 0;
};

BEGIN_MESSAGE_MAP(CProgressShowcase, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_KS_PROGRESS_RUN, OnRun)
END_MESSAGE_MAP()
}

void KitShellProgressShowcase(CWnd* pFrame, int x, int y)
{
    auto dialog = std::make_unique<CProgressShowcase>();
    if (!dialog->Create(IDD_KS_PROGRESS, pFrame))
        return;
    CProgressShowcase* window = dialog.release(); // the window deletes it
    // Moves the window only; the zero size is ignored because of SWP_NOSIZE. Neither this call nor
    // the show below takes the activation from the frame.
    window->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window->ShowWindow(SW_SHOWNOACTIVATE);
}
