// The showcase's "Progress" window: a percentage bar, a bar with its text tied to the filled
// part, a snake stepped by the control's step timer, the find-in-files look (full, its three
// colours rotating on the animation timer), a vertical bar growing from the top, and a button
// that runs a modal progress window to 100 (fed by a worker thread) unless it is cancelled.
// The log gets "progress:started" and "progress:done at N" or "progress:cancelled at N".
// Not part of the product; user-interface thread only.
#pragma once

class CWnd;

// Shows the window at the screen position, owned by the frame.
void KitShellProgressShowcase(CWnd* pFrame, int x, int y);
