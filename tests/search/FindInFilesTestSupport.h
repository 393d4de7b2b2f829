// Fixture of the find-in-files tests: the find tests' frame, results list and recording
// find host, a scratch tree of files (made, read and removed whole), a buffer host that
// records the private buffers' messages, and the rows of the results list read back (matches
// and notes apart).
#pragma once

#include "FindTestSupport.h"

#include "core/BufferHost.h"
#include "core/FileUtil.h"
#include "search/FindInFilesRun.h"

#include <set>
#include <string>
#include <vector>

namespace fiftest
{
class RecordingBufferHost : public CBufferHost
{
public:
    std::vector<CString> messages;
    int ShowMessage(const CString& text, UINT) override
    {
        messages.push_back(text);
        return IDNO;
    }
    void ReportFileError(const CFileException&) override { messages.push_back(L"file error"); }
};

// Goes on until check number tripAt (from 1), then stops every time.
class TripMonitor : public IFindInFilesMonitor
{
public:
    int tripAt = 0; // 0: never
    int checks = 0;
    std::vector<CString> folders;
    bool KeepGoing() override { return tripAt == 0 || ++checks < tripAt; }
    void ShowFolder(const CString& path) override { folders.push_back(path); }
};

struct SRowText
{
    CString path;
    POINT start;
    POINT end;
    CString line;
    CString replaced;
};

// depth: a link the walk cannot tell apart must not make it endless.
inline void RemoveTree(const CString& path, int depth = 0)
{
    if (depth > 16)
        return;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(path + L"\\*", &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const CString name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const CString child = path + L"\\" + name;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(child, depth + 1);
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ::RemoveDirectoryW(child);
            else
            {
                ::SetFileAttributesW(child, FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(child);
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(path);
}

class FindInFilesTest : public findtest::FindTest
{
protected:
    void SetUp() override
    {
        findtest::FindTest::SetUp();
        tree = folder + L"\\tree";
        RemoveTree(tree);
        ASSERT_TRUE(::CreateDirectoryW(tree, nullptr));
    }
    void TearDown() override
    {
        RemoveTree(tree);
        findtest::FindTest::TearDown();
    }
    // A file of the tree (path relative to it, folders made as needed).
    CString Put(const wchar_t* relative, const std::string& bytes)
    {
        const CString path = tree + L"\\" + relative;
        CreateFolderTree(GetPathFolder(path));
        resulttest::WriteBytes(path, bytes);
        return path;
    }
    std::string Bytes(const wchar_t* relative) const { return resulttest::ReadBytes(tree + L"\\" + relative); }
    SFindInFilesRequest Request(const wchar_t* find, const wchar_t* replace = L"") const
    {
        SFindInFilesRequest request;
        request.findText = find;
        request.replaceText = replace;
        request.folder = tree;
        return request;
    }
    BOOL Run(const SFindInFilesRequest& request, FindInFilesMode mode)
    {
        CFindInFilesRun run(request, pane.get(), monitor, host, &bufferHost);
        const BOOL walked = run.Run(mode);
        if (walked)
            run.Report();
        return walked;
    }
    // The rows of matches; Notes() has the others (a file left as it is, a cancel).
    std::vector<SRowText> Rows(bool notes = false) const
    {
        std::vector<SRowText> rows;
        const CSearchResultModel& model = pane->GetModel();
        for (int i = 0; i < model.GetRowCount(); ++i)
        {
            CSearchResultModel::SGroup* group = nullptr;
            const CSearchResultModel::SRow* row = model.GetRow(i, &group);
            if ((row->item.kind == SearchResultKind::Note) == notes)
                rows.push_back(
                    {group->PathOf(*row), row->item.start, row->item.end, row->line.Str(), group->ReplacedOf(*row)});
        }
        return rows;
    }
    std::vector<SRowText> Notes() const { return Rows(true); }
    // The paths of the rows, relative to the tree.
    std::multiset<std::wstring> RowFiles() const
    {
        std::multiset<std::wstring> files;
        for (const SRowText& row : Rows())
            files.insert(std::wstring(row.path.Mid(tree.GetLength() + 1).GetString()));
        return files;
    }

    CString tree;
    TripMonitor monitor;
    RecordingBufferHost bufferHost;
};
}
