// The sides opened for a comparison: the right file is read on a worker thread while the left
// one is read on the caller's, and what the worker read is used only for the open it was
// started for. A file that cannot be read is told once, by the side's usual load.
#include "CompareTestSupport.h"
#include "TestSupport.h"
#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/FilePartition.h"
#include "editor/TextBufferHostSupport.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/win/WinApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> BufferLines(const CDiffTextDoc& side)
{
    std::vector<std::wstring> lines;
    const CCrystalTextBuffer& buffer = *side.GetTextBuffer();
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        lines.emplace_back(buffer.GetLineText(line), static_cast<size_t>(buffer.GetLineLength(line)));
    return lines;
}

// A comparison document with its two sides, and a host that records what the loads tell.
class DiffDocOpenSides : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBufferHost::Install(&m_host);
        m_doc.reset(new CDiffDoc);
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_left = m_dir / L"a.txt";
        m_right = m_dir / L"b.txt";
        ASSERT_TRUE(qvtest::WriteBytes(m_left, "one\r\ntwo\r\nthree\r\n"));
        ASSERT_TRUE(qvtest::WriteBytes(m_right, "one\r\n2\r\nthree\r\nfour\r\n"));
    }
    void TearDown() override
    {
        m_doc.reset();
        CBufferHost::Install(nullptr);
    }

    CWinApp m_app{L"DiffDocOpenSidesTest"};
    qvtest::CRecordingTextHost m_host;
    qvtest::ScratchDir m_dir;
    std::unique_ptr<CDiffDoc> m_doc;
    CString m_left, m_right;
};
}

TEST_F(DiffDocOpenSides, BothFilesAreReadAndEveryOpenReadsTheFileAsItIsThen)
{
    ASSERT_TRUE(m_doc->OpenSides(m_left, m_right));
    CDiffTextDoc& left = *m_doc->GetLeft();
    CDiffTextDoc& right = *m_doc->GetRight();
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), BufferLines(left));
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"2", L"three", L"four"}), BufferLines(right));
    for (CDiffTextDoc* side : {&left, &right})
    {
        EXPECT_TRUE(side->GetTextBuffer()->IsReadOnly());
        EXPECT_FALSE(side->GetTextBuffer()->IsModified());
        ASSERT_NE(nullptr, side->m_pSource);
    }
    EXPECT_EQ(m_right, right.GetPathName());
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"2", L"three", L"four"}), comparetest::Texts(*right.m_pSource));
    ASSERT_EQ(CDiffDoc::CompareResult::Different, m_doc->Compare());

    // Compared sides are read again; the right file changed in between.
    ASSERT_TRUE(qvtest::WriteBytes(m_right, "one\r\ntwo\r\nthree\r\n"));
    ASSERT_TRUE(m_doc->OpenSides(m_left, m_right));
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), BufferLines(right));
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), BufferLines(left));
    ASSERT_NE(nullptr, right.m_pSource);
    EXPECT_EQ(nullptr, right.m_pResult);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_TRUE(m_host.fileErrors.empty());
}

TEST_F(DiffDocOpenSides, AFileThatCannotBeReadIsToldOnceAndLeavesItsSideEmpty)
{
    struct SCase
    {
        const char* name;
        bool leftMissing;
    };
    for (const SCase& test : {SCase{"right missing", false}, SCase{"left missing", true}})
    {
        SCOPED_TRACE(test.name);
        m_host.messages.clear();
        ASSERT_TRUE(m_doc->OnNewDocument());
        const CString missing = m_dir / L"missing.txt";
        EXPECT_FALSE(m_doc->OpenSides(test.leftMissing ? missing : m_left, test.leftMissing ? m_right : missing));
        EXPECT_EQ(1u, m_host.messages.size());
        CDiffTextDoc& failed = test.leftMissing ? *m_doc->GetLeft() : *m_doc->GetRight();
        EXPECT_EQ(nullptr, failed.m_pSource);
        EXPECT_TRUE(failed.GetPathName().IsEmpty());
        EXPECT_EQ(CDiffDoc::CompareResult::NotCompared, m_doc->Compare());
        // The right side of a failed left one stays as it was: not read, and not read later
        // from what a worker read before.
        if (test.leftMissing)
        {
            EXPECT_TRUE(m_doc->GetRight()->GetPathName().IsEmpty());
        }
    }
    // Both readable again: the right side is read now, not taken from an earlier attempt.
    ASSERT_TRUE(qvtest::WriteBytes(m_right, "fresh\r\n"));
    ASSERT_TRUE(m_doc->OpenSides(m_left, m_right));
    EXPECT_EQ((std::vector<std::wstring>{L"fresh"}), BufferLines(*m_doc->GetRight()));
}
