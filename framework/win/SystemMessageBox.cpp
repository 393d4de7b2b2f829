#include "framework/win/SystemMessageBox.h"

#include "framework/gdi/DrawnText.h"
#include "framework/gdi/Gdi.h"
#include "framework/gdi/Types.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
// The message box's text is its static 0xFFFF.
const int kTextId = 0xFFFF;

struct SHookState
{
    HHOOK hook = nullptr;
    int depth = 0;
    std::vector<HWND> fitted; // boxes of the open calls already fitted
};

SHookState& HookState()
{
    static thread_local SHookState state;
    return state;
}

bool IsDialog(HWND hWnd)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(hWnd, name, _countof(name)) && lstrcmpW(name, L"#32770") == 0;
}

CRect RectInParent(HWND child, HWND parent)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LRESULT CALLBACK FitHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    SHookState& state = HookState();
    if (code == HCBT_ACTIVATE)
    {
        HWND box = reinterpret_cast<HWND>(wParam);
        // One box per open call: a dialog of the program that comes up while a box is open
        // (whose static may share the id) is left alone.
        if (state.fitted.size() < static_cast<size_t>(state.depth) &&
            std::find(state.fitted.begin(), state.fitted.end(), box) == state.fitted.end() && IsDialog(box) &&
            ::GetDlgItem(box, kTextId))
        {
            try
            {
                state.fitted.push_back(box);
                AfxFitMessageBoxText(box);
            }
            catch (...)
            {
                // Out of memory: the box stays as the system made it.
            }
        }
    }
    return ::CallNextHookEx(state.hook, code, wParam, lParam);
}
}

BOOL AfxFitMessageBoxText(HWND hBox)
{
    HWND text = ::GetDlgItem(hBox, kTextId);
    if (!text)
        return FALSE;
    const int length = ::GetWindowTextLengthW(text);
    if (length <= 0)
        return FALSE;
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    ::GetWindowTextW(text, buffer.data(), length + 1);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0));
    const LONG style = ::GetWindowLongW(text, GWL_STYLE);
    // How a static of the box draws it.
    const UINT format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    CRect client;
    ::GetClientRect(text, &client);
    const int width = AfxFitWrappedTextWidth(font, buffer.data(), format, client.Width());
    const int grow = width - client.Width();
    if (grow <= 0)
        return FALSE;
    // The text wrapped at its new width may take another line or one less: never less room.
    int height = client.Height();
    {
        const CClientDCHandle dc(text);
        if (dc.Get())
        {
            const CSelectObject selection(dc.Get(), font);
            CRect needed(0, 0, width, 0);
            ::DrawTextW(dc.Get(), buffer.data(), -1, &needed, format | DT_CALCRECT);
            height = std::max<int>(height, needed.Height());
        }
    }
    const int lower = height - client.Height();

    CRect boxClient;
    ::GetClientRect(hBox, &boxClient);
    const CRect textRect = RectInParent(text, hBox);
    // The buttons keep their alignment: centred ones move by half the growth, right-aligned
    // ones by all of it; what stands below the text moves down with it.
    int buttonsLeft = boxClient.right;
    int buttonsRight = 0;
    for (HWND child = ::GetWindow(hBox, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (child == text || RectInParent(child, hBox).top < textRect.bottom)
            continue;
        const CRect rect = RectInParent(child, hBox);
        buttonsLeft = std::min<int>(buttonsLeft, rect.left);
        buttonsRight = std::max<int>(buttonsRight, rect.right);
    }
    int shift = 0;
    if (buttonsRight > buttonsLeft)
    {
        const int leftGap = buttonsLeft - boxClient.left;
        const int rightGap = boxClient.right - buttonsRight;
        if (std::abs(leftGap - rightGap) <= 2)
            shift = grow / 2;
        else if (rightGap < leftGap)
            shift = grow;
    }
    for (HWND child = ::GetWindow(hBox, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (child == text)
            continue;
        const CRect rect = RectInParent(child, hBox);
        if (rect.top >= textRect.bottom)
            ::SetWindowPos(child, nullptr, rect.left + shift, rect.top + lower, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowPos(text, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The box grows around its centre, inside its monitor's work area.
    CRect box;
    ::GetWindowRect(hBox, &box);
    CRect grown(box.left - grow / 2, box.top - lower / 2, box.right + grow - grow / 2, box.bottom + lower - lower / 2);
    MONITORINFO monitor = {sizeof(monitor)};
    if (::GetMonitorInfoW(::MonitorFromWindow(hBox, MONITOR_DEFAULTTONEAREST), &monitor))
    {
        const CRect work(monitor.rcWork);
        if (grown.right > work.right)
            grown.OffsetRect(work.right - grown.right, 0);
        if (grown.left < work.left)
            grown.OffsetRect(work.left - grown.left, 0);
        if (grown.bottom > work.bottom)
            grown.OffsetRect(0, work.bottom - grown.bottom);
        if (grown.top < work.top)
            grown.OffsetRect(0, work.top - grown.top);
    }
    ::SetWindowPos(hBox, nullptr, grown.left, grown.top, grown.Width(), grown.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

int AfxSystemMessageBox(HWND hOwner, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    SHookState& state = HookState();
    const size_t fittedBefore = state.fitted.size();
    if (state.depth++ == 0)
        state.hook = ::SetWindowsHookExW(WH_CBT, &FitHook, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(hOwner, lpszText, lpszCaption, nType);
    // This call's box is gone: a later box of the outer call's loop is fitted in its turn.
    state.fitted.resize(std::min(state.fitted.size(), fittedBefore));
    if (--state.depth == 0)
    {
        if (state.hook)
            ::UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
    return answer;
}
