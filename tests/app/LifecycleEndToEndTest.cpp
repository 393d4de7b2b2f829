// The real program under Wine: a file rewritten by another program is offered for reloading
// within the 5-second check; Yes reloads it, and a program with nothing modified then ends on
// WM_CLOSE without "Documents not saved".
#include "AppTestSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
constexpr wchar_t kSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

struct SFoundWindow
{
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

// A visible dialog of the process with that caption, else nullptr.
HWND FindDialogOf(DWORD processId, const wchar_t* caption)
{
    SFoundWindow search{processId, caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SFoundWindow*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t className[32] = {}, text[256] = {};
            ::GetClassNameW(window, className, _countof(className));
            ::GetWindowTextW(window, text, _countof(text));
            if (owner == s->processId && ::IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 &&
                wcscmp(text, s->caption) == 0)
            {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForDialogOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs)
{
    const DWORD end = ::GetTickCount() + timeoutMs;
    HWND found = nullptr;
    while (!(found = FindDialogOf(processId, caption)) && ::GetTickCount() < end)
        ::Sleep(100);
    return found;
}

class LifecycleEndToEndTest : public testing::Test
{
protected:
    LifecycleEndToEndTest()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
        ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    }
    ~LifecycleEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

    qvtest::ScratchDir dir;
};
}

TEST_F(LifecycleEndToEndTest, FileChangedByAnotherProgramIsOfferedWithinTenSecondsAndReloaded)
{
    const CString path = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "first\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());

    apptest::RewriteLater(path, "X\r\nwritten by another program\r\n", 30);
    HWND question = WaitForDialogOf(::GetProcessId(program.Process()), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    wchar_t text[1024] = {};
    ::GetDlgItemTextW(question, 1701, text, _countof(text));
    EXPECT_NE(nullptr, wcsstr(text, path)) << CStringA(text).GetString();
    EXPECT_NE(nullptr, wcsstr(text, L"modified by other application")) << CStringA(text).GetString();
    ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(question, IDYES)));

    // Reloaded: two lines, not modified; nothing to save, so the close asks nothing.
    qvtest::ProbeReport report;
    for (int i = 0; i < 50; ++i, ::Sleep(100))
    {
        report = program.Probe();
        if (report.complete && !FindDialogOf(::GetProcessId(program.Process()), L"Quilvern"))
            break;
    }
    const qvtest::ProbeRecord* document = report.Find(L"document", L"path", path);
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(CString(L"0"), document->Get(L"modified"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
    EXPECT_EQ(nullptr, FindDialogOf(::GetProcessId(program.Process()), L"Documents not saved"));
    EXPECT_EQ("X\r\nwritten by another program\r\n", qvtest::ReadBytes(path));
}
