// The real program under Wine with the probe's tree sheet: the pages as a tree with the
// three "Appearance" pages under one node, selection by the tree's own messages showing a
// page or only a node's band, and Cancel closing the sheet while the editor runs on.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kPageTreeId = 32494;

// An empty record stands in when the report holds no sheet, so the polling lambdas can call Get at
// once, before the sheet is up or after it has closed.
qvtest::ProbeRecord SheetLine(const qvtest::ProbeReport& report)
{
    const std::vector<qvtest::ProbeRecord> lines = report.OfKind(L"sheet");
    return lines.empty() ? qvtest::ProbeRecord() : lines.front();
}
}

TEST(TreeSheetEndToEnd, TheProbeSheetShowsPagesAsATree)
{
    // A failed ASSERT returns before the clear at the end, so this one also removes what an
    // earlier run left behind.
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    // Declared after dir, so on an early return it is destroyed before the folder it was started
    // in.
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    const DWORD pid = ::GetProcessId(program.Process());
    // Registering the same string gives the same message number in both processes. SendMessage
    // returns only once the main window has answered, and 1 is the answer expected here.
    ASSERT_EQ(1, ::SendMessageW(main, ::RegisterWindowMessageW(L"QuilvernProbeTreeSheet"), 0, 0));
    HWND sheet = qvtest::WaitForDialogOf(pid, L"Options", 15000);
    ASSERT_NE(nullptr, sheet);
    HWND tree = ::GetDlgItem(sheet, kPageTreeId);
    ASSERT_NE(nullptr, tree);

    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(
        program, [](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == L"General"; });
    EXPECT_EQ(L"0", SheetLine(report).Get(L"active"));
    EXPECT_EQ(L"0", SheetLine(report).Get(L"tabs"));
    struct Item
    {
        const wchar_t* path;
        const wchar_t* page;
        const wchar_t* level;
        const wchar_t* expanded;
    };
    // The rows stand in tree order, a parent before its children. Page -1 marks a node without a
    // page, so row 5, "Text Editor", is page 4.
    const Item expected[] = {{L"General", L"0", L"0", L"0"},
                             {L"View", L"1", L"0", L"0"},
                             {L"Save", L"2", L"0", L"0"},
                             {L"Appearance", L"-1", L"0", L"1"},
                             {L"Appearance::Syntax Highlight", L"3", L"1", L"0"},
                             {L"Appearance::Text Editor", L"4", L"1", L"0"},
                             {L"Appearance::Hexadecimal Editor", L"5", L"1", L"0"}};
    const std::vector<qvtest::ProbeRecord> items = report.OfKind(L"sheetitem");
    // Must stop the test on a mismatch: the loop indexes expected by the reported count.
    ASSERT_EQ(_countof(expected), items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ(expected[i].path, items[i].Get(L"path"));
        EXPECT_EQ(expected[i].page, items[i].Get(L"page"));
        EXPECT_EQ(expected[i].level, items[i].Get(L"level"));
        EXPECT_EQ(expected[i].expanded, items[i].Get(L"expanded"));
        EXPECT_EQ(i == 0 ? L"1" : L"0", items[i].Get(L"selected"));
    }

    // The tree's own messages: "Appearance" is the fourth root item, "Text Editor" its second
    // child.
    HTREEITEM appearance = TreeView_GetRoot(tree);
    // Three steps from the root item "General" pass "View" and "Save" and end on "Appearance"; a
    // missing sibling ends the walk early with null.
    for (int i = 0; i < 3 && appearance; ++i)
        appearance = TreeView_GetNextSibling(tree, appearance);
    ASSERT_NE(nullptr, appearance);
    // The first child is "Syntax Highlight", its next sibling "Text Editor".
    HTREEITEM textEditor = TreeView_GetNextSibling(tree, TreeView_GetChild(tree, appearance));
    ASSERT_NE(nullptr, textEditor);
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(textEditor));
    report = qvtest::WaitForMatchingReport(
        program, [](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == L"Text Editor"; });
    // The page's number, not its row in the tree.
    EXPECT_EQ(L"4", SheetLine(report).Get(L"active"));
    EXPECT_EQ(L"Text Editor", SheetLine(report).Get(L"band"));

    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(appearance));
    report = qvtest::WaitForMatchingReport(
        program, [](const qvtest::ProbeReport& r) { return SheetLine(r).Get(L"band") == L"Appearance"; });
    // The node has no page of its own, so none is active while the band shows its caption.
    EXPECT_EQ(L"-1", SheetLine(report).Get(L"active"));
    EXPECT_EQ(L"Appearance", SheetLine(report).Get(L"band"));

    // Cancel closes the sheet; the editor runs on and answers the probe.
    ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(sheet, IDCANCEL)));
    // The click was posted, not sent, so the sheet may still exist here.
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }));
    report = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) { return r.OfKind(L"sheet").empty(); });
    EXPECT_TRUE(report.OfKind(L"sheet").empty());
    EXPECT_FALSE(report.OfKind(L"document").empty());

    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
    // Runs after the wait for the exit, so that settings stored while closing are removed too.
    qvtest::ClearProgramState();
}
