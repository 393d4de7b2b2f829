// Tools > Customize... in the real program: a shortcut assigned on the Keyboard page, a
// toolbar of the user made on the Toolbars page, the templates bar's folder rule changed on
// the Code Templates page, then "Close"; all of it shows at once and holds after a restart,
// where the new key runs its command through the frame's table.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{
constexpr DWORD kWait = 15000;
constexpr UINT kCustomize = 35001;
// The kit's pages and controls (kit/res/CustomizeRes.h) and the program's page (276).
constexpr int kToolbarsPage = 0;
constexpr int kKeyboardPage = 2;
constexpr int kTemplatesPage = 4;
constexpr int kNewToolbar = 9308;
constexpr int kToolbarName = 9306;
constexpr int kKeyCategory = 9380;
constexpr int kKeyCommands = 9381;
constexpr int kKeyBox = 9383;
constexpr int kAssign = 9386;
constexpr int kBarOnlyDocument = 1424;

HWND ShowPage(HWND sheet, int index)
{
    ::SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void Notify(HWND page, int id, WORD code)
{
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

bool ShowsMineAndTheKey(const qvtest::ProbeReport& report)
{
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"title", L"Mine");
    const qvtest::ProbeRecord* key = report.Find(L"shortcut", L"keys", L"Ctrl+Alt+K");
    return bar && bar->Get(L"visible") == L"1" && key && key->Get(L"command") == L"33071";
}

DWORD StoredTemplatesValue(LPCWSTR name)
{
    DWORD value = 0xDEADBEEF;
    DWORD size = sizeof(value);
    ::RegGetValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\CodeTemplates", name,
                   RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}
}

TEST(CustomizeEndToEnd, ShortcutToolbarAndTemplatesRuleHoldAfterARestart)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void)\r\n{\r\n\treturn 0;\r\n}\r\n"));
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        const DWORD pid = program.ProcessId();
        ::PostMessageW(main, WM_COMMAND, kCustomize, 0);
        HWND sheet = qvtest::WaitForDialogOf(pid, L"Customize", kWait);
        ASSERT_NE(nullptr, sheet);

        // Keyboard: Ctrl+Alt+K for the Code Templates Manager.
        HWND page = ShowPage(sheet, kKeyboardPage);
        ASSERT_NE(nullptr, page);
        ASSERT_NE(CB_ERR, ::SendMessageW(::GetDlgItem(page, kKeyCategory), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"View")));
        Notify(page, kKeyCategory, CBN_SELCHANGE);
        ASSERT_NE(LB_ERR, ::SendMessageW(::GetDlgItem(page, kKeyCommands), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"Code Templates Manager")));
        Notify(page, kKeyCommands, LBN_SELCHANGE);
        ::SendMessageW(::GetDlgItem(page, kKeyBox), HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        Notify(page, kAssign, BN_CLICKED);

        // Toolbars: New "Mine", named through the prompt.
        page = ShowPage(sheet, kToolbarsPage);
        ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(kNewToolbar, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, kNewToolbar)));
        HWND prompt = qvtest::WaitForDialogOf(pid, L"New Toolbar", kWait);
        ASSERT_NE(nullptr, prompt);
        ::SendMessageW(::GetDlgItem(prompt, kToolbarName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mine"));
        ::PostMessageW(prompt, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(prompt); }, kWait));

        // Code Templates: the bar shows the templates of every document.
        page = ShowPage(sheet, kTemplatesPage);
        ASSERT_NE(nullptr, page);
        ::SendMessageW(::GetDlgItem(page, kBarOnlyDocument), BM_SETCHECK, BST_UNCHECKED, 0);

        ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kWait));
        EXPECT_TRUE(qvtest::WaitForReport(program, ShowsMineAndTheKey, kWait));
        EXPECT_EQ(0u, StoredTemplatesValue(L"CodeTemplatesBar_OnlyShowTemplatesOfDocument"));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(qvtest::WaitForReport(program, ShowsMineAndTheKey, kWait));
        ASSERT_EQ(1, ::SendMessageW(main, ::RegisterWindowMessageW(L"QuilvernProbeKey"), 'K', FCONTROL | FALT));
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", L"33071");
            return pane && pane->Get(L"visible") == L"1";
        }, kWait));
        EXPECT_EQ(0u, StoredTemplatesValue(L"CodeTemplatesBar_OnlyShowTemplatesOfDocument"));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}
