#include "framework/base/Thread.h"

#include "framework/base/BoundaryException.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace
{
thread_local CWinThread* t_currentThread = nullptr;
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

unsigned __stdcall CWinThread::ThreadEntry(void* self) noexcept
{
    auto* thread = static_cast<CWinThread*>(self);
    t_currentThread = thread;
    UINT exitCode = 0;
    try
    {
        if (thread->m_pfnThreadProc)
            exitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
        else
            exitCode = thread->InitInstance() ? static_cast<UINT>(thread->Run())
                                              : static_cast<UINT>(thread->ExitInstance());
    }
    catch (...)
    {
        // A worker's failure must not take the whole program down with an unhandled
        // exception: it ends the thread with a failure code, and its text goes to the thread
        // that started it, whose message loop shows it.
        exitCode = static_cast<UINT>(-1);
        BOOL quiet = FALSE;
        const CString text = AfxDescribeCurrentException(quiet);
        if (!quiet && thread->m_nCreatorThreadID)
            AfxQueueThreadFailure(thread->m_nCreatorThreadID, text);
    }
    t_currentThread = nullptr;
    try
    {
        thread->Delete();
    }
    catch (...)
    {
    }
    return exitCode;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // Start suspended so that the handle and id are stored before the thread can end and
    // delete this object.
    unsigned id = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                 CREATE_SUSPENDED, &id);
    if (!h)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = id;
    m_nCreatorThreadID = ::GetCurrentThreadId();
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

CWinThread* AfxGetThread()
{
    return t_currentThread;
}

void AfxSetThreadObject(CWinThread* thread)
{
    t_currentThread = thread;
}
