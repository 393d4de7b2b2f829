/*
 * Helpers the tests share for waiting, timers, files, Unix modes, windows and the clipboard.
 * WaitUntil scales its time limit through Patient, which reads one factor per process. After,
 * Cancel and TimerProc share one map of callbacks, and a callback runs only while its thread
 * dispatches messages, as WaitUntil does when told to pump. The Unix mode functions run shell
 * commands through RunLinuxCommand, which in turn polls for a result file with WaitUntil.
 */
#include "TestSupport.h"

#include <cstdio>

#include "framework/base/File.h"
#include "framework/base/Handle.h"
#include "framework/base/FileFind.h"
#include "framework/gdi/Gdi.h"

#include <shlobj.h>
#include <tlhelp32.h>
#include <winioctl.h>

#include <atomic>
#include <map>
#include <sstream>

namespace qvtest
{
// Returns how many pixels the caption lacks, 0 when it fits. With an icon of 16 and a text 60
// wide, 16 + 4 + 60 + 8 = 88 are needed: a client width of 80 gives 8, one of 100 gives 0.
int ButtonCaptionShortfall(HWND button, int iconWidth)
{
    const int length = ::GetWindowTextLengthW(button);
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(button, caption.data(), length + 1);
    RECT text = {};
    HDC dc = ::GetDC(button);
    // A fresh device context has the default font, so the button's own is selected for measuring.
    // DT_CALCRECT fills in the rectangle without drawing.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc, caption.c_str(), length, &text, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(button, dc);
    RECT client = {};
    ::GetClientRect(button, &client);
    const int needed = iconWidth + 4 + (text.right - text.left) + 8;
    const int room = client.right - client.left;
    return needed > room ? needed - room : 0;
}

// A null result has two meanings, told apart by expected: false when the variable is not set, true
// when it is set but the ports file cannot be opened. The caller closes the returned file.
FILE* OpenTestServerPorts(LPCWSTR variable, LPCWSTR servers, CString& dir, CString& why, bool& expected)
{
    wchar_t unixDir[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(variable, unixDir, MAX_PATH))
    {
        why = CString(variable) + L" is not set: the " + servers + L" run only under ctest";
        expected = false;
        return nullptr;
    }
    expected = true;
    // The folder is a Unix path; the prefix sees the root as drive Z:.
    dir = CString(L"Z:") + unixDir;
    // With the drive put in front, "/tmp/run" ends up as "Z:\tmp\run".
    dir.Replace(L'/', L'\\');
    FILE* file = _wfopen(dir + L"\\ports", L"r");
    if (!file)
        why = CString(L"the ") + servers + L" wrote no ports into " + dir;
    return file;
}

namespace
{
// The map has no lock and thread timers belong to the thread that set them, so After, Cancel and
// the message loop must share one thread.
std::map<UINT_PTR, std::function<void()>>& Timers()
{
    static std::map<UINT_PTR, std::function<void()>> timers;
    return timers;
}

// A system timer repeats until it is killed, so killing it first makes each callback run once.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    ::KillTimer(nullptr, id);
    // A timer message may already be queued when Cancel is called; its id is then no longer in the
    // map and nothing runs.
    auto found = Timers().find(id);
    if (found == Timers().end())
        return;
    // The callback leaves the map before it runs, so it can call After or Cancel without
    // disturbing the function being executed.
    std::function<void()> fn = std::move(found->second);
    Timers().erase(found);
    // The system calls this noexcept function, so an exception that left it would end the program.
    try
    {
        fn();
    }
    catch (...)
    {
    }
}

}

DWORD Patient(DWORD ms)
{
    // The factor is read once and then kept. A variable that is missing, too long for the buffer
    // or not a positive number gives 10.
    static const DWORD patience = [] {
        wchar_t value[16] = {};
        const DWORD length = ::GetEnvironmentVariableW(L"QV_TEST_PATIENCE", value, _countof(value));
        const long read = length > 0 && length < _countof(value) ? wcstol(value, nullptr, 10) : 0;
        return read > 0 ? static_cast<DWORD>(read) : 10u;
    }();
    // The product is formed in 64 bits and kept below INFINITE, so a limited wait never turns into
    // an endless one. With a factor of 10, 60000 gives 600000, while 1000000000 is cut to INFINITE
    // - 1.
    const ULONGLONG scaled = static_cast<ULONGLONG>(ms) * patience;
    return scaled >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(scaled);
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms, bool pump, DWORD pollMs)
{
    const ULONGLONG end = ::GetTickCount64() + Patient(ms);
    while (!condition())
    {
        // One last test at the deadline catches a condition that became true since the test in the
        // loop's head.
        if (::GetTickCount64() >= end)
            return condition();
        if (!pump)
        {
            ::Sleep(pollMs);
            continue;
        }
        MSG msg;
        // The queue is emptied before the wait because MsgWaitForMultipleObjects wakes for new
        // input, not for messages already seen there.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_ALLINPUT);
    }
    return true;
}

UINT_PTR After(UINT ms, std::function<void()> fn)
{
    // Without a window the system chooses the id, so the callback can be stored only afterwards.
    // The timer cannot fire in between, as this thread dispatches no messages here.
    const UINT_PTR id = ::SetTimer(nullptr, 0, ms, &TimerProc);
    Timers()[id] = std::move(fn);
    return id;
}

void Cancel(UINT_PTR id)
{
    ::KillTimer(nullptr, id);
    // The id of a timer that has already run is not in the map any more, and erasing it changes
    // nothing.
    Timers().erase(id);
}

// Searches the calling thread's visible top-level windows; GetDlgItem looks at direct children
// only. Gives nullptr when no window has such a control.
HWND ThreadWindowWith(int controlId)
{
    struct SFind
    {
        int id;
        HWND found;
    } search{controlId, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SFind*>(param);
            if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, s->id))
            {
                s->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace
{
// When the process was created; 0 when it cannot be asked (it has ended).
ULONGLONG CreationTime(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!process || !::GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    // Joins the two 32-bit halves into one number, so that times can be compared directly.
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}
}

// A thread of its own opens the clipboard, so the test's thread finds it taken. The constructor
// returns once the attempt has been made, and the thread then keeps the clipboard until the
// destructor signals m_release.
ClipboardHolder::ClipboardHolder()
    : m_opened(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_thread = std::thread([this] {
        HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        const BOOL held = ::OpenClipboard(window);
        ::SetEvent(m_opened);
        ::WaitForSingleObject(m_release, INFINITE);
        // The clipboard has to be closed by the thread that opened it, as the window has to be
        // destroyed by the thread that created it.
        if (held)
            ::CloseClipboard();
        ::DestroyWindow(window);
    });
    ::WaitForSingleObject(m_opened, INFINITE);
}

ClipboardHolder::~ClipboardHolder()
{
    ::SetEvent(m_release);
    // The thread uses both events, so they are closed only after it has ended.
    m_thread.join();
    ::CloseHandle(m_opened);
    ::CloseHandle(m_release);
}

std::set<DWORD> RunningChildPrograms()
{
    std::set<DWORD> children;
    const CFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return children;
    // A process names its parent by number, and a number is used again once its process
    // ended: a program older than this one (a service the prefix's first program started)
    // may name a parent whose number this one now has.
    const ULONGLONG born = CreationTime(::GetCurrentProcess());
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
    {
        if (entry.th32ParentProcessID != ::GetCurrentProcessId())
            continue;
        const CObjectHandle child(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        // A process that cannot be opened gets the time 0, which is before born, and is left out.
        if (CreationTime(child.Get()) >= born)
            children.insert(entry.th32ProcessID);
    }
    return children;
}

HWND FocusWithin(HWND topLevel)
{
    // Both calls work on the calling thread's own windows, so topLevel must belong to it.
    // Activating the window first lets it place the focus that is then read.
    if (::GetActiveWindow() != topLevel)
        ::SetActiveWindow(topLevel);
    return ::GetFocus();
}

namespace
{
// The Unix path of a Windows path under Wine; empty elsewhere.
std::string UnixPathOf(const wchar_t* path)
{
    using ToUnix = char*(__cdecl*)(LPCWSTR);
    // The function is exported by Wine only; elsewhere the lookup gives null and the path stays
    // empty.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(path) : nullptr;
    if (!unixPath)
        return std::string();
    // Copied first, since the returned string lies on the process heap and has to be freed by the
    // caller.
    std::string text(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return text;
}

// The text as one word of the shell, in single quotes.
std::string ShellWord(const std::string& text)
{
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Runs the command with the shell on the Linux side and returns what it wrote, once it
// ended: Wine starts a Linux program apart from this process, so its output goes to a file
// that is renamed into place when complete, and the wait is for that file. false when there
// is no such shell or it did not finish in time.
bool RunLinuxCommand(const std::string& command, std::string& output)
{
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    CString result;
    result.Format(L"%sqvtest-sh-%lu-%d.out", temp, ::GetCurrentProcessId(), ++counter);
    const std::string unixResult = UnixPathOf(result);
    // The script is passed between double quotes, and one inside the command would end it early.
    if (unixResult.empty() || command.find('"') != std::string::npos)
        return false;
    // The rename happens only if the command succeeded. After a failed command no result file
    // appears, so the wait below runs to its limit and the answer is false.
    const std::string script =
        command + " > " + ShellWord(unixResult + ".part") + " && mv " + ShellWord(unixResult + ".part") + " " +
        ShellWord(unixResult);
    std::wstring line = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    const CObjectHandle thread(process.hThread), shell(process.hProcess);
    if (!WaitUntil([&] { return ::GetFileAttributesW(result) != INVALID_FILE_ATTRIBUTES; }, 20000))
        return false;
    output = ReadBytes(result);
    ::DeleteFileW(result);
    return true;
}
}

std::string UnixMode(const wchar_t* path)
{
    const std::string unixPath = UnixPathOf(path);
    std::string output;
    if (unixPath.empty() || !RunLinuxCommand("stat -c %a " + ShellWord(unixPath), output))
        return std::string();
    // stat ends its output with a line break, which would spoil the comparison in SetUnixMode.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

bool SetUnixMode(const wchar_t* path, const char* mode)
{
    const std::string unixPath = UnixPathOf(path);
    std::string output;
    // The mode is read back and compared as text, so it must be written as stat prints it: "644",
    // not "0644".
    return !unixPath.empty() && RunLinuxCommand("chmod " + std::string(mode) + " " + ShellWord(unixPath), output) &&
           UnixMode(path) == mode;
}

ScratchDir::ScratchDir()
{
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    m_path.Format(L"%sqvtest-%lu-%d", temp, ::GetCurrentProcessId(), ++counter);
    // Process ids are used again, so a folder of this name may remain from an earlier run.
    RemoveTree(m_path);
    ::CreateDirectoryW(m_path, nullptr);
}

ScratchDir::~ScratchDir()
{
    RemoveTree(m_path);
}

CString ScratchDir::operator/(const wchar_t* name) const
{
    return m_path + L"\\" + name;
}

bool WriteBytes(const wchar_t* path, const std::string& bytes)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

bool MakeSparseFile(const wchar_t* path, ULONGLONG length)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        DWORD returned = 0;
        ::DeviceIoControl(file.m_hFile, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        file.SetLength(length);
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    // A line break ends a line and does not start another: "a\r\n\nb\n" gives "a", an empty line
    // and "b". Empty text gives no lines.
    for (int start = 0; start < text.GetLength();)
    {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        lines.push_back(text.Mid(start, end - start));
        lines.back().TrimRight(L"\r");
        start = end + 1;
    }
    return lines;
}

std::string ReadBytes(const wchar_t* path)
{
    try
    {
        // Sharing everything allows reading a file that another process still has open. A file
        // that cannot be read gives the same empty result as an empty one.
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        UINT n = bytes.empty() ? 0 : file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
        bytes.resize(n);
        return bytes;
    }
    catch (CFileException&)
    {
        return std::string();
    }
}

void RemoveTree(const wchar_t* path)
{
    CFileFind finder;
    BOOL more = finder.FindFile(CString(path) + L"\\*");
    while (more)
    {
        // The first entry can be read only after this call, whose result says whether another
        // follows; the body therefore still handles the current entry when more is false.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        CString child = finder.GetFilePath();
        ::SetFileAttributesW(child, FILE_ATTRIBUTE_NORMAL);
        // A link to a folder is removed as a link and not entered, so the files it points to
        // survive. Attributes are reset beforehand because a read-only file cannot be deleted.
        if (finder.IsDirectory() && !finder.IsReparsePoint())
            RemoveTree(child);
        else if (finder.IsDirectory())
            ::RemoveDirectoryW(child);
        else
            ::DeleteFileW(child);
    }
    // An open search keeps the folder in use, so it is closed before the folder is removed.
    finder.Close();
    ::RemoveDirectoryW(path);
}

std::vector<SGrepAnswer> ReadGrepAnswers(const wchar_t* path)
{
    std::vector<SGrepAnswer> answers;
    std::istringstream in(ReadBytes(path));
    std::string record;
    while (std::getline(in, record))
    {
        const size_t tab = record.find('\t');
        if (record.empty() || record[0] == '#' || tab == std::string::npos)
            continue;
        SGrepAnswer answer;
        answer.pattern.assign(record.begin() + static_cast<std::ptrdiff_t>(tab) + 1, record.end());
        std::istringstream numbers(record.substr(0, tab));
        for (int n; numbers >> n;)
            answer.lines.insert(n - 1);
        answers.push_back(answer);
    }
    return answers;
}

// Builds a DROPFILES header followed by the names, each with its terminator, and one more
// terminator to close the list. The names "a" and "bc" take 2 + 3 + 1 = 6 characters, 12 bytes
// when wide. The caller owns the returned memory.
HGLOBAL MakeDropFiles(const std::vector<CString>& names, bool wide)
{
    std::string bytes;
    for (const CString& name : names)
    {
        if (wide)
            bytes.append(reinterpret_cast<const char*>(name.GetString()), (name.GetLength() + 1) * sizeof(wchar_t));
        else
        {
            const CStringA narrow(name);
            bytes.append(narrow.GetString(), narrow.GetLength() + 1);
        }
    }
    bytes.append(wide ? sizeof(wchar_t) : 1, '\0');
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes.size());
    if (!memory)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = wide ? TRUE : FALSE;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    return memory;
}

std::vector<DWORD> ScrollBarPixels(HWND hWnd, LONG object)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    RECT window{};
    if (!::GetScrollBarInfo(hWnd, object, &bar) || !::GetWindowRect(hWnd, &window))
        return {};
    // The bar's rectangle is in screen coordinates, while a window device context starts at the
    // window's corner: with the window at 100, a bar at 380 is read from 280.
    RECT rect = bar.rcScrollBar;
    ::OffsetRect(&rect, -window.left, -window.top);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // DCX_WINDOW takes in the area outside the client rectangle, where a window's standard scroll
    // bars lie.
    const CClientDCHandle source(hWnd, DCX_WINDOW | DCX_CACHE);
    CDC memory;
    if (width <= 0 || height <= 0 || !source.Get() || !memory.CreateCompatibleDC(nullptr))
        return {};
    BITMAPINFO info{};
    // The negative height stores the top row first. Rows of 32-bit pixels need no padding, so
    // pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const CGdiHandle bitmap(::CreateDIBSection(source.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        return {};
    const CSelectObject select(memory.m_hDC, bitmap.Get());
    ::BitBlt(memory.m_hDC, 0, 0, width, height, source.Get(), rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    // GDI may hold drawing back, so the flush has to come before the bits are read. They are
    // copied because the bitmap is released on return.
    const DWORD* first = static_cast<const DWORD*>(bits);
    return std::vector<DWORD>(first, first + static_cast<size_t>(width) * height);
}
}
