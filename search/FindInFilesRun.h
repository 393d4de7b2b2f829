// CFindInFilesRun: one find or replace over the files below a folder. Each suitable file is
// read into a private text buffer, searched there with the buffer's block search (plain text
// or the shared regular-expression engine, compiled once for the run) and released; every
// match becomes a row of a find-results group. A find of plain text in a file of ASCII bytes
// looks at the bytes themselves (CByteTextSearch: the same rows, without a buffer). Replace
// writes each changed file back in its own encoding and line ends, after an optional backup
// into the "Quilvern_bak" subfolder. A file open in the editor is never written under its
// document: replace changes the document's text instead (one undo step, left modified and
// unsaved, its rows listed), or, where that cannot be done (a read-only document, one that
// shows the file's bytes), leaves the file alone. The find host tells which documents are open.
//
// The walk never enters a link folder (a reparse point) nor a folder it has entered before
// (volume and file id: the ids come with the parent's listing, the volume is asked only when
// two ids meet), lists each folder whole before it works on its entries, and passes
// over the temporary files that saves leave beside their targets. A replaced file's rows
// enter the list only once the file is written, so a cancel or a failed write leaves no rows
// for changes that never reached the disk.
//
// Every run leaves its group in the list, one that found nothing too. A file or folder the
// run could not read, or a file it could not change (read-only, backup or save failed, bytes
// that are no text, a runaway expression, open where no document can take the change), goes
// on without a message box: it gets a note row with the reason, counted apart in the group's
// caption; a cancelled run ends with a note row saying so. The private buffers' own messages
// become those reasons (their questions still reach the user).
//
// The caller owns the run and its monitor; the monitor is asked at every check (between
// files, between matches, at every folder) whether to go on: it lets waiting messages run
// and answers false on Cancel or when the program quits. Messages go through the find host:
// an invalid expression once before anything is walked; after the walk, "not found" when
// the run found nothing, and for a replace the files it left unchanged, in one message.
// User-interface thread only; nothing throws out of Run.
#pragma once

#include "search/BytePrefilter.h"
#include "search/ByteTextSearch.h"
#include "search/OpenFileFinder.h"
#include "framework/base/String.h"

#include <windows.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CBufferHost;
class CCrystalTextBuffer;
class CException;
class CFindHost;
class CSearchResultView;

// What a run asks of the window that shows its progress.
class IFindInFilesMonitor
{
public:
    virtual ~IFindInFilesMonitor() = default;
    // Lets waiting messages run; false when the run must stop (Cancel, Esc, quitting).
    virtual bool KeepGoing() = 0;
    // The folder being listed.
    virtual void ShowFolder(const CString& path) = 0;
};

struct SFindInFilesRequest
{
    CString findText;
    CString replaceText;
    CString folder;
    CString fileTypes; // patterns separated by ";"; empty matches every file
    DWORD flags = 0;   // SearchMatchCase, SearchWholeWord, SearchRegExp
    bool recursive = true;
    bool backup = false;
};

enum class FindInFilesMode
{
    Find,
    Replace,
};

class CFindInFilesRun
{
public:
    // The backup subfolder's name.
    static constexpr const wchar_t* kBackupFolder = L"Quilvern_bak";

    // list: the results list (null: rows are counted only). host: messages and the results
    // pane. bufferHost: what the private buffers ask beyond their messages (URLs, questions;
    // null: the current one).
    CFindInFilesRun(const SFindInFilesRequest& request, CSearchResultView* list, IFindInFilesMonitor& monitor,
                    CFindHost& host, CBufferHost* bufferHost = nullptr);
    ~CFindInFilesRun();

    // The run: the expression checked, the group opened, the walk, the group closed. FALSE
    // when the expression is invalid (told at once; nothing walked).
    BOOL Run(FindInFilesMode mode);
    // After a run: the results pane brought up when the run added rows (notes included);
    // "Cannot find the file." when it found no match (for a replace: and left no file
    // unchanged); for a replace, the files left unchanged with their reasons, in one message.
    // A stopped run shows no message: a close during the run must not wait for one.
    void Report();

    // The walks and the file test, as the run uses them.
    void FindInFolder(const CString& path) { Walk(path, FindInFilesMode::Find); }
    void ReplaceInFolder(const CString& path) { Walk(path, FindInFilesMode::Replace); }
    BOOL IsSearchableFile(const CString& path) const;
    // Asks the monitor; throws CUserException when the run must stop.
    void CheckCancel();

    // --- the outcome
    int GetRowCount() const { return m_nRows; }
    bool WasCancelled() const { return m_bCancelled; }
    // A file or folder the run could not read or change, and why (a sentence).
    struct SNote
    {
        CString path;
        CString reason;
    };
    const std::vector<SNote>& GetNotes() const { return m_notes; }
    // The folder the run started from, made absolute.
    const CString& GetFolder() const { return m_folder; }
    // Where the time of the run went, in seconds.
    struct STimes
    {
        double listing = 0;  // folders told apart and listed
        double tests = 0;    // file types, binary and executable tests
        double loading = 0;  // files read into buffers
        double matching = 0; // searching, replacing, writing
    };
    const STimes& GetTimes() const { return m_times; }
    int GetFileCount() const { return m_nFiles; }

private:
    struct SRow
    {
        POINT start;
        POINT end;
        CString line;
        CString replacedLine;
    };
    // One replacement as a text met it: the range it took, in the text the replacements
    // before it left, and what was put there.
    struct SEdit
    {
        POINT start;
        POINT end;
        CString text;
    };

    // One entry of a folder listing: what the walk needs of it, so that nothing is asked of
    // the system again per entry.
    struct SFolderEntry
    {
        CString name;
        DWORD attributes = 0;
        ULONGLONG size = 0;
        ULONGLONG id = 0;     // the file id, for folders: how the walk knows them again
        bool idKnown = false; // the start folder's id is asked when it is opened
    };
    // A file read once for the tests, the load and the backup. The bytes lie in the run's
    // read buffer, valid until the next file is read.
    struct SFileBytes
    {
        CString path;
        ULONGLONG listedSize = 0;
        bool readOnly = false;
        const BYTE* data = nullptr;
        size_t size = 0;
        bool read = false; // data holds the whole file
        DWORD error = 0;   // why it could not be read
    };

    class CQuietBufferHost;

    void Walk(const CString& path, FindInFilesMode mode);
    // One entry of a walk: a folder is walked, a file judged and searched.
    void Visit(const CString& path, const SFolderEntry& entry, FindInFilesMode mode);
    void WalkFolder(const CString& path, const SFolderEntry& self, FindInFilesMode mode);
    // Whether the walk has entered the folder with this file id before (on the same volume);
    // notes it.
    bool IsFolderVisited(const CString& path, ULONGLONG id);
    // The folder's entries (without "." and ".."), each subfolder with its file id, from one
    // open of the folder; false when it was entered before.
    bool ListFolderOnce(const CString& path, const SFolderEntry& self, std::vector<SFolderEntry>& entries);
    enum class ReadResult
    {
        Read,
        TooLarge, // left to the tests' own reads and the buffer's load
        Failed,   // cannot be opened or read: the file's error is set
    };
    // The whole file into the read buffer with one open and, mostly, one read.
    ReadResult ReadWholeFile(SFileBytes& file);
    enum class FileVerdict
    {
        Skip,    // not a file to search (type, binary, executable, unreadable: noted)
        NoMatch, // searched by its bytes alone: it holds no match
        Search,  // to load and search
    };
    // The file tests and the byte prefilter, on one read of the file.
    FileVerdict JudgeFile(SFileBytes& file);
    void SearchFile(SFileBytes& file);
    // Finds the text straight in the file's bytes where that gives what loading it would;
    // false when the file is to be loaded.
    bool SearchBytes(const SFileBytes& file);
    void ReplaceInFile(SFileBytes& file);
    // Replaces every match in the buffer without undo records, noting each row (and, given
    // edits, each change); checkCancel asks the monitor between matches. false when the text
    // must stay as it was: the buffer is read-only, or a runaway expression gave up (both noted).
    bool ReplaceMatches(CCrystalTextBuffer& buffer, const CString& path, std::vector<SRow>& rows,
                        std::vector<SEdit>* edits, bool checkCancel);
    // When a document of the editor shows the file: its text replaced there (or the file
    // left alone, noted unless it holds no match), and true; false when none shows it.
    bool ReplaceInOpenDocument(const SFileBytes& file, const SFolderEntry& entry, bool noMatchOnDisk);
    void ReplaceInDocument(const CString& path, CCrystalTextBuffer& text);
    // Loads the file after a check, from its bytes when they were read; FALSE (noted) when it
    // cannot be read.
    BOOL Load(CCrystalTextBuffer& buffer, SFileBytes& file);
    // The copy of the file as it is on disk, written whole beside an older copy and then
    // put in its place; FALSE when it could not be made.
    static bool WriteBackup(const SFileBytes& file);
    void AddRow(const CString& path, const SRow& row, bool replaced);
    // A file or folder left as it is: a note row "Not searched: reason" (find) or "Not
    // changed: reason" (replace). The reason is a string id's text, or a ready sentence.
    void AddNote(const CString& path, UINT nReason);
    void AddNote(const CString& path, const CString& reason);
    // The note of an exception that ended the work on a file.
    void AddNote(const CString& path, const CException& error);
    // The caption's remark after the count: the files noted, and a cancel.
    CString GroupRemark() const;
    bool IsRunaway() const;
    void ReportUnchanged();

    SFindInFilesRequest m_request;
    CBytePrefilter m_prefilter;
    CByteTextSearch m_byteSearch;
    CString m_folder;
    CSearchResultView* m_pList;
    IFindInFilesMonitor& m_monitor;
    CFindHost& m_host;
    std::unique_ptr<CQuietBufferHost> m_pBufferHost; // the private buffers' messages become notes
    FindInFilesMode m_mode = FindInFilesMode::Find;
    int m_nRows = 0;
    int m_nFiles = 0; // files searched
    STimes m_times;
    bool m_bCancelled = false;
    // The folders entered, by file id; their volumes asked only when an id comes again.
    struct SVisitedFolder
    {
        CString path;
        DWORD volume;
        bool volumeKnown;
    };
    std::map<ULONGLONG, std::vector<SVisitedFolder>> m_visitedFolders;
    std::vector<BYTE> m_readBuffer;       // reused from file to file
    std::vector<ULONGLONG> m_listBuffer;  // a folder listing's blocks, reused (8-byte aligned)
    std::vector<SNote> m_notes;
    COpenFileFinder m_openFiles;
};
