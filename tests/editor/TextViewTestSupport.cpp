/*
 * Shows a text view in a hidden window over the fixture's buffer, drives it with window messages
 * and reads its state back. ShowView has to run before the helpers that act on the view, since it
 * sets the view pointer and the measured cell size they use. Press and Mouse set the thread's key
 * state, send their message synchronously and clear the state again, so the handler sees the
 * modifiers and later messages do not. The window is destroyed before the buffer is released.
 */
#include "TextViewTestSupport.h"

#include "framework/win/CmdUI.h"

#include <cstring>

namespace viewtest
{
LOGFONTW TestFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -13; // 10 points at 96 dpi
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(lf.lfFaceName, L"Courier New");
    return lf;
}

ViewFixture::ViewFixture() = default;

ViewFixture::~ViewFixture()
{
    DestroyShown();
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
    buffer.ReleaseAll();
}

void ViewFixture::DestroyShown()
{
    // By its handle: a test may have destroyed the view (which deleted itself) already.
    if (shownWindow && ::IsWindow(shownWindow))
        ::DestroyWindow(shownWindow);
    shownWindow = nullptr;
}

CCrystalTextView& ViewFixture::ShowView(std::initializer_list<const wchar_t*> lines, int clientWidth, int clientHeight)
{
    qvtest::FillBuffer(buffer, lines);
    shown = NewView();
    EXPECT_TRUE(shown->CreateEx(0, nullptr, L"view", WS_POPUP, 0, 0, clientWidth, clientHeight, nullptr, nullptr));
    shownWindow = shown->m_hWnd;
    shown->m_colors = STextColors();
    shown->SetFont(TestFont());
    shown->ConnectBuffer(&buffer);
    SetClientSize(clientWidth, clientHeight);
    cw = shown->GetCharWidth();
    rh = shown->GetLineHeight();
    return *shown;
}

void ViewFixture::FillLines(int count, const wchar_t* last)
{
    buffer.InitEmpty();
    // The code counts on InitEmpty leaving one empty line, which is filled here, so the loop
    // starts at 1. With a count of 1 that line is also the last.
    buffer.AppendToLine(0, count == 1 ? last : L"line");
    for (int line = 1; line < count; ++line)
        buffer.AddLine(line == count - 1 ? last : L"line");
    shown->ConnectBuffer(&buffer);
}

CCrystalTextView& ViewFixture::ShowLinesView(int count, int clientWidth, int rows, const wchar_t* last)
{
    // The row height is known only once a view has its font, so the height starts at 0 and is set
    // in whole rows afterwards.
    ShowView({L""}, clientWidth, 0);
    FillLines(count, last);
    SetClientSize(clientWidth, rows * rh);
    return *shown;
}

void ViewFixture::SetClientSize(int width, int height)
{
    // Scroll bars may come or go with the size: a few rounds settle it.
    for (int round = 0; round < 4; ++round)
    {
        CRect window;
        CRect client;
        shown->GetWindowRect(&window);
        shown->GetClientRect(&client);
        if (client.Width() == width && client.Height() == height)
            return;
        // Adds the missing client size to the outer size: a window 640 wide with a client width of
        // 623 is made 657 wide to reach 640.
        shown->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(),
                           window.Height() + height - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int ViewFixture::ClientWidthForWrap(int columns)
{
    return shown->GetMarginWidth() + ::GetSystemMetrics(SM_CXVSCROLL) + columns * shown->GetCharWidth();
}

void ViewFixture::Press(UINT vk, unsigned modifiers)
{
    BYTE keys[256] = {};
    // The high bit, 0x80, marks a key as down. Both the general and the left-hand key are set, as
    // for a real key press.
    if (modifiers & Shift)
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (modifiers & Ctrl)
        keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    if (modifiers & Alt)
        keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    ::SetKeyboardState(keys);
    shown->SendMessage(WM_KEYDOWN, vk, 1);
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

void ViewFixture::Command(UINT id)
{
    shown->SendMessage(WM_COMMAND, id, 0);
}

std::vector<std::pair<int, int>> ViewFixture::RowsOf(int line)
{
    std::vector<std::pair<int, int>> rows;
    for (int row = 0; row < shown->GetRowCount(line); ++row)
        rows.emplace_back(shown->GetRowStart(line, row), shown->GetRowLength(line, row));
    return rows;
}

void ViewFixture::Select(CPoint from, CPoint to)
{
    shown->SetSelectionAnchor(from);
    shown->SetSelectionRange(from, to);
    shown->SetCaretTextPos(to);
}

CPoint ViewFixture::CellPoint(int column, int row)
{
    return CPoint(shown->GetMarginWidth() + column * cw + 1, row * rh + rh / 2);
}

void ViewFixture::Mouse(UINT message, CPoint point, unsigned modifiers)
{
    BYTE keys[256] = {};
    WPARAM flags = 0;
    // A move counts as a drag with the left button held; a button-up message carries no
    // MK_LBUTTON.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_MOUSEMOVE)
        flags |= MK_LBUTTON;
    if (modifiers & Shift)
    {
        flags |= MK_SHIFT;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    }
    if (modifiers & Ctrl)
    {
        flags |= MK_CONTROL;
        keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    }
    // Mouse messages have no MK flag for Alt, so it travels only in the key state.
    if (modifiers & Alt)
        keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    ::SetKeyboardState(keys);
    shown->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

CTestCmdUI ViewFixture::Update(UINT id)
{
    CTestCmdUI ui;
    ui.m_nID = id;
    shown->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
}
}
