/*
 * Opens the system clipboard for the lifetime of a CClipboard and moves text or raw bytes in and
 * out as global memory blocks. Writing runs in a fixed order: open, Empty, then PutText or Put,
 * which pass each block's ownership to the system. Reading copies out of blocks that stay the
 * clipboard's. The two Afx functions wrap these steps for plain text.
 */
#include "framework/ole/Clipboard.h"

#include "framework/ole/Ole.h"

#include <algorithm>
#include <cstring>

namespace
{
// How often and how far apart an open is tried while another program holds the clipboard.
constexpr int kOpenTries = 5;
// Five tries have four pauses between them, so a clipboard that stays held costs the caller about
// 40 ms.
constexpr DWORD kOpenPauseMs = 10;
}

CClipboard::CClipboard(HWND owner) noexcept
{
    for (int attempt = 0; attempt < kOpenTries && !m_open; ++attempt)
    {
        if (attempt > 0)
            ::Sleep(kOpenPauseMs);
        m_open = ::OpenClipboard(owner) != FALSE;
    }
}

CClipboard::~CClipboard()
{
    if (m_open)
        ::CloseClipboard();
}

bool CClipboard::Empty() noexcept
{
    return m_open && ::EmptyClipboard();
}

bool CClipboard::PutText(const CString& text)
{
    if (!m_open)
        return false;
    // Each format whose memory could be made; the clipboard owns a block once it took it.
    bool unicodeTaken = false;
    // The CF_TEXT result does not count: text the ANSI code page cannot take still succeeds
    // through CF_UNICODETEXT.
    for (CLIPFORMAT format : {static_cast<CLIPFORMAT>(CF_TEXT), static_cast<CLIPFORMAT>(CF_UNICODETEXT)})
    {
        CGlobalHandle memory(AfxGlobalFromText(text, format));
        const bool taken = Put(format, memory);
        if (format == CF_UNICODETEXT)
            unicodeTaken = taken;
    }
    return unicodeTaken;
}

bool CClipboard::Put(UINT format, CGlobalHandle& block) noexcept
{
    if (!m_open || !block || !::SetClipboardData(format, block.Get()))
        return false;
    // The system owns the block now; giving up the handle keeps it from being freed a second time.
    block.Release();
    return true;
}

CGlobalHandle CClipboard::MakeBlock(const void* bytes, size_t count, size_t zeros) noexcept
{
    // At least one byte: a movable block of none cannot be locked.
    CGlobalHandle block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<size_t>(count + zeros, 1)));
    if (!block)
        return block;
    CGlobalLock lock(block.Get());
    if (!lock.Get())
        return CGlobalHandle();
    // With a count of 0, bytes may be null. The zeros need no writing, since the block was
    // allocated zeroed: 3 bytes and 1 zero make a block of 4.
    if (count)
        std::memcpy(lock.Get(), bytes, count);
    return block;
}

bool CClipboard::GetText(CString& text) const
{
    text.Empty();
    if (!m_open)
        return false;
    // The first format offered decides: if the Unicode text is offered but cannot be read, CF_TEXT
    // is not tried.
    for (CLIPFORMAT format : {static_cast<CLIPFORMAT>(CF_UNICODETEXT), static_cast<CLIPFORMAT>(CF_TEXT)})
        if (::IsClipboardFormatAvailable(format))
            return AfxTextFromGlobal(static_cast<HGLOBAL>(::GetClipboardData(format)), format, text) != FALSE;
    return false;
}

bool CClipboard::GetBytes(UINT format, std::vector<BYTE>& bytes) const
{
    bytes.clear();
    if (!m_open)
        return false;
    HANDLE data = ::GetClipboardData(format);
    if (!data)
        return false;
    CGlobalLock lock(data);
    const auto* p = static_cast<const BYTE*>(lock.Get());
    if (!p)
        return false;
    // GlobalSize may report more than the writer asked for, so a reader of a private format must
    // accept extra bytes at the end.
    bytes.assign(p, p + ::GlobalSize(data));
    return true;
}

bool CClipboard::Offers(UINT format) noexcept
{
    return ::IsClipboardFormatAvailable(format) != FALSE;
}

UINT CClipboard::RegisterFormat(LPCWSTR name) noexcept
{
    return ::RegisterClipboardFormatW(name);
}

BOOL AfxGetClipboardText(CString& text, HWND hWndOwner)
{
    text.Empty();
    // Not opened at all when it holds no text.
    if (!CClipboard::Offers(CF_UNICODETEXT) && !CClipboard::Offers(CF_TEXT))
        return FALSE;
    const CClipboard clipboard(hWndOwner);
    return clipboard.GetText(text);
}

BOOL AfxSetClipboardText(HWND hWndOwner, const CString& text)
{
    CClipboard clipboard(hWndOwner);
    // The text is put only after a successful Empty, which drops the old formats; otherwise they
    // would remain beside the new text.
    return clipboard.Empty() && clipboard.PutText(text);
}
