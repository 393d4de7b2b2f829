// The comparison's rewrite of both sides: after Compare, line i of each side's buffer is row
// i of the results, a filler row an empty line facing a line the other side holds alone, and
// every other line the file's own text in its order.
#include "CompareTestSupport.h"
#include "TestSupport.h"
#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/FilePartition.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/win/WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> BufferLines(const CCrystalTextBuffer& buffer)
{
    std::vector<std::wstring> lines;
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        lines.emplace_back(buffer.GetLineText(line), static_cast<size_t>(buffer.GetLineLength(line)));
    return lines;
}
}

TEST(DiffDocRewrite, FillersFaceTheLinesTheOtherSideHoldsAlone)
{
    CWinApp app(L"DiffDocRewriteTest");
    qvtest::ScratchDir dir;
    const CString leftPath = dir / L"a.txt", rightPath = dir / L"b.txt";
    // Two lines added at the start and one in the middle on the right, three deleted at the
    // end on the left, one changed line between.
    ASSERT_TRUE(qvtest::WriteBytes(leftPath, "one\r\ntwo\r\nthree\r\nfour\r\nx\r\ny\r\nz\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(rightPath, "new1\r\nnew2\r\none\r\ntwo\r\nadded\r\nthree\r\nFOUR\r\n"));
    auto* doc = new CDiffDoc;
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_TRUE(doc->GetLeft()->OnOpenDocument(leftPath));
    ASSERT_TRUE(doc->GetRight()->OnOpenDocument(rightPath));
    ASSERT_EQ(CDiffDoc::CompareResult::Different, doc->Compare());

    const CCrystalTextBuffer& left = *doc->GetLeft()->GetTextBuffer();
    const CCrystalTextBuffer& right = *doc->GetRight()->GetTextBuffer();
    const CFilePartition& leftResult = *doc->GetLeft()->m_pResult;
    const CFilePartition& rightResult = *doc->GetRight()->m_pResult;
    const int rows = leftResult.GetLineCount();
    ASSERT_EQ(rows, rightResult.GetLineCount());
    ASSERT_EQ(rows, left.GetLineCount());
    ASSERT_EQ(rows, right.GetLineCount());
    const std::vector<std::wstring> leftLines = BufferLines(left), rightLines = BufferLines(right);
    std::vector<std::wstring> leftTexts, rightTexts;
    for (int row = 0; row < rows; ++row)
    {
        const bool leftAlone = leftResult.GetStatus(row) == DiffDeleted;
        const bool rightAlone = rightResult.GetStatus(row) == DiffAdded;
        if (rightAlone)
            EXPECT_EQ(L"", leftLines[static_cast<size_t>(row)]) << "row " << row;
        else
            leftTexts.push_back(leftLines[static_cast<size_t>(row)]);
        if (leftAlone)
            EXPECT_EQ(L"", rightLines[static_cast<size_t>(row)]) << "row " << row;
        else
            rightTexts.push_back(rightLines[static_cast<size_t>(row)]);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three", L"four", L"x", L"y", L"z"}), leftTexts);
    EXPECT_EQ((std::vector<std::wstring>{L"new1", L"new2", L"one", L"two", L"added", L"three", L"FOUR"}), rightTexts);
    EXPECT_EQ(L"new1", rightLines[0]);
    EXPECT_EQ(L"", leftLines[0]);
    EXPECT_EQ(L"one", leftLines[2]);
    // Every row's text is the buffer's line; the sources, which refer to the buffers' texts,
    // still give the files' lines with the fillers between them.
    for (int row = 0; row < rows; ++row)
    {
        EXPECT_EQ(leftLines[static_cast<size_t>(row)], std::wstring(leftResult.GetLine(row).GetString())) << row;
        EXPECT_EQ(rightLines[static_cast<size_t>(row)], std::wstring(rightResult.GetLine(row).GetString())) << row;
    }
    EXPECT_EQ(leftTexts, comparetest::Texts(*doc->GetLeft()->m_pSource));
    EXPECT_EQ(rightTexts, comparetest::Texts(*doc->GetRight()->m_pSource));
    EXPECT_FALSE(left.IsModified());
    EXPECT_TRUE(left.IsReadOnly());
    EXPECT_FALSE(left.HasMarkedLines(FALSE));
    EXPECT_FALSE(right.CanUndo());

    // The placeholder's text replaces the lines the partitions refer to: they go first.
    doc->GetLeft()->ShowPlaceholder();
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pSource);
    EXPECT_EQ(nullptr, doc->GetLeft()->m_pResult);
    delete doc;
}
