// The probe's "comparison" line: one per comparison window, with its tab text, rows, the
// added, changed and deleted rows, the block values, both side views' caret rows and top
// lines and whether they number their lines (CDiffView::DescribeForProbe). Only active with
// the probe. User-interface thread only.
#pragma once

// Registers the probe section; called once at start-up.
void RegisterCompareProbe();
