// The real program with a template file of the test beside a copy of it: a shortcut and Tab
// in a C++ file expand the template, its variables asked in the dialog by keys, the caret at
// the template's mark; after "Always use these values" the next expansion asks nothing.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/res/FrameworkRes.h"

#include <gtest/gtest.h>

namespace
{
const char kTemplateFile[] = "\xEF\xBB\xBF\r\n<INFO>\r\nName=Test Templates\r\nDescription=\r\nFileTypes=cpp\r\n"
                             "LanguageID=\r\nLanguage=\r\n</INFO>\r\n\r\n<TEMPLATE>\r\nName=Greetings\\greet\r\n"
                             "Shortcut=greet\r\n\r\nHello #@who@#, #@kind{a,[b],c}@#!^$ done\r\n</TEMPLATE>\r\n";

// Posts a key to the window with the focus; the program's message loop makes its character.
void PostKey(HWND main, UINT vk)
{
    HWND focus = qvtest::FocusOf(main);
    ::PostMessageW(focus, WM_KEYDOWN, vk, 1);
    ::PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
}

class TemplatesEndToEndTest : public testing::Test
{
protected:
    TemplatesEndToEndTest()
    {
        qvtest::ClearProgramState();
        ::CreateDirectoryW(dir / L"prog", nullptr);
        ::CreateDirectoryW(dir / L"prog\\templates", nullptr);
        ::CopyFileW(qvtest::QuilvernProcess::ProgramPath(), dir / L"prog\\quilvern.exe", FALSE);
        qvtest::WriteBytes(dir / L"prog\\templates\\test.qvm", kTemplateFile);
        qvtest::WriteBytes(dir / L"a.cpp", "");
        program.SetProgram(dir / L"prog\\quilvern.exe");
    }
    ~TemplatesEndToEndTest() override { qvtest::ClearProgramState(); }

    // Types the shortcut and Tab into the active view.
    void TypeShortcutAndTab(HWND main)
    {
        qvtest::Type(main, L"greet");
        ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"1"));
        qvtest::PressKeys(main, {VK_TAB});
    }
    CString Line(const qvtest::ProbeReport& report, const wchar_t* field)
    {
        const qvtest::ProbeRecord* document = report.Find(L"document", L"path", dir / L"a.cpp");
        return document ? document->Get(field) : CString();
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(TemplatesEndToEndTest, TabExpandsAShortcutAskingItsVariablesOnce)
{
    ASSERT_TRUE(program.Start(L"a.cpp", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();
    TypeShortcutAndTab(main);

    HWND dialog = qvtest::WaitForDialogOf(pid, L"Code Template Variables", 15000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(::GetDlgItem(dialog, 1423), BM_GETCHECK, 0, 0));
    // Ticked without a click, which would take the focus from the grid.
    ::SendMessageW(::GetDlgItem(dialog, 1423), BM_SETCHECK, BST_CHECKED, 0);
    HWND grid = ::GetDlgItem(dialog, 1422);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == grid; }));
    qvtest::Type(main, L"A"); // opens the row's edit with the typed character
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) != grid; }));
    qvtest::Type(main, L"nn");
    PostKey(main, VK_RETURN); // the value taken, on to the next row
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == grid; }));
    PostKey(main, VK_RETURN); // the last row keeps its default and confirms
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));

    qvtest::Type(main, L"X");
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        return Line(report, L"column") == L"14";
    }));
    EXPECT_EQ(CString(L"0"), Line(program.Probe(), L"line"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("Hello Ann, b!X done", qvtest::ReadBytes(dir / L"a.cpp"));

    // Stored: the next expansion of the template asks nothing.
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS,
              key.Open(HKEY_CURRENT_USER,
                       CString(qvtest::kProgramSettingsKey) + L"\\CodeTemplates\\Variables\\Test Templates\\Greetings\\greet",
                       KEY_READ));
    DWORD flag = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryDWORDValue(L"NoPromptValues", flag));
    EXPECT_EQ(1u, flag);

    qvtest::Type(main, L" ");
    TypeShortcutAndTab(main);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        return Line(report, L"column") == L"28";
    }));
    EXPECT_EQ(nullptr, qvtest::FindDialogOf(pid, L"Code Template Variables"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("Hello Ann, b!X Hello Ann, b! done done", qvtest::ReadBytes(dir / L"a.cpp"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

namespace
{
const char kPlainFile[] = "\xEF\xBB\xBF\r\n<INFO>\r\nName=Plain\r\nDescription=\r\nFileTypes=cpp\r\n"
                          "LanguageID=\r\nLanguage=\r\n</INFO>\r\n\r\n<TEMPLATE>\r\nName=Folder\\hi\r\n"
                          "Shortcut=hi\r\n\r\nhi^$!\r\n</TEMPLATE>\r\n\r\n<TEMPLATE>\r\nName=top\r\n"
                          "Shortcut=top\r\n\r\ntop\r\n</TEMPLATE>\r\n";
}

TEST_F(TemplatesEndToEndTest, ThePaneListsTheTreeAndTheBarTheTemplatesOfTheDocument)
{
    // Only the plain file beside the copy.
    ::DeleteFileW(dir / L"prog\\templates\\test.qvm");
    qvtest::WriteBytes(dir / L"prog\\templates\\plain.qvm", kPlainFile);
    ASSERT_TRUE(program.Start(L"a.cpp", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);

    // The Code Templates Bar's list made the pane's tree, hidden.
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& shown) {
        return !shown.OfKind(L"templateitem").empty();
    }));
    qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", L"33071");
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(CString(L"0"), pane->Get(L"visible"));
    EXPECT_EQ(CString(L"1"), pane->Get(L"window"));
    std::vector<CString> items;
    for (const qvtest::ProbeRecord& item : report.OfKind(L"templateitem"))
        items.push_back(item.Get(L"path") + L" " + item.Get(L"kind"));
    EXPECT_EQ(std::vector<CString>({L" root", L"Plain file", L"Plain\\Folder folder", L"Plain\\Folder\\hi template",
                                    L"Plain\\top template"}),
              items);
    // The Code Templates Bar shows the file's templates, the folder's inline.
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"id", L"5277");
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(CString(L"1"), bar->Get(L"visible"));
    EXPECT_EQ(CString(L"34201:hi|34201:top"), bar->Get(L"controls"));

    // Ctrl+Shift+T's command shows the pane.
    ::PostMessageW(main, WM_COMMAND, 33071, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& shown) {
        const qvtest::ProbeRecord* line = shown.Find(L"pane", L"id", L"33071");
        return line && line->Get(L"visible") == L"1" && line->Get(L"wrapped") == L"1";
    }));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
