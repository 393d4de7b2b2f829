// The print job on the fixed-metrics device: its progress dialog and Cancel, a job that
// cannot start, a document that changes while it prints, and what the Print command does
// without a printer.
#include "PrintTestSupport.h"
#include "core/ScratchRegKey.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "print/PrintingDialogEx.h"
#include "res/PrintRes.h"

#include <gtest/gtest.h>

#include <algorithm>

using printtest::TestEngine;

namespace
{
int Count(const std::vector<CString>& calls, LPCWSTR call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), CString(call)));
}

class PrintJobTest : public ::testing::Test
{
protected:
    PrintJobTest()
    {
        main.CreateEx(0, L"STATIC", L"main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
        app.m_pMainWnd = &main;
    }
    ~PrintJobTest() override
    {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    // Lines enough for about pages pages of the default settings.
    static std::vector<std::wstring> Pages(int pages) { return printtest::NumberedLines(pages * 60); }

    CWinApp app{L"Quilvern"};
    CWnd main;
    qvtest::ScratchRegKey key;
    TestEngine engine{key.Path()};
};

TEST_F(PrintJobTest, CancelDuringAPageAbortsTheDocumentAndTheNextJobPrints)
{
    // The keyboard goes back where it was once the job ends.
    main.ShowWindow(SW_SHOW);
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &main, 0));
    main.SetActiveWindow();
    edit.SetFocus();
    engine.Use(Pages(10));
    CRecordingPrintDevice device;
    bool mainDisabledDuringJob = false;
    device.m_afterPage = [&](int page) {
        mainDisabledDuringJob = !::IsWindowEnabled(main.m_hWnd);
        CPrintingDialogEx* progress = engine.GetProgressDialog();
        ASSERT_TRUE(progress && progress->m_hWnd);
        if (page == 3)
            ::PostMessageW(progress->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(engine.Print(device));
    EXPECT_TRUE(mainDisabledDuringJob);
    EXPECT_EQ(3u, device.Pages().size());
    EXPECT_EQ(1, Count(device.m_calls, L"AbortDoc"));
    EXPECT_EQ(0, Count(device.m_calls, L"EndDoc"));
    EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));
    EXPECT_EQ(nullptr, engine.GetProgressDialog());
    EXPECT_EQ(main.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(edit.m_hWnd, ::GetFocus());

    CRecordingPrintDevice next;
    EXPECT_TRUE(engine.Print(next));
    EXPECT_GE(next.Pages().size(), 10u);
    EXPECT_EQ(1, Count(next.m_calls, L"EndDoc"));
}

TEST_F(PrintJobTest, AJobThatCannotStartSaysSoAndCleansUp)
{
    engine.Use(Pages(2));
    CRecordingPrintDevice device;
    device.m_failStartDoc = true;
    EXPECT_FALSE(engine.Print(device));
    EXPECT_EQ(std::vector<UINT>{AFX_IDP_FAILED_TO_START_PRINT}, engine.messages);
    EXPECT_EQ(std::vector<CString>{L"StartDoc"}, device.m_calls);
    EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));
    EXPECT_EQ(nullptr, engine.GetProgressDialog());
}

TEST_F(PrintJobTest, ADocumentThatShrinksDuringTheJobIsNeverReadPastItsEnd)
{
    printtest::LinesSource& source = engine.Use(Pages(4));
    CRecordingPrintDevice device;
    device.m_afterPage = [&](int page) {
        if (page == 1)
            source.m_lines.resize(5);
    };
    EXPECT_TRUE(engine.Print(device));
    ASSERT_GE(device.Pages().size(), 2u);
    const printtest::EmfPage second = printtest::ReadPage(device.Pages()[1]);
    for (const printtest::EmfText& t : second.texts)
        EXPECT_EQ(std::wstring::npos, t.text.find(L"line ")) << t.text;
}

TEST_F(PrintJobTest, OddPagesInReverseOrderPrintOnlyThosePages)
{
    engine.Use(Pages(5));
    engine.m_printWhich = PrintWhich::Odd;
    engine.m_bReverse = TRUE;
    CRecordingPrintDevice device;
    ASSERT_TRUE(engine.Print(device));
    std::vector<std::wstring> footers;
    for (HENHMETAFILE page : device.Pages())
    {
        const printtest::EmfPage read = printtest::ReadPage(page);
        footers.push_back(read.texts.empty() ? std::wstring() : read.texts.back().text);
    }
    // The odd pages from the last one down: "- 5 -", "- 3 -", "- 1 -" for five pages.
    ASSERT_GE(footers.size(), 2u);
    const size_t n = footers.size();
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(L"- " + std::to_wstring(2 * (n - i) - 1) + L" -", footers[i]);
}

TEST_F(PrintJobTest, AllPagesPrintToTheLastPageBeyondTheCountTheJobStartedWith)
{
    // A job of all pages whose count was capped before it started (as a print dialog's
    // fields cap it) prints every page; a range the user gave ends where it says.
    engine.Use(Pages(5));
    CRecordingPrintDevice whole;
    ASSERT_TRUE(engine.Print(whole));
    const size_t pages = whole.Pages().size();
    ASSERT_GT(pages, 3u);
    for (const UINT to : {0u, 2u})
    {
        CPrintInfo info;
        info.SetMaxPage(3);
        info.m_nToPage = to;
        CRecordingPrintDevice device;
        ASSERT_TRUE(engine.RunJob(device, info, L"doc.txt", CString(), L"Test printer", L"on FILE:"));
        EXPECT_EQ(to ? to : pages, device.Pages().size()) << "to " << to;
    }
}

TEST(PrintJobName, TheDocumentTitleIsCutTo31Characters)
{
    EXPECT_EQ(31, CCrystalPageInfo::JobName(CString(L'x', 40)).GetLength());
    EXPECT_EQ(CString(L"a.txt"), CCrystalPageInfo::JobName(L"a.txt"));
}
}
