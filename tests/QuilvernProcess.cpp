/*
 * Drives the editor as a separate process and reads its state back through a text file. Start
 * passes the file's path in the environment that the new process inherits; Probe then sends a
 * registered window message to the main window and parses what the file holds after the answer.
 * WaitUntilStarted finds that window and keeps it in m_mainWindow, so it has to run before Probe
 * or Close has any effect. WaitForExit needs just the process handle, which lets RunQuilvern go to
 * it straight from Start.
 */
#include "QuilvernProcess.h"

#include "TestSupport.h"

#include <string>

namespace qvtest
{
namespace
{
constexpr wchar_t kProbeMessage[] = L"QuilvernProbe";
constexpr wchar_t kProbeVariable[] = L"QUILVERN_PROBE_FILE";

CString Utf8ToWide(const std::string& bytes)
{
    return AfxCodePageToWide(bytes.data(), static_cast<int>(bytes.size()), CP_UTF8);
}

struct WindowSearch
{
    DWORD processId;
    HWND found;
};

// Hidden windows and windows with an owner, such as dialogs, are passed over, since they can
// belong to the same process as the main window. Returning FALSE ends the enumeration, so the
// first match is kept.
BOOL CALLBACK FindVisibleTopWindow(HWND window, LPARAM param) noexcept
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER))
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}

CString ProbeRecord::Get(const wchar_t* name) const
{
    auto it = fields.find(name);
    return it == fields.end() ? CString() : it->second;
}

std::vector<ProbeRecord> ProbeReport::OfKind(const wchar_t* kind) const
{
    std::vector<ProbeRecord> found;
    for (const ProbeRecord& record : records)
        if (record.kind == kind)
            found.push_back(record);
    return found;
}

const ProbeRecord* ProbeReport::Find(const wchar_t* kind, const wchar_t* field, const CString& value) const
{
    // Get returns an empty string for a missing field, so an empty value also matches a record
    // that lacks the field. The kind, unlike the value, must match in case.
    for (const ProbeRecord& record : records)
        if (record.kind == kind && record.Get(field).CompareNoCase(value) == 0)
            return &record;
    return nullptr;
}

ProbeReport ParseProbeReport(const CString& text)
{
    ProbeReport report;
    for (const CString& line : SplitLines(text))
    {
        if (line.IsEmpty())
            continue;
        // This line alone sets complete: a report cut short keeps the records read so far but
        // stays incomplete. Text after the line is ignored.
        if (line == L"end")
        {
            report.complete = true;
            break;
        }
        ProbeRecord record;
        int fieldStart = 0;
        // Splits the line at its tabs: the first piece is the kind, the others are fields cut at
        // their first equals sign. The piece "title=a=b" gives the field "title" with the value
        // "a=b"; a piece with no equals sign, or with one at its start, is dropped.
        for (int index = 0;; ++index)
        {
            int tab = line.Find(L'\t', fieldStart);
            const CString field = line.Mid(fieldStart, (tab < 0 ? line.GetLength() : tab) - fieldStart);
            if (index == 0)
                record.kind = field;
            else if (int equals = field.Find(L'='); equals > 0)
                record.fields[field.Left(equals)] = field.Mid(equals + 1);
            if (tab < 0)
                break;
            fieldStart = tab + 1;
        }
        report.records.push_back(record);
    }
    return report;
}

QuilvernProcess::QuilvernProcess()
{
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The process id keeps apart test programs running side by side, the counter the objects
    // within one program. GetTempPathW ends its path with a backslash, so none is added.
    m_probeFile.Format(L"%squilvern-probe-%lu-%d.txt", temp, ::GetCurrentProcessId(), ++counter);
}

QuilvernProcess::~QuilvernProcess()
{
    // A zero wait that times out means the process still runs. TerminateProcess returns before the
    // process is gone, so its end is awaited before the probe file is deleted.
    if (m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT)
    {
        ::TerminateProcess(m_process.Get(), 1);
        ::WaitForSingleObject(m_process.Get(), qvtest::Patient(10000));
    }
    ::DeleteFileW(m_probeFile);
}

CString QuilvernProcess::ProgramPath()
{
    wchar_t module[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, module, _countof(module));
    CString folder = module;
    // Two cuts drop the file name and then its folder: "C:\build\tests\t.exe" becomes
    // "C:\build\tests" and then "C:\build".
    folder = folder.Left(folder.ReverseFind(L'\\'));
    folder = folder.Left(folder.ReverseFind(L'\\'));
    return folder + L"\\app\\quilvern.exe";
}

namespace
{
// No run reaches the network: the update check is off unless the test chose its period.
void DisableUpdateCheckUnlessSet()
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Brasmoor\\Quilvern", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // Only the presence of the value is asked, so whatever a test stored there stays as it is.
    if (::RegQueryValueExW(key, L"CheckUpdate", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    {
        const DWORD never = 0;
        ::RegSetValueExW(key, L"CheckUpdate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&never), sizeof(never));
    }
    ::RegCloseKey(key);
}
}

bool QuilvernProcess::Start(const CString& arguments, const CString& folder)
{
    // These steps come before CreateProcessW because the child copies the environment when it is
    // created. The variable is removed again afterwards, so that other programs started by the
    // test do not inherit it.
    DisableUpdateCheckUnlessSet();
    ::DeleteFileW(m_probeFile);
    ::SetEnvironmentVariableW(kProbeVariable, m_probeFile);
    CString commandLine = L"\"" + (m_program.IsEmpty() ? ProgramPath() : m_program) + L"\"";
    if (!arguments.IsEmpty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into its command line, so it gets a buffer of its own.
    std::wstring buffer(commandLine.GetString());
    const BOOL started = ::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          folder.IsEmpty() ? nullptr : folder.GetString(), &startup, &info);
    ::SetEnvironmentVariableW(kProbeVariable, nullptr);
    if (!started)
        return false;
    CObjectHandle thread(info.hThread);
    m_process.Reset(info.hProcess);
    m_processId = info.dwProcessId;
    // A window found in an earlier run of this object must not be taken for the new program's.
    m_mainWindow = nullptr;
    return true;
}

HWND QuilvernProcess::FindMainWindow() const
{
    WindowSearch search{m_processId, nullptr};
    ::EnumWindows(FindVisibleTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND QuilvernProcess::WaitUntilStarted(DWORD timeoutMs, DWORD pollMs)
{
    bool ended = false;
    const bool started = WaitUntil(
        [&] {
            // Returning true when the process has ended stops the wait at once; ended then tells
            // this case from a real start.
            if (!m_process || ::WaitForSingleObject(m_process.Get(), 0) != WAIT_TIMEOUT)
                return ended = true;
            if (!m_mainWindow)
                m_mainWindow = FindMainWindow();
            if (!m_mainWindow)
                return false;
            const ProbeReport report = Probe();
            const auto application = report.OfKind(L"application");
            return report.complete && !application.empty() && application.front().Get(L"started") == L"1";
        },
        timeoutMs, false, pollMs);
    return started && !ended ? m_mainWindow : nullptr;
}

ProbeReport QuilvernProcess::Probe()
{
    if (!m_mainWindow)
        return ProbeReport();
    ::DeleteFileW(m_probeFile);
    DWORD_PTR answer = 0;
    // The same string gives the same message number in both processes. The old report was deleted
    // first, so after an answer of 1 the file cannot hold an earlier state.
    const UINT message = ::RegisterWindowMessageW(kProbeMessage);
    if (!::SendMessageTimeoutW(m_mainWindow, message, 0, 0, SMTO_ABORTIFHUNG, Patient(20000), &answer) || answer != 1)
        return ProbeReport();
    return ParseProbeReport(Utf8ToWide(ReadBytes(m_probeFile)));
}

void QuilvernProcess::Close()
{
    // Posting does not wait for the window to handle the message; WaitForExit does the waiting.
    if (m_mainWindow)
        ::PostMessageW(m_mainWindow, WM_CLOSE, 0, 0);
}

int QuilvernProcess::WaitForExit(DWORD timeoutMs)
{
    if (!m_process)
        return -1;
    // A forced end returns -1, not the code 1 handed to TerminateProcess, as does a call with no
    // process started.
    if (::WaitForSingleObject(m_process.Get(), Patient(timeoutMs)) != WAIT_OBJECT_0)
    {
        ::TerminateProcess(m_process.Get(), 1);
        ::WaitForSingleObject(m_process.Get(), qvtest::Patient(10000));
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(m_process.Get(), &code);
    return static_cast<int>(code);
}

int RunQuilvern(const CString& arguments, const CString& folder, DWORD timeoutMs)
{
    QuilvernProcess program;
    if (!program.Start(arguments, folder))
        return -1;
    // Nothing asks the program to close, so the arguments must make it end by itself within the
    // time limit.
    return program.WaitForExit(timeoutMs);
}
}
