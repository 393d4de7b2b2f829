// The real program under Wine, with real keys: a dialog or sheet opened over a document
// closes with Esc and gives the keyboard back to the document, which takes the next key
// without a click in the window first; one opened while the keyboard was in a pane gives it
// back to that pane.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "res/resource.h"

#include <gtest/gtest.h>

namespace
{
constexpr DWORD kFocusWait = 15000;
const wchar_t kFileBrowserPane[] = L"pane:33062";

class DialogFocusEndToEndTest : public testing::Test
{
protected:
    DialogFocusEndToEndTest() { qvtest::ClearProgramState(); }
    ~DialogFocusEndToEndTest() override { qvtest::ClearProgramState(); }

    // Opens the dialog of the command and closes it with Esc, as typed; whether it went.
    bool OpenAndEscape(UINT command, const wchar_t* caption)
    {
        ::PostMessageW(main, WM_COMMAND, command, 0);
        HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), caption, kFocusWait);
        if (!dialog || !qvtest::WaitFor([&] { return ::IsChild(dialog, qvtest::FocusOf(main)) != FALSE; }, kFocusWait))
        {
            ADD_FAILURE() << CStringA(caption).GetString() << " did not come with the keyboard";
            return false;
        }
        qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
        return qvtest::WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, kFocusWait);
    }

    qvtest::ScratchDir dir;
    const CString path = dir / L"a.txt";
    qvtest::QuilvernProcess program;
    HWND main = nullptr;
};
}

TEST_F(DialogFocusEndToEndTest, EscClosesEachDialogAndTheDocumentTakesTheNextKey)
{
    ASSERT_TRUE(qvtest::WriteBytes(path, "text\r\n"));
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    ASSERT_NE(nullptr, qvtest::FocusForInput(main));
    const struct
    {
        UINT command;
        const wchar_t* caption;
        WORD key;
    } cases[] = {
        {ID_EDIT_GOTO_LINE, L"Go To Line", 'A'},
        {ID_TOOLS_OPTIONS, L"Options", 'B'},
    };
    CString typed;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.caption).GetString());
        ASSERT_TRUE(OpenAndEscape(c.command, c.caption));
        EXPECT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view", kFocusWait));
        EXPECT_EQ(main, qvtest::ActiveOf(main));
        qvtest::PressKeysWhereTheyGo(main, {c.key});
        typed += static_cast<wchar_t>(c.key);
        CString column;
        column.Format(L"%d", typed.GetLength());
        EXPECT_TRUE(qvtest::WaitForDocument(program, path, L"column", column));
    }
    qvtest::PressKeysWhereTheyGo(main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(path) == "abtext\r\n"; }, kFocusWait))
        << qvtest::ReadBytes(path);
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}

TEST_F(DialogFocusEndToEndTest, ADialogOpenedFromAPaneGivesTheKeyboardBackToThePane)
{
    ASSERT_TRUE(qvtest::WriteBytes(path, "text\r\n"));
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    ASSERT_NE(nullptr, qvtest::FocusForInput(main));
    // The file browser stays docked in the window (a pane that slides out closes again once
    // the keyboard leaves it).
    ::PostMessageW(main, WM_COMMAND, ID_PANE_FILE_BROWSER, 0);
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", kFileBrowserPane));
    ASSERT_TRUE(OpenAndEscape(ID_TOOLS_OPTIONS, L"Options"));
    EXPECT_TRUE(qvtest::WaitForFrame(program, L"focus", kFileBrowserPane, kFocusWait));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}
