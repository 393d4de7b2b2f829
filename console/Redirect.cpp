#include "console/Redirect.h"

#include "console/ConsoleText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Reads take what the pipe holds, up to 1 MB, and the pipe holds up to 1 MB: under Wine every
// read and every write that waits for room is a round trip through the server, which on a
// busy computer costs milliseconds, so floods go as fast as the trips are few.
const DWORD kReadSize = 256 * 1024;
const DWORD kPipeBuffer = 1024 * 1024;
// A child whose input closed gets this long to end by itself.
const DWORD kGraceMs = 1000;
// After the child's end (or a stop), readers get this long to see the end of their pipe; a
// process outside the job that still holds it is then cut off.
const DWORD kDrainMs = 2000;

using CKernelObject = CUniqueHandle<HANDLE, KernelObjectTraits>;
using CKernelHandle = CUniqueHandle<HANDLE, KernelHandleTraits>;

// Only one child is launched at a time, so no child inherits the pipe ends of another.
std::mutex g_launchLock;

// A pipe of the program's own: the program's end (overlapped) and the child's
// end, inheritable. A unique name, local clients only.
bool CreatePipePair(bool bChildReads, CKernelHandle& ours, CKernelHandle& childs)
{
    static std::atomic<unsigned> serial{0};
    wchar_t name[96];
    swprintf(name, 96, L"\\\\.\\pipe\\quilvern-io-%lu-%u-%llu", ::GetCurrentProcessId(), ++serial,
             static_cast<unsigned long long>(::GetTickCount64()));
    const DWORD openMode =
        (bChildReads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND) | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE;
    const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT;
    HANDLE server = ::CreateNamedPipeW(name, openMode, pipeMode | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer,
                                       kPipeBuffer, 0, nullptr);
    if (server == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_PARAMETER)
        server = ::CreateNamedPipeW(name, openMode, pipeMode, 1, kPipeBuffer, kPipeBuffer, 0, nullptr);
    ours.Reset(server);
    if (!ours)
        return false;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const DWORD access = bChildReads ? GENERIC_READ | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    childs.Reset(::CreateFileW(name, access, 0, &inherit, OPEN_EXISTING, 0, nullptr));
    return childs.IsValid();
}

HANDLE NullToInvalid(HANDLE h)
{
    return h ? h : INVALID_HANDLE_VALUE;
}
} // namespace

// What a reader or the writer is started with. The writer owns the program's end of the
// input pipe: it closes it when the input ends.
struct CRedirect::SPipeWork
{
    CRedirect* pOwner;
    HANDLE hPipe;
};

HANDLE CRedirect::StartPipeThread(LPTHREAD_START_ROUTINE entry, HANDLE pipe)
{
    auto* work = new SPipeWork{this, pipe};
    HANDLE thread = ::CreateThread(nullptr, 0, entry, work, CREATE_SUSPENDED, nullptr);
    if (!thread)
        delete work;
    return thread;
}

// Takes the work a thread was started with (and frees it).
CRedirect::SPipeWork CRedirect::TakePipeWork(LPVOID param)
{
    auto* work = static_cast<SPipeWork*>(param);
    const SPipeWork taken = *work;
    delete work;
    return taken;
}

CRedirect::~CRedirect()
{
    StopProcess();
}

CString CRedirect::FindCommandShell()
{
    wchar_t system[MAX_PATH] = L"", windows[MAX_PATH] = L"";
    ::GetSystemDirectoryW(system, MAX_PATH);
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    CString candidate;
    for (LPCWSTR name : {L"cmd.exe", L"command.com"})
        for (LPCWSTR folder : {system, windows})
        {
            candidate = folder;
            if (!candidate.IsEmpty() && candidate[candidate.GetLength() - 1] != L'\\')
                candidate += L'\\';
            candidate += name;
            if (::GetFileAttributesW(candidate) != INVALID_FILE_ATTRIBUTES)
                return candidate;
        }
    return candidate;
}

struct CRedirect::SLaunch
{
    std::wstring commandLine;
    CKernelObject process;
    CKernelObject thread; // the child's first thread, suspended until the start
    CKernelObject job;
    CKernelHandle input, output, error; // the program's ends of the pipes
    DWORD processId = 0;

    ~SLaunch()
    {
        // Never started: the suspended child ends, with its job when it has one.
        if (job)
            ::TerminateJobObject(job.Get(), 1);
        else if (process)
            ::TerminateProcess(process.Get(), 1);
    }
};

void CRedirect::SLaunchDeleter::operator()(SLaunch* launch) const
{
    delete launch;
}

CRedirect::LaunchPtr CRedirect::Launch(LPCWSTR commandLine, LPCWSTR folder, BOOL bShow)
{
    LaunchPtr launch(new SLaunch);
    launch->commandLine = commandLine ? commandLine : L"";
    CKernelHandle childInput, childOutput, childError;
    std::lock_guard<std::mutex> lock(g_launchLock);
    if (!CreatePipePair(true, launch->input, childInput) || !CreatePipePair(false, launch->output, childOutput) ||
        !CreatePipePair(false, launch->error, childError))
        return launch;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(bShow ? SW_SHOW : SW_HIDE);
    startup.hStdInput = childInput.Get();
    startup.hStdOutput = childOutput.Get();
    startup.hStdError = childError.Get();
    std::wstring line = launch->commandLine;
    line.push_back(L'\0');
    PROCESS_INFORMATION info{};
    // A hidden child gets a console without a window: its own console programs share it
    // instead of opening windows of their own.
    const DWORD console = bShow ? CREATE_NEW_CONSOLE : CREATE_NO_WINDOW;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, console | CREATE_SUSPENDED, nullptr,
                          folder && *folder ? folder : nullptr, &startup, &info))
        return launch;
    launch->process.Reset(info.hProcess);
    launch->thread.Reset(info.hThread);
    launch->processId = info.dwProcessId;
    launch->job.Reset(::CreateJobObjectW(nullptr, nullptr));
    if (launch->job)
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(launch->job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        if (!::AssignProcessToJobObject(launch->job.Get(), info.hProcess))
            launch->job.Reset();
    }
    // The child holds its own ends now; ours go, so the readers see the child's end.
    return launch;
}

BOOL CRedirect::StartProcess(LPCWSTR commandLine, LPCWSTR folder, BOOL bShow)
{
    // The earlier child goes before the next is made.
    StopProcess();
    OnProcessStopped();
    return StartLaunched(Launch(commandLine, folder, bShow));
}

BOOL CRedirect::StartLaunched(LaunchPtr launch)
{
    StopProcess();
    OnProcessStopped();
    std::lock_guard<std::mutex> stop(m_stopLock);
    ReleaseChild(kGraceMs);

    if (!launch || !launch->process)
    {
        CString message;
        message.Format(L"Unable to start %s\n", launch ? launch->commandLine.c_str() : L"");
        OnProcessOutput(std::wstring(message));
        return FALSE;
    }
    const std::wstring commandLine = launch->commandLine;
    CKernelHandle input = std::move(launch->input);
    CKernelHandle output = std::move(launch->output);
    CKernelHandle error = std::move(launch->error);
    CKernelObject process = std::move(launch->process);
    m_job = std::move(launch->job);
    ::ResumeThread(launch->thread.Get());
    m_processId = launch->processId;
    launch.reset();

    m_process = std::move(process);
    m_exitCode = STILL_ACTIVE;
    m_output = std::move(output);
    m_error = std::move(error);
    m_stopEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_inputEnd.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_inputReady.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // Without its writer the child's input closes at once: it sees the end of its input.
    if (m_inputEnd && m_inputReady)
    {
        m_writer.Reset(StartPipeThread(WriterMain, input.Get()));
        if (m_writer)
            input.Release();
    }
    m_bInputOpen = m_writer.IsValid();
    input.Reset();
    m_outputReader.Reset(StartPipeThread(ReaderMain, m_output.Get()));
    m_errorReader.Reset(StartPipeThread(ReaderMain, m_error.Get()));
    DWORD waiterId = 0;
    m_waiter.Reset(::CreateThread(nullptr, 0, WaiterMain, this, CREATE_SUSPENDED, &waiterId));
    m_waiterThreadId = waiterId;
    // The threads start once the owner has seen the start, so no output comes before it.
    OnProcessStarted(commandLine.c_str());
    for (const auto* thread : {&m_outputReader, &m_errorReader, &m_writer, &m_waiter})
        if (*thread)
            ::ResumeThread(thread->Get());
    return TRUE;
}

DWORD WINAPI CRedirect::ReaderMain(LPVOID param)
{
    const SPipeWork reader = TakePipeWork(param);
    // Nothing may leave a thread's entry: a reader that fails (out of memory) ends its output.
    try
    {
        reader.pOwner->ReadPipe(reader.hPipe);
    }
    catch (...)
    {
    }
    return 0;
}

void CRedirect::ReadPipe(HANDLE pipe)
{
    COutputDecoder decoder(::GetOEMCP());
    std::vector<char> buffer(kReadSize);
    std::wstring text; // kept from read to read: a flood reuses its memory
    CKernelObject done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done)
        return;
    for (;;)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = done.Get();
        DWORD count = 0;
        BOOL bRead = ::ReadFile(pipe, buffer.data(), kReadSize, &count, &overlapped);
        if (!bRead && ::GetLastError() == ERROR_IO_PENDING)
        {
            // Wait for the data or the stop; a stop cancels the read, and a read that had
            // completed by then is still delivered.
            HANDLE waits[2] = {done.Get(), m_stopEvent.Get()};
            if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
                ::CancelIoEx(pipe, &overlapped);
            bRead = ::GetOverlappedResult(pipe, &overlapped, &count, TRUE);
        }
        if (!bRead && ::GetLastError() != ERROR_MORE_DATA)
            break; // the pipe's end (every writer is gone), a cancelled read, or a fault
        if (count)
        {
            decoder.Decode(buffer.data(), count, text);
            if (!text.empty())
                OnProcessOutput(text);
        }
    }
    std::wstring rest = decoder.Flush();
    if (!rest.empty())
        OnProcessOutput(rest);
}

DWORD WINAPI CRedirect::WriterMain(LPVOID param)
{
    const SPipeWork writer = TakePipeWork(param);
    try
    {
        writer.pOwner->WriteInput(writer.hPipe);
    }
    catch (...)
    {
        writer.pOwner->m_bInputOpen = false; // input typed from now on is dropped
    }
    return 0;
}

void CRedirect::WriteInput(HANDLE pipe)
{
    CKernelHandle owned(pipe);
    CKernelObject done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE waits[2] = {m_inputEnd.Get(), m_inputReady.Get()};
    bool bOpen = done.IsValid();
    while (bOpen && ::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
    {
        for (;;)
        {
            std::string block;
            {
                std::lock_guard<std::mutex> lock(m_inputLock);
                if (m_inputQueue.empty())
                    break;
                block = std::move(m_inputQueue.front());
                m_inputQueue.pop_front();
            }
            if (!WriteBlock(pipe, block, done.Get()))
            {
                bOpen = false;
                break;
            }
        }
    }
    // What the child can no longer take goes; the pipe closes with owned.
    m_bInputOpen = false;
    std::lock_guard<std::mutex> lock(m_inputLock);
    m_inputQueue.clear();
}

bool CRedirect::WriteBlock(HANDLE pipe, const std::string& block, HANDLE done)
{
    for (size_t at = 0; at < block.size();)
    {
        if (::WaitForSingleObject(m_inputEnd.Get(), 0) == WAIT_OBJECT_0)
            return false;
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(block.size() - at, kPipeBuffer));
        OVERLAPPED overlapped{};
        overlapped.hEvent = done;
        DWORD written = 0;
        BOOL bWritten = ::WriteFile(pipe, block.data() + at, piece, &written, &overlapped);
        if (!bWritten && ::GetLastError() == ERROR_IO_PENDING)
        {
            // A full pipe: wait for the child to read, or for the input's end, which cancels
            // the write (a write that completed by then still counts).
            HANDLE waits[2] = {done, m_inputEnd.Get()};
            if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
                ::CancelIoEx(pipe, &overlapped);
            bWritten = ::GetOverlappedResult(pipe, &overlapped, &written, TRUE);
        }
        if (!bWritten || !written)
            return false; // the child's end of the pipe is gone, or the input ended
        at += written;
    }
    return true;
}

void CRedirect::EndInput()
{
    m_bInputOpen = false;
    if (m_inputEnd)
        ::SetEvent(m_inputEnd.Get());
}

DWORD WINAPI CRedirect::WaiterMain(LPVOID param)
{
    try
    {
        static_cast<CRedirect*>(param)->WaitForChild();
    }
    catch (...)
    {
    }
    return 0;
}

void CRedirect::WaitForChild()
{
    ::WaitForSingleObject(m_process.Get(), INFINITE);
    // Input still queued has no reader any more.
    EndInput();
    DWORD code = 0;
    if (::GetExitCodeProcess(m_process.Get(), &code))
        m_exitCode = code;
    FILETIME created{}, exited{}, kernel{}, user{};
    m_lastRunMs = 0;
    if (::GetProcessTimes(m_process.Get(), &created, &exited, &kernel, &user))
    {
        const ULONGLONG from = (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
        const ULONGLONG to = (static_cast<ULONGLONG>(exited.dwHighDateTime) << 32) | exited.dwLowDateTime;
        if (to > from)
            m_lastRunMs = static_cast<DWORD>(std::min<ULONGLONG>((to - from) / 10000, MAXDWORD));
    }
    // The last output comes before the end: the readers finish first. A process that
    // outlives the child and holds its pipes is cut off after a while.
    std::vector<HANDLE> readers;
    for (HANDLE h : {m_outputReader.Get(), m_errorReader.Get()})
        if (h)
            readers.push_back(h);
    if (!readers.empty() &&
        ::WaitForMultipleObjects(static_cast<DWORD>(readers.size()), readers.data(), TRUE, kDrainMs) == WAIT_TIMEOUT)
    {
        ::SetEvent(m_stopEvent.Get());
        ::WaitForMultipleObjects(static_cast<DWORD>(readers.size()), readers.data(), TRUE, INFINITE);
    }
    OnProcessEnded();
}

void CRedirect::StopProcess()
{
    Stop(kGraceMs);
}

void CRedirect::StopProcessAtOnce()
{
    Stop(0);
}

void CRedirect::Stop(DWORD graceMs)
{
    if (::GetCurrentThreadId() == m_waiterThreadId)
    {
        EndInput();
        return;
    }
    std::lock_guard<std::mutex> stop(m_stopLock);
    ReleaseChild(graceMs);
}

void CRedirect::ReleaseChild(DWORD graceMs)
{
    // The writer closes the input at once, a write waiting for room cancelled.
    EndInput();
    if (m_writer)
        ::WaitForSingleObject(m_writer.Get(), INFINITE);
    if (m_process)
    {
        // A shell ends at the end of its input; anything else, and whatever the child
        // started, ends with the job.
        if (::WaitForSingleObject(m_process.Get(), graceMs) == WAIT_TIMEOUT && !m_job)
            ::TerminateProcess(m_process.Get(), 1);
        if (m_job)
            ::TerminateJobObject(m_job.Get(), 1);
        ::WaitForSingleObject(m_process.Get(), INFINITE);
        HANDLE readers[2] = {NullToInvalid(m_outputReader.Get()), NullToInvalid(m_errorReader.Get())};
        for (HANDLE reader : readers)
            if (reader != INVALID_HANDLE_VALUE && ::WaitForSingleObject(reader, kDrainMs) == WAIT_TIMEOUT)
                ::SetEvent(m_stopEvent.Get());
    }
    for (auto* thread : {&m_outputReader, &m_errorReader, &m_writer, &m_waiter})
    {
        if (*thread)
            ::WaitForSingleObject(thread->Get(), INFINITE);
        thread->Reset();
    }
    m_waiterThreadId = 0;
    if (m_process)
    {
        DWORD code = 0;
        if (::GetExitCodeProcess(m_process.Get(), &code))
            m_exitCode = code;
    }
    m_process.Reset();
    m_job.Reset();
    m_output.Reset();
    m_error.Reset();
    m_stopEvent.Reset();
    m_inputEnd.Reset();
    m_inputReady.Reset();
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        m_inputQueue.clear();
    }
    m_processId = 0;
}

void CRedirect::WriteProcessInput(const std::wstring& text)
{
    if (text.empty() || !m_bInputOpen)
        return;
    std::string bytes = EncodeInput(text, ::GetOEMCP());
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        m_inputQueue.push_back(std::move(bytes));
    }
    ::SetEvent(m_inputReady.Get());
}

BOOL CRedirect::InterruptProcess(ConsoleSignal signal)
{
    return IsProcessRunning() && SendConsoleSignal(m_processId, signal);
}

BOOL CRedirect::IsProcessRunning() const
{
    DWORD code = 0;
    return m_process && ::GetExitCodeProcess(m_process.Get(), &code) && code == STILL_ACTIVE;
}

DWORD CRedirect::GetExitCode() const
{
    return m_exitCode;
}

HANDLE CRedirect::DuplicateProcessHandle() const
{
    HANDLE copy = nullptr;
    if (m_process)
        ::DuplicateHandle(::GetCurrentProcess(), m_process.Get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
    return copy;
}
