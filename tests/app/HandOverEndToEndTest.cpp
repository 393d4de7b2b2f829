// The real program twice under Wine: a second start hands its files to the running instance
// by DDE, the open-files session comes back after a restart, and a crash's recovery copies
// come back after the next start.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "core/FileUtil.h"
#include "core/PathString.h"
#include "core/RegKeyEx.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/base/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <dde.h>

#include <algorithm>
#include <string>

namespace
{
using qvtest::NumberedLines;

// Lists the recovery copies that are finished. The program under test runs as the same user, so
// this is the folder it writes to. The entries carry their folder: the filter has to cut them to a
// file name, and the crash test hands one to PathExists as it is.
std::vector<CString> RecoveryCopies()
{
    std::vector<CString> names;
    CString folder = GetAppDataFolderOfUser(L"Recovery");
    AddBackslash(folder);
    ListFiles(folder + L"*", names, TRUE);
    // A copy being written shows as the writer's temporary file first.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const CString& path) {
                                   return CAtomicFileWriter::IsTempFileName(GetPathFileName(path),
                                                                            CCrystalTextBuffer::kSaveTempPrefix);
                               }),
                names.end());
    return names;
}

// Dispatches this thread's messages for about ms milliseconds. Windows made by the test belong to
// this thread, and a message sent to them from another process is answered only while the thread
// pumps. A plain Sleep would leave the sender blocked.
void PumpMessagesFor(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (::GetTickCount64() < end)
    {
        // PeekMessageW also delivers messages sent from other threads, which never show up in msg.
        // The wait after the loop ends on new input or after 20 ms, so the time limit is checked
        // even when nothing arrives.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Carries the process to look for into FindVisible and the answer out. found has to start as
// FALSE, since the callback only ever sets it.
struct SVisibleSearch
{
    DWORD processId;
    BOOL found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) noexcept
{
    auto* search = reinterpret_cast<SVisibleSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && ::IsWindowVisible(window))
        search->found = TRUE;
    // FALSE stops the enumeration at the first hit. EnumWindows then returns FALSE too, which is
    // no failure here, so its caller reads found instead.
    return !search->found;
}

// Waits for the second start to end, pumping this thread's messages; false when it did not
// end in time or showed a window of its own meanwhile.
bool EndsUnseen(qvtest::QuilvernProcess& program, DWORD timeoutMs, bool& seen)
{
    seen = false;
    const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(timeoutMs);
    while (::GetTickCount64() < end)
    {
        // A zero timeout only asks whether the process has ended. The waiting is done by the pump
        // below, so that this thread keeps answering messages meanwhile.
        if (::WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0)
            return true;
        SVisibleSearch search{program.ProcessId(), FALSE};
        ::EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        // Sticky: a window that shows for a moment and is gone before the process ends still
        // counts as seen.
        seen = seen || search.found;
        PumpMessagesFor(20);
    }
    return false;
}

// Probes until the report passes the check or the time runs out; the last report.
template <typename Check>
qvtest::ProbeReport ProbeUntil(qvtest::QuilvernProcess& program, Check check, DWORD timeoutMs = 20000)
{
    qvtest::ProbeReport report;
    const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(timeoutMs);
    // Probes at least once, even with no time left. After a timeout the last report comes back
    // although it failed the check, so callers must assert on its contents.
    do
    {
        report = program.Probe();
        // An incomplete report is not accepted even if it passes the check: a record absent from
        // it may simply not have been written yet.
        if (report.complete && check(report))
            break;
        ::Sleep(100);
    } while (::GetTickCount64() < end);
    return report;
}

// Clears the program's state on both sides of a test, so settings a test needs are written in its
// body, before the start that reads them. The destructor's body runs while first still exists, so
// a test should close the program and wait for its exit itself. A program still running could
// write settings after the clearing.
class HandOverTest : public testing::Test
{
protected:
    HandOverTest() { qvtest::ClearProgramState(); }
    ~HandOverTest() override { qvtest::ClearProgramState(); }

    // Starts the first instance with the scratch folder as its working directory, against which
    // relative names such as b.txt:7,3 resolve. Null means that the process did not start or
    // showed no main window in time.
    HWND StartFirst(const CString& arguments = CString())
    {
        if (!first.Start(arguments, dir.Path()))
            return nullptr;
        return first.WaitUntilStarted();
    }

    // Declared before first and so destroyed after it: the process object goes before the folder
    // its program worked in.
    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess first;
};
}

TEST_F(HandOverTest, ASecondStartHandsItsFilesOverAndEndsUnseen)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"sub", nullptr));
    const CString a = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(a, NumberedLines(3)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"sub\\b.txt", NumberedLines(3)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"sub\\c.txt", NumberedLines(20)));
    ASSERT_NE(nullptr, StartFirst());

    qvtest::QuilvernProcess second;
    // The second start works in sub while the first works in its parent. The bare names b.txt and
    // c.txt are therefore found only if they are resolved against the sender's folder before or
    // during the hand-over.
    ASSERT_TRUE(second.Start(L"\"" + a + L"\" b.txt c.txt:12 /x", dir / L"sub"));
    bool seen = false;
    ASSERT_TRUE(EndsUnseen(second, 20000, seen));
    EXPECT_FALSE(seen);

    // The second process may end before the first has opened the files, so the first is probed
    // repeatedly. A bare start has one document of its own. A count of exactly 3 therefore also
    // shows that it gave way to the files and that /x opened nothing.
    const qvtest::ProbeReport report =
        ProbeUntil(first, [](const qvtest::ProbeReport& r) { return r.OfKind(L"document").size() == 3; });
    const auto documents = report.OfKind(L"document");
    ASSERT_EQ(3u, documents.size());
    EXPECT_NE(nullptr, report.Find(L"document", L"path", a));
    EXPECT_NE(nullptr, report.Find(L"document", L"path", dir / L"sub\\b.txt"));
    const qvtest::ProbeRecord* c = report.Find(L"document", L"path", dir / L"sub\\c.txt");
    ASSERT_NE(nullptr, c) << "the suffix is a position, never part of the path";
    EXPECT_EQ(CString(L"11"), c->Get(L"line"));
    EXPECT_EQ(CString(L"0"), c->Get(L"column"));
    EXPECT_EQ(CString(L"1"), c->Get(L"active"));
    first.Close();
    EXPECT_EQ(0, first.WaitForExit());
}

TEST_F(HandOverTest, TheSessionComesBackAfterARestart)
{
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"OpenFilesOnInit", 1));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(30)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", NumberedLines(30)));
    ASSERT_NE(nullptr, StartFirst(L"b.txt:7,3 a.txt:12"));
    first.Close();
    // The first must be gone before the next start, which would otherwise hand over to it instead
    // of restoring the session.
    ASSERT_EQ(0, first.WaitForExit());

    qvtest::QuilvernProcess again;
    ASSERT_TRUE(again.Start(CString(), dir.Path()));
    ASSERT_NE(nullptr, again.WaitUntilStarted());
    const qvtest::ProbeReport report = again.Probe();
    ASSERT_EQ(2u, report.OfKind(L"document").size());
    const qvtest::ProbeRecord* a = report.Find(L"document", L"path", dir / L"a.txt");
    const qvtest::ProbeRecord* b = report.Find(L"document", L"path", dir / L"b.txt");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(CString(L"11"), a->Get(L"line"));
    EXPECT_EQ(CString(L"1"), a->Get(L"active"));
    EXPECT_EQ(CString(L"6"), b->Get(L"line"));
    EXPECT_EQ(CString(L"2"), b->Get(L"column"));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit());
}

TEST_F(HandOverTest, WithMultipleInstancesTheSecondShowsItsOwnWindow)
{
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"MultipleInstances", 1));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    ASSERT_NE(nullptr, StartFirst());
    qvtest::QuilvernProcess second;
    ASSERT_TRUE(second.Start(L"a.txt", dir.Path()));
    ASSERT_NE(nullptr, second.WaitUntilStarted());
    EXPECT_NE(nullptr, second.Probe().Find(L"document", L"path", dir / L"a.txt"));
    // Asked after the second is known to hold the file, so its absence here is not just a matter
    // of probing too early.
    EXPECT_EQ(nullptr, first.Probe().Find(L"document", L"path", dir / L"a.txt"));
    second.Close();
    EXPECT_EQ(0, second.WaitForExit());
    first.Close();
    EXPECT_EQ(0, first.WaitForExit());
}

TEST_F(HandOverTest, ASecondStartWithoutArgumentsRestoresTheMinimisedFirst)
{
    HWND window = StartFirst();
    ASSERT_NE(nullptr, window);
    ::ShowWindow(window, SW_MINIMIZE);
    // The result is not used: the assertion after the wait gives the verdict. The window belongs
    // to another process, so its state may change a little later than the call.
    qvtest::WaitUntil([&] { return ::IsIconic(window); }, 5000);
    ASSERT_TRUE(::IsIconic(window));

    qvtest::QuilvernProcess second;
    ASSERT_TRUE(second.Start(CString(), dir.Path()));
    bool seen = false;
    ASSERT_TRUE(EndsUnseen(second, 20000, seen));
    qvtest::WaitUntil([&] { return !::IsIconic(window); }, 5000);
    EXPECT_FALSE(::IsIconic(window));
    // The one document is that of the bare start: a hand-over without files brings the window back
    // and adds no document.
    EXPECT_EQ(1u, first.Probe().OfKind(L"document").size());
    first.Close();
    EXPECT_EQ(0, first.WaitForExit());
}

TEST_F(HandOverTest, AFileHandedOverWhileADialogDisablesTheFrameOpensAfterIt)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    HWND window = StartFirst();
    ASSERT_NE(nullptr, window);
    // What a modal dialog does to its owner.
    ::EnableWindow(window, FALSE);
    qvtest::QuilvernProcess second;
    ASSERT_TRUE(second.Start(L"a.txt", dir.Path()));
    bool seen = false;
    ASSERT_TRUE(EndsUnseen(second, 20000, seen));
    // The second has already ended, so its request was taken, yet the file is not open. The first
    // holds it until the frame is enabled again.
    EXPECT_EQ(nullptr, first.Probe().Find(L"document", L"path", dir / L"a.txt"));

    ::EnableWindow(window, TRUE);
    const qvtest::ProbeReport report = ProbeUntil(
        first, [&](const qvtest::ProbeReport& r) { return r.Find(L"document", L"path", dir / L"a.txt") != nullptr; });
    EXPECT_NE(nullptr, report.Find(L"document", L"path", dir / L"a.txt"));
    first.Close();
    EXPECT_EQ(0, first.WaitForExit());
}

TEST_F(HandOverTest, ACopyUnderAnotherNameDoesNotHandOver)
{
    const CString program = qvtest::QuilvernProcess::ProgramPath();
    // Keeps the folder with its trailing backslash, so the copy lies beside the real program and
    // differs from it in name alone.
    const CString copy = program.Left(program.ReverseFind(L'\\') + 1) + L"quilvern-other.exe";
    ASSERT_TRUE(::CopyFileW(program, copy, FALSE));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    ASSERT_NE(nullptr, StartFirst());
    {
        // The inner scope ends the process and releases its object before the copy is deleted,
        // since Windows does not delete a program that is still running.
        qvtest::QuilvernProcess other;
        other.SetProgram(copy);
        ASSERT_TRUE(other.Start(L"a.txt", dir.Path()));
        ASSERT_NE(nullptr, other.WaitUntilStarted());
        EXPECT_NE(nullptr, other.Probe().Find(L"document", L"path", dir / L"a.txt"));
        other.Close();
        EXPECT_EQ(0, other.WaitForExit());
    }
    EXPECT_EQ(nullptr, first.Probe().Find(L"document", L"path", dir / L"a.txt"));
    first.Close();
    EXPECT_EQ(0, first.WaitForExit());
    ::DeleteFileW(copy);
}

namespace
{
// A window that answers the initiate as a running instance would and then never
// acknowledges an execute.
LRESULT CALLBACK SilentServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_DDE_INITIATE)
    {
        wchar_t name[64] = {};
        // The low word of lParam is the atom of the application asked for. With no atom there the
        // name lookup returns 0 and the request goes unanswered. The acknowledgement is sent
        // rather than posted, as the opening of a DDE conversation requires.
        if (::GlobalGetAtomNameW(LOWORD(lParam), name, _countof(name)) && ::lstrcmpiW(name, L"quilvern") == 0)
        {
            ::SendMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(window),
                           MAKELPARAM(::GlobalAddAtomW(L"quilvern"), ::GlobalAddAtomW(L"system")));
        }
        return 0;
    }
    // An execute request ends up here, and the default handling posts no acknowledgement, so the
    // client is left waiting for one.
    return ::DefWindowProcW(window, message, wParam, lParam);
}
}

TEST_F(HandOverTest, AServerThatNeverAcknowledgesIsLeftAfterFiveSeconds)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", NumberedLines(3)));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SilentServerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuilvernSilentServer";
    ::RegisterClassW(&wc);
    // A top-level window without a parent, because the DDE initiate is broadcast to top-level
    // windows. It is never shown.
    HWND server = ::CreateWindowExW(0, wc.lpszClassName, L"silent", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ASSERT_NE(nullptr, server);
    // Together with the window this poses as a running instance. The mutex is created unowned, so
    // the existence of its name is what it offers, and it has to last until the second has
    // started.
    CObjectHandle running(::CreateMutexW(nullptr, FALSE, L"QuilvernApp"));

    qvtest::QuilvernProcess second;
    const ULONGLONG start = ::GetTickCount64();
    ASSERT_TRUE(second.Start(L"a.txt", dir.Path()));
    HWND window = nullptr;
    // The silent window lives on this thread, so the loop must pump between its short looks for
    // the main window. Without that the second would hang in its broadcast and never reach the
    // wait for an acknowledgement. If the process ends, the loop stops at once instead of using up
    // the minute.
    while (!window && ::GetTickCount64() - start < qvtest::Patient(60000))
    {
        PumpMessagesFor(100);
        window = second.WaitUntilStarted(50);
        if (::WaitForSingleObject(second.Process(), 0) == WAIT_OBJECT_0)
            break;
    }
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    ASSERT_NE(nullptr, window) << "it starts as an instance of its own";
    // The lower bound shows that the second really waited for the acknowledgement. It lies half a
    // second below the five seconds to allow for coarse timing.
    EXPECT_GE(elapsed, 4500u);
    EXPECT_NE(nullptr, second.Probe().Find(L"document", L"path", dir / L"a.txt"));
    second.Close();
    EXPECT_EQ(0, second.WaitForExit());
    ::DestroyWindow(server);
}

namespace
{
// Walks the top-level windows of the standard dialog class, each search continuing after the
// previous hit, and stops at the first visible one of the process. Null means none is showing at
// this moment, so callers poll.
HWND FindMessageBoxOf(DWORD processId)
{
    HWND found = nullptr;
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window && !found;
         window = ::FindWindowExW(nullptr, window, L"#32770", nullptr))
    {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        // The program keeps hidden dialogs of its own (bars' and panes' windows): a message
        // box is one in sight.
        if (owner == processId && ::IsWindowVisible(window))
            found = window;
    }
    return found;
}

// Joins the captions of the direct children, one per line, each cut at 511 characters. For another
// process's window GetWindowTextW reads the stored caption without sending a message, so a busy
// program cannot block the test.
CString HandOverWindowText(HWND window)
{
    CString text;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        wchar_t buffer[512] = {};
        ::GetWindowTextW(child, buffer, _countof(buffer));
        text += buffer;
        text += L"\n";
    }
    return text;
}
}

TEST_F(HandOverTest, AfterACrashTheUnsavedEditsComeBack)
{
    const CString a = dir / L"a.txt";
    const std::string original = NumberedLines(3);
    ASSERT_TRUE(qvtest::WriteBytes(a, original));
    HWND window = StartFirst(L"a.txt");
    ASSERT_NE(nullptr, window);
    HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, L"a.txt") : nullptr;
    // Each lookup passes a null on to the next, so the one assertion covers the frame's client,
    // the document window and the view.
    HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
    ASSERT_NE(nullptr, view);
    // Typing through the document's buffer, then the three-minute recovery timer.
    ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), L'x',
                                reinterpret_cast<LPARAM>(view)));
    ::PostMessageW(child, WM_TIMER, 1, 0);
    qvtest::WaitUntil([&] { return !RecoveryCopies().empty(); }, 10000);
    // Exactly one copy is expected, which relies on the Recovery folder being empty when the test
    // begins.
    ASSERT_EQ(1u, RecoveryCopies().size());
    const CString copy = RecoveryCopies().front();
    ::TerminateProcess(first.Process(), 3);
    // TerminateProcess returns before the process is gone, so the wait is needed ahead of the next
    // start. Exit code 3 confirms that it was this kill that ended the program, with no orderly
    // shutdown to remove the copy.
    ASSERT_EQ(3, first.WaitForExit());

    qvtest::QuilvernProcess again;
    ASSERT_TRUE(again.Start(CString(), dir.Path()));
    HWND question = nullptr;
    // The question comes up during the start, so the test must find and answer it before it waits
    // for the main window. The loop's step is the pause between two looks.
    for (const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(60000); !question && ::GetTickCount64() < end; ::Sleep(100))
        question = FindMessageBoxOf(again.ProcessId());
    ASSERT_NE(nullptr, question);
    EXPECT_NE(-1, HandOverWindowText(question).Find(L"terminated suddenly")) << CStringA(HandOverWindowText(question)).GetString();
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_NE(nullptr, again.WaitUntilStarted());

    qvtest::ProbeReport report = again.Probe();
    auto documents = report.OfKind(L"document");
    ASSERT_EQ(1u, documents.size());
    EXPECT_TRUE(documents.front().Get(L"path").IsEmpty()) << "never the original file's path";
    EXPECT_EQ(CString(L"1"), documents.front().Get(L"modified"));
    // Restoring does not use up the copy. It stays until the edits are stored elsewhere, so
    // another crash at this point would not lose them.
    EXPECT_TRUE(PathExists(copy));
    EXPECT_EQ(original, qvtest::ReadBytes(a));

    // Closed with untitled files saved to a folder and "OnClose" 1: the edits are in the saved
    // file and the copy is gone.
    const CString saved = dir / L"saved";
    ASSERT_TRUE(::CreateDirectoryW(saved, nullptr));
    // These settings are written while the program is already running, so the close below has to
    // pick up their current values.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"AutoSaveUntitledFiles", 1));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"AutoSaveUntitledFilesFolder", saved));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"OnClose", 1));
    ::SendMessageW(again.MainWindow(), WM_COMMAND, 0xE102 /* Close */, 0);
    // The listing and the documents still open serve as the message if the comparison below fails.
    std::vector<CString> savedFiles;
    ListFiles(saved + L"\\*", savedFiles, FALSE);
    CString listing;
    for (const CString& name : savedFiles)
        listing += name + L"; ";
    for (const qvtest::ProbeRecord& doc : again.Probe().OfKind(L"document"))
        listing += L"open: [" + doc.Get(L"path") + L"] modified=" + doc.Get(L"modified") + L"; ";
    // The x was typed at the start of the text, so it precedes the unchanged lines. The document
    // has no path, yet it is saved under the name a.txt of the file it came from.
    EXPECT_EQ("x" + original, qvtest::ReadBytes(CombinePath(saved, L"a.txt"))) << CStringA(listing).GetString();
    EXPECT_FALSE(PathExists(copy));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit());
}
