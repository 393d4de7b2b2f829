// The real program under Wine with its HTML windows: the About box's HTML statics (the name and
// version in the white band, the home page as a link).
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::ProbeReport;

class HtmlWindowsEndToEndTest : public testing::Test
{
protected:
    HtmlWindowsEndToEndTest() { qvtest::ClearProgramState(); }
    ~HtmlWindowsEndToEndTest() override { qvtest::ClearProgramState(); }
};

RECT ParseRect(const CString& text)
{
    RECT rect = {};
    swscanf_s(text, L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}
}

TEST_F(HtmlWindowsEndToEndTest, AboutBoxShowsItsHtmlStatics)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::PostMessageW(window, WM_COMMAND, 57664, 0);
    HWND about = qvtest::WaitForDialogOf(program.ProcessId(), L"About Quilvern", 10000);
    ASSERT_NE(nullptr, about);

    const ProbeReport report = qvtest::WaitForMatchingReport(program, [](const ProbeReport& r) {
        return r.OfKind(L"htmlstatic").size() == 3;
    });
    const qvtest::ProbeRecord* title = report.Find(L"htmlstatic", L"id", L"1455");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(0, title->Get(L"text").Find(L"<b><font color=\"#000000\" size=\"+5\">Quilvern</font><br>"));
    EXPECT_EQ(CString(L"1"), title->Get(L"renders"));
    const qvtest::ProbeRecord* band = report.Find(L"htmlstatic", L"id", L"1636");
    ASSERT_NE(nullptr, band);
    EXPECT_EQ(CString(L"<br>"), band->Get(L"text"));
    const qvtest::ProbeRecord* link = report.Find(L"htmlstatic", L"id", L"1638");
    ASSERT_NE(nullptr, link);
    const CString links = link->Get(L"links");
    const int equals = links.Find(L'=');
    ASSERT_GT(equals, 0) << CStringA(links).GetString();
    EXPECT_EQ(CString(L"https://www.brasmoor.com/quilvern/"), links.Mid(equals + 1));
    const RECT area = ParseRect(links.Left(equals));
    EXPECT_GT(area.right - area.left, 0);
    EXPECT_GT(area.bottom - area.top, 0);

    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(about); }));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
