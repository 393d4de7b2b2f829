// The probe's view of the HTML windows: each report lists the HTML static controls of the
// program's open dialogs ("htmlstatic": dialog caption, control id, text, link areas and
// addresses) and the update balloon ("tip": locator result and point, state, window rectangle;
// "tiplink": its link areas in the tip's client coordinates; "balloonlink": the name of the
// last link that reached the frame). The opener "QuilvernProbeTip" shows the update balloon
// at the tray icon with a test text holding an "install" message link. Only active with the
// probe. User-interface thread only.
#pragma once

// Registers the section and the opener; called once at start-up.
void RegisterHtmlTextProbe();
