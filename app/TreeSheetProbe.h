// The probe's window onto the tree property sheets until the options sheet shows one: the
// opener "QuilvernProbeTreeSheet" shows a modal bordered tree sheet set up as the options
// sheet sets it (tree mode with captions and images, a tree pane 170 pixels wide, every item
// expanded, not resizable) with six blank pages, "General", "View", "Save" and three under
// "Appearance". Every report gets a "sheet" line per tree sheet of the program's thread
// (caption, active page, band text, whether the tabs show, window size) and a "sheetitem"
// line per tree item in tree order (path, page or -1, level, selected, expanded).
// Only active with the probe. User-interface thread only.
#pragma once

// Registers the opener and the probe section; called once at start-up.
void RegisterTreeSheetProbe();
