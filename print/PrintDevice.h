// IPrintDevice: the printer a job runs on, as the print engine drives it: its DC for
// measuring and drawing, its size and colours, and the document and page calls. A real
// printer (CPrinterDevice, owning a printer DC) or a fixed-metrics device whose pages are
// recorded as enhanced metafiles (CRecordingPrintDevice) that tests and benchmarks read
// back. User-interface thread. The document calls answer as the GDI calls do (> 0 success).
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <functional>
#include <vector>

// Puts a DC into the twips mapping pages are drawn in: 1440 units an inch, y growing upwards
// (MM_TWIPS). A DC that records an enhanced metafile gets the same mapping as explicit
// extents of its reference device (MM_ANISOTROPIC): a player may replay a recorded MM_TWIPS
// with the metrics of the DC it plays on (Wine's does), so a page recorded against a 300 dpi
// printer would show at 96/300 of its size on a 96 dpi screen; recorded extents replay as
// they are.
void SetTwipsMapping(HDC dc);

class IPrintDevice
{
public:
    virtual ~IPrintDevice() = default;
    // The DC to measure and draw on: the page's while a page is open.
    virtual HDC GetDC() = 0;
    virtual int HorzRes() = 0;       // printable width in device units
    virtual int VertRes() = 0;
    virtual int LogPixelsX() = 0;
    virtual int LogPixelsY() = 0;
    virtual int NumColors() = 0;
    // The printable area (HorzRes x VertRes) in the twips pages are drawn in. A printer's
    // twips are those of its DC's mapping, which the driver derives from its page size in
    // millimetres; a device of fixed metrics has its resolution's.
    virtual CSize PageTwips();
    virtual void SetAbortProc(ABORTPROC proc) = 0;
    virtual int StartDoc(LPCWSTR docName, LPCWSTR output) = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    virtual int EndDoc() = 0;
    virtual int AbortDoc() = 0;
};

// A printer DC, owned and deleted with the device.
class CPrinterDevice : public IPrintDevice
{
public:
    explicit CPrinterDevice(HDC dc) : m_dc(dc) {}
    ~CPrinterDevice() override;
    CPrinterDevice(const CPrinterDevice&) = delete;
    CPrinterDevice& operator=(const CPrinterDevice&) = delete;

    HDC GetDC() override { return m_dc; }
    int HorzRes() override { return ::GetDeviceCaps(m_dc, HORZRES); }
    int VertRes() override { return ::GetDeviceCaps(m_dc, VERTRES); }
    int LogPixelsX() override { return ::GetDeviceCaps(m_dc, LOGPIXELSX); }
    int LogPixelsY() override { return ::GetDeviceCaps(m_dc, LOGPIXELSY); }
    int NumColors() override { return ::GetDeviceCaps(m_dc, NUMCOLORS); }
    CSize PageTwips() override;
    void SetAbortProc(ABORTPROC proc) override { ::SetAbortProc(m_dc, proc); }
    int StartDoc(LPCWSTR docName, LPCWSTR output) override;
    int StartPage() override { return ::StartPage(m_dc); }
    int EndPage() override { return ::EndPage(m_dc); }
    int EndDoc() override { return ::EndDoc(m_dc); }
    int AbortDoc() override { return ::AbortDoc(m_dc); }

private:
    HDC m_dc;
};

// A device of fixed metrics (by default A4 at 600 dpi, many colours) that records every
// page as an enhanced metafile. The calls it received are kept in order ("StartDoc",
// "StartPage", "EndPage", "EndDoc", "AbortDoc") and a call can be made to fail.
class CRecordingPrintDevice : public IPrintDevice
{
public:
    CRecordingPrintDevice(int horzRes = 4961, int vertRes = 7016, int dpi = 600, int numColors = -1);
    ~CRecordingPrintDevice() override;

    HDC GetDC() override;
    int HorzRes() override { return m_horzRes; }
    int VertRes() override { return m_vertRes; }
    int LogPixelsX() override { return m_dpi; }
    int LogPixelsY() override { return m_dpi; }
    int NumColors() override { return m_numColors; }
    void SetAbortProc(ABORTPROC proc) override { m_abortProc = proc; }
    int StartDoc(LPCWSTR docName, LPCWSTR output) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;

    // The pages recorded so far (owned by the device).
    const std::vector<HENHMETAFILE>& Pages() const { return m_pages; }
    std::vector<CString> m_calls;
    CString m_docName;
    bool m_failStartDoc = false;
    // Runs after every page is closed (a test presses Cancel here).
    std::function<void(int page)> m_afterPage;
    ABORTPROC m_abortProc = nullptr;

private:
    int m_horzRes, m_vertRes, m_dpi, m_numColors;
    HDC m_measureDC = nullptr; // a metafile DC that is never played: measuring between pages
    HDC m_pageDC = nullptr;
    std::vector<HENHMETAFILE> m_pages;
};

// The device of a print preview: it measures on the printer's DC (or, without a printer or
// in tests, on a fixed-metrics metafile DC like the recording device) and records each page
// as an enhanced metafile made against that DC, so a page shows the rows and breaks the
// printer gets. The physical page (paper) may be larger than the printable area.
class CPreviewPrintDevice : public IPrintDevice
{
public:
    // printerDC is owned and deleted with the device.
    explicit CPreviewPrintDevice(HDC printerDC);
    CPreviewPrintDevice(int horzRes, int vertRes, int dpi);
    ~CPreviewPrintDevice() override;
    CPreviewPrintDevice(const CPreviewPrintDevice&) = delete;
    CPreviewPrintDevice& operator=(const CPreviewPrintDevice&) = delete;

    HDC GetDC() override { return m_pageDC ? m_pageDC : m_measureDC; }
    int HorzRes() override { return m_horzRes; }
    int VertRes() override { return m_vertRes; }
    int LogPixelsX() override { return m_dpiX; }
    int LogPixelsY() override { return m_dpiY; }
    int NumColors() override { return m_numColors; }
    CSize PageTwips() override;
    void SetAbortProc(ABORTPROC) override {}
    int StartDoc(LPCWSTR, LPCWSTR) override { return 1; }
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override { return 1; }
    int AbortDoc() override { return 1; }

    // The paper in device units and where the printable area starts on it.
    int PhysicalWidth() const { return m_physicalWidth; }
    int PhysicalHeight() const { return m_physicalHeight; }
    int OffsetX() const { return m_offsetX; }
    int OffsetY() const { return m_offsetY; }
    // The page recorded last (the caller owns it); null when none.
    HENHMETAFILE TakePage();

private:
    HDC m_printerDC = nullptr;  // owned, or null
    HDC m_measureDC = nullptr;  // the printer's, or an owned metafile DC
    HDC m_pageDC = nullptr;
    HENHMETAFILE m_page = nullptr;
    int m_horzRes, m_vertRes, m_dpiX, m_dpiY, m_numColors = -1;
    int m_physicalWidth, m_physicalHeight, m_offsetX = 0, m_offsetY = 0;
};
