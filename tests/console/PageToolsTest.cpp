// The External Tools page over a scratch settings key, in the sheet Configure External Tools
// shows: its rows from the stored tools, the buttons' enabling and moves, the properties
// dialog on a copy, and SaveTools, which replaces the stored list only once the new one is
// written whole.
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "console/PageTools.h"
#include "console/ToolHost.h"
#include "console/ToolSettings.h"
#include "core/RegKeyEx.h"
#include "core/ScratchRegKey.h"
#include "framework/WindowTestSupport.h"
#include "options/ConfigPropertySheet.h"
#include "options/OptionsHost.h"
#include "res/ConsoleRes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using qvtest::After;
using tooltest::CAnsweringHost;

namespace
{
class SettingsHost : public COptionsHostStandIn
{
public:
    CString GetSettingsKey() override { return key; }
    CString key;
};

// The properties dialog this thread shows now (the window with a hot-key field).
HWND ToolDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            if (!::GetDlgItem(window, IDC_TOOL_HOTKEY))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class PageToolsTest : public testing::Test
{
protected:
    PageToolsTest()
    {
        settings.key = scratch.Path();
        CToolHost::Install(&host);
        RegisterToolsOptionsPage();
    }
    ~PageToolsTest() override
    {
        if (sheet && sheet->m_hWnd)
            sheet->DestroyWindow();
        qvtest::PumpPending();
        RegisterOptionsPage(OptionsPageSlot::ExternalTools, 8, nullptr);
        CToolHost::Install(nullptr);
    }

    // The sheet of Configure External Tools, its one page shown.
    CPageTools* Open()
    {
        sheet = std::make_unique<CConfigPropertySheet>(TRUE, nullptr);
        EXPECT_TRUE(sheet->Create());
        EXPECT_EQ(1, sheet->GetPageCount());
        auto* page = dynamic_cast<CPageTools*>(sheet->CPropertySheet::GetPage(0));
        if (page)
        {
            sheet->SetActivePage(0);
            qvtest::PumpPending();
        }
        return page;
    }
    CString ToolPath(UINT n, LPCWSTR root = nullptr) const
    {
        return CString(root ? root : settings.key.GetString()) + L"\\Tools\\" + ToolKeyName(n);
    }
    void StoreTool(UINT n, LPCWSTR description, LPCWSTR types, DWORD enabled, DWORD options = 0)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, ToolPath(n), nullptr, options));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(nullptr, description));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Enabled", enabled));
        if (types)
        {
            ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"FileTypes", types));
        }
    }
    // Each row as "description|file types|ticked".
    static std::vector<CString> Rows(CPageTools* page)
    {
        std::vector<CString> rows;
        CListCtrl& list = page->GetList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0) + L"|" + list.GetItemText(row, 1) + L"|" +
                           (list.GetCheck(row) ? L"1" : L"0"));
        return rows;
    }
    // The stored entries as "description|Enabled", up to the first missing number.
    std::vector<CString> Stored(LPCWSTR root = nullptr) const
    {
        std::vector<CString> stored;
        for (UINT n = 0;; ++n)
        {
            CRegKeyEx key;
            if (key.Open(HKEY_CURRENT_USER, ToolPath(n, root), KEY_READ) != ERROR_SUCCESS)
                break;
            CString text;
            text.Format(L"%s|%d", ReadSettingText(ToolSettings::Description, key).GetString(),
                        ReadSetting(ToolSettings::Enabled, key));
            stored.push_back(text);
        }
        return stored;
    }
    static void Select(CPageTools* page, int row)
    {
        page->GetList().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        page->GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static bool Enabled(CPageTools* page, int id) { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
    static CString Buttons(CPageTools* page)
    {
        CString text;
        for (int id : {IDC_PAGE_TOOLS_PROPERTIES, IDC_PAGE_TOOLS_DELETE, IDC_PAGE_TOOLS_UP, IDC_PAGE_TOOLS_DOWN})
            text += Enabled(page, id) ? L"1" : L"0";
        return text;
    }
    bool KeyExists(LPCWSTR sub) const
    {
        CRegKeyEx key;
        return key.Open(HKEY_CURRENT_USER, settings.key + L"\\" + sub, KEY_READ) == ERROR_SUCCESS;
    }

    qvtest::AnsweringApp app;
    qvtest::ScratchRegKey scratch;
    SettingsHost settings;
    COptionsHostScope scope{&settings};
    CAnsweringHost host;
    std::unique_ptr<CConfigPropertySheet> sheet;
};
} // namespace

// One row per stored entry up to the first missing number: a tool's description and file
// types ("All Files" for none), a separator's line; the ticks are "Enabled". Properties is
// for tools, Up not for the first row, Down not for the last.
TEST_F(PageToolsTest, RowsShowTheStoredToolsAndSeparatorsAndTheButtonsFollowTheSelection)
{
    StoreTool(0, L"Build", nullptr, 1);
    StoreTool(1, L"-", nullptr, 0);
    StoreTool(2, L"Page", L"htm,html", 0);
    StoreTool(4, L"Hidden", nullptr, 1);
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(std::vector<CString>({L"Build|All Files|1", L"----------------------||0", L"Page|htm,html|0"}),
              Rows(page));
    EXPECT_EQ(0, page->GetList().GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(CString(L"1101"), Buttons(page));
    Select(page, 1);
    EXPECT_EQ(CString(L"0111"), Buttons(page));
    Select(page, 2);
    EXPECT_EQ(CString(L"1110"), Buttons(page));
    // Down at the end and Up at the start move nothing.
    page->OnDown();
    Select(page, 0);
    page->OnUp();
    EXPECT_EQ(CString(L"Build"), page->GetList().GetItemText(0, 0));
    EXPECT_EQ(CString(L"Page"), page->GetList().GetItemText(2, 0));

    // A tick is the tool's Enabled at once.
    page->GetList().SetCheck(2, TRUE);
    EXPECT_TRUE(page->GetTool(2)->m_bEnabled);
    EXPECT_EQ(nullptr, page->GetTool(1));
}

// Every button shows its caption beside its picture (a button too narrow for both shows the
// picture alone).
TEST_F(PageToolsTest, EveryButtonHasRoomForItsPictureAndItsCaption)
{
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);
    for (int id : {IDC_PAGE_TOOLS_ADD, IDC_PAGE_TOOLS_ADD_SEPARATOR, IDC_PAGE_TOOLS_PROPERTIES, IDC_PAGE_TOOLS_DELETE,
                   IDC_PAGE_TOOLS_UP, IDC_PAGE_TOOLS_DOWN})
    {
        auto* button = dynamic_cast<CXTButton*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, id)));
        ASSERT_NE(nullptr, button);
        const CString caption = button->GetWindowText();
        EXPECT_FALSE(caption.IsEmpty());
        EXPECT_NE(nullptr, button->GetIconHandle());
        EXPECT_EQ(0, qvtest::ButtonCaptionShortfall(button->m_hWnd, button->GetIconSize().cx))
            << CStringA(caption).GetString();
    }
}

// A running tool that keeps its process (one instance only) keeps it under its new number
// when the rows move; a deleted tool's process is let go; the frame is told which moved.
TEST_F(PageToolsTest, AKeptProcessFollowsItsToolToItsNewNumber)
{
    StoreTool(0, L"Once", nullptr, 1);
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, ToolPath(0), L"OneInstanceOnly", 1));
    StoreTool(1, L"Other", nullptr, 1);
    StoreTool(2, L"Gone", nullptr, 1);
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, ToolPath(2), L"OneInstanceOnly", 1));
    const auto ownProcess = [] {
        HANDLE copy = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &copy, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        return copy;
    };
    HANDLE once = ownProcess();
    HANDLE gone = ownProcess();
    g_mapToolProcesses.Set(0, once);
    g_mapToolProcesses.Set(2, gone);
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);
    Select(page, 2);
    page->OnDelete();
    Select(page, 0);
    page->OnDown();
    ASSERT_TRUE(page->SaveTools());
    EXPECT_EQ(std::vector<CString>({L"Other|1", L"Once|1"}), Stored());
    EXPECT_EQ(nullptr, g_mapToolProcesses.Lookup(0));
    EXPECT_EQ(once, g_mapToolProcesses.Lookup(1));
    EXPECT_EQ(nullptr, g_mapToolProcesses.Lookup(2));
    DWORD flags = 0;
    EXPECT_FALSE(::GetHandleInformation(gone, &flags)) << "the deleted tool's handle is closed";
    EXPECT_EQ(std::vector<UINT>({0, 2}), host.renumberedFrom);
    // Other keeps its process too (it reloads its document: a missing value loads as 1).
    EXPECT_EQ((std::map<UINT, UINT>{{0, 1}, {1, 0}}), host.renumbering);

    // Stored again without a move: the tool stays where it is now.
    page->SetModified(TRUE);
    ASSERT_TRUE(page->SaveTools());
    EXPECT_EQ(once, g_mapToolProcesses.Lookup(1));
    EXPECT_EQ((std::map<UINT, UINT>{{0, 0}, {1, 1}}), host.renumbering);
    g_mapToolProcesses.RemoveAll();
}

// Adding, moving and deleting rows, then SaveTools: the entries numbered in row order, a
// separator last among them; nothing is left beside "Tools"; the frame is told.
TEST_F(PageToolsTest, SaveToolsStoresTheRowsInOrderWithATrailingSeparator)
{
    StoreTool(0, L"Build", nullptr, 1);
    StoreTool(1, L"Page", L"htm,html", 0);
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);

    // Add Command: a new tool from the properties dialog, before the selected row.
    Select(page, 1);
    const CString program = tooltest::ArgEchoPath().c_str();
    After(30, [&] {
        HWND dialog = ToolDialog();
        ::SetDlgItemTextW(dialog, IDC_TOOL_DESCRIPTION, L"Echo");
        ::SetDlgItemTextW(dialog, IDC_TOOL_COMMAND, program);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    page->OnAddCommand();
    EXPECT_EQ(std::vector<CString>({L"Build|All Files|1", L"Echo|All Files|1", L"Page|htm,html|0"}), Rows(page));
    EXPECT_EQ(1, page->GetList().GetNextItem(-1, LVNI_SELECTED));

    // A separator before the selected row, moved down to the end.
    page->OnAddSeparator();
    page->OnDown();
    page->OnDown();
    EXPECT_EQ(3, page->GetList().GetNextItem(-1, LVNI_SELECTED));
    Select(page, 0);
    page->OnDelete();
    EXPECT_EQ(0, page->GetList().GetNextItem(-1, LVNI_SELECTED));
    page->GetList().SetCheck(2, FALSE); // the separator, now third

    ASSERT_TRUE(page->SaveTools());
    EXPECT_EQ(std::vector<CString>({L"Echo|1", L"Page|0", L"-|0"}), Stored());
    EXPECT_FALSE(KeyExists(L"Tools.new"));
    EXPECT_FALSE(KeyExists(L"Tools.old"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(1, host.toolsChanges);

    // Deleting every row stores an empty list.
    while (page->GetList().GetItemCount() > 0)
    {
        Select(page, 0);
        page->OnDelete();
    }
    EXPECT_EQ(CString(L"0000"), Buttons(page));
    ASSERT_TRUE(page->SaveTools());
    EXPECT_TRUE(KeyExists(L"Tools"));
    EXPECT_TRUE(Stored().empty());
}

// Properties edits a copy: Cancel leaves the tool as it was (a changed icon too), OK takes
// the values and the row shows them.
TEST_F(PageToolsTest, PropertiesChangeTheToolOnlyOnOk)
{
    StoreTool(0, L"Build", nullptr, 1);
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);
    CToolDlg* tool = page->GetTool(0);
    ASSERT_NE(nullptr, tool);
    tool->m_strCommand = tooltest::ArgEchoPath().c_str();
    host.iconAnswer = L"C:\\icons.dll";
    After(30, [] {
        HWND dialog = ToolDialog();
        ::SetDlgItemTextW(dialog, IDC_TOOL_DESCRIPTION, L"Changed");
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_TOOL_CHANGE_ICON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_TOOL_CHANGE_ICON)));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    page->OnProperties();
    EXPECT_EQ(CString(L"Build"), tool->m_strDescription);
    EXPECT_TRUE(tool->m_strIconFile.IsEmpty());

    After(30, [] {
        HWND dialog = ToolDialog();
        ::SetDlgItemTextW(dialog, IDC_TOOL_DESCRIPTION, L"Changed");
        ::SetDlgItemTextW(dialog, IDC_TOOL_FILE_TYPES, L"C, H");
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    page->OnProperties();
    EXPECT_EQ(std::vector<CString>({L"Changed|c,h|1"}), Rows(page));
    EXPECT_EQ(tool, page->GetTool(0));
}

// A list that cannot be written whole keeps the stored one: here the settings key is
// volatile, so the new list's key (kept over a restart) cannot be made below it.
TEST_F(PageToolsTest, AListThatCannotBeWrittenKeepsTheStoredTools)
{
    CRegKeyEx volatileRoot;
    ASSERT_EQ(ERROR_SUCCESS,
              volatileRoot.Create(HKEY_CURRENT_USER, scratch / L"Volatile", nullptr, REG_OPTION_VOLATILE));
    settings.key = scratch / L"Volatile";
    StoreTool(0, L"Old", nullptr, 1, REG_OPTION_VOLATILE);
    {
        CRegKeyEx probe;
        if (probe.Create(HKEY_CURRENT_USER, settings.key + L"\\Probe") == ERROR_SUCCESS)
            GTEST_SKIP() << "this registry makes non-volatile keys below volatile ones";
    }
    CPageTools* page = Open();
    ASSERT_NE(nullptr, page);
    page->OnAddSeparator();
    EXPECT_FALSE(page->SaveTools());
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(CString(LoadStringById(IDS_TOOLS_NOT_STORED)), host.messages[0]);
    EXPECT_EQ(std::vector<CString>({L"Old|1"}), Stored());
    EXPECT_FALSE(KeyExists(L"Tools.new"));
}
