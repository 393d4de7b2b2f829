// The probe's view of the HTML windows: each report lists the HTML static controls of the
// program's open dialogs ("htmlstatic": dialog caption, control id, text, link areas and
// addresses, renderings). Only active with the probe. User-interface thread only.
#pragma once

// Registers the section; called once at start-up.
void RegisterHtmlTextProbe();
