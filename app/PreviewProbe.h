// The print preview's part of the probe: a "preview" line for the active document window
// while it shows a preview (shown=1, the first page shown, the pages shown side by side, the
// zoom state, the last page, whether the pages' contents wait for the second step of a
// redraw, and the white paper of the first page shown in client coordinates, which may reach
// past the client area when zoomed) and shown=0 otherwise.
// The opener "QuilvernProbePreviewShot" draws the preview's client area as a paint does and
// writes it, in grey, to the probe file's name with "-preview.pgm" added (a binary PGM, put
// in place whole); nothing is written while no preview shows.
#pragma once

void RegisterPreviewProbe();
