/*
 * Looks up an error code with FormatMessageW and falls back to the number itself, so the caller
 * never gets an empty text.
 */
#include "core/SystemErrorText.h"

#include "framework/base/Handle.h"

#include <wininet.h>

namespace
{
struct LocalMemTraits
{
    static wchar_t* Invalid() noexcept { return nullptr; }
    static void Close(wchar_t* p) noexcept { ::LocalFree(p); }
};
}

CString SystemErrorText(DWORD code)
{
    wchar_t* buffer = nullptr;
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    HMODULE module = nullptr;
    // If wininet.dll is not loaded, module stays null and the system's message table is asked
    // instead.
    if (code >= INTERNET_ERROR_BASE && code <= INTERNET_ERROR_LAST)
        module = ::GetModuleHandleW(L"wininet.dll");
    flags |= module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
    const DWORD length = ::FormatMessageW(flags, module, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // FormatMessageW allocated this buffer; it is freed on return, after text has copied it.
    CUniqueHandle<wchar_t*, LocalMemTraits> owned(buffer);
    CString text;
    if (length && buffer)
        text = CString(buffer, static_cast<int>(length));
    text.Trim();
    if (text.IsEmpty())
        text.Format(L"Error %lu", code);
    return text;
}
