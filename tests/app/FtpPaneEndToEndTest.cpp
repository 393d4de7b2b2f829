// The FTP Browser pane in the real program against the local ftp server: the pane shows
// (33063) with its toolbar; Add Server through its dialog, driven as a user fills it; Connect
// lists the server's folder into the probe; the password is stored only protected; a file
// opened from the list is saved back to the server; 33542 hides the pane's toolbar and
// remembers it.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"

#include "res/DockingPanesRes.h"
#include "res/FtpRes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr UINT kShowFtpPane = 33063;
constexpr UINT kToggleFtpToolBar = 33542;

class FtpPaneEndToEndTest : public testing::Test
{
protected:
    FtpPaneEndToEndTest() { qvtest::ClearProgramState(); }
    ~FtpPaneEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    const apptest::UrlTestServers& S() const { return apptest::GetUrlTestServers(); }
    qvtest::ScratchDir dir;
};

HWND WindowField(const qvtest::ProbeRecord& record, const wchar_t* field)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(record.Get(field))));
}

bool HasLine(const qvtest::ProbeReport& report, const wchar_t* kind, const wchar_t* field, const CString& value)
{
    for (const qvtest::ProbeRecord& record : report.OfKind(kind))
        if (record.Get(field) == value)
            return true;
    return false;
}

// Every value below the key and its subkeys, as bytes.
void CollectValues(HKEY parent, const CString& path, std::vector<std::string>& values)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i)
    {
        wchar_t name[256] = {};
        DWORD nameLength = _countof(name);
        BYTE data[8192] = {};
        DWORD size = sizeof(data);
        if (::RegEnumValueW(key, i, name, &nameLength, nullptr, nullptr, data, &size) != ERROR_SUCCESS)
            break;
        values.emplace_back(reinterpret_cast<const char*>(data), size);
    }
    std::vector<CString> subkeys;
    for (DWORD i = 0;; ++i)
    {
        wchar_t name[256] = {};
        DWORD nameLength = _countof(name);
        if (::RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name);
    }
    ::RegCloseKey(key);
    for (const CString& subkey : subkeys)
        CollectValues(parent, path + L"\\" + subkey, values);
}
} // namespace

TEST_F(FtpPaneEndToEndTest, AServerAddedThroughItsDialogListsItsFolderAndKeepsNoClearPassword)
{
    REQUIRE_URL_SERVERS();
    const CString folder = S().ftpRoot + L"\\pane-e2e";
    qvtest::RemoveTree(folder);
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\docs", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\remote.txt", "remote\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    ::PostMessageW(window, WM_COMMAND, kShowFtpPane, 0);
    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpbrowser", L"window", L"1") && HasLine(r, L"ftpbrowser", L"toolbar", L"1");
    });
    ASSERT_EQ(1u, report.OfKind(L"ftpbrowser").size());
    const HWND tree = WindowField(report.OfKind(L"ftpbrowser")[0], L"tree");
    ASSERT_TRUE(::IsWindow(tree));
    EXPECT_TRUE(report.OfKind(L"ftpserver").empty());

    // Add Server: the dialog is filled as a user would and confirmed.
    ::PostMessageW(tree, WM_COMMAND, ID_FTP_ADD_SERVER, 0);
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"FTP Server", 15000);
    ASSERT_NE(nullptr, dialog);
    const CString port = std::to_wstring(S().ftp).c_str();
    const struct
    {
        int id;
        const wchar_t* text;
    } fields[] = {{IDC_FTP_NAME, L"local"},     {IDC_FTP_ADDRESS, L"127.0.0.1"}, {IDC_FTP_PORT, port},
                  {IDC_FTP_USER, L"user"},      {IDC_FTP_PASSWORD, L"secret"}, {IDC_FTP_INIT_FOLDER, L"pane-e2e"}};
    for (const auto& field : fields)
        ::SendMessageW(::GetDlgItem(dialog, field.id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.text));
    ::SendMessageW(::GetDlgItem(dialog, IDC_FTP_PASSIVE), BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    const CString url = L"ftp://user@127.0.0.1:" + port;
    report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpserver", L"url", url);
    });
    ASSERT_EQ(1u, report.OfKind(L"ftpserver").size());
    EXPECT_EQ(L"local", report.OfKind(L"ftpserver")[0].Get(L"name"));
    EXPECT_EQ(L"0", report.OfKind(L"ftpserver")[0].Get(L"connected")); // selecting connects nothing

    // Connect: the folder's files and subfolders come into the probe.
    ::PostMessageW(tree, WM_COMMAND, ID_FTP_CONNECT, 0);
    report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftprow", L"name", L"remote.txt") && HasLine(r, L"ftpitem", L"path", L"/pane-e2e/docs");
    }, 30000);
    ASSERT_TRUE(HasLine(report, L"ftprow", L"name", L"remote.txt"));
    EXPECT_EQ(L"1", report.OfKind(L"ftpserver")[0].Get(L"connected"));
    EXPECT_EQ(L"1 KB", report.OfKind(L"ftprow")[0].Get(L"size"));
    EXPECT_EQ(url + L"/pane-e2e", report.OfKind(L"ftpbrowser")[0].Get(L"selected"));

    // The password is nowhere in the probe nor in clear in the registry.
    for (const qvtest::ProbeRecord& record : report.records)
        for (const auto& field : record.fields)
            EXPECT_EQ(-1, field.second.Find(L"secret")) << CStringA(record.kind).GetString();
    std::vector<std::string> values;
    CollectValues(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\FTP\\local", values);
    ASSERT_FALSE(values.empty());
    const std::string wide(reinterpret_cast<const char*>(L"secret"), 12);
    for (const std::string& value : values)
    {
        EXPECT_EQ(std::string::npos, value.find("secret"));
        EXPECT_EQ(std::string::npos, value.find(wide));
    }

    // Open from the list: the document comes over the server's own connection (its URL holds
    // no password), and a typed character with Ctrl+S changes the file on the server.
    const HWND list = WindowField(report.OfKind(L"ftpbrowser")[0], L"list");
    ASSERT_TRUE(::IsWindow(list));
    ::PostMessageW(list, WM_KEYDOWN, VK_HOME, 0); // selects the first row, remote.txt
    ::PostMessageW(list, WM_COMMAND, ID_PANE_ITEM_OPEN, 0);
    const CString document = url + L"/pane-e2e/remote.txt";
    ASSERT_TRUE(qvtest::WaitForDocument(program, document, L"modified", L"0", 30000));
    qvtest::Type(window, L"Q");
    ASSERT_TRUE(qvtest::WaitForDocument(program, document, L"modified", L"1"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(folder + L"\\remote.txt") == "Qremote\r\n"; }, 30000))
        << qvtest::ReadBytes(folder + L"\\remote.txt");
    EXPECT_TRUE(qvtest::WaitForDocument(program, document, L"modified", L"0"));
    report = program.Probe();
    EXPECT_EQ(L"1", report.OfKind(L"ftpserver")[0].Get(L"connected")); // the lent connection came back

    // 33542 hides the pane's toolbar and remembers it.
    ::PostMessageW(window, WM_COMMAND, kToggleFtpToolBar, 0);
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpbrowser", L"toolbar", L"0");
    }));
    DWORD shown = 1, size = sizeof(shown);
    EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\CommandBars",
                                            L"FtpBrowser", RRF_RT_REG_DWORD, nullptr, &shown, &size));
    EXPECT_EQ(0u, shown);
    program.Close();
}
