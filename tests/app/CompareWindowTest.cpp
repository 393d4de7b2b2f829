// The comparison window on the program's real template, in hidden frames: comparisons of
// small file and folder pairs (results, fillers, numbers, colours painted into a memory
// bitmap, block values), the navigation between change blocks and the count of changes, the
// sides' loads (copies of open documents, drops, the placeholder, the browse menu) and the
// side views' scrolling, carets, margins, commands (no editing command on a side) and tab
// texts.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "compare/DiffChildFrame.h"
#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/DiffTextView.h"
#include "compare/DiffView.h"
#include "compare/FilePartition.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/gdi/Gdi.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "kit/Control.h"
#include "kit/PopupBar.h"
#include "kit/res/DockingRes.h"
#include "kit/KitMessages.h"
#include "res/resource.h"

#include <shlobj.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace apptest
{
namespace
{
class CompareWindowTest : public ShellTest
{
protected:
    CDiffDoc* NewComparison()
    {
        CDiffDoc* doc = CDiffDoc::OpenNew(*app.m_pDiffDocTemplate);
        EXPECT_NE(nullptr, doc);
        if (CDiffView* form = FormOf(doc))
            form->GetParentFrame()->MoveWindow(0, 0, 900, 600);
        return doc;
    }
    static CDiffView* FormOf(CDiffDoc* doc)
    {
        return doc && !doc->GetViews().empty() ? dynamic_cast<CDiffView*>(doc->GetViews().front()) : nullptr;
    }
    static CDiffTextView* Side(CDiffDoc* doc, BOOL right)
    {
        CDiffView* form = FormOf(doc);
        return form ? (right ? form->GetRightView() : form->GetLeftView()) : nullptr;
    }
    // The boxes name the paths and F5 runs.
    static void Compare(CDiffDoc* doc, const CString& left, const CString& right)
    {
        CDiffView* form = FormOf(doc);
        ASSERT_NE(nullptr, form);
        form->GetBox(FALSE).SetWindowText(left);
        form->GetBox(TRUE).SetWindowText(right);
        form->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    }
    CDiffDoc* CompareTexts(const std::string& left, const std::string& right)
    {
        CDiffDoc* doc = NewComparison();
        Compare(doc, MakeFile(L"a.txt", left), MakeFile(L"b.txt", right));
        return doc;
    }
    // The side's lines joined by "|".
    static CString Text(CDiffTextDoc* side)
    {
        CString text;
        CCrystalTextBuffer* buffer = side->GetTextBuffer();
        for (int line = 0; line < buffer->GetLineCount(); ++line)
            text += (line ? L"|" : L"") + CString(buffer->GetLineText(line), buffer->GetLineLength(line));
        return text;
    }
    // The statuses of a result as digits; "-" without one.
    static std::string Statuses(const CFilePartition* result)
    {
        if (!result)
            return "-";
        std::string digits;
        for (int row = 0; row < result->GetLineCount(); ++row)
            digits += static_cast<char>('0' + result->GetStatus(row));
        return digits;
    }
    static CString Position(CDiffTextView* view)
    {
        CTestCmdUI state;
        state.m_nID = ID_INDICATOR_POSITION;
        state.DoUpdate(view, FALSE);
        return state.m_strText;
    }
    static BOOL Enabled(CCmdTarget* target, UINT id)
    {
        CTestCmdUI state;
        state.m_nID = id;
        state.DoUpdate(target, FALSE);
        return state.m_bEnabled;
    }
    static CString TabText(CWnd* frame, UINT message)
    {
        return reinterpret_cast<LPCWSTR>(frame->SendMessage(message));
    }
};

// A side view painted into a bitmap of its client size.
class Picture
{
public:
    explicit Picture(CDiffTextView* view) : m_view(view)
    {
        view->GetClientRect(&m_client);
        CClientDC screen(view);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, m_client.Width(), m_client.Height());
        m_select = std::make_unique<CSelectObject>(m_dc, m_bitmap);
        static_cast<CCrystalTextView*>(view)->OnDraw(&m_dc); // public on the text view
    }
    // The background near the right edge of a row, past its text.
    COLORREF RowBackground(int row) const
    {
        const int height = m_view->GetLineHeight();
        return m_dc.GetPixel(m_client.right - 30, row * height + height / 2);
    }

private:
    CDiffTextView* m_view;
    CRect m_client;
    CDC m_dc;
    CBitmap m_bitmap;
    std::unique_ptr<CSelectObject> m_select;
};
}

TEST_F(CompareWindowTest, IdenticalFilesAreAnsweredAndKeepTheirTextsAlsoAfterAComparisonWithDifferences)
{
    CDiffDoc* doc = CompareTexts("one\r\ntwo\r\n", "one\r\nTWO\r\n");
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(1, doc->m_nFirstBlockEnd);
    EXPECT_EQ(1, doc->m_nLastBlockStart);

    // The right file becomes a copy of the left: F5 loads both again and finds no change.
    app.answers.push_back(IDOK);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "one\r\ntwo\r\n"));
    FormOf(doc)->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(L"Files are identical."), app.prompts[0]);
    EXPECT_EQ(-1, doc->m_nFirstBlockEnd);
    EXPECT_EQ(-1, doc->m_nLastBlockStart);
    EXPECT_EQ(CString(L"one|two"), Text(doc->GetLeft()));
    EXPECT_EQ(CString(L"one|two"), Text(doc->GetRight()));
    const COLORREF normal = Picture(Side(doc, FALSE)).RowBackground(1);
    EXPECT_EQ(normal, Picture(Side(doc, FALSE)).RowBackground(0));
    EXPECT_NE(CDiffTextView::kChangedColour, normal);
}

TEST_F(CompareWindowTest, TwoAddedLinesGiveFacingFillersAndTheLeftNumbersSkipThem)
{
    CDiffDoc* doc = CompareTexts("a\r\nb\r\nc\r\n", "a\r\nX\r\nY\r\nb\r\nc\r\n");
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(CString(L"a|||b|c"), Text(doc->GetLeft()));
    EXPECT_EQ(CString(L"a|X|Y|b|c"), Text(doc->GetRight()));
    EXPECT_EQ("02200", Statuses(doc->GetRight()->m_pResult));
    EXPECT_EQ(2, doc->m_nFirstBlockEnd);
    EXPECT_EQ(1, doc->m_nLastBlockStart);

    CDiffTextView* left = Side(doc, FALSE);
    CDiffTextView* right = Side(doc, TRUE);
    const int realLines[] = {0, 1, 1, 1, 2};
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ(realLines[row], left->GetRealLineIndex(row)) << row;
        EXPECT_EQ(row == 1 || row == 2, !!left->IsFillerRow(row)) << row;
        EXPECT_EQ(row, right->GetRealLineIndex(row)) << row;
    }
    left->SetCaretTextPos(CPoint(0, 4));
    EXPECT_EQ(0, Position(left).Find(L"Ln 3 / 5,")) << CStringA(Position(left)).GetString();
    // The twin's caret follows to the start of the same row.
    EXPECT_EQ(CPoint(0, 4), right->GetCaretTextPos());
    // Nothing of the fillers shows as an edit, and the sides stay read-only and unmodified.
    for (CDiffTextDoc* side : {doc->GetLeft(), doc->GetRight()})
    {
        EXPECT_FALSE(side->GetTextBuffer()->HasMarkedLines(FALSE));
        EXPECT_FALSE(side->GetTextBuffer()->IsModified());
        EXPECT_TRUE(side->GetTextBuffer()->IsReadOnly());
        EXPECT_FALSE(side->GetTextBuffer()->CanUndo());
    }
}

// The views count a side's text when it loads and follow the rewrite: their scroll ranges hold
// every row, filler rows included, and the widest line. The placeholder's hint is plain text; a
// loaded side takes its file type's colouring.
TEST_F(CompareWindowTest, ScrollRangesFollowTheLoadAndTheRewriteAndOnlyFilesAreColoured)
{
    CDiffDoc* doc = NewComparison();
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pSyntaxColoring);
    // 101 lines, the last 300 characters wide; the right side has two more lines in the middle.
    std::string leftText;
    std::string rightText;
    for (int i = 0; i < 100; ++i)
    {
        const std::string line = "int line" + std::to_string(i) + ";\r\n";
        leftText += line;
        rightText += (i == 50 ? "int added1;\r\nint added2;\r\n" : "") + line;
    }
    leftText += std::string(300, 'x') + "\r\n";
    rightText += std::string(300, 'x') + "\r\n";
    const CString left = MakeFile(L"a.cpp", leftText);
    doc->GetLeft()->OnOpenDocument(left);
    EXPECT_EQ(CDocumentHost::Current().FindSyntaxColoring(left), doc->GetLeft()->m_pSyntaxColoring);
    const auto range = [&doc](BOOL right, int bar) {
        SCROLLINFO info{sizeof(info), SIF_RANGE};
        Side(doc, right)->GetScrollInfo(bar, &info);
        return info.nMax;
    };
    EXPECT_EQ(100, range(FALSE, SB_VERT));
    EXPECT_EQ(299, range(FALSE, SB_HORZ));

    Compare(doc, left, MakeFile(L"b.cpp", rightText));
    EXPECT_EQ(103, doc->GetLeft()->GetTextBuffer()->GetLineCount());
    for (BOOL right : {FALSE, TRUE})
    {
        EXPECT_EQ(102, range(right, SB_VERT)) << right;
        EXPECT_EQ(299, range(right, SB_HORZ)) << right;
    }
}

TEST_F(CompareWindowTest, RowsArePaintedInTheColourOfTheirStatusAndFillersStayPlain)
{
    CDiffDoc* doc = CompareTexts("keep\r\nold\r\ndrop\r\nend", "keep\r\nnew\r\nend\r\nmore");
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ("01300", Statuses(doc->GetLeft()->m_pResult));
    EXPECT_EQ("01002", Statuses(doc->GetRight()->m_pResult));
    const Picture left(Side(doc, FALSE));
    const Picture right(Side(doc, TRUE));
    const COLORREF normal = left.RowBackground(0);
    const COLORREF expectedLeft[] = {normal, CDiffTextView::kChangedColour, CDiffTextView::kDeletedColour, normal, normal};
    const COLORREF expectedRight[] = {normal, CDiffTextView::kChangedColour, normal, normal, CDiffTextView::kAddedColour};
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ(expectedLeft[row], left.RowBackground(row)) << row;
        EXPECT_EQ(expectedRight[row], right.RowBackground(row)) << row;
    }
    EXPECT_EQ(1, doc->m_nFirstBlockEnd);
    EXPECT_EQ(4, doc->m_nLastBlockStart);
}

TEST_F(CompareWindowTest, BlockValuesMarkTheEndOfTheFirstAndTheStartOfTheLastBlock)
{
    const struct
    {
        const char* left;
        const char* right;
        int firstEnd;
        int lastStart;
    } cases[] = {
        {"x\r\ny\r\nz", "x\r\nY\r\nz", 1, 1},                       // one changed row
        {"a\r\nb\r\nc\r\nd", "A\r\nB\r\nc\r\nD", 1, 3},             // two blocks
        {"a\r\nb", "a\r\nb\r\nc\r\nd", 3, 2},                       // added at the end: no unchanged row after
        {"a\r\nb\r\nc", "b\r\nc", 0, 0},                            // deleted at the start
    };
    for (const auto& c : cases)
    {
        CDiffDoc* doc = CompareTexts(c.left, c.right);
        ASSERT_NE(nullptr, doc);
        EXPECT_EQ(c.firstEnd, doc->m_nFirstBlockEnd) << c.left << " / " << c.right;
        EXPECT_EQ(c.lastStart, doc->m_nLastBlockStart) << c.left << " / " << c.right;
        doc->OnCloseDocument();
    }
}

TEST_F(CompareWindowTest, FoldersCompareAsRowsAndAFolderAgainstAFileAsTexts)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"left", nullptr));
    ASSERT_TRUE(::CreateDirectoryW(dir / L"right", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"left\\same.txt", "s"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"right\\same.txt", "s"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"left\\only.txt", "o"));

    CDiffDoc* doc = NewComparison();
    Compare(doc, dir / L"left", dir / L"right");
    // Both buffers hold the rows of the folder comparison, each ended by a line break.
    ASSERT_NE(nullptr, doc->GetLeft()->m_pResult);
    CCrystalTextBuffer* left = doc->GetLeft()->GetTextBuffer();
    CCrystalTextBuffer* right = doc->GetRight()->GetTextBuffer();
    ASSERT_EQ(doc->GetLeft()->m_pResult->GetLineCount() + 1, left->GetLineCount());
    EXPECT_EQ(left->GetLineCount(), right->GetLineCount());
    EXPECT_EQ(0, left->GetLineLength(left->GetLineCount() - 1));
    EXPECT_NE(-1, Text(doc->GetLeft()).Find(L"only.txt"));
    EXPECT_NE(std::string::npos, Statuses(doc->GetLeft()->m_pResult).find('2'));
    EXPECT_EQ(CString(L"left <-> right"), doc->GetTitle());

    // A folder against a file: the listing against the file's lines.
    CDiffDoc* mixed = NewComparison();
    Compare(mixed, dir / L"left", MakeFile(L"list.txt", "nothing alike\r\n"));
    ASSERT_NE(nullptr, mixed->GetLeft()->m_pResult);
    EXPECT_NE(-1, Text(mixed->GetLeft()).Find(L"only.txt"));
    EXPECT_NE(-1, Text(mixed->GetRight()).Find(L"nothing alike"));
}

TEST_F(CompareWindowTest, NextAndPreviousChangeMoveBothCaretsBetweenBlocks)
{
    // Rows: 0 same, 1-2 changed, 3 same, 4 deleted, 5 same, 6 added.
    CDiffDoc* doc = CompareTexts("s\r\na\r\nb\r\ns\r\nd\r\nt\r\n", "s\r\nA\r\nB\r\ns\r\nt\r\nn\r\n");
    ASSERT_NE(nullptr, doc);
    CDiffView* form = FormOf(doc);
    CDiffTextView* left = Side(doc, FALSE);
    CDiffTextView* right = Side(doc, TRUE);
    // Each stop of the navigation is one change; the form names the one the caret is in.
    const struct
    {
        int from;
        BOOL forward;
        int to;
        const wchar_t* summary;
    } cases[] = {
        {0, TRUE, 1, L"Change 1 of 3"},  // into the first block
        {1, TRUE, 4, L"Change 2 of 3"},  // inside a block, the rest of it is skipped
        {2, TRUE, 4, L"Change 2 of 3"},
        {4, TRUE, 6, L"Change 3 of 3"},  // from the left side's block to the right side's
        {6, TRUE, 6, L"Change 3 of 3"},  // no block below: nothing moves
        {6, FALSE, 4, L"Change 2 of 3"}, // the last row of the block above
        {5, FALSE, 4, L"Change 2 of 3"},
        {4, FALSE, 2, L"Change 1 of 3"},
        {2, FALSE, 2, L"Change 1 of 3"}, // inside the first block: nothing above it
    };
    for (const auto& c : cases)
    {
        left->SetCaretTextPos(CPoint(0, c.from));
        right->SetCaretTextPos(CPoint(0, c.from));
        form->SendMessage(WM_COMMAND, c.forward ? ID_COMPARE_NEXT_CHANGE : ID_COMPARE_PREV_CHANGE);
        EXPECT_EQ(c.to, left->GetCaretTextPos().y) << c.from << (c.forward ? " down" : " up");
        EXPECT_EQ(c.to, right->GetCaretTextPos().y) << c.from << (c.forward ? " down" : " up");
        EXPECT_EQ(CString(c.summary), form->DescribeChanges()) << c.from << (c.forward ? " down" : " up");
    }
    // Between changes the form tells how many there are.
    left->SetCaretTextPos(CPoint(0, 3));
    right->SetCaretTextPos(CPoint(0, 3));
    left->SetFocus();
    EXPECT_EQ(CString(L"3 changes"), form->DescribeChanges());
}

TEST_F(CompareWindowTest, TheButtonsFollowTheBoxesTheResultsAndTheCaret)
{
    CDiffDoc* doc = NewComparison();
    CDiffView* form = FormOf(doc);
    ASSERT_NE(nullptr, form);
    const auto enabled = [form](UINT id) {
        form->UpdateButtons();
        return !!::IsWindowEnabled(::GetDlgItem(form->m_hWnd, id));
    };
    EXPECT_FALSE(enabled(IDOK)); // "File 1" and "File 2" name nothing
    form->GetBox(FALSE).SetWindowText(MakeFile(L"a.txt", "x\r\ny\r\nz\r\n"));
    form->GetBox(TRUE).SetWindowText(dir / L"missing.txt");
    EXPECT_FALSE(enabled(IDOK));
    form->SendMessage(WM_COMMAND, ID_COMPARE_NOW); // F5 does nothing either
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pSource);

    form->GetBox(TRUE).SetWindowText(MakeFile(L"b.txt", "x\r\nY\r\nz\r\n"));
    EXPECT_TRUE(enabled(IDOK));
    form->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    Side(doc, FALSE)->SetCaretTextPos(CPoint(0, 0));
    EXPECT_TRUE(enabled(IDC_COMPARE_NEXT));
    EXPECT_FALSE(enabled(IDC_COMPARE_PREVIOUS));
    Side(doc, FALSE)->SetCaretTextPos(CPoint(0, 2));
    EXPECT_FALSE(enabled(IDC_COMPARE_NEXT));
    EXPECT_TRUE(enabled(IDC_COMPARE_PREVIOUS));

    // No difference: both stay off.
    app.answers.push_back(IDOK);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "x\r\ny\r\nz\r\n"));
    form->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    Side(doc, FALSE)->SetCaretTextPos(CPoint(0, 0));
    EXPECT_FALSE(enabled(IDC_COMPARE_NEXT));
    EXPECT_FALSE(enabled(IDC_COMPARE_PREVIOUS));
}

TEST_F(CompareWindowTest, ASideCopiesAnOpenDocumentAndReloadsItsFileOnceThatDocumentIsClosed)
{
    CTextEditDoc* open = OpenModified(L"a.txt", L"typed ");
    ASSERT_NE(nullptr, open);
    const CString path = open->GetPathName();
    CDiffDoc* doc = NewComparison();
    CDiffView* form = FormOf(doc);
    const std::vector<CTextEditDoc*> documents = CDiffView::GetOpenTextDocuments();
    ASSERT_EQ(1u, documents.size());
    form->OpenDocumentIntoSide(TRUE, 0);
    EXPECT_EQ(CString(L"typed text"), Text(doc->GetRight()));
    CString box;
    form->GetBox(TRUE).GetWindowText(box);
    EXPECT_EQ(path, box);

    form->GetBox(FALSE).SetWindowText(path);
    form->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    EXPECT_EQ("1", Statuses(doc->GetRight()->m_pResult));

    // The copied document goes: the next F5 reads its file, and nothing is left pointing at it.
    open->OnCloseDocument();
    app.answers.push_back(IDOK);
    form->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    EXPECT_EQ(nullptr, doc->GetRight()->m_pCopyFrom);
    EXPECT_EQ(CString(L"text"), Text(doc->GetRight()));
    ASSERT_EQ(1u, app.prompts.size());
}

TEST_F(CompareWindowTest, ACopyOfAnUntitledDocumentKeepsItsTextWhenTheDocumentCloses)
{
    auto* untitled = dynamic_cast<CTextEditDoc*>(app.m_pTextDocTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, untitled);
    Type(untitled, L"draft");
    CDiffDoc* doc = NewComparison();
    FormOf(doc)->OpenDocumentIntoSide(FALSE, 0);
    EXPECT_EQ(untitled->GetTitle(), doc->GetLeft()->GetPathName());
    EXPECT_EQ(untitled->GetTitle(), doc->GetLeft()->GetTextBuffer()->GetPath());
    untitled->OnCloseDocument();
    EXPECT_TRUE(doc->GetLeft()->OnOpenDocument(doc->GetLeft()->GetPathName()));
    EXPECT_EQ(CString(L"draft"), Text(doc->GetLeft()));
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pCopyFrom);
}

TEST_F(CompareWindowTest, CompareChangesShowsTheUnsavedEditAndStopsWhenTheFileIsGone)
{
    CTextEditDoc* open = OpenModified(L"a.txt", L"new ");
    ASSERT_NE(nullptr, open);
    EXPECT_TRUE(CDiffDoc::CanCompareChanges(open));
    CDiffDoc* doc = CDiffDoc::OpenChanges(*app.m_pDiffDocTemplate, *open);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ("1", Statuses(doc->GetLeft()->m_pResult));
    EXPECT_EQ(CString(L"new text"), Text(doc->GetRight()));

    // The file went away: the load says so and nothing is compared.
    ASSERT_TRUE(::DeleteFileW(open->GetPathName()));
    app.answers.push_back(IDOK);
    CDiffDoc* failed = CDiffDoc::OpenChanges(*app.m_pDiffDocTemplate, *open);
    ASSERT_NE(nullptr, failed);
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(nullptr, failed->GetLeft()->m_pResult);
    EXPECT_EQ(nullptr, failed->GetLeft()->m_pSource);
    EXPECT_EQ(CDiffDoc::CompareResult::NotCompared, failed->Compare());
}

TEST_F(CompareWindowTest, ADroppedFileLoadsIntoItsSideAndTheTwinShowsItsOwnTextAgain)
{
    CDiffDoc* doc = CompareTexts("a\r\nb\r\n", "a\r\nX\r\nb\r\n");
    ASSERT_NE(nullptr, doc);
    // A path longer than MAX_PATH is taken whole.
    CString folder = L"\\\\?\\" + dir.Path();
    while (folder.GetLength() < 290)
    {
        folder += L"\\deeper-folder-name";
        ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    }
    const CString path = folder + L"\\dropped.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "dropped\r\n"));
    ASSERT_GT(path.GetLength(), 300 - 20);

    const size_t bytes = sizeof(DROPFILES) + (path.GetLength() + 2) * sizeof(wchar_t);
    HGLOBAL drop = ::GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(::GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    wcscpy(reinterpret_cast<wchar_t*>(files + 1), path);
    ::GlobalUnlock(drop);
    Side(doc, FALSE)->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));

    // The twin read its file again, without the fillers of the old comparison, and the new
    // pair was compared at once.
    EXPECT_EQ(path, doc->GetLeft()->GetPathName());
    EXPECT_EQ(CString(L"dropped||"), Text(doc->GetLeft()));
    EXPECT_EQ(CString(L"a|X|b"), Text(doc->GetRight()));
    EXPECT_EQ("100", Statuses(doc->GetLeft()->m_pResult));
    EXPECT_EQ("122", Statuses(doc->GetRight()->m_pResult));
}

// The user sets the sides one by one, by a typed path and Enter, by the box's list or by the
// browse menu's file: once both are set they are compared, without F5. A path that cannot be
// read is said so and stays in the box to be mended.
TEST_F(CompareWindowTest, TheSidesAreComparedOnceTheUserHasSetBoth)
{
    const CString a = MakeFile(L"a.txt", "x\r\ny\r\n");
    const CString b = MakeFile(L"b.txt", "x\r\nY\r\n");
    const auto enter = [](CDiffComboBox& box, const CString& text) {
        box.SetWindowText(text);
        MSG msg{box.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
        return box.PreTranslateMessage(&msg);
    };
    {
        CDiffDoc* doc = NewComparison();
        CDiffView* form = FormOf(doc);
        ASSERT_NE(nullptr, form);
        EXPECT_TRUE(enter(form->GetBox(FALSE), a));
        EXPECT_EQ(a, doc->GetLeft()->GetPathName());
        EXPECT_EQ(nullptr, doc->GetLeft()->m_pResult);
        EXPECT_EQ(CString(L"Saved file"), form->DescribeSide(FALSE));
        EXPECT_EQ(CString(), form->DescribeSide(TRUE));
        app.answers.push_back(IDOK);
        EXPECT_TRUE(enter(form->GetBox(TRUE), dir / L"missing.txt"));
        EXPECT_EQ(1u, app.prompts.size());
        EXPECT_EQ(dir / L"missing.txt", form->GetBox(TRUE).GetPath());
        EXPECT_EQ(nullptr, doc->GetLeft()->m_pResult);
        EXPECT_TRUE(enter(form->GetBox(TRUE), b));
        EXPECT_EQ("01", Statuses(doc->GetRight()->m_pResult));
        EXPECT_EQ(CString(L"1 change"), form->DescribeChanges());
    }
    {
        // Chosen from the boxes' lists.
        CDiffDoc* doc = NewComparison();
        CDiffView* form = FormOf(doc);
        ASSERT_NE(nullptr, form);
        const auto choose = [form](BOOL right, const CString& path) {
            CDiffComboBox& box = form->GetBox(right);
            box.AddString(path);
            box.SetCurSel(box.FindStringExact(-1, path));
            form->SendMessage(WM_COMMAND, MAKEWPARAM(right ? IDC_COMPARE_RIGHT_BOX : IDC_COMPARE_LEFT_BOX, CBN_SELENDOK),
                              reinterpret_cast<LPARAM>(box.m_hWnd));
        };
        choose(FALSE, a);
        EXPECT_EQ(a, doc->GetLeft()->GetPathName());
        EXPECT_EQ(nullptr, doc->GetLeft()->m_pResult);
        choose(TRUE, b);
        EXPECT_EQ("01", Statuses(doc->GetRight()->m_pResult));
    }
}

// A side without a path shows the hint, wrapped to the view's width: no part of it lies beyond
// the view's right edge. A loaded text does not wrap: the rows of both sides stay aligned.
TEST_F(CompareWindowTest, ThePlaceholderFitsItsViewAndATextDoesNotWrap)
{
    CDiffDoc* doc = NewComparison();
    CDiffView* form = FormOf(doc);
    ASSERT_NE(nullptr, form);
    form->GetParentFrame()->MoveWindow(0, 0, 500, 400);
    for (BOOL right : {FALSE, TRUE})
    {
        CDiffTextView* view = Side(doc, right);
        CRect client;
        view->GetClientRect(&client);
        ASSERT_GT(client.Width(), 0);
        // Nothing to scroll sideways: every row is as wide as the view shows at most.
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
        view->GetScrollInfo(SB_HORZ, &info);
        EXPECT_LE(info.nMax - info.nMin + 1, static_cast<int>(info.nPage)) << right;
    }
    doc->GetLeft()->OnOpenDocument(MakeFile(L"long.txt", std::string(300, 'x') + "\r\n"));
    EXPECT_FALSE(Side(doc, FALSE)->GetWordWrap());
    SCROLLINFO info{sizeof(info), SIF_RANGE};
    Side(doc, FALSE)->GetScrollInfo(SB_HORZ, &info);
    EXPECT_EQ(299, info.nMax);
    // Back to the hint, which wraps again.
    doc->GetLeft()->OnNewDocument();
    doc->GetLeft()->SetPathName(L"", FALSE);
    EXPECT_TRUE(Side(doc, FALSE)->GetWordWrap());
}

// The browse menu lists the open documents by their titles as they stand: "R&D.txt" is not
// shown as "RD.txt" with an underlined D.
TEST_F(CompareWindowTest, TheBrowseMenuShowsADocumentTitleWithAnAmpersandAsItStands)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"R&D.txt", "r\r\n")));
    CDiffDoc* doc = NewComparison();
    CDiffView* form = FormOf(doc);
    ASSERT_NE(nullptr, form);
    // The menu is read while it is open, then closed without a choice.
    static CString item;
    item.Empty();
    struct Reader
    {
        static void CALLBACK Tick(HWND hWnd, UINT, UINT_PTR id, DWORD)
        {
            HWND menu = ::FindWindowW(L"#32768", nullptr);
            if (!menu)
                return;
            ::KillTimer(hWnd, id);
            HMENU popup = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
            HMENU open = popup ? ::GetSubMenu(popup, 3) : nullptr;
            wchar_t text[64] = {};
            if (open)
                ::GetMenuStringW(open, ID_COMPARE_LEFT_OPEN_FIRST, text, 64, MF_BYCOMMAND);
            item = text;
            ::EndMenu();
        }
    };
    form->SetTimer(77, 50, &Reader::Tick);
    form->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMPARE_LEFT_BROWSE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(form->m_hWnd, IDC_COMPARE_LEFT_BROWSE)));
    EXPECT_EQ(CString(L"R&&D.txt"), item);
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pSource);
}

// A side is read-only: no command of the Edit menu, of the text view's menu or of the text
// editor's keys that would change its text or its file's form is offered there, while the
// commands that read it are. A submenu with nothing to offer is offered no more than its items.
TEST_F(CompareWindowTest, NoEditingCommandIsOfferedOnASide)
{
    CDiffDoc* doc = CompareTexts("int a;\r\nint b;\r\n", "int a;\r\nint c;\r\n");
    ASSERT_NE(nullptr, doc);
    CDiffTextView* left = Side(doc, FALSE);
    static_cast<CMDIFrameWnd*>(Frame())->MDIActivate(left->GetParentFrame());
    left->SetFocus();
    left->SetSelectionRange(CPoint(0, 0), CPoint(3, 0));
    ASSERT_TRUE(left->IsSelection());
    ASSERT_TRUE(left->GetParentFrame()->GetActiveView() == left);
    // Something to paste, so that only the side's being read-only keeps Paste off.
    left->SendMessage(WM_COMMAND, ID_EDIT_COPY);

    // Commands that read the side, move in it, mark or select it, or set the program's
    // options (the IntelliSense switches); every other one would change the side.
    std::set<UINT> reading = {
        ID_EDIT_COPY,           ID_EDIT_COPY_APPEND,        ID_EDIT_COPY_ALL,           ID_EDIT_SELECT_ALL,
        ID_COLUMN_MODE,         ID_COLUMN_COPY,             ID_EDIT_STATISTICS,         ID_EDIT_STATISTICS_SELECTION,
        ID_FILE_COPY_NAME,      ID_FILE_COPY_PATH,          ID_FILE_PRINT,              ID_FILE_PRINT_PREVIEW,
        ID_FILE_CLOSE,          ID_FAVORITES_ADD,           ID_FILE_PROPERTIES,         ID_EDIT_OVERWRITE,
        ID_EDIT_ROW_HOME,       ID_EDIT_ROW_END,            ID_EDIT_HOME,               ID_EDIT_LINE_END,
        ID_EDIT_TEXT_BEGIN,     ID_EDIT_TEXT_END,           ID_EDIT_SCROLL_UP,          ID_EDIT_SCROLL_DOWN,
        ID_EDIT_GOTO_LINE,      ID_EDIT_GOTO_LAST_CHANGE,   ID_FIND_SELECTED_NEXT,      ID_FIND_SELECTED_PREVIOUS,
        ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_GOTO_PREV_BOOKMARK, ID_EDIT_CLEAR_BOOKMARKS,
        ID_EDIT_TOGGLE_EDITMARK, ID_EDIT_NEXT_EDITMARK,     ID_EDIT_PREV_EDITMARK,      ID_EDIT_CLEAR_EDITMARKS,
    };
    for (UINT id = ID_EDIT_TOGGLE_BOOKMARK0; id <= ID_EDIT_GO_BOOKMARK9; ++id) // the numbered bookmarks
        reading.insert(id);
    for (UINT id = ID_INTELLI_AUTO_CORRECT; id <= ID_INTELLI_SUGGEST_TEMPLATES; ++id)
        reading.insert(id);
    std::vector<std::pair<UINT, CString>> commands;
    std::function<void(HMENU, const CString&)> collect = [&](HMENU menu, const CString& path) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        {
            wchar_t text[128] = {};
            ::GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
            if (HMENU sub = ::GetSubMenu(menu, i))
                collect(sub, path + L" > " + text);
            else if (const UINT id = ::GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
                commands.emplace_back(id, path + L" > " + text);
        }
    };
    CMenu textMenu;
    ASSERT_TRUE(textMenu.LoadMenu(IDR_TEXT_DOC));
    collect(::GetSubMenu(textMenu.m_hMenu, 1), L"Edit");
    CMenu contextMenu;
    ASSERT_TRUE(contextMenu.LoadMenu(IDR_TEXT_VIEW_CONTEXT));
    collect(::GetSubMenu(contextMenu.m_hMenu, 0), L"Context");
    ASSERT_GT(commands.size(), 60u);
    HACCEL keys = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_TEXT_DOC));
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableW(keys, nullptr, 0)));
    ::CopyAcceleratorTableW(keys, entries.data(), static_cast<int>(entries.size()));
    for (const ACCEL& entry : entries)
        commands.emplace_back(entry.cmd, L"key");
    for (UINT id : std::initializer_list<UINT>{ID_EDIT_TAB, ID_EDIT_UNTAB, ID_EDIT_DELETE_BACK, ID_HTML_COLOR_SELECTOR,
                                              XTP_ID_MORE_COLORS})
        commands.emplace_back(id, L"text view");

    for (const auto& command : commands)
    {
        if (reading.count(command.first))
            continue;
        CTestCmdUI state;
        state.m_nID = command.first;
        state.DoUpdate(Frame(), TRUE);
        EXPECT_FALSE(state.m_bEnabled) << CStringA(command.second).GetString() << " " << command.first;
    }

    // The Edit menu as it opens: a submenu whose items are all off is off.
    CXTPPopupBar* edit = CXTPPopupBar::CreatePopupBar(nullptr);
    ASSERT_TRUE(edit->LoadMenu(CMenu::FromHandle(::GetSubMenu(textMenu.m_hMenu, 1))));
    edit->PrepareNativeMenu(Frame(), TRUE);
    std::map<CString, BOOL> popups;
    for (int i = 0; i < edit->GetControls()->GetCount(); ++i)
    {
        CXTPControl* control = edit->GetControls()->GetAt(i);
        if (control->GetType() == xtpControlPopup)
            popups[control->GetCaption()] = control->GetEnabled();
    }
    for (const wchar_t* off : {L"Delet&e", L"&Insert", L"Case", L"I&ndent", L"Ta&bs and Spaces", L"Ad&just Lines",
                               L"Text &Wrap", L"File Encodin&g", L"New Line &Format"})
    {
        ASSERT_EQ(1u, popups.count(off)) << CStringA(off).GetString();
        EXPECT_FALSE(popups[off]) << CStringA(off).GetString();
    }
    EXPECT_TRUE(popups[L"Co&lumn"]);      // Column Mode and Copy Columns read the side
    EXPECT_TRUE(popups[L"IntelliSen&se"]); // the program's switches
    edit->InternalRelease();
}

TEST_F(CompareWindowTest, LocalizePutsThePlaceholderAndTheBoxNamesBack)
{
    CDiffDoc* doc = NewComparison();
    CDiffView* form = FormOf(doc);
    ASSERT_NE(nullptr, form);
    const CString placeholder = Text(doc->GetLeft());
    EXPECT_EQ(CString(L"Click above button to browse for file or|drag & drop file here from Windows Explorer"),
              placeholder);
    EXPECT_TRUE(doc->GetLeft()->GetTextBuffer()->IsReadOnly());
    form->GetBox(FALSE).SetWindowText(L"typed");
    form->GetBox(TRUE).SetWindowText(L"typed");
    doc->GetRight()->OnOpenDocument(MakeFile(L"b.txt", "b\r\n"));
    form->Localize();
    CString left;
    CString right;
    form->GetBox(FALSE).GetWindowText(left);
    form->GetBox(TRUE).GetWindowText(right);
    EXPECT_EQ(CString(L"File 1"), left);
    EXPECT_EQ(dir / L"b.txt", right);
    EXPECT_EQ(placeholder, Text(doc->GetLeft()));
    EXPECT_EQ(CString(L"b"), Text(doc->GetRight()));
}

TEST_F(CompareWindowTest, BothViewsScrollTogetherByBarKeysAndCommands)
{
    std::string left;
    std::string right;
    for (int i = 0; i < 200; ++i)
    {
        left += "line " + std::to_string(i) + " " + std::string(200, 'x') + "\r\n";
        right += "line " + std::to_string(i) + (i == 100 ? " changed" : "") + " " + std::string(200, 'x') + "\r\n";
    }
    CDiffDoc* doc = CompareTexts(left, right);
    ASSERT_NE(nullptr, doc);
    CDiffTextView* a = Side(doc, FALSE);
    CDiffTextView* b = Side(doc, TRUE);
    const auto same = [&](const char* what) {
        EXPECT_EQ(a->GetTopLine(), b->GetTopLine()) << what;
        EXPECT_EQ(a->GetFirstColumn(), b->GetFirstColumn()) << what;
    };
    a->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_GT(b->GetTopLine(), 0);
    same("bar, left");
    b->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    same("bar, right");
    a->SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_GT(b->GetFirstColumn(), 0);
    same("horizontal bar");
    const int top = b->GetTopLine();
    a->SendMessage(WM_COMMAND, ID_EDIT_SCROLL_DOWN);
    EXPECT_EQ(top + 1, b->GetTopLine());
    b->SendMessage(WM_COMMAND, ID_EDIT_SCROLL_UP);
    EXPECT_EQ(top, a->GetTopLine());
    a->SendMessage(WM_COMMAND, ID_EDIT_TEXT_END);
    same("Ctrl+End");
    a->SendMessage(WM_COMMAND, ID_EDIT_TEXT_BEGIN);
    same("Ctrl+Home");
    EXPECT_EQ(0, b->GetTopLine());
}

TEST_F(CompareWindowTest, TheNumberMarginWidensAtANewPowerOfTen)
{
    const auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "l\r\n";
        return text;
    };
    CDiffDoc* doc = CompareTexts(lines(8), lines(9)); // nine rows
    ASSERT_NE(nullptr, doc);
    CDiffTextView* view = Side(doc, FALSE);
    view->SetShowLineNumbers(TRUE);
    Picture{view};
    const int narrow = view->GetMarginWidth();
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", lines(10)));
    FormOf(doc)->SendMessage(WM_COMMAND, ID_COMPARE_NOW);
    EXPECT_EQ(10, view->GetLineCount());
    Picture{view};
    EXPECT_GT(view->GetMarginWidth(), narrow);
}

TEST_F(CompareWindowTest, FileCommandsAreOffAndLineNumbersSwitchBothSides)
{
    CDiffDoc* doc = CompareTexts("a\r\n", "b\r\n");
    ASSERT_NE(nullptr, doc);
    CDiffTextView* left = Side(doc, FALSE);
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_RELOAD, ID_FILE_SWITCH_TO_HEX, ID_FILE_SAVE_FTP,
                    ID_VIEW_WORD_WRAP, ID_VIEW_MARK_CURRENT_LINE})
        EXPECT_FALSE(Enabled(left, id)) << id;
    EXPECT_TRUE(Enabled(left, ID_EDIT_COPY) || !left->IsSelection());

    // The side with the focus is the frame's active view: Line Numbers works from it.
    left->SetFocus();
    CFrameWnd* frame = left->GetParentFrame();
    EXPECT_EQ(left, frame->GetActiveView());
    EXPECT_EQ(doc, frame->GetActiveDocument());
    EXPECT_EQ(left, Frame()->GetActiveTextView());
    const BOOL before = left->GetShowLineNumbers();
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_LINE_NUMBERS);
    EXPECT_NE(!before, !left->GetShowLineNumbers());
    EXPECT_EQ(left->GetShowLineNumbers(), Side(doc, TRUE)->GetShowLineNumbers());
}

TEST_F(CompareWindowTest, TheTabNamesBothFilesOrTheCommandAndASecondWindowItsNumber)
{
    CDiffDoc* doc = NewComparison();
    CFrameWnd* frame = FormOf(doc)->GetParentFrame();
    EXPECT_EQ(CString(L"Compare Files"), TabText(frame, WM_TAB_GET_TEXT));
    EXPECT_EQ(CString(), TabText(frame, WM_TAB_GET_TOOLTIP));
    EXPECT_EQ(CDiffChildFrame::kStateIcon, static_cast<CChildFrame*>(frame)->GetStateIcon());
    Compare(doc, MakeFile(L"a.txt", "1\r\n"), MakeFile(L"b.txt", "2\r\n"));
    EXPECT_EQ(CString(L"a.txt <-> b.txt"), TabText(frame, WM_TAB_GET_TEXT));
    EXPECT_EQ(dir / L"a.txt" + L" <-> " + (dir / L"b.txt"), TabText(frame, WM_TAB_GET_TOOLTIP));
    EXPECT_EQ(CDiffChildFrame::kStateIcon, static_cast<CChildFrame*>(frame)->GetStateIcon());

    static_cast<CMDIFrameWnd*>(Frame())->MDIActivate(frame);
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, doc->GetViews().size());
    CFrameWnd* second = doc->GetViews().back()->GetParentFrame();
    EXPECT_EQ(CString(L"a.txt <-> b.txt:2"), TabText(second, WM_TAB_GET_TEXT));
}
}
