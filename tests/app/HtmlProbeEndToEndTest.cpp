// The real program under Wine draws formatted text: with a language pack in its "lang" folder
// the probe's formatted-text window shows a sample page (headings, a framed table with a
// gradient cell, a picture cut from a program bitmap, a string of the string table, and web,
// message and file links); the report shows the pack's text for the string and where the
// links lie, and clicks posted on the links record the message text and the web address,
// and nothing for the file link.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "framework/gdi/Types.h"

#include <gtest/gtest.h>

namespace
{
// The sample page, also what the screenshot of the window shows.
const char kSamplePage[] =
    "<h1>Formatted text</h1><br><h2>Headings in colour</h2><br>"
    "<table border=2 bordercolor=#3060a0 cellpadding=4><tr>"
    "<td bgcolor=#ffffff bgmidcolor=#d0e0ff bgendcolor=#4070ff bgeffect=hgradient width=140>Gradient cell</td>"
    "<td><ilst idres=128 cx=16 index=1 mask> picture</td></tr>"
    "<tr><td colspan=2>String: <b><string idres=57345></b></td></tr></table>"
    "<hr color=red size=2><br>"
    "<a href=\"https://example.com/page\">web link</a> &bull; <a msg=\"note from the page\">message link</a> &bull; "
    "<a href=\"file:///C:/Windows/notepad.exe\">file link</a>";

// The pack's text of AFX_IDS_IDLEMESSAGE (57345), "Ready" in the program's own table.
const char kPack[] = "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n[STRINGTABLE]\r\nID57345=Bereit\r\n";

// How long the drawn page may take to answer through the probe.
constexpr DWORD kHtmlWait = 15000;

CRect ParseRect(const CString& text)
{
    CRect rect;
    swscanf(text, L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

const qvtest::ProbeRecord* LinkTo(const qvtest::ProbeReport& report, const wchar_t* target)
{
    return report.Find(L"htmllink", L"target", target);
}

class HtmlProbeEndToEndTest : public testing::Test
{
protected:
    HtmlProbeEndToEndTest() { qvtest::ClearProgramState(); }
    ~HtmlProbeEndToEndTest() override { qvtest::ClearProgramState(); }
    qvtest::ScratchDir dir;
};
}

TEST_F(HtmlProbeEndToEndTest, TheProbeWindowDrawsASamplePageAndFollowsOnlyItsWebAndMessageLinks)
{
    // A copy of the program with a language pack beside it, and that language chosen.
    const CString program = dir / L"quilvern.exe";
    ASSERT_TRUE(::CopyFileW(qvtest::QuilvernProcess::ProgramPath(), program, FALSE));
    ::CreateDirectoryW(dir / L"lang", nullptr);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lang\\Deutsch.lng", kPack));
    HKEY settings = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, 0, nullptr, 0,
                                               KEY_WRITE, nullptr, &settings, nullptr));
    const DWORD german = 1031;
    ::RegSetValueExW(settings, L"Lang", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&german), sizeof(german));
    ::RegCloseKey(settings);

    qvtest::QuilvernProcess quilvern;
    quilvern.SetProgram(program);
    ASSERT_TRUE(quilvern.Start(CString(), dir.Path()));
    HWND frame = quilvern.WaitUntilStarted();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(qvtest::WriteBytes(quilvern.ProbeFile() + L".html", kSamplePage));
    EXPECT_EQ(1, ::SendMessageW(frame, ::RegisterWindowMessageW(L"QuilvernProbeHtml"), 0, 0));

    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(quilvern, [](const qvtest::ProbeReport& r) {
        return !r.OfKind(L"htmlrun").empty() && r.OfKind(L"htmllink").size() == 3;
    }, kHtmlWait);
    const auto html = report.OfKind(L"html");
    ASSERT_EQ(1u, html.size());
    EXPECT_NE(nullptr, report.Find(L"htmlrun", L"text", L"Bereit")) << "the string comes through the pack";
    EXPECT_EQ(nullptr, report.Find(L"htmlrun", L"text", L"Ready"));
    const qvtest::ProbeRecord* heading = report.Find(L"htmlrun", L"text", L"Headings in colour");
    ASSERT_NE(nullptr, heading);
    EXPECT_EQ(CString(L"#FF9900"), heading->Get(L"colour"));
    EXPECT_EQ(CString(L"700"), heading->Get(L"weight"));
    EXPECT_NE(nullptr, report.Find(L"htmlrun", L"text", L"ilst"));
    const qvtest::ProbeRecord* rule = report.Find(L"htmlrun", L"kind", L"rule");
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(CString(L"#FF0000"), rule->Get(L"colour"));
    ASSERT_TRUE(LinkTo(report, L"https://example.com/page") && LinkTo(report, L"note from the page") &&
                LinkTo(report, L"file:///C:/Windows/notepad.exe"));
    const qvtest::ProbeRecord web = *LinkTo(report, L"https://example.com/page");
    const qvtest::ProbeRecord message = *LinkTo(report, L"note from the page");
    const qvtest::ProbeRecord file = *LinkTo(report, L"file:///C:/Windows/notepad.exe");
    EXPECT_EQ(CString(L"1"), web.Get(L"type"));
    EXPECT_EQ(CString(L"2"), message.Get(L"type"));

    // Hovering the web link draws it underlined; then each link is clicked.
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(html.front().Get(L"window"))));
    ASSERT_TRUE(::IsWindow(window));
    const CRect webArea = ParseRect(web.Get(L"rect"));
    ::PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(webArea.CenterPoint().x, webArea.CenterPoint().y));
    report = qvtest::WaitForMatchingReport(quilvern, [](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* run = r.Find(L"htmlrun", L"text", L"web link");
        return run && run->Get(L"underline") == L"1";
    }, kHtmlWait);
    ASSERT_EQ(1u, report.OfKind(L"html").size());
    EXPECT_EQ(web.Get(L"link"), report.OfKind(L"html").front().Get(L"hovered"));
    ASSERT_NE(nullptr, report.Find(L"htmlrun", L"text", L"message link"));
    EXPECT_EQ(CString(L"0"), report.Find(L"htmlrun", L"text", L"message link")->Get(L"underline"));

    for (const qvtest::ProbeRecord* link : {&file, &message, &web})
    {
        const CPoint centre = ParseRect(link->Get(L"rect")).CenterPoint();
        ::PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }
    report = qvtest::WaitForMatchingReport(quilvern, [](const qvtest::ProbeReport& r) { return r.OfKind(L"htmlopened").size() >= 2; }, kHtmlWait);
    const auto opened = report.OfKind(L"htmlopened");
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ(CString(L"msg"), opened[0].Get(L"kind"));
    EXPECT_EQ(CString(L"note from the page"), opened[0].Get(L"target"));
    EXPECT_EQ(CString(L"url"), opened[1].Get(L"kind"));
    EXPECT_EQ(CString(L"https://example.com/page"), opened[1].Get(L"target"));

    quilvern.Close();
    EXPECT_EQ(0, quilvern.WaitForExit());
    ::DeleteFileW(quilvern.ProbeFile() + L".html");
}
