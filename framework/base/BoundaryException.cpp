/*
 * Turns the exception being handled into user text and passes failure texts between threads. A
 * worker's text goes into a map keyed by the receiving thread's id, then a WM_NULL post wakes that
 * thread, which collects its own entry. One lock guards the map on both sides.
 */
#include "framework/base/BoundaryException.h"

#include "framework/base/Exception.h"
#include "framework/base/Resources.h"
#include "framework/base/Sync.h"
#include "framework/res/FrameworkRes.h"

#include <map>
#include <new>

namespace
{
CCriticalSection& FailureLock()
{
    static CCriticalSection lock;
    return lock;
}

std::map<DWORD, std::vector<CString>>& Failures()
{
    static std::map<DWORD, std::vector<CString>> failures;
    return failures;
}

CString LoadOrEmpty(UINT id) noexcept
{
    try
    {
        CString text;
        AfxLoadString(id, text);
        return text;
    }
    catch (...)
    {
        return CString();
    }
}
}

// Rethrows the current exception to sort it by type, so calling it with none in flight ends the
// process. An empty message, or a failure while building one, falls through to the general command
// text.
CString AfxDescribeCurrentException(BOOL& quiet) noexcept
{
    quiet = FALSE;
    try
    {
        throw;
    }
    catch (CUserException&)
    {
        quiet = TRUE; // the user stopped the operation and has been told already
        return CString();
    }
    catch (CMemoryException&)
    {
        return LoadOrEmpty(AFX_IDP_FAILED_MEMORY_ALLOC);
    }
    catch (std::bad_alloc&)
    {
        return LoadOrEmpty(AFX_IDP_FAILED_MEMORY_ALLOC);
    }
    catch (CException& e)
    {
        try
        {
            CString text = e.GetErrorMessage();
            if (!text.IsEmpty())
                return text;
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
    }
    return LoadOrEmpty(AFX_IDP_COMMAND_FAILURE);
}

void AfxQueueThreadFailure(DWORD threadId, const CString& text) noexcept
{
    try
    {
        // The text is stored and the lock released before the post, so the woken loop finds it.
        CSingleLock lock(&FailureLock(), TRUE);
        Failures()[threadId].push_back(text);
    }
    catch (...)
    {
        // Not even the text can be kept: the wake-up below still makes the loop look.
    }
    ::PostThreadMessageW(threadId, WM_NULL, 0, 0);
}

std::vector<CString> AfxTakeThreadFailures()
{
    CSingleLock lock(&FailureLock(), TRUE);
    std::vector<CString> taken;
    auto it = Failures().find(::GetCurrentThreadId());
    if (it != Failures().end())
    {
        taken.swap(it->second);
        Failures().erase(it);
    }
    return taken;
}
