// The real program under Wine, used the way a new user meets it first, with keys and clicks
// through the system's input: Ctrl+S saves the document after Find All once a click on the
// text or its tab took the keyboard back from the results, the Search bar's box takes a
// click, typing and Enter, the caption names the active document, a change of line ends
// alone can be saved, and a maximised window comes back maximised.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using qvtest::ClickAt;
using qvtest::ClientCentre;
using qvtest::FindDescendant;
using qvtest::PressKeys;
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::Type;
using qvtest::WaitFor;
using qvtest::WaitForDocument;
using qvtest::WaitForFrame;
using qvtest::WaitForReport;

const wchar_t kFindPane[] = L"pane:33067";
const wchar_t kResultsPane[] = L"pane:33072";

bool WaitForSavedBytes(const CString& path, const std::string& bytes)
{
    return WaitFor([&] { return qvtest::ReadBytes(path) == bytes; });
}

// The centre of the active document's tab on the screen, from the probe.
POINT ActiveTabCentre(qvtest::QuilvernProcess& program)
{
    const ProbeReport report = program.Probe();
    const ProbeRecord* tab = report.Find(L"tab", L"active", L"1");
    RECT rect{};
    if (!tab || swscanf(tab->Get(L"rect").GetString(), L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right,
                        &rect.bottom) != 4)
    {
        ADD_FAILURE() << "no active tab";
        return POINT{};
    }
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

CString ActivePath(const ProbeReport& report)
{
    const ProbeRecord* active = report.Find(L"document", L"active", L"1");
    return active ? active->Get(L"path") : CString();
}

class FirstUseEndToEndTest : public testing::Test
{
protected:
    FirstUseEndToEndTest() { qvtest::ClearProgramState(); }
    ~FirstUseEndToEndTest() override { qvtest::ClearProgramState(); }

    // Starts the program on the files of the scratch folder and waits until its document
    // view has the keyboard; the main window, or nullptr.
    HWND Start(const wchar_t* arguments)
    {
        if (!program.Start(arguments, dir.Path()))
            return nullptr;
        HWND window = program.WaitUntilStarted();
        if (window && !WaitForFrame(program, L"focus", L"view"))
            ADD_FAILURE() << "the document view did not get the keyboard at start";
        return window;
    }
    void Stop()
    {
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(FirstUseEndToEndTest, SaveKeySavesTheDocumentAfterFindAllOnceAClickTookTheKeyboardBack)
{
    const CString path = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "alpha beta\r\nbeta gamma\r\n"));
    HWND window = Start(L"a.txt");
    ASSERT_NE(nullptr, window);
    HWND view = qvtest::FocusForInput(window);
    ASSERT_NE(nullptr, view);

    PressKeys(window, {VK_CONTROL, 'F'});
    ASSERT_TRUE(WaitForFrame(program, L"focus", kFindPane));
    HWND findBox = FindDescendant(window, L"ComboBox", IDC_FIND_TEXT);
    ASSERT_TRUE(WaitFor([&] { return ::IsChild(findBox, qvtest::FocusForInput(window)) != FALSE; }));
    Type(window, L"beta");
    HWND findAll = FindDescendant(window, L"Button", IDC_FIND_ALL);
    ASSERT_NE(nullptr, findAll);
    ASSERT_TRUE(WaitFor([findAll] { return ::IsWindowEnabled(findAll) != FALSE; }));
    ClickAt(findAll, ClientCentre(findAll));
    HWND count = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 15000);
    ASSERT_NE(nullptr, count);
    PressKeys(count, {VK_RETURN});

    // Find All shows its results, with the keyboard in their list.
    EXPECT_TRUE(WaitForFrame(program, L"focus", kResultsPane));
    EXPECT_TRUE(WaitForReport(program, [](const ProbeReport& report) {
        const ProbeRecord* pane = report.Find(L"pane", L"id", L"33072");
        return pane && pane->Get(L"visible") == L"1";
    }));

    // A click in the text gives it the keyboard: what is typed and Ctrl+S reach the document
    // (the click lands below the text: the caret goes to the end of the last line).
    ClickAt(view, ClientCentre(view));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Type(window, L"X");
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(WaitForSavedBytes(path, "alpha beta\r\nbeta gammaX\r\n")) << qvtest::ReadBytes(path);
    EXPECT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    EXPECT_EQ(nullptr, qvtest::FindDialogOf(program.ProcessId(), L"Save As"));

    // So does a click on the document's tab.
    PressKeys(window, {VK_CONTROL, 'F'});
    ASSERT_TRUE(WaitForFrame(program, L"focus", kFindPane));
    ClickAt(::GetDesktopWindow(), ActiveTabCentre(program));
    EXPECT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Stop();
}

TEST_F(FirstUseEndToEndTest, SearchBoxTakesAClickTypingAndEnterWhileTheTextStaysAsItWas)
{
    const CString path = dir / L"a.txt";
    const std::string text = "one\r\ntwo needle\r\nthree\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    HWND window = Start(L"a.txt");
    ASSERT_NE(nullptr, window);
    HWND box = FindDescendant(window, L"ComboBox", ID_FIND_BOX);
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(WaitFor([box] { return ::IsWindowEnabled(box) != FALSE; }));

    ClickAt(box, POINT{8, ClientCentre(box).y});
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"findbox"));
    // Select All and the typed word stay in the box.
    PressKeys(window, {VK_CONTROL, 'A'});
    Type(window, L"needle");
    PressKeys(window, {VK_RETURN});
    EXPECT_TRUE(WaitForDocument(program, path, L"line", L"1"));
    EXPECT_TRUE(WaitForDocument(program, path, L"modified", L"0"));

    // Esc goes back to the text.
    PressKeys(window, {VK_ESCAPE});
    EXPECT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Stop();
    EXPECT_EQ(text, qvtest::ReadBytes(path));
}

TEST_F(FirstUseEndToEndTest, CaptionNamesTheActiveDocumentAtEveryActivationAndClose)
{
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        ASSERT_TRUE(qvtest::WriteBytes(dir / name, "text\r\n"));
    HWND window = Start(L"a.txt b.txt c.txt");
    ASSERT_NE(nullptr, window);
    const auto captionNamesTheActive = [](const ProbeReport& report) {
        const std::vector<ProbeRecord> frames = report.OfKind(L"frame");
        const CString active = ActivePath(report);
        return !active.IsEmpty() && !frames.empty() && frames.front().Get(L"caption") == L"Quilvern - [" + active + L"]";
    };
    EXPECT_TRUE(WaitForReport(program, captionNamesTheActive));
    EXPECT_EQ(dir / L"c.txt", ActivePath(program.Probe()));

    // Ctrl+Tab, twice.
    CString before = dir / L"c.txt";
    for (int press = 0; press < 2; ++press)
    {
        PressKeys(window, {VK_CONTROL, VK_TAB});
        EXPECT_TRUE(WaitForReport(program, [&](const ProbeReport& report) {
            return ActivePath(report) != before && captionNamesTheActive(report);
        })) << "press " << press;
        before = ActivePath(program.Probe());
    }

    // A click on a tab, then Ctrl+F4 closes the active document.
    ClickAt(::GetDesktopWindow(), ActiveTabCentre(program));
    PressKeys(window, {VK_CONTROL, VK_F4});
    EXPECT_TRUE(WaitForReport(program, [&](const ProbeReport& report) {
        return report.OfKind(L"document").size() == 2 && captionNamesTheActive(report);
    }));
    Stop();
}

TEST_F(FirstUseEndToEndTest, LineEndChangeAloneMarksTheDocumentModifiedAndSaves)
{
    const CString path = dir / L"unix.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "one\ntwo\n"));
    HWND window = Start(L"unix.txt");
    ASSERT_NE(nullptr, window);

    ::PostMessageW(window, WM_COMMAND, ID_LINE_ENDS_DOS, 0);
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(WaitForSavedBytes(path, "one\r\ntwo\r\n"));
    EXPECT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    Stop();
}

TEST_F(FirstUseEndToEndTest, MaximisedWindowComesBackMaximised)
{
    HWND window = Start(L"");
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(::IsZoomed(window));
    ::ShowWindowAsync(window, SW_MAXIMIZE);
    ASSERT_TRUE(WaitFor([window] { return ::IsZoomed(window) != FALSE; }));
    Stop();

    qvtest::QuilvernProcess again;
    ASSERT_TRUE(again.Start(L"", dir.Path()));
    window = again.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(::IsZoomed(window));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit(30000));
}
