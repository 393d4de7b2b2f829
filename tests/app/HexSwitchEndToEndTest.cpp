// The real program under Wine switching documents between the text and the hexadecimal
// editor while other documents are open: a saved document shown in two windows and a
// modified one, both ways, one switched while another waits modified, and a document opened
// from an ftp URL. The program stays up, the switched document keeps its path, modified state
// and the front, and the other documents are left as they were.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"
#include "core/FileUtil.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;

// The documents of a report, one "name template modified=M active=A views=V" line each,
// sorted, so that a test compares all of them at once and shows them when they differ.
CString Documents(const ProbeReport& report)
{
    std::vector<CString> lines;
    for (const ProbeRecord& record : report.OfKind(L"document"))
    {
        CString line;
        line.Format(L"%s %s modified=%s active=%s views=%s", GetPathFileName(record.Get(L"path")).GetString(),
                    record.Get(L"template").GetString(), record.Get(L"modified").GetString(),
                    record.Get(L"active").GetString(), record.Get(L"views").GetString());
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    CString text;
    for (const CString& line : lines)
        text += line + L"\n";
    return text;
}

class HexSwitchEndToEndTest : public testing::Test
{
protected:
    HexSwitchEndToEndTest() { qvtest::ClearProgramState(); }
    ~HexSwitchEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    // Waits until the probe shows exactly these documents; the program must still run.
    ::testing::AssertionResult ShowsDocuments(qvtest::QuilvernProcess& program, const CString& expected)
    {
        const ProbeReport report = qvtest::WaitForMatchingReport(
            program, [&](const ProbeReport& r) { return r.complete && Documents(r) == expected; }, 20000);
        if (::WaitForSingleObject(program.Process(), 0) != WAIT_TIMEOUT)
            return ::testing::AssertionFailure() << "the program ended";
        if (Documents(report) != expected)
            return ::testing::AssertionFailure() << "documents:\n"
                                                 << CStringA(Documents(report)).GetString() << "expected:\n"
                                                 << CStringA(expected).GetString();
        return ::testing::AssertionSuccess();
    }

    // The document window with that caption becomes the active one.
    static bool Activate(HWND window, const wchar_t* caption)
    {
        HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
        HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, caption) : nullptr;
        if (!child)
            return false;
        ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return true;
    }

    // A character typed at the start of the text view of the window with that caption.
    static bool TypeInto(HWND window, const wchar_t* caption, wchar_t ch)
    {
        HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
        HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, caption) : nullptr;
        HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
        return view && ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), ch,
                                      reinterpret_cast<LPARAM>(view)) == 1;
    }

    static void Switch(HWND window, UINT command) { ::PostMessageW(window, WM_COMMAND, command, 0); }

    qvtest::ScratchDir dir;
};
}

TEST_F(HexSwitchEndToEndTest, SavedAndModifiedDocumentsSwitchBothWaysBesideOtherDocumentsAndWindows)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "alpha\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "beta\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"c.txt", "gamma\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt b.txt c.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    // b.txt, saved, in front and shown in a second window too.
    ASSERT_TRUE(Activate(window, L"b.txt"));
    ::PostMessageW(window, WM_COMMAND, ID_WINDOW_NEW, 0);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt text modified=0 active=0 views=1\n"
                                        L"b.txt text modified=0 active=1 views=2\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));

    // Saved, to the hexadecimal editor and back: one window of the file itself each time.
    Switch(window, ID_FILE_SWITCH_TO_HEX);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt text modified=0 active=0 views=1\n"
                                        L"b.txt binary modified=0 active=1 views=1\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));
    Switch(window, ID_FILE_SWITCH_TO_TEXT);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt text modified=0 active=0 views=1\n"
                                        L"b.txt text modified=0 active=1 views=1\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));

    // Modified, to the hexadecimal editor and back: the typed text goes along, the file waits.
    ASSERT_TRUE(TypeInto(window, L"b.txt", L'x'));
    Switch(window, ID_FILE_SWITCH_TO_HEX);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt text modified=0 active=0 views=1\n"
                                        L"b.txt binary modified=1 active=1 views=1\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));
    EXPECT_TRUE(qvtest::WaitForDocument(program, dir / L"b.txt", L"length", L"7"));
    Switch(window, ID_FILE_SWITCH_TO_TEXT);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt text modified=0 active=0 views=1\n"
                                        L"b.txt text modified=1 active=1 views=1\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));
    EXPECT_EQ("beta\r\n", qvtest::ReadBytes(dir / L"b.txt"));

    // A saved document switched while another one waits modified in the background.
    ASSERT_TRUE(Activate(window, L"a.txt"));
    Switch(window, ID_FILE_SWITCH_TO_HEX);
    ASSERT_TRUE(ShowsDocuments(program, L"a.txt binary modified=0 active=1 views=1\n"
                                        L"b.txt text modified=1 active=0 views=1\n"
                                        L"c.txt text modified=0 active=0 views=1\n"));

    // The text that went around is the one saved.
    ASSERT_TRUE(Activate(window, L"b.txt"));
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"b.txt", L"active", L"1"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(dir / L"b.txt") == "xbeta\r\n"; }))
        << qvtest::ReadBytes(dir / L"b.txt");
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"b.txt", L"modified", L"0"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(HexSwitchEndToEndTest, AnFtpDocumentSwitchesToTheHexadecimalEditorAndBack)
{
    REQUIRE_URL_SERVERS();
    const apptest::UrlTestServers& servers = apptest::GetUrlTestServers();
    ASSERT_TRUE(qvtest::WriteBytes(servers.ftpRoot + L"\\switch.txt", "remote\r\n"));
    const CString url = servers.Ftp(L"user:secret", L"switch.txt");
    const CString shown = servers.Ftp(L"user", L"switch.txt");
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"local.txt", "local\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"local.txt \"" + url + L"\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForDocument(program, shown, L"active", L"1", 30000));

    Switch(window, ID_FILE_SWITCH_TO_HEX);
    ASSERT_TRUE(ShowsDocuments(program, L"local.txt text modified=0 active=0 views=1\n"
                                        L"switch.txt binary modified=0 active=1 views=1\n"));
    EXPECT_TRUE(qvtest::WaitForDocument(program, shown, L"length", L"8"));
    Switch(window, ID_FILE_SWITCH_TO_TEXT);
    ASSERT_TRUE(ShowsDocuments(program, L"local.txt text modified=0 active=0 views=1\n"
                                        L"switch.txt text modified=0 active=1 views=1\n"));
    EXPECT_TRUE(qvtest::WaitForDocument(program, shown, L"template", L"text"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
