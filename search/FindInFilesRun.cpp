#include "search/FindInFilesRun.h"

#include "search/FindHost.h"
#include "search/FindSearch.h"
#include "search/SearchResultView.h"

#include "core/BinaryFileCheck.h"
#include "core/BufferHost.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/SystemErrorText.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"
#include "framework/base/File.h"
#include "framework/base/Handle.h"
#include "res/resource.h"

#include <winternl.h>

// The system's folder listing by handle; the platform headers declare it only for drivers.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK status, PVOID information, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass, BOOLEAN singleEntry,
                                               PUNICODE_STRING fileName, BOOLEAN restartScan);

#include <algorithm>
#include <exception>
#include <new>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// At most this many paths are named in the message at the end of a run.
constexpr size_t kMaxNamedFiles = 20;

// Files up to this size are read whole for the tests and the prefilter; larger ones take the
// tests' own reads.
constexpr ULONGLONG kMaxPrefilteredFile = 32ull << 20;

bool EndsWithNoCase(const CString& path, LPCWSTR tail)
{
    const int length = static_cast<int>(wcslen(tail));
    return path.GetLength() >= length && _wcsicmp(path.GetString() + path.GetLength() - length, tail) == 0;
}

// The system's paging and hibernation files: never read, whatever the file types say.
bool IsSystemPagingFile(const CString& path)
{
    return path.GetLength() > 11 && (EndsWithNoCase(path, L"pagefile.sys") || EndsWithNoCase(path, L"hiberfil.sys"));
}

CString WithoutBackslash(CString path)
{
    RemoveBackslash(path);
    return path;
}

CString LineOf(const CCrystalTextBuffer& buffer, int line)
{
    return CString(buffer.GetLineText(line), buffer.GetLineLength(line));
}

POINT EndOfText(const CCrystalTextBuffer& buffer)
{
    const int last = buffer.GetLineCount() - 1;
    return POINT{buffer.GetLineLength(last), last};
}

// Adds the time from its making to its end to a figure.
class CStopwatch
{
public:
    explicit CStopwatch(double& total) : m_total(total) { ::QueryPerformanceCounter(&m_start); }
    ~CStopwatch()
    {
        LARGE_INTEGER end, frequency;
        ::QueryPerformanceCounter(&end);
        ::QueryPerformanceFrequency(&frequency);
        m_total += static_cast<double>(end.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }
    CStopwatch(const CStopwatch&) = delete;
    CStopwatch& operator=(const CStopwatch&) = delete;

private:
    double& m_total;
    LARGE_INTEGER m_start;
};

// An undo group of a buffer, open while the scope lives; merge joins it to the last one.
class CUndoGroupScope
{
public:
    CUndoGroupScope(CCrystalTextBuffer& buffer, bool merge) : m_buffer(buffer) { m_buffer.OpenUndoGroup(merge); }
    ~CUndoGroupScope() { m_buffer.CloseUndoGroup(nullptr); }
    CUndoGroupScope(const CUndoGroupScope&) = delete;
    CUndoGroupScope& operator=(const CUndoGroupScope&) = delete;

private:
    CCrystalTextBuffer& m_buffer;
};

// The volume a folder lies on; 0 when it cannot be asked.
DWORD VolumeOf(HANDLE folder)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(folder, &info) ? info.dwVolumeSerialNumber : 0;
}

CFileHandle OpenFolder(const CString& path, DWORD access)
{
    return CFileHandle(::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The file id of an open file or folder; false when it cannot be asked.
bool FileIdOf(HANDLE handle, ULONGLONG& id)
{
    IO_STATUS_BLOCK status{};
    FILE_INTERNAL_INFORMATION info{};
    if (::NtQueryInformationFile(handle, &status, &info, sizeof(info), FileInternalInformation) < 0)
        return false;
    id = static_cast<ULONGLONG>(info.IndexNumber.QuadPart);
    return true;
}

// A folder listing's block: large, so that most folders come in one call.
constexpr size_t kListingBlock = 64 * 1024;
// The listing has no more entries (an informational status, below zero).
constexpr NTSTATUS kNoMoreFiles = static_cast<NTSTATUS>(0x80000006L);

// What opening a socket, a pipe or a device as a file gives (the platform headers lack it).
constexpr DWORD kNoSuchDevice = 433;

// The reason of a file or folder the system would not open or read.
CString CannotOpen(DWORD error)
{
    if (error == kNoSuchDevice)
        return LoadStringById(IDS_FIF_REASON_NOT_A_FILE);
    CLocString text;
    text.Format(IDS_FIF_REASON_CANNOT_OPEN, SystemErrorText(error).GetString());
    return text;
}

CString OneOrMany(UINT nOne, UINT nMany, int count)
{
    if (count == 1)
        return LoadStringById(nOne);
    CLocString text;
    text.Format(nMany, count);
    return text;
}
}

// The private buffers' host during a run: what they would show in a message box becomes the
// reason of the file's note (the walk must not stop at a box per file); a question still
// goes to the user, and a save is never elevated. URLs are the outer host's.
class CFindInFilesRun::CQuietBufferHost : public CBufferHost
{
public:
    explicit CQuietBufferHost(CBufferHost* outer) : m_pOuter(outer) {}

    UrlKind GetUrlServiceType(const CString& path) override { return Outer().GetUrlServiceType(path); }
    std::optional<UrlKind> DownloadUrlToTempFile(const CString& path, CString& localPath) override
    {
        return Outer().DownloadUrlToTempFile(path, localPath);
    }
    BOOL UploadFileToUrl(const CString& localPath, const CString& url) override
    {
        return Outer().UploadFileToUrl(localPath, url);
    }
    BOOL SaveFileAsAdministrator(const CString&, const CString&) override { return FALSE; }
    BOOL CanElevate() override { return FALSE; }
    int ShowMessage(const CString& text, UINT type) override
    {
        if ((type & MB_TYPEMASK) != MB_OK)
            return Outer().ShowMessage(text, type);
        m_last = text;
        return IDOK;
    }
    void ReportFileError(const CFileException& error) override { m_last = error.GetErrorMessage(); }

    // What the last buffer had to say, once.
    CString TakeMessage()
    {
        CString text = m_last;
        m_last.Empty();
        text.Trim();
        return text;
    }

private:
    CBufferHost& Outer() const { return m_pOuter ? *m_pOuter : CBufferHost::Current(); }

    CBufferHost* m_pOuter;
    CString m_last;
};

CFindInFilesRun::CFindInFilesRun(const SFindInFilesRequest& request, CSearchResultView* list,
                                 IFindInFilesMonitor& monitor, CFindHost& host, CBufferHost* bufferHost)
    : m_request(request),
      // An expression's prefilter is made once the expression is known to compile.
      m_prefilter((request.flags & SearchRegExp) ? CString() : request.findText, request.flags),
      m_byteSearch(request.findText, request.flags), m_pList(list),
      m_monitor(monitor), m_host(host), m_pBufferHost(std::make_unique<CQuietBufferHost>(bufferHost))
{
    // Every row holds a full path, whatever the current folder is later.
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameW(m_request.folder, static_cast<DWORD>(std::size(full)), full, nullptr);
    m_folder = length > 0 && length < std::size(full) ? CString(full) : m_request.folder;
    if (!IsDriveRoot(m_folder))
        RemoveBackslash(m_folder);
}

CFindInFilesRun::~CFindInFilesRun() = default;

BOOL CFindInFilesRun::Run(FindInFilesMode mode)
{
    m_mode = mode;
    if (m_request.flags & SearchRegExp)
    {
        // Told once, as the find pane tells it, and nothing is walked.
        CFindSearch check(&m_host);
        SFindRequest request;
        request.findText = m_request.findText;
        request.flags = m_request.flags;
        check.SetRequest(request);
        if (!check.CheckExpression())
            return FALSE;
        m_prefilter = CBytePrefilter(m_request.findText, m_request.flags);
    }
    if (m_pList)
        m_pList->BeginGroup(m_request.findText);
    CString start = m_folder;
    if (mode == FindInFilesMode::Find)
        AddBackslash(start);
    try
    {
        Walk(start, mode);
    }
    catch (CUserException&)
    {
        m_bCancelled = true;
    }
    catch (CException&)
    {
    }
    catch (const std::exception&)
    {
    }
    if (m_pList)
    {
        if (m_bCancelled)
            m_pList->AddNoteResult(m_request.findText, m_folder,
                                   LoadStringById(mode == FindInFilesMode::Find ? IDS_FIF_CANCELLED_FIND
                                                                                : IDS_FIF_CANCELLED_REPLACE));
        m_pList->EndRunGroup(m_request.findText, GroupRemark());
    }
    return TRUE;
}

CString CFindInFilesRun::GroupRemark() const
{
    CString remark;
    const int noted = static_cast<int>(m_notes.size());
    if (noted > 0)
        remark += m_mode == FindInFilesMode::Find
                      ? OneOrMany(IDS_FIF_GROUP_ONE_NOT_SEARCHED, IDS_FIF_GROUP_NOT_SEARCHED, noted)
                      : OneOrMany(IDS_FIF_GROUP_ONE_NOT_CHANGED, IDS_FIF_GROUP_NOT_CHANGED, noted);
    if (m_bCancelled)
        remark += LoadStringById(IDS_FIF_GROUP_CANCELLED);
    return remark;
}

void CFindInFilesRun::Report()
{
    const bool replace = m_mode == FindInFilesMode::Replace;
    // A stopped run found nothing because it was stopped; a close must not wait for a box.
    if (!m_bCancelled)
    {
        if (m_nRows == 0 && !(replace && !m_notes.empty()))
            m_host.ShowMessage(LoadStringById(IDS_FIF_NOT_FOUND), MB_OK | MB_ICONINFORMATION);
        if (replace)
            ReportUnchanged();
    }
    // After the messages: a pane brought up under a message box hides again when the box
    // gives the focus back.
    if (m_nRows > 0 || !m_notes.empty() || m_bCancelled)
        m_host.ShowResultList(m_pList ? m_pList->GetPaneIndex() : 0);
}

void CFindInFilesRun::CheckCancel()
{
    if (m_bCancelled || !m_monitor.KeepGoing())
    {
        m_bCancelled = true;
        AfxThrowUserException();
    }
}

void CFindInFilesRun::Walk(const CString& path, FindInFilesMode mode)
{
    m_mode = mode;
    SFolderEntry entry;
    entry.attributes = ::GetFileAttributesW(path);
    if (entry.attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY))
        entry.size = GetPathFileSize(path);
    Visit(path, entry, mode);
}

void CFindInFilesRun::Visit(const CString& path, const SFolderEntry& entry, FindInFilesMode mode)
{
    if (IsSystemPagingFile(path))
        return;
    CheckCancel();
    const DWORD attributes = entry.attributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        SFileBytes file;
        file.path = path;
        file.listedSize = entry.size;
        file.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        FileVerdict verdict;
        {
            CStopwatch watch(m_times.tests);
            verdict = JudgeFile(file);
        }
        if (verdict == FileVerdict::Skip)
            return;
        ++m_nFiles;
        // A file open in the editor is replaced in its document, whatever its bytes hold.
        if (mode == FindInFilesMode::Replace && ReplaceInOpenDocument(file, entry, verdict == FileVerdict::NoMatch))
            return;
        if (verdict == FileVerdict::NoMatch)
            return;
        CStopwatch watch(m_times.matching);
        mode == FindInFilesMode::Find ? SearchFile(file) : ReplaceInFile(file);
        return;
    }
    const bool start = WithoutBackslash(path).CompareNoCase(WithoutBackslash(m_folder)) == 0;
    if (!start && !m_request.recursive)
        return;
    // A link may lead anywhere, back up the tree too: only the starting folder may be one.
    if (!start && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    WalkFolder(path, entry, mode);
}

bool CFindInFilesRun::IsFolderVisited(const CString& path, ULONGLONG id)
{
    // Asking for a folder's volume costs many round trips (the mount services are asked):
    // folders are known by their file id, and volumes are asked only when two share one.
    std::vector<SVisitedFolder>& same = m_visitedFolders[id];
    SVisitedFolder self{path, 0, false};
    if (!same.empty())
    {
        CFileHandle folder = OpenFolder(path, FILE_READ_ATTRIBUTES);
        self.volume = folder ? VolumeOf(folder.Get()) : 0;
        self.volumeKnown = true;
        for (SVisitedFolder& other : same)
        {
            if (!other.volumeKnown)
            {
                CFileHandle earlier = OpenFolder(other.path, FILE_READ_ATTRIBUTES);
                other.volume = earlier ? VolumeOf(earlier.Get()) : 0;
                other.volumeKnown = true;
            }
            if (other.volume == self.volume)
                return true;
        }
    }
    same.push_back(self);
    return false;
}

bool CFindInFilesRun::ListFolderOnce(const CString& path, const SFolderEntry& self,
                                     std::vector<SFolderEntry>& entries)
{
    // A subfolder's id came with its parent's listing: a folder met again is not opened.
    if (self.idKnown && IsFolderVisited(path, self.id))
        return false;
    CFileHandle folder = OpenFolder(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE);
    if (!folder)
    {
        // A folder that cannot be opened lists nothing, and says so.
        AddNote(path, CannotOpen(::GetLastError()));
        return true;
    }
    ULONGLONG id = 0;
    // One that cannot be told apart is listed: the walk still ends, as the tree does.
    if (!self.idKnown && FileIdOf(folder.Get(), id) && IsFolderVisited(path, id))
        return false;
    // Names, attributes, sizes and ids in blocks (no short names: making them costs); the
    // names are counted, not ended by a zero.
    if (m_listBuffer.empty())
        m_listBuffer.resize(kListingBlock / sizeof(ULONGLONG));
    BYTE* block = reinterpret_cast<BYTE*>(m_listBuffer.data());
    const ULONG blockSize = static_cast<ULONG>(m_listBuffer.size() * sizeof(ULONGLONG));
    for (BOOLEAN restart = TRUE;; restart = FALSE)
    {
        IO_STATUS_BLOCK status{};
        const NTSTATUS result = ::NtQueryDirectoryFile(folder.Get(), nullptr, nullptr, nullptr, &status, block, blockSize,
                                                       FileIdFullDirectoryInformation, FALSE, nullptr, restart);
        if (result == kNoMoreFiles || result < 0 || status.Information == 0)
            break;
        for (size_t offset = 0;;)
        {
            const auto* info = reinterpret_cast<const FILE_ID_FULL_DIR_INFORMATION*>(block + offset);
            const int length = static_cast<int>(info->FileNameLength / sizeof(WCHAR));
            const wchar_t* name = info->FileName;
            const bool dots = name[0] == L'.' && (length == 1 || (length == 2 && name[1] == L'.'));
            if (!dots)
            {
                SFolderEntry entry;
                entry.name = CString(name, length);
                entry.attributes = info->FileAttributes;
                entry.size = static_cast<ULONGLONG>(info->EndOfFile.QuadPart);
                entry.id = static_cast<ULONGLONG>(info->FileId.QuadPart);
                entry.idKnown = info->FileId.QuadPart != 0; // 0: the file system keeps no ids
                entries.push_back(std::move(entry));
            }
            if (info->NextEntryOffset == 0)
                break;
            offset += info->NextEntryOffset;
        }
    }
    return true;
}

void CFindInFilesRun::WalkFolder(const CString& path, const SFolderEntry& self, FindInFilesMode mode)
{
    CString folder = path;
    AddBackslash(folder);
    // The whole listing first: files this run writes must not be met again further on. The
    // listing's attributes and sizes serve the walk (asking again costs a call per entry).
    std::vector<SFolderEntry> entries;
    {
        CStopwatch watch(m_times.listing);
        if (!ListFolderOnce(path, self, entries))
            return;
    }
    m_monitor.ShowFolder(path);
    std::vector<std::pair<CString, const SFolderEntry*>> visits;
    visits.reserve(entries.size());
    for (const SFolderEntry& entry : entries)
    {
        const CString& name = entry.name;
        const bool isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (mode == FindInFilesMode::Replace && name.CompareNoCase(kBackupFolder) == 0)
            continue;
        if (!isFolder && (CAtomicFileWriter::IsTempFileName(name) ||
                          CAtomicFileWriter::IsTempFileName(name, CCrystalTextBuffer::kSaveTempPrefix)))
            continue;
        visits.emplace_back(folder + name, &entry);
    }
    for (const auto& [entryPath, entry] : visits)
        Visit(entryPath, *entry, mode);
}

BOOL CFindInFilesRun::IsSearchableFile(const CString& path) const
{
    // The cheap tests first; asking the system whether it runs the file costs the most.
    return MatchFileSpecList(GetPathFileName(path), m_request.fileTypes) && !IsBinaryFile(path) &&
           GetExeBinaryType(path) < 0;
}

CFindInFilesRun::ReadResult CFindInFilesRun::ReadWholeFile(SFileBytes& file)
{
    if (file.listedSize > kMaxPrefilteredFile)
        return ReadResult::TooLarge;
    CFileHandle handle(::CreateFileW(file.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle)
    {
        file.error = ::GetLastError();
        return ReadResult::Failed;
    }
    // The size the listing gave, and room for one more byte: a single read that comes back
    // short has met the end. A file that grew since it was listed is read on.
    size_t capacity = static_cast<size_t>(file.listedSize) + 1;
    size_t got = 0;
    for (;;)
    {
        if (m_readBuffer.size() < capacity)
            m_readBuffer.resize(capacity);
        DWORD count = 0;
        if (!::ReadFile(handle.Get(), m_readBuffer.data() + got, static_cast<DWORD>(capacity - got), &count, nullptr))
        {
            file.error = ::GetLastError();
            return ReadResult::Failed;
        }
        got += count;
        if (got < capacity)
            break;
        if (capacity > kMaxPrefilteredFile)
            return ReadResult::TooLarge;
        capacity = std::min<size_t>(capacity * 2, kMaxPrefilteredFile + 1);
    }
    file.data = m_readBuffer.data();
    file.size = got;
    file.read = true;
    return ReadResult::Read;
}

CFindInFilesRun::FileVerdict CFindInFilesRun::JudgeFile(SFileBytes& file)
{
    const CString& path = file.path;
    if (!MatchFileSpecList(GetPathFileName(path), m_request.fileTypes))
        return FileVerdict::Skip;
    switch (ReadWholeFile(file))
    {
    case ReadResult::Read:
        break;
    case ReadResult::TooLarge:
        return IsSearchableFile(path) ? FileVerdict::Search : FileVerdict::Skip;
    case ReadResult::Failed:
        // Locked, refused, or no file to read at all (a socket, a device): the walk goes on.
        AddNote(path, CannotOpen(file.error));
        return FileVerdict::Skip;
    }
    const BYTE* bytes = file.data;
    const size_t size = file.size;
    if (IsBinaryData(bytes, size))
        return FileVerdict::Skip;
    // The system knows a program by its first two bytes ("MZ") or, for a few types, by the
    // name: any other file is none, and asking (another open of the file) is left out.
    const bool dosHeader = size >= 2 && ((bytes[0] == 'M' && bytes[1] == 'Z') || (bytes[0] == 'Z' && bytes[1] == 'M'));
    const bool mayRun = dosHeader || EndsWithNoCase(path, L".com") || EndsWithNoCase(path, L".pif");
    if (mayRun && GetExeBinaryType(path) >= 0)
        return FileVerdict::Skip;
    return m_prefilter.MayMatch(bytes, size) ? FileVerdict::Search : FileVerdict::NoMatch;
}

BOOL CFindInFilesRun::Load(CCrystalTextBuffer& buffer, SFileBytes& file)
{
    CheckCancel();
    buffer.SetHost(m_pBufferHost.get());
    double loading = 0;
    BOOL loaded;
    {
        CStopwatch watch(loading);
        // The bytes the tests read start the load; only a file too large for them is opened again.
        loaded = file.read ? buffer.LoadFromBytes(file.data, file.size, file.path, file.readOnly)
                           : buffer.LoadFromFile(file.path, TRUE);
    }
    // Loading is counted apart from the matching it is part of.
    m_times.loading += loading;
    m_times.matching -= loading;
    if (!loaded)
    {
        const CString message = m_pBufferHost->TakeMessage();
        AddNote(file.path, message.IsEmpty() ? LoadStringById(IDS_FIF_REASON_CANNOT_READ) : message);
    }
    return loaded;
}

bool CFindInFilesRun::IsRunaway() const
{
    return (m_request.flags & SearchRegExp) && GetTextRegExHelper().GetLastFailure() == RegExFailure::TooComplex;
}

void CFindInFilesRun::AddRow(const CString& path, const SRow& row, bool replaced)
{
    if (m_pList)
        m_pList->AddTextResult(m_request.findText, path, row.start, row.end, row.line,
                               replaced ? row.replacedLine.GetString() : nullptr);
    ++m_nRows;
}

bool CFindInFilesRun::SearchBytes(const SFileBytes& file)
{
    if (!file.read || !m_byteSearch.IsUsable())
        return false;
    CheckCancel();
    bool stop = false;
    const bool plain = m_byteSearch.FindAll(file.data, file.size, [&](const CByteTextSearch::SMatch& match) {
        const int length = static_cast<int>(m_request.findText.GetLength());
        CString line;
        wchar_t* text = line.GetBuffer(match.lineLength);
        for (int i = 0; i < match.lineLength; ++i)
            text[i] = static_cast<wchar_t>(static_cast<BYTE>(match.lineText[i]));
        line.ReleaseBuffer(match.lineLength);
        AddRow(file.path,
               SRow{POINT{match.column, match.line}, POINT{match.column + length, match.line}, line, CString()},
               false);
        stop = m_bCancelled || !m_monitor.KeepGoing();
        return !stop;
    });
    if (!plain)
        return false;
    if (stop)
        m_bCancelled = true;
    CheckCancel();
    return true;
}

void CFindInFilesRun::SearchFile(SFileBytes& file)
{
    const CString& path = file.path;
    try
    {
        // Most text files are ASCII: a plain text is found in their bytes, without a load.
        if (SearchBytes(file))
            return;
        CCrystalTextBuffer buffer;
        if (!Load(buffer, file))
            return;
        CheckCancel();
        bool stop = false;
        buffer.FindAllText(m_request.findText, POINT{0, 0}, EndOfText(buffer), m_request.flags,
                           [&](POINT begin, POINT end) {
                               AddRow(path, SRow{begin, end, LineOf(buffer, begin.y), CString()}, false);
                               // Asked outside the buffer's search: the search ends first.
                               stop = m_bCancelled || !m_monitor.KeepGoing();
                               return !stop;
                           });
        if (stop)
            m_bCancelled = true;
        else if (IsRunaway())
            AddNote(path, IDS_FIF_REASON_RUNAWAY);
        CheckCancel();
    }
    catch (CUserException&)
    {
        throw;
    }
    catch (CException& e)
    {
        AddNote(path, e);
    }
    catch (const std::bad_alloc&)
    {
        AddNote(path, IDS_FIF_REASON_TOO_LARGE);
    }
    catch (const std::exception&)
    {
        AddNote(path, IDS_FIF_REASON_CANNOT_READ);
    }
}

bool CFindInFilesRun::ReplaceMatches(CCrystalTextBuffer& buffer, const CString& path, std::vector<SRow>& rows,
                                     std::vector<SEdit>* edits, bool checkCancel)
{
    const bool expression = (m_request.flags & SearchRegExp) != 0;
    POINT position{0, 0};
    POINT start;
    POINT end;
    while (buffer.FindText(m_request.findText, position, position, EndOfText(buffer), m_request.flags, FALSE, &start,
                           &end))
    {
        SRow row{start, start, LineOf(buffer, start.y), CString()};
        CString replacement = m_request.replaceText;
        if (expression)
            GetTextRegExHelper().Format(replacement, m_request.replaceText);
        // No undo records: the buffer lives only until its text is written or handed on.
        if (!buffer.DeleteTextCore(nullptr, start.y, start.x, end.y, end.x))
        {
            AddNote(path, IDS_FIF_REASON_READ_ONLY);
            return false;
        }
        if (!replacement.IsEmpty())
        {
            int endLine = start.y;
            int endChar = start.x;
            buffer.InsertTextCore(nullptr, start.y, start.x, replacement, endLine, endChar);
            row.end = POINT{endChar, endLine};
        }
        row.replacedLine = LineOf(buffer, start.y);
        rows.push_back(row);
        if (edits)
            edits->push_back(SEdit{start, end, replacement});
        position = row.end;
        if (checkCancel)
            CheckCancel();
    }
    if (IsRunaway())
    {
        // Part of the text was looked at: writing it would leave it half replaced.
        AddNote(path, IDS_FIF_REASON_RUNAWAY);
        return false;
    }
    return true;
}

void CFindInFilesRun::ReplaceInFile(SFileBytes& file)
{
    const CString& path = file.path;
    try
    {
        CCrystalTextBuffer buffer;
        if (!Load(buffer, file))
            return;
        CheckCancel();
        std::vector<SRow> rows;
        if (!ReplaceMatches(buffer, path, rows, nullptr, true) || rows.empty())
            return;
        if (buffer.HasReplacedBytes())
        {
            AddNote(path, IDS_FIF_REASON_UNDECODABLE);
            return;
        }
        if (m_request.backup && !WriteBackup(file))
        {
            AddNote(path, IDS_FIF_REASON_BACKUP);
            return;
        }
        if (!buffer.SaveToFile(path))
        {
            const CString message = m_pBufferHost->TakeMessage();
            AddNote(path, message.IsEmpty() ? LoadStringById(IDS_FIF_REASON_CANNOT_WRITE) : message);
            return;
        }
        for (const SRow& row : rows)
            AddRow(path, row, true);
    }
    catch (CUserException&)
    {
        throw;
    }
    catch (CException& e)
    {
        AddNote(path, e);
    }
    catch (const std::bad_alloc&)
    {
        AddNote(path, IDS_FIF_REASON_TOO_LARGE);
    }
    catch (const std::exception&)
    {
        AddNote(path, IDS_FIF_REASON_CANNOT_READ);
    }
}

bool CFindInFilesRun::ReplaceInOpenDocument(const SFileBytes& file, const SFolderEntry& entry, bool noMatchOnDisk)
{
    // Asked file by file: documents open and close while the run lets messages run.
    const std::vector<SOpenFileDocument> docs = m_host.GetOpenFileDocuments();
    if (docs.empty())
        return false;
    const std::vector<SOpenFileDocument> showing = m_openFiles.Find(docs, file.path, entry.id, entry.idKnown);
    if (showing.empty())
        return false;
    CStopwatch watch(m_times.matching);
    // Two documents on one file (or one in bytes) cannot both show the change: neither
    // gets it, and the file stays as it is under them.
    if (showing.size() == 1 && showing.front().text)
        ReplaceInDocument(file.path, *showing.front().text);
    else if (!noMatchOnDisk)
        AddNote(file.path, IDS_FIF_REASON_OPEN_UNCHANGEABLE);
    return true;
}

void CFindInFilesRun::ReplaceInDocument(const CString& path, CCrystalTextBuffer& text)
{
    try
    {
        if (text.IsLoading())
            static_cast<void>(text.FinishLoading()); // a failed read leaves the text read-only
        if (text.IsReadOnly())
        {
            // Only a text that holds a match is one left unchanged.
            POINT start;
            POINT end;
            if (text.FindText(m_request.findText, POINT{0, 0}, POINT{0, 0}, EndOfText(text), m_request.flags, FALSE,
                              &start, &end))
                AddNote(path, IDS_FIF_REASON_OPEN_UNCHANGEABLE);
            return;
        }
        // The matches are replaced in a copy first, without letting messages run (the user
        // could change or close the document meanwhile): the document changes only when
        // every match was replaced, and then the same way, as one undo step.
        CCrystalTextBuffer copy;
        copy.CopyFrom(text);
        std::vector<SRow> rows;
        std::vector<SEdit> edits;
        if (!ReplaceMatches(copy, path, rows, &edits, false) || edits.empty())
            return;
        {
            CCrystalTextBuffer::CEditRun run(text);
            for (size_t i = 0; i < edits.size(); ++i)
            {
                const SEdit& edit = edits[i];
                CUndoGroupScope group(text, i > 0);
                int endLine = edit.start.y;
                int endChar = edit.start.x;
                if (!text.ReplaceText(nullptr, edit.start.y, edit.start.x, edit.end.y, edit.end.x, edit.text, endLine,
                                      endChar, EditActionReplace))
                {
                    AddNote(path, IDS_FIF_REASON_OPEN_UNCHANGEABLE);
                    return;
                }
            }
        }
        for (const SRow& row : rows)
            AddRow(path, row, true);
    }
    catch (CUserException&)
    {
        throw;
    }
    catch (CException& e)
    {
        AddNote(path, e);
    }
    catch (const std::exception&)
    {
        AddNote(path, IDS_FIF_REASON_OPEN_UNCHANGEABLE);
    }
}

bool CFindInFilesRun::WriteBackup(const SFileBytes& file)
{
    const CString& path = file.path;
    CString folder = GetPathFolder(path) + kBackupFolder;
    if (!CreateFolderTree(folder) || !IsFolder(folder))
        return false;
    try
    {
        if (file.read)
        {
            // The bytes just read are the file as it is on disk.
            CAtomicFileWriter writer(folder + L"\\" + GetPathFileName(path));
            if (file.size)
                writer.GetFile().Write(file.data, static_cast<UINT>(file.size));
            writer.Commit();
            return true;
        }
        CFile source;
        if (!source.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return false;
        CAtomicFileWriter writer(folder + L"\\" + GetPathFileName(path));
        CFile& target = writer.GetFile();
        std::vector<BYTE> block(1 << 16);
        for (UINT count; (count = source.Read(block.data(), static_cast<UINT>(block.size()))) > 0;)
            target.Write(block.data(), count);
        writer.Commit();
        return true;
    }
    catch (CException&)
    {
        return false;
    }
}

void CFindInFilesRun::AddNote(const CString& path, UINT nReason)
{
    AddNote(path, LoadStringById(nReason));
}

void CFindInFilesRun::AddNote(const CString& path, const CException& error)
{
    const CString message = error.GetErrorMessage();
    AddNote(path, message.IsEmpty() ? LoadStringById(IDS_FIF_REASON_CANNOT_READ) : message);
}

void CFindInFilesRun::AddNote(const CString& path, const CString& reason)
{
    m_notes.push_back(SNote{path, reason});
    if (!m_pList)
        return;
    CLocString text;
    text.Format(m_mode == FindInFilesMode::Find ? IDS_FIF_NOTE_NOT_SEARCHED : IDS_FIF_NOTE_NOT_CHANGED,
                reason.GetString());
    m_pList->AddNoteResult(m_request.findText, path, text);
}

void CFindInFilesRun::ReportUnchanged()
{
    if (m_notes.empty())
        return;
    CString message = LoadStringById(IDS_FIF_UNCHANGED_MESSAGE);
    for (size_t i = 0; i < m_notes.size() && i < kMaxNamedFiles; ++i)
        message += L"\r\n" + m_notes[i].path + L": " + m_notes[i].reason;
    if (m_notes.size() > kMaxNamedFiles)
        message += L"\r\n...";
    m_host.ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
}
