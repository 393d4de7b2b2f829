// Find and Replace in Files in the real program: the pane filled and Replace pressed on a
// small tree lists its rows in Find Results 1 and writes the files; files open in the editor
// are replaced in their documents, never on disk under them; files the run cannot open or
// change are listed with their reasons and named once at the end, never in a box that holds
// the run; a search that finds nothing says so; a close during a run on a large tree ends
// the program normally with every file whole and the pane's settings kept.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/base/Handle.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
// Gives a zero time when the attributes cannot be read, because data starts zeroed. Two failed
// reads would therefore compare equal, so the test that compares times also checks the same files'
// bytes.
FILETIME WriteTimeOf(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The Unix path of a Windows path under Wine; empty elsewhere.
std::wstring UnixPathOf(const CString& path)
{
    using ToUnix = char*(__cdecl*)(LPCWSTR);
    // Looked up at run time because only Wine's kernel32 exports this function. Linking to it by
    // name would keep the test from loading on Windows, while here a null pointer just leads to
    // the empty result.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(path) : nullptr;
    if (!unixPath)
        return std::wstring();
    // The text is copied before the buffer goes back to the process heap, where Wine allocated it
    // for the caller to free.
    const std::string narrow(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    // Each byte becomes one wide character, which is exact for ASCII paths.
    return std::wstring(narrow.begin(), narrow.end());
}

// A Unix socket at path (Wine only): a directory entry no program can open as a file.
bool MakeUnixSocket(const CString& path)
{
    const std::wstring unixPath = UnixPathOf(path);
    if (unixPath.empty())
        return false;
    // Three levels of quoting: the Windows command line's double quotes hold the shell's script,
    // the script's single quotes hold the Python program, and the escaped quotes around the path
    // reach Python as a plain string literal. The path must contain no quote of its own. Binding
    // creates the directory entry, which stays after Python ends because nothing unlinks it.
    std::wstring command = L"/bin/sh -c \"/usr/bin/python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\\\"" +
                           unixPath + L"\\\")'\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
    // constant. Success only means that the shell was started; a missing Python shows later, as a
    // timeout of the wait below.
    if (!::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    CObjectHandle thread(process.hThread);
    CObjectHandle program(process.hProcess);
    // A Unix program's handle cannot be waited on: the entry is waited for instead.
    return qvtest::WaitFor([&] {
        // FindFirstFileW reads the directory entry without opening the file itself, so it can see
        // a socket that cannot be opened.
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW(path, &data);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(find);
        return true;
    }, 30000);
}

// The texts of a message box of the program, joined by "|".
CString FindDialogText(HWND dialog)
{
    // Walks the direct children in their window order, so texts "a" and "b" give "a|b". Buttons
    // are left out by their class name.
    CString text;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        wchar_t className[32] = {};
        ::GetClassNameW(child, className, 32);
        if (_wcsicmp(className, L"Static") != 0)
            continue;
        wchar_t line[2048] = {};
        ::GetWindowTextW(child, line, 2048);
        // A Static without text, such as one that holds only an icon, adds no empty part between
        // the separators.
        if (*line)
            text += (text.IsEmpty() ? L"" : L"|") + CString(line);
    }
    return text;
}

// Runs each test on a fresh scratch folder and on cleared program state. A test starts its own
// program, shows the pane, fills and presses it by window messages, and then reads the outcome
// from probe reports and from the bytes on disk.
class FindInFilesEndToEndTest : public testing::Test
{
protected:
    // State is cleared before the test as well as after it, so pane settings left by a run that
    // was cut short cannot change the outcome.
    FindInFilesEndToEndTest() { qvtest::ClearProgramState(); }
    ~FindInFilesEndToEndTest() override { qvtest::ClearProgramState(); }

    // The pane shown by its command; its dialog's window from the probe.
    HWND ShowPane(qvtest::QuilvernProcess& program, HWND window)
    {
        ::SendMessageW(window, WM_COMMAND, ID_FIND_IN_FILES, 0);
        // The command was sent, not posted, so it has been handled before this single probe is
        // taken.
        const qvtest::ProbeReport report = program.Probe();
        const std::vector<qvtest::ProbeRecord> lines = report.OfKind(L"findinfiles");
        // Anything but exactly one pane line gives null, which the callers' IsWindow check turns
        // into a failure.
        if (lines.size() != 1)
            return nullptr;
        return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(lines[0].Get(L"dialog"), nullptr, 10)));
    }
    void Fill(HWND dialog, const wchar_t* find, const wchar_t* replace, const CString& folder, const wchar_t* types)
    {
        // The folder's entry points into the caller's CString, which outlives the loop. WM_SETTEXT
        // is sent, so every box has its text before the button is pressed.
        const std::pair<int, const wchar_t*> boxes[] = {
            {IDC_FIND_TEXT, find}, {IDC_FIND_REPLACE_TEXT, replace}, {IDC_FIF_FOLDER, folder}, {IDC_FIF_FILE_TYPES, types}};
        for (const auto& [id, text] : boxes)
            ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // Posted, because a sent click would return only once its handler did. If the handler showed a
    // message box, the test would be stuck waiting for a box that it has to close itself.
    void Press(HWND dialog, int id)
    {
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    // The message box the program shows next: its text, after Enter has closed it.
    CString AnswerMessage(qvtest::QuilvernProcess& program)
    {
        HWND box = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 15000);
        if (!box)
            return CString();
        // The text is read first, since Enter destroys the box. No box within 15 seconds gives an
        // empty string, which fails the callers' text checks.
        const CString text = FindDialogText(box);
        qvtest::PressKeys(box, {VK_RETURN});
        // Waits until the box is gone, so that a later call cannot find this same box again.
        qvtest::WaitFor([&] { return !::IsWindow(box); });
        return text;
    }
    static std::vector<CString> RowsOf(const qvtest::ProbeReport& report)
    {
        // Each row reads "path|line|replaced", and a row without replaced text ends in a bare "|".
        // Sorting makes the comparison independent of the order in which the report lists the
        // rows.
        std::vector<CString> rows;
        for (const qvtest::ProbeRecord& row : report.OfKind(L"result"))
            if (row.Get(L"pane") == L"1")
                rows.push_back(row.Get(L"path") + L"|" + row.Get(L"line") + L"|" + row.Get(L"replaced"));
        std::sort(rows.begin(), rows.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        return rows;
    }
    static CString Busy(const qvtest::ProbeReport& report)
    {
        // Without exactly one pane line the result is empty, which equals neither "0" nor "1".
        // Waits for either state then go on instead of taking a missing pane for an idle one.
        const std::vector<qvtest::ProbeRecord> lines = report.OfKind(L"findinfiles");
        return lines.size() == 1 ? lines[0].Get(L"busy") : CString();
    }

    qvtest::ScratchDir dir;
};

TEST_F(FindInFilesEndToEndTest, ReplaceOnASmallTreeListsTheRowsAndWritesTheFiles)
{
    const CString tree = dir / L"tree";
    ::CreateDirectoryW(tree, nullptr);
    ::CreateDirectoryW(tree + L"\\sub", nullptr);
    // The files cover CRLF and LF line ends, a subfolder, and a .log file that holds the word but
    // lies outside the "*.txt" filter.
    ASSERT_TRUE(qvtest::WriteBytes(tree + L"\\a.txt", "alpha beta\r\nnone\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(tree + L"\\sub\\b.txt", "beta\n"));
    ASSERT_TRUE(qvtest::WriteBytes(tree + L"\\c.log", "beta\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND dialog = ShowPane(program, window);
    ASSERT_TRUE(::IsWindow(dialog));

    Fill(dialog, L"beta", L"gamma", tree, L"*.txt");
    Press(dialog, IDC_FIF_REPLACE);
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        // The row count alone is not enough, as rows may be listed while the run still works. The
        // files are compared only after it is idle.
        const qvtest::ProbeRecord* results = r.Find(L"results", L"pane", L"1");
        return results && results->Get(L"rows") == L"2" && Busy(r) == L"0";
    });
    const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, results);
    EXPECT_EQ(CString(L"2"), results->Get(L"rows"));
    std::vector<CString> rows;
    for (const qvtest::ProbeRecord& row : report.OfKind(L"result"))
        if (row.Get(L"pane") == L"1")
            rows.push_back(row.Get(L"path") + L"|" + row.Get(L"replaced"));
    std::sort(rows.begin(), rows.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    EXPECT_EQ((std::vector<CString>{tree + L"\\a.txt|alpha gamma", tree + L"\\sub\\b.txt|gamma"}), rows);
    // Whole contents are compared, so a changed line end or an added final newline fails too.
    EXPECT_EQ(std::string("alpha gamma\r\nnone\r\n"), qvtest::ReadBytes(tree + L"\\a.txt"));
    EXPECT_EQ(std::string("gamma\n"), qvtest::ReadBytes(tree + L"\\sub\\b.txt"));
    EXPECT_EQ(std::string("beta\r\n"), qvtest::ReadBytes(tree + L"\\c.log"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// A socket in the tree and a read-only file stop nothing: the replace goes on, lists both
// with their reasons, counts them apart and names them in its one message at the end. A
// search that finds nothing then says so and heads its own group, above the earlier rows.
TEST_F(FindInFilesEndToEndTest, FilesTheRunCannotOpenOrChangeAreListedAndAnEmptySearchSaysSo)
{
    const CString tree = dir / L"tree";
    ::CreateDirectoryW(tree, nullptr);
    const CString plain = tree + L"\\a.txt";
    const CString locked = tree + L"\\locked.txt";
    const CString socket = tree + L"\\the.sock";
    ASSERT_TRUE(qvtest::WriteBytes(plain, "beta\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(locked, "beta beta\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(locked, FILE_ATTRIBUTE_READONLY));
    // Checked before the program starts, so a system without Wine or Python skips the test with
    // nothing left to close.
    if (!MakeUnixSocket(socket))
        GTEST_SKIP() << "no Unix socket can be made here";
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND dialog = ShowPane(program, window);
    ASSERT_TRUE(::IsWindow(dialog));

    Fill(dialog, L"beta", L"gamma", tree, L"*.*");
    Press(dialog, IDC_FIF_REPLACE);
    const CString message = AnswerMessage(program);
    EXPECT_NE(-1, message.Find(L"These files were not changed")) << CStringA(message).GetString();
    EXPECT_NE(-1, message.Find(locked + L": The file is read-only.")) << CStringA(message).GetString();
    EXPECT_NE(-1, message.Find(socket + L": It is not a file that can be read")) << CStringA(message).GetString();
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* results = r.Find(L"results", L"pane", L"1");
        return results && results->Get(L"rows") == L"3" && Busy(r) == L"0";
    });
    const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, results);
    // The number in brackets counts the one replaced line in a.txt. The two notes are rows as
    // well, which makes three rows in all, but they are counted apart.
    EXPECT_EQ(CString(L"Search of \"beta\" (1) - 2 files not changed"), results->Get(L"caption"));
    const std::vector<CString> rows = RowsOf(report);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(plain + L"|beta|gamma", rows[0]);
    // The file holds "beta" twice, yet it gets a single row with the reason and no row for a
    // match.
    EXPECT_EQ(locked + L"|Not changed: The file is read-only.|", rows[1]);
    EXPECT_EQ(socket + L"|Not changed: It is not a file that can be read (a socket, a pipe or a device).|", rows[2]);
    EXPECT_EQ(std::string("gamma\r\n"), qvtest::ReadBytes(plain));
    EXPECT_EQ(std::string("beta beta\r\n"), qvtest::ReadBytes(locked));

    // Enter in the pane's find box runs a find that finds nothing.
    ::SendMessageW(::GetDlgItem(dialog, IDC_FIND_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"absent"));
    // The pane must come back as the same dialog, or the text just set would sit in another window
    // than the one that gets Enter.
    ASSERT_EQ(dialog, ShowPane(program, window));
    qvtest::PressKeys(window, {VK_RETURN});
    EXPECT_EQ(CString(L"Cannot find the file."), AnswerMessage(program));
    const qvtest::ProbeReport after = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* results = r.Find(L"results", L"pane", L"1");
        return results && results->Get(L"groups") == L"2" && Busy(r) == L"0";
    });
    const qvtest::ProbeRecord* afterResults = after.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, afterResults);
    // Only the socket counts here: a read-only file can still be searched, it just cannot be
    // changed.
    EXPECT_EQ(CString(L"Search of \"absent\" (0) - 1 file not searched"), afterResults->Get(L"caption"))
        << "the newest group is this run's";
    // Three rows from the replace plus one new note for the socket make four.
    EXPECT_EQ(CString(L"4"), afterResults->Get(L"rows")) << "the socket is noted again";
    ::SetFileAttributesW(locked, FILE_ATTRIBUTE_NORMAL);
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// A file open with typed, unsaved text keeps that text and gets the replacements in its
// document, as one undo step; so does a file open unchanged. Neither is written under its
// document, so the program has nothing to ask about files changed behind it.
TEST_F(FindInFilesEndToEndTest, ReplaceChangesOpenFilesInTheirDocumentsNotOnDisk)
{
    const CString tree = dir / L"tree";
    ::CreateDirectoryW(tree, nullptr);
    const CString typed = tree + L"\\pthread.h";
    const CString untouched = tree + L"\\sched.h";
    const CString closed = tree + L"\\semaphore.h";
    const std::string typedBytes = "#define beta 1\r\nint beta;\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(typed, typedBytes));
    ASSERT_TRUE(qvtest::WriteBytes(untouched, "beta\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(closed, "beta\r\n"));
    qvtest::QuilvernProcess program;
    // The file named last becomes the active document, so the typing below goes into pthread.h and
    // sched.h stays unchanged.
    ASSERT_TRUE(program.Start(L"tree\\sched.h tree\\pthread.h", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForDocument(program, typed, L"active", L"1"));
    qvtest::Type(window, L"/*UNSAVED*/");
    ASSERT_TRUE(qvtest::WaitForDocument(program, typed, L"modified", L"1"));
    // Taken after the typing and before the run. Equal bytes alone would not reveal a file that
    // was written again with the same content.
    const FILETIME typedTime = WriteTimeOf(typed);
    const FILETIME untouchedTime = WriteTimeOf(untouched);

    HWND dialog = ShowPane(program, window);
    ASSERT_TRUE(::IsWindow(dialog));
    Fill(dialog, L"beta", L"gamma", tree, L"*.h");
    Press(dialog, IDC_FIF_REPLACE);
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* results = r.Find(L"results", L"pane", L"1");
        // Two rows come from pthread.h and one from each of the other two files.
        return results && results->Get(L"rows") == L"4" && Busy(r) == L"0";
    });
    // The wait hands back its last report even when nothing matched, so the end of the run is
    // checked again here.
    ASSERT_EQ(CString(L"0"), Busy(report)) << "the run ended";
    const qvtest::ProbeRecord* results = report.Find(L"results", L"pane", L"1");
    ASSERT_NE(nullptr, results);
    EXPECT_NE(-1, results->Get(L"caption").Find(L"(4)")) << "the group counts the documents' rows";
    std::vector<CString> rows;
    for (const qvtest::ProbeRecord& row : report.OfKind(L"result"))
        if (row.Get(L"pane") == L"1")
            rows.push_back(row.Get(L"path") + L"|" + row.Get(L"replaced"));
    std::sort(rows.begin(), rows.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    // The first row contains the typed comment, which exists only in the document. This shows that
    // the run searched the editor's text and not the file on disk.
    EXPECT_EQ((std::vector<CString>{typed + L"|/*UNSAVED*/#define gamma 1", typed + L"|int gamma;",
                                    untouched + L"|gamma", closed + L"|gamma"}),
              rows);
    ASSERT_EQ(typedBytes, qvtest::ReadBytes(typed)) << "a file open in the editor is not written under it";
    EXPECT_EQ(std::string("beta\r\n"), qvtest::ReadBytes(untouched));
    EXPECT_EQ(std::string("gamma\r\n"), qvtest::ReadBytes(closed));
    const FILETIME typedTimeAfter = WriteTimeOf(typed);
    const FILETIME untouchedTimeAfter = WriteTimeOf(untouched);
    EXPECT_EQ(0, ::CompareFileTime(&typedTime, &typedTimeAfter));
    EXPECT_EQ(0, ::CompareFileTime(&untouchedTime, &untouchedTimeAfter));
    const qvtest::ProbeRecord* typedDoc = report.Find(L"document", L"path", typed);
    const qvtest::ProbeRecord* untouchedDoc = report.Find(L"document", L"path", untouched);
    ASSERT_TRUE(typedDoc && untouchedDoc);
    EXPECT_EQ(CString(L"1"), typedDoc->Get(L"modified"));
    EXPECT_EQ(CString(L"1"), untouchedDoc->Get(L"modified")) << "the replaced text waits for its save";

    // Esc leaves the pane for the document: its text is saved, then one undo takes the
    // replacements back and leaves the typing.
    qvtest::PressKeys(window, {VK_ESCAPE});
    // Keys go to whatever has the focus, so without this wait Ctrl+S and Ctrl+Z could still land
    // in the pane's boxes.
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(qvtest::WaitForDocument(program, typed, L"modified", L"0"));
    EXPECT_EQ(std::string("/*UNSAVED*/#define gamma 1\r\nint gamma;\r\n"), qvtest::ReadBytes(typed));
    qvtest::PressKeys(window, {VK_CONTROL, 'Z'});
    // The document was just saved, so turning modified again is the sign that the undo has been
    // carried out.
    ASSERT_TRUE(qvtest::WaitForDocument(program, typed, L"modified", L"1"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(qvtest::WaitForDocument(program, typed, L"modified", L"0"));
    // A single undo restored both "beta" lines and kept the typing. The second save is what makes
    // the undone text readable from disk.
    EXPECT_EQ("/*UNSAVED*/" + typedBytes, qvtest::ReadBytes(typed));
    EXPECT_TRUE(::IsWindowEnabled(window)) << "no question holds the main window";
}

TEST_F(FindInFilesEndToEndTest, ClosingDuringARunEndsTheProgramWithEveryFileWhole)
{
    const CString tree = dir / L"large";
    // Both versions have the same length, so a file's size could not tell them apart. Two lines
    // with a match each also make a half-replaced file differ from both.
    const std::string before(std::string("a line with a word in it\r\n") + "and another word\r\n");
    const std::string after(std::string("a line with a WORD in it\r\n") + "and another WORD\r\n");
    std::vector<CString> files;
    for (int folder = 0; folder < 20; ++folder)
    {
        // CreateDirectoryW makes one level at a time, so the parent comes first. On later passes
        // that call fails because the folder exists, which does no harm.
        const CString sub = tree + L"\\" + CString(std::to_wstring(folder).c_str());
        ::CreateDirectoryW(tree, nullptr);
        ::CreateDirectoryW(sub, nullptr);
        // 20 folders of 150 files give 3000 files, enough work for the run to be seen busy and
        // then be interrupted.
        for (int file = 0; file < 150; ++file)
        {
            files.push_back(sub + L"\\f" + CString(std::to_wstring(file).c_str()) + L".txt");
            ASSERT_TRUE(qvtest::WriteBytes(files.back(), before));
        }
    }
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND dialog = ShowPane(program, window);
    ASSERT_TRUE(::IsWindow(dialog));
    Fill(dialog, L"word", L"WORD", tree, L"*.*");
    Press(dialog, IDC_FIF_REPLACE);
    // The close must fall inside the run. Closing earlier would leave nothing to interrupt.
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) { return Busy(r) == L"1"; }));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // Waiting for the exit also ensures that the program writes no more while the files are read
    // below.
    EXPECT_EQ(0, program.WaitForExit(30000));
    int changed = 0;
    for (const CString& path : files)
    {
        const std::string bytes = qvtest::ReadBytes(path);
        // A truncated, empty or half-changed file equals neither version and stops the test with
        // its path.
        ASSERT_TRUE(bytes == before || bytes == after) << CStringA(path).GetString();
        changed += bytes == after ? 1 : 0;
    }
    // Any number below 3000 passes, even zero, because how far the run gets depends on timing.
    EXPECT_LT(changed, static_cast<int>(files.size())) << "the close stopped the run";
    CRegKeyEx settings;
    ASSERT_EQ(ERROR_SUCCESS, settings.Open(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\FindInFiles",
                                           KEY_READ));
    // 7 is neither of the expected values, so a setting that falls back to it fails the check
    // instead of passing as stored.
    EXPECT_EQ(1u, settings.GetDword(L"Recursive", 7));
    EXPECT_EQ(0u, settings.GetDword(L"Backup", 7));
}
}
