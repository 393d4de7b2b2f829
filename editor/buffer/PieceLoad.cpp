#include "editor/buffer/PieceLoad.h"

namespace
{
constexpr wchar_t kPacerClass[] = L"QuilvernLoadPacer";
constexpr UINT_PTR kTimerId = 1;
// The shortest interval the system keeps; ticks come no faster than the thread is idle.
constexpr UINT kTickInterval = USER_TIMER_MINIMUM;

bool RegisterPacerClass(WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kPacerClass;
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
}

CLoadPacer::CLoadPacer(std::function<void()> step) : m_step(std::move(step))
{
    static const bool registered = RegisterPacerClass(&CLoadPacer::WindowProc);
    if (!registered)
        return;
    m_window = ::CreateWindowExW(0, kPacerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return;
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (!::SetTimer(m_window, kTimerId, kTickInterval, nullptr))
    {
        ::DestroyWindow(m_window);
        m_window = nullptr;
    }
}

CLoadPacer::~CLoadPacer()
{
    if (!m_window)
        return;
    ::KillTimer(m_window, kTimerId);
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window);
}

bool CLoadPacer::InputWaiting()
{
    return HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
}

LRESULT CALLBACK CLoadPacer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTimerId)
    {
        auto* pacer = reinterpret_cast<CLoadPacer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (pacer)
        {
            // The step may end the load and with it this pacer: nothing of it is used after.
            const std::function<void()> step = pacer->m_step;
            try
            {
                step();
            }
            catch (...)
            {
                // The buffer reports what reading raises; nothing may reach the system.
            }
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
