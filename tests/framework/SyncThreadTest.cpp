/*
 * Runs four threads that raise one counter under a critical section, then checks an event and a
 * named mutex. The workers use a struct on the test's stack, so the test waits for each of them
 * before it reads the total and returns.
 */
#include "TestSupport.h"
#include "framework/base/Sync.h"
#include "framework/base/Thread.h"

#include <gtest/gtest.h>

namespace
{
struct Shared
{
    CCriticalSection lock;
    CEvent done{FALSE, TRUE};
    long counter = 0;
};

UINT __cdecl Work(LPVOID p)
{
    auto* shared = static_cast<Shared*>(p);
    for (int i = 0; i < 10000; ++i)
    {
        CSingleLock guard(&shared->lock, TRUE);
        ++shared->counter;
    }
    return 5;
}
}

TEST(Threads, WorkersShareStateUnderALock)
{
    Shared shared;
    CWinThread* threads[4];
    for (CWinThread*& t : threads)
    {
        t = AfxBeginThread(Work, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, t);
        // Set while the thread is still suspended: a thread object that deleted itself would leave
        // the wait and the delete below with a dangling pointer.
        t->m_bAutoDelete = FALSE;
        t->ResumeThread();
    }
    for (CWinThread* t : threads)
    {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(t->m_hThread, qvtest::Patient(10000)));
        DWORD code = 0;
        ::GetExitCodeThread(t->m_hThread, &code);
        EXPECT_EQ(5u, code);
        delete t;
    }
    // 4 threads times 10000 steps; a lost update would make it smaller.
    EXPECT_EQ(40000, shared.counter);
}

TEST(Threads, EventsAndNamedMutexes)
{
    CEvent event(FALSE, TRUE);
    CSingleLock wait(&event);
    EXPECT_FALSE(wait.Lock(0));
    event.SetEvent();
    EXPECT_TRUE(wait.Lock(0));

    CMutex first(FALSE, L"QuilvernTestMutex");
    EXPECT_FALSE(first.AlreadyExisted());
    CMutex second(FALSE, L"QuilvernTestMutex");
    EXPECT_TRUE(second.AlreadyExisted());
}
