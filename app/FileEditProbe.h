// The probe's window onto the file name fields and icon pickers until the options pages
// place them: the opener "QuilvernProbeFileEdit" shows a modal dialog (made from a template
// in memory) with a folder field, a file field, the small and large icon boxes and a button
// that runs the icon picker; the probe's "fileedit" line reports the fields' texts and
// parsed names, the browse notifications received, the boxes' selections and the picker's
// result (the last dialog's, once it is closed). Only active with the probe.
// User-interface thread only.
#pragma once

// Registers the opener and the probe section; called once at start-up.
void RegisterFileEditProbe();
