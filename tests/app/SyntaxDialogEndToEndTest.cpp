// The syntax dialog in the real program, opened by Properties of the options' Syntax
// Highlight page: a copy of the editor with its syntax folder opens a file of an extension
// nobody claims, the C/C++ definition is given that extension in the dialog, and the
// document takes the definition; a refused entry keeps the dialog open.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/FileUtil.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/syntax/SyntaxFolder.h"
#include "res/resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// Steers the program from another process through window messages and checks it by window texts,
// files and the probe's report. The way leads from OpenSyntaxPage to OpenDialog, then to a text
// set in one of the dialog's editors and a pressed button. Commands that open or end a dialog are
// posted, because a sent one would not return while a modal dialog runs, and the test then waits
// for the visible effect. The program and its syntax folder are copied to a scratch folder first,
// since the dialog rewrites a definition file.
constexpr DWORD kSyntaxWait = 15000;
constexpr int kListId = 30000;
constexpr int kSyntaxPageTreeId = 32494;
// Counted from 0 among the top level items of the options' tree.
constexpr int kSyntaxAppearanceItem = 3;
constexpr int kDefinitionList = 1160;
constexpr int kPropertiesButton = 1162;
// Item numbers of the dialog's tree: the editors' control ids in its list.
constexpr int kDescriptionItem = 3;
constexpr int kExtensionsItem = 4;

std::set<CString> FilesIn(const CString& folder)
{
    std::vector<CString> names;
    ListFiles(folder + L"\\*", names, FALSE);
    // A set makes two listings comparable whatever order the files are found in.
    return std::set<CString>(names.begin(), names.end());
}

bool CopyFolder(const CString& from, const CString& to)
{
    ::CreateDirectoryW(to, nullptr);
    // Stops at the first file that cannot be copied and leaves the earlier copies in place. A
    // folder without files counts as copied.
    for (const CString& name : FilesIn(from))
        if (!::CopyFileW(from + L"\\" + name, to + L"\\" + name, FALSE))
            return false;
    return true;
}

CString SyntaxWindowText(HWND window)
{
    // WM_GETTEXT also fetches the text of a control in another process, which GetWindowText does
    // not. Text beyond 511 characters is cut off.
    wchar_t text[512] = {};
    ::SendMessageW(window, WM_GETTEXT, _countof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// Tools > Options on the Syntax Highlight page; the sheet.
HWND OpenSyntaxPage(qvtest::QuilvernProcess& quilvern)
{
    ::PostMessageW(quilvern.MainWindow(), WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    HWND sheet = qvtest::WaitForDialogOf(quilvern.ProcessId(), L"Options", kSyntaxWait);
    HWND tree = sheet ? ::GetDlgItem(sheet, kSyntaxPageTreeId) : nullptr;
    if (!tree)
        return nullptr;
    // These tree messages pass just handles and flags, no pointers to structures, so they work
    // across the process border.
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int i = 0; i < kSyntaxAppearanceItem && item; ++i)
        item = TreeView_GetNextSibling(tree, item);
    item = item ? TreeView_GetChild(tree, item) : nullptr;
    // Two steps from the first child lead to the third one. If an item is missing on the way, item
    // stays null and the loops stop.
    for (int i = 0; i < 2 && item; ++i)
        item = TreeView_GetNextSibling(tree, item);
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    // The definition list exists once the page has been created, so its appearance tells that the
    // page is ready.
    return qvtest::WaitFor([&] { return qvtest::FindDescendant(sheet, L"SysListView32", kDefinitionList) != nullptr; },
                           kSyntaxWait)
               ? sheet
               : nullptr;
}

// Properties on the page's row (chosen with the keys; -1: the row selected now); the
// definition's dialog and its list window.
HWND OpenDialog(qvtest::QuilvernProcess& quilvern, HWND sheet, int row, HWND* list)
{
    *list = nullptr;
    HWND definitions = qvtest::FindDescendant(sheet, L"SysListView32", kDefinitionList);
    if (!definitions)
        return nullptr;
    // Sent, not posted: straight to the list, past the sheet's dialog keys.
    if (row >= 0)
        ::SendMessageW(definitions, WM_KEYDOWN, VK_HOME, 0);
    // Home goes to row 0 and each Down one row further, so row 2 takes two of them.
    for (int i = 0; i < row; ++i)
        ::SendMessageW(definitions, WM_KEYDOWN, VK_DOWN, 0);
    HWND page = ::GetParent(definitions);
    ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(kPropertiesButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(page, kPropertiesButton)));
    HWND dialog = qvtest::WaitForDialogOf(quilvern.ProcessId(), L"Programming Language Configuration", kSyntaxWait);
    // The list is not a direct child of the dialog, so each child is asked for it in turn. *list
    // stays null when none has it, which the caller has to check.
    if (dialog)
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child && !*list; child = ::GetWindow(child, GW_HWNDNEXT))
            *list = ::GetDlgItem(child, kListId); // the tree holds the list
    return dialog;
}

// Whether a message box of the process shows the text.
bool SyntaxMessageBoxShows(DWORD processId, const CString& text, HWND* box)
{
    // The search is repeated as a whole, since the box may be found before its texts are there.
    // *box is set even when the text does not match.
    return qvtest::WaitFor([&] {
        *box = qvtest::FindDialogOf(processId, L"Quilvern");
        if (!*box)
            return false;
        bool found = false;
        for (HWND child = ::GetWindow(*box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            found = found || SyntaxWindowText(child) == text;
        return found;
    }, kSyntaxWait);
}

// Posts the notification a click would cause and returns before it is handled, so callers have to
// wait for the effect.
void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
}

TEST(SyntaxDialogEndToEnd, AnExtensionAddedInTheDialogColoursTheOpenDocument)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    const CString program = dir / L"quilvern.exe";
    // This is the path of the executable itself; the folder is cut from it below, up to and
    // including the last backslash.
    const CString programFolder = qvtest::QuilvernProcess::ProgramPath();
    ASSERT_TRUE(::CopyFileW(programFolder, program, FALSE));
    const CString syntax = dir / L"syntax";
    ASSERT_TRUE(CopyFolder(programFolder.Left(programFolder.ReverseFind(L'\\') + 1) + L"syntax", syntax));
    // Compared again after saving, to show that the dialog neither leaves an extra file behind nor
    // removes one.
    const std::set<CString> filesBefore = FilesIn(syntax);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"t.qvtest", "int main() { return 0; }\r\n"));

    // Applies to the test's own process, so that LoadFromFile reads the copied folder. The running
    // program is a separate process and is not reached by this.
    OverrideSyntaxFolder(syntax);
    CSyntaxColoring original;
    ASSERT_TRUE(original.LoadFromFile(L"cpp.syn"));

    qvtest::QuilvernProcess quilvern;
    quilvern.SetProgram(program);
    ASSERT_TRUE(quilvern.Start(L"t.qvtest", dir.Path()));
    ASSERT_NE(nullptr, quilvern.WaitUntilStarted());
    qvtest::ProbeReport report = quilvern.Probe();
    const qvtest::ProbeRecord* document = report.Find(L"document", L"path", dir / L"t.qvtest");
    ASSERT_NE(nullptr, document);
    // No definition claims the extension yet, so the change seen later must come from the dialog.
    EXPECT_EQ(CString(), document->Get(L"syntax"));
    const qvtest::ProbeRecord* cpp = report.Find(L"syntax", L"description", L"C/C++");
    ASSERT_NE(nullptr, cpp);
    EXPECT_EQ(CString(L"cpp.syn"), cpp->Get(L"file"));
    // The page lists the definitions sorted by description.
    int row = 0;
    // Counts the descriptions that sort before "C/C++": with two of them the row is 2. The
    // comparison has to order the names as the page does.
    for (const qvtest::ProbeRecord& definition : report.OfKind(L"syntax"))
        if (::lstrcmpW(definition.Get(L"description"), L"C/C++") < 0)
            ++row;

    HWND sheet = OpenSyntaxPage(quilvern);
    ASSERT_NE(nullptr, sheet);
    HWND list = nullptr;
    HWND dialog = OpenDialog(quilvern, sheet, row, &list);
    ASSERT_NE(nullptr, dialog);
    ASSERT_NE(nullptr, list);
    HWND extensions = ::GetDlgItem(list, kExtensionsItem);
    // Also proves that the right row was opened, before anything in it is overwritten.
    ASSERT_EQ(original.m_strExtensions, SyntaxWindowText(extensions));
    // The extensions are separated by commas, so "c,cpp" would become "c,cpp,qvtest".
    const CString wanted = original.m_strExtensions + L",qvtest";
    ::SendMessageW(extensions, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wanted.GetString()));
    PressButton(dialog, IDOK);
    // OK was only posted, so reports are fetched until the open document has taken the definition,
    // without being reopened.
    EXPECT_TRUE(qvtest::WaitForReport(quilvern, [&](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* doc = r.Find(L"document", L"path", dir / L"t.qvtest");
        return doc && doc->Get(L"syntax") == L"C/C++";
    }, kSyntaxWait));

    CSyntaxColoring saved;
    ASSERT_TRUE(saved.LoadFromFile(L"cpp.syn"));
    EXPECT_EQ(wanted, saved.m_strExtensions);
    original.m_strExtensions = wanted;
    // The remaining fields must match the definition loaded before the dialog opened: saving one
    // changed field may not lose the others.
    EXPECT_EQ(original.m_strDescription, saved.m_strDescription);
    EXPECT_EQ(original.m_aKeywords[0], saved.m_aKeywords[0]);
    EXPECT_EQ(original.m_aKeywords[1], saved.m_aKeywords[1]);
    EXPECT_EQ(original.m_strBlockCommentStart, saved.m_strBlockCommentStart);
    EXPECT_EQ(original.m_strLineComment, saved.m_strLineComment);
    EXPECT_EQ(original.m_strPreprocessor, saved.m_strPreprocessor);
    EXPECT_EQ(original.m_nCommentColumn, saved.m_nCommentColumn);
    EXPECT_EQ(original.m_bMatchCase, saved.m_bMatchCase);
    EXPECT_EQ(filesBefore, FilesIn(syntax));
    // Kept for an exact comparison after the refused entry and Cancel.
    const std::string savedBytes = qvtest::ReadBytes(syntax + L"\\cpp.syn");

    // An emptied description is refused and the dialog stays; Cancel then keeps the file.
    dialog = OpenDialog(quilvern, sheet, -1, &list);
    ASSERT_NE(nullptr, dialog);
    ::SendMessageW(::GetDlgItem(list, kDescriptionItem), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    PressButton(dialog, IDOK);
    HWND box = nullptr;
    EXPECT_TRUE(SyntaxMessageBoxShows(quilvern.ProcessId(), L"Language Description hasn't been typed.", &box));
    // A box with the wrong text is dismissed too, so that the dialog behind it can go on.
    if (box)
        PressButton(box, IDOK);
    // The box has to be gone before the next check, which shows that the refusal left the dialog
    // open.
    EXPECT_TRUE(qvtest::WaitFor([&] { return !qvtest::FindDialogOf(quilvern.ProcessId(), L"Quilvern"); }, kSyntaxWait));
    EXPECT_TRUE(::IsWindow(dialog));
    PressButton(dialog, IDCANCEL);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }, kSyntaxWait));
    EXPECT_EQ(savedBytes, qvtest::ReadBytes(syntax + L"\\cpp.syn"));
    PressButton(sheet, IDCANCEL);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kSyntaxWait));

    quilvern.Close();
    EXPECT_EQ(0, quilvern.WaitForExit());
    // The override lasts for the whole test process, so it is removed before other tests run.
    OverrideSyntaxFolder(nullptr);
    qvtest::ClearProgramState();
}
