#include "app/HtmlTextProbe.h"

#include "app/Probe.h"
#include "htmltext/XHTMLStatic.h"

namespace
{
CString RectText(const RECT& rect)
{
    CString text;
    text.Format(L"%ld,%ld,%ld,%ld", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

CString Number(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

void AddStaticLines(CProbeReport& report)
{
    struct Search
    {
        CProbeReport* report;
    } search = {&report};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND dialog, LPARAM param) -> BOOL {
            wchar_t className[16] = {};
            ::GetClassNameW(dialog, className, 16);
            if (wcscmp(className, L"#32770") != 0 || !::IsWindowVisible(dialog))
                return TRUE;
            ::EnumChildWindows(
                dialog,
                [](HWND child, LPARAM param) -> BOOL {
                    auto* control = dynamic_cast<CXHTMLStatic*>(CWnd::FromHandlePermanent(child));
                    if (!control)
                        return TRUE;
                    CString links;
                    for (size_t i = 0; i < control->GetLinkRects().size(); ++i)
                        links += (i ? L";" : L"") + RectText(control->GetLinkRects()[i]) + L"=" +
                                 control->GetLinkUrls()[i];
                    wchar_t caption[128] = {};
                    ::GetWindowTextW(::GetParent(child), caption, 128);
                    reinterpret_cast<Search*>(param)->report->AddLine(
                        L"htmlstatic", {{L"dialog", caption},
                                        {L"id", Number(::GetDlgCtrlID(child))},
                                        {L"text", control->GetWindowText()},
                                        {L"links", links},
                                        {L"renders", Number(control->GetRenderCount())}});
                    return TRUE;
                },
                param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
}

}

void RegisterHtmlTextProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddStaticLines);
}
