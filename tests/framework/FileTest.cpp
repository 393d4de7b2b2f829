/*
 * Runs CFile against real files in a scratch folder made for each test. Errors are looked at in
 * both forms: the constructor, Read and Write, and the static calls throw CFileException, while
 * Open returns FALSE and fills in the exception object it was given. The tests go from opening and
 * sharing to reading, writing and positions above 32 bits, and end with the calls that work on a
 * path without an open file. Files are filled and checked through the test helpers, so CFile is
 * not measured only against itself.
 */
#include "TestSupport.h"
#include "framework/base/File.h"

#include <gtest/gtest.h>

using qvtest::ScratchDir;

TEST(CFileOpen, MissingFileRaisesFileNotFound)
{
    ScratchDir dir;
    CString path = dir / L"missing.txt";
    try
    {
        CFile file(path, CFile::modeRead);
        // FAIL returns from the test at once; it does not throw, so the handler below sees only
        // exceptions from CFile.
        FAIL() << "opened a missing file";
    }
    catch (CFileException& e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.m_lOsError);
        EXPECT_EQ(path, e.m_strFileName);
        EXPECT_STREQ((path + L" was not found.").GetString(), e.GetErrorMessage().GetString());
    }

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path, CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_FALSE(file.IsOpen());

    // The same object can be tried again after a failed open. A missing folder is told apart from
    // a missing file in an existing folder.
    EXPECT_FALSE(file.Open(dir / L"no\\such\\folder.txt", CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
}

TEST(CFileOpen, ShareModesDecideWhoElseMayOpen)
{
    ScratchDir dir;
    CString path = dir / L"shared.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, "data"));

    struct Case
    {
        UINT first;
        UINT second;
        bool secondOpens;
    };
    // Sharing has to suit both sides: the second's access must be allowed by the first, and the
    // first's access by the second. In the last case the first denies nothing, but it holds write
    // access, which the second refuses to share.
    const Case cases[] = {
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeReadWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
    };
    for (const Case& c : cases)
    {
        // Both files close at the end of each pass, so no case is affected by the one before.
        CFile first(path, c.first);
        CFile second;
        CFileException error;
        EXPECT_EQ(c.secondOpens, !!second.Open(path, c.second, &error)) << std::hex << c.first << " " << c.second;
        if (!c.secondOpens)
        {
            EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
        }
    }
}

TEST(CFileOpen, CreateTruncatesUnlessNoTruncate)
{
    ScratchDir dir;
    CString path = dir / L"t.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, "123456"));
    {
        // modeCreate on its own empties an existing file. With modeNoTruncate the six bytes stay.
        CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(6u, f.GetLength());
    }
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, f.GetLength());
    }
}

TEST(CFileIo, ReadPastTheEndReturnsWhatIsThere)
{
    ScratchDir dir;
    CString path = dir / L"short.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, "abc"));
    CFile f(path, CFile::modeRead);
    char buf[16] = {};
    EXPECT_EQ(3u, f.Read(buf, sizeof(buf)));
    // The end of the file is not an error: a read there returns 0 and does not throw.
    EXPECT_EQ(0u, f.Read(buf, sizeof(buf)));
    // Seeking beyond the end is allowed, and the failed read leaves the position at 100.
    f.Seek(100, CFile::begin);
    EXPECT_EQ(0u, f.Read(buf, sizeof(buf)));
    EXPECT_EQ(100u, f.GetPosition());
}

TEST(CFileIo, PositionsBeyondFourGigabytes)
{
    ScratchDir dir;
    CString path = dir / L"big.bin";
    // 5368709120 bytes, above the 4294967296 that 32 bits can count.
    const ULONGLONG fiveGiB = 5ULL << 30;
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        f.SetLength(fiveGiB); // sparse on the host file system
        EXPECT_EQ(fiveGiB, f.GetLength());
        // Seek returns the new position counted from the start, whichever end the offset was
        // counted from.
        EXPECT_EQ(fiveGiB - 4, f.Seek(-4, CFile::end));
        f.Write("tail", 4);
        EXPECT_EQ(fiveGiB, f.GetPosition());
        // An offset cut to 32 bits would land on byte 1 instead.
        EXPECT_EQ((4ULL << 30) + 1, f.Seek((4LL << 30) + 1, CFile::begin));
        f.Write("x", 1);
    }
    CFile f(path, CFile::modeRead);
    char buf[4];
    f.Seek(static_cast<LONGLONG>(fiveGiB - 4), CFile::begin);
    ASSERT_EQ(4u, f.Read(buf, 4));
    EXPECT_EQ(0, memcmp(buf, "tail", 4));
    f.Seek((4LL << 30), CFile::begin);
    ASSERT_EQ(2u, f.Read(buf, 2));
    // The byte before the x was never written; it reads as zero from the lengthened file.
    EXPECT_EQ('\0', buf[0]);
    EXPECT_EQ('x', buf[1]);
    // Closed before the removal, since the open handle would stand in its way.
    f.Close();
    CFile::Remove(path);
}

TEST(CFileIo, WriteToReadOnlyHandleThrows)
{
    ScratchDir dir;
    CString path = dir / L"ro.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, "abc"));
    CFile f(path, CFile::modeRead);
    EXPECT_THROW(f.Write("x", 1), CFileException);
}

TEST(CFileStatics, StatusRenameRemove)
{
    ScratchDir dir;
    CString a = dir / L"a.txt", b = dir / L"b.txt";
    ASSERT_TRUE(qvtest::WriteBytes(a, "hello"));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(a, status));
    EXPECT_EQ(5u, status.m_size);
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    // A missing file is a plain FALSE here, not an exception.
    EXPECT_FALSE(CFile::GetStatus(dir / L"none", status));

    CFile::Rename(a, b);
    EXPECT_EQ("hello", qvtest::ReadBytes(b));
    // The first rename took a away, so there is nothing left to rename.
    EXPECT_THROW(CFile::Rename(a, b), CFileException);
    CFile::Remove(b);
    try
    {
        CFile::Remove(b);
        FAIL();
    }
    catch (CFileException& e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    }
}

TEST(CFileStatics, SetStatusWritesTimes)
{
    ScratchDir dir;
    CString a = dir / L"t.txt";
    ASSERT_TRUE(qvtest::WriteBytes(a, "x"));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(a, status));
    // A full status is read first and only this field changed, so the rest is written back as it
    // was. The date lies far from the present, so the time of creation cannot match it by chance.
    status.m_mtime = CTime(2001, 2, 3, 4, 5, 6);
    CFile::SetStatus(a, status);
    CFileStatus again;
    ASSERT_TRUE(CFile::GetStatus(a, again));
    EXPECT_EQ(status.m_mtime, again.m_mtime);
}
