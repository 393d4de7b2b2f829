// The Language page over two packs in a scratch folder (German 1031, French 1036 below it; the
// built-in language has none): the list, OK switching the interface and writing "Lang" only
// on a change, and Check For Update through an in-memory language server.
#include "OptionsTestSupport.h"
#include "TestSupport.h"
#include "core/LangDownloadTestSupport.h"

#include "core/LangManager.h"
#include "core/LocWinApp.h"
#include "core/TimeCodes.h"
#include "core/res/CoreRes.h"
#include "res/OptionsRes.h"

#include <commctrl.h>

namespace
{
const wchar_t kListUrl[] = L"http://langs.test/applangs.php?app=quilvern";
const char kGerman[] = "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\nVersion=1.0\r\nAuthor=Anna\r\n"
                       "LastUpdated=2011-05-03\r\n[STRINGTABLE]\r\nID5164=Optionen\r\n";
const char kFrench[] = "[INFO]\r\nLanguageID=1036\r\nLanguage=Francais\r\nVersion=1.1\r\nAuthor=Bruno\r\n"
                       "LastUpdated=2011-05-03\r\n";

class LangApp : public CLocWinApp
{
public:
    LangApp()
    {
        // French in a subfolder: the scan lists the folder's own packs first.
        ::CreateDirectoryW(dir / L"fr", nullptr);
        qvtest::WriteBytes(dir / L"German.lng", kGerman);
        qvtest::WriteBytes(dir / L"fr\\French.lng", kFrench);
        SetLanguageFolder(dir.Path(), L"*.lng");
    }
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        prompts.push_back(lpszPrompt);
        return answer;
    }
    BOOL ApplyLanguage() override
    {
        ++applied;
        return CLocWinApp::ApplyLanguage();
    }

    qvtest::ScratchDir dir;
    std::vector<CString> prompts;
    int answer = IDOK;
    int applied = 0;
};

class PageLangTest : public ::testing::Test
{
protected:
    PageLangTest() : host(scratch.Path()), scope(&host) {}
    ~PageLangTest() override
    {
        if (sheet && sheet->m_hWnd)
            sheet->DestroyWindow();
        qvtest::PumpPending();
    }

    // The sheet with the Language page shown.
    CPropertyPage* OpenLanguagePage()
    {
        sheet = std::make_unique<CConfigPropertySheet>(FALSE, nullptr);
        sheet->m_pageLang.m_strListUrl = kListUrl;
        sheet->m_pageLang.m_strLangFolder = app.dir.Path();
        sheet->m_pageLang.m_strHelpFolder = app.dir.Path();
        sheet->m_pageLang.m_pFetcher = &fetcher;
        EXPECT_TRUE(sheet->Create());
        sheet->SetActivePage(&sheet->m_pageLang);
        qvtest::PumpPending();
        return &sheet->m_pageLang;
    }
    HWND List() const { return ::GetDlgItem(sheet->m_pageLang.m_hWnd, IDC_LANG_LIST); }
    CString Cell(int row, int column) const
    {
        wchar_t text[128] = {};
        ListView_GetItemText(List(), row, column, text, _countof(text));
        return text;
    }
    void SelectRow(int row)
    {
        ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        qvtest::PumpPending();
    }
    BOOL Apply()
    {
        const BOOL applied = static_cast<BOOL>(sheet->SendMessage(PSM_APPLY));
        qvtest::PumpPending();
        return applied;
    }
    void CheckForUpdate()
    {
        sheet->m_pageLang.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LANG_CHECK_UPDATE, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(sheet->m_pageLang.m_hWnd, IDC_LANG_CHECK_UPDATE)));
        qvtest::PumpPending();
    }
    bool HasLang() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, scratch.Path(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        const bool found = ::RegQueryValueExW(key, L"Lang", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        return found;
    }

    LangApp app;
    qvtest::ScratchRegKey scratch;
    optest::RecordingHost host;
    COptionsHostScope scope;
    dltest::MemoryFetcher fetcher;
    std::unique_ptr<CConfigPropertySheet> sheet;
};

TEST_F(PageLangTest, ListsThePacksAndSwitchesOnlyOnAChange)
{
    OpenLanguagePage();
    // The program's own language first, chosen as it is the current one; then the packs.
    ASSERT_EQ(3, ListView_GetItemCount(List()));
    EXPECT_EQ(CString(L"English (United States)"), Cell(0, 0));
    EXPECT_EQ(CString(), Cell(0, 1));
    EXPECT_EQ(LVIS_SELECTED, ListView_GetItemState(List(), 0, LVIS_SELECTED));
    EXPECT_EQ(CString(L"Deutsch"), Cell(1, 0));
    EXPECT_EQ(CString(L"1.0"), Cell(1, 1));
    EXPECT_EQ(CString(L"Anna"), Cell(1, 2));
    EXPECT_EQ(FormatTimeCodes(CTime(2011, 5, 3, 0, 0, 0), L"%x"), Cell(1, 3));
    EXPECT_EQ(CString(L"Francais"), Cell(2, 0));
    // Each heading fits its column, with the header's margins on both sides.
    for (int column = 0; column < 4; ++column)
    {
        wchar_t heading[64] = {};
        LVCOLUMNW info{LVCF_TEXT};
        info.pszText = heading;
        info.cchTextMax = _countof(heading);
        ListView_GetColumn(List(), column, &info);
        EXPECT_GE(ListView_GetColumnWidth(List(), column), ListView_GetStringWidth(List(), heading) + 12) << column;
    }

    // The current (built-in) language chosen: it stays, nothing is written.
    EXPECT_TRUE(Apply());
    EXPECT_FALSE(HasLang());
    EXPECT_EQ(0, app.applied);

    SelectRow(1);
    EXPECT_TRUE(Apply());
    EXPECT_EQ(1031u, [&] {
        CRegKeyEx key;
        DWORD value = 0;
        key.Open(HKEY_CURRENT_USER, scratch.Path(), KEY_READ);
        key.QueryDWORDValue(L"Lang", value);
        return value;
    }());
    EXPECT_EQ(1031, app.GetLangPack().GetLanguageID());
    EXPECT_EQ(1, app.applied);
    EXPECT_EQ(CString(L"Optionen"), sheet->GetWindowText());
    EXPECT_EQ(&sheet->m_pageLang, sheet->GetActivePage());

    // OK again on the language now in use: no second switch.
    EXPECT_TRUE(Apply());
    EXPECT_EQ(1, app.applied);
}

TEST_F(PageLangTest, CheckForUpdateAnswersFromTheServersList)
{
    const CString upToDate = LoadStringById(IDS_LANGDL_UP_TO_DATE);
    const CString listFailed = LoadStringById(IDS_LANGDL_LIST_FAILED);
    const struct
    {
        const char* list; // null: the list cannot be fetched
        CString lastPrompt;
    } cases[] = {
        {"0407;Deutsch;lang/German.lng;1.0;A;2011-05-03\r\n", upToDate}, // same date: not newer
        {"040C;Francais;lang/French.lng;1.0;B;2012-05-03\r\n", upToDate}, // not listed
        {"", listFailed},                                                  // empty list
        {nullptr, listFailed},
    };
    OpenLanguagePage();
    SelectRow(1);
    for (const auto& c : cases)
    {
        fetcher.bodies.clear();
        if (c.list)
            fetcher.bodies[kListUrl] = c.list;
        app.prompts.clear();
        CheckForUpdate();
        // One message, whatever went wrong (a failure's reason follows message 22).
        ASSERT_EQ(1u, app.prompts.size()) << (c.list ? c.list : "no list");
        EXPECT_EQ(c.lastPrompt, app.prompts[0].Left(c.lastPrompt.GetLength())) << (c.list ? c.list : "no list");
    }
    EXPECT_EQ(0, app.applied);

    // The program's own language has no pack to update: the command is not offered for it.
    const HWND check = ::GetDlgItem(sheet->m_pageLang.m_hWnd, IDC_LANG_CHECK_UPDATE);
    EXPECT_TRUE(::IsWindowEnabled(check));
    SelectRow(0);
    EXPECT_FALSE(::IsWindowEnabled(check));
    SelectRow(2);
    EXPECT_TRUE(::IsWindowEnabled(check));
}

TEST_F(PageLangTest, ANewerPackIsDownloadedOnYesAndListedAgain)
{
    fetcher.bodies[kListUrl] = "0407;Deutsch;lang/German.lng;2.0;A;2012-01-09\r\n";
    fetcher.bodies[L"http://langs.test/lang/German.lng"] =
        "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\nVersion=2.0\r\nAuthor=Anna\r\nLastUpdated=2012-01-09\r\n";
    OpenLanguagePage();
    SelectRow(1);

    app.answer = IDNO;
    CheckForUpdate();
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(LoadStringById(IDS_LANGDL_NEWER_VERSION), app.prompts[0]);
    EXPECT_EQ(CString(L"1.0"), Cell(1, 1));
    EXPECT_EQ(0, app.applied);

    app.answer = IDYES;
    CheckForUpdate();
    EXPECT_EQ(CString(L"2.0"), Cell(1, 1));
    EXPECT_NE(std::string::npos, qvtest::ReadBytes(app.dir / L"German.lng").find("Version=2.0"));
    EXPECT_EQ(1, app.applied);
}
}
