// The real program under Wine, typed into: "Documents not saved" on WM_CLOSE saves what Save
// All says and the program ends; a file rewritten by another program is offered for
// reloading within the 5-second check, and Yes reloads it before the user goes on typing.
#include "AppTestSupport.h"
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::FindDialogOf;
using qvtest::Type;
using qvtest::WaitForDialogOf;
using qvtest::WaitForDocument;

constexpr wchar_t kSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

// WM_CLOSE, then Save All in "Documents not saved"; the program's exit code.
int CloseWithSaveAll(qvtest::QuilvernProcess& program)
{
    program.Close();
    HWND dialog = WaitForDialogOf(::GetProcessId(program.Process()), L"Documents not saved", 15000);
    EXPECT_NE(nullptr, dialog);
    if (dialog)
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 1008)));
    return program.WaitForExit(30000);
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

TEST_F(LifecycleEndToEndTest, TwoTypedFilesAreSavedBySaveAllAndTheProgramEnds)
{
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(qvtest::StartWithTwoTypedFiles(program, dir.Path()));

    EXPECT_EQ(0, CloseWithSaveAll(program));
    EXPECT_EQ("A:alpha\r\n", qvtest::ReadBytes(a));
    EXPECT_EQ("B:beta\r\n", qvtest::ReadBytes(b));
}

TEST_F(LifecycleEndToEndTest, FileChangedByAnotherProgramIsOfferedWithinTenSecondsAndReloaded)
{
    const CString path = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "first\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    apptest::RewriteLater(path, "new text\r\n", 30);
    HWND question = WaitForDialogOf(::GetProcessId(program.Process()), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    wchar_t text[1024] = {};
    ::GetDlgItemTextW(question, 1701, text, _countof(text));
    EXPECT_NE(nullptr, wcsstr(text, path)) << CStringA(text).GetString();
    EXPECT_NE(nullptr, wcsstr(text, L"modified by other application")) << CStringA(text).GetString();
    ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(question, IDYES)));
    for (int i = 0; i < 50 && FindDialogOf(::GetProcessId(program.Process()), L"Quilvern"); ++i)
        ::Sleep(100);
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"0"));

    Type(window, L"X");
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    EXPECT_EQ(0, CloseWithSaveAll(program));
    EXPECT_EQ("Xnew text\r\n", qvtest::ReadBytes(path));
}
