// CWinThread: a thread of the program. Worker threads are started with AfxBeginThread
// (a function and its parameter). By default the object deletes itself, closing its handle,
// when the thread ends; to wait on m_hThread, start it with CREATE_SUSPENDED, set
// m_bAutoDelete to FALSE, call ResumeThread, and delete the object after the wait.
// A thread object without a function runs a message loop: InitInstance, then Run (which
// pumps messages, offers them to PreTranslateMessage and calls OnIdle when the queue is
// empty), then ExitInstance. The loop itself lives in the window layer (CWinApp is such a
// thread object for the user-interface thread).
#pragma once

#include "framework/base/CmdTarget.h"

class CWnd;

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance() { return FALSE; }
    // The message loop; returns ExitInstance's code when WM_QUIT arrives.
    virtual int Run();
    virtual int ExitInstance();
    virtual void Delete();
    // One message: GetMessage, PreTranslateMessage, dispatch. FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Offers a message to the windows from its target up to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work while the queue is empty; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    // Messages after which idle processing runs again (not mouse moves in place, not timers of
    // the caret, not WM_PAINT).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // The last message taken by PumpMessage.
    MSG m_msgCur{};

    // The thread's main window (not owned); the loop ends when it is destroyed.
    CWnd* m_pMainWnd = nullptr;
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    // The thread that started this one: an exception that ends the thread is reported there.
    DWORD m_nCreatorThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

protected:
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

private:
    static unsigned __stdcall ThreadEntry(void* self) noexcept;
};

// Starts a worker thread; nullptr when it cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// The CWinThread of the calling thread when it was started by the framework (or the
// application object on its own thread), else nullptr.
CWinThread* AfxGetThread();
// Makes a thread object the calling thread's own (the application does this for its thread).
void AfxSetThreadObject(CWinThread* thread);
