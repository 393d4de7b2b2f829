// Every save of the program against the same awkward targets: one table of writers (text
// buffer, byte buffer through a temporary file and in place, the framework document's default
// save, INI files, syntax definitions) crossed with targets that are held open, read-only,
// hidden, hard-linked, carry an alternate stream, or lie in a folder where nothing can be made.
// The old file must come through a failure byte for byte, no temporary file may stay behind
// (beside the target or in the temporary folder), the failure must be reported, and a saved
// hidden file stays hidden.
#include "HexTestSupport.h"

#include "core/IniFile.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/syntax/SyntaxFolder.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"
#include "framework/docview/Document.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace
{
const std::string kOld = "[old]\r\nkept=1\r\n";

std::set<std::wstring> FileNames(const CString& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileW(folder + L"\\*", &data));
    if (find)
        do
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.insert(data.cFileName);
        while (::FindNextFileW(find.Get(), &data));
    return names;
}

// Points the temporary folder of this process at a scratch folder while it lives, so that
// files other test programs leave in the shared one do not count.
class ScratchTempFolder
{
public:
    ScratchTempFolder()
    {
        Save(L"TMP", m_oldTmp);
        Save(L"TEMP", m_oldTemp);
        ::SetEnvironmentVariableW(L"TMP", m_dir.Path());
        ::SetEnvironmentVariableW(L"TEMP", m_dir.Path());
    }
    ~ScratchTempFolder()
    {
        ::SetEnvironmentVariableW(L"TMP", m_oldTmp.IsEmpty() ? nullptr : m_oldTmp.GetString());
        ::SetEnvironmentVariableW(L"TEMP", m_oldTemp.IsEmpty() ? nullptr : m_oldTemp.GetString());
    }
    const CString& Path() const { return m_dir.Path(); }

private:
    static void Save(LPCWSTR name, CString& value)
    {
        wchar_t buffer[1024] = {};
        if (::GetEnvironmentVariableW(name, buffer, 1024) < 1024)
            value = buffer;
    }
    qvtest::ScratchDir m_dir;
    CString m_oldTmp, m_oldTemp;
};

class CRecordingDoc : public CDocument
{
public:
    void SaveContents(CFile& file) override { file.Write("new document\r\n", 14); }
    void ReportSaveLoadException(LPCTSTR, const CException*, BOOL, UINT) override { ++reports; }
    int reports = 0;
};

// One writer: saves new content over target; TRUE on success; `reported` tells whether the
// user was told of a failure.
struct SWriter
{
    const char* name;
    bool inPlace; // rewrites the open file itself: nothing to replace, so no replace can fail
    std::function<bool(const CString& target, bool& reported)> save;
};

bool Reported(const hextest::CRecordingHost& host)
{
    return !host.messages.empty() || !host.fileErrors.empty();
}

std::vector<SWriter> Writers()
{
    return {
        {"text buffer", false,
         [](const CString& target, bool& reported) {
             hextest::CRecordingHost host;
             host.canElevate = FALSE;
             CCrystalTextBuffer buffer;
             buffer.SetHost(&host);
             buffer.InitEmpty();
             int line = 0, ch = 0;
             buffer.InsertText(nullptr, 0, 0, L"new text", line, ch);
             const bool saved = buffer.SaveToFile(target) != FALSE;
             reported = Reported(host);
             return saved;
         }},
        {"byte buffer by temporary file", false,
         [](const CString& target, bool& reported) {
             hextest::CRecordingHost host;
             host.canElevate = FALSE;
             const CString source = target + L".source";
             qvtest::WriteBytes(source, "new bytes");
             bool saved = false;
             {
                 CBinaryBuffer buffer;
                 buffer.SetHost(&host);
                 if (buffer.LoadFromFile(source, TRUE))
                     saved = buffer.SaveToFile(target) != FALSE;
             }
             ::DeleteFileW(source);
             reported = Reported(host);
             return saved;
         }},
        {"byte buffer in place", true,
         [](const CString& target, bool& reported) {
             hextest::CRecordingHost host;
             host.canElevate = FALSE;
             CBinaryBuffer buffer;
             buffer.SetHost(&host);
             if (!buffer.LoadFromFile(target, TRUE) || !buffer.OverwriteData(1, reinterpret_cast<const BYTE*>("N"), 1))
             {
                 reported = Reported(host);
                 return false;
             }
             const bool saved = buffer.SaveToFile(target) != FALSE;
             reported = Reported(host);
             return saved;
         }},
        {"document default", false,
         [](const CString& target, bool& reported) {
             CRecordingDoc doc;
             doc.m_bAutoDelete = FALSE;
             doc.SetModifiedFlag();
             const bool saved = doc.OnSaveDocument(target) != FALSE;
             reported = doc.reports > 0;
             return saved;
         }},
        {"INI file", false,
         [](const CString& target, bool& reported) {
             CIniFile ini(target, TextEncoding(0));
             ini.SetValue(L"new", L"value", L"2", TRUE);
             const bool saved = ini.Write() != FALSE;
             reported = !saved; // Write answers FALSE; its caller tells the user
             return saved;
         }},
        {"syntax definition", false,
         [](const CString& target, bool& reported) {
             const int slash = target.ReverseFind(L'\\');
             OverrideSyntaxFolder(target.Left(slash));
             CSyntaxColoring definition;
             definition.m_strFileName = target.Mid(slash + 1);
             definition.m_strDescription = L"New";
             CFileException error;
             const bool saved = definition.WriteToFile(&error) != FALSE;
             OverrideSyntaxFolder(nullptr);
             reported = !saved && error.m_cause != CFileException::none;
             return saved;
         }},
    };
}

class SaveFaultTable : public testing::Test
{
protected:
    void SetUp() override
    {
        CAtomicFileWriter::SetSharingRetries(2, 10);
        target = dir / L"target.dat";
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
    }
    void TearDown() override
    {
        CAtomicFileWriter::SetSharingRetries(10, 50);
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    }

    // The failure left everything as it was and was told.
    void ExpectCleanFailure(const SWriter& writer, bool saved, bool reported, const std::set<std::wstring>& before)
    {
        SCOPED_TRACE(writer.name);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(reported);
        EXPECT_EQ(kOld, qvtest::ReadBytes(target));
        EXPECT_EQ(before, FileNames(dir.Path()));
        EXPECT_TRUE(FileNames(temp.Path()).empty());
    }

    void ExpectCleanSuccess(const SWriter& writer, bool saved, const std::set<std::wstring>& before)
    {
        SCOPED_TRACE(writer.name);
        EXPECT_TRUE(saved);
        EXPECT_NE(kOld, qvtest::ReadBytes(target));
        EXPECT_EQ(before, FileNames(dir.Path()));
        EXPECT_TRUE(FileNames(temp.Path()).empty());
    }

    ScratchTempFolder temp;
    qvtest::ScratchDir dir;
    CString target;
};
}

TEST_F(SaveFaultTable, TargetHeldOpenWithoutDeleteSharingKeepsItsContent)
{
    for (const SWriter& writer : Writers())
    {
        if (writer.inPlace)
            continue; // writes through its own handle: another reader does not stop it
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        const auto before = FileNames(dir.Path());
        bool saved, reported = false;
        {
            CFileHandle other(::CreateFileW(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(other);
            saved = writer.save(target, reported);
        }
        ExpectCleanFailure(writer, saved, reported, before);
    }
}

TEST_F(SaveFaultTable, ReadOnlyTargetIsRefusedAndKeepsItsAttribute)
{
    for (const SWriter& writer : Writers())
    {
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_READONLY));
        const auto before = FileNames(dir.Path());
        bool reported = false;
        const bool saved = writer.save(target, reported);
        if (writer.inPlace)
        {
            // Loads read-only: the edit itself is refused.
            EXPECT_FALSE(saved);
            EXPECT_EQ(kOld, qvtest::ReadBytes(target));
        }
        else
        {
            ExpectCleanFailure(writer, saved, reported, before);
        }
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), ::GetFileAttributesW(target) & FILE_ATTRIBUTE_READONLY)
            << writer.name;
    }
}

TEST_F(SaveFaultTable, HiddenTargetStaysHiddenAfterASave)
{
    for (const SWriter& writer : Writers())
    {
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_HIDDEN));
        const auto before = FileNames(dir.Path());
        bool reported = false;
        const bool saved = writer.save(target, reported);
        ExpectCleanSuccess(writer, saved, before);
        EXPECT_NE(0u, ::GetFileAttributesW(target) & FILE_ATTRIBUTE_HIDDEN) << writer.name;
    }
}

// Under Wine a file's Unix mode is its permissions (the execute bits among them) and hidden
// and system are kept beside it: a replaced target must keep all of them, as a file written
// in place does.
TEST_F(SaveFaultTable, TargetKeepsItsUnixModeAndAttributesAfterASave)
{
    for (const SWriter& writer : Writers())
    {
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        ASSERT_TRUE(qvtest::SetUnixMode(target, "751"));
        ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        const auto before = FileNames(dir.Path());
        bool reported = false;
        const bool saved = writer.save(target, reported);
        ExpectCleanSuccess(writer, saved, before);
        EXPECT_EQ("751", qvtest::UnixMode(target)) << writer.name;
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                  ::GetFileAttributesW(target) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            << writer.name;
    }
}

// Another program that reads the file now and then (a viewer, a scanner) may hold it while
// the old file takes its name back after the replace: the save waits for it, as it does
// for the replace, instead of leaving the target with a new file's mode.
TEST_F(SaveFaultTable, AReaderComingAndGoingDuringSavesLeavesTheUnixModeAlone)
{
    CAtomicFileWriter::SetSharingRetries(20, 10);
    ASSERT_TRUE(qvtest::SetUnixMode(target, "751"));
    std::atomic<bool> bStop{false};
    std::thread reader([&] {
        while (!bStop)
        {
            {
                CFileHandle held(::CreateFileW(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
                ::Sleep(2);
            }
            ::Sleep(5);
        }
    });
    int saved = 0;
    for (int round = 0; round < 25; ++round)
    {
        const std::string content = "round " + std::to_string(round);
        try
        {
            CAtomicFileWriter writer(target);
            writer.GetFile().Write(content.data(), static_cast<UINT>(content.size()));
            writer.Commit();
            ++saved;
        }
        catch (CException* e)
        {
            e->Delete(); // the reader outlasted every try: the old file stays, and is checked below
        }
        const std::string mode = qvtest::UnixMode(target);
        if (mode != "751")
        {
            ADD_FAILURE() << "round " << round << ": mode " << mode;
            break;
        }
    }
    bStop = true;
    reader.join();
    EXPECT_GT(saved, 0);
}

TEST_F(SaveFaultTable, SecondHardLinkKeepsTheOldBytesIntact)
{
    const CString link = dir / L"link.dat";
    for (const SWriter& writer : Writers())
    {
        ::DeleteFileW(link);
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        if (!::CreateHardLinkW(link, target, nullptr))
            GTEST_SKIP() << "no hard links here";
        const auto before = FileNames(dir.Path());
        bool reported = false;
        const bool saved = writer.save(target, reported);
        ExpectCleanSuccess(writer, saved, before);
        // A replaced file leaves the other name on the old bytes; rewriting in place shares
        // the new ones. Either way the other name holds a whole file, never a mixture.
        const std::string other = qvtest::ReadBytes(link);
        EXPECT_TRUE(other == kOld || other == qvtest::ReadBytes(target)) << writer.name;
    }
}

TEST_F(SaveFaultTable, AlternateStreamSurvivesASave)
{
    const CString stream = target + L":extra";
    if (!qvtest::WriteBytes(stream, "side") || qvtest::ReadBytes(stream) != "side")
        GTEST_SKIP() << "no alternate streams here";
    for (const SWriter& writer : Writers())
    {
        ASSERT_TRUE(qvtest::WriteBytes(target, kOld));
        ASSERT_TRUE(qvtest::WriteBytes(stream, "side"));
        bool reported = false;
        EXPECT_TRUE(writer.save(target, reported)) << writer.name;
        EXPECT_EQ("side", qvtest::ReadBytes(stream)) << writer.name;
    }
}

TEST_F(SaveFaultTable, FolderWhereNothingCanBeMadeReportsAndLeavesNothing)
{
    // As root under Wine no folder denies creation, so a folder that is not there stands in.
    const CString missing = dir / L"missing\\target.dat";
    for (const SWriter& writer : Writers())
    {
        if (writer.inPlace)
            continue; // nothing to open
        bool reported = false;
        const bool saved = writer.save(missing, reported);
        SCOPED_TRACE(writer.name);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(reported);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(dir / L"missing"));
        EXPECT_TRUE(FileNames(temp.Path()).empty());
    }
}

TEST(AtomicFileWriter, UncommittedWriterLeavesNoFileAndCommitReplacesWhole)
{
    qvtest::ScratchDir dir;
    const CString target = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(target, "old"));
    {
        CAtomicFileWriter writer(target);
        writer.GetFile().Write("partial", 7);
    }
    EXPECT_EQ("old", qvtest::ReadBytes(target));
    EXPECT_EQ(1u, FileNames(dir.Path()).size());

    CAtomicFileWriter writer(target);
    writer.GetFile().Write("whole new", 9);
    writer.Commit();
    EXPECT_EQ("whole new", qvtest::ReadBytes(target));
    EXPECT_EQ(1u, FileNames(dir.Path()).size());

    // A path longer than MAX_PATH is resolved without a fixed buffer.
    CString longName(L"x");
    while (longName.GetLength() < 300)
        longName += L"x";
    EXPECT_EQ(CString(L"C:\\") + longName, GetFullFilePath(CString(L"C:\\") + longName));
}
