// The download dialog, hidden, against a fetcher that serves from memory: which packs it
// offers, what Download fetches, and the messages of a failed list and of a refused write.
// The test application answers every message box, so nothing waits for a user.
#include "LangDownloadTestSupport.h"
#include "LocTestSupport.h"
#include "core/DownloadLanguagesDlg.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/TimeCodes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <functional>

using dltest::MakeZip;
using dltest::MemoryFetcher;

namespace
{
const wchar_t kListUrl[] = L"http://langs.test/applangs.php?app=quilvern";

class TestDialog : public CDownloadLanguagesDlg
{
public:
    // Points the dialog at the test's address, folders and fetcher before DoModal. Only the
    // fetcher's address is kept, so the fetcher must outlive the dialog.
    TestDialog(MemoryFetcher& fetcher, const qvtest::ScratchDir& dir)
    {
        m_strListUrl = kListUrl;
        m_strLangFolder = dir / L"lang";
        m_strHelpFolder = dir.Path();
        m_pFetcher = &fetcher;
    }
    std::function<void(TestDialog&)> onInit;
    int elevations = 0;

    BOOL OnInitDialog() override
    {
        BOOL result = CDownloadLanguagesDlg::OnInitDialog();
        // Runs after the base class has loaded the list, so a test's hook finds the rows in place.
        if (onInit)
            onInit(*this);
        return result;
    }
    // Counts the request in place of starting a program with higher rights, so a test can check
    // it.
    void RunElevated() override { ++elevations; }

    CString Cell(int row, int column)
    {
        // Holds 127 characters and the closing zero; a longer cell text would be cut.
        wchar_t text[128] = {};
        ListView_GetItemText(GetListCtrl().m_hWnd, row, column, text, _countof(text));
        return CString(text);
    }
    void SelectAndDownload(std::initializer_list<int> rows)
    {
        for (int row : rows)
            ListView_SetItemState(GetListCtrl().m_hWnd, row, LVIS_SELECTED, LVIS_SELECTED);
        // Posted, not sent: the call comes from inside OnInitDialog, and the download must wait
        // until the dialog has finished opening and its message loop runs.
        PostMessage(WM_COMMAND, IDOK);
    }
};

// Answers Yes, so that the elevated start is asked for.
class YesApp : public loctest::LocTestApp
{
public:
    int DoMessageBox(LPCTSTR lpszPrompt, UINT type, UINT help) override
    {
        // The base call is kept because the tests read its record in prompts; only its answer is
        // replaced.
        LocTestApp::DoMessageBox(lpszPrompt, type, help);
        return IDYES;
    }
};

// German (1031) and French (1036) are installed by the test application.
const char kList[] =
    "0407;Deutsch;lang/German.zip;1.0;A;2011-05-03\r\n"
    "0410;{lang it}Italiano{/lang}{lang en}Italian{/lang};lang/Italian.zip;1.2;Traduttore;2011-05-03\r\n"
    "040C;Fran\xE7" "ais;lang/French.lng;1.0;B;2011-05-03\r\n"
    "0C0A;Spanish;lang/Spanish.lng;0.9;C;2012-02-29\r\n";
}

TEST(DownloadLanguagesDlg, OffersPacksNotInstalledAndDownloadsTheSelectedOnes)
{
    loctest::LocTestApp app;
    qvtest::ScratchDir dir;
    MemoryFetcher fetcher;
    fetcher.bodies[kListUrl] = kList;
    // The archive holds one file for each target: the .lng has to land in the language folder and
    // the .chm in the help folder.
    fetcher.bodies[L"http://langs.test/lang/Italian.zip"] = MakeZip({{"Italian.lng", "it"}, {"Italian.chm", "help"}});
    TestDialog dlg(fetcher, dir);
    // Starts at -1 so that the check after DoModal also fails when the hook never ran.
    int rows = -1;
    dlg.onInit = [&](TestDialog& d) {
        rows = d.GetListCtrl().GetItemCount();
        // Of the four lines in the list, 0407 and 040C are already installed, which leaves Italian
        // as row 0 and Spanish as row 1.
        ASSERT_EQ(2, rows);
        // The list gives this name in two languages between tags; the English one is shown.
        EXPECT_EQ(CString(L"Italian"), d.Cell(0, 0));
        EXPECT_EQ(CString(L"1.2"), d.Cell(0, 1));
        EXPECT_EQ(CString(L"Traduttore"), d.Cell(0, 2));
        EXPECT_EQ(FormatTimeCodes(CTime(2011, 5, 3, 0, 0, 0), L"%x"), d.Cell(0, 3));
        EXPECT_EQ(CString(L"Spanish"), d.Cell(1, 0));
        d.SelectAndDownload({0});
    };
    // Nothing presses a button after the download was started: the dialog closes itself with IDOK
    // when it is done.
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2, rows);
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_EQ("it", qvtest::ReadBytes(dir / L"lang\\Italian.lng"));
    EXPECT_EQ("help", qvtest::ReadBytes(dir / L"Italian.chm"));
    ASSERT_EQ(2u, fetcher.requested.size()); // the list and the one selected pack
    EXPECT_EQ(L"http://langs.test/lang/Italian.zip", fetcher.requested[1]);
}

TEST(DownloadLanguagesDlg, AFailedOrEmptyListEndsTheDialogWithOneMessage22)
{
    struct Case
    {
        const char* what;
        const char* body; // null: no connection
        bool reason;      // message 22 goes on with the failure's own text
    } cases[] = {
        {"no connection", nullptr, true},
        {"bad date", "0410;It;It.lng;1;a;1899-12-31\r\n", true},
        {"empty list", "\r\n", false},
    };
    for (const Case& c : cases)
    {
        loctest::LocTestApp app;
        qvtest::ScratchDir dir;
        MemoryFetcher fetcher;
        // With no body stored for the address the fetcher has nothing to serve, which stands for
        // the lost connection.
        if (c.body)
            fetcher.bodies[kListUrl] = c.body;
        TestDialog dlg(fetcher, dir);
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.what;
        ASSERT_EQ(1u, app.prompts.size()) << c.what;
        const CString message22 = LoadStringById(IDS_LANGDL_LIST_FAILED);
        EXPECT_EQ(message22, app.prompts[0].Left(message22.GetLength())) << c.what;
        // Allows two characters after message 22 for a separator; only a longer rest counts as a
        // reason. The empty list must give none.
        EXPECT_EQ(c.reason, app.prompts[0].GetLength() > message22.GetLength() + 2) << c.what;
    }

    // Everything installed: an empty list of rows and no message.
    loctest::LocTestApp app;
    qvtest::ScratchDir dir;
    MemoryFetcher fetcher;
    // The only pack offered is German, which is installed. Unlike the empty list above, this is no
    // failure, so the dialog stays open until the hook posts Cancel.
    fetcher.bodies[kListUrl] = "0407;Deutsch;German.lng;1;a;2011-05-03\r\n";
    TestDialog dlg(fetcher, dir);
    dlg.onInit = [](TestDialog& d) {
        EXPECT_EQ(0, d.GetListCtrl().GetItemCount());
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(app.prompts.empty());
}

TEST(DownloadLanguagesDlg, AccessDeniedOffersTheElevatedStartAndStopsTheDownloads)
{
    YesApp app;
    qvtest::ScratchDir dir;
    MemoryFetcher fetcher;
    fetcher.bodies[kListUrl] = kList;
    // Only Italian is refused. Spanish could be served, so its absence from the requests shows
    // that the refusal stopped the run and not a second failure.
    fetcher.accessDenied = L"http://langs.test/lang/Italian.zip";
    fetcher.bodies[L"http://langs.test/lang/Spanish.lng"] = "es";
    TestDialog dlg(fetcher, dir);
    // Selects both rows, so Italian is tried first and Spanish is still waiting when the refusal
    // comes.
    dlg.onInit = [](TestDialog& d) { d.SelectAndDownload({0, 1}); };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(LoadStringById(IDS_LANGDL_ACCESS_DENIED), app.prompts[0]);
    // The Yes from YesApp leads to exactly one elevated start, and the dialog still ends with
    // IDOK.
    EXPECT_EQ(1, dlg.elevations);
    EXPECT_EQ(2u, fetcher.requested.size()); // Spanish, after the failure, is not fetched
}

TEST(DownloadLanguagesDlg, ADamagedArchiveIsReportedAndWritesNothing)
{
    loctest::LocTestApp app;
    qvtest::ScratchDir dir;
    MemoryFetcher fetcher;
    fetcher.bodies[kListUrl] = kList;
    // A web page served under the pack's name: the fetch succeeds, and only unpacking can find out
    // that this is no archive.
    fetcher.bodies[L"http://langs.test/lang/Italian.zip"] = "<html>Not Found</html>";
    TestDialog dlg(fetcher, dir);
    dlg.onInit = [](TestDialog& d) { d.SelectAndDownload({0}); };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, app.prompts.size());
    // The message must name the pack, so that the user knows which one failed.
    EXPECT_NE(-1, app.prompts[0].Find(L"Italian.zip"));
    std::vector<CString> files;
    ListFiles(dir / L"lang\\*", files, FALSE);
    EXPECT_TRUE(files.empty());
    // Higher rights would not mend a damaged archive, so no elevated start is asked for.
    EXPECT_EQ(0, dlg.elevations);
}
