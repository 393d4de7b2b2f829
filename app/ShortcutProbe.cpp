/*
 * Reports the main frame's accelerator table to the probe and runs single keys through it. Both
 * jobs take a fresh copy from FrameTable each time, so they follow the table the frame has at that
 * moment.
 */
#include "app/ShortcutProbe.h"

#include "app/Probe.h"

#include "kit/ShortcutManager.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

#include <vector>

namespace
{
std::vector<ACCEL> FrameTable()
{
    std::vector<ACCEL> entries;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    HACCEL table = frame && frame->m_hWnd ? frame->GetDefaultAccelerator() : nullptr;
    // With no buffer the function only returns the number of entries, which sizes the vector for
    // the second call. A missing frame, window or table gives an empty vector.
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count > 0)
    {
        entries.resize(static_cast<size_t>(count));
        ::CopyAcceleratorTableW(table, entries.data(), count);
    }
    return entries;
}

void AddShortcutLines(CProbeReport& report)
{
    for (const ACCEL& entry : FrameTable())
    {
        CString command;
        command.Format(L"%u", entry.cmd);
        report.AddLine(L"shortcut", {{L"keys", CKeyHelper(&entry).Format()}, {L"command", command}});
    }
}

void RunKey(WPARAM wParam, LPARAM lParam)
{
    const BYTE modifiers = FSHIFT | FCONTROL | FALT;
    const WORD key = static_cast<WORD>(wParam);
    const BYTE held = static_cast<BYTE>(lParam) & modifiers;
    CWnd* main = AfxGetMainWnd();
    for (const ACCEL& entry : FrameTable())
    {
        // The modifiers must be equal, not merely included: Ctrl+K does not run an entry for
        // Ctrl+Shift+K. Masking drops FVIRTKEY and other flags first, and character entries are
        // skipped.
        if ((entry.fVirt & FVIRTKEY) && entry.key == key && (entry.fVirt & modifiers) == held)
        {
            // The 1 in the high word marks the command as coming from an accelerator.
            if (main && main->m_hWnd)
                main->SendMessage(WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return;
        }
    }
}
}

void RegisterShortcutProbe()
{
    AddProbeSection(&AddShortcutLines);
    AddProbeOpener(L"QuilvernProbeKey", &RunKey);
}
