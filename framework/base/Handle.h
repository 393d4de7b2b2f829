// Owners for raw Win32 handles: each closes its handle exactly once, in its destructor.
// Move-only; Release() hands the handle back without closing it. CSharedHandle is the
// copyable kind: the last of its copies closes the handle.
#pragma once

#include "framework/base/AfxBase.h"

#include <memory>
#include <utility>

template <typename H, typename Traits>
class CUniqueHandle
{
public:
    CUniqueHandle() noexcept : m_h(Traits::Invalid()) {}
    explicit CUniqueHandle(H h) noexcept : m_h(h) {}
    ~CUniqueHandle() { Reset(); }
    CUniqueHandle(CUniqueHandle&& other) noexcept : m_h(other.Release()) {}
    CUniqueHandle& operator=(CUniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CUniqueHandle(const CUniqueHandle&) = delete;
    CUniqueHandle& operator=(const CUniqueHandle&) = delete;

    H Get() const noexcept { return m_h; }
    bool IsValid() const noexcept { return m_h != Traits::Invalid(); }
    explicit operator bool() const noexcept { return IsValid(); }
    H Release() noexcept { return std::exchange(m_h, Traits::Invalid()); }
    void Reset(H h = Traits::Invalid()) noexcept
    {
        if (IsValid())
            Traits::Close(m_h);
        m_h = h;
    }

private:
    H m_h;
};

struct KernelHandleTraits // CreateFile and friends: INVALID_HANDLE_VALUE means none
{
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
struct KernelObjectTraits // events, mutexes, threads, processes: NULL means none
{
    static HANDLE Invalid() noexcept { return nullptr; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
struct FindHandleTraits
{
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};
struct RegKeyTraits
{
    static HKEY Invalid() noexcept { return nullptr; }
    static void Close(HKEY h) noexcept { ::RegCloseKey(h); }
};
struct GdiObjectTraits
{
    static HGDIOBJ Invalid() noexcept { return nullptr; }
    static void Close(HGDIOBJ h) noexcept { ::DeleteObject(h); }
};
struct GlobalMemTraits
{
    static HGLOBAL Invalid() noexcept { return nullptr; }
    static void Close(HGLOBAL h) noexcept { ::GlobalFree(h); }
};
struct ModuleTraits
{
    static HMODULE Invalid() noexcept { return nullptr; }
    static void Close(HMODULE h) noexcept { ::FreeLibrary(h); }
};

struct AccelTableTraits // CreateAcceleratorTable (never tables loaded from resources)
{
    static HACCEL Invalid() noexcept { return nullptr; }
    static void Close(HACCEL h) noexcept { ::DestroyAcceleratorTable(h); }
};

struct IconTraits // LoadImage, CopyIcon, CreateIconIndirect (never shared system icons)
{
    static HICON Invalid() noexcept { return nullptr; }
    static void Close(HICON h) noexcept { ::DestroyIcon(h); }
};
struct MenuTraits // CreateMenu, CreatePopupMenu, LoadMenu (never a menu a window still shows)
{
    static HMENU Invalid() noexcept { return nullptr; }
    static void Close(HMENU h) noexcept { ::DestroyMenu(h); }
};
struct WindowTraits // windows made and owned by one object (a tooltip, a drag feedback)
{
    static HWND Invalid() noexcept { return nullptr; }
    static void Close(HWND h) noexcept
    {
        if (::IsWindow(h))
            ::DestroyWindow(h);
    }
};

// One handle held by several owners, for a read-only object (an icon several controls show)
// that would otherwise be copied for each of them.
template <typename H, typename Traits>
class CSharedHandle
{
public:
    CSharedHandle() noexcept = default;
    // Takes h over: the last copy closes it.
    explicit CSharedHandle(H h)
        : m_p(h != Traits::Invalid() ? std::make_shared<CUniqueHandle<H, Traits>>(h) : nullptr)
    {
    }

    H Get() const noexcept { return m_p ? m_p->Get() : Traits::Invalid(); }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    void Reset() noexcept { m_p.reset(); }

private:
    std::shared_ptr<CUniqueHandle<H, Traits>> m_p;
};

using CFileHandle = CUniqueHandle<HANDLE, KernelHandleTraits>;
using CObjectHandle = CUniqueHandle<HANDLE, KernelObjectTraits>;
using CFindHandle = CUniqueHandle<HANDLE, FindHandleTraits>;
using CRegKeyHandle = CUniqueHandle<HKEY, RegKeyTraits>;
using CGdiHandle = CUniqueHandle<HGDIOBJ, GdiObjectTraits>;
using CGlobalHandle = CUniqueHandle<HGLOBAL, GlobalMemTraits>;
using CModuleHandle = CUniqueHandle<HMODULE, ModuleTraits>;
using CIconHandle = CUniqueHandle<HICON, IconTraits>;
using CAccelTableHandle = CUniqueHandle<HACCEL, AccelTableTraits>;
using CWindowHandle = CUniqueHandle<HWND, WindowTraits>;
using CMenuHandle = CUniqueHandle<HMENU, MenuTraits>;
using CSharedIcon = CSharedHandle<HICON, IconTraits>;

// Locks an HGLOBAL for the lifetime of the object.
class CGlobalLock
{
public:
    explicit CGlobalLock(HGLOBAL h) noexcept : m_h(h), m_p(h ? ::GlobalLock(h) : nullptr) {}
    ~CGlobalLock()
    {
        if (m_p)
            ::GlobalUnlock(m_h);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;
    void* Get() const noexcept { return m_p; }

private:
    HGLOBAL m_h;
    void* m_p;
};
