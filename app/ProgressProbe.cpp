/*
 * Runs a modal progress window through a counted loop and reports its state while the loop is
 * under way. Registration hands the probe two callbacks, one that runs the loop to its end within
 * a single call and one that adds a report line. They share one static record, which points at the
 * window on the runner's stack, so a report on the same thread sees the window only from inside a
 * call the runner makes, such as the message pump between steps.
 */
#include "app/ProgressProbe.h"

#include "app/Probe.h"
#include "controls/ProgressWnd.h"
#include "framework/win/WinApp.h"

#include <algorithm>

namespace
{
const wchar_t kTitle[] = L"Progress";

struct ProgressRun
{
    CProgressWnd* window = nullptr; // while a run goes on
    BOOL cancelled = FALSE;         // how the last run ended
};

ProgressRun& CurrentRun()
{
    static ProgressRun run;
    return run;
}

// Waits for the next step; what arrives meanwhile goes through the window's own pump, so
// Escape and Cancel work as while it moves. FALSE when the program is quitting.
bool WaitForNextStep(CProgressWnd& wnd, DWORD milliseconds)
{
    const DWORD due = ::GetTickCount() + milliseconds;
    for (;;)
    {
        // The signed difference survives the tick counter's wrap: due 0x10 at tick 0xFFFFFFF0
        // leaves 32, at tick 0x20 it gives -16.
        const LONG left = static_cast<LONG>(due - ::GetTickCount());
        // A cancel also returns true, so the caller has to ask the window itself.
        if (left <= 0 || wnd.IsCancelled())
            return true;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!wnd.PumpPendingMessages(TRUE))
            return false;
    }
}

void RunProgress(WPARAM wParam, LPARAM lParam)
{
    ProgressRun& run = CurrentRun();
    // The pump can deliver another request in mid-run; a nested run would overwrite the shared
    // pointer.
    if (run.window)
        return; // one run at a time
    const int steps = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 100000)) : 50;
    // The cap keeps the wait well inside the positive LONG range that the countdown relies on.
    const DWORD tick = lParam > 0 ? static_cast<DWORD>(std::min<LPARAM>(lParam, 60000)) : 200;

    CProgressWnd wnd(AfxGetMainWnd(), kTitle, FALSE);
    run.window = &wnd;
    run.cancelled = FALSE;
    wnd.BeginModal(kTitle, FALSE);
    wnd.SetShowPercent(TRUE);
    wnd.SetRange(0, steps, 1);
    wnd.SetPos(0);
    wnd.Show();
    for (int step = 1; step <= steps; ++step)
    {
        wnd.SetText(L"Step %d of %d", step, steps);
        wnd.SetPos(step);
        if (wnd.IsCancelled() || !WaitForNextStep(wnd, tick) || wnd.IsCancelled())
            break;
    }
    // Both are settled before the window goes out of scope, so no report follows a dangling
    // pointer.
    run.cancelled = wnd.IsCancelled();
    run.window = nullptr;
}

void AddProgressLine(CProbeReport& report)
{
    const ProgressRun& run = CurrentRun();
    CProgressWnd* wnd = run.window && run.window->IsWindow() ? run.window : nullptr;
    CWnd* main = AfxGetMainWnd();
    CString position, window;
    if (wnd)
        position.Format(L"%d", wnd->GetBar().GetPos());
    window.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd ? wnd->m_hWnd : nullptr)));
    report.AddLine(L"progress", {{L"exists", wnd ? L"1" : L"0"},
                                 {L"visible", wnd && wnd->IsWindowVisible() ? L"1" : L"0"},
                                 {L"title", wnd ? wnd->GetWindowText() : CString()},
                                 {L"text", wnd ? wnd->GetTextControl().GetWindowText() : CString()},
                                 {L"position", position},
                                 {L"cancelled", (run.window ? run.window->IsCancelled() : run.cancelled) ? L"1" : L"0"},
                                 {L"mainenabled", main && main->IsWindowEnabled() ? L"1" : L"0"},
                                 {L"window", window}});
}
}

void RegisterProgressProbe()
{
    AddProbeOpener(L"QuilvernProbeProgress", &RunProgress);
    AddProbeSection(&AddProgressLine);
}
