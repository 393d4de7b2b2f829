// The start-up trace: the moments start-up reaches, each in milliseconds since the process
// was created (so the first one holds the Wine prefix and the loading of the program's
// libraries). Start-up marks each stage as it passes it; the probe writes them as one
// "startup" line, stage=milliseconds for each stage reached, in the order below, e.g.
//   startup	first=310.2	language=322.0	resources=351.7	...	painted=1204.5
// A stage marked twice keeps its first moment. Nothing in the program reads the trace back.
// User-interface thread only; marking costs a counter read.
#pragma once

class CProbeReport;

// The stages, in the order start-up reaches them.
enum class StartupStage
{
    First,     // the program's first code ran (the application object is built)
    Language,  // settings key and language pack chosen
    Resources, // templates, menus and the program's registrations done
    Bars,      // the main frame's status bar, command bars, toolbars and their pictures made
    Panes,     // the docking panes made and the saved layout applied
    Frame,     // the main frame's window created
    Documents, // the command line's documents and the session opened
    Shown,     // the main window shown and painted once
    Started,   // start-up has run to its end (the probe's started=1)
    Painted,   // the first moment nothing was left to paint: the first complete picture
};

void MarkStartup(StartupStage stage);
// Whether the stage has been reached.
bool IsStartupMarked(StartupStage stage);
void AddStartupTraceToProbe(CProbeReport& report);
