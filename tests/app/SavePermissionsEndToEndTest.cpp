// The real program under Wine saving files whose Unix mode holds execute bits: a copy of a
// Linux program edited in the hexadecimal editor (one byte typed over, written in place; one
// byte inserted, written through a new file), and a hidden shell script saved from the text
// editor and, modified again, from the hexadecimal editor it was switched to. Every save keeps
// the file's mode, read with stat from the Linux side, and its hidden attribute.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qvtest::PressKeys;
using qvtest::Type;
using qvtest::WaitFor;
using qvtest::WaitForDocument;
using qvtest::WaitForFrame;

class SavePermissionsEndToEndTest : public testing::Test
{
protected:
    SavePermissionsEndToEndTest() { qvtest::ClearProgramState(); }
    ~SavePermissionsEndToEndTest() override { qvtest::ClearProgramState(); }

    bool IsHidden(const CString& path) { return (::GetFileAttributesW(path) & FILE_ATTRIBUTE_HIDDEN) != 0; }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(SavePermissionsEndToEndTest, SavesInEitherEditorKeepTheFilesModeAndHiddenAttribute)
{
    const CString binary = dir / L"ls-copy";
    ASSERT_TRUE(::CopyFileW(L"Z:\\bin\\ls", binary, FALSE));
    ASSERT_TRUE(qvtest::SetUnixMode(binary, "755"));
    const std::string original = qvtest::ReadBytes(binary);
    ASSERT_GT(original.size(), 1u);
    const CString script = dir / L"run.sh";
    ASSERT_TRUE(qvtest::WriteBytes(script, "echo hi\n"));
    ASSERT_TRUE(qvtest::SetUnixMode(script, "750"));
    ASSERT_TRUE(::SetFileAttributesW(script, FILE_ATTRIBUTE_HIDDEN));

    ASSERT_TRUE(program.Start(L"ls-copy run.sh", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, binary, L"template", L"binary"));
    ASSERT_TRUE(WaitForDocument(program, script, L"active", L"1"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));

    // The script, saved from the text editor. Each save is read back once it is done: a
    // reader polling meanwhile would hold the file against the save's last rename.
    Type(window, L"#");
    ASSERT_TRUE(WaitForDocument(program, script, L"modified", L"1"));
    PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitForDocument(program, script, L"modified", L"0"));
    EXPECT_EQ("#echo hi\n", qvtest::ReadBytes(script));
    EXPECT_EQ("750", qvtest::UnixMode(script));
    EXPECT_TRUE(IsHidden(script));

    // Changed again and switched to the hexadecimal editor, which writes it as a new file.
    Type(window, L"#");
    ASSERT_TRUE(WaitForDocument(program, script, L"modified", L"1"));
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SWITCH_TO_HEX, 0);
    ASSERT_TRUE(WaitForDocument(program, script, L"template", L"binary"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitForDocument(program, script, L"modified", L"0"));
    EXPECT_EQ("##echo hi\n", qvtest::ReadBytes(script));
    EXPECT_EQ("750", qvtest::UnixMode(script));
    EXPECT_TRUE(IsHidden(script));

    // The program's first byte typed over: written in place.
    qvtest::ActivateNextDocument(window);
    ASSERT_TRUE(WaitForDocument(program, binary, L"active", L"1"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Type(window, L"41");
    ASSERT_TRUE(WaitForDocument(program, binary, L"caret", L"1"));
    ASSERT_TRUE(WaitForDocument(program, binary, L"modified", L"1"));
    PressKeys(window, {VK_CONTROL, 'S'});
    std::string expected = "\x41" + original.substr(1);
    ASSERT_TRUE(WaitForDocument(program, binary, L"modified", L"0"));
    EXPECT_EQ(expected, qvtest::ReadBytes(binary));
    EXPECT_EQ("755", qvtest::UnixMode(binary));

    // A byte inserted after it, the insert question answered Yes: the longer data goes into a
    // new file that takes the program's place.
    PressKeys(window, {VK_INSERT});
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(WaitForDocument(program, binary, L"insert", L"1"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Type(window, L"77");
    ASSERT_TRUE(WaitForDocument(program, binary, L"modified", L"1"));
    PressKeys(window, {VK_CONTROL, 'S'});
    expected = "\x41\x77" + original.substr(1);
    ASSERT_TRUE(WaitForDocument(program, binary, L"modified", L"0"));
    EXPECT_EQ(expected, qvtest::ReadBytes(binary));
    EXPECT_EQ("755", qvtest::UnixMode(binary));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
    ::SetFileAttributesW(script, FILE_ATTRIBUTE_NORMAL);
}
