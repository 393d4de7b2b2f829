// The progress window as an end-to-end test opens it through the probe (app/Probe.h). The
// opener "QuilvernProbeProgress" (wParam: the number of steps, 0 for 50; lParam: milliseconds
// a step, 0 for 200) runs a modal progress window over the main window in the order the
// program's callers use, one text and one position a step, until it is done or cancelled
// (Escape, Cancel). Every report then has one line
//   progress	exists=1	visible=1	title=Progress	text=Step 3 of 50	position=3	cancelled=0
//           	mainenabled=0	window=<the window's handle, decimal>
// (exists=0 and window=0 once the window is gone; cancelled tells how the last run ended).
// User-interface thread; registered once at start-up.
#pragma once

void RegisterProgressProbe();
