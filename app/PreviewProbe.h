// The print preview's part of the probe: a "preview" line for the active document window
// while it shows a preview (shown=1, the first page shown, the pages shown side by side, the
// zoom state, the last page) and shown=0 otherwise.
#pragma once

void RegisterPreviewProbe();
