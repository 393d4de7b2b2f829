// Both kinds of pane at their limit (a small one), fed through the readers' path a line at a
// time: the window stays on the newest lines while the oldest go, or on the lines the user
// scrolled to; the dropped beginning is marked in the pane and in New Document With This
// Content, and Clear All starts again without the mark. At the full limit the text is taller
// than a scroll position can say, and the window still stays on the user's lines.
#include "ConsoleTestSupport.h"
#include "TestSupport.h"

#include "console/ConsoleHost.h"
#include "console/ConsoleView.h"
#include "console/OutputView.h"
#include "res/resource.h"

#include <richedit.h>

#include <type_traits>

#include <gtest/gtest.h>

using consoletest::ChildCommand;
using consoletest::PumpUntil;

namespace
{
const wchar_t kMark[] = L"[... earlier output dropped ...]";
constexpr size_t kLimit = 4096;

class CDocumentHost : public CConsoleHost
{
public:
    BOOL OpenModifiedDocumentFromFile(LPCWSTR path) override
    {
        documents.push_back(qvtest::ReadBytes(path));
        return TRUE;
    }
    void ShowPane(UINT, BOOL) override {}
    std::vector<std::string> documents;
};

// "line 00042 ....\n", 32 characters.
std::wstring Line(int n)
{
    wchar_t line[40];
    swprintf(line, 40, L"line %05d %ls\n", n, std::wstring(20, L'.').c_str());
    return line;
}

// A pane that takes output as its readers hand it over, and notes what each paint shows.
template <class Base>
class CFedPane : public Base
{
public:
    using Base::OnProcessOutput;

    bool bWatch = false;
    std::vector<std::wstring> paintedTops; // the first line shown at each paint
    std::vector<bool> paintedEnds;         // whether the last line was shown

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT && bWatch)
        {
            paintedTops.push_back(this->GetTopLineText());
            paintedEnds.push_back(this->IsShowingEnd() != FALSE);
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

template <class Pane>
class PaneAtItsLimitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CConsoleHost::Install(&host);
        ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"pane host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
        parent.ShowWindow(SW_SHOWNOACTIVATE);
        pane.SetOutputLimit(kLimit);
        // The console's shell: a child that says it is ready and then waits.
        if constexpr (std::is_same_v<Pane, CConsoleView>)
            pane.SetShellCommand(ChildCommand(L"ignore").c_str());
        ASSERT_TRUE(pane.Create(&parent, 1, WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(0, 0, 600, 400);
        if constexpr (std::is_same_v<Pane, CConsoleView>)
        {
            ASSERT_TRUE(PumpUntil([&] { return Text().find(L"ready") != std::wstring::npos; }));
        }
    }
    void TearDown() override
    {
        if (pane.m_hWnd)
            pane.DestroyWindow();
        parent.DestroyWindow();
        CConsoleHost::Install(nullptr);
    }
    std::wstring Text() { return pane.GetPaneText(); }
    // Lines from .. to - 1, each handed over alone and shown in its own turn, as a command
    // that writes a line at a time.
    void Feed(int from, int to)
    {
        for (int n = from; n < to; ++n)
        {
            const std::wstring line = Line(n);
            pane.OnProcessOutput(line);
            ASSERT_TRUE(PumpUntil([&] {
                const std::wstring text = Text();
                return text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0;
            })) << "line " << n << " was not shown";
        }
        // The paints that wait.
        PumpUntil([] { return false; }, 100);
    }
    std::wstring Selected()
    {
        CHARRANGE range{};
        pane.GetSel(range);
        std::wstring text(static_cast<size_t>(std::max(0L, range.cpMax - range.cpMin)) + 1, L'\0');
        text.resize(static_cast<size_t>(pane.SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    CDocumentHost host;
    CWnd parent;
    CFedPane<Pane> pane;
};

using PaneKinds = testing::Types<COutputView, CConsoleView>;
TYPED_TEST_SUITE(PaneAtItsLimitTest, PaneKinds);
} // namespace

TYPED_TEST(PaneAtItsLimitTest, TheWindowStaysOnTheNewestLinesAndTheDroppedBeginningIsMarked)
{
    auto& pane = this->pane;
    // Full to the limit first; from then on every line pushes the oldest out.
    this->Feed(0, 200);
    ASSERT_GT(200 * Line(0).size(), kLimit);
    pane.bWatch = true;
    this->Feed(200, 320);
    pane.bWatch = false;
    ASSERT_FALSE(pane.paintedEnds.empty()) << "the pane was never painted";
    for (size_t i = 0; i < pane.paintedEnds.size(); ++i)
        EXPECT_TRUE(pane.paintedEnds[i]) << "paint " << i << " showed \"" << CStringA(pane.paintedTops[i].c_str()).GetString()
                                         << "\" instead of the newest lines";
    EXPECT_TRUE(pane.IsShowingEnd());

    // The first line says the beginning is gone; whole lines follow, the newest last.
    const std::wstring text = this->Text();
    EXPECT_LE(text.size(), kLimit);
    EXPECT_GE(text.size(), kLimit / 2);
    ASSERT_EQ(text.substr(0, wcslen(kMark) + 1), std::wstring(kMark) + L"\n");
    EXPECT_EQ(text.compare(wcslen(kMark) + 1, 5, L"line "), 0) << "a whole line follows the mark";
    EXPECT_EQ(text.substr(text.size() - Line(319).size()), Line(319));

    // New Document With This Content says so too.
    pane.SendMessage(WM_COMMAND, ID_OUTPUT_NEW_DOCUMENT);
    ASSERT_EQ(this->host.documents.size(), 1u);
    const std::string document = this->host.documents[0];
    EXPECT_EQ(document.substr(0, wcslen(kMark) + 2), std::string(CStringA(kMark).GetString()) + "\r\n");
    EXPECT_NE(document.find("line 00319"), std::string::npos);

    // Clear All begins a new conversation: what follows is whole, without the mark.
    pane.SendMessage(WM_COMMAND, ID_EDIT_CLEAR_ALL);
    ASSERT_TRUE(PumpUntil([&] { return !pane.IsEmptying(); }));
    this->Feed(400, 402);
    EXPECT_EQ(this->Text().find(kMark), std::wstring::npos);
    EXPECT_NE(this->Text().find(Line(400)), std::wstring::npos);
}

TYPED_TEST(PaneAtItsLimitTest, ScrolledUpTheUserKeepsTheLinesAndSelectionUnderTheirEyes)
{
    auto& pane = this->pane;
    this->Feed(0, 200);
    // The user scrolls two pages up and selects the start of the first line shown.
    pane.SendMessage(WM_VSCROLL, SB_PAGEUP);
    pane.SendMessage(WM_VSCROLL, SB_PAGEUP);
    const std::wstring top = pane.GetTopLineText();
    ASSERT_EQ(top.compare(0, 5, L"line "), 0) << CStringA(top.c_str()).GetString();
    ASSERT_FALSE(pane.IsShowingEnd());
    const long topStart = pane.LineIndex(static_cast<int>(pane.SendMessage(EM_GETFIRSTVISIBLELINE)));
    pane.SetSel(topStart, topStart + 10);
    ASSERT_EQ(this->Selected(), top.substr(0, 10));

    // Lines come and the oldest go: the same lines stay in the window, the same text selected.
    pane.bWatch = true;
    this->Feed(200, 220);
    pane.bWatch = false;
    EXPECT_EQ(pane.GetTopLineText(), top);
    EXPECT_FALSE(pane.IsShowingEnd());
    EXPECT_EQ(this->Selected(), top.substr(0, 10));
    ASSERT_FALSE(pane.paintedTops.empty()) << "the pane was never painted";
    for (const std::wstring& painted : pane.paintedTops)
        EXPECT_EQ(painted, top) << "a paint showed other lines";
    EXPECT_NE(this->Text().find(std::wstring(kMark) + L"\n" + L"line "), std::wstring::npos);

    // Once those lines are gone too, the window shows the oldest kept, after the mark.
    this->Feed(220, 400);
    EXPECT_EQ(pane.GetTopLineText(), kMark);
    EXPECT_FALSE(pane.IsShowingEnd());

    // Back at the end, the window follows the output again, with a selection made there too.
    pane.SendMessage(WM_VSCROLL, SB_BOTTOM);
    ASSERT_TRUE(pane.IsShowingEnd());
    this->Feed(400, 420);
    EXPECT_TRUE(pane.IsShowingEnd());
    EXPECT_EQ(pane.GetTopLineText().compare(0, 5, L"line "), 0);
    const long shownStart = pane.LineIndex(static_cast<int>(pane.SendMessage(EM_GETFIRSTVISIBLELINE)));
    pane.SetSel(shownStart, shownStart + 10);
    const std::wstring selected = this->Selected();
    ASSERT_EQ(selected.compare(0, 5, L"line "), 0);
    this->Feed(420, 425);
    EXPECT_TRUE(pane.IsShowingEnd());
    EXPECT_EQ(this->Selected(), selected);
}

TEST(PaneAtFullSizeTest, ScrolledUpInATextTallerThanTheScrollRangeTheLinesStay)
{
    // At the full limit short lines make the text far taller than the 65,535 pixels a
    // scroll position can say: the window must still come back to the user's lines.
    CDocumentHost host;
    CConsoleHost::Install(&host);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"pane host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    CFedPane<COutputView> pane;
    ASSERT_TRUE(pane.Create(&parent, 1, WS_CHILD | WS_VISIBLE));
    pane.MoveWindow(0, 0, 600, 400);
    auto shows = [&](const std::wstring& line) {
        return PumpUntil([&] { return pane.GetPaneText().find(line) != std::wstring::npos; }, 60000);
    };
    std::wstring lines;
    for (int n = 0; lines.size() < COutputView::kMaxChars + 1000; ++n)
        lines += L"n " + std::to_wstring(100000 + n) + L"\n";
    pane.OnProcessOutput(lines);
    ASSERT_TRUE(shows(lines.substr(lines.size() - 9)));
    const long lineHeight = pane.PosFromChar(pane.LineIndex(1)).y - pane.PosFromChar(0).y;
    ASSERT_GT(pane.GetLineCount() * lineHeight, 65535);
    pane.SendMessage(WM_VSCROLL, SB_PAGEUP);
    pane.SendMessage(WM_VSCROLL, SB_PAGEUP);
    const std::wstring top = pane.GetTopLineText();
    ASSERT_EQ(top.compare(0, 2, L"n "), 0);
    for (int n = 0; n < 5; ++n)
    {
        const std::wstring line = L"n " + std::to_wstring(900000 + n) + L"\n";
        pane.OnProcessOutput(line);
        ASSERT_TRUE(shows(line));
        EXPECT_EQ(pane.GetTopLineText(), top);
    }
    EXPECT_FALSE(pane.IsShowingEnd());
    pane.DestroyWindow();
    parent.DestroyWindow();
    CConsoleHost::Install(nullptr);
}
