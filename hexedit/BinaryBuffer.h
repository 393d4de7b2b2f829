// CBinaryBuffer: the bytes of one binary document, edited without loading the file. The file
// stays open as the base of the data; reads go through a small window (the cache) with one
// attribute byte per cached byte; every edit is kept as an edit record (which doubles as the
// undo history) and laid over the file until a save writes it; an edit map (CByteEditMap)
// says what each data offset holds, so the data stays exact however edits overlap, and undo
// and redo work across saves (undoing a saved edit makes an unsaved edit of the new file).
// Also keeps the document's bookmarks, the find marks of the find-results pane and answers
// the edit-mark walks.
//
// Owned by its document; the buffer owns its file, cache and records, and knows its views
// (not owned) through IBinaryBufferView. User-interface thread only.
// Offsets and lengths are unsigned 32-bit: a file of 4 GB or more is refused at load.
// Failures: edits return FALSE (read-only buffer, offset past the end, data reaching 4 GB);
// GetData returns none after a read error, which it reports; LoadFromFile and SaveToFile
// return FALSE and, when asked to, tell the user why through the host (CBufferHost).
#pragma once

#include "core/BufferHost.h"
#include "core/SaveFlags.h"
#include "core/UndoLog.h"
#include "hexedit/BinaryBufferView.h"
#include "hexedit/ByteEditMap.h"

#include "framework/base/AtomicFileWriter.h"
#include "framework/base/File.h"

#include <map>
#include <memory>
#include <vector>

// Attribute bits of a cached byte.
enum ByteAttribute : BYTE
{
    ByteInserted = 0x02,
    ByteOverwritten = 0x08,
    ByteEdited = 0x0A,
    ByteBookmarked = 0x10,
};

class CBinaryBuffer
{
public:
    // Edit record flags.
    enum : DWORD
    {
        UndoGroupStart = 0x1,
        UndoInsert = 0x2,
        UndoDelete = 0x4,
        UndoOverwrite = 0x8,
    };
    static constexpr UINT kNone = 0xFFFFFFFF; // "no offset" answer of the bookmark and mark walks
    static constexpr int kDefaultUndoLimit = 1024;

    struct SUndoRecord
    {
        DWORD flags = 0;
        UINT offset = 0; // in the data as it was when the edit was made
        UINT length = 0;
        std::shared_ptr<const std::vector<BYTE>> newBytes; // inserted or written bytes
        // What a delete removed or an overwrite replaced, as runs of the map: stretches of
        // the base file stay references (deleting 1 GB copies nothing), and keep their
        // attributes. Usable while the base file is the one they were taken from
        // (generation); before a save changes the base they are read into oldBytes.
        CByteRuns oldRuns;
        UINT runsGeneration = 0;
        std::vector<BYTE> oldBytes;
        BOOL written = FALSE;       // a save has stored this record's effect in the file
        BOOL noBytes = FALSE;       // the edit carried no bytes (zeros)

        bool StartsGroup() const { return (flags & UndoGroupStart) != 0; }
        void SetGroupStart() { flags |= UndoGroupStart; }
    };
    using CUndo = CUndoLog<SUndoRecord>;
    struct SFindMark
    {
        UINT offset = 0;
        int length = 0;
    };

    CBinaryBuffer();
    virtual ~CBinaryBuffer();
    CBinaryBuffer(const CBinaryBuffer&) = delete;
    CBinaryBuffer& operator=(const CBinaryBuffer&) = delete;

    // The host for transfers, the elevated save and messages (not owned; none = default).
    void SetHost(CBufferHost* host);

    // --- Data ---
    // A pointer into the window at offset, count cut to the bytes available there; none at or
    // past the length or after a read error. Valid until the next read that moves the window
    // or the next edit.
    const BYTE* GetData(UINT offset, UINT& count);
    // The same, with the ByteAttribute bytes of the returned range in attributes (none when
    // no data is returned): painting reads a page of both with one call.
    const BYTE* GetData(UINT offset, UINT& count, const BYTE*& attributes);
    // Copies up to count bytes from offset into out (outside the window, which stays as it
    // is): for reading long stretches in large blocks. The number copied; 0 at or past the
    // length or after a read error, which it reports.
    UINT ReadData(UINT offset, UINT count, BYTE* out);
    BYTE GetByte(UINT offset);
    BYTE GetByteAttributes(UINT offset);
    UINT GetLength() const { return m_length; }
    BOOL IsModified() const { return m_bModified; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    virtual void SetModified(BOOL modified);

    // The three edits; FALSE without effect on a read-only buffer, an offset past the end or
    // an insert that would make the data 4 GB or longer. bytes none means count zeros.
    BOOL InsertData(UINT offset, const BYTE* bytes, UINT count);
    BOOL DeleteData(UINT offset, UINT count);
    BOOL OverwriteData(UINT offset, const BYTE* bytes, UINT count);

    BOOL InitEmpty(UINT size);
    void ReleaseAll();

    void RegisterView(IBinaryBufferView* view);
    void UnregisterView(IBinaryBufferView* view);
    void NotifyViews(UINT offset, UINT count);

    ULONGLONG MapToFileOffset(UINT offset) const { return m_map.MapToFileOffset(offset); }
    // OR of the edit bits (0x02 insert, 0x04 delete, 0x08 overwrite) of unsaved edits that
    // touch [offset, offset + count); count 0 means the whole data.
    DWORD GetEditFlags(UINT offset, UINT count) const { return m_map.GetEditFlags(offset, count); }

    // The window, for the views' scrolling and for tests.
    UINT GetWindowStart() const { return m_windowStart; }
    UINT GetWindowSize() const { return m_windowSize; }

    // --- Undo (BinaryBufferUndo.cpp): the shared undo log (core/UndoLog.h), 1024 steps ---
    void OpenUndoGroup(BOOL merge);
    void CloseUndoGroup(BOOL close);
    BOOL CanUndo() const { return m_undo.CanUndo(); }
    BOOL CanRedo() const { return m_undo.CanRedo(); }
    // One group each. The answer is where the caret belongs afterwards, as the text buffer
    // puts it: Undo at the start of the group's first edit, Redo after its last one (at a
    // delete's offset); kNone when there was nothing to do.
    UINT Undo();
    UINT Redo();
    int GetUndoLimit() const { return m_undo.GetLimit(); }
    const CUndo& GetUndoLog() const { return m_undo; }
    int GetUndoPosition() const { return m_undo.GetUndoPosition(); }
    int GetSavedPosition() const { return m_undo.GetSavedPosition(); }

    // --- Bookmarks and marks (BinaryBufferMarks.cpp) ---
    void ToggleBookmark(UINT offset);
    BOOL IsBookmark(UINT offset) const { return m_bookmarks.count(offset) != 0; }
    UINT GetNextBookmark(UINT offset) const;
    UINT GetPrevBookmark(UINT offset) const;
    int GetBookmarkCount() const { return static_cast<int>(m_bookmarks.size()); }
    void ClearBookmarks();
    [[nodiscard]] BOOL SaveBookmarks(HKEY root, LPCWSTR keyPath, LPCWSTR valueName) const;
    BOOL LoadBookmarks(HKEY root, LPCWSTR keyPath, LPCWSTR valueName);

    void AddFindMark(UINT offset, int length);
    const SFindMark* FindFindMark(UINT offset) const;
    void ClearFindMarks();
    const std::vector<SFindMark>& GetFindMarks() const { return m_findMarks; }

    UINT GetNextEditMark(UINT offset);
    UINT GetPrevEditMark(UINT offset);

    // --- Files (BinaryBufferFile.cpp) ---
    [[nodiscard]] BOOL LoadFromFile(const CString& path, BOOL reportErrors);
    // Writes the data to path; on success that file becomes the buffer's base, the records
    // count as written and, unless flags hold KeepModified, the buffer is no longer
    // modified. Quiet: no message or elevation offer. Two roads:
    // - Replace (every save but the one below): the data goes into a new file beside the
    //   target, which takes the target's place only when complete (CAtomicFileWriter). On
    //   failure the target keeps its old content and the buffer is unchanged.
    // - In place (the target is the open base file, and only overwrites changed it: the length
    //   is the file's and every byte taken from the file still sits at its own offset): only
    //   the 4 KB blocks that hold changed bytes are rewritten, in increasing order, through
    //   the open file, then flushed. A 4 GB file is saved without room for a second copy,
    //   and the file stays the same file (its other hard links see the new bytes, its
    //   attributes, security and streams stay). Bytes outside those blocks are never written
    //   and the length never changes, but the save is not all or nothing: a failure (or a
    //   crash) part way leaves the blocks written so far with the new bytes and the rest with
    //   the old. After such a failure the buffer still shows the edited data over the file,
    //   stays modified and keeps its undo history, so a save tried again writes every changed
    //   block once more.
    [[nodiscard]] BOOL SaveToFile(const CString& path, SaveFlags flags = SaveFlags::None);
    // Writes a copy of the data to a local path (a recovery copy) and changes nothing else:
    // the base file, the records, the modified flag and the undo history stay as they were.
    [[nodiscard]] BOOL WriteCopyToFile(const CString& path, BOOL reportErrors);
    // The full path of the open base file; empty without one.
    CString GetFilePath() const;
    // The base file is a temporary file handed over by its maker (the text editor's copy of
    // unsaved text): it is deleted once the buffer no longer reads it, after the first save
    // elsewhere, a reload or the release.
    void TakeOverBaseFile();

private:
    enum class EditKind { Insert, Delete, Overwrite };
    BOOL ApplyLiveEdit(EditKind kind, UINT offset, const BYTE* bytes, UINT count);
    void ApplyToMap(EditKind kind, const SUndoRecord& record);
    SUndoRecord MakeUndoRecord(UINT offset, UINT count, const BYTE* bytes, DWORD kind) const;
    // Before the base file changes: the old bytes that records still take from it are read
    // into memory. Throws CFileException when they cannot be read.
    void KeepOldBytesOfRecords();
    static SByteRun MakeNewBytesRun(const SUndoRecord& record);
    CByteRuns RestoredRuns(const SUndoRecord& record, BYTE attribute) const;
    void UndoPreparedEdit(bool groupWasOpen, bool nextStartedGroup);
    struct SMarks
    {
        std::map<UINT, int> bookmarks;
        std::vector<SFindMark> findMarks;
    };
    SMarks MarksAfterInsert(UINT offset, UINT count) const;
    SMarks MarksAfterDelete(UINT offset, UINT count) const;
    void InvalidateWindow() { m_windowSize = 0; m_windowValid = FALSE; }
    BOOL RefillWindow(UINT offset, UINT count);
    void UpdateModifiedFromPositions();
    void MarkBookmarksInWindow();

    // Saving (BinaryBufferFile.cpp).
    BOOL SaveToFileOrThrow(const CString& path, BOOL markSaved, UrlKind kind);
    void WriteDataTo(CFile& target, BOOL onlyChanged);
    BOOL ReplaceThroughWriter(const CString& fullPath);
    BOOL SaveAsAdministrator(const CString& path, BOOL markSaved);
    // file becomes the base; scratchPath names it when it is a temporary file of ours, which
    // is deleted once the buffer no longer reads it.
    void AdoptFile(std::unique_ptr<CFile> file, const CString& scratchPath = CString());
    void ReportSaveFailure(BOOL reportErrors);

    CBufferHost& Host() const { return m_pHost ? *m_pHost : CBufferHost::Current(); }

    CScratchFile m_baseScratch; // the base when it is a temporary file of ours
    std::unique_ptr<CFile> m_pFile;
    std::vector<BYTE> m_cache;
    std::vector<BYTE> m_attributes;
    UINT m_windowSize = 0;
    UINT m_length = 0;
    UINT m_windowStart = 0;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bModified = FALSE;
    CUndo m_undo{kDefaultUndoLimit};
    std::vector<IBinaryBufferView*> m_views;
    std::map<UINT, int> m_bookmarks;
    std::vector<SFindMark> m_findMarks;

    CByteEditMap m_map; // what each data offset holds
    BOOL m_windowValid = FALSE;
    UINT m_baseGeneration = 0; // changes whenever the base file or its content changes
    CBufferHost* m_pHost = nullptr;
};
