// The real program under Wine with the probe's file-field dialog: a missing folder is
// refused with the program's prompt, the folder field's button opens the system folder
// browser on the typed folder, the icon button runs the system icon picker, and OK reports
// the parsed names.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr wchar_t kCaption[] = L"Quilvern File Fields";
constexpr int kFolderField = 1001;
constexpr int kChangeIcon = 1005;

// Every visible dialog of the process, except the ones given.
HWND WaitForOtherDialog(DWORD processId, const std::vector<HWND>& except, DWORD timeoutMs = 15000)
{
    struct SSearch
    {
        DWORD processId;
        const std::vector<HWND>* except;
        HWND found;
    };
    const DWORD end = ::GetTickCount() + timeoutMs;
    for (;;)
    {
        SSearch search{processId, &except, nullptr};
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<SSearch*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                wchar_t className[32] = {};
                ::GetClassNameW(window, className, _countof(className));
                if (owner != s->processId || !::IsWindowVisible(window) || wcscmp(className, L"#32770") != 0)
                    return TRUE;
                for (HWND known : *s->except)
                    if (known == window)
                        return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found || static_cast<LONG>(::GetTickCount() - end) > 0)
            return search.found;
        ::Sleep(100);
    }
}

// The texts of a window's children, one after the other.
CString ChildTexts(HWND window)
{
    CString all;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t text[1024] = {};
            ::GetWindowTextW(child, text, _countof(text));
            *reinterpret_cast<CString*>(param) += CString(text) + L"\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

bool WaitGone(HWND window)
{
    return qvtest::WaitFor([&] { return !::IsWindow(window) || !::IsWindowVisible(window); });
}

// The probe's "fileedit" line once the field has the value, or the last one seen.
qvtest::ProbeRecord WaitForFileEdit(qvtest::QuilvernProcess& program, const wchar_t* field, const CString& value)
{
    const std::vector<qvtest::ProbeRecord> lines =
        qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& report) {
            const std::vector<qvtest::ProbeRecord> found = report.OfKind(L"fileedit");
            return !found.empty() && found.front().Get(field) == value;
        }).OfKind(L"fileedit");
    return lines.empty() ? qvtest::ProbeRecord() : lines.front();
}
}

TEST(FileEditEndToEnd, TheFieldsBrowseRefuseAMissingFolderAndReportTheirNames)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = ::GetProcessId(program.Process());
    ASSERT_EQ(1, ::SendMessageW(main, ::RegisterWindowMessageW(L"QuilvernProbeFileEdit"), 0, 0));
    HWND dialog = qvtest::WaitForDialogOf(pid, kCaption, 15000);
    ASSERT_NE(nullptr, dialog);
    HWND folder = ::GetDlgItem(dialog, kFolderField);

    // A missing folder: the prompt, and the dialog stays.
    const CString missing = dir.Path() + L"\\no such folder";
    ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(missing)));
    Press(dialog, IDOK);
    HWND prompt = WaitForOtherDialog(pid, {dialog});
    ASSERT_NE(nullptr, prompt);
    const CString promptText = ChildTexts(prompt);
    // The folder field's names end in a backslash.
    EXPECT_NE(-1, promptText.Find(L"\"" + missing + L"\\\" does not exist.")) << CStringA(promptText).GetString();
    Press(prompt, IDOK);
    ASSERT_TRUE(WaitGone(prompt));
    EXPECT_TRUE(::IsWindowVisible(dialog));

    // The button at the folder field's right end: the browser opens on the typed folder.
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(system));
    RECT window{};
    ::GetWindowRect(folder, &window);
    POINT press{window.right - 6, (window.top + window.bottom) / 2};
    POINT release = press;
    ::ScreenToClient(folder, &release);
    ::PostMessageW(folder, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
    ::PostMessageW(folder, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    HWND browser = WaitForOtherDialog(pid, {dialog, prompt});
    ASSERT_NE(nullptr, browser);
    Press(browser, IDOK);
    ASSERT_TRUE(WaitGone(browser));
    const CString chosen = CString(system) + L"\\";
    qvtest::ProbeRecord line = WaitForFileEdit(program, L"folder", chosen);
    EXPECT_EQ(chosen, line.Get(L"folder"));
    EXPECT_EQ(L"folder:1,folder:2", line.Get(L"codes"));
    EXPECT_EQ(L"0", line.Get(L"small"));
    EXPECT_EQ(L"15", line.Get(L"smallitems"));

    // The icon button: the system picker, accepted.
    // (Wine's picker may answer OK at once without showing a window.)
    Press(dialog, kChangeIcon);
    if (HWND picker = WaitForOtherDialog(pid, {dialog, prompt, browser}, 3000))
    {
        Press(picker, IDOK);
        ASSERT_TRUE(WaitGone(picker));
    }
    line = WaitForFileEdit(program, L"picker", L"ok");
    EXPECT_EQ(CString(system).MakeLower() + L"\\shell32.dll", CString(line.Get(L"iconpath")).MakeLower());
    EXPECT_EQ(L"0", line.Get(L"iconindex"));

    // OK closes the dialog; the probe keeps the parsed names.
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitGone(dialog));
    line = WaitForFileEdit(program, L"result", L"1");
    EXPECT_EQ(L"0", line.Get(L"open"));
    EXPECT_EQ(chosen, line.Get(L"foldernames"));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
    qvtest::ClearProgramState();
}
