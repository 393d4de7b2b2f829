// Loading and saving the byte buffer: in place, through a temporary file, refusals and
// failures that must leave the old file as it was.
#include "HexTestSupport.h"
#include "framework/base/Handle.h"
#include "res/resource.h"

#include <winioctl.h>

#include <gtest/gtest.h>

using namespace hextest;

namespace
{
class BinaryBufferSave : public BufferOverFileTest
{
protected:
    // A second name of the document's file, which tells the roads apart: a save in place
    // writes the file both names share, a replace puts a new file under the document's name
    // and leaves the other on the old bytes. (The file's identity does not tell them apart:
    // under Wine a replace ends with the new bytes in the old file, to keep its Unix mode.)
    CString SecondName()
    {
        const CString link = dir / L"second-name.bin";
        return ::CreateHardLinkW(link, path, nullptr) ? link : CString();
    }
    // Files left in the scratch folder besides the document (temporary copies).
    int StrayFiles() const
    {
        int n = 0;
        WIN32_FIND_DATAW data;
        CFindHandle find(::FindFirstFileW(dir / L"*.tmp", &data));
        if (find)
            do
                ++n;
            while (::FindNextFileW(find.Get(), &data));
        return n;
    }
};
}

TEST_F(BinaryBufferSave, OverwritesAreSavedInPlaceBlockByBlock)
{
    Open(1 << 20);
    const CString second = SecondName();
    ASSERT_FALSE(second.IsEmpty());
    ASSERT_TRUE(buffer.OverwriteData(5000, Bytes("Q"), 1));
    ASSERT_TRUE(buffer.OverwriteData(1048575, Bytes("Z"), 1));
    EXPECT_EQ(0u, buffer.GetEditFlags(0, 0) & (CBinaryBuffer::UndoInsert | CBinaryBuffer::UndoDelete));
    ASSERT_TRUE(buffer.SaveToFile(path));

    std::string expected = original;
    expected[5000] = 'Q';
    expected[1048575] = 'Z';
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(path)));
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(second)));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(0u, buffer.GetEditFlags(0, 0));
    EXPECT_TRUE(buffer.GetUndoLog().GetRecord(buffer.GetUndoLog().GetCount() - 1).written);
    EXPECT_EQ(0, StrayFiles());
}

TEST_F(BinaryBufferSave, InsertsAndDeletesGoThroughATemporaryFile)
{
    Open(300000);
    const CString second = SecondName();
    ASSERT_FALSE(second.IsEmpty());
    std::string expected = original;
    ASSERT_TRUE(buffer.InsertData(4090, Bytes("insert"), 6));
    expected.insert(4090, "insert");
    ASSERT_TRUE(buffer.DeleteData(100000, 70000));
    expected.erase(100000, 70000);
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("head"), 4));
    expected.replace(0, 4, "head");
    ASSERT_TRUE(buffer.InsertData(buffer.GetLength(), Bytes("tail"), 4));
    expected += "tail";

    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(path)));
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(second)));
    EXPECT_EQ(0u, buffer.GetEditFlags(0, 0)); // nothing pending: the new file is the base
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer)));
    EXPECT_EQ(0, StrayFiles());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BinaryBufferSave, SaveAsWritesTheNewPathAndLeavesTheOldFile)
{
    Open(10000);
    ASSERT_TRUE(buffer.OverwriteData(10, Bytes("xy"), 2));
    CString other = dir / L"copy.bin";
    ASSERT_TRUE(buffer.SaveToFile(other));
    std::string expected = original;
    expected.replace(10, 2, "xy");
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(other)));
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));
    EXPECT_EQ(0, buffer.GetFilePath().CompareNoCase(other));
}

TEST_F(BinaryBufferSave, RecoveryCopyLeavesTheBufferAsItWas)
{
    Open(10000);
    ASSERT_TRUE(buffer.InsertData(3, Bytes("abc"), 3));
    ASSERT_TRUE(buffer.OverwriteData(50, Bytes("z"), 1));
    std::string expected = ReadAll(buffer);
    CString copy = dir / L"recovery.bin";
    ASSERT_TRUE(buffer.WriteCopyToFile(copy, TRUE));
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(copy)));

    EXPECT_TRUE(buffer.IsModified());
    EXPECT_EQ(0, buffer.GetFilePath().CompareNoCase(path));
    EXPECT_EQ(2, buffer.GetUndoPosition());
    EXPECT_FALSE(buffer.GetUndoLog().GetRecord(0).written);
    buffer.Undo();
    buffer.Undo();
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
    EXPECT_FALSE(buffer.IsModified());
}

// (The read-only attribute does not stop a process running as root under Wine, so these
// tests hold the target open the way another program would.)
TEST_F(BinaryBufferSave, FailedReplaceOfATargetInUseKeepsTheOldFile)
{
    Open(50000);
    ASSERT_TRUE(buffer.InsertData(100, Bytes("new"), 3));
    std::string expected = original;
    expected.insert(100, "new");
    {
        CFileHandle other(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(other);
        EXPECT_FALSE(buffer.SaveToFile(path));
    }
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(CString(L"Cannot save the file.\nCheck the file has not read only attribute and you has access "
                      L"rights over the file."),
              host.messages[0]);
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_FALSE(buffer.GetUndoLog().GetRecord(0).written);
    EXPECT_EQ(0, StrayFiles());
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer))); // still reads the old file under its edits

    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(path)));
}

TEST_F(BinaryBufferSave, FailedInPlaceWriteKeepsTheDocumentModified)
{
    // Another program lets the file be read only: the buffer gets a handle that cannot
    // write, so the in-place save fails with access denied and the user is asked to elevate.
    Open(20000);
    buffer.ReleaseAll();
    CFileHandle other(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other);
    ASSERT_TRUE(buffer.LoadFromFile(path, TRUE));
    EXPECT_TRUE(buffer.IsReadOnly());
    buffer.SetReadOnly(FALSE);
    ASSERT_TRUE(buffer.OverwriteData(9000, Bytes("W"), 1));

    host.answer = IDNO;
    EXPECT_FALSE(buffer.SaveToFile(path));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(L"Access denied when saving the file \"" + path +
                  L"\".\n\nDo you want to save the file as Administrator?",
              host.messages[0]);
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));
    EXPECT_TRUE(buffer.IsModified());

    other.Reset(); // the elevated helper can write now
    host.answer = IDYES;
    ASSERT_TRUE(buffer.SaveToFile(path));
    std::string expected = original;
    expected[9000] = 'W';
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(path)));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(1u, host.elevatedCopies.size());

    // The buffer now reads the elevated copy; a failed elevation keeps the document modified.
    host.elevationWorks = FALSE;
    ASSERT_TRUE(buffer.OverwriteData(9001, Bytes("V"), 1));
    host.messages.clear();
    CFileHandle again(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(buffer.SaveToFile(path));
    EXPECT_TRUE(buffer.IsModified());
}

TEST_F(BinaryBufferSave, SaveToAnHttpAddressIsRefused)
{
    Open(1000);
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("x"), 1));
    const CString url = L"http://example.invalid/file.bin";
    EXPECT_FALSE(buffer.SaveToFile(url));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(FormatWithPath(IDS_HEX_CANNOT_SAVE_HTTP, url), host.messages[0]);
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_FALSE(buffer.GetUndoLog().GetRecord(0).written);
}

TEST_F(BinaryBufferSave, MissingFileOrFailedDownloadIsReported)
{
    buffer.SetHost(&host);
    for (CString missing : {dir / L"missing.bin", CString(L"ftp://example.invalid/a.bin")})
    {
        host.messages.clear();
        EXPECT_FALSE(buffer.LoadFromFile(missing, TRUE));
        ASSERT_EQ(1u, host.messages.size());
        EXPECT_EQ(L"Cannot open file '" + missing + L"'", host.messages[0]);
        EXPECT_EQ(0u, buffer.GetLength());
    }
    host.messages.clear();
    EXPECT_FALSE(buffer.LoadFromFile(dir / L"missing.bin", FALSE));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BinaryBufferSave, FileFromAUrlOpensReadOnly)
{
    // The transfer is the application's; this host hands over a local copy.
    class CopyingHost : public CRecordingHost
    {
    public:
        std::optional<UrlKind> DownloadUrlToTempFile(const CString& url, CString& localPath) override
        {
            localPath = source + L".download";
            ::CopyFileW(source, localPath, FALSE);
            return GetUrlServiceType(url);
        }
        CString source;
    } remote;
    Open(100);
    remote.source = path;
    CBinaryBuffer fromUrl;
    fromUrl.SetHost(&remote);
    ASSERT_TRUE(fromUrl.LoadFromFile(L"ftp://example.invalid/doc.bin", TRUE));
    EXPECT_TRUE(fromUrl.IsReadOnly());
    EXPECT_TRUE(SameBytes(original, ReadAll(fromUrl)));
}

TEST_F(BinaryBufferSave, NewBufferIsSavedToANewFile)
{
    CBinaryBuffer fresh;
    ASSERT_TRUE(fresh.InitEmpty(5000));
    ASSERT_TRUE(fresh.OverwriteData(4999, Bytes("z"), 1));
    ASSERT_TRUE(fresh.InsertData(0, Bytes("head"), 4));
    CString target = dir / L"new.bin";
    ASSERT_TRUE(fresh.SaveToFile(target, SaveFlags::Quiet));
    EXPECT_TRUE(SameBytes("head" + std::string(4999, '\0') + "z", qvtest::ReadBytes(target)));
    EXPECT_EQ(0, fresh.GetFilePath().CompareNoCase(target));
}

TEST_F(BinaryBufferSave, SaveToAnFtpAddressUploadsTheData)
{
    // The upload is the application's; this host copies the file where a server would keep it.
    class UploadingHost : public CRecordingHost
    {
    public:
        BOOL UploadFileToUrl(const CString& localPath, const CString& url) override
        {
            return ::CopyFileW(localPath, server, FALSE);
        }
        CString server;
    } remote;
    Open(3000);
    remote.server = dir / L"server.bin";
    buffer.SetHost(&remote);
    ASSERT_TRUE(buffer.InsertData(10, Bytes("up"), 2));
    ASSERT_TRUE(buffer.SaveToFile(L"ftp://example.invalid/doc.bin"));
    std::string expected = original;
    expected.insert(10, "up");
    EXPECT_TRUE(SameBytes(expected, qvtest::ReadBytes(remote.server)));
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer)));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));
}

TEST_F(BinaryBufferSave, FilesOf4GBOrMoreAreRefused)
{
    struct Case
    {
        ULONGLONG length;
        bool opens;
    } cases[] = {{0xFFFFFFFFull, true}, {0x100000000ull, false}, {5ull << 30, false}};
    for (const Case& c : cases)
    {
        CString big = dir / L"big.bin";
        ASSERT_TRUE(qvtest::MakeSparseFile(big, c.length));
        host.messages.clear();
        CBinaryBuffer b;
        b.SetHost(&host);
        EXPECT_EQ(c.opens, b.LoadFromFile(big, TRUE) != FALSE) << c.length;
        if (c.opens)
        {
            EXPECT_EQ(0xFFFFFFFFu, b.GetLength());
            EXPECT_EQ(0, b.GetByte(0xFFFFFFFEu));
        }
        else
        {
            ASSERT_EQ(1u, host.messages.size()) << c.length;
            EXPECT_EQ(FormatWithPath(IDS_HEX_FILE_TOO_LARGE, big), host.messages[0]);
            EXPECT_EQ(0u, b.GetLength());
            EXPECT_EQ(CString(), b.GetFilePath()); // the file is not kept open
        }
        b.ReleaseAll();
        ::DeleteFileW(big);
    }
}
