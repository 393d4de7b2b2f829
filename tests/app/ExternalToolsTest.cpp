// The external tools as the main frame runs them: their shortcuts from the registry, the
// file types that limit them, a running tool that may not start twice, the reload of the
// document a tool rewrote once it has ended, and the tools list of the menus.
#include "AppTestSupport.h"

#include "app/ToolList.h"
#include "console/ToolDlg.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "framework/win/CmdUI.h"
#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "res/resource.h"

#include <tlhelp32.h>

#include <vector>

namespace apptest
{
namespace
{
struct SToolSpec
{
    UINT number;
    const wchar_t* description;
    DWORD hotKey;
    const wchar_t* fileTypes;
};

DWORD HotKey(BYTE modifiers, WORD key)
{
    return (static_cast<DWORD>(modifiers) << 16) | key;
}

std::vector<ACCEL> TableOf(HACCEL table)
{
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    std::vector<ACCEL> entries(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        ::CopyAcceleratorTableW(table, entries.data(), count);
    return entries;
}

std::vector<UINT> CommandsOf(HACCEL table)
{
    std::vector<UINT> commands;
    for (const ACCEL& entry : TableOf(table))
        commands.push_back(entry.cmd);
    return commands;
}

class CTestCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn; }
    BOOL m_bEnabled = TRUE;
};

class ExternalToolsTest : public ShellTest
{
protected:
    ~ExternalToolsTest() override
    {
        CToolDlg::SetRunner(nullptr);
        g_mapToolProcesses.RemoveAll();
        if (m_bar)
            m_bar->InternalRelease();
    }
    void AddTool(const SToolSpec& spec, DWORD loadAfter = 0, DWORD oneInstance = 0)
    {
        CString path;
        path.Format(L"%s\\Tools\\%u", static_cast<LPCWSTR>(reg.Path()), spec.number);
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, path));
        EXPECT_EQ(ERROR_SUCCESS, key.SetString(spec.description, nullptr));
        EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"HotKey", spec.hotKey));
        EXPECT_EQ(ERROR_SUCCESS, key.SetString(spec.fileTypes, L"FileTypes"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"cmd.exe", L"Command"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"LoadFileAfterRunning", loadAfter));
        EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"OneInstanceOnly", oneInstance));
        EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SaveFile", 0));
    }
    void SetEnabled(UINT number, DWORD enabled)
    {
        CString path;
        path.Format(L"%s\\Tools\\%u", static_cast<LPCWSTR>(reg.Path()), number);
        ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, path, L"Enabled", enabled));
    }
    // A popup bar holding a tools list, laid out once; released by the fixture.
    CXTPPopupBar* MakeListBar(BOOL beginGroup = FALSE)
    {
        m_bar = CXTPPopupBar::CreatePopupBar(Frame()->GetCommandBars());
        CXTPControl* list = m_bar->GetControls()->Add(new CXTPControlToolList, ID_EXTERNAL_TOOLS_LIST);
        list->SetBeginGroup(beginGroup);
        m_bar->RecalcLayout();
        return m_bar;
    }
    // The bar's controls after the list: "|" for a group's start, "(hidden)" for a hidden
    // button, the caption and the command.
    std::vector<CString> Shown() const
    {
        std::vector<CString> shown;
        for (int i = 1; i < m_bar->GetControlCount(); ++i)
        {
            CXTPControl* item = m_bar->GetControl(i);
            CString text;
            text.Format(L"%s%s%s %u", item->GetBeginGroup() ? L"|" : L"", item->IsVisible() ? L"" : L"(hidden)",
                        item->GetCaption().GetString(), item->GetID());
            shown.push_back(text);
        }
        return shown;
    }
    BOOL IsToolEnabled(UINT number)
    {
        CTestCmdUI state;
        state.m_nID = ID_EXTERNAL_TOOL_FIRST + number;
        state.DoUpdate(Frame(), FALSE);
        return state.m_bEnabled;
    }
    // Pumps messages until the condition holds or Patient(timeoutMs) is up.
    template <typename F>
    bool PumpUntil(F condition, DWORD timeoutMs = 15000)
    {
        return qvtest::WaitUntil([&] { return condition() ? true : false; }, timeoutMs, true);
    }

    CXTPPopupBar* m_bar = nullptr;
};

// Starts cmd.exe with the arguments (suspended: it stays running until resumed).
HANDLE StartCmd(const CString& arguments, bool suspended)
{
    CString commandLine = L"cmd.exe " + arguments;
    std::vector<wchar_t> buffer(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
    STARTUPINFOW startup = {sizeof(startup)};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW | (suspended ? CREATE_SUSPENDED : 0), nullptr, nullptr, &startup, &info))
        return nullptr;
    CObjectHandle thread(info.hThread);
    return info.hProcess;
}
}

TEST_F(ExternalToolsTest, ToolsUpToTheFirstMissingNumberGiveShortcutsSeparatorsNone)
{
    AddTool({0, L"Zero", HotKey(FCONTROL, VK_F5), L""});
    AddTool({1, L"-", HotKey(FCONTROL, VK_F9), L""});
    AddTool({2, L"Two", HotKey(FALT, VK_F6), L""});
    AddTool({4, L"Four", HotKey(0, VK_F7), L""});
    Frame()->GetTools().LoadToolsAccelerators();
    const std::vector<ACCEL> table = TableOf(Frame()->GetTools().GetToolsAccelerators());
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(34001, table[0].cmd);
    EXPECT_EQ(FCONTROL | FVIRTKEY, table[0].fVirt);
    EXPECT_EQ(VK_F5, table[0].key);
    EXPECT_EQ(34003, table[1].cmd);
    EXPECT_EQ(FALT | FVIRTKEY, table[1].fVirt);
}

TEST_F(ExternalToolsTest, ToolWithFileTypesHasItsShortcutOnlyForThoseDocuments)
{
    AddTool({0, L"Compile", HotKey(FCONTROL, VK_F7), L"c,h"});
    AddTool({1, L"Any", HotKey(FCONTROL, VK_F8), L""});
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"notes.txt", "text\r\n")));
    Frame()->GetTools().LoadToolsAccelerators();
    EXPECT_EQ(std::vector<UINT>{34002}, CommandsOf(Frame()->GetTools().GetToolsAccelerators()));

    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"main.C", "int x;\r\n")));
    Frame()->GetTools().LoadToolsAccelerators();
    EXPECT_EQ((std::vector<UINT>{34001, 34002}), CommandsOf(Frame()->GetTools().GetToolsAccelerators()));
}

TEST_F(ExternalToolsTest, RunningOneInstanceToolIsDisabledUntilItEnds)
{
    AddTool({0, L"Once", 0, L""}, 0, 1);
    HANDLE started = nullptr;
    CToolDlg::SetRunner([&started](CToolDlg& tool) {
        started = StartCmd(L"/c exit", true);
        g_mapToolProcesses.Set(tool.m_nTool, started);
        return started != nullptr;
    });
    EXPECT_TRUE(IsToolEnabled(0));
    Frame()->SendMessage(WM_COMMAND, ID_EXTERNAL_TOOL_FIRST);
    ASSERT_NE(nullptr, started);
    EXPECT_FALSE(IsToolEnabled(0));
    ::TerminateProcess(started, 0);
    ::WaitForSingleObject(started, qvtest::Patient(5000));
    EXPECT_TRUE(IsToolEnabled(0));
}

TEST_F(ExternalToolsTest, ToolThatSavesFirstStaysUnstartedWhileTheSaveFails)
{
    const CString path = MakeFile(L"held.txt", "before\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
    ASSERT_NE(nullptr, doc);
    doc->SetModified(TRUE);
    AddTool({0, L"Build", 0, L""});
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\Tools\\0", L"SaveFile", 1));
    int runs = 0;
    CToolDlg::SetRunner([&runs](CToolDlg&) {
        ++runs;
        return TRUE;
    });
    {
        // Another program holds the file: the save fails and says so, and the tool would
        // read the old text, so it does not start.
        CFileHandle held(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.IsValid());
        const size_t promptsBefore = app.prompts.size();
        app.answers = {IDOK, IDOK};
        Frame()->SendMessage(WM_COMMAND, ID_EXTERNAL_TOOL_FIRST);
        EXPECT_EQ(0, runs);
        EXPECT_LT(promptsBefore, app.prompts.size()) << "the failed save is reported";
        EXPECT_TRUE(doc->IsModified());
    }
    app.answers.clear();
    Frame()->SendMessage(WM_COMMAND, ID_EXTERNAL_TOOL_FIRST);
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ExternalToolsTest, ToolThatRewritesTheActiveFileReloadsItWhenItEnds)
{
    const CString path = MakeFile(L"data.txt", "before\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
    ASSERT_NE(nullptr, doc);
    AddTool({0, L"Rewrite", HotKey(FCONTROL, VK_F5), L""}, 1, 0);
    HANDLE started = nullptr;
    CToolDlg::SetRunner([&](CToolDlg& tool) {
        started = StartCmd(L"/c echo after> \"" + path + L"\"", true);
        g_mapToolProcesses.Set(tool.m_nTool, started);
        return started != nullptr;
    });
    Frame()->SendMessage(WM_COMMAND, ID_EXTERNAL_TOOL_FIRST);
    ASSERT_NE(nullptr, started);
    EXPECT_EQ(path, Frame()->GetTools().GetToolDocs().at(0));

    // Rebuilding the shortcuts (a window activated) leaves the running tool's process alone.
    Frame()->GetTools().LoadToolsAccelerators();
    EXPECT_EQ(started, g_mapToolProcesses.Lookup(0));

    // The tools page stored a new order: the wait and the document follow the tool to 2.
    const std::map<UINT, UINT> numbers{{0, 2}};
    Frame()->GetTools().ToolsRenumbered(g_mapToolProcesses.Renumber(numbers), numbers);
    EXPECT_EQ(started, g_mapToolProcesses.Lookup(2));
    EXPECT_EQ(path, Frame()->GetTools().GetToolDocs().at(2));

    HANDLE watched = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), started, ::GetCurrentProcess(), &watched, SYNCHRONIZE,
                                  FALSE, 0));
    CObjectHandle watch(watched);
    // The suspended process's thread is resumed through a fresh snapshot of its threads.
    const DWORD processId = ::GetProcessId(started);
    CFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {sizeof(entry)};
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == processId)
        {
            CObjectHandle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
            ::ResumeThread(thread.Get());
        }
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(watch.Get(), qvtest::Patient(15000)));

    // About a second later the document holds the new text, without a question, and the
    // tool's handle has left the map (closed with it).
    EXPECT_TRUE(PumpUntil([&] { return g_mapToolProcesses.Lookup(2) == nullptr; }));
    CString text;
    doc->GetTextBuffer()->GetText(0, 0, 0, doc->GetTextBuffer()->GetLineLength(0), text);
    EXPECT_EQ(std::wstring(L"after"), text.GetString());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_TRUE(Frame()->GetTools().GetToolDocs().empty());
    DWORD flags = 0;
    EXPECT_FALSE(::GetHandleInformation(started, &flags));
}

// The list shows the tools whose file types fit the active document, each with its own
// command whatever was skipped before it; a ticked separator starts the next group shown.
TEST_F(ExternalToolsTest, ToolsListShowsTheToolsThatFitTheDocument)
{
    AddTool({0, L"Page", HotKey(FCONTROL | FSHIFT, VK_F9), L"htm,html"});
    AddTool({1, L"Compile", 0, L"cpp,h"});
    AddTool({2, L"-", 0, L""});
    AddTool({3, L"Any", 0, L""});
    AddTool({4, L"-", 0, L""});
    AddTool({5, L"Header", 0, L"h"});
    AddTool({6, L"Last", 0, L""});
    MakeListBar();
    EXPECT_FALSE(m_bar->GetControl(0)->IsVisible());
    EXPECT_EQ(std::vector<CString>({L"|Any 34004", L"|Last 34007"}), Shown());

    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"a.html", "<p>\r\n")));
    CXTPControlToolList::InvalidateAll(TRUE);
    EXPECT_EQ(std::vector<CString>({L"Page 34001", L"|Any 34004", L"|Last 34007"}), Shown());
    EXPECT_EQ(CString(L"Ctrl+Shift+F9"), m_bar->GetControl(1)->GetShortcutText());
    EXPECT_EQ(CString(L"Page"), m_bar->GetControl(1)->GetTooltip());
    EXPECT_TRUE(m_bar->GetControl(1)->IsTemporary());

    // Choosing a button runs its tool.
    std::vector<UINT> runs;
    CToolDlg::SetRunner([&runs](CToolDlg& tool) {
        runs.push_back(tool.m_nTool);
        return TRUE;
    });
    ASSERT_TRUE(m_bar->GetControl(2)->Execute());
    EXPECT_EQ(std::vector<UINT>{3}, runs);
}

// A separator that is not ticked draws no line; a tool that is not enabled keeps its place
// and command but its button is hidden; the first button follows the list's own group.
TEST_F(ExternalToolsTest, ToolsListKeepsDisabledToolsHiddenAndUntickedSeparatorsOut)
{
    AddTool({0, L"One", 0, L""});
    AddTool({1, L"-", 0, L""});
    SetEnabled(1, 0);
    AddTool({2, L"Two", HotKey(FALT, VK_F6), L""});
    SetEnabled(2, 0);
    AddTool({3, L"Three", 0, L""});
    MakeListBar(TRUE);
    EXPECT_EQ(std::vector<CString>({L"|One 34001", L"(hidden)Two 34003", L"Three 34004"}), Shown());
    // Its shortcut stays too.
    Frame()->GetTools().LoadToolsAccelerators();
    EXPECT_EQ((std::vector<UINT>{34003}), CommandsOf(Frame()->GetTools().GetToolsAccelerators()));
}

// The list reads the tools again only when told (or while customising); in customise mode
// only the list's own button shows; without a "Tools" key there are no buttons.
TEST_F(ExternalToolsTest, ToolsListRebuildsWhenToldAndShowsItselfWhileCustomising)
{
    MakeListBar();
    EXPECT_TRUE(Shown().empty());
    AddTool({0, L"Zero", 0, L""});
    m_bar->RecalcLayout();
    EXPECT_TRUE(Shown().empty()) << "a layout alone does not read the tools again";
    Frame()->GetTools().LoadToolsAccelerators();
    EXPECT_EQ(std::vector<CString>({L"Zero 34001"}), Shown());

    CXTPCommandBars* bars = Frame()->GetCommandBars();
    bars->SetCustomizeMode(TRUE);
    m_bar->RecalcLayout();
    bars->SetCustomizeMode(FALSE);
    ASSERT_EQ(1, m_bar->GetControlCount());
    EXPECT_TRUE(m_bar->GetControl(0)->IsVisible());
    CXTPControlToolList::InvalidateAll(TRUE);
    EXPECT_EQ(std::vector<CString>({L"Zero 34001"}), Shown());
    EXPECT_FALSE(m_bar->GetControl(0)->IsVisible());
}
}
