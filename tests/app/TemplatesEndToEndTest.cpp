// The real program with a template file of the test beside a copy of it: a shortcut and Tab
// in a C++ file expand the template, its variables asked in the dialog by keys, the caret at
// the template's mark; after "Always use these values" the next expansion asks nothing.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/gdi/Types.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <array>
#include <string>

namespace
{
// A template file for C++ files: its Name, then each template's Name, shortcut and body.
std::string TemplateFile(const char* name, std::initializer_list<std::array<const char*, 3>> templates)
{
    std::string text = std::string("\xEF\xBB\xBF\r\n<INFO>\r\nName=") + name +
                       "\r\nDescription=\r\nFileTypes=cpp\r\nLanguageID=\r\nLanguage=\r\n</INFO>\r\n";
    for (const auto& [path, shortcut, body] : templates)
        text += std::string("\r\n<TEMPLATE>\r\nName=") + path + "\r\nShortcut=" + shortcut + "\r\n\r\n" + body +
                "\r\n</TEMPLATE>\r\n";
    return text;
}

const std::string kTemplateFile =
    TemplateFile("Test Templates", {{"Greetings\\greet", "greet", "Hello #@who@#, #@kind{a,[b],c}@#!^$ done"}});

// The text of a control of the program (WM_GETTEXT: the window's own text, not its caption).
CString ControlTextOf(HWND control)
{
    wchar_t text[64] = {};
    ::SendMessageW(control, WM_GETTEXT, _countof(text), reinterpret_cast<LPARAM>(text));
    return text;
}
// Posts a key to a window of the program; its message loop makes the character.
void PostKeyTo(HWND window, UINT vk)
{
    ::PostMessageW(window, WM_KEYDOWN, vk, 1);
    ::PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}
// Posts a key to the window with the focus. Keys and typed characters of a test go through
// the one posted queue: a thread takes posted messages before the system's input, so a
// character posted after a key sent as input could overtake it.
void PostKey(HWND main, UINT vk)
{
    HWND focus = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, focus);
    PostKeyTo(focus, vk);
}

class TemplatesEndToEndTest : public testing::Test
{
protected:
    TemplatesEndToEndTest()
    {
        qvtest::ClearProgramState();
        ::CreateDirectoryW(dir / L"prog", nullptr);
        ::CreateDirectoryW(dir / L"prog\\templates", nullptr);
        ::CopyFileW(qvtest::QuilvernProcess::ProgramPath(), dir / L"prog\\quilvern.exe", FALSE);
        qvtest::WriteBytes(dir / L"prog\\templates\\test.qvm", kTemplateFile);
        qvtest::WriteBytes(dir / L"a.cpp", "");
        program.SetProgram(dir / L"prog\\quilvern.exe");
    }
    ~TemplatesEndToEndTest() override { qvtest::ClearProgramState(); }

    // Types the shortcut and Tab into the active view.
    void TypeShortcutAndTab(HWND main)
    {
        qvtest::Type(main, L"greet");
        ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"1"));
        PostKey(main, VK_TAB);
    }
    CString Line(const qvtest::ProbeReport& report, const wchar_t* field)
    {
        const qvtest::ProbeRecord* document = report.Find(L"document", L"path", dir / L"a.cpp");
        return document ? document->Get(field) : CString();
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(TemplatesEndToEndTest, TabExpandsAShortcutAskingItsVariablesOnce)
{
    ASSERT_TRUE(program.Start(L"a.cpp", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();
    const HWND view = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, view);
    TypeShortcutAndTab(main);

    HWND dialog = qvtest::WaitForDialogOf(pid, L"Code Template Variables", 15000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(::GetDlgItem(dialog, 1423), BM_GETCHECK, 0, 0));
    // Ticked without a click, which would take the focus from the grid.
    ::SendMessageW(::GetDlgItem(dialog, 1423), BM_SETCHECK, BST_CHECKED, 0);
    HWND grid = ::GetDlgItem(dialog, 1422);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusForInput(main) == grid; }));
    qvtest::Type(main, L"A"); // opens the row's edit with the typed character
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusForInput(main) != grid; }));
    qvtest::Type(main, L"nn");
    PostKey(main, VK_RETURN); // the value taken, on to the next row
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusForInput(main) == grid; }));
    PostKey(main, VK_RETURN); // the last row keeps its default and confirms
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));

    // The keyboard goes back to the document once the dialog has gone.
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusForInput(main) == view; }));
    qvtest::Type(main, L"X");
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        return Line(report, L"column") == L"14";
    }));
    EXPECT_EQ(CString(L"0"), Line(program.Probe(), L"line"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("Hello Ann, b!X done", qvtest::ReadBytes(dir / L"a.cpp"));

    // Stored: the next expansion of the template asks nothing.
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS,
              key.Open(HKEY_CURRENT_USER,
                       CString(qvtest::kProgramSettingsKey) + L"\\CodeTemplates\\Variables\\Test Templates\\Greetings\\greet",
                       KEY_READ));
    DWORD flag = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryDWORDValue(L"NoPromptValues", flag));
    EXPECT_EQ(1u, flag);

    qvtest::Type(main, L" ");
    TypeShortcutAndTab(main);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        return Line(report, L"column") == L"28";
    }));
    EXPECT_EQ(nullptr, qvtest::FindDialogOf(pid, L"Code Template Variables"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("Hello Ann, b!X Hello Ann, b! done done", qvtest::ReadBytes(dir / L"a.cpp"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(TemplatesEndToEndTest, EscLeavesTheVariablesDialogAndTabMovesOnFromItsGrid)
{
    ASSERT_TRUE(program.Start(L"a.cpp", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();
    const HWND view = qvtest::FocusForInput(main);
    ASSERT_NE(nullptr, view);
    TypeShortcutAndTab(main);
    HWND dialog = qvtest::WaitForDialogOf(pid, L"Code Template Variables", 15000);
    ASSERT_NE(nullptr, dialog);
    HWND grid = ::GetDlgItem(dialog, 1422);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == grid; }));

    // The first Escape drops the row's edit, the next one closes the dialog.
    qvtest::Type(main, L"A");
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::GetParent(qvtest::FocusOf(main)) == grid; }));
    qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == grid; }));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));

    // The cancelled template leaves its shortcut as typed, the caret after it: Tab asks again.
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == view; }));
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"column", L"5"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("greet", qvtest::ReadBytes(dir / L"a.cpp"));

    // Tab from a row's edit keeps the typed value and moves on to the check box; Enter there
    // is OK.
    PostKey(main, VK_TAB);
    dialog = qvtest::WaitForDialogOf(pid, L"Code Template Variables", 15000);
    ASSERT_NE(nullptr, dialog);
    grid = ::GetDlgItem(dialog, 1422);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == grid; }));
    qvtest::Type(main, L"B");
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::GetParent(qvtest::FocusOf(main)) == grid; }));
    qvtest::Type(main, L"o");
    ASSERT_TRUE(qvtest::WaitFor([&] { return ControlTextOf(qvtest::FocusOf(main)) == L"Bo"; }));
    qvtest::PressKeysWhereTheyGo(main, {VK_TAB});
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) == ::GetDlgItem(dialog, 1423); }));
    qvtest::PressKeysWhereTheyGo(main, {VK_RETURN});
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"column", L"12"));
    ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0"));
    EXPECT_EQ("Hello Bo, b! done", qvtest::ReadBytes(dir / L"a.cpp"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

namespace
{
const std::string kPlainFile = TemplateFile("Plain", {{"Folder\\hi", "hi", "hi^$!"}, {"top", "top", "top"}});

// The parts of a probe field between '|'.
std::vector<CString> Split(const CString& text)
{
    std::vector<CString> parts;
    for (int start = 0; start <= text.GetLength() && !text.IsEmpty();)
    {
        int end = text.Find(L'|', start);
        if (end < 0)
            end = text.GetLength();
        parts.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

class TemplatesPaneEndToEndTest : public TemplatesEndToEndTest
{
protected:
    TemplatesPaneEndToEndTest()
    {
        // Only the plain file beside the copy.
        ::DeleteFileW(dir / L"prog\\templates\\test.qvm");
        qvtest::WriteBytes(dir / L"prog\\templates\\plain.qvm", kPlainFile);
    }
    // Starts the program on a.cpp and waits for the tree the Code Templates Bar's list makes.
    HWND StartOnACpp()
    {
        if (!program.Start(L"a.cpp", dir.Path()))
            return nullptr;
        HWND main = program.WaitUntilStarted();
        const bool tree = main && qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            return !report.OfKind(L"templateitem").empty();
        });
        return tree ? main : nullptr;
    }
    static HWND Handle(const CString& number)
    {
        return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(number, nullptr, 10)));
    }
    // The tree item of the path (its file's Name first) and the tree's window, else nullptrs.
    static std::pair<HWND, HTREEITEM> TreeItem(const qvtest::ProbeReport& report, const CString& path)
    {
        for (const qvtest::ProbeRecord& item : report.OfKind(L"templateitem"))
            if (item.Get(L"path") == path)
                return {Handle(item.Get(L"tree")), reinterpret_cast<HTREEITEM>(Handle(item.Get(L"item")))};
        return {nullptr, nullptr};
    }
    CString Expanded(const qvtest::ProbeReport& report, const CString& path)
    {
        for (const qvtest::ProbeRecord& item : report.OfKind(L"templateitem"))
            if (item.Get(L"path") == path)
                return item.Get(L"expanded");
        return CString();
    }
    bool WaitForColumn(const wchar_t* column)
    {
        return qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
            return Line(report, L"column") == column;
        });
    }
    // Saves a.cpp and waits until it is saved.
    bool Save(HWND main)
    {
        ::PostMessageW(main, WM_COMMAND, ID_FILE_SAVE, 0);
        return qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"0");
    }
    bool ShowPane(HWND main)
    {
        ::PostMessageW(main, WM_COMMAND, 33071, 0);
        return qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& shown) {
            const qvtest::ProbeRecord* line = shown.Find(L"pane", L"id", L"33071");
            return line && line->Get(L"visible") == L"1" && line->Get(L"wrapped") == L"1";
        });
    }
};
}

TEST_F(TemplatesPaneEndToEndTest, ThePaneListsTheTreeAndTheBarTheTemplatesOfTheDocument)
{
    HWND main = StartOnACpp();
    ASSERT_NE(nullptr, main);

    // The Code Templates Bar's list made the pane's tree, hidden.
    qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", L"33071");
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(CString(L"0"), pane->Get(L"visible"));
    EXPECT_EQ(CString(L"1"), pane->Get(L"window"));
    std::vector<CString> items;
    for (const qvtest::ProbeRecord& item : report.OfKind(L"templateitem"))
        items.push_back(item.Get(L"path") + L" " + item.Get(L"kind"));
    EXPECT_EQ(std::vector<CString>({L" root", L"Plain file", L"Plain\\Folder folder", L"Plain\\Folder\\hi template",
                                    L"Plain\\top template"}),
              items);
    // The Code Templates Bar shows the file's templates, the folder's inline.
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"id", L"5277");
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(CString(L"1"), bar->Get(L"visible"));
    EXPECT_EQ(CString(L"34201:hi|34201:top"), bar->Get(L"controls"));

    // Ctrl+Shift+T's command shows the pane.
    ASSERT_TRUE(ShowPane(main));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(TemplatesPaneEndToEndTest, TabThePaneAndTheBarInsertAndALabelEditRenamesAFolderOnDisk)
{
    HWND main = StartOnACpp();
    ASSERT_NE(nullptr, main);

    // The shortcut and Tab (the suggestion list that "h" opened has the keyboard then).
    qvtest::Type(main, L"hi");
    ASSERT_TRUE(WaitForColumn(L"2"));
    ASSERT_TRUE(Save(main));
    PostKey(main, VK_TAB);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"1"));
    qvtest::Type(main, L"X");
    ASSERT_TRUE(WaitForColumn(L"3"));
    ASSERT_TRUE(Save(main));
    EXPECT_EQ("hiX!", qvtest::ReadBytes(dir / L"a.cpp"));

    // A folder renamed by editing its label in the shown pane: F2, the name typed, Enter.
    ASSERT_TRUE(ShowPane(main));
    auto [tree, folder] = TreeItem(program.Probe(), L"Plain\\Folder");
    ASSERT_NE(nullptr, folder);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusForInput(main) == tree; })); // shown with the keyboard
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
    PostKeyTo(tree, VK_F2);
    HWND edit = nullptr;
    ASSERT_TRUE(qvtest::WaitFor([&] {
        edit = qvtest::FocusForInput(main);
        return edit && ::GetParent(edit) == tree;
    }));
    qvtest::Type(main, L"Snippets"); // replaces the label, which the edit shows selected
    PostKeyTo(edit, VK_RETURN);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        return TreeItem(report, L"Plain\\Snippets\\hi").second != nullptr;
    }));
    std::string file = qvtest::ReadBytes(dir / L"prog\\templates\\plain.qvm");
    EXPECT_NE(std::string::npos, file.find("\r\nName=Snippets\\hi\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("\r\nName=top\r\n")) << file;
    EXPECT_EQ(std::string::npos, file.find("Folder")) << file;

    // Enter on a template of the pane inserts it at the caret of the document.
    auto [sameTree, hi] = TreeItem(program.Probe(), L"Plain\\Snippets\\hi");
    ASSERT_NE(nullptr, hi);
    ::SendMessageW(sameTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hi));
    PostKeyTo(sameTree, VK_RETURN);
    ASSERT_TRUE(qvtest::WaitForDocument(program, dir / L"a.cpp", L"modified", L"1"));
    EXPECT_TRUE(WaitForColumn(L"5"));

    // A button of the Code Templates Bar inserts its template there too.
    qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"id", L"5277");
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(CString(L"34201:hi|34201:top"), bar->Get(L"controls"));
    const std::vector<CString> rects = Split(bar->Get(L"rects"));
    ASSERT_EQ(2u, rects.size());
    RECT top{};
    ASSERT_EQ(4, swscanf_s(rects[1], L"%ld,%ld,%ld,%ld", &top.left, &top.top, &top.right, &top.bottom));
    ASSERT_LT(top.left, top.right);
    const LPARAM centre = MAKELPARAM((top.left + top.right) / 2, (top.top + top.bottom) / 2);
    HWND barWindow = Handle(bar->Get(L"window"));
    ::PostMessageW(barWindow, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    ::PostMessageW(barWindow, WM_LBUTTONUP, 0, centre);
    ASSERT_TRUE(WaitForColumn(L"8"));
    ASSERT_TRUE(Save(main));
    EXPECT_EQ("hiXhitop!!", qvtest::ReadBytes(dir / L"a.cpp"));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(TemplatesPaneEndToEndTest, FoldersExpandedBeforeARestartComeBackExpanded)
{
    qvtest::WriteBytes(dir / L"prog\\templates\\plain.qvm",
                       TemplateFile("Plain", {{"Folder\\Inner\\hi", "hi", "hi"}, {"Other\\x", "x", "x"}}));
    HWND main = StartOnACpp();
    ASSERT_NE(nullptr, main);
    qvtest::ProbeReport report = program.Probe();
    for (const wchar_t* path : {L"Plain", L"Plain\\Folder", L"Plain\\Folder\\Inner", L"Plain\\Other"})
        EXPECT_EQ(CString(L"0"), Expanded(report, path)) << path;

    // The file and its first folder opened by the user, the nested one and the other not.
    for (const wchar_t* path : {L"Plain", L"Plain\\Folder"})
    {
        auto [tree, item] = TreeItem(report, path);
        ASSERT_NE(nullptr, item) << path;
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& shown) {
        return Expanded(shown, L"Plain\\Folder") == L"1";
    }));
    program.Close();
    ASSERT_EQ(0, program.WaitForExit());

    main = StartOnACpp();
    ASSERT_NE(nullptr, main);
    report = program.Probe();
    EXPECT_EQ(CString(L"1"), Expanded(report, L"Plain"));
    EXPECT_EQ(CString(L"1"), Expanded(report, L"Plain\\Folder"));
    EXPECT_EQ(CString(L"0"), Expanded(report, L"Plain\\Folder\\Inner"));
    EXPECT_EQ(CString(L"0"), Expanded(report, L"Plain\\Other"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(TemplatesPaneEndToEndTest, TheTabsStayPutAsTheBarHidesForADocumentWithoutTemplates)
{
    qvtest::WriteBytes(dir / L"b.txt", "text");
    ASSERT_TRUE(program.Start(L"a.cpp b.txt", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    // The tab of a document where the user sees it (screen coordinates).
    auto tabRect = [](const qvtest::ProbeReport& report, const wchar_t* name) {
        const qvtest::ProbeRecord* tab = report.Find(L"tab", L"text", name);
        RECT rect{};
        if (!tab || swscanf_s(tab->Get(L"rect"), L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right,
                              &rect.bottom) != 4)
            return CRect();
        return CRect(rect);
    };
    auto isActive = [](const qvtest::ProbeReport& report, const wchar_t* name) {
        const qvtest::ProbeRecord* tab = report.Find(L"tab", L"text", name);
        return tab && tab->Get(L"active") == L"1";
    };
    auto barShown = [](const qvtest::ProbeReport& report) {
        const qvtest::ProbeRecord* bar = report.Find(L"bar", L"id", L"5277");
        return bar && bar->Get(L"visible") == L"1";
    };
    // b.txt, opened last, is active: no template fits it, so the bar hides itself.
    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
        return isActive(r, L"b.txt") && !barShown(r) && !tabRect(r, L"a.cpp").IsRectEmpty();
    });
    ASSERT_TRUE(isActive(report, L"b.txt"));
    EXPECT_FALSE(barShown(report));
    const CRect aTab = tabRect(report, L"a.cpp");
    const CRect bTab = tabRect(report, L"b.txt");
    ASSERT_FALSE(bTab.IsRectEmpty());

    // A click on a tab, then on the other one where the user saw it before the first click.
    const struct
    {
        const wchar_t* tab;
        CRect place;
        bool barAfter;
    } clicks[] = {{L"a.cpp", aTab, true}, {L"b.txt", bTab, false}, {L"a.cpp", aTab, true}};
    for (const auto& click : clicks)
    {
        POINT centre = click.place.CenterPoint();
        ::ScreenToClient(main, &centre);
        qvtest::FocusForInput(main);
        qvtest::ClickAt(main, centre);
        report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
            return isActive(r, click.tab) && barShown(r) == click.barAfter;
        });
        EXPECT_TRUE(isActive(report, click.tab)) << CStringA(click.tab).GetString();
        // The bar still shows or hides with the document, and nothing below it moves.
        EXPECT_EQ(click.barAfter, barShown(report)) << CStringA(click.tab).GetString();
        EXPECT_EQ(aTab, tabRect(report, L"a.cpp")) << CStringA(click.tab).GetString();
        EXPECT_EQ(bTab, tabRect(report, L"b.txt")) << CStringA(click.tab).GetString();
    }
    // No click landed on a template button.
    const qvtest::ProbeRecord* a = report.Find(L"document", L"path", dir / L"a.cpp");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(CString(L"0"), a->Get(L"modified"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

namespace
{
// The first window below parent with that control id, else nullptr.
HWND DescendantWithId(HWND parent, int id)
{
    std::pair<int, HWND> search{id, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<std::pair<int, HWND>*>(param);
            if (::GetDlgCtrlID(window) != s->first || !::IsWindowVisible(window))
                return TRUE;
            s->second = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}
}

TEST_F(TemplatesPaneEndToEndTest, TheTemplateDialogsCloseWithEscAndTheBodyTakesTab)
{
    HWND main = StartOnACpp();
    ASSERT_NE(nullptr, main);
    const DWORD pid = program.ProcessId();
    // The Properties command on the pane's item: the dialog it opens.
    auto open = [&](const wchar_t* path, const wchar_t* caption) -> HWND {
        auto [tree, item] = TreeItem(program.Probe(), path);
        if (!item)
            return nullptr;
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        ::PostMessageW(tree, WM_COMMAND, ID_FILE_PROPERTIES, 0);
        return qvtest::WaitForDialogOf(pid, caption, 15000);
    };
    // A click into the control of the dialog; whether it took the keyboard.
    auto focus = [&](HWND control) {
        qvtest::ClickAt(control, qvtest::ClientCentre(control));
        return qvtest::WaitFor([&] { return qvtest::FocusOf(main) == control; });
    };

    // Escape closes each dialog wherever its keyboard is.
    const struct
    {
        const wchar_t* path;
        const wchar_t* caption;
        int page;    // -1: the one it opens on
        int control; // clicked first; 0: none
    } cases[] = {
        {L"Plain", L"Code Templates File Properties", -1, 0},
        {L"Plain\\top", L"Code Template Properties", -1, 1184},
        {L"Plain\\top", L"Code Template Properties", 1, 1422},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.caption).GetString() + std::string(" ") + std::to_string(c.control));
        HWND dialog = open(c.path, c.caption);
        ASSERT_NE(nullptr, dialog);
        ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsChild(dialog, qvtest::FocusOf(main)) != FALSE; }));
        if (c.page >= 0)
            ::SendMessageW(dialog, PSM_SETCURSEL, static_cast<WPARAM>(c.page), 0);
        if (c.control)
        {
            HWND control = nullptr;
            ASSERT_TRUE(qvtest::WaitFor([&] { return (control = DescendantWithId(dialog, c.control)) != nullptr; }));
            ASSERT_TRUE(focus(control));
        }
        qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));
    }

    // The template's body takes Tab as text; Ctrl+Tab moves on, on the same page.
    HWND sheet = open(L"Plain\\top", L"Code Template Properties");
    ASSERT_NE(nullptr, sheet);
    HWND body = DescendantWithId(sheet, 1184);
    ASSERT_NE(nullptr, body);
    ASSERT_TRUE(focus(body));
    qvtest::PressKeysWhereTheyGo(main, {VK_CONTROL, VK_END});
    qvtest::PressKeysWhereTheyGo(main, {VK_TAB});
    ASSERT_TRUE(qvtest::WaitFor([&] { return ControlTextOf(body) == L"top\t"; }));
    EXPECT_EQ(body, qvtest::FocusOf(main));
    qvtest::PressKeysWhereTheyGo(main, {VK_CONTROL, VK_TAB});
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::FocusOf(main) != body; }));
    EXPECT_TRUE(::IsChild(sheet, qvtest::FocusOf(main)));
    EXPECT_TRUE(::IsWindowVisible(body));
    qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }));
    EXPECT_EQ(kPlainFile, qvtest::ReadBytes(dir / L"prog\\templates\\plain.qvm"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
