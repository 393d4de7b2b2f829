/*
 * Leads each kind of fatal failure into one path that writes a report, shows a message and ends
 * the process. Failures that raise no exception get an exception record built for them, so
 * ReportAndEnd sees the same kind of input either way; a stack overflow is first passed to a
 * waiting thread. The handlers share the settings, the one-report flag and the pending exception
 * as globals, because they are called without an argument that could carry them.
 * InstallCrashHandlers must succeed before SetCrashReportRegistryKey has any effect.
 */
#include "app/CrashReporter.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegFile.h"
#include "framework/base/Handle.h"
#include "framework/base/Time.h"
#include "res/resource.h"

#include <dbghelp.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace
{
// Exception codes of the crashes that raise no exception of their own.
constexpr DWORD kCodeInvalidParameter = 0xC0000417; // the system's code for it
// Besides being printed in crash.txt, these codes become the exit code of the process in
// ReportAndEnd.
constexpr DWORD kCodePureCall = 0xE0515601;
constexpr DWORD kCodeTerminate = 0xE0515602;
constexpr DWORD kCodeAbort = 0xE0515603;

// Null before installation and after removal; ReportAndEnd then ends the process without a report.
std::unique_ptr<SCrashReportSettings> g_settings;
BOOL g_installed = FALSE;
// Goes from 0 to 1 with the first crash and is never set back, so the handlers write at most one
// report per process.
volatile LONG g_reporting = 0;

LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
_invalid_parameter_handler g_previousInvalidParameter = nullptr;
_purecall_handler g_previousPureCall = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
void (*g_previousAbort)(int) = SIG_DFL;

// The report thread: it waits for a stack overflow to report.
CObjectHandle g_reportThread;
CObjectHandle g_reportRequest;
// Written by the crashing thread before it signals g_reportRequest and read by the report thread
// after its wait; the event keeps that order.
EXCEPTION_POINTERS* volatile g_pendingException = nullptr;
volatile DWORD g_pendingThreadId = 0;
volatile LONG g_stopReportThread = 0;

CString DescribeCode(DWORD code)
{
    switch (code)
    {
    case kCodeInvalidParameter: return L"invalid argument passed to the C runtime";
    case kCodePureCall: return L"pure virtual function call";
    case kCodeTerminate: return L"std::terminate called";
    case kCodeAbort: return L"abort called";
    case EXCEPTION_STACK_OVERFLOW: return L"stack overflow";
    case EXCEPTION_ACCESS_VIOLATION: return L"access violation";
    default: return L"unhandled exception";
    }
}

// A new folder below the reports folder named after the local date and time.
CString MakeReportFolder(const CString& reportsFolder)
{
    if (reportsFolder.IsEmpty() || !CreateFolderTree(reportsFolder))
        return CString();
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    CString name;
    name.Format(L"%04u-%02u-%02u_%02u-%02u-%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                now.wSecond);
    CString base = reportsFolder;
    AddBackslash(base);
    CString folder = base + name;
    // CreateDirectoryW tests and claims the name in one step, so two processes crashing in the
    // same second cannot get the same folder. The second gets the name with "-2" added, and the
    // last name tried ends in "-100". Any error other than an existing name gives up with an empty
    // string.
    for (int n = 2; !::CreateDirectoryW(folder, nullptr); ++n)
    {
        if (::GetLastError() != ERROR_ALREADY_EXISTS || n > 100)
            return CString();
        folder.Format(L"%s%s-%d", static_cast<LPCWSTR>(base), static_cast<LPCWSTR>(name), n);
    }
    return folder;
}

BOOL WriteMiniDump(const CString& path, EXCEPTION_POINTERS* exception, DWORD threadId)
{
    CFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    // The dump needs the module list, not the modules' symbols: reading those can take
    // seconds per module.
    ::SymSetOptions(::SymGetOptions() | SYMOPT_DEFERRED_LOADS);
    // Without an exception this block is not passed on and the dump has no exception data.
    // ClientPointers is FALSE because the pointers belong to this process's own address space.
    MINIDUMP_EXCEPTION_INFORMATION info{};
    info.ThreadId = threadId;
    info.ExceptionPointers = exception;
    info.ClientPointers = FALSE;
    return ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file.Get(), MiniDumpNormal,
                               exception ? &info : nullptr, nullptr, nullptr);
}

BOOL WriteUtf8File(const CString& path, const CString& text)
{
    CFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    const CStringA bytes = AfxWideToCodePage(text, text.GetLength(), CP_UTF8);
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.GetString(), static_cast<DWORD>(bytes.GetLength()), &written, nullptr) &&
           written == static_cast<DWORD>(bytes.GetLength());
}

CString DescribeCrash(const SCrashReportSettings& settings, EXCEPTION_POINTERS* exception, DWORD threadId)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    CString text;
    text.Format(L"%s %s stopped on %04u-%02u-%02u at %02u:%02u:%02u.\r\n", static_cast<LPCWSTR>(settings.appName),
                static_cast<LPCWSTR>(settings.appVersion), now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                now.wSecond);
    if (exception && exception->ExceptionRecord)
    {
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        text.AppendFormat(L"Reason: %s (code 0x%08lX) at address 0x%p.\r\n",
                          static_cast<LPCWSTR>(DescribeCode(record.ExceptionCode)),
                          static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
    }
    text.AppendFormat(L"Thread: %lu. Process: %lu.\r\n", static_cast<unsigned long>(threadId),
                      static_cast<unsigned long>(::GetCurrentProcessId()));
    return text;
}

void ShowCrashMessage(const CString& folder)
{
    CString text;
    // The string for a saved report is itself the format and receives the folder as its single
    // argument.
    if (folder.IsEmpty())
        text = LoadStringById(IDS_CRASH_REPORT_NOT_SAVED);
    else
        text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_CRASH_REPORT_SAVED)), static_cast<LPCWSTR>(folder));
    const CString caption = g_settings ? g_settings->appName : CString();
    ::MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}

// Writes the report, tells the user and ends the process. A second crash on the way (or on
// another thread meanwhile) ends the process at once.
void ReportAndEnd(EXCEPTION_POINTERS* exception, DWORD threadId, DWORD code) noexcept
{
    // The exchange returns the old value, so exactly one caller sees 0 and reports; later ones go
    // straight to ending the process, even while the message box is open.
    if (::InterlockedExchange(&g_reporting, 1) == 0 && g_settings)
    {
        CString folder;
        // An exception leaving this noexcept function would call std::terminate in the middle of
        // the report. With two separate blocks, a report that failed still leads to the message,
        // with folder empty.
        try
        {
            folder = WriteCrashReport(*g_settings, exception, threadId);
        }
        catch (...)
        {
        }
        try
        {
            ShowCrashMessage(folder);
        }
        catch (...)
        {
        }
    }
    ::TerminateProcess(::GetCurrentProcess(), code ? code : 1);
    ::ExitProcess(code ? code : 1);
}

// A crash that raised no exception: a report of the calling thread as it is now.
void ReportWithoutException(DWORD code) noexcept
{
    // The context is captured here, so the reported address lies in the handling code and the
    // failing caller is found further up the dumped stack. Rip exists only on x64. The local
    // records stay valid because ReportAndEnd does not return.
    CONTEXT context{};
    ::RtlCaptureContext(&context);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip);
    EXCEPTION_POINTERS pointers{&record, &context};
    ReportAndEnd(&pointers, ::GetCurrentThreadId(), code);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception) noexcept
{
    const DWORD code = exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 0;
    if (code == EXCEPTION_STACK_OVERFLOW && g_reportThread)
    {
        // No stack is left here: the report thread writes it while this thread waits.
        g_pendingException = exception;
        // The id and the exception must be in place before the event is set. The exception data
        // stays valid because this thread waits while the report is written.
        g_pendingThreadId = ::GetCurrentThreadId();
        ::SetEvent(g_reportRequest.Get());
        ::WaitForSingleObject(g_reportThread.Get(), INFINITE);
    }
    ReportAndEnd(exception, ::GetCurrentThreadId(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI ReportThread(LPVOID) noexcept
{
    ::WaitForSingleObject(g_reportRequest.Get(), INFINITE);
    // The same event also wakes the thread for removal; this flag tells the two cases apart.
    if (g_stopReportThread)
        return 0;
    EXCEPTION_POINTERS* exception = g_pendingException;
    // The crashing thread's id is passed, not this thread's, so the dump ties the exception to the
    // right thread.
    ReportAndEnd(exception, g_pendingThreadId, exception && exception->ExceptionRecord
                                                   ? exception->ExceptionRecord->ExceptionCode
                                                   : EXCEPTION_STACK_OVERFLOW);
    return 0;
}

void __cdecl InvalidParameterHandler(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) noexcept
{
    ReportWithoutException(kCodeInvalidParameter);
}

void __cdecl PureCallHandler() noexcept
{
    ReportWithoutException(kCodePureCall);
}

void TerminateHandler() noexcept
{
    ReportWithoutException(kCodeTerminate);
}

void __cdecl AbortHandler(int) noexcept
{
    ReportWithoutException(kCodeAbort);
}
}

CString WriteCrashReport(const SCrashReportSettings& settings, EXCEPTION_POINTERS* exception, DWORD threadId)
{
    const CString folder = MakeReportFolder(settings.reportsFolder);
    if (folder.IsEmpty())
        return folder;
    // The dump comes first, so a failing registry export cannot cost it. Its result is not looked
    // at: the folder is returned even when a part is missing.
    WriteMiniDump(folder + L"\\crash.dmp", exception, threadId);
    if (settings.registryRoot && !settings.registryKey.IsEmpty() && !settings.registryFileName.IsEmpty())
    {
        try
        {
            ExportRegFile(settings.registryRoot, settings.registryKey, folder + L"\\" + settings.registryFileName,
                          settings.registryExclusions);
        }
        catch (...)
        {
            // The report goes on without the settings.
        }
    }
    WriteUtf8File(folder + L"\\crash.txt", DescribeCrash(settings, exception, threadId));
    return folder;
}

int InstallCrashHandlers(const SCrashReportSettings& settings)
{
    if (g_installed)
        return 0;
    g_reportRequest.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!g_reportRequest)
        return static_cast<int>(::GetLastError());
    g_stopReportThread = 0;
    g_reportThread.Reset(::CreateThread(nullptr, 64 * 1024, ReportThread, nullptr, 0, nullptr));
    if (!g_reportThread)
    {
        // Read before Reset, since closing the event may change the last error. A 0 would tell the
        // caller that installation succeeded, so it becomes ERROR_GEN_FAILURE.
        const int error = static_cast<int>(::GetLastError());
        g_reportRequest.Reset();
        return error ? error : ERROR_GEN_FAILURE;
    }
    // The copy is made before the first handler goes in, so a crash right after that already finds
    // its settings.
    g_settings = std::make_unique<SCrashReportSettings>(settings);
    g_previousFilter = ::SetUnhandledExceptionFilter(CrashFilter);
    g_previousInvalidParameter = _set_invalid_parameter_handler(InvalidParameterHandler);
    g_previousPureCall = _set_purecall_handler(PureCallHandler);
    g_previousTerminate = std::set_terminate(TerminateHandler);
    g_previousAbort = std::signal(SIGABRT, AbortHandler);
    g_installed = TRUE;
    return 0;
}

void SetCrashReportRegistryKey(HKEY root, const CString& keyPath, const CString& fileName,
                               const std::vector<CString>& exclusions)
{
    // Values given before a successful installation are dropped, not remembered for later.
    if (!g_settings)
        return;
    g_settings->registryRoot = root;
    g_settings->registryKey = keyPath;
    g_settings->registryFileName = fileName;
    g_settings->registryExclusions = exclusions;
}

BOOL AreCrashHandlersInstalled()
{
    return g_installed;
}

void RemoveCrashHandlers()
{
    if (!g_installed)
        return;
    ::SetUnhandledExceptionFilter(g_previousFilter);
    _set_invalid_parameter_handler(g_previousInvalidParameter);
    _set_purecall_handler(g_previousPureCall);
    std::set_terminate(g_previousTerminate);
    std::signal(SIGABRT, g_previousAbort);
    // The flag must be set before the event, or the woken thread would take the signal for a
    // crash, report it and end the process.
    g_stopReportThread = 1;
    ::SetEvent(g_reportRequest.Get());
    ::WaitForSingleObject(g_reportThread.Get(), 5000);
    g_reportThread.Reset();
    g_reportRequest.Reset();
    g_settings.reset();
    g_installed = FALSE;
}
