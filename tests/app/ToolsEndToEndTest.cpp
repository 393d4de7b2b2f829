// The real program with external tools in the prefix's registry: the Tools menu lists those
// that fit the open file with their shortcuts; the tool's posted hot key runs it in
// Input/Output 1 with the file's path exactly as it is, its output in the pane and in a new
// document; Configure External Tools, driven by the test, adds a tool that is stored and
// listed; the same with the mouse clicking Add Command and OK through the system's input
// keeps the sheet in front of the disabled main window; a tool's project variables read the
// Projects pane's active project; a tool that is cmd.exe itself takes a file name that holds
// commands as one name; the properties dialog finds cmd.exe typed without a folder and its
// Example says which variables have no value yet, without the console's own additions.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "res/LifecycleRes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const wchar_t kFileName[] = L"a&b %PATH% (1).txt";
constexpr DWORD kCtrlShift = (FCONTROL | FSHIFT) << 16;

CString ArgEchoPath()
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    CString path = self;
    return path.Left(path.ReverseFind(L'\\') + 1) + L"qv_argecho.exe";
}

// The arguments qv_argecho.exe wrote (after its command line and its own name).
std::vector<std::wstring> EchoedArguments(const CString& path)
{
    const std::string bytes = qvtest::ReadBytes(path);
    std::vector<std::wstring> items;
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos; start = end + 1, end = bytes.find('\0', start))
    {
        const std::string item = bytes.substr(start, end - start);
        std::wstring wide(item.size(), L'\0');
        wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, item.data(), static_cast<int>(item.size()),
                                                              wide.data(), static_cast<int>(wide.size()))));
        items.push_back(wide);
    }
    return items.size() > 2 ? std::vector<std::wstring>(items.begin() + 2, items.end()) : std::vector<std::wstring>();
}

class ToolsEndToEndTest : public testing::Test
{
protected:
    ToolsEndToEndTest()
    {
        qvtest::ClearProgramState();
        ::SetEnvironmentVariableW(L"QV_ARGECHO_OUT", echoFile);
    }
    ~ToolsEndToEndTest() override
    {
        ::SetEnvironmentVariableW(L"QV_ARGECHO_OUT", nullptr);
        qvtest::ClearProgramState();
    }

    void StoreTool(UINT n, LPCWSTR description, LPCWSTR types, DWORD hotKey)
    {
        CString path;
        path.Format(L"%s\\Tools\\%u", qvtest::kProgramSettingsKey, n);
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, path));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(nullptr, description));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"FileTypes", types));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Command", ArgEchoPath()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Arguments", L"\"%FILEPATH%\" \"%FILENAME%\""));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"HotKey", hotKey));
        for (const wchar_t* name : {L"UseOutputWindow", L"OutputPane", L"OutputToNewDocument"})
            ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(name, 1));
        for (const wchar_t* name : {L"SaveFile", L"LoadFileAfterRunning"})
            ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(name, 0));
    }
    static CString StoredDescription(UINT n)
    {
        CString path;
        path.Format(L"%s\\Tools\\%u", qvtest::kProgramSettingsKey, n);
        CRegKeyEx key;
        if (key.Open(HKEY_CURRENT_USER, path, KEY_READ) != ERROR_SUCCESS)
            return L"<none>";
        return key.GetString(nullptr);
    }
    static std::vector<CString> ToolItems(const qvtest::ProbeReport& report)
    {
        std::vector<CString> items;
        for (const qvtest::ProbeRecord& record : report.OfKind(L"toolitem"))
            items.push_back((record.Get(L"group") == L"1" ? L"|" : L"") + record.Get(L"caption") + L" " +
                            record.Get(L"shortcut"));
        return items;
    }
    static bool Lists(const qvtest::ProbeReport& report, const CString& item)
    {
        const std::vector<CString> items = ToolItems(report);
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    // A click through the system's input on the button, once it is the window under its
    // centre (a window just shown is drawn over the others a moment later).
    static void ClickButton(HWND topLevel, HWND button)
    {
        RECT rect{};
        ::GetWindowRect(button, &rect);
        const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ASSERT_TRUE(qvtest::WaitFor([&] { return ::WindowFromPoint(centre) == button; })) << topLevel;
        qvtest::ClickAt(button, qvtest::ClientCentre(button));
    }

    qvtest::ScratchDir dir;
    CString echoFile = dir / L"echo.bin";
    qvtest::QuilvernProcess program;
};
} // namespace

TEST_F(ToolsEndToEndTest, MenuListsTheToolsTheHotKeyRunsOneAndConfigureAddsOne)
{
    StoreTool(0, L"Echo", L"", VK_F9);
    StoreTool(1, L"-", L"", 0);
    StoreTool(2, L"Page", L"htm,html", kCtrlShift | VK_F9);
    StoreTool(3, L"Any", L"", kCtrlShift | VK_F8);
    const CString file = dir / kFileName;
    ASSERT_TRUE(qvtest::WriteBytes(file, "text\r\n"));
    ASSERT_TRUE(program.Start(L"\"" + CString(kFileName) + L"\"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();

    // The menu: the tools for any file, a group line before Any, not the page's tool.
    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(
        program, [](const qvtest::ProbeReport& r) { return Lists(r, L"|Any Ctrl+Shift+F8"); });
    EXPECT_TRUE(Lists(report, L"Echo F9"));
    EXPECT_TRUE(Lists(report, L"|Any Ctrl+Shift+F8"));
    EXPECT_FALSE(Lists(report, L"Page Ctrl+Shift+F9"));
    ASSERT_NE(nullptr, report.Find(L"toolitem", L"caption", L"Echo"));
    EXPECT_EQ(CString(L"1"), report.Find(L"toolitem", L"caption", L"Echo")->Get(L"icon"));

    // The hot key runs Echo in Input/Output 1: the program got the path as it is.
    HWND focus = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, focus);
    ::PostMessageW(focus, WM_KEYDOWN, VK_F9, 1);
    ::PostMessageW(focus, WM_KEYUP, VK_F9, 0xC0000001);
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::GetFileAttributesW(echoFile) != INVALID_FILE_ATTRIBUTES; }, 20000));
    EXPECT_EQ(std::vector<std::wstring>({file.GetString(), L"a&b %PATH% (1)"}), EchoedArguments(echoFile));
    const auto shown = [](const qvtest::ProbeReport& r) {
        bool inPane = false;
        for (const qvtest::ProbeRecord& record : r.OfKind(L"console"))
            inPane = inPane || record.Get(L"text").Find(L"a&b %PATH% (1)") >= 0;
        return inPane && r.OfKind(L"document").size() == 2;
    };
    report = qvtest::WaitForMatchingReport(program, shown, 20000);
    EXPECT_TRUE(shown(report)) << "the output in the pane and in a new document";

    // Configure External Tools: Add Command, the properties typed in, OK twice.
    ::PostMessageW(main, WM_COMMAND, 33084, 0);
    HWND sheet = qvtest::WaitForDialogOf(pid, L"Options", 15000);
    ASSERT_NE(nullptr, sheet);
    HWND add = qvtest::FindDescendant(sheet, L"Button", 1186);
    ASSERT_NE(nullptr, add);
    ::PostMessageW(::GetParent(add), WM_COMMAND, MAKEWPARAM(1186, BN_CLICKED), reinterpret_cast<LPARAM>(add));
    HWND properties = qvtest::WaitForDialogOf(pid, L"External Tool Properties", 15000);
    ASSERT_NE(nullptr, properties);
    ::SetDlgItemTextW(properties, 1142, L"Added");
    ::SetDlgItemTextW(properties, 1048, ArgEchoPath());
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(properties, IDOK)) != FALSE; }));
    ::PostMessageW(properties, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(properties); }));
    ::PostMessageW(sheet, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }));

    // Stored before the first tool (the row selected), and listed.
    EXPECT_EQ(CString(L"Added"), StoredDescription(0));
    EXPECT_EQ(CString(L"Echo"), StoredDescription(1));
    EXPECT_EQ(CString(L"Any"), StoredDescription(4));
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) { return r.Find(L"toolitem", L"caption", L"Added") != nullptr; }));

    // The tool's output document was never saved: closing asks, and the test leaves it.
    program.Close();
    HWND question = qvtest::WaitForDialogOf(pid, L"Documents not saved", 15000);
    ASSERT_NE(nullptr, question);
    ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDC_SAVE_FILES_CLOSE_ALL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(question, IDC_SAVE_FILES_CLOSE_ALL)));
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(ToolsEndToEndTest, AddCommandClickedWithTheMouseKeepsTheSheetOpenAndStoresTheTool)
{
    StoreTool(0, L"Echo", L"", VK_F9);
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();

    ::PostMessageW(main, WM_COMMAND, 33084, 0);
    HWND sheet = qvtest::WaitForDialogOf(pid, L"Options", 15000);
    ASSERT_NE(nullptr, sheet);
    HWND add = qvtest::FindDescendant(sheet, L"Button", 1186);
    ASSERT_NE(nullptr, add);
    ClickButton(sheet, add);
    HWND properties = qvtest::WaitForDialogOf(pid, L"External Tool Properties", 15000);
    ASSERT_NE(nullptr, properties);
    // The dialog belongs to the sheet it was opened from, not to the main window the sheet
    // has disabled: ending, it hands the sheet back its input and the activation.
    EXPECT_EQ(sheet, ::GetWindow(properties, GW_OWNER));
    ::SetDlgItemTextW(properties, 1142, L"Clicked");
    ::SetDlgItemTextW(properties, 1048, ArgEchoPath());
    HWND ok = ::GetDlgItem(properties, IDOK);
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsWindowEnabled(ok) != FALSE; }));
    ClickButton(properties, ok);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(properties); }));

    // The sheet is still up and takes input; the main window stays disabled under it. The
    // probe is answered once the program is back in the sheet's message loop.
    ASSERT_TRUE(program.Probe().complete);
    ASSERT_TRUE(::IsWindow(sheet));
    EXPECT_TRUE(::IsWindowVisible(sheet));
    EXPECT_TRUE(::IsWindowEnabled(sheet));
    EXPECT_FALSE(::IsWindowEnabled(main));
    ::PostMessageW(sheet, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }));
    EXPECT_TRUE(::IsWindowEnabled(main));

    EXPECT_EQ(CString(L"Clicked"), StoredDescription(0));
    EXPECT_EQ(CString(L"Echo"), StoredDescription(1));
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) { return r.Find(L"toolitem", L"caption", L"Clicked") != nullptr; }));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// A new user's tool: the command cmd.exe without a folder, its parameters naming the
// active document, which is still untitled. The dialog finds the program where it will run
// from and says so; the Example shows the line the program gets and why %FILEPATH% stays.
TEST_F(ToolsEndToEndTest, ThePropertiesFindCmdExeWithoutAFolderAndTheExampleSaysWhatHasNoValue)
{
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();
    ::PostMessageW(main, WM_COMMAND, 33084, 0);
    HWND sheet = qvtest::WaitForDialogOf(pid, L"Options", 15000);
    ASSERT_NE(nullptr, sheet);
    HWND add = qvtest::FindDescendant(sheet, L"Button", 1186);
    ASSERT_NE(nullptr, add);
    ::PostMessageW(::GetParent(add), WM_COMMAND, MAKEWPARAM(1186, BN_CLICKED), reinterpret_cast<LPARAM>(add));
    HWND properties = qvtest::WaitForDialogOf(pid, L"External Tool Properties", 15000);
    ASSERT_NE(nullptr, properties);

    ::SetDlgItemTextW(properties, 1142, L"Show file");
    ::SetDlgItemTextW(properties, 1048, L"cmd.exe");
    ::SetDlgItemTextW(properties, 1059, L"/c type \"%FILEPATH%\"");
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    auto hint = [&] {
        wchar_t text[1024] = {};
        ::GetDlgItemTextW(properties, 1195, text, 1024);
        return CString(text);
    };
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(properties, IDOK)) != FALSE; }))
        << CStringA(hint()).GetString();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(properties, 1191))) << "Use Input/Output View";
    EXPECT_EQ(0, hint().CompareNoCase(L"Runs " + CString(system) + L"\\cmd.exe.")) << CStringA(hint()).GetString();

    ::PostMessageW(properties, WM_COMMAND, MAKEWPARAM(1291, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(properties, 1291)));
    HWND box = nullptr;
    ASSERT_TRUE(qvtest::WaitFor([&] {
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w && !box; w = ::FindWindowExW(nullptr, w, L"#32770", nullptr))
            if (::GetWindow(w, GW_OWNER) == properties && ::IsWindowVisible(w))
                box = w;
        return box != nullptr;
    }, 15000));
    wchar_t text[4096] = {};
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM out) {
            wchar_t className[32] = {};
            ::GetClassNameW(child, className, 32);
            if (::lstrcmpiW(className, L"Static") == 0 && ::GetWindowTextLengthW(child) > 0)
                ::GetWindowTextW(child, reinterpret_cast<wchar_t*>(out), 4096);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(text));
    const CString example = text;
    EXPECT_EQ(0, example.Find(L"Command:\n\"cmd.exe\" /c type \"%FILEPATH%\"\n")) << CStringA(example).GetString();
    EXPECT_EQ(-1, example.Find(L"pause")) << CStringA(example).GetString();
    EXPECT_GT(example.Find(L"no value now and stay as written: %FILEPATH%."), 0) << CStringA(example).GetString();
    EXPECT_GT(example.Find(L"waits for a key"), 0) << CStringA(example).GetString();

    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(box); }));
    ::PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(properties); }));
    ::PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// A tool's project variables in the running program read the active project of the
// Projects pane: a project file opened from the command line, the tool run in a pane.
TEST_F(ToolsEndToEndTest, TheProjectVariablesReadThePanesActiveProject)
{
    StoreTool(0, L"Project", L"", VK_F9);
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Tools\\0"));
        ASSERT_EQ(ERROR_SUCCESS,
                  key.SetStringValue(L"Arguments", L"\"%PROJECT_NAME%\" \"%PROJECT_FILEPATH%\" \"%PROJECT_AUTHOR%\""));
        // Its output stays in the pane: no document is left to save at the close.
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"OutputToNewDocument", 0));
    }
    const CString project = dir / L"tools.qvp";
    ASSERT_TRUE(qvtest::WriteBytes(project, "[Main]\r\nProjectName=Tools\r\nOrganization=\r\nAuthor=Ann\r\nDescription=\r\n\r\n"
                                            "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"notes.txt", "notes\r\n"));
    ASSERT_TRUE(program.Start(L"tools.qvp notes.txt", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        bool notesActive = false;
        for (const qvtest::ProbeRecord& doc : r.OfKind(L"document"))
            notesActive = notesActive || (doc.Get(L"active") == L"1" && doc.Get(L"path").Right(9) == L"notes.txt");
        const std::vector<qvtest::ProbeRecord> projects = r.OfKind(L"project");
        return notesActive && projects.size() == 1 && projects[0].Get(L"active") == L"1" &&
               Lists(r, L"Project F9");
    }));

    HWND focus = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, focus);
    ::PostMessageW(focus, WM_KEYDOWN, VK_F9, 1);
    ::PostMessageW(focus, WM_KEYUP, VK_F9, 0xC0000001);
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::GetFileAttributesW(echoFile) != INVALID_FILE_ATTRIBUTES; }, 20000));
    const std::vector<std::wstring> arguments = EchoedArguments(echoFile);
    ASSERT_EQ(3u, arguments.size());
    EXPECT_EQ(L"Tools", arguments[0]);
    EXPECT_EQ(0, project.CompareNoCase(arguments[1].c_str())) << CStringA(arguments[1].c_str()).GetString();
    EXPECT_EQ(L"Ann", arguments[2]);

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// The command interpreter as the tool, its parameters "/c type" and the file's path written
// bare, as the variables menu used to insert it: a file whose name holds commands is typed
// into the pane, and none of those commands runs.
TEST_F(ToolsEndToEndTest, AFileNameThatHoldsCommandsIsOneNameToTheCommandInterpreter)
{
    StoreTool(0, L"Type", L"", VK_F9);
    {
        wchar_t system[MAX_PATH] = {};
        ::GetSystemDirectoryW(system, MAX_PATH);
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Tools\\0"));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Command", CString(system) + L"\\cmd.exe"));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Arguments", L"/c type %FILEPATH%"));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"InitialFolder", dir.Path()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"OutputToNewDocument", 0));
    }
    const wchar_t name[] = L"x & md INJECTED & y^z.txt";
    ASSERT_TRUE(qvtest::WriteBytes(dir / name, "hostile text\r\n"));
    ASSERT_TRUE(program.Start(L"\"" + CString(name) + L"\"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) { return Lists(r, L"Type F9"); }));

    HWND focus = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, focus);
    ::PostMessageW(focus, WM_KEYDOWN, VK_F9, 1);
    ::PostMessageW(focus, WM_KEYUP, VK_F9, 0xC0000001);
    const CString injected = dir / L"INJECTED";
    const auto typed = [](const qvtest::ProbeReport& r) {
        for (const qvtest::ProbeRecord& record : r.OfKind(L"console"))
            if (record.Get(L"text").Find(L"hostile text") >= 0)
                return true;
        return false;
    };
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(
        program, [&](const qvtest::ProbeReport& r) { return typed(r) || ::GetFileAttributesW(injected) != INVALID_FILE_ATTRIBUTES; }, 20000);
    EXPECT_TRUE(typed(report)) << "the file's text in Input/Output 1";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(injected)) << "the command in the file name ran";

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
