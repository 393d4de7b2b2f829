#include "app/PreviewProbe.h"

#include "app/Probe.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/WinApp.h"
#include "print/CrystalPreviewViewEx.h"

void RegisterPreviewProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection([](CProbeReport& report) {
        auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
        auto* preview = dynamic_cast<CCrystalPreviewViewEx*>(AfxGetPreviewView(child));
        if (!preview)
        {
            report.AddLine(L"preview", {{L"shown", L"0"}});
            return;
        }
        auto number = [](UINT value) {
            CString text;
            text.Format(L"%u", value);
            return text;
        };
        report.AddLine(L"preview", {{L"shown", L"1"},
                                    {L"page", number(preview->GetCurrentPage())},
                                    {L"pages", number(static_cast<UINT>(preview->GetPagesShown()))},
                                    {L"zoom", number(static_cast<UINT>(preview->GetZoomState()))},
                                    {L"last", number(preview->GetLastPage())},
                                    {L"toolbar", number(preview->GetToolBar() ? 1u : 0u)}});
    });
}
