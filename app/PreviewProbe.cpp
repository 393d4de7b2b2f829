/*
 * Reports the state of the active print preview to the probe and writes a picture of it on
 * request. RegisterPreviewProbe hooks both into the probe: AddPreviewLine runs as a section of
 * each report, WritePreviewShot when the opener's posted call is handled. Each looks the preview
 * up again through ActivePreview, so no pointer is kept after a preview closes.
 */
#include "app/PreviewProbe.h"

#include "app/Probe.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/docview/MDIFrame.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "print/CrystalPreviewViewEx.h"

#include <string>

namespace
{
// The casts turn a main window or view of another class into null, so callers must test the
// result.
CCrystalPreviewViewEx* ActivePreview()
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    return dynamic_cast<CCrystalPreviewViewEx*>(AfxGetPreviewView(child));
}

void AddPreviewLine(CProbeReport& report)
{
    CCrystalPreviewViewEx* preview = ActivePreview();
    if (!preview)
    {
        report.AddLine(L"preview", {{L"shown", L"0"}});
        return;
    }
    const CRect paper = CPreviewView::PaperOfPage(preview->GetPageRect(0));
    CString paperText;
    paperText.Format(L"%ld,%ld,%ld,%ld", paper.left, paper.top, paper.right, paper.bottom);
    report.AddLine(L"preview", {{L"shown", L"1"},
                                {L"page", ProbeNumber(static_cast<int>(preview->GetCurrentPage()))},
                                {L"pages", ProbeNumber(preview->GetPagesShown())},
                                {L"zoom", ProbeNumber(preview->GetZoomState())},
                                {L"last", ProbeNumber(static_cast<int>(preview->GetLastPage()))},
                                {L"toolbar", preview->GetToolBar() ? L"1" : L"0"},
                                {L"pending", preview->IsRedrawPending() ? L"1" : L"0"},
                                {L"paper", paperText}});
}

// The client area as a paint draws it, in grey levels, row by row from the top.
bool DrawClientInGrey(CCrystalPreviewViewEx& preview, CSize& size, std::string& grey)
{
    CRect client;
    preview.GetClientRect(&client);
    if (client.IsRectEmpty())
        return false;
    CDC dc;
    CBitmap bitmap;
    void* bits = nullptr;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateDIBSection32(client.Width(), client.Height(), &bits) || !bits)
        return false;
    {
        CSelectObject selected(dc, bitmap);
        // Drawing into a memory DC keeps windows that cover the preview out of the picture. The
        // flush after it completes batched GDI drawing before the pixels are read directly from
        // memory.
        preview.OnDraw(&dc);
        ::GdiFlush();
    }
    size = client.Size();
    grey.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    // At four bytes a pixel the rows have no padding, so one index runs through the whole picture.
    const auto* pixels = static_cast<const BYTE*>(bits);
    for (size_t i = 0; i < grey.size(); ++i)
    {
        const BYTE* p = pixels + 4 * i; // blue, green, red
        // The weights add up to 1000: white stays 255, and pure red gives 255 * 299 / 1000 = 76.
        grey[i] = static_cast<char>((p[0] * 114 + p[1] * 587 + p[2] * 299) / 1000);
    }
    return true;
}

void WritePreviewShot(WPARAM, LPARAM)
{
    CCrystalPreviewViewEx* preview = ActivePreview();
    const CString probeFile = GetProbeFile();
    CSize size;
    std::string grey;
    if (!preview || probeFile.IsEmpty() || !DrawClientInGrey(*preview, size, grey))
        return;
    // For a client area of 800 by 600 the size line reads "800 600", and 480000 grey bytes follow
    // the header.
    const std::string header = "P5\n" + std::to_string(size.cx) + " " + std::to_string(size.cy) + "\n255\n";
    try
    {
        // A write that throws skips Commit, so a partial picture is not put in place.
        CAtomicFileWriter writer(probeFile + L"-preview.pgm");
        writer.GetFile().Write(header.data(), static_cast<UINT>(header.size()));
        writer.GetFile().Write(grey.data(), static_cast<UINT>(grey.size()));
        writer.Commit();
    }
    catch (CFileException&)
    {
        // The test waiting for the picture reports that it never came.
    }
}
}

void RegisterPreviewProbe()
{
    // Sections are appended without a check for duplicates; a second registration would put two
    // preview lines into each report.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddPreviewLine);
    AddProbeOpener(L"QuilvernProbePreviewShot", &WritePreviewShot);
}
