// The system message box as the program shows it: every line of its text is drawn whole
// inside the box's text control, whatever the text's length or number of lines, and the
// buttons stay inside the box below the text.
#include "framework/gdi/DrawnText.h"
#include "framework/gdi/Types.h"
#include "framework/win/SystemMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the open box looked like, read from inside its own modal loop.
struct SSeenBox
{
    bool found = false;
    int textWidth = 0;  // the client width of its text control
    int drawnWidth = 0; // how far the text's ink reaches, wrapped at that width
    bool buttonsInside = true;
    bool buttonsBelowText = true;
};

SSeenBox g_seen;

HWND OpenBoxOfThisThread()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM param) -> BOOL {
            wchar_t name[16] = {};
            if (::IsWindowVisible(hWnd) && ::GetClassNameW(hWnd, name, 16) && lstrcmpW(name, L"#32770") == 0)
            {
                *reinterpret_cast<HWND*>(param) = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK LookAndAnswer(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    HWND box = OpenBoxOfThisThread();
    if (!box)
        return; // not up yet: the next tick looks again
    ::KillTimer(nullptr, id);
    HWND text = ::GetDlgItem(box, 0xFFFF);
    if (text)
    {
        g_seen.found = true;
        wchar_t buffer[1024] = {};
        ::GetWindowTextW(text, buffer, 1024);
        CRect client;
        ::GetClientRect(text, &client);
        g_seen.textWidth = client.Width();
        auto font = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0));
        g_seen.drawnWidth = AfxDrawnTextWidth(font, buffer, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK, client.Width());
        CRect boxClient, textRect;
        ::GetClientRect(box, &boxClient);
        ::GetWindowRect(text, &textRect);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&textRect), 2);
        for (int id : {IDYES, IDNO, IDOK})
        {
            HWND button = ::GetDlgItem(box, id);
            if (!button)
                continue;
            CRect rect;
            ::GetWindowRect(button, &rect);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
            g_seen.buttonsInside = g_seen.buttonsInside && rect.left >= 0 && rect.right <= boxClient.right &&
                                   rect.bottom <= boxClient.bottom;
            g_seen.buttonsBelowText = g_seen.buttonsBelowText && rect.top >= textRect.bottom;
        }
    }
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
}

TEST(SystemMessageBoxTest, EveryLineOfTheTextIsDrawnWholeInsideTheBox)
{
    // A question about a long path (the longest line is the path), one sentence wider than
    // the box lets a line be (wrapped by the system), and short lines of their own.
    const struct
    {
        const wchar_t* name;
        std::wstring text;
        UINT type;
    } cases[] = {
        {L"reload warning",
         L"The following file will be reloaded and the changes will be lost. Do you want to continue?\n\n"
         L"C:\\Users\\someone\\Documents\\projects\\reloaded file.txt",
         MB_YESNO | MB_ICONWARNING},
        {L"wrapped sentence",
         L"Some options could not be stored. They are in use now but will be lost when the program ends. "
         L"Some options could not be stored. They are in use now but will be lost when the program ends.",
         MB_OK | MB_ICONEXCLAMATION},
        {L"short lines", L"will be lost\nwill be lost\nwi", MB_OK},
    };
    for (const auto& c : cases)
    {
        g_seen = SSeenBox();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &LookAndAnswer);
        ASSERT_NE(0u, timer);
        AfxSystemMessageBox(nullptr, c.text.c_str(), L"Test", c.type);
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(g_seen.found) << c.name;
        EXPECT_LE(g_seen.drawnWidth, g_seen.textWidth) << c.name;
        EXPECT_TRUE(g_seen.buttonsInside) << c.name;
        EXPECT_TRUE(g_seen.buttonsBelowText) << c.name;
    }
}
