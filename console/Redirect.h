// CRedirect: one child process with its standard input, output and error on pipes of the
// program's own. Two reader threads turn what the child writes into UTF-16 text and hand
// it to OnProcessOutput as it comes; a waiter thread notices the end of the child, lets the
// readers drain the pipes and then calls OnProcessEnded, once per started child and after
// its last output. No window: the panes derive from it.
//
// The child and everything it starts run in a job object, so that a stop ends the whole
// tree (exit code 1) and nothing the program started outlives the stop or the program.
// Readers wait on overlapped reads together with the stop event, so a stop never closes a
// handle under a blocked reader and never kills a thread.
//
// Input goes through a writer thread: WriteProcessInput queues the bytes and returns at once,
// and the writer hands the blocks to the pipe in order. A child that does not read (or a paste
// larger than the pipe holds) only keeps the writer waiting; its overlapped write waits
// together with the input's end event, so the end of the input (a stop, or the child's end)
// cancels it, and whatever is still queued then is dropped.
//
// Threads: StartProcess, StopProcess, WriteProcessInput on one thread at a time (the
// user-interface thread); OnProcessOutput runs on the reader threads (both at once),
// OnProcessEnded on the waiter thread, OnProcessStarted on the starting thread. A derived
// class stops the child in its own destructor, before its callbacks are gone.
#pragma once

#include "console/ConsoleSignal.h"

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class CRedirect
{
public:
    CRedirect() = default;
    virtual ~CRedirect();
    CRedirect(const CRedirect&) = delete;
    CRedirect& operator=(const CRedirect&) = delete;

    // Starts the command line (parsed by the system) in folder (nullptr: the program's).
    // A child still known here is stopped first. On failure OnProcessOutput gets
    // "Unable to start <command line>\n" and nothing runs.
    BOOL StartProcess(LPCWSTR commandLine, LPCWSTR folder, BOOL bShow);
    // A child made ready but not running yet: its process created suspended in its job, with
    // the program's ends of its pipes. The system makes a process slowly under Wine (a tenth
    // of a second and more on a busy computer), so a caller that must not wait makes it on a
    // thread of its own (Launch) and hands it to StartLaunched on the starting thread. The
    // holder of the pointer owns every handle; a launch dropped unstarted ends its process.
    struct SLaunch;
    struct SLaunchDeleter
    {
        void operator()(SLaunch* launch) const;
    };
    using LaunchPtr = std::unique_ptr<SLaunch, SLaunchDeleter>;
    // Any thread; waits for the system. Never nullptr: a launch that failed starts nothing.
    static LaunchPtr Launch(LPCWSTR commandLine, LPCWSTR folder, BOOL bShow);
    // StartProcess with the child a launch made: the earlier child stops first.
    BOOL StartLaunched(LaunchPtr launch);
    // Closes the child's input, gives it a second to end, ends its whole tree, lets the
    // readers deliver what is left and waits for the waiter. Returns at once when nothing
    // runs. Called on the waiter thread (from OnProcessEnded) it only closes the input: the
    // next stop or start on the user-interface thread finishes the work.
    void StopProcess();
    // Terminate Process: as StopProcess, but the whole tree ends at once, without the second
    // a child gets to end by itself (a busy one would not, and the caller waits meanwhile).
    void StopProcessAtOnce();
    // Ctrl+C or Ctrl+Break to the child's console, as a console window's keys give it: the
    // command the child runs stops, or handles it. FALSE when no child runs or the signal
    // could not be sent.
    BOOL InterruptProcess(ConsoleSignal signal);
    // Queues the text, in the OEM code page, for the child's standard input; no line end is
    // added. Never waits for the child: the writer thread writes the queue in order.
    void WriteProcessInput(const std::wstring& text);
    BOOL IsProcessRunning() const;
    // The child's process id; 0 when none was started since the last stop.
    DWORD GetProcessId() const { return m_processId; }
    // The exit code of the last child that ended (STILL_ACTIVE while it runs).
    DWORD GetExitCode() const;
    // How long the last child that ended ran, from its creation to its end, in ms (the
    // system's own times: a slow start of the program does not count); 0 when unknown.
    DWORD GetLastRunTime() const { return m_lastRunMs; }
    // A handle of the child's process of the caller's own (close it); nullptr when none.
    HANDLE DuplicateProcessHandle() const;

    // The command interpreter: cmd.exe, else command.com, in the system and then in the
    // Windows folder. Never empty: with none present, the last candidate.
    static CString FindCommandShell();

protected:
    // Called by StartProcess once the earlier child and its threads are gone, before the
    // new one starts and before StartProcess takes its stop lock: the owner may handle what
    // the earlier child left (and stop it again) here, never in OnProcessStarted.
    virtual void OnProcessStopped() {}
    // Called under the stop lock, the new child's threads not yet running.
    virtual void OnProcessStarted(LPCWSTR commandLine) {}
    virtual void OnProcessOutput(const std::wstring& text) {}
    virtual void OnProcessEnded() {}

private:
    struct SPipeWork;
    // A reader or the writer on pipe, started suspended; nullptr when no thread could be made.
    HANDLE StartPipeThread(LPTHREAD_START_ROUTINE entry, HANDLE pipe);
    static SPipeWork TakePipeWork(LPVOID param);
    static DWORD WINAPI ReaderMain(LPVOID param);
    static DWORD WINAPI WriterMain(LPVOID param);
    static DWORD WINAPI WaiterMain(LPVOID param);
    void ReadPipe(HANDLE pipe);
    // The writer's loop: the queued blocks in order, until the input's end.
    void WriteInput(HANDLE pipe);
    // One block, whole; false when the input ended meanwhile or the pipe broke.
    bool WriteBlock(HANDLE pipe, const std::string& block, HANDLE done);
    // The child's input ends: the writer cancels its write, drops the queue and closes the
    // pipe, so the child sees the end of its input. Any thread; more than once is harmless.
    void EndInput();
    void WaitForChild();
    // StopProcess with a grace of graceMs for the child to end by itself.
    void Stop(DWORD graceMs);
    // Joins the threads and closes every handle of the last child (not on the waiter).
    void ReleaseChild(DWORD graceMs);

    std::mutex m_stopLock;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_job;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_process;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_stopEvent;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_inputEnd;   // set: the input closes
    CUniqueHandle<HANDLE, KernelObjectTraits> m_inputReady; // auto: blocks were queued
    std::mutex m_inputLock;
    std::deque<std::string> m_inputQueue; // under m_inputLock
    std::atomic<bool> m_bInputOpen{false};
    CUniqueHandle<HANDLE, KernelObjectTraits> m_writer;
    CUniqueHandle<HANDLE, KernelHandleTraits> m_output;
    CUniqueHandle<HANDLE, KernelHandleTraits> m_error;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_outputReader;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_errorReader;
    CUniqueHandle<HANDLE, KernelObjectTraits> m_waiter;
    std::atomic<DWORD> m_waiterThreadId{0};
    std::atomic<DWORD> m_processId{0};
    std::atomic<DWORD> m_exitCode{0};
    std::atomic<DWORD> m_lastRunMs{0};
};
