// The main menu worked from the keyboard in the real program, with the keys a user presses:
// Alt+F opens the File menu of the command bars and the access key of an item carries it out.
// X ends the program (its one document unmodified, nothing is asked and the file stays as it
// was); V shows the print preview.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string kMenuKeysText = "first line\r\nsecond line\r\n";

// Whether a menu of the process is open: the system shows each level of a menu as a window of
// its own class.
bool MenuIsOpen(DWORD processId)
{
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
         window = ::FindWindowExW(nullptr, window, L"#32768", nullptr))
    {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window))
            return true;
    }
    return false;
}

class MenuKeysEndToEndTest : public testing::Test
{
protected:
    MenuKeysEndToEndTest() { qvtest::ClearProgramState(); }
    ~MenuKeysEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    // The program on a saved text file, with the File menu opened by Alt+F; nullptr when it
    // did not get there.
    HWND StartWithFileMenuOpen()
    {
        if (!qvtest::WriteBytes(dir / L"words.txt", kMenuKeysText) || !program.Start(L"words.txt", dir.Path()))
            return nullptr;
        HWND main = program.WaitUntilStarted();
        if (!main || !qvtest::WaitForDocument(program, dir / L"words.txt", L"modified", L"0"))
            return nullptr;
        qvtest::PressKeys(main, {VK_MENU, 'F'});
        return qvtest::WaitFor([&] { return MenuIsOpen(program.ProcessId()); }) ? main : nullptr;
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};

TEST_F(MenuKeysEndToEndTest, AltFThenXEndsTheProgram)
{
    HWND main = StartWithFileMenuOpen();
    ASSERT_NE(nullptr, main);
    qvtest::PressKeys(main, {'X'});
    EXPECT_EQ(0, program.WaitForExit(30000));
    EXPECT_EQ(kMenuKeysText, qvtest::ReadBytes(dir / L"words.txt"));
}

TEST_F(MenuKeysEndToEndTest, AltFThenVShowsThePrintPreview)
{
    HWND main = StartWithFileMenuOpen();
    ASSERT_NE(nullptr, main);
    qvtest::PressKeys(main, {'V'});
    EXPECT_TRUE(qvtest::WaitForReport(
        program, [](const qvtest::ProbeReport& report) { return report.Find(L"preview", L"shown", L"1") != nullptr; },
        30000));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}
}
