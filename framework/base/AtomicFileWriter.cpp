#include "framework/base/AtomicFileWriter.h"

#include "framework/base/Handle.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace
{
int g_sharingRetries = 10;
DWORD g_sharingDelayMs = 50;

[[noreturn]] void ThrowError(DWORD error, const CString& path)
{
    if (error == ERROR_SUCCESS)
        AfxThrowFileException(CFileException::genericException, -1, path);
    CFileException::ThrowOsError(static_cast<LONG>(error), path);
}

CString FolderOf(const CString& fullPath)
{
    const int slash = std::max(fullPath.ReverseFind(L'\\'), fullPath.ReverseFind(L'/'));
    return slash >= 0 ? fullPath.Left(slash + 1) : CString(L".\\");
}

bool IsSharingError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED;
}

// A name of our own making (GetTempFileNameW needs a folder shorter than MAX_PATH); the file
// is made with CREATE_NEW so that it never takes an existing file's place.
CString CreateUniqueFileBeside(const CString& folder, LPCWSTR prefix, DWORD& error)
{
    static LONG counter = 0;
    const DWORD seed = ::GetTickCount() ^ (::GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        CString path;
        path.Format(L"%s%s%08lx.tmp", folder.GetString(), prefix,
                    static_cast<unsigned long>(seed + static_cast<DWORD>(::InterlockedIncrement(&counter)) * 7919u));
        CFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return path;
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return CString();
    }
    return CString();
}

// Refuses what could not be written in place, then makes the temporary file.
CString CreateTempBeside(const CString& target, LPCWSTR prefix)
{
    const DWORD attributes = ::GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        ThrowError(ERROR_ACCESS_DENIED, target);
    DWORD error = ERROR_SUCCESS;
    CString temp = CreateUniqueFileBeside(FolderOf(target), prefix ? prefix : L"qv", error);
    if (temp.IsEmpty())
        ThrowError(error, target);
    return temp;
}

// Wine's ReplaceFileW renames the new file into the target's place, so the target gets the
// new file's Unix mode (the default one) and owner instead of the old file's; and the security
// Wine shows for a file is made from the mode without its execute bits, so there is nothing
// to copy across either. Windows' replace keeps the old file's security itself.
bool ReplaceDropsUnixMode()
{
    static const bool wine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// After a replace under Wine: the old file, stepped aside as `aside`, still has the target's
// mode and owner. The new bytes are copied into it and it takes the target's name back, so
// the target is the old file with the new content. The target holds the whole new content
// at every step: when one fails it stays the new file (the mode lost, the save done), and the
// caller removes whatever is left at `aside`. An old file with other hard links is left
// alone: those names keep the old bytes, as the replace promised them.
void MoveNewBytesIntoOldFile(const CString& aside, const CString& target)
{
    {
        CFileHandle old(::CreateFileW(aside, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!old || !::GetFileInformationByHandle(old.Get(), &info) || info.nNumberOfLinks != 1)
            return;
        CFileHandle fresh(::CreateFileW(target, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!fresh)
            return;
        std::vector<BYTE> chunk(0x10000);
        for (;;)
        {
            DWORD got = 0, written = 0;
            if (!::ReadFile(fresh.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
                return;
            if (got == 0)
                break;
            if (!::WriteFile(old.Get(), chunk.data(), got, &written, nullptr) || written != got)
                return;
        }
        if (!::SetEndOfFile(old.Get()) || !::FlushFileBuffers(old.Get()))
            return;
    }
    // Another program reading the target (a viewer, a scanner) holds the rename off for a
    // moment: it is tried again as the replace itself is.
    for (int attempt = 0;; ++attempt)
    {
        if (::MoveFileExW(aside, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        if (!IsSharingError(::GetLastError()) || attempt >= g_sharingRetries)
            return;
        ::Sleep(g_sharingDelayMs);
    }
}

// Files whose name starts with prefix in folder: ReplaceFileW of some systems leaves a file of
// its own behind when it fails, which must not stay.
std::vector<CString> ListNames(const CString& folder, LPCWSTR prefix)
{
    std::vector<CString> names;
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileW(folder + prefix + L"*.tmp", &data));
    if (!find)
        return names;
    do
        names.emplace_back(data.cFileName);
    while (::FindNextFileW(find.Get(), &data));
    return names;
}
}

BOOL CAtomicFileWriter::IsTempFileName(LPCWSTR fileName, LPCWSTR prefix)
{
    const std::wstring name(fileName ? fileName : L"");
    const std::wstring start(prefix ? prefix : L"");
    const size_t hexEnd = start.size() + 8;
    if (name.size() < hexEnd + 4 || _wcsnicmp(name.c_str(), start.c_str(), start.size()) != 0)
        return FALSE;
    for (size_t i = start.size(); i < hexEnd; ++i)
        if (!iswxdigit(name[i]))
            return FALSE;
    const std::wstring rest = name.substr(hexEnd);
    return _wcsicmp(rest.c_str(), L".tmp") == 0 || _wcsicmp(rest.c_str(), L".tmp.old") == 0;
}

void CScratchFile::Delete() noexcept
{
    if (m_path.IsEmpty())
        return;
    ::SetFileAttributesW(m_path, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(m_path);
    m_path.Empty();
}

void CAtomicFileWriter::SetSharingRetries(int count, DWORD delayMs)
{
    g_sharingRetries = count;
    g_sharingDelayMs = delayMs;
}

CAtomicFileWriter::CAtomicFileWriter(LPCWSTR target, LPCWSTR prefix)
    : m_target(GetFullFilePath(target)), m_temp(CreateTempBeside(m_target, prefix))
{
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    if (m_file)
        m_file->Abort();
    // m_temp deletes the file unless Commit put it in the target's place.
}

CFile& CAtomicFileWriter::GetFile()
{
    if (!m_file)
    {
        auto file = std::make_unique<CFile>();
        CFileException error;
        if (!file->Open(GetTempPath(), CFile::modeWrite | CFile::shareExclusive, &error))
        {
            error.m_strFileName = m_target;
            throw error;
        }
        m_file = std::move(file);
    }
    return *m_file;
}

void CAtomicFileWriter::Commit()
{
    try
    {
        // On disk before it takes the target's place: a crash right after the replace must
        // not leave a target whose blocks were never written.
        if (m_file)
        {
            m_file->Flush();
            m_file->Close();
            m_file.reset();
        }
        else
        {
            CFileHandle file(::CreateFileW(GetTempPath(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file || !::FlushFileBuffers(file.Get()))
                ThrowError(::GetLastError(), m_target);
        }
        ReplaceTarget();
    }
    catch (CFileException& e)
    {
        if (m_file)
            m_file->Abort();
        m_file.reset();
        e.m_strFileName = m_target; // the user knows the file being saved, not the new one
        throw;
    }
    m_temp.Release();
    m_committed = true;
}

CString CAtomicFileWriter::DetachTemp()
{
    if (m_file)
        m_file->Abort();
    m_file.reset();
    CString path = m_temp.GetPath();
    m_temp.Release();
    return path;
}

void CAtomicFileWriter::ReplaceTarget()
{
    const CString folder = FolderOf(m_target);
    for (int attempt = 0;; ++attempt)
    {
        const DWORD attributes = ::GetFileAttributesW(m_target);
        DWORD error = ERROR_SUCCESS;
        if (attributes == INVALID_FILE_ATTRIBUTES)
        {
            if (::MoveFileExW(GetTempPath(), m_target, MOVEFILE_WRITE_THROUGH))
                return;
            error = ::GetLastError();
        }
        else
        {
            if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
                ThrowError(ERROR_ACCESS_DENIED, m_target);
            // The old file steps aside under a name of ours while the new one takes its place,
            // so that whatever step fails, we know where the old content is.
            const CString backup = GetTempPath() + L".old";
            const std::vector<CString> before = ListNames(folder, L"rf");
            if (::ReplaceFileW(m_target, GetTempPath(), backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            {
                if (ReplaceDropsUnixMode())
                    MoveNewBytesIntoOldFile(backup, m_target);
                ::SetFileAttributesW(backup, FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(backup);
                // Not every system carries the attributes over (hidden, system, archive).
                if (::GetFileAttributesW(m_target) != attributes)
                    ::SetFileAttributesW(m_target, attributes);
                return;
            }
            error = ::GetLastError();
            for (const CString& name : ListNames(folder, L"rf"))
                if (std::find(before.begin(), before.end(), name) == before.end())
                    ::DeleteFileW(folder + name);
            if (::GetFileAttributesW(backup) != INVALID_FILE_ATTRIBUTES &&
                ::GetFileAttributesW(m_target) == INVALID_FILE_ATTRIBUTES)
            {
                // The old file moved aside but the new one could not take its name: the old
                // one goes back, and the save fails with the target as it was. (Should both
                // names exist, the aside copy stays: it may be the only old content.)
                ::MoveFileExW(backup, m_target, MOVEFILE_WRITE_THROUGH);
            }
        }
        if (!IsSharingError(error) || attempt >= g_sharingRetries)
            ThrowError(error, m_target);
        ::Sleep(g_sharingDelayMs);
    }
}

void CopyFileAtomically(LPCWSTR source, LPCWSTR target, LPCWSTR prefix)
{
    CFile in(source, CFile::modeRead | CFile::shareDenyWrite);
    CAtomicFileWriter writer(target, prefix);
    CFile& out = writer.GetFile();
    std::vector<BYTE> chunk(0x10000);
    for (UINT got; (got = in.Read(chunk.data(), static_cast<UINT>(chunk.size()))) > 0;)
        out.Write(chunk.data(), got);
    writer.Commit();
}
