// The system clipboard: every read and write of it in the program goes through here.
// CClipboard holds it open for a scope. Opening tries a few times over a few tens of
// milliseconds, since another program (a clipboard viewer, a history tool) may hold it for a
// moment; when it stays held, IsOpen is false and every call on the object fails and changes
// nothing: the callers leave the clipboard as it was, quietly unless they say otherwise.
// Text goes out as CF_TEXT and CF_UNICODETEXT (see AfxGlobalFromText) and is read as Unicode
// when offered, else ANSI; a private format carries bytes as they are.
// User-interface thread (the clipboard belongs to the thread that opened it).
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <windows.h>

#include <cstddef>
#include <vector>

class CClipboard
{
public:
    // Opens the clipboard for owner (may be null: the clipboard then has no owner window).
    explicit CClipboard(HWND owner) noexcept;
    ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    bool IsOpen() const noexcept { return m_open; }

    // Empties the clipboard and makes the owner its owner: call once before putting data.
    [[nodiscard]] bool Empty() noexcept;
    // The text as CF_TEXT and CF_UNICODETEXT; true when the Unicode text was taken.
    [[nodiscard]] bool PutText(const CString& text);
    // Hands the block (see MakeBlock) to the clipboard in the format: true when it took it
    // (block is then empty), false when it refused (block stays the caller's).
    [[nodiscard]] bool Put(UINT format, CGlobalHandle& block) noexcept;
    // The text, Unicode when offered, else ANSI, up to its terminator and never past its
    // block; false (text empty) when there is none.
    [[nodiscard]] bool GetText(CString& text) const;
    // The whole block of the format; false (bytes empty) when there is none or it cannot be
    // read. Throws std::bad_alloc when the copy does not fit in memory.
    [[nodiscard]] bool GetBytes(UINT format, std::vector<BYTE>& bytes) const;

    // A movable block holding the bytes as they are, with `zeros` zero bytes after them (a
    // text format ends with its terminator; a block is never empty, one of nothing holds a
    // zero); none when memory is short. Made before the
    // clipboard is opened, so that a copy too large leaves the clipboard as it was.
    static CGlobalHandle MakeBlock(const void* bytes, size_t count, size_t zeros = 0) noexcept;
    // Whether the clipboard offers the format; needs no open clipboard.
    static bool Offers(UINT format) noexcept;
    // The number of a private format, the same for every program that names it alike.
    static UINT RegisterFormat(LPCWSTR name) noexcept;

private:
    bool m_open = false;
};

// The clipboard's text (CClipboard::GetText); FALSE (text empty) when it holds no text or
// cannot be opened.
[[nodiscard]] BOOL AfxGetClipboardText(CString& text, HWND hWndOwner = nullptr);
// Replaces the clipboard's contents by the text (CClipboard::PutText), owned by hWndOwner;
// TRUE when the Unicode text was taken.
[[nodiscard]] BOOL AfxSetClipboardText(HWND hWndOwner, const CString& text);
