/*
 * Expansion uses a buffer that grows once when needed, and the caller's text is replaced only
 * after success. Setting a variable first notes its upper-cased name, then hands the value to the
 * C runtime.
 */
#include "core/Env.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr DWORD kFirstBufferLength = 1024;
}

BOOL CEnv::Expand(LPCWSTR source, CString& expanded) const
{
    if (!source)
        return FALSE;
    std::vector<wchar_t> buffer(kFirstBufferLength);
    DWORD needed = ::ExpandEnvironmentStringsW(source, buffer.data(), kFirstBufferLength);
    // The returned size includes the closing NUL: 1024 still fits, while 1025 leads to a second
    // call with exactly that size.
    if (needed > kFirstBufferLength)
    {
        buffer.assign(needed, L'\0');
        needed = ::ExpandEnvironmentStringsW(source, buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (needed == 0 || needed > buffer.size())
        return FALSE;
    expanded = buffer.data();
    return TRUE;
}

BOOL CEnv::Expand(CString& text) const
{
    CString expanded;
    if (!Expand(text, expanded))
        return FALSE;
    text = expanded;
    return TRUE;
}

BOOL CEnv::SetVariable(LPCWSTR name, LPCWSTR value)
{
    if (!name || !*name)
        return FALSE;
    CString upper(name);
    upper.MakeUpper();
    if (std::find(m_names.begin(), m_names.end(), upper) == m_names.end())
        m_names.push_back(upper);
    return _wputenv_s(name, value ? value : L"") == 0;
}
