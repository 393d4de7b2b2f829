// The probe's window onto the options: every report gets a "sheet" line per tree sheet of
// the program's thread (caption, active page, band text, whether the tabs show, window size),
// a "sheetitem" line per tree item in tree order (path, page or -1, level, selected,
// expanded), and a "textview" line per text view of the open documents (path, the display
// switches, edit-mark bits, tab size, spaces for tabs, auto-wrap width, font face and height).
// Only active with the probe. User-interface thread only.
#pragma once

// Registers the probe section; called at start-up (again: nothing more).
void RegisterOptionsProbe();
