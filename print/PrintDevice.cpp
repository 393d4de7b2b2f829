/*
 * Implements the devices a print job can draw on: a real printer, a recorder that keeps all its
 * pages, and a preview that holds one finished page at a time. The two metafile devices open a
 * metafile DC in StartPage and turn it into a page handle in EndPage; between pages GetDC returns
 * their measuring DC. A DC handle from GetDC must therefore not be kept across these calls. Page
 * sizes are given in twips, matching the mapping SetTwipsMapping sets.
 */
#include "print/PrintDevice.h"

#include <algorithm>
#include <cstdlib>

namespace
{
HDC CreatePageMetafile(int horzRes, int vertRes, int dpi)
{
    // The frame in hundredths of a millimetre.
    const RECT frame{0, 0, ::MulDiv(horzRes, 2540, dpi), ::MulDiv(vertRes, 2540, dpi)};
    // At 600 dpi a width of 4961 units makes a frame of 21002 hundredths of a millimetre, about
    // 210 mm.
    return ::CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
}

void DiscardMetafile(HDC dc)
{
    // Closing a metafile DC frees the DC but yields a metafile handle, which has to be deleted
    // separately.
    if (dc)
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
}

// The device area in the twips of the DC's own mapping, so that a page drawn in that mapping
// reaches the area's edges and no further.
CSize DeviceAreaInTwips(HDC dc, int width, int height)
{
    // The mapping is changed only for the conversion; saving and restoring leaves the caller's DC
    // as it was.
    const int saved = ::SaveDC(dc);
    ::SetMapMode(dc, MM_TWIPS);
    POINT corner{width, height};
    ::DPtoLP(dc, &corner, 1);
    ::RestoreDC(dc, saved);
    // In MM_TWIPS the lower right corner has a negative y, so the sizes are taken without sign.
    return CSize(std::abs(corner.x), std::abs(corner.y));
}
}

CSize IPrintDevice::PageTwips()
{
    // 4961 units at 600 dpi come to 11906 twips. The lower bound of 1 keeps a zero resolution out
    // of the divisor.
    return CSize(::MulDiv(HorzRes(), 1440, std::max(1, LogPixelsX())), ::MulDiv(VertRes(), 1440, std::max(1, LogPixelsY())));
}

CSize CPrinterDevice::PageTwips()
{
    return DeviceAreaInTwips(m_dc, HorzRes(), VertRes());
}

CSize CPreviewPrintDevice::PageTwips()
{
    return m_printerDC ? DeviceAreaInTwips(m_printerDC, m_horzRes, m_vertRes) : IPrintDevice::PageTwips();
}

void SetTwipsMapping(HDC dc)
{
    ::SetMapMode(dc, MM_TWIPS);
    if (::GetObjectType(dc) != OBJ_ENHMETADC)
        return;
    // The mode's extents on the reference device, recorded as they are.
    SIZE window{};
    // Both extents have to be read while MM_TWIPS is still set, since they are what the explicit
    // mapping repeats.
    SIZE viewport{};
    ::GetWindowExtEx(dc, &window);
    ::GetViewportExtEx(dc, &viewport);
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    ::SetViewportExtEx(dc, viewport.cx, viewport.cy, nullptr);
}

CPrinterDevice::~CPrinterDevice()
{
    if (m_dc)
        ::DeleteDC(m_dc);
}

int CPrinterDevice::StartDoc(LPCWSTR docName, LPCWSTR output)
{
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = docName;
    // An empty output name is passed as null, which sends the job to the device of the DC instead
    // of a named file.
    info.lpszOutput = output && *output ? output : nullptr;
    return ::StartDocW(m_dc, &info);
}

CRecordingPrintDevice::CRecordingPrintDevice(int horzRes, int vertRes, int dpi, int numColors)
    : m_horzRes(horzRes), m_vertRes(vertRes), m_dpi(dpi), m_numColors(numColors)
{
    m_measureDC = CreatePageMetafile(horzRes, vertRes, dpi);
}

CRecordingPrintDevice::~CRecordingPrintDevice()
{
    DiscardMetafile(m_pageDC);
    DiscardMetafile(m_measureDC);
    for (HENHMETAFILE page : m_pages)
        ::DeleteEnhMetaFile(page);
}

HDC CRecordingPrintDevice::GetDC()
{
    return m_pageDC ? m_pageDC : m_measureDC;
}

int CRecordingPrintDevice::StartDoc(LPCWSTR docName, LPCWSTR)
{
    m_calls.push_back(L"StartDoc");
    m_docName = docName;
    return m_failStartDoc ? -1 : 1;
}

int CRecordingPrintDevice::StartPage()
{
    m_calls.push_back(L"StartPage");
    // A page still open from an earlier StartPage is dropped and does not reach m_pages.
    DiscardMetafile(m_pageDC);
    m_pageDC = CreatePageMetafile(m_horzRes, m_vertRes, m_dpi);
    return m_pageDC ? 1 : -1;
}

int CRecordingPrintDevice::EndPage()
{
    m_calls.push_back(L"EndPage");
    if (!m_pageDC)
        return -1;
    m_pages.push_back(::CloseEnhMetaFile(m_pageDC));
    m_pageDC = nullptr;
    // The callback runs once the page is stored and its DC is gone, so it receives a count from 1
    // and GetDC already returns the measuring DC.
    if (m_afterPage)
        m_afterPage(static_cast<int>(m_pages.size()));
    return 1;
}

int CRecordingPrintDevice::EndDoc()
{
    m_calls.push_back(L"EndDoc");
    return 1;
}

int CRecordingPrintDevice::AbortDoc()
{
    m_calls.push_back(L"AbortDoc");
    return 1;
}

CPreviewPrintDevice::CPreviewPrintDevice(HDC printerDC) : m_printerDC(printerDC), m_measureDC(printerDC)
{
    m_horzRes = ::GetDeviceCaps(printerDC, HORZRES);
    m_vertRes = ::GetDeviceCaps(printerDC, VERTRES);
    m_dpiX = ::GetDeviceCaps(printerDC, LOGPIXELSX);
    m_dpiY = ::GetDeviceCaps(printerDC, LOGPIXELSY);
    m_numColors = ::GetDeviceCaps(printerDC, NUMCOLORS);
    // The paper is never taken as smaller than the printable area, whatever the driver reports.
    m_physicalWidth = std::max(m_horzRes, ::GetDeviceCaps(printerDC, PHYSICALWIDTH));
    m_physicalHeight = std::max(m_vertRes, ::GetDeviceCaps(printerDC, PHYSICALHEIGHT));
    m_offsetX = std::max(0, ::GetDeviceCaps(printerDC, PHYSICALOFFSETX));
    m_offsetY = std::max(0, ::GetDeviceCaps(printerDC, PHYSICALOFFSETY));
}

CPreviewPrintDevice::CPreviewPrintDevice(int horzRes, int vertRes, int dpi)
    : m_horzRes(horzRes), m_vertRes(vertRes), m_dpiX(dpi), m_dpiY(dpi), m_physicalWidth(horzRes),
      m_physicalHeight(vertRes)
{
    m_measureDC = CreatePageMetafile(horzRes, vertRes, dpi);
}

CPreviewPrintDevice::~CPreviewPrintDevice()
{
    DiscardMetafile(m_pageDC);
    if (m_page)
        ::DeleteEnhMetaFile(m_page);
    // With a printer, m_measureDC is the same handle as m_printerDC and must be released only
    // once; otherwise it is a metafile DC of its own.
    if (m_printerDC)
        ::DeleteDC(m_printerDC);
    else
        DiscardMetafile(m_measureDC);
}

int CPreviewPrintDevice::StartPage()
{
    DiscardMetafile(m_pageDC);
    // The frame in hundredths of a millimetre; the printer (when there is one) measures.
    const RECT frame{0, 0, ::MulDiv(m_horzRes, 2540, std::max(1, m_dpiX)), ::MulDiv(m_vertRes, 2540, std::max(1, m_dpiY))};
    m_pageDC = ::CreateEnhMetaFileW(m_printerDC, nullptr, &frame, nullptr);
    return m_pageDC ? 1 : -1;
}

int CPreviewPrintDevice::EndPage()
{
    if (!m_pageDC)
        return -1;
    // A page that nobody took is freed before the next one replaces it.
    if (m_page)
        ::DeleteEnhMetaFile(m_page);
    m_page = ::CloseEnhMetaFile(m_pageDC);
    m_pageDC = nullptr;
    return m_page ? 1 : -1;
}

HENHMETAFILE CPreviewPrintDevice::TakePage()
{
    HENHMETAFILE page = m_page;
    // Clearing the member hands ownership over: neither EndPage nor the destructor deletes the
    // page then, and a second call returns null.
    m_page = nullptr;
    return page;
}
