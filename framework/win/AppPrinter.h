// The application's printer: one pair of movable DEVMODE and DEVNAMES blocks for the whole
// program, owned here and freed at its end (either may be null until a printer is known).
// Printing without a dialog uses it, the print dialog opens on it and its choice becomes it.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CDC;
struct tagPDW;

// Fills the PRINTDLG's blocks with the application's printer (the system's default printer
// on first use); FALSE when no printer is installed.
BOOL AfxGetPrinterDeviceDefaults(tagPDW* pPrintDlg);
// Takes the blocks as the application's printer, freeing the former ones when asked.
void AfxSelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
// The blocks the application holds now (not handed over; null when none).
HGLOBAL AfxGetPrinterDevMode();
HGLOBAL AfxGetPrinterDevNames();
// A DC of the application's printer; FALSE without one.
BOOL AfxCreatePrinterDC(CDC& dc);
