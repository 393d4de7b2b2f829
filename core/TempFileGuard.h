// Deletes a temporary file when it goes out of scope, unless Release() says the file was
// put to use (renamed over its target, handed to someone else). Saves that write beside
// their target and replace it use this so that a failure leaves no stray file behind.
#pragma once

#include "framework/base/String.h"

class CTempFileGuard
{
public:
    explicit CTempFileGuard(const CString& path) : m_path(path) {}
    ~CTempFileGuard()
    {
        if (!m_path.IsEmpty())
            ::DeleteFileW(m_path);
    }
    CTempFileGuard(const CTempFileGuard&) = delete;
    CTempFileGuard& operator=(const CTempFileGuard&) = delete;
    void Release() { m_path.Empty(); }

private:
    CString m_path;
};
