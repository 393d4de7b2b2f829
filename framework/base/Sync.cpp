/*
 * Puts waitable kernel objects and a critical section behind one Lock/Unlock interface. The mutex,
 * event and semaphore constructors pass their new handle to Attach, and the shared Lock waits on
 * it; the critical section has no such handle and overrides Lock. CSingleLock records whether its
 * own Lock succeeded, so its destructor releases only what it took.
 */
#include "framework/base/Sync.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

void CSyncObject::Attach(HANDLE h)
{
    m_handle.Reset(h);
    m_hObject = h;
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    DWORD r = ::WaitForSingleObject(m_hObject, dwTimeout);
    // WAIT_ABANDONED also grants ownership: the previous owner thread ended without releasing the
    // mutex, so the caller must still unlock it, and the guarded data may be half changed.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection()
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock(DWORD)
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
{
    Attach(::CreateMutexW(lpsaAttribute, bInitiallyOwn, lpszName));
    m_alreadyExisted = m_hObject && ::GetLastError() == ERROR_ALREADY_EXISTS;
}

BOOL CMutex::Unlock()
{
    return ::ReleaseMutex(m_hObject);
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
{
    Attach(::CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName));
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
{
    Attach(::CreateSemaphoreW(lpsaAttributes, lInitialCount, lMaxCount, pstrName));
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount)
{
    return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // A repeated Lock returns TRUE without locking again, so a single Unlock balances it.
    if (!m_bAcquired && m_pObject)
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // With nothing held the result is TRUE; a failed release leaves m_bAcquired set.
    if (m_bAcquired && m_pObject)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
