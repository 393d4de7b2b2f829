// Find and replace in binary documents beside text documents: Find All rows with offsets, all
// open documents of both kinds, the selection scope, Replace All with groups as one undo step,
// offsets above 2 GB, read-only documents, invalid expressions, and the results pane showing
// and marking binary rows.
#include "FindTestSupport.h"

#include "editor/search/SearchFlag.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"
#include "search/HexFindTarget.h"
#include "core/LocString.h"
#include "res/resource.h"
#include "ShellRes.h"

#include <fstream>

namespace
{
class HexFindTest : public findtest::FindTest
{
protected:
    void SetUp() override
    {
        findtest::FindTest::SetUp();
        RegisterHexFindTarget();
        hexTemplate = new CMultiDocTemplate(IDR_SHELL_EDIT, RUNTIME_CLASS(CHexEditDoc), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CHexEditView));
        app.AddDocTemplate(hexTemplate);
    }
    CHexEditDoc* OpenBinary(const wchar_t* name, const std::string& bytes)
    {
        resulttest::WriteBytes(File(name), bytes);
        auto* doc = dynamic_cast<CHexEditDoc*>(hexTemplate->OpenDocumentFile(File(name)));
        host.active = doc;
        return doc;
    }
    static CHexEditView* HexViewOf(CDocument* doc)
    {
        return dynamic_cast<CHexEditView*>(doc->GetViews().front());
    }
    static std::string DataOf(CHexEditDoc* doc)
    {
        CBinaryBuffer* buffer = doc->GetBuffer();
        std::string data(buffer->GetLength(), '\0');
        buffer->ReadData(0, buffer->GetLength(), reinterpret_cast<BYTE*>(&data[0]));
        return data;
    }
    // The binary rows of the pane as (start, end) pairs.
    std::vector<std::pair<UINT, UINT>> BinaryRows() const
    {
        std::vector<std::pair<UINT, UINT>> rows;
        for (int i = 0; i < RowCount(); ++i)
            if (const auto* row = pane->GetModel().GetRow(i))
                if (row->item.kind == SearchResultKind::Binary)
                    rows.emplace_back(row->item.startOffset, row->item.endOffset);
        return rows;
    }

    CMultiDocTemplate* hexTemplate = nullptr;
};

using Rows = std::vector<std::pair<UINT, UINT>>;
}

TEST_F(HexFindTest, FindAllListsBinaryRowsAndAllDocumentsCrossBothKinds)
{
    OpenText(L"a.txt", L"one abc\r\nabc two");
    CHexEditDoc* bin = OpenBinary(L"b.bin", std::string("\x00" "abc\x01\x02" "ABC\xFF" "abc", 13));
    ASSERT_NE(nullptr, bin);
    search.SetRequest(Request(L"abc", L"", SearchMatchCase));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ((Rows{{1, 4}, {10, 13}}), BinaryRows());

    // Case folded and over every open document: the text's two rows and the binary's three.
    pane->OnClearAll();
    search.SetRequest(Request(L"abc", L"", 0, ScopeAllDocuments));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ(5, RowCount());
    EXPECT_EQ((Rows{{1, 4}, {6, 9}, {10, 13}}), BinaryRows());

    // The selection scope keeps to the selected bytes.
    pane->OnClearAll();
    HexViewOf(bin)->SetSelection(3, 13);
    search.SetRequest(Request(L"abc", L"", 0, ScopeSelection));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ((Rows{{6, 9}, {10, 13}}), BinaryRows());

    // Regular expressions run over the bytes; an invalid one says so as in text documents.
    pane->OnClearAll();
    search.SetRequest(Request(L"[A-C]{3}\\xFF", L"", SearchMatchCase | SearchRegExp));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ((Rows{{6, 10}}), BinaryRows());
    host.messages.clear();
    search.SetRequest(Request(L"(ab", L"", SearchRegExp));
    EXPECT_FALSE(search.FindAll());
    EXPECT_FALSE(host.messages.empty()) << "the text documents' message";
}

TEST_F(HexFindTest, ReplaceAllWithGroupsIsOneUndoStepAndSkipsReadOnlyDocuments)
{
    CHexEditDoc* bin = OpenBinary(L"b.bin", "xa1-a2-a3y");
    ASSERT_NE(nullptr, bin);
    CHexEditView* view = HexViewOf(bin);
    view->SetInsertMode(TRUE, FALSE);
    search.SetRequest(Request(L"a([0-9])", L"<$1$1>", SearchRegExp));
    EXPECT_TRUE(search.ReplaceAll());
    EXPECT_EQ("x<11>-<22>-<33>y", DataOf(bin));
    EXPECT_EQ((Rows{{1, 5}, {6, 10}, {11, 15}}), BinaryRows());
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ("xa1-a2-a3y", DataOf(bin)) << "one Undo restores every replacement";

    // Overwrite mode keeps the length: the match takes the replacement, cut or zero-padded.
    view->SetInsertMode(FALSE, FALSE);
    search.SetRequest(Request(L"a", L"", 0));
    EXPECT_TRUE(search.ReplaceAll());
    EXPECT_EQ(std::string("x\0" "1-\0" "2-\0" "3y", 10), DataOf(bin));

    // A read-only document is listed and left as it is.
    pane->OnClearAll();
    bin->GetBuffer()->SetReadOnly(TRUE);
    search.SetRequest(Request(L"-", L"+", 0));
    search.ReplaceAll();
    EXPECT_EQ(std::string("x\0" "1-\0" "2-\0" "3y", 10), DataOf(bin));
    EXPECT_EQ((Rows{{3, 4}, {6, 7}}), BinaryRows());
}

TEST_F(HexFindTest, AListOfByteValuesStandsForTheBytesOutsideRegularExpressions)
{
    // The values as text at 0, the bytes at 12.
    CHexEditDoc* bin = OpenBinary(L"b.bin", std::string("DE AD BE EF\x01\xDE\xAD\xBE\xEF\x02", 17));
    ASSERT_NE(nullptr, bin);
    CHexEditView* view = HexViewOf(bin);
    const struct
    {
        const wchar_t* find;
        DWORD flags;
        Rows rows;
    } cases[] = {
        {L"de ad be ef", 0, {{12, 16}}},
        {L"DE AD BE EF", SearchMatchCase, {{12, 16}}},
        {L"DE AD BE EF", SearchRegExp, {{0, 11}}}, // an expression stays the characters
        {L"DEADBEEF", 0, {}},                      // no blanks: the text, not there
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.find).GetString());
        pane->OnClearAll();
        host.messages.clear();
        search.SetRequest(Request(c.find, L"", c.flags));
        EXPECT_EQ(!c.rows.empty(), search.FindAll() != FALSE);
        EXPECT_EQ(c.rows, BinaryRows());
    }
    // Not found: the message names the bytes.
    host.messages.clear();
    search.SetRequest(Request(L"01 02 03", L"", 0));
    EXPECT_FALSE(search.FindAll());
    CLocString expected;
    expected.Format(IDS_FIND_CANNOT_FIND_BYTES, L"01 02 03");
    EXPECT_EQ(CString(expected), host.LastMessage());

    // The replacement's values are the bytes written.
    view->SetInsertMode(TRUE, FALSE);
    search.SetRequest(Request(L"DE AD BE EF", L"00 ca fe", 0));
    EXPECT_TRUE(search.ReplaceAll());
    EXPECT_EQ(std::string("DE AD BE EF\x01\x00\xCA\xFE\x02", 16), DataOf(bin));
}

TEST_F(HexFindTest, ReplaceAllGoesOnPast2GB)
{
    // A sparse file of 3 GB with three matches above 2 GB; the selection keeps the scan short.
    const CString path = File(L"big.bin");
    const ULONGLONG base = 0x90000000ull;
    {
        std::ofstream out(path.GetString(), std::ios::binary);
        for (ULONGLONG at : {base + 10, base + 20, base + 4000})
        {
            out.seekp(static_cast<std::streamoff>(at));
            out.write("abc", 3);
        }
        out.seekp(static_cast<std::streamoff>(0xC0000000ull - 1));
        out.write("", 1);
    }
    auto* bin = dynamic_cast<CHexEditDoc*>(hexTemplate->OpenDocumentFile(path));
    ASSERT_NE(nullptr, bin);
    host.active = bin;
    CHexEditView* view = HexViewOf(bin);
    view->SetInsertMode(TRUE, FALSE);
    view->SetSelection(base, base + 8192);
    search.SetRequest(Request(L"abc", L"abcabc", 0, ScopeSelection));
    EXPECT_TRUE(search.ReplaceAll());
    const UINT b = static_cast<UINT>(base);
    EXPECT_EQ((Rows{{b + 10, b + 16}, {b + 23, b + 29}, {b + 4006, b + 4012}}), BinaryRows())
        << "each search resumes after the replacement";
    EXPECT_EQ(0xC0000000u + 9, bin->GetBuffer()->GetLength());
    bin->OnCloseDocument();
    ::DeleteFileW(path);
}

TEST_F(HexFindTest, ResultsShowAndMarkBinaryRows)
{
    OpenText(L"a.txt", L"abc");
    CHexEditDoc* bin = OpenBinary(L"b.bin", "..abc...abc");
    ASSERT_NE(nullptr, bin);
    search.SetRequest(Request(L"abc", L"", 0, ScopeAllDocuments));
    ASSERT_TRUE(search.FindAll());
    ASSERT_EQ((Rows{{2, 5}, {8, 11}}), BinaryRows());

    pane->MarkMatches(TRUE, FALSE);
    CBinaryBuffer* buffer = bin->GetBuffer();
    ASSERT_EQ(2u, buffer->GetFindMarks().size());
    EXPECT_NE(nullptr, buffer->FindFindMark(9));
    pane->MarkMatches(FALSE, FALSE);
    EXPECT_TRUE(buffer->GetFindMarks().empty());

    // Show selects the row's bytes.
    for (int i = 0; i < RowCount(); ++i)
        if (pane->GetModel().GetRow(i)->item.kind == SearchResultKind::Binary &&
            pane->GetModel().GetRow(i)->item.startOffset == 8)
        {
            pane->SelectRows({i});
            pane->OnShow();
        }
    CHexEditView* view = HexViewOf(bin);
    EXPECT_EQ(8, std::min(view->m_nSelAnchor, view->m_nSelEnd));
    EXPECT_EQ(11, std::max(view->m_nSelAnchor, view->m_nSelEnd));
    EXPECT_EQ(8u, view->m_nCaretOffset);
}
