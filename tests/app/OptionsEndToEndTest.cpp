// Tools > Options in the real program: the sheet's tree, Apply on the View page showing line
// numbers in the open C file while the sheet stays, a refused tab size on the General page
// (answered) keeping the sheet, OK with a good one, and both values holding after a restart;
// the File Associations page in the user's classes; the settings package exported and
// imported through the file dialogs, and an import reaching the looks of the open panes; the
// folder fields and the icon picker of real pages.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/ScratchRegKey.h"
#include "kit/ColorSelector.h"
#include "options/SettingsPackage.h"
#include "res/resource.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <richedit.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr DWORD kWait = 15000;
constexpr int kPageTreeId = 32494;
constexpr int kApplyNow = 0x3021;
constexpr int kLineNumbersBox = 1086;
constexpr int kTabSizeField = 1111;
constexpr int kTemplateFilesList = 1187;
constexpr int kAppearanceItem = 3;
constexpr int kBackgroundPicker = 1001;

qvtest::ProbeRecord SheetLine(const qvtest::ProbeReport& report)
{
    const std::vector<qvtest::ProbeRecord> lines = report.OfKind(L"sheet");
    return lines.empty() ? qvtest::ProbeRecord() : lines.front();
}

void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

CString WindowText(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, _countof(text));
    return text;
}

bool MessageBoxShows(DWORD processId, const CString& text, HWND* box)
{
    return qvtest::WaitFor([&] {
        *box = qvtest::FindDialogOf(processId, L"Quilvern");
        bool found = false;
        for (HWND child = *box ? ::GetWindow(*box, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
            found = found || WindowText(child) == text;
        return found;
    }, kWait);
}

HTREEITEM RootItem(HWND tree, int index)
{
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int i = 0; i < index && item; ++i)
        item = TreeView_GetNextSibling(tree, item);
    return item;
}

bool SelectPage(qvtest::QuilvernProcess& program, HWND tree, int index, const wchar_t* band)
{
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(RootItem(tree, index)));
    return qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == band; },
                                 kWait);
}

bool TextViewShows(qvtest::QuilvernProcess& program, const CString& path, const wchar_t* field, const wchar_t* value)
{
    return qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* view = r.Find(L"textview", L"path", path);
        return view && view->Get(field) == value;
    }, kWait);
}

// A fresh program state that never checks for updates.
bool StartWithoutUpdateCheck()
{
    qvtest::ClearProgramState();
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD never = 0;
    ::RegSetValueExW(key, L"CheckUpdate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&never), sizeof(never));
    ::RegCloseKey(key);
    return true;
}

// The program started on file, its view shown, and Tools > Options open.
struct SOptionsSheet
{
    HWND main = nullptr;
    DWORD pid = 0;
    HWND sheet = nullptr;
    HWND tree = nullptr;
};

void OpenOptions(qvtest::QuilvernProcess& program, const CString& file, const CString& folder, SOptionsSheet& out)
{
    ASSERT_TRUE(program.Start(L"\"" + file + L"\"", folder));
    out.main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, out.main);
    ASSERT_TRUE(TextViewShows(program, file, L"linenumbers", L"0"));
    out.pid = ::GetProcessId(program.Process());
    ::PostMessageW(out.main, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    out.sheet = qvtest::WaitForDialogOf(out.pid, L"Options", kWait);
    ASSERT_NE(nullptr, out.sheet);
    out.tree = ::GetDlgItem(out.sheet, kPageTreeId);
    ASSERT_NE(nullptr, out.tree);
}

// A heading of another process's header control, read through memory of that process.
CString HeaderText(HWND header, int column, DWORD processId)
{
    CObjectHandle process(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process)
        return CString();
    struct SBlock
    {
        HDITEMW item;
        wchar_t text[64];
    };
    auto* remote = static_cast<SBlock*>(::VirtualAllocEx(process.Get(), nullptr, sizeof(SBlock), MEM_COMMIT, PAGE_READWRITE));
    if (!remote)
        return CString();
    SBlock local{};
    local.item.mask = HDI_TEXT;
    local.item.pszText = remote->text;
    local.item.cchTextMax = _countof(local.text);
    SIZE_T moved = 0;
    CString text;
    if (::WriteProcessMemory(process.Get(), remote, &local, sizeof(local), &moved) &&
        ::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(remote)) &&
        ::ReadProcessMemory(process.Get(), remote, &local, sizeof(local), &moved))
    {
        local.text[_countof(local.text) - 1] = L'\0';
        text = local.text;
    }
    ::VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return text;
}

DWORD StoredDword(LPCWSTR name)
{
    DWORD value = 0xDEADBEEF;
    DWORD size = sizeof(value);
    ::RegGetValueW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}
}

TEST(OptionsEndToEnd, ApplyAndOkReachTheOpenViewAndHoldAfterARestart)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void)\r\n{\r\n\treturn 0;\r\n}\r\n"));

    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        HWND main = opened.main;
        const DWORD pid = opened.pid;
        HWND sheet = opened.sheet;
        HWND tree = opened.tree;

        // The command again while the sheet is open: still one sheet.
        ::PostMessageW(main, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
        qvtest::ProbeReport report = qvtest::WaitForMatchingReport(
            program, [](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == L"General"; });
        EXPECT_EQ(1u, report.OfKind(L"sheet").size());
        std::vector<CString> items;
        for (const qvtest::ProbeRecord& item : report.OfKind(L"sheetitem"))
            items.push_back(item.Get(L"path"));
        EXPECT_EQ((std::vector<CString>{L"General", L"View", L"Save", L"Appearance", L"Appearance::Text Editor",
                                        L"Appearance::Hexadecimal Editor", L"Appearance::Syntax Highlight",
                                        L"IntelliSense", L"File Types", L"File Associations", L"Code Templates",
                                        L"External Tools", L"Language"}),
                  items);
        EXPECT_EQ(L"0", SheetLine(report).Get(L"tabs"));

        // Code Templates: a row per template file shipped beside the program.
        const auto templatesPage = std::find(items.begin(), items.end(), CString(L"Code Templates"));
        ASSERT_NE(items.end(), templatesPage);
        // Pages below another ("Appearance::...") are no items of the tree's top level.
        const int templatesRoot = static_cast<int>(
            std::count_if(items.begin(), templatesPage, [](const CString& item) { return item.Find(L"::") < 0; }));
        ASSERT_TRUE(SelectPage(program, tree, templatesRoot, L"Code Templates"));
        HWND files = qvtest::FindDescendant(sheet, L"SysListView32", kTemplateFilesList);
        ASSERT_NE(nullptr, files);
        EXPECT_EQ(2, ::SendMessageW(files, LVM_GETITEMCOUNT, 0, 0));

        // View: line numbers, Apply; the view behind shows them and the sheet stays.
        ASSERT_TRUE(SelectPage(program, tree, 1, L"View"));
        HWND box = qvtest::FindDescendant(sheet, L"Button", kLineNumbersBox);
        ASSERT_NE(nullptr, box);
        ::SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageW(::GetParent(box), WM_COMMAND, MAKEWPARAM(kLineNumbersBox, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        Press(sheet, kApplyNow);
        EXPECT_TRUE(TextViewShows(program, file, L"linenumbers", L"1"));
        EXPECT_TRUE(::IsWindow(sheet));

        // General: a tab size of 0 is refused with a message and the sheet stays; 2 is taken.
        ASSERT_TRUE(SelectPage(program, tree, 0, L"General"));
        HWND tabSize = qvtest::FindDescendant(sheet, L"Edit", kTabSizeField);
        ASSERT_NE(nullptr, tabSize);
        ::SendMessageW(tabSize, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
        Press(sheet, IDOK);
        HWND message = nullptr;
        EXPECT_TRUE(MessageBoxShows(pid, L"Value is not valid.", &message));
        if (message)
            Press(message, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !qvtest::FindDialogOf(pid, L"Quilvern"); }, kWait));
        EXPECT_TRUE(::IsWindow(sheet));
        ::SendMessageW(tabSize, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2"));
        Press(sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kWait));
        EXPECT_TRUE(TextViewShows(program, file, L"tabsize", L"2"));

        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    EXPECT_EQ(1u, StoredDword(L"ShowLinesInMargin"));
    EXPECT_EQ(2u, StoredDword(L"TabSize"));

    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        EXPECT_TRUE(TextViewShows(program, file, L"linenumbers", L"1"));
        EXPECT_TRUE(TextViewShows(program, file, L"tabsize", L"2"));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

TEST(OptionsEndToEnd, TextEditorBackgroundChosenInItsDropDownReachesTheViewAndHolds)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    ASSERT_TRUE(qvtest::WriteBytes(file, "/* start */\r\nint main(void)\r\n{\r\n\treturn 0;\r\n}\r\n"));
    // Home, then one to the right: the palette's second colour.
    const COLORREF chosen = CXTColorSelectorCtrl::GetPaletteColor(1);
    CString chosenText;
    chosenText.Format(L"%02X%02X%02X", GetRValue(chosen), GetGValue(chosen), GetBValue(chosen));

    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        HWND sheet = opened.sheet;
        HWND tree = opened.tree;
        HTREEITEM textEditor = TreeView_GetChild(tree, RootItem(tree, kAppearanceItem));
        ASSERT_NE(nullptr, textEditor);
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(textEditor));
        ASSERT_TRUE(qvtest::WaitForReport(
            program, [](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == L"Text Editor"; }, kWait));

        HWND picker = qvtest::FindDescendant(sheet, L"Button", kBackgroundPicker);
        ASSERT_NE(nullptr, picker);
        ::PostMessageW(picker, BM_CLICK, 0, 0);
        // The keys go to the drop-down while it is open, whichever window they are sent to.
        for (WPARAM keyCode : {VK_HOME, VK_RIGHT, VK_RETURN})
            ::PostMessageW(picker, WM_KEYDOWN, keyCode, 0);
        Press(sheet, kApplyNow);
        EXPECT_TRUE(TextViewShows(program, file, L"background", chosenText));
        EXPECT_TRUE(::IsWindow(sheet));
        Press(sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    DWORD colors[23] = {};
    DWORD size = sizeof(colors);
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"Colors",
                                            RRF_RT_REG_BINARY, nullptr, colors, &size));
    EXPECT_EQ(chosen, colors[0]);

    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        EXPECT_TRUE(TextViewShows(program, file, L"background", chosenText));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

namespace
{
const wchar_t kOptionsUserClasses[] = L"Software\\Classes\\";
constexpr int kAssociationsItem = 6;
constexpr int kAssociateBox = 1145;
constexpr int kAssociateField = 1152;
constexpr int kAssociateAdd = 1004;
constexpr int kContextMenuBox = 1144;
constexpr int kAllFilesChoice = 1147;
constexpr int kListedFilesChoice = 1148;
constexpr int kMenuField = 1056;
constexpr int kMenuAdd = 1015;

CString ClassDefault(const CString& sub)
{
    wchar_t text[512] = {};
    DWORD size = sizeof(text);
    if (::RegGetValueW(HKEY_CURRENT_USER, kOptionsUserClasses + sub, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return L"<none>";
    return text;
}

bool ClassKeyExists(const CString& sub)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kOptionsUserClasses + sub, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Every key below the user's classes that names the program or one of its ".qv" types, as
// paths (other programs of the test run may change other classes meanwhile).
void CollectKeys(HKEY parent, const CString& path, std::vector<CString>& keys)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    wchar_t name[256];
    for (DWORD i = 0;; ++i)
    {
        DWORD length = _countof(name);
        if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const CString sub = path + L"\\" + name;
        CString lower = sub;
        lower.MakeLower();
        if (lower.Find(L"quilvern") >= 0 || lower.Find(L"\\.qv") >= 0)
            keys.push_back(sub);
        CollectKeys(parent, sub, keys);
    }
    ::RegCloseKey(key);
}

std::vector<CString> ClassKeys()
{
    std::vector<CString> keys;
    CollectKeys(HKEY_CURRENT_USER, L"Software\\Classes", keys);
    return keys;
}

void DeleteClassKey(LPCWSTR sub)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kOptionsUserClasses + CString(sub));
}

// A check box or radio button of the page set as a click would, the page told.
void SetTick(HWND sheet, int id, bool on)
{
    HWND button = qvtest::FindDescendant(sheet, L"Button", id);
    ASSERT_NE(nullptr, button);
    ::SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Types the extension into the field and presses the Add button beside it.
void AddExtension(HWND sheet, int fieldId, int addId, LPCWSTR extension)
{
    HWND field = qvtest::FindDescendant(sheet, L"Edit", fieldId);
    ASSERT_NE(nullptr, field);
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(extension));
    HWND add = qvtest::FindDescendant(sheet, L"Button", addId);
    ASSERT_NE(nullptr, add);
    ::SendMessageW(::GetParent(add), WM_COMMAND, MAKEWPARAM(addId, BN_CLICKED), reinterpret_cast<LPARAM>(add));
}
}

// The File Associations page in the running program: an extension to open with it and a
// context-menu entry for an extension another program owns, Apply, the user's classes hold
// both with the quoted command; both switched off, Apply, nothing of the program is left;
// both on again at the close, "quilvern.exe /u" leaves the user's classes as they were.
TEST(OptionsEndToEnd, FileAssociationsPageRegistersAndWithdrawsForTheUser)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(file, "notes\r\n"));
    // ".qvlog" belongs to another program's type.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kOptionsUserClasses + CString(L".qvlog"), 0, nullptr, 0,
                                               KEY_SET_VALUE, nullptr, &key, nullptr));
    ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"qvlogfile"), sizeof(L"qvlogfile"));
    ::RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kOptionsUserClasses + CString(L"qvlogfile\\shell\\open\\command"),
                                               0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"logview.exe"), sizeof(L"logview.exe"));
    ::RegCloseKey(key);

    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        const CString exe = program.ProgramPath();
        ASSERT_TRUE(SelectPage(program, opened.tree, kAssociationsItem, L"File Associations"));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kAssociateBox, true));
        ASSERT_NO_FATAL_FAILURE(AddExtension(opened.sheet, kAssociateField, kAssociateAdd, L"qvtest"));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kContextMenuBox, true));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kAllFilesChoice, false));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kListedFilesChoice, true));
        ASSERT_NO_FATAL_FAILURE(AddExtension(opened.sheet, kMenuField, kMenuAdd, L".qvlog"));
        Press(opened.sheet, kApplyNow);

        const CString command = L"\"" + exe + L"\" \"%1\"";
        EXPECT_TRUE(qvtest::WaitFor([&] { return ClassDefault(L".qvtest") == L"Quilvern.Document"; }, kWait));
        // The program's own path, in whatever case the system gives it.
        EXPECT_EQ(0, command.CompareNoCase(ClassDefault(L"Quilvern.Document\\shell\\open\\command")));
        EXPECT_EQ(0, command.CompareNoCase(ClassDefault(L"qvlogfile\\shell\\Open With Quilvern\\command")));
        EXPECT_EQ(CString(L"logview.exe"), ClassDefault(L"qvlogfile\\shell\\open\\command"));
        EXPECT_EQ(CString(L"qvlogfile"), ClassDefault(L".qvlog"));

        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kAssociateBox, false));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kContextMenuBox, false));
        Press(opened.sheet, kApplyNow);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !ClassKeyExists(L".qvtest"); }, kWait));
        EXPECT_TRUE(qvtest::WaitFor([&] { return !ClassKeyExists(L"qvlogfile\\shell\\Open With Quilvern"); }, kWait));
        EXPECT_FALSE(ClassKeyExists(L"Quilvern.Document"));
        EXPECT_EQ(CString(L"logview.exe"), ClassDefault(L"qvlogfile\\shell\\open\\command"));
        EXPECT_EQ(CString(L"qvlogfile"), ClassDefault(L".qvlog"));

        // Both again, kept at the close: "quilvern.exe /u" takes everything back.
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kAssociateBox, true));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kContextMenuBox, true));
        Press(opened.sheet, kApplyNow);
        EXPECT_TRUE(qvtest::WaitFor([&] { return ClassKeyExists(L".qvtest"); }, kWait));
        EXPECT_TRUE(qvtest::WaitFor([&] { return ClassKeyExists(L"qvlogfile\\shell\\Open With Quilvern"); }, kWait));
        Press(opened.sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(opened.sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    EXPECT_EQ(0, qvtest::RunQuilvern(L"/u", dir.Path()));
    EXPECT_EQ(std::vector<CString>({L"Software\\Classes\\.qvlog"}), ClassKeys()) << "only the other program's type";
    DeleteClassKey(L".qvlog");
    DeleteClassKey(L"qvlogfile");
    DeleteClassKey(L".qvtest");
    qvtest::ClearProgramState();
}

namespace
{
constexpr int kImportButton = 1310;
constexpr int kExportButton = 1311;
// A button of the shown page, clicked: posted, as the button runs a modal dialog.
void ClickPageButton(HWND sheet, int id)
{
    HWND button = qvtest::FindDescendant(sheet, L"Button", id);
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(::IsWindowEnabled(button));
    ::PostMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
}

// The settings package in the running program, through its file dialogs: Export Settings
// writes the package; line numbers switched on and applied; Import Settings of that package,
// confirmed, gives the exported state back to the open view and the sheet's pages, and the
// sheet stays open.
TEST(OptionsEndToEnd, ExportThenImportThroughTheFileDialogsBringsTheExportedSettingsBack)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    const CString package = dir / L"mine.qvc";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void)\r\n{\r\n\treturn 0;\r\n}\r\n"));
    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        ASSERT_TRUE(SelectPage(program, opened.tree, 0, L"General"));

        ASSERT_NO_FATAL_FAILURE(ClickPageButton(opened.sheet, kExportButton));
        ASSERT_TRUE(qvtest::AnswerFileDialog(opened.pid, L"Save As", package));
        ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(package).size() > 272; }, kWait));
        const std::string exported = qvtest::ReadBytes(package);
        EXPECT_EQ(std::string("\x23\x2F\xA3\x9E", 4), exported.substr(0, 4));

        ASSERT_TRUE(SelectPage(program, opened.tree, 1, L"View"));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kLineNumbersBox, true));
        Press(opened.sheet, kApplyNow);
        ASSERT_TRUE(TextViewShows(program, file, L"linenumbers", L"1"));
        EXPECT_EQ(1u, StoredDword(L"ShowLinesInMargin"));

        ASSERT_TRUE(SelectPage(program, opened.tree, 0, L"General"));
        ASSERT_NO_FATAL_FAILURE(ClickPageButton(opened.sheet, kImportButton));
        ASSERT_TRUE(qvtest::AnswerFileDialog(opened.pid, L"Open", package));
        HWND question = nullptr;
        ASSERT_TRUE(MessageBoxShows(opened.pid, L"All current settings will be lost. Do you want to continue?", &question));
        Press(question, IDYES);

        EXPECT_TRUE(TextViewShows(program, file, L"linenumbers", L"0"));
        EXPECT_NE(1u, StoredDword(L"ShowLinesInMargin"));
        EXPECT_TRUE(::IsWindow(opened.sheet));
        EXPECT_FALSE(qvtest::FindDialogOf(opened.pid, L"Quilvern"));
        ASSERT_TRUE(SelectPage(program, opened.tree, 1, L"View"));
        HWND box = qvtest::FindDescendant(opened.sheet, L"Button", kLineNumbersBox);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(box, BM_GETCHECK, 0, 0));

        Press(opened.sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(opened.sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

// A package whose FTP server record has a user name with line breaks (at the login it would
// send "DELE index.html" of its own): Import Settings refuses it as not valid, and the
// settings stay as they were.
TEST(OptionsEndToEnd, ImportRefusesAPackageWhoseFtpServerWouldSendCommandsOfItsOwn)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    const CString package = dir / L"hostile.qvc";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void);\r\n"));
    const CString key = qvtest::kProgramSettingsKey;
    const std::string reg = qvtest::AnsiBytes(
        L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key + L"]\r\n\"TabSize\"=dword:00000007\r\n\r\n"
        L"[HKEY_CURRENT_USER\\" + key + L"\\FTP\\Home]\r\n\"Address\"=\"127.0.0.1\"\r\n"
        L"\"UserName\"=hex(1):61,6e,6e,61,0d,0a,44,45,4c,45,20,69,6e,64,65,78,2e,68,74,6d,6c,00\r\n\r\n");
    std::string bytes(272, '\0');
    const DWORD magic = 0x9EA32F23, size = static_cast<DWORD>(reg.size()), attributes = FILE_ATTRIBUTE_ARCHIVE;
    memcpy(&bytes[0], &magic, 4);
    memcpy(&bytes[4], &size, 4);
    memcpy(&bytes[8], &attributes, 4);
    memcpy(&bytes[12], "Quilvern.reg", 12);
    ASSERT_TRUE(qvtest::WriteBytes(package, bytes + reg));
    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        const DWORD tabSize = StoredDword(L"TabSize");
        ASSERT_TRUE(SelectPage(program, opened.tree, 0, L"General"));
        ASSERT_NO_FATAL_FAILURE(ClickPageButton(opened.sheet, kImportButton));
        ASSERT_TRUE(qvtest::AnswerFileDialog(opened.pid, L"Open", package));
        HWND question = nullptr;
        ASSERT_TRUE(MessageBoxShows(opened.pid, L"All current settings will be lost. Do you want to continue?", &question));
        Press(question, IDYES);
        HWND refusal = nullptr;
        EXPECT_TRUE(MessageBoxShows(opened.pid, L"The file format is not valid.", &refusal));
        if (refusal)
            Press(refusal, IDOK);
        EXPECT_EQ(tabSize, StoredDword(L"TabSize"));
        HKEY server = nullptr;
        EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, key + L"\\FTP\\Home", 0, KEY_READ, &server));
        if (server)
            ::RegCloseKey(server);

        Press(opened.sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(opened.sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

namespace
{
// The bytes as a REGEDIT4 "hex:" value.
CString HexValue(const void* data, size_t size)
{
    CString text = L"hex:";
    const auto* bytes = static_cast<const BYTE*>(data);
    for (size_t i = 0; i < size; ++i)
        text.AppendFormat(i ? L",%02x" : L"%02x", bytes[i]);
    return text;
}

// A package of the settings that give every input/output, console and find-results pane an
// Arial font, the output panes a red background and the result lists red text.
CString WriteLooksPackage(const CString& path)
{
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_FACE | CFM_COLOR | CFM_BOLD;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 240;
    wcscpy_s(format.szFaceName, L"Arial");
    const COLORREF red = RGB(255, 0, 0);
    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    wcscpy_s(font.lfFaceName, L"Arial");
    const CString key = CString(L"[HKEY_CURRENT_USER\\") + qvtest::kProgramSettingsKey;
    CString reg = L"REGEDIT4\r\n\r\n" + key + L"]\r\n\"CheckUpdate\"=dword:00000000\r\n\r\n" + key + L"\\Output]\r\n";
    for (const wchar_t* pane : {L"Output1", L"Output2", L"Console1", L"Console2"})
        reg += CString(L"\"") + pane + L"_Font\"=" + HexValue(&format, sizeof(format)) + L"\r\n\"" + pane +
               L"_BkColor\"=" + HexValue(&red, sizeof(red)) + L"\r\n";
    reg += L"\r\n" + key + L"\\SearchResult]\r\n";
    for (const wchar_t* pane : {L"SearchResult0", L"SearchResult1"})
        reg += CString(L"\"") + pane + L"_Font\"=" + HexValue(&font, sizeof(font)) + L"\r\n\"" + pane +
               L"_FontColor\"=dword:000000ff\r\n";
    const std::string text = qvtest::AnsiBytes(reg);
    const std::vector<BYTE> package =
        BuildSettingsPackage({{L"Quilvern.reg", FILE_ATTRIBUTE_NORMAL, std::vector<BYTE>(text.begin(), text.end())}});
    EXPECT_TRUE(qvtest::WriteBytes(path, std::string(package.begin(), package.end())));
    return path;
}

// Every input/output, console and find-results pane has its window and shows the font; the
// output panes with that background, the lists with that text colour (COLORREFs in hex).
bool PanesShow(const qvtest::ProbeReport& report, const CString& face, const CString& background,
               const CString& textColor, bool exactly)
{
    const std::vector<qvtest::ProbeRecord> consoles = report.OfKind(L"console");
    const std::vector<qvtest::ProbeRecord> lists = report.OfKind(L"results");
    if (consoles.size() != 4 || lists.size() != 2)
        return false;
    auto matches = [&](const CString& value, const CString& wanted) { return (value == wanted) == exactly; };
    for (const qvtest::ProbeRecord& pane : consoles)
        if (pane.Get(L"font").IsEmpty() || !matches(pane.Get(L"font"), face) ||
            !matches(pane.Get(L"background"), background))
            return false;
    for (const qvtest::ProbeRecord& list : lists)
        if (list.Get(L"font").IsEmpty() || !matches(list.Get(L"font"), face) ||
            !matches(list.Get(L"textcolor"), textColor))
            return false;
    return true;
}
}

// A settings import reaches the looks of the panes that are open: the two input/output panes,
// the two consoles and the two find-results lists show the imported fonts and colours at
// once, while the options sheet stays open.
TEST(OptionsEndToEnd, ASettingsImportGivesTheOpenPanesTheImportedFontsAndColours)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(file, "notes\r\n"));
    const CString package = WriteLooksPackage(dir / L"looks.qvc");
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(qvtest::WaitForDocument(program, file, L"modified", L"0"));
        for (UINT pane : {ID_PANE_OUTPUT_1, ID_PANE_OUTPUT_2, ID_PANE_CONSOLE_1, ID_PANE_CONSOLE_2,
                          ID_PANE_FIND_RESULTS_1, ID_PANE_FIND_RESULTS_2})
            ::PostMessageW(main, WM_COMMAND, pane, 0);
        ASSERT_TRUE(qvtest::WaitForReport(
            program, [](const qvtest::ProbeReport& r) { return PanesShow(r, L"Arial", L"0000FF", L"0000FF", false); },
            kWait))
            << "every pane has its window and none shows the imported looks yet";

        const DWORD pid = program.ProcessId();
        ::PostMessageW(main, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
        HWND sheet = qvtest::WaitForDialogOf(pid, L"Options", kWait);
        ASSERT_NE(nullptr, sheet);
        ASSERT_NO_FATAL_FAILURE(ClickPageButton(sheet, kImportButton));
        ASSERT_TRUE(qvtest::AnswerFileDialog(pid, L"Open", package));
        HWND question = nullptr;
        ASSERT_TRUE(MessageBoxShows(pid, L"All current settings will be lost. Do you want to continue?", &question));
        Press(question, IDYES);

        EXPECT_TRUE(qvtest::WaitForReport(
            program, [](const qvtest::ProbeReport& r) { return PanesShow(r, L"Arial", L"0000FF", L"0000FF", true); },
            kWait));
        EXPECT_TRUE(::IsWindow(sheet));
        Press(sheet, IDOK);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

namespace
{
constexpr int kSavePageItem = 2;
constexpr int kExternalToolsItem = 8;
constexpr int kSaveUntitledBox = 1009;
constexpr int kUntitledFolderField = 1184;
constexpr int kToolsAdd = 1186;
constexpr int kToolDescription = 1142;
constexpr int kToolCommand = 1048;
constexpr int kToolChangeIcon = 1036;
constexpr int kAssociationIcons = 1024;

// A visible dialog of the process other than the ones given, else nullptr after the time.
HWND WaitForOtherDialog(DWORD processId, const std::vector<HWND>& except, DWORD timeoutMs = kWait)
{
    struct SSearch
    {
        DWORD processId;
        const std::vector<HWND>* except;
        HWND found;
    };
    HWND found = nullptr;
    qvtest::WaitFor([&] {
        SSearch search{processId, &except, nullptr};
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<SSearch*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                wchar_t className[32] = {};
                ::GetClassNameW(window, className, _countof(className));
                if (owner != s->processId || !::IsWindowVisible(window) || wcscmp(className, L"#32770") != 0 ||
                    std::find(s->except->begin(), s->except->end(), window) != s->except->end())
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        found = search.found;
        return found != nullptr;
    }, timeoutMs);
    return found;
}

// The texts of a window's children, one a line.
CString ChildTexts(HWND window)
{
    CString all;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            *reinterpret_cast<CString*>(param) += WindowText(child) + L"\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// An edit control's text, asked of its own program (the system keeps no copy of it).
CString FieldText(HWND field)
{
    wchar_t text[MAX_PATH] = {};
    ::SendMessageW(field, WM_GETTEXT, _countof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

bool WaitGone(HWND window)
{
    return qvtest::WaitFor([&] { return !::IsWindow(window) || !::IsWindowVisible(window); }, kWait);
}

CString StoredToolText(LPCWSTR name)
{
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof(text);
    if (::RegGetValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Tools\\0", name, RRF_RT_REG_SZ,
                       nullptr, text, &size) != ERROR_SUCCESS)
        return L"<none>";
    return text;
}
}

// The file fields and the icon picker on the real pages: on Save, a missing folder for
// untitled files is refused with the field's prompt and the sheet stays; the button at the
// field's right end opens the system's folder browser on the typed folder and its choice
// fills the field; on External Tools, a new tool's Change Icon runs the system's icon picker
// on the tool's program, and the choice is stored with the tool.
TEST(OptionsEndToEnd, FolderFieldsBrowseAndRefuseAMissingFolderAndAToolsIconIsPicked)
{
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(file, "notes\r\n"));
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const CString program32 = CString(system) + L"\\notepad.exe";
    {
        qvtest::QuilvernProcess program;
        SOptionsSheet opened;
        ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
        ASSERT_TRUE(SelectPage(program, opened.tree, kSavePageItem, L"Save"));
        ASSERT_NO_FATAL_FAILURE(SetTick(opened.sheet, kSaveUntitledBox, true));
        HWND folder = qvtest::FindDescendant(opened.sheet, L"Edit", kUntitledFolderField);
        ASSERT_NE(nullptr, folder);

        // A missing folder: the prompt, and the sheet stays.
        const CString missing = dir.Path() + L"\\no such folder";
        ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(missing)));
        Press(opened.sheet, IDOK);
        HWND prompt = WaitForOtherDialog(opened.pid, {opened.sheet});
        ASSERT_NE(nullptr, prompt);
        EXPECT_NE(-1, ChildTexts(prompt).Find(L"\"" + missing + L"\" does not exist."))
            << CStringA(ChildTexts(prompt)).GetString();
        Press(prompt, IDOK);
        ASSERT_TRUE(WaitGone(prompt));
        EXPECT_TRUE(::IsWindowVisible(opened.sheet));

        // The button at the field's right end: the browser opens on the typed folder.
        ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(system));
        RECT window{};
        ::GetWindowRect(folder, &window);
        POINT press{window.right - 6, (window.top + window.bottom) / 2};
        POINT release = press;
        ::ScreenToClient(folder, &release);
        ::PostMessageW(folder, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
        ::PostMessageW(folder, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        HWND browser = WaitForOtherDialog(opened.pid, {opened.sheet, prompt});
        ASSERT_NE(nullptr, browser);
        Press(browser, IDOK);
        ASSERT_TRUE(WaitGone(browser));
        EXPECT_TRUE(qvtest::WaitFor([&] { return FieldText(folder).CompareNoCase(system) == 0; }, kWait))
            << CStringA(FieldText(folder)).GetString();

        // File Associations: the large icon box offers the program's sixteen document icons.
        ASSERT_TRUE(SelectPage(program, opened.tree, kAssociationsItem, L"File Associations"));
        HWND icons = qvtest::FindDescendant(opened.sheet, L"ComboBox", kAssociationIcons);
        ASSERT_NE(nullptr, icons);
        EXPECT_EQ(16, ::SendMessageW(icons, CB_GETCOUNT, 0, 0));

        // External Tools: a new tool, its icon picked from its program.
        ASSERT_TRUE(SelectPage(program, opened.tree, kExternalToolsItem, L"External Tools"));
        ASSERT_NO_FATAL_FAILURE(ClickPageButton(opened.sheet, kToolsAdd));
        HWND properties = qvtest::WaitForDialogOf(opened.pid, L"External Tool Properties", kWait);
        ASSERT_NE(nullptr, properties);
        ::SetDlgItemTextW(properties, kToolDescription, L"Iconic");
        ::SetDlgItemTextW(properties, kToolCommand, program32);
        Press(properties, kToolChangeIcon);
        // (Wine's picker may answer OK at once without showing a window.)
        if (HWND picker = WaitForOtherDialog(opened.pid, {opened.sheet, prompt, browser, properties}, 3000))
        {
            Press(picker, IDOK);
            ASSERT_TRUE(WaitGone(picker));
        }
        ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(properties, IDOK)) != FALSE; }, kWait));
        ::PostMessageW(properties, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(properties); }, kWait));
        Press(opened.sheet, IDOK);
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(opened.sheet); }, kWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    EXPECT_EQ(CString(L"Iconic"), StoredToolText(nullptr));
    EXPECT_EQ(0, program32.CompareNoCase(StoredToolText(L"IconFile"))) << CStringA(StoredToolText(L"IconFile")).GetString();
    DWORD index = 0; // not stored: the default, 0
    DWORD size = sizeof(index);
    ::RegGetValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Tools\\0", L"IconIndex",
                   RRF_RT_REG_DWORD, nullptr, &index, &size);
    EXPECT_EQ(0u, index);
    qvtest::ClearProgramState();
}

// The Language page with no pack installed and no language server within reach: the
// program's own language is listed and chosen, it has nothing to update, and Download
// Languages ends with one message that says the list could not be had, and why.
TEST(OptionsEndToEnd, LanguagePageListsTheOwnLanguageAndAFailedDownloadSaysSoOnce)
{
    constexpr int kLanguageRoot = 9;
    constexpr int kLanguageList = 1187;
    constexpr int kDownload = 1614;
    constexpr int kCheckForUpdate = 1030;
    ASSERT_TRUE(StartWithoutUpdateCheck());
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void)\r\n{\r\n}\r\n"));
    qvtest::QuilvernProcess program;
    SOptionsSheet opened;
    ASSERT_NO_FATAL_FAILURE(OpenOptions(program, file, dir.Path(), opened));
    ASSERT_TRUE(SelectPage(program, opened.tree, kLanguageRoot, L"Language"));
    HWND list = qvtest::FindDescendant(opened.sheet, L"SysListView32", kLanguageList);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(1, ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(LVIS_SELECTED, ::SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED));
    // The columns' headings are the page's own texts, none taken over by another area's string.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    std::vector<CString> headings;
    for (int column = 0; column < 4; ++column)
        headings.push_back(HeaderText(header, column, opened.pid));
    EXPECT_EQ((std::vector<CString>{L"Language", L"Version", L"Author", L"Date"}), headings);
    HWND page = ::GetParent(list);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, kCheckForUpdate)));

    Press(page, kDownload);
    HWND box = nullptr;
    CString shown;
    EXPECT_TRUE(qvtest::WaitFor([&] {
        box = qvtest::FindDialogOf(opened.pid, L"Quilvern");
        for (HWND child = box ? ::GetWindow(box, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (WindowText(child).GetLength() > shown.GetLength())
                shown = WindowText(child);
        return box != nullptr && !shown.IsEmpty();
    }, 60000));
    const CString message22 = L"An error occurred while getting the list of languages";
    EXPECT_EQ(message22, shown.Left(message22.GetLength())) << CStringA(shown).GetString();
    EXPECT_GT(shown.GetLength(), message22.GetLength() + 2) << "the reason follows";
    if (box)
        Press(box, IDOK);
    // The download dialog ends with that one message; the sheet has the keyboard again.
    EXPECT_TRUE(qvtest::WaitFor([&] {
        return !qvtest::FindDialogOf(opened.pid, L"Quilvern") && !qvtest::FindDialogOf(opened.pid, L"Download Languages") &&
               ::IsWindowEnabled(opened.sheet);
    }, kWait));
    EXPECT_FALSE(qvtest::FindDialogOf(opened.pid, L"Quilvern"));
    Press(opened.sheet, IDCANCEL);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(opened.sheet); }, kWait));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
    qvtest::ClearProgramState();
}

