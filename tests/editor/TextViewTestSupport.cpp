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

TextViewTest::TextViewTest() = default;

TextViewTest::~TextViewTest()
{
    if (view && view->m_hWnd)
        view->DestroyWindow(); // the view deletes itself
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
    buffer.ReleaseAll();
}

ProbeView& TextViewTest::Show(std::initializer_list<const wchar_t*> lines, int clientWidth, int clientHeight)
{
    qvtest::FillBuffer(buffer, lines);
    view = MakeView();
    EXPECT_TRUE(view->CreateEx(0, nullptr, L"view", WS_POPUP, 0, 0, clientWidth, clientHeight, nullptr, nullptr));
    view->m_colors = STextColors();
    view->SetFont(TestFont());
    view->ConnectBuffer(&buffer);
    SetClientSize(clientWidth, clientHeight);
    cw = view->GetCharWidth();
    rh = view->GetLineHeight();
    return *view;
}

void TextViewTest::FillLines(int count, const wchar_t* last)
{
    buffer.InitEmpty();
    buffer.AppendToLine(0, count == 1 ? last : L"line");
    for (int line = 1; line < count; ++line)
        buffer.AddLine(line == count - 1 ? last : L"line");
    view->ConnectBuffer(&buffer);
}

ProbeView& TextViewTest::ShowLines(int count, int clientWidth, int rows, const wchar_t* last)
{
    Show({L""}, clientWidth, 0);
    FillLines(count, last);
    SetClientSize(clientWidth, rows * rh);
    return *view;
}

void TextViewTest::SetClientSize(int width, int height)
{
    // Scroll bars may come or go with the size: a few rounds settle it.
    for (int round = 0; round < 4; ++round)
    {
        CRect window;
        CRect client;
        view->GetWindowRect(&window);
        view->GetClientRect(&client);
        if (client.Width() == width && client.Height() == height)
            return;
        view->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(),
                           window.Height() + height - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int TextViewTest::ClientWidthForWrap(int columns)
{
    return view->GetMarginWidth() + ::GetSystemMetrics(SM_CXVSCROLL) + columns * view->GetCharWidth();
}

void TextViewTest::Press(UINT vk, unsigned modifiers)
{
    BYTE keys[256] = {};
    if (modifiers & Shift)
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (modifiers & Ctrl)
        keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    if (modifiers & Alt)
        keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    ::SetKeyboardState(keys);
    view->SendMessage(WM_KEYDOWN, vk, 1);
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

void TextViewTest::Command(UINT id)
{
    view->SendMessage(WM_COMMAND, id, 0);
}

std::vector<std::pair<int, int>> TextViewTest::RowsOf(int line)
{
    std::vector<std::pair<int, int>> rows;
    for (int row = 0; row < view->GetRowCount(line); ++row)
        rows.emplace_back(view->GetRowStart(line, row), view->GetRowLength(line, row));
    return rows;
}

void TextViewTest::Select(CPoint from, CPoint to)
{
    view->SetSelectionAnchor(from);
    view->SetSelectionRange(from, to);
    view->SetCaretTextPos(to);
}

CPoint TextViewTest::CellPoint(int column, int row)
{
    return CPoint(view->GetMarginWidth() + column * cw + 1, row * rh + rh / 2);
}

void TextViewTest::Mouse(UINT message, CPoint point, unsigned modifiers)
{
    BYTE keys[256] = {};
    WPARAM flags = 0;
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
    if (modifiers & Alt)
        keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    ::SetKeyboardState(keys);
    view->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    std::memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
}

CTestCmdUI TextViewTest::Update(UINT id)
{
    CTestCmdUI ui;
    ui.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
}
}
