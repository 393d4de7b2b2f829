// CHookWnd lets an object see a window's messages before the window's own procedure does,
// without being the window's class. The first hook on a window replaces its window
// procedure; every further hook is chained in front of the others (newest first) through
// the window property "HookWnd_P", which names the head hook. Each hook hands a message on
// with CHookWnd::OnHookedMessage (the next hook, or the window's own procedure). When the
// window gets WM_NCDESTROY every hook is removed, the own procedure is put back and then
// handles the message. Hooks are not owned by the window: whoever makes a hook deletes it,
// and the destructor removes a hook that is still installed.
// Installing and removing take one process-wide lock; messages are dispatched without it,
// on the window's own thread, which records the message it is handling (GetCurrentMessage).
#pragma once

#include "framework/base/Object.h"
#include "framework/win/Wnd.h"

namespace TreePropSheet
{
class CHookWnd : public CObject
{
    DECLARE_DYNAMIC(CHookWnd)
public:
    static constexpr wchar_t kPropertyName[] = L"HookWnd_P";

    CHookWnd() = default;
    ~CHookWnd() override;
    CHookWnd(const CHookWnd&) = delete;
    CHookWnd& operator=(const CHookWnd&) = delete;

    void InstallHook(CWnd* pWnd);
    void RemoveHook();
    static void RemoveAllHooks(HWND hWnd);
    BOOL IsHookInstalled() const { return m_pWndHooked != nullptr; }
    CWnd* GetHookedWnd() const { return m_pWndHooked; }
    CHookWnd* GetNextHook() const { return m_pNext; }
    // The head hook of a window, null without one.
    static CHookWnd* GetHeadHook(HWND hWnd);

    // The next hook's answer, else the window's own procedure's.
    virtual LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The message the calling thread is dispatching through a hook chain.
    static const MSG& GetCurrentMessage();

private:
    static LRESULT CALLBACK HookChainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    CWnd* m_pWndHooked = nullptr;
    WNDPROC m_pfnOwnProc = nullptr;
    CHookWnd* m_pNext = nullptr;
};
}
