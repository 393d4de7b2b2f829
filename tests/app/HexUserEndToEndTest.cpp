// The hexadecimal editor as a user meets it, on the real program under Wine with keys through
// the system's input: Delete removing the byte at the caret, Shift+arrows selecting whole
// bytes, Undo and Redo showing the bytes they change, a key that changes nothing saying why
// in the status bar, the insert question taking the keyboard with Yes proposed; a list of
// byte values found as the bytes from the find pane and by Find Next; Save As of a new
// binary file proposing a binary name that a typed path replaces (and of a text document);
// Go To Offset keeping its base, and the scroll thumb of a long file long enough to see.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/HexEditRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qvtest::PressKeys;
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::Type;
using qvtest::WaitFor;
using qvtest::WaitForDocument;
using qvtest::WaitForFrame;

// 4 KB whose byte i is i mod 256: 256 rows of 16, more than a page.
std::string CountingBytes(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

CString LoadText(UINT id)
{
    return CString(MAKEINTRESOURCEW(id));
}

class HexUserEndToEndTest : public testing::Test
{
protected:
    HexUserEndToEndTest() { qvtest::ClearProgramState(); }
    ~HexUserEndToEndTest() override { qvtest::ClearProgramState(); }

    HWND Start(const wchar_t* arguments)
    {
        if (!program.Start(arguments, dir.Path()))
            return nullptr;
        return program.WaitUntilStarted();
    }
    void Stop()
    {
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    CString Field(const CString& path, const wchar_t* field)
    {
        const ProbeReport report = program.Probe();
        const ProbeRecord* doc = report.Find(L"document", L"path", path);
        return doc ? doc->Get(field) : CString(L"<no document>");
    }
    // The first line of the status bar (its message pane).
    CString StatusText()
    {
        const ProbeReport report = program.Probe();
        const ProbeRecord* bar = report.Find(L"statusbar", L"visible", L"1");
        return bar ? bar->Get(L"text") : CString();
    }
    // The hexadecimal view's window: the focus while the document has it.
    HWND ViewWindow(HWND window)
    {
        if (!WaitForFrame(program, L"focus", L"view"))
            return nullptr;
        return qvtest::FocusForInput(window);
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(HexUserEndToEndTest, KeysDeleteSelectUndoAndSayWhyTheyChangeNothing)
{
    const CString path = dir / L"data.bin";
    const std::string data = CountingBytes(4096);
    ASSERT_TRUE(qvtest::WriteBytes(path, data));
    HWND window = Start(L"data.bin");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, path, L"template", L"binary"));
    ASSERT_NE(nullptr, ViewWindow(window));

    // Shift+Right four times in the hexadecimal column selects four bytes, as in the other.
    for (int i = 0; i < 4; ++i)
        PressKeys(window, {VK_SHIFT, VK_RIGHT});
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"0-4"));
    EXPECT_EQ(CString(L"4"), Field(path, L"caret"));
    PressKeys(window, {VK_SHIFT, VK_LEFT});
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"0-3"));

    // Typing at the end in overwrite mode changes nothing, and the status bar says why.
    PressKeys(window, {VK_CONTROL, VK_END});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"4096"));
    Type(window, L"4");
    EXPECT_TRUE(WaitFor([&] { return StatusText() == LoadText(IDS_HEX_END_NEEDS_INSERT); })) << StatusText().GetString();
    EXPECT_EQ(CString(L"4096"), Field(path, L"length"));
    EXPECT_EQ(CString(L"0"), Field(path, L"modified"));
    // Delete there: overwrite mode keeps the size, said so too.
    PressKeys(window, {VK_DELETE});
    EXPECT_TRUE(WaitFor([&] { return StatusText() == LoadText(IDS_HEX_DELETE_NEEDS_INSERT); }))
        << StatusText().GetString();

    // Insert: the question has the keyboard, Yes proposed; Enter answers it.
    PressKeys(window, {VK_INSERT});
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    EXPECT_TRUE(WaitFor([&] { return qvtest::FocusOf(window) == ::GetDlgItem(question, IDYES); }));
    HWND yes = ::GetDlgItem(question, IDYES);
    EXPECT_EQ(static_cast<LONG>(BS_DEFPUSHBUTTON), ::GetWindowLongW(yes, GWL_STYLE) & BS_TYPEMASK) << "Yes is proposed";
    PressKeys(question, {VK_RETURN});
    ASSERT_TRUE(WaitForDocument(program, path, L"insert", L"1"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));

    // Delete without a selection removes the byte at the caret.
    PressKeys(window, {VK_CONTROL, VK_HOME});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"0"));
    PressKeys(window, {VK_DELETE});
    ASSERT_TRUE(WaitForDocument(program, path, L"length", L"4095"));
    EXPECT_NE(LoadText(IDS_HEX_DELETE_NEEDS_INSERT), StatusText()) << "a key that did something takes it away";

    // Undo from the end of the data brings the page back to the byte it restores; Redo too.
    PressKeys(window, {VK_CONTROL, VK_END});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"4095"));
    ASSERT_NE(CString(L"0"), Field(path, L"top"));
    PressKeys(window, {VK_CONTROL, 'Z'});
    ASSERT_TRUE(WaitForDocument(program, path, L"length", L"4096"));
    EXPECT_TRUE(WaitForDocument(program, path, L"top", L"0"));
    EXPECT_EQ(CString(L"0"), Field(path, L"caret"));
    PressKeys(window, {VK_CONTROL, VK_END});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"4096"));
    PressKeys(window, {VK_CONTROL, 'Y'});
    ASSERT_TRUE(WaitForDocument(program, path, L"length", L"4095"));
    EXPECT_TRUE(WaitForDocument(program, path, L"top", L"0"));

    // The file on disk holds what the keys left.
    PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    EXPECT_TRUE(WaitFor([&] { return qvtest::ReadBytes(path) == data.substr(1); }));
    Stop();
}

TEST_F(HexUserEndToEndTest, AListOfByteValuesFindsTheBytesFromThePaneAndFindNext)
{
    // The values as text come first; the bytes themselves at 0x1000 and 0x1800.
    std::string data(8192, '\0');
    data.replace(16, 11, "DE AD BE EF");
    data.replace(0x1000, 4, "\xDE\xAD\xBE\xEF");
    data.replace(0x1800, 4, "\xDE\xAD\xBE\xEF");
    const CString path = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, data));
    HWND window = Start(L"data.bin");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, path, L"template", L"binary"));
    ASSERT_NE(nullptr, ViewWindow(window));

    PressKeys(window, {VK_CONTROL, 'F'});
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"pane:33067"));
    HWND findText = qvtest::FindDescendant(window, L"ComboBox", IDC_FIND_TEXT);
    ASSERT_NE(nullptr, findText);
    ASSERT_TRUE(WaitFor([&] { return ::IsChild(findText, qvtest::FocusForInput(window)) != FALSE; }));
    Type(window, L"de ad be ef");
    // The label says the text is read as bytes.
    HWND label = ::GetDlgItem(::GetParent(findText), IDC_FIND_TEXT_LABEL);
    EXPECT_TRUE(WaitFor([&] {
        wchar_t text[64] = {};
        ::GetWindowTextW(label, text, 64);
        return LoadText(IDS_FIND_LABEL_BYTES) == text;
    }));
    // Enter presses Next: the first bytes are selected, not the text.
    PressKeys(window, {VK_RETURN});
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"4096-4100"));

    // F3 in the bytes finds the next ones.
    ::SetForegroundWindow(window);
    PressKeys(window, {VK_ESCAPE});
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    PressKeys(window, {VK_F3});
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"6144-6148"));

    // Values that are not there are named in the message.
    PressKeys(window, {VK_CONTROL, 'F'});
    ASSERT_TRUE(WaitFor([&] { return ::IsChild(findText, qvtest::FocusForInput(window)) != FALSE; }));
    ::SendMessageW(findText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Type(window, L"01 02 03");
    PressKeys(window, {VK_RETURN});
    HWND message = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, message);
    wchar_t text[256] = {};
    ::GetDlgItemTextW(message, 0xFFFF, text, 256);
    CString expected;
    expected.Format(LoadText(IDS_FIND_CANNOT_FIND_BYTES), L"01 02 03");
    EXPECT_EQ(expected, CString(text));
    PressKeys(message, {VK_RETURN});
    Stop();
}

TEST_F(HexUserEndToEndTest, SaveAsProposesTheDocumentsKindOfNameSelectedAndATypedPathReplacesIt)
{
    HWND window = Start(L"");
    ASSERT_NE(nullptr, window);

    // A new binary file of 16 bytes.
    ::PostMessageW(window, WM_COMMAND, ID_FILE_NEW_BINARY, 0);
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    ASSERT_TRUE(::SetDlgItemTextW(question, IDC_INPUT_VALUE, L"16"));
    ::PostMessageW(question, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) {
        const ProbeRecord* doc = r.Find(L"document", L"template", L"binary");
        return doc && doc->Get(L"active") == L"1";
    }));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));

    // Save As proposes a binary name, selected: the path typed replaces it.
    const CString target = dir / L"newbin.bin";
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Save As", 15000);
    ASSERT_NE(nullptr, dialog);
    // Another program reads an edit's text by asking for it.
    auto textOf = [](HWND edit) {
        wchar_t text[MAX_PATH] = {};
        ::SendMessageW(edit, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
        return CString(text);
    };
    HWND name = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        name = qvtest::FocusOf(window);
        return ::IsChild(dialog, name) && textOf(name).Right(4).CompareNoCase(L".bin") == 0;
    })) << "the name proposed has the binary type's extension";
    const CString proposed = textOf(name);
    DWORD selStart = 0;
    DWORD selEnd = 0;
    ::SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(0u, selStart);
    EXPECT_EQ(static_cast<DWORD>(proposed.GetLength()), selEnd) << "the proposed name is selected whole";
    Type(window, target);
    PressKeys(dialog, {VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }));
    EXPECT_TRUE(WaitFor([&] { return qvtest::ReadBytes(target) == std::string(16, '\0'); }));
    EXPECT_TRUE(WaitForDocument(program, target, L"modified", L"0"));

    // A text document's Save As: the typed path replaces the proposed name as well.
    ::PostMessageW(window, WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) {
        const ProbeRecord* active = r.Find(L"document", L"active", L"1");
        return active && active->Get(L"template") == L"text";
    }));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Type(window, L"typed");
    const CString textTarget = dir / L"notes.txt";
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Save As", 15000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(WaitFor([&] { return ::IsChild(dialog, qvtest::FocusOf(window)) != FALSE; }));
    Type(window, textTarget);
    PressKeys(dialog, {VK_RETURN});
    // The text as typed (with the line end a new document's last line may carry).
    EXPECT_TRUE(WaitFor([&] { return qvtest::ReadBytes(textTarget).rfind("typed", 0) == 0; }))
        << qvtest::ReadBytes(textTarget);
    Stop();
}

TEST_F(HexUserEndToEndTest, GoToOffsetKeepsItsBaseAndALongFilesThumbIsLongEnoughToSee)
{
    const CString path = dir / L"large.bin";
    ASSERT_TRUE(qvtest::MakeSparseFile(path, 300ull * 1024 * 1024));
    HWND window = Start(L"large.bin");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, path, L"template", L"binary"));
    HWND view = ViewWindow(window);
    ASSERT_NE(nullptr, view);

    // The thumb is at least as long as the system's thumb of a bar is wide, at the top of
    // the file and at its end.
    const int least = ::GetSystemMetrics(SM_CYVTHUMB) - 1;
    auto thumb = [&] { return _wtoi(Field(path, L"thumb")); };
    ASSERT_TRUE(WaitFor([&] { return thumb() > 0; }));
    EXPECT_GE(thumb(), least);
    PressKeys(window, {VK_CONTROL, VK_END});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"314572800"));
    EXPECT_GE(thumb(), least);

    // Go To Offset in hexadecimal; the next time it opens in hexadecimal again.
    PressKeys(window, {VK_CONTROL, 'G'});
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Go To Offset", 10000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_GOTOPOS_DECIMAL));
    qvtest::ClickAt(::GetDlgItem(dialog, IDC_GOTOPOS_HEX), POINT{4, 4});
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(::GetDlgItem(dialog, IDC_GOTOPOS_HEX_VALUE)) != FALSE; }));
    ::SetDlgItemTextW(dialog, IDC_GOTOPOS_HEX_VALUE, L"00001000");
    PressKeys(dialog, {VK_RETURN});
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"4096"));
    PressKeys(window, {VK_CONTROL, 'G'});
    dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Go To Offset", 10000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_GOTOPOS_HEX));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, IDC_GOTOPOS_HEX_VALUE)));
    PressKeys(dialog, {VK_ESCAPE});
    EXPECT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Stop();
}
