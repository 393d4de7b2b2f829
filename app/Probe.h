// The probe: how an end-to-end test reads the state of a running editor. When the environment
// variable QUILVERN_PROBE_FILE names a file, the main frame answers the registered message
// "QuilvernProbe" by writing a report of its state into that file (UTF-8) and returning 1;
// without the variable the message is answered with 0 and nothing is written.
//
// The report is one record a line: a kind, then tab-separated "name=value" fields, e.g.
//   application	started=1
//   startup	first=310.2	language=322.0	resources=351.7	bars=610.4	...	painted=1204.5
//   document	template=text	path=C:\a.txt	line=11	column=0	syntax=	lines=40	loading=0	modified=0	active=1	views=1	title=a.txt
//   document	template=binary	path=C:\data.bin	length=8192	top=4096	caret=4096	readonly=0	modified=0	active=0	views=2	title=data.bin
//   bar	id=5254	title=Search Bar	visible=1	row=0	controls=57601:New|57603:Open	window=65620	rects=0,0,23,22|23,0,46,22
//   statusbar	visible=1	panes=10	text=Ready
//   frame	topmost=0	caption=Quilvern - [C:\a.txt]	focus=view
//   tab	group=0	text=a.txt	tooltip=C:\a.txt	icon=1	active=1	rect=280,120,340,140
//   pane	id=33064	title=Projects Manager	state=docked	visible=1	window=1	wrapped=1
//   results	pane=1	groups=1	rows=2	window=655436	caption=Search of "x" (2)	font=Tahoma	textcolor=000000
//   console	id=33074	window=655500	running=0	pid=0	input=	history=0	font=Courier New	fontheight=195	background=FFFFFF	text=
//   clipboard	row=0	caption=Clipboard 1	selected=0	text=the stored text
//   idle	walks=120	windows=13320	sent=9000	ms=1520.250
// and a last line "end". The main frame writes whether start-up has finished, the
// moments start-up has reached so far (app/StartupTrace.h), the
// documents (one "document" line each; a text document's lines so far and whether a large
// file is still arriving; how many views show it, and its title), its command bars, its
// status bar, whether it is topmost, its caption and what has the keyboard focus
// (CMainFrame::DescribeFocus), the
// document tabs (icon: the state picture shown, -1 for none; rect on the screen) and its
// docking panes (state docked, collapsed, floating or closed; visible while it
// shows; whether its window exists and whether it shows wrapped in a docking frame);
// the texts the multiple-clipboards pane keeps, oldest first; what the idle command updates
// have cost since start-up (walks, windows met, messages sent, milliseconds);
// other parts of the program add their own kinds of line with AddProbeSection.
//
// While the probe is active the main frame also answers "QuilvernProbeType" (wParam a
// character, lParam the window of a text view): the character goes into that view's
// document at its start, through the document's buffer and its undo log, as typing would;
// 1 when it went in, else 0.
// Parts of the program that a test must open from outside (a modal sheet, a progress run)
// register an opener by name with AddProbeOpener: while the probe is active the main frame
// answers that registered message by posting the opener's call (wParam, lParam) to itself
// and returning 1, so a modal window the opener shows blocks no sender; without the probe
// it answers 0 and nothing runs.
// User-interface thread only; a file that cannot be written is answered with 0.
#pragma once

#include "framework/base/String.h"

#include <functional>
#include <utility>
#include <vector>

constexpr wchar_t kProbeMessageName[] = L"QuilvernProbe";
constexpr wchar_t kProbeFileVariable[] = L"QUILVERN_PROBE_FILE";
constexpr wchar_t kProbeTypeMessageName[] = L"QuilvernProbeType";

class CProbeReport
{
public:
    using Fields = std::vector<std::pair<CString, CString>>;
    // One line: the kind, then each field as name=value (tabs and line breaks in a value
    // become spaces).
    void AddLine(LPCWSTR kind, const Fields& fields);
    const CString& GetText() const { return m_text; }
    // Writes the lines and "end"; FALSE when the file cannot be written.
    BOOL WriteTo(const CString& path) const;

private:
    CString m_text;
};

// A number as the report's fields write it: decimal.
CString ProbeNumber(long long value);

// The probe's registered message numbers.
UINT GetProbeMessage();
UINT GetProbeTypeMessage();
// The file the probe writes to; empty when the variable is not set (the probe is inert).
CString GetProbeFile();

// A part of the program that adds lines to every report, called in the order added.
using ProbeSection = std::function<void(CProbeReport&)>;
void AddProbeSection(ProbeSection section);
// Every added section's lines, in order.
void WriteProbeSections(CProbeReport& report);

// An opener: called on the main window's thread after the message that names it returned.
using ProbeOpener = std::function<void(WPARAM wParam, LPARAM lParam)>;
// Registers the message of the name; a second opener of one name replaces the first.
void AddProbeOpener(LPCWSTR name, ProbeOpener opener);
// The main window's part: TRUE with *result set when the message is an opener's (its
// call is queued and posted to window) or the posted call itself (the opener runs now).
BOOL HandleProbeOpenerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
