// Insert Customized Date: the history in the settings (also one the former combo wrote),
// the sample and OK following the format, the codes of the menu, the history written on OK
// and the dialog's picture buttons.
#include "EditDialogTestSupport.h"
#include "core/ScratchRegKey.h"
#include "core/TimeCodes.h"
#include "controls/XButton.h"
#include "editor/dialogs/InsertDateDlg.h"
#include "framework/base/Time.h"
#include "framework/win/Menu.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <vector>

using qvtest::Driven;
using qvtest::ItemText;
using qvtest::ScratchRegKey;

namespace
{
CString HistoryKey(const ScratchRegKey& key)
{
    return key / L"CustomizedDateHistory";
}

// Entries are numbered from 0 in the order given, so {%Y, %d.%m.%Y} becomes CustomizedDate0 and
// CustomizedDate1, while the format used last goes under CustomizedDate with no number. The
// function returns void because the ASSERT macros need that.
void StoreHistory(const ScratchRegKey& key, std::initializer_list<const wchar_t*> entries, const wchar_t* current)
{
    int i = 0;
    for (const wchar_t* entry : entries)
    {
        CString name;
        name.Format(L"CustomizedDate%d", i++);
        ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, HistoryKey(key), name, entry));
    }
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, HistoryKey(key), L"CustomizedDate", current));
}

// The stored entries up to the first missing one, and the remembered format.
std::vector<CString> StoredHistory(const ScratchRegKey& key, CString& current)
{
    std::vector<CString> entries;
    // Missing and empty values both read as empty and end the loop, so entries behind a gap in the
    // numbering are not returned.
    for (int i = 0;; ++i)
    {
        CString name;
        name.Format(L"CustomizedDate%d", i);
        const CString entry = ReadRegString(HKEY_CURRENT_USER, HistoryKey(key), name, L"");
        if (entry.IsEmpty())
            break;
        entries.push_back(entry);
    }
    current = ReadRegString(HKEY_CURRENT_USER, HistoryKey(key), L"CustomizedDate", L"");
    return entries;
}

// The application's settings live in the test's scratch key.
struct SettingsApp : qvtest::AnsweringApp
{
    // Tests declare the key first, then this application, then the dialog. The settings therefore
    // point at the scratch key before the dialog reads its history, and the application is
    // destroyed before the key.
    explicit SettingsApp(const ScratchRegKey& key) { SetSettingsKey(key.Path()); }
};

bool OkEnabled(HWND dialog)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
}
}

TEST(InsertDateDlg, AHistoryTheFormerComboWroteOpensUnchangedWithItsSample)
{
    // The layout the dialog's former history combo wrote: the formats numbered from the
    // newest, the last one used under the prefix itself.
    ScratchRegKey key;
    // The remembered format is the second entry on purpose: the dialog must select index 1, not
    // simply the newest entry at index 0.
    StoreHistory(key, {L"%Y", L"%d.%m.%Y"}, L"%d.%m.%Y");
    SettingsApp app(key);
    Driven<CInsertDateDlg> dlg;
    dlg.onInit = [](CWnd& d) {
        EXPECT_EQ(2, ::SendDlgItemMessageW(d, IDC_DATE_FORMAT, CB_GETCOUNT, 0, 0));
        wchar_t entry[32] = {};
        ::SendDlgItemMessageW(d, IDC_DATE_FORMAT, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(L"%Y", entry);
        EXPECT_EQ(1, ::SendDlgItemMessageW(d, IDC_DATE_FORMAT, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(L"%d.%m.%Y", ItemText(d, IDC_DATE_FORMAT));
        // The dialog and the test each read the clock for themselves, so the formats compared here
        // use only days, months and years. A code for seconds could differ between the two
        // readings.
        EXPECT_EQ(FormatTimeCodes(CTime::GetCurrentTime(), L"%d.%m.%Y"), ItemText(d, IDC_DATE_SAMPLE));
        EXPECT_TRUE(OkEnabled(d));

        // Choosing the other entry shows its sample at once.
        ::SendDlgItemMessageW(d, IDC_DATE_FORMAT, CB_SETCURSEL, 0, 0);
        ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_DATE_FORMAT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(d, IDC_DATE_FORMAT)));
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE above is sent by hand.
        // Being sent and not posted, it has been handled by the time the sample is read.
        EXPECT_EQ(FormatTimeCodes(CTime::GetCurrentTime(), L"%Y"), ItemText(d, IDC_DATE_SAMPLE));
        qvtest::PostCommand(d, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// The scratch key holds no history, so %H:%M from m_strFormat must fill the box and come back on
// OK instead of being replaced by an empty remembered format.
TEST(InsertDateDlg, WithoutHistoryTheCallersFormatStays)
{
    ScratchRegKey key;
    SettingsApp app(key);
    Driven<CInsertDateDlg> dlg;
    dlg.m_strFormat = L"%H:%M";
    dlg.onInit = [](CWnd& d) {
        EXPECT_EQ(L"%H:%M", ItemText(d, IDC_DATE_FORMAT));
        EXPECT_TRUE(OkEnabled(d));
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"%H:%M", dlg.m_strFormat);
}

TEST(InsertDateDlg, EmptyFormatDisablesOkAndMenuCodesAreAppended)
{
    ScratchRegKey key;
    SettingsApp app(key);
    Driven<CInsertDateDlg> dlg;
    dlg.onInit = [&](CWnd& d) {
        EXPECT_EQ(L"", ItemText(d, IDC_DATE_FORMAT)); // no history yet
        EXPECT_FALSE(OkEnabled(d));

        qvtest::TypeInto(d, IDC_DATE_FORMAT, L"%d/", CBN_EDITCHANGE);
        EXPECT_TRUE(OkEnabled(d));
        // The code goes behind the text already in the box: %d/ plus %Y gives %d/%Y. No edit
        // notification is sent from here, so AppendCode itself has to bring the sample up to date.
        dlg.AppendCode(ID_DATECODE_YEAR);
        EXPECT_EQ(L"%d/%Y", ItemText(d, IDC_DATE_FORMAT));
        EXPECT_EQ(FormatTimeCodes(CTime::GetCurrentTime(), L"%d/%Y"), ItemText(d, IDC_DATE_SAMPLE));

        qvtest::TypeInto(d, IDC_DATE_FORMAT, L"", CBN_EDITCHANGE);
        EXPECT_FALSE(OkEnabled(d));
        EXPECT_EQ(L"", ItemText(d, IDC_DATE_SAMPLE));
        qvtest::PostCommand(d, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// Ties the menu resource to CodeOfCommand: the text behind the tab in each item must equal the
// code for that item's command. A new item needs both, and the count at the end has to change with
// it.
TEST(InsertDateDlg, EveryItemOfTheCodesMenuAppendsTheCodeItShows)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CODE_MENUS));
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 2);
    ASSERT_NE(nullptr, popup);
    int codes = 0;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
    {
        const UINT id = ::GetMenuItemID(popup, i);
        if (id == 0)
            continue; // separator
        wchar_t text[128] = {};
        ::GetMenuStringW(popup, i, text, 128, MF_BYPOSITION);
        const wchar_t* tab = wcschr(text, L'\t');
        // These assertions come before the comparison because it uses tab + 1 and the returned
        // code as strings, and a null in either place must end the test first.
        ASSERT_NE(nullptr, tab) << id;
        ASSERT_NE(nullptr, CInsertDateDlg::CodeOfCommand(id)) << id;
        EXPECT_STREQ(tab + 1, CInsertDateDlg::CodeOfCommand(id)) << id;
        ++codes;
    }
    // Without the count, a popup that lost items, or had none at all, would pass the loop
    // unnoticed.
    EXPECT_EQ(14, codes);
    EXPECT_EQ(nullptr, CInsertDateDlg::CodeOfCommand(IDOK));
}

TEST(InsertDateDlg, OkPutsTheTrimmedFormatFirstInTheHistory)
{
    ScratchRegKey key;
    // Starts with a full history of ten and with %m-%d already in fifth place, so the first OK has
    // to move an entry, not add one.
    StoreHistory(key, {L"f0", L"f1", L"f2", L"f3", L"%m-%d", L"f5", L"f6", L"f7", L"f8", L"f9"}, L"f0");
    SettingsApp app(key);
    Driven<CInsertDateDlg> dlg;
    dlg.onInit = [](CWnd& d) {
        qvtest::TypeInto(d, IDC_DATE_FORMAT, L"  %m-%d ", CBN_EDITCHANGE);
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"%m-%d", dlg.m_strFormat);

    CString current;
    const std::vector<CString> stored = StoredHistory(key, current);
    EXPECT_EQ(L"%m-%d", current);
    // The typed blanks are trimmed before the comparison, so the text matches the old fifth entry.
    // That one moves to the front, f0 to f3 shift down by one, and f5 to f9 keep their places; the
    // history still has ten entries.
    const std::vector<CString> expected = {L"%m-%d", L"f0", L"f1", L"f2", L"f3", L"f5", L"f6", L"f7", L"f8", L"f9"};
    EXPECT_EQ(expected, stored);

    // A new format pushes the oldest entry out and leaves no stale numbered value.
    Driven<CInsertDateDlg> again;
    again.onInit = [](CWnd& d) {
        qvtest::TypeInto(d, IDC_DATE_FORMAT, L"%A", CBN_EDITCHANGE);
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, again.DoModal());
    const std::vector<CString> after = StoredHistory(key, current);
    // %A is new, so it goes in front of the ten and f9 drops off the end, leaving f8 last. The
    // size is asserted first because front and back need a vector that is not empty.
    ASSERT_EQ(10u, after.size());
    EXPECT_EQ(L"%A", after.front());
    EXPECT_EQ(L"f8", after.back());
    EXPECT_EQ(L"<none>", ReadRegString(HKEY_CURRENT_USER, HistoryKey(key), L"CustomizedDate10", L"<none>"));
}
