// The FTP Browser pane in the real program against the local ftp server: the pane shows
// (33063) with its toolbar; Add Server through its dialog, driven as a user fills it, selects
// the server, which connects it and lists its folder into the probe; the password is stored
// only protected; a file opened from the list is saved back to the server; after Disconnect a
// click on the server connects it again; 33542 hides the pane's toolbar and
// remembers it. In the runs after the one that added the server, its stored password serves
// every road that opens or saves one of its files.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"

#include "framework/res/FrameworkRes.h"
#include "res/DockingPanesRes.h"
#include "res/FtpRes.h"
#include "res/resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr UINT kShowFtpPane = 33063;
constexpr UINT kToggleFtpToolBar = 33542;
constexpr int kUrlCombo = 1026;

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

// Every value below the key and its subkeys, its name and its data, as bytes.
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
        values.emplace_back(reinterpret_cast<const char*>(name), nameLength * sizeof(wchar_t));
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

// Add Server from the tree, its dialog filled as a user fills it (password "secret", passive)
// and confirmed; the server's URL as the probe shows it.
CString AddServerThroughDialog(qvtest::QuilvernProcess& program, HWND tree, const wchar_t* initFolder)
{
    ::PostMessageW(tree, WM_COMMAND, ID_FTP_ADD_SERVER, 0);
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"FTP Server", 15000);
    EXPECT_NE(nullptr, dialog);
    const CString port = std::to_wstring(apptest::GetUrlTestServers().ftp).c_str();
    const struct
    {
        int id;
        const wchar_t* text;
    } fields[] = {{IDC_FTP_NAME, L"local"},     {IDC_FTP_ADDRESS, L"127.0.0.1"}, {IDC_FTP_PORT, port},
                  {IDC_FTP_USER, L"user"},      {IDC_FTP_PASSWORD, L"secret"}, {IDC_FTP_INIT_FOLDER, initFolder}};
    for (const auto& field : fields)
        ::SendMessageW(::GetDlgItem(dialog, field.id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.text));
    ::SendMessageW(::GetDlgItem(dialog, IDC_FTP_PASSIVE), BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return L"ftp://user@127.0.0.1:" + port;
}

// Waits for the document as WaitForDocument does, but gives up at once when the program
// shows a message box instead (its text goes into why).
bool WaitForDocumentOrMessage(qvtest::QuilvernProcess& program, const CString& path, const wchar_t* field,
                              const wchar_t* value, CString& why, DWORD timeoutMs = 30000)
{
    const DWORD end = ::GetTickCount() + qvtest::Patient(timeoutMs);
    for (;;)
    {
        if (qvtest::WaitForDocument(program, path, field, value, 200))
            return true;
        why = qvtest::MessageBoxText(program.ProcessId());
        if (!why.IsEmpty() || ::GetTickCount() > end)
            return false;
    }
}

// The probe's documents and frame, for a failure's message.
std::string Documents(qvtest::QuilvernProcess& program)
{
    CString text;
    for (const qvtest::ProbeRecord& record : program.Probe().records)
        if (record.kind == L"document" || record.kind == L"frame")
        {
            for (const auto& field : record.fields)
                text += field.first + L"=" + field.second + L" ";
            text += L"\n";
        }
    return std::string(CStringA(text).GetString());
}

// Shows the FTP pane; its tree and list windows.
bool ShowFtpPane(qvtest::QuilvernProcess& program, HWND& tree, HWND& list)
{
    ::PostMessageW(program.MainWindow(), WM_COMMAND, kShowFtpPane, 0);
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpbrowser", L"window", L"1");
    });
    if (report.OfKind(L"ftpbrowser").empty())
        return false;
    tree = WindowField(report.OfKind(L"ftpbrowser")[0], L"tree");
    list = WindowField(report.OfKind(L"ftpbrowser")[0], L"list");
    return ::IsWindow(tree) && ::IsWindow(list);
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
    // A size whose kilobytes of 1000 and of 1024 bytes differ: the file browser, shown on the
    // same folder, must write it as the FTP list does.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\zsize.bin", std::string(2'588'700, 'z')));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + folder + L"\"", dir.Path()));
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

    // Add Server: the dialog is filled as a user would and confirmed. The new server is
    // selected, which connects it: the folder's files and subfolders come into the probe.
    const CString url = AddServerThroughDialog(program, tree, L"pane-e2e");
    report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpserver", L"url", url) && HasLine(r, L"ftprow", L"name", L"remote.txt") &&
               HasLine(r, L"ftpitem", L"path", L"/pane-e2e/docs");
    }, 30000);
    ASSERT_EQ(1u, report.OfKind(L"ftpserver").size());
    EXPECT_EQ(L"local", report.OfKind(L"ftpserver")[0].Get(L"name"));
    ASSERT_TRUE(HasLine(report, L"ftprow", L"name", L"remote.txt")) << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString();
    // The same file in both lists: the file browser shows the folder the server's files are in.
    report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftprow", L"name", L"zsize.bin") && HasLine(r, L"filerow", L"name", L"zsize.bin");
    }, 30000);
    EXPECT_EQ(L"1", report.OfKind(L"ftpserver")[0].Get(L"connected"));
    EXPECT_EQ(L"1 KB", report.OfKind(L"ftprow")[0].Get(L"size"));
    const qvtest::ProbeRecord* remoteSize = report.Find(L"ftprow", L"name", L"zsize.bin");
    const qvtest::ProbeRecord* localSize = report.Find(L"filerow", L"name", L"zsize.bin");
    ASSERT_TRUE(remoteSize && localSize);
    EXPECT_NE(L"", localSize->Get(L"size"));
    EXPECT_EQ(localSize->Get(L"size"), remoteSize->Get(L"size"));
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

    // Disconnect empties the list; a click on the root, then on the server's picture,
    // connects the server again and lists its files.
    ::PostMessageW(tree, WM_COMMAND, ID_FTP_DISCONNECT, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpserver", L"connected", L"0") && r.OfKind(L"ftprow").empty();
    }));
    const int indent = static_cast<int>(::SendMessageW(tree, TVM_GETINDENT, 0, 0));
    const int row = static_cast<int>(::SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
    qvtest::ClickAt(tree, POINT{indent + 8, row / 2});
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpserver", L"selected", L"0");
    }));
    qvtest::ClickAt(tree, POINT{2 * indent + 8, row + row / 2});
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        return HasLine(r, L"ftpserver", L"connected", L"1") && HasLine(r, L"ftprow", L"name", L"remote.txt");
    }, 30000)) << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString();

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

// A server added with its password in one run is used with that password in the next ones,
// by every road that opens or saves one of its files: the list's Open and Open in
// Hexadecimal Editor, Ctrl+S, Recent Files (with the FTP pane never shown), Reload and Save
// in FTP Site. None asks for the password, none fails to log in, and the password shows
// nowhere.
TEST_F(FtpPaneEndToEndTest, AServerOfAnEarlierRunOpensAndSavesItsFilesWithItsStoredPassword)
{
    REQUIRE_URL_SERVERS();
    const CString folder = S().ftpRoot + L"\\restart-e2e";
    qvtest::RemoveTree(folder);
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\text.txt", "text\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\data.bin", std::string("\x01\x02\x03\x00", 4)));
    CString server;
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(CString(), dir.Path()));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        HWND tree = nullptr, list = nullptr;
        ASSERT_TRUE(ShowFtpPane(program, tree, list));
        server = AddServerThroughDialog(program, tree, L"restart-e2e");
        ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
            return HasLine(r, L"ftpserver", L"url", server);
        }));
        program.Close();
        ASSERT_EQ(0, program.WaitForExit());
    }
    const CString text = server + L"/restart-e2e/text.txt";
    const CString data = server + L"/restart-e2e/data.bin";
    CString why;

    // The next run: the server's folder listed, its files opened from the list and saved.
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(CString(), dir.Path()));
        HWND window = program.WaitUntilStarted();
        ASSERT_NE(nullptr, window);
        HWND tree = nullptr, list = nullptr;
        ASSERT_TRUE(ShowFtpPane(program, tree, list));
        const LPARAM root = ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        const LPARAM item = ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root);
        ASSERT_NE(0, item);
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item); // connects the server and lists it
        ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
            return HasLine(r, L"ftprow", L"name", L"data.bin") && HasLine(r, L"ftprow", L"name", L"text.txt");
        }, 30000)) << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString();

        // Open (the double click's command) on text.txt, the second row.
        ::PostMessageW(list, WM_KEYDOWN, VK_HOME, 0);
        ::PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(list, WM_COMMAND, ID_PANE_ITEM_OPEN, 0);
        ASSERT_TRUE(WaitForDocumentOrMessage(program, text, L"modified", L"0", why)) << CStringA(why).GetString() << Documents(program);
        qvtest::Type(window, L"Q");
        ASSERT_TRUE(qvtest::WaitForDocument(program, text, L"modified", L"1"));
        qvtest::PressKeys(window, {VK_CONTROL, 'S'});
        EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(folder + L"\\text.txt") == "Qtext\r\n"; }, 30000))
            << qvtest::ReadBytes(folder + L"\\text.txt") << " " << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString();
        ASSERT_TRUE(qvtest::WaitForDocument(program, text, L"modified", L"0"));

        // Open in Hexadecimal Editor on data.bin, the first row (it opens read-only, as every
        // binary document from a URL).
        ::PostMessageW(list, WM_KEYDOWN, VK_HOME, 0);
        ::PostMessageW(list, WM_COMMAND, ID_PANE_ITEM_OPEN_HEX, 0);
        ASSERT_TRUE(WaitForDocumentOrMessage(program, data, L"length", L"4", why)) << CStringA(why).GetString() << Documents(program);
        ASSERT_TRUE(qvtest::WaitForDocument(program, data, L"active", L"1"));
        program.Close();
        ASSERT_EQ(0, program.WaitForExit());
    }

    // The run after it, with the FTP pane not looked at (the panes' layout forgotten): Recent
    // Files opens both files again. This run's open files are remembered at its close.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\NormalLayout");
    const DWORD on = 1;
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"OpenFilesOnInit",
                                               REG_DWORD, &on, sizeof(on)));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::PostMessageW(window, WM_COMMAND, ID_PANE_RECENT_FILES, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
        return r.Find(L"treeitem", L"path", text) && r.Find(L"treeitem", L"path", data);
    }));
    HWND recent = nullptr;
    ASSERT_TRUE(qvtest::WaitFor([&] {
        recent = qvtest::FocusForInput(window);
        wchar_t className[64] = {};
        ::GetClassNameW(recent, className, _countof(className));
        return wcscmp(className, L"SysTreeView32") == 0;
    }));
    // Below the root: the "Binary Files" folder with data.bin, then text.txt.
    const LPARAM root = ::SendMessageW(recent, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    const LPARAM binaries = ::SendMessageW(recent, TVM_GETNEXTITEM, TVGN_CHILD, root);
    const LPARAM binary = ::SendMessageW(recent, TVM_GETNEXTITEM, TVGN_CHILD, binaries);
    const LPARAM item = ::SendMessageW(recent, TVM_GETNEXTITEM, TVGN_NEXT, binaries);
    ASSERT_NE(0, binary);
    ASSERT_NE(0, item);
    ::SendMessageW(recent, TVM_SELECTITEM, TVGN_CARET, binary);
    ::PostMessageW(recent, WM_COMMAND, ID_PANE_ITEM_OPEN_HEX, 0);
    ASSERT_TRUE(WaitForDocumentOrMessage(program, data, L"length", L"4", why)) << CStringA(why).GetString() << Documents(program);
    ::SendMessageW(recent, TVM_SELECTITEM, TVGN_CARET, item);
    ::PostMessageW(recent, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitForDocumentOrMessage(program, text, L"active", L"1", why)) << CStringA(why).GetString() << Documents(program);
    const qvtest::ProbeReport report = program.Probe();
    EXPECT_TRUE(HasLine(report, L"ftpbrowser", L"window", L"0"));
    const qvtest::ProbeRecord* opened = report.Find(L"document", L"path", text);
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(L"text", opened->Get(L"template"));
    const CString lines = opened->Get(L"lines");

    // Reload, after the file changed on the server; then a change saved with Ctrl+S.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\text.txt", "changed\r\non the server\r\nby another\r\n"));
    ::PostMessageW(window, WM_COMMAND, ID_FILE_RELOAD, 0);
    ASSERT_TRUE(WaitForDocumentOrMessage(program, text, L"loading", L"0", why)) << CStringA(why).GetString();
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* document = r.Find(L"document", L"path", text);
        return document && document->Get(L"lines") != lines;
    }, 30000)) << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString() << Documents(program);
    qvtest::Type(window, L"R");
    ASSERT_TRUE(qvtest::WaitForDocument(program, text, L"modified", L"1"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(qvtest::WaitFor([&] {
        return qvtest::ReadBytes(folder + L"\\text.txt") == "Rchanged\r\non the server\r\nby another\r\n";
    }, 30000)) << qvtest::ReadBytes(folder + L"\\text.txt") << CStringA(qvtest::MessageBoxText(program.ProcessId())).GetString();
    ASSERT_TRUE(qvtest::WaitForDocument(program, text, L"modified", L"0"));

    // Save in FTP Site with the server's URL, no password typed: a new file on the server.
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE_FTP, 0);
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Save in FTP Site", 15000);
    ASSERT_NE(nullptr, dialog);
    const CString copy = server + L"/restart-e2e/copy.txt";
    ::SendMessageW(::GetDlgItem(dialog, kUrlCombo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(copy)));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(WaitForDocumentOrMessage(program, copy, L"active", L"1", why)) << CStringA(why).GetString() << Documents(program);
    EXPECT_EQ("Rchanged\r\non the server\r\nby another\r\n", qvtest::ReadBytes(folder + L"\\copy.txt"));

    // No password in the caption nor anywhere in the settings (the recent files, the open
    // files of the session, the server's record).
    wchar_t caption[512] = {};
    ::GetWindowTextW(window, caption, _countof(caption));
    EXPECT_EQ(nullptr, wcsstr(caption, L"secret")) << CStringA(caption).GetString();
    program.Close();
    ASSERT_EQ(0, program.WaitForExit());
    std::vector<std::string> values;
    CollectValues(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, values);
    const std::string copyName(reinterpret_cast<const char*>(copy.GetString()), copy.GetLength() * sizeof(wchar_t));
    EXPECT_NE(values.end(), std::find(values.begin(), values.end(), copyName)) << "the session lists the copy";
    const std::string wide(reinterpret_cast<const char*>(L"secret"), 12);
    for (const std::string& value : values)
    {
        EXPECT_EQ(std::string::npos, value.find("secret"));
        EXPECT_EQ(std::string::npos, value.find(wide));
    }
}
