#include "ftp/FtpOperations.h"

#include "framework/inet/Internet.h"
#include "ftp/FtpControl.h"
#include "ftp/FtpLink.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace
{
CString ErrorText(DWORD code)
{
    CString text = GetLastFtpResponse();
    if (text.IsEmpty())
        text = CInternetException(code).GetErrorMessage();
    return text;
}

// Wine reads listed sizes as 32-bit signed numbers: 2 GB and more come as this value.
constexpr ULONGLONG kClampedSize = 0x7FFFFFFF;

} // namespace

ULONGLONG AskFtpFileSize(CFtpLink& link, const CString& path, ULONGLONG fallback)
{
    // Servers answer SIZE in binary mode only.
    if (!link.Connection().Command(L"TYPE I") || !link.Connection().Command(L"SIZE " + path))
        return fallback;
    const CString answer = GetLastFtpResponse();
    if (answer.Left(4) != L"213 ")
        return fallback;
    wchar_t* end = nullptr;
    const ULONGLONG size = std::wcstoull(answer.GetString() + 4, &end, 10);
    return end && end != answer.GetString() + 4 ? size : fallback;
}

BOOL FtpPathExists(CFtpLink& link, const CString& path)
{
    {
        CFtpFileFind find(link.Connection());
        if (find.FindFile(path, INTERNET_FLAG_RELOAD))
            return TRUE;
    }
    // Not found by a listing: an empty folder lists nothing, and Wine's listing cuts names at
    // their first blank. The server's own status of the path tells (2xx: it is there).
    if (!link.Connection().Command(L"STAT " + path))
        return FALSE;
    return GetLastFtpResponse().Left(1) == L"2";
}

namespace
{

// A folder as listed before the deletion: its files and its folders.
struct SFtpTree
{
    CString path;
    std::vector<CString> files;
    std::vector<SFtpTree> folders;
};

BOOL Collect(CFtpLink& link, SFtpTree& tree, int depth, CString& error)
{
    if (depth > kMaxFtpDeleteDepth)
    {
        error.Format(L"The folder %s is nested too deeply to be deleted.", tree.path.GetString());
        return FALSE;
    }
    std::vector<SFtpEntry> entries;
    if (!ListFtpFolder(link, tree.path, entries, error))
        return FALSE;
    for (const SFtpEntry& entry : entries)
    {
        const CString child = tree.path + L"/" + entry.name;
        if (!entry.folder)
        {
            tree.files.push_back(child);
            continue;
        }
        tree.folders.push_back({child, {}, {}});
        if (!Collect(link, tree.folders.back(), depth + 1, error))
            return FALSE;
    }
    return TRUE;
}

BOOL DeleteCollected(CFtpConnection& connection, const SFtpTree& tree, CString& error)
{
    for (const CString& file : tree.files)
    {
        if (!connection.Remove(file))
        {
            error = ErrorText(::GetLastError());
            return FALSE;
        }
    }
    for (const SFtpTree& folder : tree.folders)
    {
        if (!DeleteCollected(connection, folder, error))
            return FALSE;
    }
    if (!connection.RemoveDirectory(tree.path))
    {
        error = ErrorText(::GetLastError());
        return FALSE;
    }
    return TRUE;
}
} // namespace

bool IsSafeFtpName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L".." || name.FindOneOf(L"/\\") >= 0)
        return false;
    // Control characters, C1 ones too: a line end in a name would end the command it is sent
    // in, and the others have no business in a name.
    return IsProtocolText(name);
}

CString GetLastFtpResponse()
{
    DWORD code = 0;
    DWORD length = 0;
    ::InternetGetLastResponseInfoW(&code, nullptr, &length);
    if (length == 0)
        return CString();
    std::vector<wchar_t> text(length + 1, L'\0');
    if (!::InternetGetLastResponseInfoW(&code, text.data(), &length))
        return CString();
    CString answer(text.data());
    answer.Trim();
    return answer;
}

BOOL ListFtpFolder(CFtpLink& link, const CString& path, std::vector<SFtpEntry>& entries, CString& error)
{
    entries.clear();
    // Our own connection reads the listing in large blocks; the library's road (a byte at a
    // time) only where passive mode is not to be had.
    switch (link.ListWithOwnConnection(path.IsEmpty() ? CString(L"/") : path, entries, error))
    {
    case FtpOwnListing::Listed:
        return TRUE;
    case FtpOwnListing::Failed:
        return FALSE;
    case FtpOwnListing::PassiveRefused:
        break;
    }
    entries.clear();
    error.Empty();
    try
    {
        CFtpFileFind find(link.Connection());
        if (!find.FindFile(path + L"/*", INTERNET_FLAG_RELOAD))
        {
            // An empty folder: "no more files", or (Wine) no error at all with the server's
            // success as the last answer ("226 Transfer complete.").
            const DWORD code = ::GetLastError();
            if (code == ERROR_NO_MORE_FILES)
                return TRUE;
            const CString answer = GetLastFtpResponse();
            if ((code == ERROR_SUCCESS || code == ERROR_INTERNET_EXTENDED_ERROR) && answer.Left(1) == L"2")
                return TRUE;
            error = ErrorText(code);
            return FALSE;
        }
        std::vector<std::size_t> sizesToAsk;
        BOOL more = TRUE;
        while (more)
        {
            more = find.FindNextFile();
            SFtpEntry entry;
            entry.name = find.GetFileName();
            if (!IsSafeFtpName(entry.name))
                continue;
            entry.folder = find.IsDirectory() != FALSE;
            entry.size = entry.folder ? 0 : find.GetLength();
            if (!entry.folder && entry.size == kClampedSize)
                sizesToAsk.push_back(entries.size());
            entry.modified = find.GetLastWriteTime();
            entries.push_back(entry);
        }
        find.Close();
        for (std::size_t index : sizesToAsk)
            entries[index].size = AskFtpFileSize(link, path + L"/" + entries[index].name, entries[index].size);
        if (link.IsClosed())
        {
            error = CInternetException(ERROR_INTERNET_OPERATION_CANCELLED).GetErrorMessage();
            return FALSE;
        }
        return TRUE;
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
    }
    return FALSE;
}

namespace
{
// Runs one change of the connection; the server's answer (or the library's text) on failure.
template <typename Change>
BOOL Change1(CFtpLink& link, CString& error, Change change)
{
    try
    {
        if (change(link.Connection()))
            return TRUE;
        error = ErrorText(::GetLastError());
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
    }
    return FALSE;
}
} // namespace

BOOL RenameFtpPath(CFtpLink& link, const CString& from, const CString& to, CString& error)
{
    return Change1(link, error, [&](CFtpConnection& c) { return c.Rename(from, to); });
}

BOOL CreateFtpFolder(CFtpLink& link, const CString& path, CString& error)
{
    return Change1(link, error, [&](CFtpConnection& c) { return c.CreateDirectory(path); });
}

BOOL CreateEmptyFtpFile(CFtpLink& link, const CString& path, CString& error)
{
    return Change1(link, error, [&](CFtpConnection& c) {
        std::unique_ptr<CInternetFile> file(c.OpenFile(path, GENERIC_WRITE));
        file->Close();
        return TRUE;
    });
}

BOOL DeleteFtpFiles(CFtpLink& link, const std::vector<CString>& paths, std::vector<bool>& deleted,
                    std::vector<CString>& refusals)
{
    deleted.assign(paths.size(), false);
    refusals.clear();
    for (size_t i = 0; i < paths.size(); ++i)
    {
        CString error;
        if (Change1(link, error, [&](CFtpConnection& c) { return c.Remove(paths[i]); }))
            deleted[i] = true;
        else
            refusals.push_back(error);
    }
    return refusals.empty();
}

CString NextNewFolderName(const std::vector<CString>& existing, const CString& base)
{
    auto taken = [&existing](const CString& name) {
        for (const CString& other : existing)
        {
            if (other.CompareNoCase(name) == 0)
                return true;
        }
        return false;
    };
    CString name = base;
    for (int n = 2; taken(name); ++n)
        name.Format(L"%s (%d)", base.GetString(), n);
    return name;
}

BOOL DeleteFtpFolderTree(CFtpLink& link, const CString& path, CString& error)
{
    try
    {
        // The whole tree is listed first: one that is too deep is refused before any deletion.
        SFtpTree tree{path, {}, {}};
        return Collect(link, tree, 0, error) && DeleteCollected(link.Connection(), tree, error);
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
    }
    return FALSE;
}
