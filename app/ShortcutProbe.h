// The keyboard shortcuts as an end-to-end test sees them through the probe (app/Probe.h).
// Every report has one line per entry of the main frame's accelerator table, in order:
//   shortcut	keys=Ctrl+Alt+K	command=33071
// The opener "QuilvernProbeKey" (wParam: a virtual key; lParam: the modifiers held with it,
// FSHIFT, FCONTROL and FALT of an ACCEL record) runs the key through that table as a key
// press would: the command of the first entry for exactly that combination goes to the
// main frame; nothing happens without one.
// User-interface thread; registered once at start-up.
#pragma once

void RegisterShortcutProbe();
