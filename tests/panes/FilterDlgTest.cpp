// The file filter dialog: its history in the section shared with the FTP list (newest on
// top, a repeated filter moves up, the eleventh pushes out the oldest, blanks are not
// stored), the newest entry shown first, Cancel changing nothing and an empty OK.
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "core/ScratchRegKey.h"
#include "framework/win/WinApp.h"
#include "panes/FilterDlg.h"
#include "res/FileBrowserRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
class DrivenFilterDlg : public CFilterDlg
{
public:
    std::function<void(HWND)> onInit;
    BOOL OnInitDialog() override
    {
        const BOOL result = CFilterDlg::OnInitDialog();
        if (onInit)
            onInit(m_hWnd);
        return result;
    }
};

struct SettingsApp : CWinApp
{
    explicit SettingsApp(const qvtest::ScratchRegKey& key) : CWinApp(L"QuilvernTest") { SetSettingsKey(key.Path()); }
};

CString ComboText(HWND dialog)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, IDC_FILTER_COMBO, text, 256);
    return text;
}

// Opens the dialog, types the text (unless null) and ends it with the button.
int RunDialog(const wchar_t* typed, int button, CString* shown = nullptr, CString* filter = nullptr)
{
    DrivenFilterDlg dlg;
    dlg.onInit = [&](HWND d) {
        if (shown)
            *shown = ComboText(d);
        if (typed)
            ::SetDlgItemTextW(d, IDC_FILTER_COMBO, typed);
        ::PostMessageW(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, button)));
    };
    const int result = static_cast<int>(dlg.DoModal());
    if (filter)
        *filter = dlg.m_strFilter;
    return result;
}

std::vector<CString> History(const qvtest::ScratchRegKey& key)
{
    std::vector<CString> entries;
    for (int i = 0;; ++i)
    {
        CString name;
        name.Format(L"FilterStrings%d", i);
        const CString entry = ReadRegString(HKEY_CURRENT_USER, key / L"FtpBrowser", name, L"");
        if (entry.IsEmpty())
            return entries;
        entries.push_back(entry);
    }
}
}

TEST(FilterDlg, KeepsTheSharedHistoryNewestFirst)
{
    qvtest::ScratchRegKey key;
    SettingsApp app(key);
    CString shown, filter;

    // An empty history opens empty; an empty OK is all files and stores nothing.
    EXPECT_EQ(IDOK, RunDialog(nullptr, IDOK, &shown, &filter));
    EXPECT_EQ(L"", shown);
    EXPECT_EQ(L"", filter);
    EXPECT_TRUE(History(key).empty());

    EXPECT_EQ(IDOK, RunDialog(L"  *.c;*.h  ", IDOK, nullptr, &filter));
    EXPECT_EQ(L"*.c;*.h", filter);
    EXPECT_EQ((std::vector<CString>{L"*.c;*.h"}), History(key));
    EXPECT_EQ(IDOK, RunDialog(L"*.txt", IDOK));
    EXPECT_EQ(IDOK, RunDialog(L"*.c;*.h", IDOK)); // a repeat moves up, no second copy
    EXPECT_EQ((std::vector<CString>{L"*.c;*.h", L"*.txt"}), History(key));

    // The newest entry is what the dialog shows first; Cancel changes nothing.
    EXPECT_EQ(IDCANCEL, RunDialog(L"*.sql", IDCANCEL, &shown));
    EXPECT_EQ(L"*.c;*.h", shown);
    EXPECT_EQ((std::vector<CString>{L"*.c;*.h", L"*.txt"}), History(key));

    // Ten entries at most: the eleventh distinct one drops the oldest.
    for (int i = 0; i < 9; ++i)
    {
        CString pattern;
        pattern.Format(L"*.x%d", i);
        EXPECT_EQ(IDOK, RunDialog(pattern, IDOK));
    }
    const std::vector<CString> history = History(key);
    ASSERT_EQ(10u, history.size());
    EXPECT_EQ(L"*.x8", history.front());
    EXPECT_EQ(L"*.c;*.h", history.back());
    EXPECT_EQ(IDOK, RunDialog(L"*.x9", IDOK));
    EXPECT_EQ(10u, History(key).size());
    EXPECT_EQ(L"*.x0", History(key).back());
}
