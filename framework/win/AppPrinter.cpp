/*
 * Keeps one pair of printer blocks in a function-local static and makes device contexts from it.
 * While no DEVNAMES block is held, AfxGetPrinterDeviceDefaults asks Windows for the default
 * printer and stores the answer through AfxSelectPrinter. AfxCreatePrinterDC runs that lookup
 * first, so it needs no earlier call. Callers receive the stored handles themselves, which last
 * until a selection frees them.
 */
#include "framework/win/AppPrinter.h"

#include "framework/gdi/Gdi.h"

#include <commdlg.h>

namespace
{
struct SAppPrinter
{
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    ~SAppPrinter()
    {
        if (devMode)
            ::GlobalFree(devMode);
        if (devNames)
            ::GlobalFree(devNames);
    }
};

SAppPrinter& Printer()
{
    static SAppPrinter printer;
    return printer;
}
}

BOOL AfxGetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg)
{
    SAppPrinter& printer = Printer();
    if (!printer.devNames)
    {
        PRINTDLGW pd{};
        pd.lStructSize = sizeof(pd);
        // With this flag PrintDlgW shows no dialog; it requires both block handles to be null on
        // entry, as the zeroed structure leaves them.
        pd.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgW(&pd))
            return FALSE;
        AfxSelectPrinter(pd.hDevNames, pd.hDevMode);
    }
    pPrintDlg->hDevMode = printer.devMode;
    pPrintDlg->hDevNames = printer.devNames;
    return printer.devNames != nullptr;
}

void AfxSelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld)
{
    SAppPrinter& printer = Printer();
    if (bFreeOld)
    {
        // A handle passed back in unchanged must survive, since it is stored again below.
        if (printer.devMode && printer.devMode != hDevMode)
            ::GlobalFree(printer.devMode);
        if (printer.devNames && printer.devNames != hDevNames)
            ::GlobalFree(printer.devNames);
    }
    printer.devMode = hDevMode;
    printer.devNames = hDevNames;
}

HGLOBAL AfxGetPrinterDevMode()
{
    return Printer().devMode;
}

HGLOBAL AfxGetPrinterDevNames()
{
    return Printer().devNames;
}

BOOL AfxCreatePrinterDC(CDC& dc)
{
    PRINTDLGW pd{};
    if (!AfxGetPrinterDeviceDefaults(&pd))
        return FALSE;
    SAppPrinter& printer = Printer();
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(printer.devNames));
    if (!names)
        return FALSE;
    // DEVNAMES offsets count characters, not bytes, from the start of the block, hence the
    // wide-character base.
    const auto* base = reinterpret_cast<LPCWSTR>(names);
    const DEVMODEW* mode = printer.devMode ? static_cast<const DEVMODEW*>(::GlobalLock(printer.devMode)) : nullptr;
    const BOOL made = dc.Attach(::CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset,
                                            base + names->wOutputOffset, mode));
    if (mode)
        ::GlobalUnlock(printer.devMode);
    ::GlobalUnlock(printer.devNames);
    return made;
}
