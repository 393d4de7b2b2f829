/*
 * Reports the HTML static controls in the thread's visible dialogs and the state of the main
 * frame's balloon tip, and lets a test raise that balloon. RegisterHtmlTextProbe hands the probe
 * two section writers and one opener. AddStaticLines finds its controls by walking windows, while
 * AddTipLines asks the main frame; both only append to the report they are given.
 */
#include "app/HtmlTextProbe.h"

#include "app/MainFrame.h"
#include "app/Probe.h"
#include "app/QuilvernApp.h"
#include "htmltext/XHTMLStatic.h"

namespace
{
const wchar_t kProbeBalloonText[] =
    L"<b>Quilvern</b><br>A new version is ready. <a msg=\"install\">Install now</a>";


CString RectText(const RECT& rect)
{
    CString text;
    text.Format(L"%ld,%ld,%ld,%ld", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

void AddStaticLines(CProbeReport& report)
{
    // Carries the report through the LPARAM of both enumerations, since their callbacks cannot
    // capture anything. A local object will do because both enumerations finish before this
    // function returns.
    struct Search
    {
        CProbeReport* report;
    } search = {&report};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND dialog, LPARAM param) -> BOOL {
            // A longer class name is cut to 15 characters and still differs from the six of
            // "#32770".
            wchar_t className[16] = {};
            ::GetClassNameW(dialog, className, 16);
            // "#32770" is the system's class for dialogs. TRUE continues the enumeration, so other
            // windows are merely passed over.
            if (wcscmp(className, L"#32770") != 0 || !::IsWindowVisible(dialog))
                return TRUE;
            ::EnumChildWindows(
                dialog,
                [](HWND child, LPARAM param) -> BOOL {
                    // EnumChildWindows also reaches children of children. A window without a CWnd
                    // object of its own gives null, and the cast of null stays null.
                    auto* control = dynamic_cast<CXHTMLStatic*>(CWnd::FromHandlePermanent(child));
                    if (!control)
                        return TRUE;
                    // Areas and addresses are paired by index, so both lists must have the same
                    // length. Two links read "0,0,50,13=a;60,0,90,13=b".
                    CString links;
                    for (size_t i = 0; i < control->GetLinkRects().size(); ++i)
                        links += (i ? L";" : L"") + RectText(control->GetLinkRects()[i]) + L"=" +
                                 control->GetLinkUrls()[i];
                    // This is the caption of the control's direct parent, so a control nested in a
                    // child window reports that window's caption, not the dialog's.
                    wchar_t caption[128] = {};
                    ::GetWindowTextW(::GetParent(child), caption, 128);
                    reinterpret_cast<Search*>(param)->report->AddLine(
                        L"htmlstatic", {{L"dialog", caption},
                                        {L"id", ProbeNumber(::GetDlgCtrlID(child))},
                                        {L"text", control->GetWindowText()},
                                        {L"links", links},
                                        {L"renders", ProbeNumber(control->GetRenderCount())}});
                    return TRUE;
                },
                param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
}

void AddTipLines(CProbeReport& report)
{
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    CPPToolTip& tip = frame->GetBalloonTip();
    // The tip and its links are left out without a tip window or while the last result is -2; the
    // balloonlink line below is still written.
    if (tip.GetSafeHwnd() && frame->GetLastBalloonResult() != -2)
    {
        CRect window;
        tip.GetWindowRect(&window);
        CString point;
        point.Format(L"%ld,%ld", frame->GetLastBalloonPoint().x, frame->GetLastBalloonPoint().y);
        report.AddLine(L"tip", {{L"result", ProbeNumber(frame->GetLastBalloonResult())},
                                {L"point", point},
                                {L"state", ProbeNumber(tip.GetState())},
                                {L"visible", ProbeNumber(tip.IsWindowVisible() ? 1 : 0)},
                                {L"window", ProbeNumber(reinterpret_cast<UINT_PTR>(tip.GetSafeHwnd()))},
                                {L"rect", RectText(window)},
                                {L"direction", ProbeNumber(tip.GetPlacement().direction)}});
        const std::vector<PPHtmlLink>& links = tip.GetDrawer().GetLinks();
        for (size_t i = 0; i < links.size(); ++i)
            report.AddLine(L"tiplink", {{L"index", ProbeNumber(static_cast<long long>(i))},
                                        {L"type", ProbeNumber(links[i].nTypeLink)},
                                        {L"target", links[i].sLinkValue},
                                        {L"rect", RectText(links[i].rcArea)}});
    }
    report.AddLine(L"balloonlink", {{L"last", frame->GetLastBalloonLink()}});
}
}

void RegisterHtmlTextProbe()
{
    // A second call returns at once, so the sections are not added twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddStaticLines);
    AddProbeSection(&AddTipLines);
    AddProbeOpener(L"QuilvernProbeTip", [](WPARAM, LPARAM) {
        CQuilvernApp* app = GetQuilvernApp();
        CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        POINT point{};
        if (frame)
            frame->ShowTrayBalloon(kProbeBalloonText, point);
    });
}
