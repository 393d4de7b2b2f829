// The input/output pane on test children: the typed line and the child's echo, output while
// typing, keys without a child, floods, clears of a full pane, capture to a new document,
// Save; the stored font and background, Word Wrap and the insert commands.
#include "ConsoleTestSupport.h"
#include "TestSupport.h"

#include "console/ConsoleHost.h"
#include "console/ConsoleView.h"
#include "console/OutputView.h"
#include "core/FileUtil.h"
#include "core/ScratchRegKey.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <set>

#include <gtest/gtest.h>

using consoletest::ChildCommand;
using consoletest::PumpUntil;

namespace
{
// Records what the panes ask of the frame; a new document is the file's bytes.
class CRecordingHost : public CConsoleHost
{
public:
    BOOL OpenModifiedDocumentFromFile(LPCWSTR path) override
    {
        documents.push_back(qvtest::ReadBytes(path));
        return TRUE;
    }
    void ShowPane(UINT nPaneId, BOOL bShow) override { shown.push_back(bShow ? nPaneId : 0); }
    std::vector<std::string> documents;
    std::vector<UINT> shown;
};

// The program's temporary files of captures and new documents now in the temporary folder.
std::set<std::wstring> TempFiles()
{
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    std::set<std::wstring> names;
    for (const wchar_t* pattern : {L"qvo*.tmp", L"qvx*.tmp"})
    {
        WIN32_FIND_DATAW found;
        HANDLE find = ::FindFirstFileW((std::wstring(folder) + pattern).c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do
            names.insert(found.cFileName);
        while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    return names;
}

class OutputViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CConsoleHost::Install(&host);
        ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"pane host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(pane.Create(&parent, 1, WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(0, 0, 600, 400);
    }
    void TearDown() override
    {
        if (pane.m_hWnd)
            pane.DestroyWindow();
        parent.DestroyWindow();
        CConsoleHost::Install(nullptr);
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            pane.SendMessage(WM_CHAR, *p == L'\n' ? L'\r' : *p, 1);
    }
    std::wstring Text()
    {
        pane.FlushOutput();
        return pane.GetPaneText();
    }
    bool WaitForText(const std::wstring& text, DWORD timeoutMs = 15000)
    {
        return PumpUntil([&] { return Text().find(text) != std::wstring::npos; }, timeoutMs);
    }
    // Whether the pane's notice of waiting output (posted by its reader when the child wrote)
    // is in this thread's queue, nothing pumped.
    bool OutputNoticeWaits()
    {
        constexpr UINT kOutputNotice = WM_APP + 0x3A1; // COutputView's notice
        MSG msg;
        return ::PeekMessageW(&msg, pane.m_hWnd, kOutputNotice, kOutputNotice, PM_NOREMOVE | PM_NOYIELD) != FALSE;
    }
    // Waits for the text like WaitForText, but the pane's timers wait meanwhile: a pause of
    // its typing cannot end before the child has answered.
    bool WaitForTextHoldingThePause(const std::wstring& text, DWORD timeoutMs = 15000)
    {
        const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(timeoutMs);
        while (Text().find(text) == std::wstring::npos)
        {
            if (::GetTickCount64() > end)
                return false;
            MSG msg;
            if (::PeekMessageW(&msg, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
                ::PeekMessageW(&msg, nullptr, WM_TIMER + 1, 0xFFFF, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            else
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT & ~QS_TIMER);
        }
        return true;
    }
    // Posts a message to this thread and pumps until it is handed out; false after
    // qvtest::Patient(timeoutMs).
    bool AnswersPostedMessage(DWORD timeoutMs)
    {
        const UINT answer = ::RegisterWindowMessageW(L"QuilvernPaneAnswer");
        ::PostThreadMessageW(::GetCurrentThreadId(), answer, 0, 0);
        const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(timeoutMs);
        while (::GetTickCount64() < end)
        {
            MSG msg;
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            else if (msg.message == answer)
                return true;
            else
                ::DispatchMessageW(&msg);
        }
        return false;
    }
    // The characters the control holds, whatever the pane reports as its text.
    long ControlLength()
    {
        GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
        return static_cast<long>(pane.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
    }
    // The pane on the screen, full to its limit with the output of an echoing child, and a
    // line half typed.
    void FillWithTypedLine(const wchar_t* typed)
    {
        parent.ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(pane.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
        std::wstring lines;
        for (int i = 0; lines.size() < COutputView::kMaxChars + 20000; ++i)
        {
            wchar_t line[80];
            swprintf(line, 80, L"old line %05d %s\r\n", i, std::wstring(48, L'.').c_str());
            lines += line;
        }
        pane.WriteProcessInput(lines);
        // The whole echo shown: the pane ends with the last line.
        const std::wstring last = lines.substr(lines.rfind(L"old line")).substr(0, 14);
        ASSERT_TRUE(PumpUntil(
            [&] {
                const std::wstring text = Text();
                return ControlLength() >= static_cast<long>(COutputView::kMaxChars) - 100 &&
                       text.size() > 100 && text.find(last, text.size() - 100) != std::wstring::npos;
            },
            60000));
        Type(typed);
    }

    CRecordingHost host;
    CWnd parent;
    COutputView pane;
};
} // namespace

TEST_F(OutputViewTest, TheTypedLineGoesToTheChildAndItsRepetitionShowsOnce)
{
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"prompt").c_str(), nullptr, FALSE));
    ASSERT_TRUE(WaitForText(L"C:\\>"));
    Type(L"hello\n");
    ASSERT_TRUE(WaitForText(L"you said hello\n\nC:\\>"));
    EXPECT_EQ(Text(), L"C:\\>hello\nyou said hello\n\nC:\\>");
    EXPECT_EQ(pane.GetInputLine().GetHistory().size(), 1u);
    Type(L"quit\n");
    EXPECT_TRUE(PumpUntil([&] { return !pane.IsProcessRunning(); }));
}

TEST_F(OutputViewTest, TypedLinesGoOneAtATimeWithAPauseBetween)
{
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"prompt").c_str(), nullptr, FALSE));
    ASSERT_TRUE(WaitForText(L"C:\\>"));
    pane.TypeText(L"one\r\ntwo\r\n");
    // The first line is sent at once; the second waits for the pause, and a paste meanwhile
    // goes behind it.
    EXPECT_EQ(pane.GetInputLine().GetHistory().size(), 1u);
    EXPECT_EQ(pane.GetTypingLeft(), L"two\r\n");
    pane.TypeText(L"three\n");
    EXPECT_EQ(pane.GetTypingLeft(), L"two\r\nthree\n");
    // Each pause ends only once the child has answered the line before (on a quiet machine
    // it answers within the pause), so that the pane shows each answer after its line.
    ASSERT_TRUE(WaitForTextHoldingThePause(L"you said one\n\nC:\\>"));
    ASSERT_TRUE(PumpUntil([&] { return pane.GetInputLine().GetHistory().size() == 2; }));
    ASSERT_TRUE(WaitForTextHoldingThePause(L"you said two\n\nC:\\>"));
    ASSERT_TRUE(WaitForText(L"you said three\n\nC:\\>"));
    EXPECT_EQ(Text(), L"C:\\>one\nyou said one\n\nC:\\>two\nyou said two\n\nC:\\>three\nyou said three\n\nC:\\>");
    const auto& history = pane.GetInputLine().GetHistory();
    EXPECT_EQ(std::vector<std::wstring>(history.begin(), history.end()),
              (std::vector<std::wstring>{L"one", L"two", L"three"}));

    // What still waits when the child ends goes nowhere.
    pane.TypeText(L"four\nnever\n");
    pane.StopProcess();
    EXPECT_TRUE(PumpUntil([&] { return pane.GetTypingLeft().empty(); }));
    EXPECT_EQ(Text().find(L"never"), std::wstring::npos);
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"");
}

TEST_F(OutputViewTest, OutputWhileTypingGoesBeforeTheInputLine)
{
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    Type(L"abc");
    pane.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    pane.WriteProcessInput(L"from the child\r\n");
    ASSERT_TRUE(WaitForText(L"from the child"));
    EXPECT_EQ(Text(), L"from the child\nabc");
    Type(L"X");
    EXPECT_EQ(Text(), L"from the child\nabXc");
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"abXc");
    pane.SendMessage(WM_CHAR, L'\b', 1);
    EXPECT_EQ(Text(), L"from the child\nabc");
}

TEST_F(OutputViewTest, WithoutAChildKeysAndCharactersChangeNothing)
{
    Type(L"dir\n");
    pane.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"");
    pane.TypeText(L"typed\n");
    EXPECT_EQ(Text(), L"");
}

TEST_F(OutputViewTest, AMissingProgramIsReportedInThePane)
{
    EXPECT_FALSE(pane.StartProcess(L"C:\\nowhere\\missing.exe", nullptr, FALSE));
    EXPECT_TRUE(WaitForText(L"Unable to start C:\\nowhere\\missing.exe\n"));
}

// A child started while the end of the one before still waits in the queue (nothing was
// pumped): that end is handled first, with the pane's settings of then, and the start does
// not hang on its own stop lock.
TEST_F(OutputViewTest, AStartOverAnEndNotYetHandledHandlesThatEndFirst)
{
    pane.SetClosePaneOnEnd(TRUE);
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"silent").c_str(), nullptr, FALSE));
    CObjectHandle first(pane.DuplicateProcessHandle());
    ASSERT_TRUE(first);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(first.Get(), qvtest::Patient(15000)));
    host.shown.clear();
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"silent").c_str(), nullptr, FALSE));
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(0u, host.shown[0]) << "the first child's end closed the pane before the second started";
    EXPECT_TRUE(PumpUntil([&] { return !pane.IsProcessRunning(); }));
}

TEST_F(OutputViewTest, AFloodKeepsTheInterfaceAnsweringAndThePaneWithinItsLimit)
{
    qvtest::ScratchDir scratch;
    CString capture = scratch / L"flood.txt";
    ASSERT_TRUE(pane.CaptureOutputToFile(capture));
    wchar_t name[64];
    swprintf(name, 64, L"qv-flood-%lu", ::GetCurrentProcessId());
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, name);
    ASSERT_TRUE(stop);
    ASSERT_TRUE(pane.StartProcess(ChildCommand((std::wstring(L"flood ") + name).c_str()).c_str(), nullptr, FALSE));
    // Once the flood is under way, a posted message is answered in its turn.
    ASSERT_TRUE(PumpUntil(
        [&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            return ::GetFileAttributesExW(capture, GetFileExInfoStandard, &data) && data.nFileSizeLow > 100000;
        },
        30000));
    EXPECT_TRUE(AnswersPostedMessage(10000));
    ::SetEvent(stop);
    EXPECT_TRUE(PumpUntil([&] { return !pane.IsProcessRunning() && pane.GetProcessId() == 0; }, 60000));
    std::wstring text = Text();
    ::CloseHandle(stop);
    EXPECT_LE(text.size(), COutputView::kMaxChars);
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), L"last\n");
    // The capture file has every line, numbered without a gap.
    pane.DestroyWindow();
    std::string bytes = qvtest::ReadBytes(capture);
    size_t lines = 0, pos = 0;
    unsigned long expected = 1;
    bool bInOrder = true;
    while ((pos = bytes.find("flood line ", pos)) != std::string::npos)
    {
        pos += 11;
        bInOrder = bInOrder && std::strtoul(bytes.c_str() + pos, nullptr, 10) == expected++;
        ++lines;
    }
    EXPECT_TRUE(bInOrder);
    EXPECT_GT(lines * 48, COutputView::kMaxChars) << "the flood was too short to fill the pane";
    EXPECT_NE(bytes.find("last\r\n"), std::string::npos);
}

TEST_F(OutputViewTest, ABurstIntoAHiddenPaneKeepsWholeLastLinesAndLeavesItHidden)
{
    // A burst far over the pane's limit, shown turn by turn while the pane is hidden (a
    // docked pane on another tab): the control is quiet while it appends, and must not come
    // back marked visible; it keeps whole lines, ending with the last one, after a first line
    // that says the beginning was dropped.
    pane.ShowWindow(SW_HIDE);
    const unsigned long long bytes = 16 * COutputView::kMaxChars;
    ASSERT_TRUE(pane.StartProcess(ChildCommand((L"bytes " + std::to_wstring(bytes)).c_str()).c_str(), nullptr, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return pane.GetProcessId() == 0; }, 60000));
    EXPECT_EQ(pane.GetStyle() & WS_VISIBLE, 0u);
    std::wstring text = pane.GetPaneText();
    EXPECT_LE(text.size(), COutputView::kMaxChars);
    EXPECT_GE(text.size(), COutputView::kMaxChars / 2);
    const std::wstring mark = L"[... earlier output dropped ...]\n";
    ASSERT_EQ(text.substr(0, mark.size()), mark);
    text.erase(0, mark.size());
    const std::wstring line = std::wstring(63, L'x') + L"\n";
    EXPECT_EQ(text.size() % line.size(), 0u);
    EXPECT_EQ(text.find_first_not_of(line), std::wstring::npos);
    EXPECT_EQ(text.substr(0, line.size()), line);
    // Shown again, it draws the end of the text.
    pane.ShowWindow(SW_SHOW);
    EXPECT_EQ(pane.GetStyle() & WS_VISIBLE, static_cast<DWORD>(WS_VISIBLE));
}

namespace
{
// The numbers of the pane's "flood line N" lines, in the order shown; other lines are skipped.
std::vector<unsigned long> FloodLineNumbers(const std::wstring& text)
{
    std::vector<unsigned long> numbers;
    for (size_t pos = 0; (pos = text.find(L"flood line ", pos)) != std::wstring::npos;)
    {
        pos += 11;
        numbers.push_back(std::wcstoul(text.c_str() + pos, nullptr, 10));
    }
    return numbers;
}

bool Consecutive(const std::vector<unsigned long>& numbers)
{
    for (size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] != numbers[i - 1] + 1)
            return false;
    return true;
}
} // namespace

TEST_F(OutputViewTest, AFloodIntoAShownPaneShowsItsNewestLinesAndThenTheWholeEnd)
{
    // On the screen a flood shows only its newest lines meanwhile, a copy that the next show
    // replaces: no line may be left twice or out of order, by the flood itself or by a line
    // typed meanwhile.
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    wchar_t name[64];
    swprintf(name, 64, L"qv-shown-flood-%lu", ::GetCurrentProcessId());
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, name);
    ASSERT_TRUE(stop);
    ASSERT_TRUE(pane.StartProcess(ChildCommand((std::wstring(L"flood ") + name).c_str()).c_str(), nullptr, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return FloodLineNumbers(pane.GetPaneText()).size() > 10; }, 15000));
    // A later show of the newest lines.
    const unsigned long first = FloodLineNumbers(pane.GetPaneText()).back();
    ASSERT_TRUE(PumpUntil([&] { return FloodLineNumbers(pane.GetPaneText()).back() > first; }, 15000));
    const std::wstring during = pane.GetPaneText();
    const std::vector<unsigned long> shown = FloodLineNumbers(during);
    EXPECT_TRUE(Consecutive(shown)) << CStringA(during.substr(0, 300).c_str()).GetString() << "\n...\n"
                                    << CStringA(during.substr(during.size() - std::min<size_t>(during.size(), 300)).c_str()).GetString();
    EXPECT_LE(during.size(), COutputView::kMaxChars);
    Type(L"typed meanwhile\n");
    consoletest::PumpFor(500);
    ::SetEvent(stop);
    ASSERT_TRUE(PumpUntil([&] { return pane.GetProcessId() == 0; }, 60000));
    ::CloseHandle(stop);
    const std::wstring text = pane.GetPaneText();
    EXPECT_LE(text.size(), COutputView::kMaxChars);
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), L"last\n");
    const std::vector<unsigned long> numbers = FloodLineNumbers(text);
    ASSERT_FALSE(numbers.empty());
    EXPECT_TRUE(Consecutive(numbers)) << "a line is missing, repeated or out of order";
    EXPECT_GT(numbers.front(), shown.back()) << "the pane keeps the end of the flood";
    EXPECT_GE(text.size(), COutputView::kMaxChars / 2);
}

TEST_F(OutputViewTest, CtrlCWithNothingSelectedAndCtrlBreakInterruptTheChild)
{
    // The keys a console window gives its program: it ends by its own handling of them
    // (the pane's child, no Terminate Process), its output staying. Over a selection Ctrl+C
    // copies and the child runs on.
    for (UINT command : {ID_OUTPUT_COPY_OR_INTERRUPT, ID_PROCESS_INTERRUPT})
    {
        ASSERT_TRUE(pane.StartProcess(ChildCommand(L"ignore").c_str(), nullptr, FALSE));
        ASSERT_TRUE(WaitForText(L"ready "));
        if (command == ID_OUTPUT_COPY_OR_INTERRUPT)
        {
            pane.SetSel(0, 5);
            pane.SendMessage(WM_COMMAND, ID_OUTPUT_COPY_OR_INTERRUPT);
            EXPECT_FALSE(PumpUntil([&] { return !pane.IsProcessRunning(); }, 500)) << "a selection is copied";
            pane.SetSel(-1, -1);
        }
        pane.SendMessage(WM_COMMAND, command);
        EXPECT_TRUE(PumpUntil([&] { return !pane.IsProcessRunning() && pane.GetExitCode() != STILL_ACTIVE; })) << command;
        EXPECT_NE(pane.GetExitCode(), 1u) << "ended by the signal, not by a stop";
        EXPECT_NE(Text().find(L"ready "), std::wstring::npos);
    }
}

TEST_F(OutputViewTest, TerminateDuringAFloodEndsWithItsNewestLinesAndCapturesAll)
{
    // Terminate Process in the middle of a flood: the pane does not take the rest of the
    // flood first. It ends with the newest line the child wrote, no line missing or repeated
    // before it; the capture file still has every line.
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    qvtest::ScratchDir scratch;
    CString capture = scratch / L"terminated.txt";
    ASSERT_TRUE(pane.CaptureOutputToFile(capture));
    wchar_t name[64];
    swprintf(name, 64, L"qv-terminated-flood-%lu", ::GetCurrentProcessId());
    HANDLE never = ::CreateEventW(nullptr, TRUE, FALSE, name);
    ASSERT_TRUE(never);
    ASSERT_TRUE(pane.StartProcess(ChildCommand((std::wstring(L"flood ") + name).c_str()).c_str(), nullptr, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return FloodLineNumbers(pane.GetPaneText()).size() > 10; }, 15000));
    // A later show of the newest lines: the flood is well under way.
    const unsigned long first = FloodLineNumbers(pane.GetPaneText()).back();
    ASSERT_TRUE(PumpUntil([&] { return FloodLineNumbers(pane.GetPaneText()).back() > first; }, 15000));
    pane.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    EXPECT_EQ(pane.GetProcessId(), 0u);
    EXPECT_EQ(pane.GetExitCode(), 1u);
    // The end is handled (the capture file closes) after what the child left is shown: the
    // pane then ends with the capture's newest line.
    EXPECT_TRUE(qvtest::WaitUntil(
        [&] {
            const std::vector<unsigned long> shown = FloodLineNumbers(pane.GetPaneText());
            const std::string bytes = qvtest::ReadBytes(capture);
            const std::vector<unsigned long> kept = FloodLineNumbers(std::wstring(bytes.begin(), bytes.end()));
            return !shown.empty() && !kept.empty() && shown.back() == kept.back();
        },
        15000, true, 50));
    ::CloseHandle(never);
    const std::wstring text = pane.GetPaneText();
    EXPECT_LE(text.size(), COutputView::kMaxChars);
    const std::vector<unsigned long> numbers = FloodLineNumbers(text);
    ASSERT_FALSE(numbers.empty());
    EXPECT_TRUE(Consecutive(numbers)) << "a line is missing, repeated or out of order";
    pane.DestroyWindow();
    const std::string bytes = qvtest::ReadBytes(capture);
    const std::vector<unsigned long> captured = FloodLineNumbers(std::wstring(bytes.begin(), bytes.end()));
    ASSERT_FALSE(captured.empty());
    EXPECT_EQ(captured.front(), 1u);
    EXPECT_TRUE(Consecutive(captured));
    EXPECT_EQ(numbers.back(), captured.back()) << "the pane ends with the newest line";
}

TEST_F(OutputViewTest, CapturedOutputBecomesANewDocumentAndTheFileGoes)
{
    const std::set<std::wstring> before = TempFiles();
    ASSERT_TRUE(pane.CaptureOutputToNewDocument());
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"oem").c_str(), nullptr, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return !host.documents.empty(); }));
    EXPECT_EQ(host.documents[0], "\xEF\xBB\xBF\xE2\x94\x80\r\n");
    EXPECT_EQ(TempFiles(), before);
    // New Document With This Content: the pane's text, its temporary file gone as well.
    pane.SendMessage(WM_COMMAND, ID_OUTPUT_NEW_DOCUMENT);
    ASSERT_EQ(host.documents.size(), 2u);
    EXPECT_EQ(host.documents[1], "\xEF\xBB\xBF\xE2\x94\x80\r\n");
    EXPECT_EQ(TempFiles(), before);
}

TEST_F(OutputViewTest, SaveKeepsEveryCharacterAndAFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"oem").c_str(), nullptr, FALSE));
    ASSERT_TRUE(WaitForText(L"\x2500"));
    qvtest::ScratchDir scratch;
    CString target = scratch / L"out.txt";
    ASSERT_TRUE(pane.SaveText(target));
    EXPECT_EQ(qvtest::ReadBytes(target), "\xEF\xBB\xBF\xE2\x94\x80\r\n");

    CString locked = scratch / L"locked.txt";
    ASSERT_TRUE(qvtest::WriteBytes(locked, "old"));
    ::SetFileAttributesW(locked, FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(pane.SaveText(locked));
    EXPECT_EQ(qvtest::ReadBytes(locked), "old");
    ::SetFileAttributesW(locked, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(OutputViewTest, ClearAllEmptiesAFullPaneOverTurnsAndKeepsTheInputLine)
{
    ASSERT_NO_FATAL_FAILURE(FillWithTypedLine(L"abc"));
    // A second Clear All while the first runs goes on with it.
    pane.PostMessage(WM_COMMAND, ID_EDIT_CLEAR_ALL);
    pane.PostMessage(WM_COMMAND, ID_EDIT_CLEAR_ALL);
    // A message posted behind it is answered while the control still empties, not drawn;
    // the pane reads as empty meanwhile.
    ASSERT_TRUE(AnswersPostedMessage(10000));
    EXPECT_GT(ControlLength(), 0);
    EXPECT_EQ(pane.GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(pane.GetPaneText(), L"");
    ASSERT_TRUE(PumpUntil([&] { return !pane.IsEmptying(); }, 30000));
    EXPECT_EQ(ControlLength(), 0);
    EXPECT_EQ(pane.GetStyle() & WS_VISIBLE, static_cast<DWORD>(WS_VISIBLE));
    // The control forgot its copy of the input line, not the line: edited, it comes back whole.
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"abc");
    Type(L"d");
    EXPECT_EQ(Text(), L"abcd");
}

TEST_F(OutputViewTest, AChildStartedInAFullPaneShowsAllItsOutputInOrderOnceThePaneIsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(FillWithTypedLine(L"abc"));
    pane.SetEndLine(TRUE);
    // The start does not wait for the pane to empty; the pane reads as empty but for the
    // input line.
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    EXPECT_GT(ControlLength(), 3);
    EXPECT_EQ(pane.GetPaneText(), L"abc");
    // A child that writes and is stopped by another start while the pane empties (nothing
    // pumped meanwhile): none of its output, nor its end line, stays.
    pane.WriteProcessInput(L"from the second child\r\n");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return OutputNoticeWaits(); }, 15000));
    ASSERT_TRUE(pane.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    EXPECT_TRUE(pane.IsEmptying());
    std::wstring lines, expected;
    for (int i = 1; i <= 300; ++i)
    {
        lines += L"new line " + std::to_wstring(i) + L"\r\n";
        expected += L"new line " + std::to_wstring(i) + L"\n";
    }
    pane.WriteProcessInput(lines);
    Type(L"d");
    // The echo is queued while the pane still empties.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return OutputNoticeWaits(); }, 15000));
    EXPECT_TRUE(pane.IsEmptying());
    EXPECT_TRUE(PumpUntil([&] { return !pane.IsEmptying() && pane.GetPaneText() == expected + L"abcd"; }, 30000))
        << CStringA(pane.GetPaneText().substr(0, 300).c_str()).GetString();
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"abcd");
    // Sent, the line stays once, its echo not shown again.
    Type(L"\n");
    EXPECT_TRUE(pane.GetInputLine().GetLine().empty());
    consoletest::PumpFor(500);
    EXPECT_EQ(Text(), expected + L"abcd\n");
}

TEST_F(OutputViewTest, AClearUnderWayEndsWithTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(FillWithTypedLine(L"abc"));
    pane.SendMessage(WM_COMMAND, ID_EDIT_CLEAR_ALL);
    ASSERT_TRUE(pane.IsEmptying());
    pane.DestroyWindow();
    EXPECT_FALSE(pane.IsEmptying());
    // The turn still posted finds no window; a new one starts out empty.
    consoletest::PumpFor(300);
    ASSERT_TRUE(pane.Create(&parent, 1, WS_CHILD | WS_VISIBLE));
    consoletest::PumpFor(300);
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(ControlLength(), 0);
}

namespace
{
// A pane of the kind (input/output or console) with the key prefix, in a window of its own.
template <typename View>
struct LookPane
{
    explicit LookPane(LPCWSTR keyPrefix)
    {
        view.SetProfileKeys(L"Output", keyPrefix);
        parent.CreateEx(0, L"STATIC", L"look", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
        view.Create(&parent, 1, WS_CHILD | WS_VISIBLE);
    }
    ~LookPane()
    {
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CWnd parent;
    View view;
};

// Stands in for the console pane without its shell: the look is what is tested.
class CQuietConsole : public CConsoleView
{
public:
    CQuietConsole() { SetShellCommand(L"C:\\nowhere\\no-shell.exe"); }
};

void StoreBytes(const CString& key, const std::wstring& name, const void* bytes, DWORD count)
{
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, key + L"\\Output", name.c_str(), REG_BINARY, bytes, count));
}
} // namespace

TEST(OutputViewLookTest, AStoredFontOrBackgroundCountsOnlyAtItsExactSize)
{
    qvtest::ScratchRegKey key;
    CWinApp app{L"Quilvern"};
    app.SetSettingsKey(key.Path());
    CHARFORMATW arial{};
    arial.cbSize = sizeof(arial);
    arial.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    arial.yHeight = 240;
    arial.crTextColor = RGB(0, 128, 0);
    wcscpy_s(arial.szFaceName, L"Arial");
    const COLORREF grey = RGB(32, 32, 32);

    const struct
    {
        const wchar_t* prefix;
        bool bConsole;
        DWORD fontBytes; // 0: none stored
        DWORD colorBytes;
        const wchar_t* face;
        COLORREF background;
    } cases[] = {
        {L"Output1", false, 0, 0, L"Courier New", RGB(255, 255, 255)},
        {L"Console1", true, 0, 0, L"Courier New", RGB(0, 0, 0)},
        {L"Output2", false, 91, 3, L"Courier New", RGB(255, 255, 255)},
        {L"Console2", true, 92, 4, L"Arial", grey},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.prefix).GetString());
        if (c.fontBytes)
            StoreBytes(key.Path(), std::wstring(c.prefix) + L"_Font", &arial, c.fontBytes);
        if (c.colorBytes)
            StoreBytes(key.Path(), std::wstring(c.prefix) + L"_BkColor", &grey, c.colorBytes);
        CHARFORMATW shown{};
        COLORREF background = 0;
        if (c.bConsole)
        {
            LookPane<CQuietConsole> pane(c.prefix);
            shown = pane.view.GetTextFont();
            background = pane.view.GetBackground();
        }
        else
        {
            LookPane<COutputView> pane(c.prefix);
            shown = pane.view.GetTextFont();
            background = pane.view.GetBackground();
        }
        EXPECT_STREQ(shown.szFaceName, c.face);
        EXPECT_EQ(background, c.background);
        if (c.fontBytes == 92)
            EXPECT_EQ(shown.crTextColor, RGB(0, 128, 0));
        else if (c.bConsole)
            EXPECT_EQ(shown.crTextColor, RGB(255, 255, 255));
        else
            EXPECT_NE(shown.dwEffects & CFE_AUTOCOLOR, 0u);
    }

    // A chosen font and background are stored whole and shown by the next pane of the prefix.
    {
        LookPane<COutputView> pane(L"Output1");
        EXPECT_TRUE(pane.view.SetTextFont(arial));
        EXPECT_TRUE(pane.view.SetBackground(grey));
    }
    BYTE stored[100];
    DWORD size = sizeof(stored);
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, key.Path() + L"\\Output", L"Output1_Font",
                                            RRF_RT_REG_BINARY, nullptr, stored, &size));
    EXPECT_EQ(size, 92u);
    LookPane<COutputView> again(L"Output1");
    EXPECT_STREQ(again.view.GetTextFont().szFaceName, L"Arial");
    EXPECT_EQ(again.view.GetBackground(), grey);
}

TEST_F(OutputViewTest, WordWrapFoldsALongLineAtTheWindowsEdgeAndBack)
{
    std::wstring line;
    for (int i = 0; i < 100; ++i)
        line += L"word ";
    pane.SetWindowText(line.c_str());
    const int unwrapped = pane.GetLineCount();
    pane.SendMessage(WM_COMMAND, ID_VIEW_WORD_WRAP);
    EXPECT_TRUE(pane.IsWordWrap());
    EXPECT_GT(pane.GetLineCount(), unwrapped);
    pane.SendMessage(WM_COMMAND, ID_VIEW_WORD_WRAP);
    EXPECT_FALSE(pane.IsWordWrap());
    EXPECT_EQ(pane.GetLineCount(), unwrapped);
}

TEST_F(OutputViewTest, InsertedNamesAndPathsGoInAtTheCursorWithoutAChild)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"one.txt", "1"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"two.txt", "2"));
    pane.InsertPaths({dir / L"one.txt", dir / L"two.txt"}, TRUE);
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"one.txt two.txt");
    const std::wstring shortFolder = GetShortPath(dir.Path()).GetString();
    pane.InsertPaths({dir.Path()}, FALSE);
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"one.txt two.txt " + shortFolder);
    EXPECT_EQ(Text(), pane.GetInputLine().GetLine());

    // A name without a short form goes in as it stands, quoted for its blank.
    pane.InsertPaths({dir / L"gone\\my notes.txt", dir / L"one.txt"}, TRUE);
    EXPECT_EQ(pane.GetInputLine().GetLine(), L"one.txt two.txt " + shortFolder + L" \"my notes.txt\" one.txt");
    EXPECT_EQ(Text(), pane.GetInputLine().GetLine());
}
