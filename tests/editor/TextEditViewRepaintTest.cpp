// What a keystroke leaves on the screen: after keys that add or remove lines (Enter, a
// Backspace that joins two lines) the view's window shows exactly what a paint of the whole
// window draws, in syntax colours, whatever state the lines below the change start in: the
// rows the view moves instead of painting them again must be the right ones. And the parse
// states the view keeps (taken over below a changed line in a long text) give every screen
// of the text the colours a fresh view of it finds.
#include "TextEditViewTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/gdi/Gdi.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using tevtest::TextEditViewTest;

namespace
{
// The pixels of the source DC's top-left width x height, row by row.
std::vector<DWORD> Pixels(HDC source, int width, int height)
{
    void* bits = nullptr;
    CBitmap section;
    CDC copy;
    if (!section.CreateDIBSection32(width, height, &bits) || !copy.CreateCompatibleDC(nullptr))
        return {};
    {
        CSelectObject select(copy.m_hDC, section.m_hObject);
        ::BitBlt(copy.m_hDC, 0, 0, width, height, source, 0, 0, SRCCOPY);
    }
    const auto* first = static_cast<const DWORD*>(bits);
    return std::vector<DWORD>(first, first + static_cast<size_t>(width) * height);
}

// The client area as the window shows it, caret hidden.
std::vector<DWORD> WindowPixels(CWnd& wnd)
{
    CRect client;
    wnd.GetClientRect(&client);
    ::HideCaret(wnd.m_hWnd);
    CClientDCHandle window(wnd.m_hWnd);
    std::vector<DWORD> pixels = Pixels(window.Get(), client.Width(), client.Height());
    ::ShowCaret(wnd.m_hWnd);
    return pixels;
}

// The part of the window's client area its parents leave in sight.
CRect VisibleClient(HWND hWnd)
{
    CRect visible;
    ::GetClientRect(hWnd, &visible);
    for (HWND parent = ::GetParent(hWnd); parent; parent = ::GetParent(parent))
    {
        CRect inParent;
        ::GetClientRect(parent, &inParent);
        ::MapWindowPoints(parent, hWnd, reinterpret_cast<POINT*>(&inParent), 2);
        visible.IntersectRect(&visible, &inParent);
    }
    return visible;
}

// Blackens the row three rows below the caret's (above it when that is outside the window)
// and leaves it for the next paint.
void SpoilRowNearCaret(CCrystalTextView& view)
{
    CRect client;
    view.GetClientRect(&client);
    const int rowHeight = view.GetLineHeight();
    const int caretRow = view.TextPosToClient(view.GetCaretTextPos()).y / rowHeight;
    const int row = (caretRow + 4) * rowHeight <= client.bottom ? caretRow + 3 : caretRow - 3;
    const CRect spoiled(client.left, row * rowHeight, client.right, (row + 1) * rowHeight);
    {
        CClientDCHandle window(view.m_hWnd);
        ::PatBlt(window.Get(), spoiled.left, spoiled.top, spoiled.Width(), spoiled.Height(), BLACKNESS);
    }
    ::InvalidateRect(view.m_hWnd, &spoiled, FALSE);
}

// Where the two pictures (width pixels a row) first differ inside the area: "" when nowhere.
std::string FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width, const CRect& area)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            const size_t i = static_cast<size_t>(y) * width + x;
            // The fourth byte of a pixel is no colour.
            if ((a[i] ^ b[i]) & 0xFFFFFF)
            {
                char text[100];
                std::snprintf(text, sizeof(text), "x=%d y=%d: %06lx, painted whole %06lx", x, y, a[i] & 0xFFFFFF,
                              b[i] & 0xFFFFFF);
                return text;
            }
        }
    return "";
}

// Where a whole paint of the window starting at line top differs between the view, with the
// parse states it keeps, and a fresh view of the same text: "" when nowhere inside the area.
std::string KeptColoursDiffer(tevtest::CTestTextEditView& kept, tevtest::CTestTextEditView& fresh, int top,
                              const CRect& area)
{
    kept.ScrollToTopLine(top);
    fresh.ScrollToTopLine(top);
    if (kept.GetTopLine() != fresh.GetTopLine())
        return "the windows start at other lines";
    CRect client;
    kept.GetClientRect(&client);
    CMemDC keptPaint(nullptr, client.Width(), client.Height());
    static_cast<CCrystalTextView&>(kept).OnDraw(&keptPaint);
    CMemDC freshPaint(nullptr, client.Width(), client.Height());
    static_cast<CCrystalTextView&>(fresh).OnDraw(&freshPaint);
    return FirstDifference(Pixels(keptPaint.m_hDC, client.Width(), client.Height()),
                           Pixels(freshPaint.m_hDC, client.Width(), client.Height()), client.Width(), area);
}
}

TEST_F(TextEditViewTest, KeysThatAddOrRemoveLinesLeaveTheWindowAsAWholePaintDrawsIt)
{
    std::string text = "int a = 1;\r\n"
                       "/* one two three\r\n"
                       "four five */ int b;\r\n"
                       "int /* x */ c = 2;\r\n"
                       "char* s = \"str\";\r\n"
                       "int d; // end\r\n"
                       "return a + b;\r\n"
                       "}\r\n"
                       "    /* indented one\r\n"
                       "    two */ int e;\r\n"
                       "const char* t = \"a\\\r\n" // a string the backslash carries on
                       "b\"; int f;\r\n";
    // More lines than the window shows, lines 20 to 60 inside one comment.
    for (int line = 12; line < 80; ++line)
        text += line == 20 ? "/* wide\r\n" : line == 60 ? "end */ int g;\r\n" : "x = y + 1; // note\r\n";
    // Long enough that the states known below a changed line are taken over instead of being
    // parsed again; lines 150 to 200 inside another comment.
    std::string longText = text;
    for (int line = 80; line < 380; ++line)
        longText += line == 150 ? "/* far\r\n" : line == 200 ? "far end */ int h;\r\n" : "x = y + 1; // note\r\n";
    struct SCase
    {
        const char* name;
        int top;    // the window's first line
        int line;   // -1: the window's last whole row
        int column;
        // "\b" is the Backspace command, "<" Backspace typed, "|" a paint of what the keys
        // changed, "#" a row three rows off the caret's spoiled and waiting for its paint (as
        // a window over it leaves it)
        const wchar_t* keys;
        bool click = false;      // the caret placed by a click of the mouse, not by keys
        bool knownToEnd = false; // the long text, every screen of it painted first
    };
    const SCase cases[] = {
        {"Enter inside an opened block comment", 0, 1, 7, L"\n"},
        {"Enter at the start of the comment's opening line", 0, 1, 0, L"\n"},
        {"Enter inside a closed comment", 0, 3, 7, L"\n"},
        {"Enter after the comment's end", 0, 2, 12, L"\n"},
        {"a comment opened, then Enter", 0, 5, 0, L"/*\n"},
        {"two Enters inside the comment", 0, 1, 4, L"\n\n"},
        {"Backspace joining a line into the comment", 0, 2, 0, L"\b"},
        {"Backspace joining the comment's opening line to the line above", 0, 1, 0, L"\b"},
        {"Enter indented inside an indented comment", 0, 8, 12, L"\n"},
        {"Enter inside a string a backslash carries on", 0, 10, 17, L"\n"},
        {"Enter with the window scrolled down", 5, 8, 6, L"\n"},
        {"Enter on the window's last row, inside a comment", 20, -1, 2, L"\n"},
        {"a comment closed on the window's last row, then Enter", 20, -1, 0, L"*/\n"},
        {"a click inside the comment's opening line, then Enter", 0, 1, 10, L"\n", true},
        {"a click inside the comment's closing line, then Enter", 0, 2, 5, L"\n", true},
        {"a click below the comment, then Enter", 0, 4, 4, L"\n", true},
        {"a click at the start of a line, then Backspace into the comment", 0, 2, 0, L"\b", true},
        {"Backspace typed joining a line into the comment", 0, 2, 0, L"<"},
        {"Enter, then Backspace typed joining the lines again before any paint", 0, 3, 7, L"\n<"},
        {"Backspace typed at the start of the window's last row", 20, -1, 0, L"<"},
        {"a click inside the window's long comment, then Enter", 20, 24, 3, L"\n", true},
        {"all states known: a click inside the comment's opening line, then Enter", 0, 1, 10, L"\n", true, true},
        {"all states known: a letter typed in the comment's opening line, painted, then Enter", 0, 1, 10, L"x|\n",
         false, true},
        {"all states known: a letter typed, then Enter before any paint", 0, 1, 10, L"x\n", false, true},
        {"all states known: the comment closed on its opening line, painted, then Enter", 0, 1, 3, L"*/|\n", false,
         true},
        {"all states known: a click, a letter, then Backspace twice joining lines", 0, 2, 0, L"x|\b|\b|\b", true, true},
        {"all states known: a letter typed in a comment far down, then Enter", 140, 150, 2, L"x|\n", true, true},
        {"a row below spoiled, then Enter before its paint", 0, 3, 3, L"#\n"},
        {"a row above spoiled, then Enter on the window's last row before its paint", 20, -1, 2, L"#\n"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, Open(L"split.cpp", c.knownToEnd ? longText : text));
        view->SetShowLineNumbers(FALSE);
        if (c.knownToEnd)
        {
            for (int top = 0; top < view->GetLineCount(); top += std::max(1, view->GetWindowRowCount()))
            {
                view->ScrollToTopLine(top);
                view->UpdateWindow();
            }
        }
        view->ScrollToTopLine(c.top);
        view->UpdateWindow();
        const int line = c.line >= 0 ? c.line : c.top + view->GetWindowRowCount() - 1;
        if (c.click)
        {
            // Where a user clicks: inside the character's cell, its left half.
            CPoint at = view->TextPosToClient(CPoint(c.column, line));
            at.Offset(1, view->GetLineHeight() / 2);
            view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            ASSERT_EQ(CPoint(c.column, line), view->GetCaretTextPos());
        }
        else
        {
            view->GoToTextPos(line, c.column);
        }
        view->UpdateWindow();
        ASSERT_EQ(c.top, view->GetTopLine());
        for (const wchar_t* key = c.keys; *key; ++key)
        {
            if (*key == L'|')
                view->UpdateWindow();
            else if (*key == L'\b')
                Command(ID_EDIT_DELETE_BACK);
            else if (*key == L'<')
                view->SendMessage(WM_CHAR, VK_BACK, 1);
            else if (*key == L'#')
                SpoilRowNearCaret(*view);
            else
                Type(std::wstring(1, *key).c_str());
        }
        view->UpdateWindow();
        // The system caret stands at the view's caret, wherever the rows under it moved.
        POINT systemCaret{-1, -1};
        ::GetCaretPos(&systemCaret);
        EXPECT_EQ(view->TextPosToClient(view->GetCaretTextPos()), CPoint(systemCaret));
        const std::vector<DWORD> window = WindowPixels(*view);
        CRect client;
        view->GetClientRect(&client);
        CMemDC whole(nullptr, client.Width(), client.Height());
        static_cast<CCrystalTextView*>(view)->OnDraw(&whole); // the whole paint, as the window's would run
        ASSERT_FALSE(window.empty());
        const CRect visible = VisibleClient(view->m_hWnd);
        ASSERT_GT(visible.Height(), 8 * view->GetLineHeight());
        EXPECT_EQ("", FirstDifference(window, Pixels(whole.m_hDC, client.Width(), client.Height()), client.Width(), visible))
            << "row height " << view->GetLineHeight();
        // The colours the view keeps for its lines are those a fresh view of the text finds:
        // its whole paint equals a fresh view's, screen by screen down the whole text.
        tevtest::CTestTextEditView* fresh = NewWindow(view);
        ASSERT_NE(nullptr, fresh);
        fresh->SetShowLineNumbers(FALSE);
        fresh->SetPosition(view->GetPosition());
        CRect both;
        fresh->GetClientRect(&both);
        both.IntersectRect(&visible, &both);
        const int screen = std::max(1, both.Height() / view->GetLineHeight() - 1);
        for (int top = 0; top < view->GetLineCount(); top += screen)
            EXPECT_EQ("", KeptColoursDiffer(*view, *fresh, top, both))
                << "the view's kept colours against a fresh view's, window from line " << top;
        DocOf(view)->SetModifiedFlag(FALSE);
        DocOf(view)->OnCloseDocument();
        view = nullptr;
    }
}

// A large file arrives in pieces while the thread is idle; the view paints the last lines of
// each piece as it arrives. Comments and a string a backslash carries on cross the places
// where pieces end: once the whole file is in, every such place is drawn as a fresh view of
// the whole text draws it.
TEST_F(TextEditViewTest, AFileArrivingInPiecesIsColouredAsAWholeTextIs)
{
    std::string text;
    text.reserve(CCrystalTextBuffer::kPieceLoadBytes + (2 << 20));
    for (int n = 0; text.size() < CCrystalTextBuffer::kPieceLoadBytes + (1 << 20); ++n)
    {
        // A comment of 2 to 10 lines, a short one, a string continued on the next line,
        // and code between them.
        const int phase = n % 23;
        const int closeAt = 3 + n / 23 % 9;
        const std::string number = std::to_string(n);
        if (phase == 2 || phase == 14)
            text += "/* opened " + number + "\r\n";
        else if ((phase > 2 && phase < closeAt) || phase == 15)
            text += "   inside x = \"" + number + "\"; // no note\r\n";
        else if (phase == closeAt || phase == 16)
            text += "closed */ int k" + number + ";\r\n";
        else if (phase == 19)
            text += "const char* t = \"a\\\r\n";
        else
            text += "x = y + " + number + "; // note\r\n";
    }
    // Opened as Open does, without pumping the rest of the file in.
    const CString path = dir / L"pieces.cpp";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    CDocument* doc = textTemplate->OpenDocumentFile(path);
    ASSERT_TRUE(doc && !doc->GetViews().empty());
    view = dynamic_cast<tevtest::CTestTextEditView*>(doc->GetViews().front());
    ASSERT_NE(nullptr, view);
    view->SetShowLineNumbers(FALSE);
    CCrystalTextBuffer* buffer = view->GetTextBuffer();
    // Pieces are cut by time: a fast machine may read the whole file in the first one, and
    // then there is no road through pieces to check.
    if (!buffer->IsLoading())
        GTEST_SKIP() << "the file was read whole before the first paint";
    // Lines that had arrived when the view painted the end of what it had.
    std::vector<int> arrived;
    const ULONGLONG deadline = ::GetTickCount64() + qvtest::Patient(120000);
    while (buffer->IsLoading() && ::GetTickCount64() < deadline)
    {
        const int count = buffer->GetLineCount();
        if (arrived.empty() || arrived.back() != count)
        {
            arrived.push_back(count);
            view->ScrollToTopLine(std::max(0, count - view->GetWindowRowCount() / 2));
            view->UpdateWindow();
        }
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            ::DispatchMessageW(&msg);
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    ASSERT_FALSE(buffer->IsLoading());
    if (arrived.size() < 2)
        GTEST_SKIP() << "the file arrived in one piece";
    Pump();

    tevtest::CTestTextEditView* fresh = NewWindow(view);
    ASSERT_NE(nullptr, fresh);
    fresh->SetShowLineNumbers(FALSE);
    CRect area = VisibleClient(view->m_hWnd);
    CRect freshClient;
    fresh->GetClientRect(&freshClient);
    area.IntersectRect(&area, &freshClient);
    ASSERT_GT(area.Height(), 8 * view->GetLineHeight());
    const int rows = area.Height() / view->GetLineHeight();
    for (const int end : arrived)
        EXPECT_EQ("", KeptColoursDiffer(*view, *fresh, std::max(0, end - rows / 2), area))
            << "the window around line " << end << ", where a piece ended, against a fresh view's";
    DocOf(view)->OnCloseDocument();
    view = nullptr;
}

// A block comment opened above the window (in another window of the document, or by a change
// the buffer gets from elsewhere) colours every line the window shows as a comment, and
// closing it gives them their colours back: the states the view keeps for the lines below
// the change are dropped, and the window shows what a fresh view of the text shows.
TEST_F(TextEditViewTest, ACommentOpenedAndClosedAboveTheWindowRecoloursTheLinesBelow)
{
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += line == 390 ? "/* far */ int k;\r\n" : "int a = 1; // note \"s\"\r\n";
    struct SCase
    {
        const char* name;
        bool typed;      // typed into another window showing the line, else changed in the buffer
        bool knownToEnd; // every screen of the text painted first
        int top;         // the window's first line
        int line;        // where the comment opens, above the window
    };
    const SCase cases[] = {
        {"typed in another window", true, false, 40, 5},
        {"typed in another window, all states known", true, true, 40, 5},
        {"typed far above, all states known", true, true, 250, 3},
        {"changed in the buffer", false, false, 40, 5},
        {"changed in the buffer, all states known", false, true, 250, 200},
        {"changed in the line right above the window", false, true, 40, 39},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, Open(L"above.cpp", text));
        view->SetShowLineNumbers(FALSE);
        tevtest::CTestTextEditView* other = NewWindow(view);
        ASSERT_NE(nullptr, other);
        // The window of the view on top of the other windows of the document, painted.
        auto raise = [&] {
            ::SetWindowPos(view->GetParentFrame()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            view->UpdateWindow();
        };
        if (c.knownToEnd)
            for (tevtest::CTestTextEditView* each : {view, other})
                for (int top = 0; top < each->GetLineCount(); top += std::max(1, each->GetWindowRowCount()))
                {
                    each->ScrollToTopLine(top);
                    each->UpdateWindow();
                }
        view->ScrollToTopLine(c.top);
        view->UpdateWindow();
        ASSERT_EQ(c.top, view->GetTopLine());
        other->ScrollToTopLine(std::max(0, c.line - 2));
        other->UpdateWindow();
        raise();
        CCrystalTextBuffer* buffer = view->GetTextBuffer();

        auto expectShown = [&](bool inComment, const char* step) {
            SCOPED_TRACE(step);
            other->UpdateWindow();
            view->UpdateWindow();
            const int last = c.top + view->GetWindowRowCount() - 1;
            for (int line : {c.top - 1, c.top, last})
                EXPECT_EQ(inComment, (view->GetLineStartState(line) & ParseBlockComment) != 0) << "line " << line;
            const std::vector<DWORD> window = WindowPixels(*view);
            CRect client;
            view->GetClientRect(&client);
            CMemDC whole(nullptr, client.Width(), client.Height());
            static_cast<CCrystalTextView*>(view)->OnDraw(&whole);
            const CRect visible = VisibleClient(view->m_hWnd);
            EXPECT_EQ("", FirstDifference(window, Pixels(whole.m_hDC, client.Width(), client.Height()), client.Width(),
                                          visible))
                << "the window against a whole paint";
            // A new window of the document has parsed nothing yet (it closes with the document).
            ASSERT_NE(nullptr, NewWindow(view));
            auto* fresh = dynamic_cast<tevtest::CTestTextEditView*>(DocOf(view)->GetViews().back());
            ASSERT_TRUE(fresh && fresh != view && fresh != other);
            fresh->SetShowLineNumbers(FALSE);
            CRect both;
            fresh->GetClientRect(&both);
            both.IntersectRect(&visible, &both);
            EXPECT_EQ("", KeptColoursDiffer(*view, *fresh, c.top, both)) << "the view's colours against a fresh view's";
            raise();
        };
        expectShown(false, "before");
        int endLine = 0, endChar = 0;
        if (c.typed)
        {
            other->GoToTextPos(c.line, 0);
            other->SendMessage(WM_CHAR, L'/', 1);
            other->SendMessage(WM_CHAR, L'*', 1);
        }
        else
        {
            buffer->InsertText(nullptr, c.line, 0, L"/*", endLine, endChar);
        }
        ASSERT_EQ(c.top, view->GetTopLine());
        expectShown(true, "the comment opened");
        if (c.typed)
        {
            Command(ID_EDIT_DELETE_BACK, other);
            Command(ID_EDIT_DELETE_BACK, other);
        }
        else
        {
            ASSERT_TRUE(buffer->DeleteText(nullptr, c.line, 0, c.line, 2));
        }
        ASSERT_LT(CString(buffer->GetLineText(c.line), buffer->GetLineLength(c.line)).Find(L"/*"), 0);
        expectShown(false, "the comment closed again");
        DocOf(view)->SetModifiedFlag(FALSE);
        DocOf(view)->OnCloseDocument();
        view = nullptr;
    }
}
