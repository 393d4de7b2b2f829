// The undo rules both buffers share through one undo log, run as one table against the text
// buffer and the byte buffer: the limit counts steps (groups), a group larger than the limit
// undoes whole, a dropped saved position never reads as "not modified". Then the byte
// buffer's edits under injected allocation and read failures.
#include "HexTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/base/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

using namespace hextest;

namespace
{
// One buffer behind the operations the table needs. Each Edit(i) is one undoable record
// that changes the content in a way that tells i apart.
class IUndoSubject
{
public:
    virtual ~IUndoSubject() = default;
    virtual const char* Name() const = 0;
    virtual int Limit() const = 0;
    virtual void Edit(int i) = 0;
    virtual void OpenGroup() = 0;
    virtual void CloseGroup() = 0;
    virtual bool CanUndo() const = 0;
    virtual void Undo() = 0;
    virtual bool IsModified() const = 0;
    virtual bool Save() = 0;
    virtual std::string Content() = 0;
};

class CTextSubject : public IUndoSubject
{
public:
    explicit CTextSubject(const CString& file) : m_file(file)
    {
        m_buffer.SetHost(&m_host);
        m_buffer.InitEmpty();
        int line = 0, ch = 0;
        m_buffer.InsertText(nullptr, 0, 0, L"start", line, ch);
        if (!m_buffer.SaveToFile(m_file, SaveFlags::Quiet))
            ADD_FAILURE() << "the first save of the text buffer failed";
    }
    const char* Name() const override { return "text buffer"; }
    int Limit() const override { return CUndoHistory::kDefaultLimit; }
    void Edit(int i) override
    {
        int line = 0, ch = 0;
        const wchar_t text[2] = {static_cast<wchar_t>(L'A' + i % 26), 0};
        m_buffer.InsertText(nullptr, 0, m_buffer.GetLineLength(0), text, line, ch);
    }
    void OpenGroup() override { m_buffer.OpenUndoGroup(); }
    void CloseGroup() override { m_buffer.CloseUndoGroup(nullptr); }
    bool CanUndo() const override { return m_buffer.CanUndo() != FALSE; }
    void Undo() override
    {
        POINT cursor{};
        EXPECT_TRUE(m_buffer.Undo(cursor));
    }
    bool IsModified() const override { return m_buffer.IsModified() != FALSE; }
    bool Save() override { return m_buffer.SaveToFile(m_file, SaveFlags::Quiet) != FALSE; }
    std::string Content() override
    {
        const CString line(m_buffer.GetLineText(0), m_buffer.GetLineLength(0));
        return CStringA(line).GetString();
    }

private:
    CString m_file;
    CRecordingHost m_host;
    CCrystalTextBuffer m_buffer;
};

class CByteSubject : public IUndoSubject
{
public:
    explicit CByteSubject(const CString& file) : m_file(file)
    {
        qvtest::WriteBytes(file, "start");
        m_buffer.SetHost(&m_host);
        if (!m_buffer.LoadFromFile(file, TRUE))
            ADD_FAILURE() << "the byte buffer could not read its file";
    }
    const char* Name() const override { return "byte buffer"; }
    int Limit() const override { return CBinaryBuffer::kDefaultUndoLimit; }
    void Edit(int i) override
    {
        const BYTE byte = static_cast<BYTE>('A' + i % 26);
        m_buffer.InsertData(m_buffer.GetLength(), &byte, 1);
    }
    void OpenGroup() override { m_buffer.OpenUndoGroup(FALSE); }
    void CloseGroup() override { m_buffer.CloseUndoGroup(TRUE); }
    bool CanUndo() const override { return m_buffer.CanUndo() != FALSE; }
    void Undo() override { m_buffer.Undo(); }
    bool IsModified() const override { return m_buffer.IsModified() != FALSE; }
    bool Save() override { return m_buffer.SaveToFile(m_file, SaveFlags::Quiet) != FALSE; }
    std::string Content() override { return ReadAll(m_buffer); }

private:
    CString m_file;
    CRecordingHost m_host;
    CBinaryBuffer m_buffer;
};

std::string EditedText(int from, int to)
{
    std::string text;
    for (int i = from; i < to; ++i)
        text += static_cast<char>('A' + i % 26);
    return text;
}

class SharedUndo : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (GetParam() == 0)
            subject = std::make_unique<CTextSubject>(dir / L"undo.txt");
        else
            subject = std::make_unique<CByteSubject>(dir / L"undo.bin");
        ASSERT_EQ("start", subject->Content());
    }

    qvtest::ScratchDir dir;
    std::unique_ptr<IUndoSubject> subject;
};
}

TEST_P(SharedUndo, GroupLargerThanTheLimitUndoesInOneStep)
{
    subject->Edit(0);
    subject->OpenGroup();
    for (int i = 1; i <= subject->Limit() + 10; ++i)
        subject->Edit(i);
    subject->CloseGroup();
    subject->Undo();
    EXPECT_EQ("start" + EditedText(0, 1), subject->Content()) << subject->Name();
    ASSERT_TRUE(subject->CanUndo()) << subject->Name();
    subject->Undo();
    EXPECT_EQ("start", subject->Content()) << subject->Name();
}

TEST_P(SharedUndo, LimitCountsSingleStepsAndDropsTheOldest)
{
    const int limit = subject->Limit();
    for (int i = 0; i < limit + 5; ++i)
        subject->Edit(i);
    int undone = 0;
    while (subject->CanUndo())
    {
        subject->Undo();
        ++undone;
    }
    EXPECT_EQ(limit, undone) << subject->Name();
    // The five oldest steps left the history; their edits stay in the content.
    EXPECT_EQ("start" + EditedText(0, 5), subject->Content()) << subject->Name();
    EXPECT_TRUE(subject->IsModified()) << subject->Name();
}

TEST_P(SharedUndo, DroppedSavedPositionNeverReadsAsNotModified)
{
    subject->Edit(0);
    ASSERT_TRUE(subject->Save());
    EXPECT_FALSE(subject->IsModified());
    // Enough new steps that the saved step falls off the front.
    for (int i = 1; i <= subject->Limit() + 1; ++i)
        subject->Edit(i);
    while (subject->CanUndo())
    {
        subject->Undo();
        ASSERT_TRUE(subject->IsModified()) << subject->Name();
    }
}

TEST_P(SharedUndo, BigGroupThenAKeystrokeThenTwoUndosRestoresTheOriginal)
{
    const std::string before = subject->Content();
    subject->OpenGroup();
    for (int i = 0; i < subject->Limit() + 100; ++i)
        subject->Edit(i);
    subject->CloseGroup();
    subject->Edit(7); // the next keystroke
    subject->Undo();
    subject->Undo();
    EXPECT_EQ(before, subject->Content()) << subject->Name();
    EXPECT_FALSE(subject->IsModified()) << subject->Name();
}

INSTANTIATE_TEST_SUITE_P(BothBuffers, SharedUndo, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "TextBuffer" : "ByteBuffer");
                         });

// --- Byte-buffer edits under injected failures ----------------------------------------------

namespace
{
int g_failAt = 0;       // the Nth allocation point fails (0: none)
int g_allocations = 0;
bool g_failReads = false;

void InjectFaults(ByteFaultPoint point)
{
    if (point == ByteFaultPoint::Allocate && g_failAt && ++g_allocations == g_failAt)
        throw std::bad_alloc();
    if (point == ByteFaultPoint::Read && g_failReads)
        AfxThrowFileException(CFileException::hardIO, ERROR_READ_FAULT);
}

class FaultyByteEdits : public BufferOverFileTest
{
protected:
    void SetUp() override
    {
        Open(300000);
        SetByteFaultHook(&InjectFaults);
    }
    void TearDown() override
    {
        SetByteFaultHook(nullptr);
        g_failAt = g_allocations = 0;
        g_failReads = false;
    }

    struct SState
    {
        std::string data;
        BOOL modified;
        int records, groups, position, saved;
        bool operator==(const SState& o) const
        {
            return data == o.data && modified == o.modified && records == o.records && groups == o.groups &&
                   position == o.position && saved == o.saved;
        }
    };
    SState State()
    {
        const bool reads = g_failReads;
        g_failReads = false;
        SState state{ReadAll(buffer), buffer.IsModified(), buffer.GetUndoLog().GetCount(),
                     buffer.GetUndoLog().GetGroupCount(), buffer.GetUndoPosition(), buffer.GetSavedPosition()};
        g_failReads = reads;
        return state;
    }
};
}

TEST_F(FaultyByteEdits, AllocationFailureAtEachPointLeavesDataFlagsAndHistoryUnchanged)
{
    ASSERT_TRUE(buffer.OverwriteData(10, Bytes("ab"), 2)); // some history to keep
    const std::vector<std::function<BOOL()>> edits = {
        [&] { return buffer.InsertData(5000, Bytes("inserted"), 8); },
        [&] { return buffer.DeleteData(1000, 200000); },
        [&] { return buffer.OverwriteData(4090, Bytes("over the block edge"), 19); },
    };
    for (size_t e = 0; e < edits.size(); ++e)
    {
        int failures = 0;
        for (int point = 1;; ++point)
        {
            const SState before = State();
            host.messages.clear();
            g_allocations = 0;
            g_failAt = point;
            const BOOL done = edits[e]();
            g_failAt = 0;
            if (done)
                break;
            ++failures;
            SCOPED_TRACE("edit " + std::to_string(e) + ", failing allocation " + std::to_string(point));
            EXPECT_TRUE(before == State());
            EXPECT_EQ(1u, host.messages.size()); // told once
            ASSERT_LT(point, 20);
        }
        EXPECT_GE(failures, 2) << "edit " << e; // the record and the map both failed once
        // A failed edit left no group open: each later edit is a step of its own.
        const int groups = buffer.GetUndoLog().GetGroupCount();
        ASSERT_TRUE(buffer.OverwriteData(0, Bytes("x"), 1));
        EXPECT_EQ(groups + 1, buffer.GetUndoLog().GetGroupCount());
    }
}

TEST_F(FaultyByteEdits, ReadFailureNeverPutsZerosIntoTheData)
{
    // Recording a delete or an overwrite reads nothing: the old bytes stay references to the
    // file, so a failing disk cannot slip zeros into what undo writes back.
    g_failReads = true;
    ASSERT_TRUE(buffer.DeleteData(100, 50000));
    ASSERT_TRUE(buffer.OverwriteData(7, Bytes("zz"), 2));
    g_failReads = false;
    buffer.Undo();
    buffer.Undo();
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));

    // Saving must read the old bytes before the base changes: a read failure there fails the
    // save and changes nothing.
    ASSERT_TRUE(buffer.DeleteData(100, 50000));
    const SState before = State();
    g_failReads = true;
    EXPECT_FALSE(buffer.SaveToFile(path));
    g_failReads = false;
    EXPECT_EQ(1u, host.fileErrors.size());
    EXPECT_TRUE(before == State());
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));

    ASSERT_TRUE(buffer.SaveToFile(path));
    buffer.Undo(); // after the save the deleted bytes come back from memory
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
}
