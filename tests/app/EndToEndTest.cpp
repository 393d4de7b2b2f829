// The real program started under Wine: the files of its command line, its start-up trace, the
// early options, the running-instance mutex, the exit code, the docking panes the View
// commands show, and the text view typing, undoing, saving and finding.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "app/ElevatedCopy.h"
#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

namespace
{
using qvtest::NumberedLines;

// The pane's line of a report that satisfies the condition, asked until it does.
qvtest::ProbeRecord WaitForPane(qvtest::QuilvernProcess& program, const wchar_t* id,
                                const std::function<bool(const qvtest::ProbeRecord&)>& ready)
{
    // This holds the newest record of the pane, not only a matching one. After the time runs out
    // the caller gets the last state seen, so a failed EXPECT shows what the pane really reported;
    // a pane that was not reported at all gives an empty record.
    qvtest::ProbeRecord last;
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000); ::GetTickCount64() < end; ::Sleep(100))
    {
        const qvtest::ProbeReport report = program.Probe();
        if (const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", id))
        {
            // The record is copied out because the report it was found in ends with this pass of
            // the loop.
            last = *pane;
            if (ready(last))
                break;
        }
    }
    return last;
}

// gtest builds a new fixture for each test, so each one starts from cleared per-user state and its
// own scratch folder. A program object declared in a test body is destroyed before the fixture, so
// the settings key is deleted after that object has gone. A test that needs certain settings has
// to write them in its body, after the constructor's clearing and before Start.
class EndToEndTest : public testing::Test
{
protected:
    EndToEndTest() { qvtest::ClearProgramState(); }
    ~EndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};

TEST_F(EndToEndTest, OpensTheCommandLineFilesAtTheirPositions)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"d b", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"d b\\b.txt", NumberedLines(20)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"c.txt", NumberedLines(5)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"rel.txt", NumberedLines(2)));
    std::string binary(10000, 'b');
    // The zero bytes, one near the start and one at the very end, set this file apart from the
    // text files beside it; the table below expects it under the "binary" template.
    binary[100] = '\0';
    binary.back() = '\0';
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"data.bin", binary));

    qvtest::QuilvernProcess program;
    // Five files and one option: "/x" must not become a document, hence the count of 5 below. The
    // quotes enclose the position as well as the path with the space. The names are relative to
    // the folder given as the second argument.
    ASSERT_TRUE(program.Start(L"a.txt \"d b\\b.txt:12\" c.txt:3,5 /x data.bin:4096 rel.txt", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    const qvtest::ProbeReport report = program.Probe();
    ASSERT_TRUE(report.complete);

    EXPECT_EQ(5u, report.OfKind(L"document").size());
    // With files on the command line there must be no untitled document beside them; it would show
    // as a document with an empty path.
    EXPECT_EQ(nullptr, report.Find(L"document", L"path", L""));
    // Every path absolute, the positions applied, the last file active.
    const struct
    {
        const wchar_t* name;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> fields;
    } expected[] = {
        {L"a.txt", {{L"template", L"text"}, {L"line", L"0"}, {L"column", L"0"}}},
        {L"d b\\b.txt", {{L"line", L"11"}, {L"column", L"0"}}},
        {L"c.txt", {{L"line", L"2"}, {L"column", L"4"}}},
        {L"data.bin", {{L"template", L"binary"}, {L"caret", L"4096"}}},
        {L"rel.txt", {{L"active", L"1"}, {L"modified", L"0"}}},
    };
    for (const auto& document : expected)
    {
        // The lookup uses the full path, so finding the record already shows that the relative
        // name was resolved against the start folder.
        const qvtest::ProbeRecord* record = report.Find(L"document", L"path", dir / document.name);
        ASSERT_NE(nullptr, record) << CStringA(document.name).GetString();
        for (const auto& field : document.fields)
            EXPECT_EQ(CString(field.second), record->Get(field.first)) << CStringA(document.name).GetString();
    }

    // Opening, unlike creating, succeeds only if the mutex already exists, so this has to run
    // while the program is still up, before Close.
    CObjectHandle running(::OpenMutexW(SYNCHRONIZE, FALSE, L"QuilvernApp"));
    EXPECT_TRUE(running.IsValid());

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(EndToEndTest, StartsWithOneUntitledDocument)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    const auto documents = program.Probe().OfKind(L"document");
    ASSERT_EQ(1u, documents.size());
    EXPECT_EQ(CString(L"text"), documents.front().Get(L"template"));
    EXPECT_TRUE(documents.front().Get(L"path").IsEmpty());
    EXPECT_EQ(CString(L"1"), documents.front().Get(L"active"));
    // By default the status bar shows, saying "Ready" once start-up's message arrived.
    qvtest::ProbeReport report;
    // The report starts empty, so the first pass always probes. Each later pass replaces it, and
    // after the loop it is either the report with "Ready" or the last one read; the checks below
    // work on that same report.
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000); !report.Find(L"statusbar", L"text", L"Ready") && ::GetTickCount64() < end; ::Sleep(100))
        report = program.Probe();
    const qvtest::ProbeRecord* statusBar = report.Find(L"statusbar", L"text", L"Ready");
    ASSERT_NE(nullptr, statusBar);
    EXPECT_EQ(CString(L"1"), statusBar->Get(L"visible"));
    EXPECT_EQ(nullptr, report.Find(L"frame", L"topmost", L"1"));
    // The start-up trace names every stage in the order start-up passes them, up to the first
    // moment nothing was left to paint.
    qvtest::ProbeRecord trace;
    // The "painted" stage can arrive after WaitUntilStarted has returned, so the trace is read
    // again until that field is filled. A probe without a "startup" line leaves the earlier trace
    // in place.
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000); trace.Get(L"painted").IsEmpty() && ::GetTickCount64() < end; ::Sleep(100))
    {
        const auto traces = program.Probe().OfKind(L"startup");
        if (!traces.empty())
            trace = traces.front();
    }
    double previous = 0;
    for (const wchar_t* stage : {L"first", L"language", L"resources", L"bars", L"panes", L"frame", L"documents",
                                 L"shown", L"started", L"painted"})
    {
        // An empty field would be converted to 0 and look like a time, so a missing stage ends the
        // test here, before the conversion.
        ASSERT_FALSE(trace.Get(stage).IsEmpty()) << stage;
        const double ms = std::wcstod(trace.Get(stage), nullptr);
        // Equal times pass, since two stages can fall within one step of the clock: 0, 0, 3.5 is
        // in order, while 3.5, 2 is not. The check after the loop that the last time is above 0
        // keeps a trace of nothing but zeros from passing.
        EXPECT_GE(ms, previous) << stage;
        previous = ms;
    }
    EXPECT_GT(previous, 0);
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(EndToEndTest, TabsNumberTheWindowsOfADocumentAndShowTheirStatePictures)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", NumberedLines(3)));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt b.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    // New Window on b.txt, the active document.
    ::SendMessageW(window, WM_COMMAND, 57648, 0);
    // The command above was sent, not posted, so its handler has returned by now and one probe is
    // enough, without a waiting loop.
    qvtest::ProbeReport report = program.Probe();
    ASSERT_TRUE(report.complete);
    const auto tabs = report.OfKind(L"tab");
    ASSERT_EQ(3u, tabs.size());
    // Only a document with more than one window gets numbers: "a.txt" stays plain while b.txt's
    // two windows become ":1" and ":2". The tooltip is the full path without the number, the same
    // for both, and the new window is the active one.
    const struct
    {
        const wchar_t* text;
        const wchar_t* tooltip;
        const wchar_t* active;
    } expected[] = {{L"a.txt", L"a.txt", L"0"}, {L"b.txt:1", L"b.txt", L"0"}, {L"b.txt:2", L"b.txt", L"1"}};
    for (const auto& tab : expected)
    {
        const qvtest::ProbeRecord* record = report.Find(L"tab", L"text", tab.text);
        ASSERT_NE(nullptr, record) << CStringA(tab.text).GetString();
        EXPECT_EQ(dir / tab.tooltip, record->Get(L"tooltip"));
        EXPECT_EQ(CString(L"0"), record->Get(L"icon")) << CStringA(tab.text).GetString();
        EXPECT_EQ(CString(tab.active), record->Get(L"active")) << CStringA(tab.text).GetString();
    }
    const auto frames = report.OfKind(L"frame");
    ASSERT_EQ(1u, frames.size());
    // Unlike the tab, the frame's caption has the full path, followed by the number of the active
    // window.
    EXPECT_EQ(L"Quilvern - [" + (dir / L"b.txt") + L":2]", frames.front().Get(L"caption"));

    // Typing into a.txt's view. Until the view takes characters itself, the probe types
    // through the document's buffer.
    HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
    // The test for client matters: FindWindowExW with a null parent searches the top-level windows
    // of the desktop, so a missing MDI client could otherwise lead to some unrelated window titled
    // "a.txt".
    HWND aFrame = client ? ::FindWindowExW(client, nullptr, nullptr, L"a.txt") : nullptr;
    HWND aView = aFrame ? ::GetDlgItem(aFrame, 0xE900) : nullptr;
    ASSERT_NE(nullptr, aView);
    ::SendMessageW(aView, WM_CHAR, L'x', 1);
    report = program.Probe();
    const qvtest::ProbeRecord* a = report.Find(L"document", L"path", dir / L"a.txt");
    ASSERT_NE(nullptr, a);
    if (a->Get(L"modified") != L"1")
    {
        // RegisterWindowMessageW gives the same message number to every process that registers the
        // same string, which is how the test and the program agree on it. The view's handle goes
        // along as the target, and the reply 1 is required before the report is read again.
        ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), L'x',
                                    reinterpret_cast<LPARAM>(aView)));
        // The assignment replaces the records that a was found among, so a must not be used from
        // here on; the checks below look their records up again.
        report = program.Probe();
    }
    EXPECT_NE(nullptr, report.Find(L"document", L"modified", L"1"));
    const qvtest::ProbeRecord* aTab = report.Find(L"tab", L"text", L"a.txt");
    ASSERT_NE(nullptr, aTab);
    EXPECT_EQ(CString(L"1"), aTab->Get(L"icon"));
    // The state picture follows the document, not the window that is active: typing into a.txt
    // changes its tab alone, and both tabs of b.txt keep picture 0.
    for (const wchar_t* other : {L"b.txt:1", L"b.txt:2"})
    {
        const qvtest::ProbeRecord* record = report.Find(L"tab", L"text", other);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(CString(L"0"), record->Get(L"icon"));
    }
    // The program is ended with its modified document: a save prompt would wait for a user.
}

TEST_F(EndToEndTest, ShowsItsBarsAndKeepsTheWindowOnTopWithoutTheStatusBarWhenAsked)
{
    // Both values have to be in the registry before Start. The fixture's destructor deletes the
    // whole key, so they do not reach the next test.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"ShowStatusBar", 0));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"KeepWindowVisible", 1));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    // The topmost state is checked twice, here on the window's real extended style and further
    // down in the probe's "frame" line, so the two have to agree.
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    const qvtest::ProbeReport report = program.Probe();
    ASSERT_TRUE(report.complete);
    const struct
    {
        const wchar_t* id;
        const wchar_t* visible;
    } bars[] = {{L"5252", L"1"}, {L"5253", L"1"}, {L"5254", L"1"},
                // The Code Templates Bar hides itself while no document offers a template.
                {L"5277", L"0"},
                {L"14", L"0"},   {L"5255", L"0"}, {L"5280", L"0"}};
    // The loop below looks up only the ids it knows, so an additional bar would go unnoticed
    // without this count.
    EXPECT_EQ(7u, report.OfKind(L"bar").size());
    for (const auto& bar : bars)
    {
        const qvtest::ProbeRecord* record = report.Find(L"bar", L"id", bar.id);
        ASSERT_NE(nullptr, record) << CStringA(bar.id).GetString();
        EXPECT_EQ(CString(bar.visible), record->Get(L"visible")) << CStringA(bar.id).GetString();
    }
    // The status bar is looked up by its number of panes, which checks that number too. It is
    // expected in the report although it is hidden; only its "visible" field tells the difference.
    const qvtest::ProbeRecord* statusBar = report.Find(L"statusbar", L"panes", L"10");
    ASSERT_NE(nullptr, statusBar);
    EXPECT_EQ(CString(L"0"), statusBar->Get(L"visible"));
    EXPECT_NE(nullptr, report.Find(L"frame", L"topmost", L"1"));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(EndToEndTest, SaveAsOptionExitsWithZeroOnlyWhenTheCopyWasMade)
{
    const CString source = dir / L"source.txt";
    const CString target = dir / L"target.txt";
    ASSERT_TRUE(qvtest::WriteBytes(source, "new text"));
    ASSERT_TRUE(qvtest::WriteBytes(target, "old text"));

    // The two failing calls come first, because the successful one overwrites the "old text" they
    // are checked against. Here the target's name is left out, in the next call the source does
    // not exist; both must give a non-zero exit code and leave the target as it was.
    EXPECT_NE(0, qvtest::RunQuilvern(L"/saveas \"" + source + L"\"", dir.Path()));
    EXPECT_EQ("old text", qvtest::ReadBytes(target));
    EXPECT_NE(0, qvtest::RunQuilvern(L"/saveas \"" + (dir / L"missing.txt") + L"\" \"" + target + L"\"", dir.Path()));
    EXPECT_EQ("old text", qvtest::ReadBytes(target));
    EXPECT_EQ(0, qvtest::RunQuilvern(L"/saveas \"" + source + L"\" \"" + target + L"\"", dir.Path()));
    EXPECT_EQ("new text", qvtest::ReadBytes(target));
}

TEST_F(EndToEndTest, ElevatedCopyReportsTheOutcomeOfTheCopy)
{
    const CString source = dir / L"source.txt";
    const CString target = dir / L"target.txt";
    ASSERT_TRUE(qvtest::WriteBytes(source, "new text"));
    ASSERT_TRUE(qvtest::WriteBytes(target, "old text"));
    const CString program = qvtest::QuilvernProcess::ProgramPath();

    // The function is called in the test's own process and is given the program's path. The
    // failing copy again goes first, so that the target's old text can show that nothing was
    // written.
    EXPECT_FALSE(RunElevatedCopy(program, dir / L"missing.txt", target, nullptr));
    EXPECT_EQ("old text", qvtest::ReadBytes(target));
    EXPECT_TRUE(RunElevatedCopy(program, source, target, nullptr));
    EXPECT_EQ("new text", qvtest::ReadBytes(target));
}

TEST_F(EndToEndTest, UninstallOptionRemovesTheOpenWithKeysAndEnds)
{
    // The program registers its Open With entries for the user, so that is where "/u" looks.
    const CString kUserClasses = L"Software\\Classes\\";
    const wchar_t* const keys[] = {L".htm\\OpenWithList\\Quilvern.exe", L"Applications\\Quilvern.exe"};
    // The keys are created anew for each spelling, since the run with the first one has already
    // removed them. Without that the second pass would succeed even if "-U" did nothing.
    for (const wchar_t* option : {L"/u", L"-U"})
    {
        for (const wchar_t* key : keys)
        {
            CRegKeyEx created;
            // Creating the "shell" subkey creates the keys above it as well. It also means that
            // the key to be removed is not empty: RegDeleteKey refuses a key with subkeys, so the
            // program has to delete the whole tree.
            ASSERT_EQ(ERROR_SUCCESS, created.Create(HKEY_CURRENT_USER, kUserClasses + CString(key) + L"\\shell"));
        }
        EXPECT_EQ(0, qvtest::RunQuilvern(option, dir.Path())) << CStringA(option).GetString();
        for (const wchar_t* key : keys)
        {
            CRegKeyEx left;
            EXPECT_NE(ERROR_SUCCESS, left.Open(HKEY_CURRENT_USER, kUserClasses + CString(key), KEY_READ))
                << CStringA(key).GetString();
        }
    }
}

TEST_F(EndToEndTest, ViewCommandsShowThePanesInTheirWindows)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    const qvtest::ProbeReport first = program.Probe();
    ASSERT_TRUE(first.complete);
    // All 16 panes are counted, while the table below describes the starting state of only seven
    // of them.
    EXPECT_EQ(16u, first.OfKind(L"pane").size());
    const struct
    {
        const wchar_t* id;
        const wchar_t* state;
        const wchar_t* visible;
        const wchar_t* window;
        const wchar_t* wrapped;
    } arrangement[] = {
        {L"33062", L"docked", L"1", L"1", L"0"},    {L"33063", L"docked", L"0", L"0", L"0"},
        {L"33064", L"docked", L"0", L"0", L"0"},    {L"33067", L"collapsed", L"0", L"0", L"0"},
        {L"33070", L"collapsed", L"0", L"0", L"0"}, {L"33072", L"collapsed", L"0", L"0", L"0"},
        {L"33076", L"collapsed", L"0", L"0", L"0"},
    };
    // The fields are independent of each other: "docked" does not mean shown. Pane 33063 is docked
    // and yet has "visible" and "window" at 0, while 33062 is docked with both at 1.
    for (const auto& expected : arrangement)
    {
        const qvtest::ProbeRecord* pane = first.Find(L"pane", L"id", expected.id);
        ASSERT_NE(nullptr, pane) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.state), pane->Get(L"state")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.visible), pane->Get(L"visible")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.window), pane->Get(L"window")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.wrapped), pane->Get(L"wrapped")) << CStringA(expected.id).GetString();
    }
    // The result of Find is used without a check because the loop above has already asserted that
    // pane 33062 is in this report.
    EXPECT_EQ(CString(L"File Browser"), first.Find(L"pane", L"id", L"33062")->Get(L"title"));

    // The View commands, as the menu sends them.
    const struct
    {
        // The number of the View command is also the pane's id in the report. Pane 33064, for
        // example, starts with "visible", "window" and "wrapped" all at 0, and its command must
        // bring all three to 1; 33070 ends with "wrapped" still 0.
        UINT command;
        const wchar_t* id;
        const wchar_t* wrapped;
    } shown[] = {{33064, L"33064", L"1"}, {33070, L"33070", L"0"}, {33077, L"33077", L"1"}};
    for (const auto& view : shown)
    {
        ASSERT_TRUE(::PostMessageW(window, WM_COMMAND, view.command, 0));
        // The command was posted, so the pane may not have changed yet when PostMessageW returns;
        // the helper probes until it shows. If it does not show in time, the expectations below
        // fail on its last state.
        const qvtest::ProbeRecord pane =
            WaitForPane(program, view.id, [](const qvtest::ProbeRecord& r) { return r.Get(L"visible") == L"1"; });
        EXPECT_EQ(CString(L"1"), pane.Get(L"visible")) << view.command;
        EXPECT_EQ(CString(L"1"), pane.Get(L"window")) << view.command;
        EXPECT_EQ(CString(view.wrapped), pane.Get(L"wrapped")) << view.command;
    }
    // Input/Output 1 asks the frame to close its pane.
    ASSERT_TRUE(::PostMessageW(window, 32869, 33074, 0));
    EXPECT_EQ(CString(L"closed"),
              WaitForPane(program, L"33074", [](const qvtest::ProbeRecord& r) { return r.Get(L"state") == L"closed"; })
                  .Get(L"state"));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

namespace
{
// The window of the docking group that holds a pane's window: the main window's child.
HWND GroupWindowOf(HWND mainWindow, HWND inner)
{
    // Climbs from the inner window until the next parent is the main window. A null inner window,
    // or a climb that runs out of parents, ends the loop and gives nullptr.
    while (inner && ::GetParent(inner) != mainWindow)
        inner = ::GetParent(inner);
    return inner;
}

// Shows Find Results 1 by its View command; the height of its group once the list shows,
// or 0.
int ShowResultsPane(qvtest::QuilvernProcess& program, HWND window, HWND& list)
{
    // Reset first, so that after an early return the caller holds nullptr and not the handle of an
    // earlier call.
    list = nullptr;
    if (!::PostMessageW(window, WM_COMMAND, 33072, 0))
        return 0;
    const qvtest::ProbeRecord pane =
        WaitForPane(program, L"33072", [](const qvtest::ProbeRecord& r) { return r.Get(L"visible") == L"1"; });
    if (pane.Get(L"visible") != L"1")
        return 0;
    int height = 0;
    // Each pass sets both list and height anew. A pass in which the results line, the list or its
    // group is missing leaves the height at 0, so a wait that runs out returns 0 and not a stale
    // height.
    qvtest::WaitFor([&] {
        const qvtest::ProbeReport report = program.Probe();
        const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
        // The probe writes the window handle as a decimal number. It is parsed as 64 bits and
        // narrowed to pointer size; window handles can be used from another process, so the test
        // can query the list directly.
        list = results ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(results->Get(L"window"), nullptr, 10)))
                       : nullptr;
        RECT rc{};
        HWND group = GroupWindowOf(window, list);
        // The order of the conditions counts: the rectangle is read only for an existing group
        // whose list is visible. A group from 500 to 800 on the screen gives a height of 300.
        height = group && ::IsWindowVisible(list) && ::GetWindowRect(group, &rc) ? rc.bottom - rc.top : 0;
        return height > 0;
    });
    return height;
}

int ClientHeight(HWND window)
{
    // Zeroed, so that a failed call gives a height of 0.
    RECT rc{};
    ::GetClientRect(window, &rc);
    return rc.bottom - rc.top;
}
}

// With no saved arrangement the results pane first slides out about a third of the window
// high, showing a good number of rows and leaving the text most of the window; the next
// start brings back that height, also in a smaller window.
TEST_F(EndToEndTest, TheResultsPaneFirstShowsAThirdOfTheWindowAndKeepsItsHeightAfterARestart)
{
    // Declared outside the block because it is compared after the restart. The block makes the
    // first program close and exit before the second one starts, so that the second can find the
    // arrangement the first one saved.
    int first = 0;
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(CString(), dir.Path()));
        HWND window = program.WaitUntilStarted();
        ASSERT_NE(nullptr, window);
        ::ShowWindowAsync(window, SW_MAXIMIZE);
        // ShowWindowAsync does not wait for the window's thread, so the measuring must wait until
        // the window really is maximized.
        ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsZoomed(window) != FALSE; }));
        HWND list = nullptr;
        first = ShowResultsPane(program, window, list);
        ASSERT_GT(first, 0);
        const int client = ClientHeight(window);
        // The bounds leave room around a third: for a client height of 900 the pane may be 225 to
        // 450 high, with 300 as the third.
        EXPECT_GE(first, client / 4) << first << " of " << client;
        EXPECT_LE(first, client / 2) << first << " of " << client;
        // This list-view message takes and returns plain numbers without pointers, so it can be
        // sent across processes. It counts the rows that fit fully, whether or not the list has
        // any.
        EXPECT_GE(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 6) << first << " of " << client;
        program.Close();
        ASSERT_EQ(0, program.WaitForExit());
    }
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    // In a smaller window than the first time: the height stays.
    ::ShowWindowAsync(window, SW_RESTORE);
    // Without this wait the comparison could still run in a maximized window and would not show
    // that the height is independent of the window's size.
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsZoomed(window); }));
    HWND list = nullptr;
    // The heights must be equal to the pixel; the quarter-to-half range applies to the first
    // showing only.
    EXPECT_EQ(first, ShowResultsPane(program, window, list));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// The text view of the document window with that title.
HWND ViewOf(HWND mainWindow, const wchar_t* title)
{
    HWND client = ::FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    // As the title is matched against the whole caption, "road.txt" finds the window only while
    // its caption is exactly that. Each step passes a failure on as nullptr, which the callers
    // assert against.
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, title) : nullptr;
    return child ? ::GetDlgItem(child, 0xE900) : nullptr;
}

TEST_F(EndToEndTest, TypesUndoesSavesAndFinds)
{
    // UTF-8 without byte-order mark, LF line ends, an "é".
    const CString path = dir / L"road.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "caf\xC3\xA9\nend\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"road.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND view = ViewOf(window, L"road.txt");
    ASSERT_NE(nullptr, view);
    // Probes afresh at each call, so a check sees the state after the message just sent. A
    // document that is not reported gives an empty record, and the comparison fails instead of
    // following a null pointer.
    auto document = [&]() {
        const qvtest::ProbeReport report = program.Probe();
        const qvtest::ProbeRecord* record = report.Find(L"document", L"path", path);
        return record ? *record : qvtest::ProbeRecord();
    };

    ::SendMessageW(view, WM_CHAR, L'x', 1);
    EXPECT_EQ(CString(L"1"), document().Get(L"modified"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(CString(L"0"), document().Get(L"modified"));
    ::SendMessageW(view, WM_CHAR, L'y', 1);
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(CString(L"0"), document().Get(L"modified"));
    // The "x" was undone and only the "y" typed after it is in the file, in front of the text,
    // where the caret stood after opening. The two bytes of the "é" and the bare LF line ends must
    // come through the save unchanged.
    EXPECT_EQ(std::string("ycaf\xC3\xA9\nend\n"), qvtest::ReadBytes(path));

    // UNICODE marks the document modified without changing its text; the save writes it.
    ::SendMessageW(window, WM_COMMAND, ID_ENCODING_UNICODE, 0);
    EXPECT_EQ(CString(L"1"), document().Get(L"modified"));
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    // The length has to be given, since a string built from the literal alone would stop at the
    // first zero byte, after the "y". It is 2 bytes for the byte-order mark plus 10 characters of
    // 2 bytes each, 22 in all; the line ends remain single LFs.
    EXPECT_EQ(std::string("\xFF\xFEy\0c\0a\0f\0\xE9\0\n\0e\0n\0d\0\n\0", 22), qvtest::ReadBytes(path));

    // The selection's first line through the find box, then Find Next wraps to it again;
    // the find pane selects each match with the caret at its start.
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    ::SendMessageW(window, WM_COMMAND, ID_FIND_BOX_NEXT, 0);
    qvtest::ProbeRecord record = document();
    EXPECT_EQ(CString(L"0"), record.Get(L"line"));
    EXPECT_EQ(CString(L"0"), record.Get(L"column"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_LINE_DOWN, 0);
    EXPECT_EQ(CString(L"1"), document().Get(L"line"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_FIND_NEXT, 0);
    record = document();
    EXPECT_EQ(CString(L"0"), record.Get(L"line"));
    EXPECT_EQ(CString(L"0"), record.Get(L"column"));
    // The text was saved just before the search, so a search that touched the document would show
    // here.
    EXPECT_EQ(CString(L"0"), record.Get(L"modified"));
}

// The program's message box of the process, once it shows; nullptr after the time.
HWND WaitForMessageBox(DWORD processId)
{
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000); ::GetTickCount64() < end; ::Sleep(100))
    {
        HWND found = nullptr;
        // Dialogs of all programs share this window class, so the search goes from one to the
        // next, passing the previous window as the starting point, and keeps the first that is
        // visible and belongs to the process. Any visible dialog of the program counts, not just a
        // message box.
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w && !found;
             w = ::FindWindowExW(nullptr, w, L"#32770", nullptr))
        {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            if (owner == processId && ::IsWindowVisible(w))
                found = w;
        }
        if (found)
            return found;
    }
    return nullptr;
}

// The text of a message box's label.
CString MessageBoxText(HWND box)
{
    // The callback captures nothing, as EnumChildWindows needs a plain function pointer, and gets
    // this buffer through its LPARAM. The 256 inside the callback must stay equal to the size
    // here.
    wchar_t text[256] = {};
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM out) {
            wchar_t className[32] = {};
            ::GetClassNameW(child, className, 32);
            // Labels without text, such as the one that holds the icon, are skipped. If several
            // have text, the last one enumerated is returned.
            if (::lstrcmpiW(className, L"Static") == 0 && ::GetWindowTextLengthW(child) > 0)
                ::GetWindowTextW(child, reinterpret_cast<wchar_t*>(out), 256);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(text));
    return text;
}

// Answers the message box with OK and waits until it has gone.
void AnswerMessageBox(HWND box)
{
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Waiting for the box to go keeps the caller's next command from being sent while the box is
    // still up.
    qvtest::WaitUntil([&] { return !::IsWindow(box); }, 5000);
}

TEST_F(EndToEndTest, ReplacesTabsAndUncommentsThenSaves)
{
    const CString path = dir / L"tabs.cpp";
    ASSERT_TRUE(qvtest::WriteBytes(path, "a\tb // c\r\n\tx /* d */\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"tabs.cpp", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, ViewOf(window, L"tabs.cpp"));

    // Replace All Tabs With Spaces reports its total in a message box: answered with OK.
    ::PostMessageW(window, WM_COMMAND, ID_EDIT_TABS_TO_SPACES, 0);
    // The command was posted because SendMessageW would return only after the box is closed, and
    // it is this test that has to close it.
    HWND box = WaitForMessageBox(program.ProcessId());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(CString(L"Total Replaces: 2"), MessageBoxText(box));
    AnswerMessageBox(box);

    // Uncomment on the whole text, then save.
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_UNCOMMENT, 0);
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(std::string("a   b  c\r\n    x  d \r\n"), qvtest::ReadBytes(path));
}

// The dialog window below the main window that holds a control of each id; nullptr if none.
HWND DialogWithControls(HWND mainWindow, std::initializer_list<int> ids)
{
    // Carries the ids into the callback and the result out of it. The list refers to the caller's
    // array without copying it, which is enough because the enumeration ends before this function
    // returns.
    struct SSearch
    {
        std::initializer_list<int> ids;
        HWND found;
    } search{ids, nullptr};
    ::EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM param) {
            auto* s = reinterpret_cast<SSearch*>(param);
            // EnumChildWindows visits windows at every depth, but GetDlgItem looks only at direct
            // children, so the match is the immediate parent of all the controls. The first
            // missing id moves on to the next window, and the first full match stops the
            // enumeration.
            for (int id : s->ids)
                if (!::GetDlgItem(child, id))
                    return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ActivateDocument(HWND mainWindow, const wchar_t* title)
{
    HWND client = ::FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, title) : nullptr;
    // In a helper a failed ASSERT leaves only the helper: the failure is recorded, but the calling
    // test goes on with whatever document is active. gtest allows ASSERT only in functions that
    // return void.
    ASSERT_NE(nullptr, child) << CStringA(title).GetString();
    ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
}

TEST_F(EndToEndTest, FindPaneReplacesInAllOpenDocumentsAndListsEveryMatch)
{
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    ASSERT_TRUE(qvtest::WriteBytes(a, "alpha beta alpha\r\nnone\r\n"));
    // The upper-case "ALPHA" is there to be matched too: two matches in a.txt and this one make
    // the total of 3.
    ASSERT_TRUE(qvtest::WriteBytes(b, "beta ALPHA\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt b.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    // The Find and Replace pane: both boxes, "All Open Documents", Replace All.
    ::SendMessageW(window, WM_COMMAND, ID_PANE_FIND, 0);
    HWND find = DialogWithControls(window, {IDC_FIND_TEXT, IDC_FIND_REPLACE_TEXT, IDC_FIND_REPLACE_ALL});
    // The boxes and the scope buttons are looked up separately, each by its own set of control
    // ids. BM_SETCHECK changes just the button it is sent to, so the old choice is unchecked below
    // as well as the new one checked.
    HWND scope = DialogWithControls(window, {IDC_FIND_SCOPE_ACTIVE, IDC_FIND_SCOPE_ALL, IDC_FIND_SCOPE_SELECTION});
    ASSERT_NE(nullptr, find);
    ASSERT_NE(nullptr, scope);
    ::SendMessageW(::GetDlgItem(find, IDC_FIND_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha"));
    ::SendMessageW(::GetDlgItem(find, IDC_FIND_REPLACE_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"omega"));
    ::SendMessageW(::GetDlgItem(scope, IDC_FIND_SCOPE_ACTIVE), BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageW(::GetDlgItem(scope, IDC_FIND_SCOPE_ALL), BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(find, WM_COMMAND, MAKEWPARAM(IDC_FIND_REPLACE_ALL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(find, IDC_FIND_REPLACE_ALL)));
    // The button's click was posted for the same reason as in the tabs test: its handler shows a
    // message box that the test must answer.
    HWND box = WaitForMessageBox(program.ProcessId());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(CString(L"Total Replaces: 3"), MessageBoxText(box));
    AnswerMessageBox(box);

    // One row per match in Find Results 1, each with its replaced line.
    const qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, results);
    EXPECT_EQ(CString(L"3"), results->Get(L"rows"));
    std::vector<CString> rows;
    for (const qvtest::ProbeRecord& row : report.OfKind(L"result"))
        if (row.Get(L"pane") == L"1")
            rows.push_back(row.Get(L"path") + L"|" + row.Get(L"position") + L"|" + row.Get(L"replaced"));
    // Positions count from 1: the second "alpha" of a.txt begins after 11 characters, so it is at
    // 1,12. Each row has the line as it was after its own replacement, so the first still ends in
    // "alpha" and the second has both words replaced. Comparing whole vectors checks the order of
    // the rows too.
    EXPECT_EQ((std::vector<CString>{a + L"|1,1|omega beta alpha", a + L"|1,12|omega beta omega",
                                    b + L"|1,6|beta omega"}),
              rows);

    // Replace All changes the open documents but not their files, and the save command goes to the
    // active document, so each one is activated before it is saved.
    for (const wchar_t* title : {L"a.txt", L"b.txt"})
    {
        ActivateDocument(window, title);
        ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    }
    EXPECT_EQ(std::string("omega beta omega\r\nnone\r\n"), qvtest::ReadBytes(a));
    EXPECT_EQ(std::string("beta omega\r\n"), qvtest::ReadBytes(b));
}
}

namespace
{
// A single look without waiting; the caller repeats it for as long as it is willing to wait.
HWND MessageBoxOf(DWORD processId)
{
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
         window = ::FindWindowExW(nullptr, window, L"#32770", nullptr))
    {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

CString ClipboardText()
{
    CString text;
    // Opening fails while another window has the clipboard open, so it is tried again for a while.
    qvtest::WaitUntil([&] { return ::OpenClipboard(nullptr); }, 1000);
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
    {
        // The text has to be copied before GlobalUnlock, as the pointer is good only while the
        // memory is locked. Without Unicode text on the clipboard the result stays empty.
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}
}

TEST_F(EndToEndTest, AResultsFileFillsFindResultsAndShowsItsMatch)
{
    const CString text = dir / L"code.txt";
    ASSERT_TRUE(qvtest::WriteBytes(text, "alpha\r\nbeta gamma\r\n"));
    const std::string path = CStringA(text).GetString();
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"hits.qvr", "[QUILVERN SEARCH RESULT]\r\n" + path +
                                                          "|0|5,1|10,1|beta gamma|\r\n" + path +
                                                          "|0|0,0|5,0|alpha|\r\n"));
    // The same header and shape, but with a column of -1, which is what makes the file malformed.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"bad.qvr", "[QUILVERN SEARCH RESULT]\r\n" + path + "|0|-1,3|2,3|x|\r\n"));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"code.txt hits.qvr", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    const qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, results);
    // Both matches come from one results file and form one group with two rows. The same two
    // numbers are checked again at the end.
    EXPECT_EQ(CString(L"1"), results->Get(L"groups"));
    EXPECT_EQ(CString(L"2"), results->Get(L"rows"));
    HWND list = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(results->Get(L"window"), nullptr, 10)));
    ASSERT_TRUE(::IsWindow(list));

    // The caption, then the first row (line 2), shown and copied from the text view.
    ::SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(list, WM_COMMAND, 33033, 0);
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_COPY, 0);
    // Showing a row must select its match in the text view, since Copy takes the selection.
    // Getting exactly "gamma" confirms both the start and the end position read from the file.
    EXPECT_EQ(CString(L"gamma"), ClipboardText());

    // A malformed file handed over by a second start: the message, then it opens as text; the
    // pane keeps its group.
    qvtest::QuilvernProcess& again = program;
    qvtest::QuilvernProcess second;
    ASSERT_TRUE(second.Start(L"bad.qvr", dir.Path()));
    HWND box = nullptr;
    // The second start hands its file to the program already running, so the box is looked for in
    // the first process, not in the second.
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(30000); !box && ::GetTickCount64() < end; ::Sleep(100))
        box = MessageBoxOf(again.ProcessId());
    ASSERT_NE(nullptr, box);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    second.WaitForExit();
    qvtest::ProbeReport after;
    // The document opens only after the box is answered, so the report is read until it appears.
    // The last report is kept for the checks below, whether or not the document came.
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000); ::GetTickCount64() < end; ::Sleep(100))
    {
        after = again.Probe();
        if (after.Find(L"document", L"path", dir / L"bad.qvr"))
            break;
    }
    EXPECT_NE(nullptr, after.Find(L"document", L"path", dir / L"bad.qvr"));
    const qvtest::ProbeRecord* kept = after.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(CString(L"1"), kept->Get(L"groups"));
    EXPECT_EQ(CString(L"2"), kept->Get(L"rows"));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit());
}
