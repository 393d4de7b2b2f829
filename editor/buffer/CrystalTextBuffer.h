// CCrystalTextBuffer: the text of one document as lines, each with a flag word (bookmarks,
// edit marks) and optional coloured find marks; with insertion and deletion that tell the
// attached views what moved, undo and redo in groups, the modified state, case changes and
// plain and regular-expression search.
//
// Ownership: text documents own one; find in files, the comparison, find results and the
// output panes make private ones. Views attach (RegisterView) and detach themselves; the
// buffer never owns them. The buffer owns its lines, find marks and undo records.
// Threads: the user-interface thread only (the regular-expression engine it shares with the
// other buffers is not re-entrant).
// Files and bookmarks: loading and saving return FALSE on failure and, when asked to, tell
// the user why through the buffer's CBufferHost; a failed save leaves the old file as it
// was and the buffer modified. Bookmark storage gives FALSE on a registry failure, nothing else.
// Failure: a line index outside the buffer (or a character position outside its line, or a
// range whose end comes before its start) raises the framework's invalid-argument exception;
// memory exhaustion raises CMemoryException (std::bad_alloc from the few standard containers
// used on the way); editing a read-only buffer returns FALSE and changes nothing; an invalid
// or runaway regular expression finds nothing.
//
// Text positions are (x character, y line), both from 0; a range's end is exclusive.
#pragma once

#include "core/TextEncoding.h"
#include "editor/buffer/LineStore.h"
#include "core/BufferHost.h"
#include "core/SaveFlags.h"
#include "editor/buffer/TextBufferTypes.h"
#include "editor/buffer/TextBufferView.h"
#include "editor/buffer/UndoHistory.h"
#include "framework/base/CmdTarget.h"
#include "framework/base/String.h"

#include <functional>
#include <memory>
#include <vector>

class CPlainTextMatcher;
class CTextFileRead;
struct SPieceLoad;
class CException;

// How LoadFromFile reads a file: all of it before it returns, or (for a large local file) its
// first piece, the rest arriving while the thread is idle.
enum class LoadPace
{
    Whole,
    InPieces,
};

// <commdlg.h> makes FindText a macro (FindTextW). Including it here gives the member the
// same name in every file that sees this class, whether or not that file uses the dialog.
#include <windows.h>
#include <commdlg.h>

class CCrystalTextBuffer : public CCmdTarget
{
    DECLARE_DYNCREATE(CCrystalTextBuffer)
    DECLARE_MESSAGE_MAP()

public:
    using SLineInfo = CLineStore::SLineInfo;
    using SUndoRecord = CUndoHistory::SUndoRecord;

    // The prefix of the temporary file a save writes beside its target before it takes the
    // target's place (CAtomicFileWriter::IsTempFileName): a crash in the middle of a save may
    // leave one behind, which is no copy of anything.
    static constexpr const wchar_t* kSaveTempPrefix = L"CRE";

    // Moves view positions across an insertion of (start) to (end).
    class CInsertContext : public CUpdateContext
    {
    public:
        CInsertContext(POINT start, POINT end) : CUpdateContext(Kind::Insert), m_ptStart(start), m_ptEnd(end) {}
        void AdjustPoint(POINT& pt) override;
        POINT m_ptStart;
        POINT m_ptEnd;
    };

    // Moves view positions across insertions made one after another, each counted in the
    // text the ones before it left.
    class CInsertSeriesContext : public CUpdateContext
    {
    public:
        CInsertSeriesContext() : CUpdateContext(Kind::InsertSeries) {}
        void AdjustPoint(POINT& pt) override;
        std::vector<CInsertContext> m_steps;
    };

    // Moves view positions across a deletion of (start) to (end).
    class CDeleteContext : public CUpdateContext
    {
    public:
        CDeleteContext(POINT start, POINT end) : CUpdateContext(Kind::Delete), m_ptStart(start), m_ptEnd(end) {}
        void AdjustPoint(POINT& pt) override;
        POINT m_ptStart;
        POINT m_ptEnd;
    };

    CCrystalTextBuffer();
    ~CCrystalTextBuffer() override;
    CCrystalTextBuffer(const CCrystalTextBuffer&) = delete;
    CCrystalTextBuffer& operator=(const CCrystalTextBuffer&) = delete;

    // --- filling and emptying
    // A new text of one empty line with the given line ends: not modified, empty undo
    // history, not read-only; the views reset themselves. Always TRUE.
    BOOL InitEmpty(int lineEndMode = LineEndCrLf);
    // Frees every line, find mark and undo record; the buffer holds no lines until filled.
    void ReleaseAll();
    // This buffer becomes a copy of the other's lines (without flags and find marks), path
    // and line ends, as a new text.
    void CopyFrom(const CCrystalTextBuffer& other);

    // --- files (CrystalTextBufferFile.cpp)
    // Fills the buffer from a local file or an http/ftp URL: the file's encoding, line ends
    // and final line end (or its lack), read-only as the file (an http URL always, an ftp URL
    // never), not modified, empty undo history; the views reset themselves. Undecodable
    // bytes are noted (HasReplacedBytes). The path is not taken (the owner sets it).
    // showMessages FALSE keeps quiet about a missing file or a failed transfer; a file that
    // exists but cannot be read is always reported. A cancelled transfer fails quietly.
    // With LoadPace::InPieces a local file of kPieceLoadBytes or more returns after its first
    // piece: the views show it at once and the rest is appended while the thread is idle
    // (IsLoading). Whatever needs the whole text reads the rest first: every edit, search,
    // save, CopyFrom and FinishLoading. A read failing on the way keeps what was read, makes
    // the text read-only and tells the user (a file error as ever); such a text is never
    // saved over its file (IsIncomplete).
    [[nodiscard]] BOOL LoadFromFile(LPCWSTR path, BOOL showMessages = TRUE, LoadPace pace = LoadPace::Whole);
    static constexpr ULONGLONG kPieceLoadBytes = 8ull << 20;
    // TRUE while the rest of a file loaded in pieces has still to arrive.
    BOOL IsLoading() const { return m_load != nullptr; }
    // Reads the rest of a file loading in pieces now (nothing when none is loading); FALSE
    // when the rest could not be read (the text is then IsIncomplete).
    BOOL FinishLoading();
    // The share of the file read so far in thousandths (1000 when nothing is loading).
    int GetLoadProgress() const;
    // TRUE when reading the file stopped early on a failure: the text lacks its end.
    BOOL IsIncomplete() const { return m_incomplete; }
    // Called after each piece that arrives (done FALSE) and once when the load ends (done
    // TRUE: the whole file, or a failure that made the text incomplete).
    void SetLoadListener(std::function<void(BOOL done)> listener) { m_loadListener = std::move(listener); }
    // The same from a local file's bytes already read whole (kept alive by the caller for
    // the call only), so a file tested by its bytes is not opened again. path names the
    // bytes for HasReplacedBytes; readOnly as the file's attributes say. Quiet: FALSE only
    // when the text is too large to hold.
    [[nodiscard]] BOOL LoadFromBytes(const BYTE* bytes, size_t count, LPCWSTR path, BOOL readOnly);
    // Writes every line, each with a line end (lineEndMode -1: the buffer's own) except the
    // last when the text has no final line end, in the buffer's encoding, to a local file or
    // an ftp URL. A local file is written beside the target and replaces it only once
    // complete. Unless flags hold KeepModified a successful save clears the modified flag and
    // makes this the saved state. Access denied on Vista or later offers (without Quiet) the
    // elevated copy. Saving over the file the text came from while it holds replaced bytes
    // (HasReplacedBytes) asks first, and with Quiet is refused: FALSE, file untouched.
    // A character the ANSI code page cannot hold is handled as unmappable says: asking, the
    // answer "save as UTF-8" makes UTF-8 the text's encoding; a refused or cancelled save is
    // FALSE with the file untouched.
    [[nodiscard]] BOOL SaveToFile(LPCWSTR path, SaveFlags flags = SaveFlags::None,
                                  UnmappableChars unmappable = UnmappableChars::Ask, int lineEndMode = -1);
    // The first character (x, line) that the encoding of the text cannot hold; FALSE when
    // every one converts (any Unicode encoding holds them all).
    BOOL FindUnmappableChar(POINT& where) const;
    // The host used for URLs, elevation and messages; nullptr: CBufferHost::Current().
    void SetHost(CBufferHost* host) { m_host = host; }

    // --- bookmarks kept in the registry (CrystalTextBufferBookmarks.cpp): one REG_BINARY
    // value named by the path under the key, pairs of 32-bit line index and bookmark bits.
    // Sets the stored bookmarks on the lines; TRUE when the value was read.
    BOOL LoadBookmarks(HKEY root, LPCWSTR keyPath);
    // Stores the bookmarks of at most 512 lines, or deletes the value when there are none;
    // TRUE when the registry accepted it.
    [[nodiscard]] BOOL SaveBookmarks(HKEY root, LPCWSTR keyPath) const;

    // --- lines (an index outside 0..GetLineCount()-1 raises CInvalidArgException)
    int GetLineCount() const { return m_lines.GetCount(); }
    int GetLineLength(int line) const { return m_lines.GetLine(line).m_nLength; }
    // The line's characters, not NUL-terminated; valid until the line changes.
    const wchar_t* GetLineText(int line) const { return m_lines.GetLine(line).m_pcLine; }
    // The texts of up to count lines from line first (fewer at the end of the text); how many.
    // Cheaper than one GetLineText per line for code that walks many lines.
    int GetLineTexts(int first, int count, SLineText* out) const { return m_lines.GetLineTexts(first, count, out); }
    // The same through a block index the caller keeps (start it at 0): several threads may
    // read the lines this way at once while the text does not change.
    int GetLineTexts(int first, int count, SLineText* out, size_t& blockHint) const
    {
        return m_lines.GetLineTexts(first, count, out, blockHint);
    }
    // Characters of the whole text, each line end counted as the line-end mode writes it.
    long long GetTextLength() const;
    DWORD GetLineFlags(int line) const { return m_lines.GetLine(line).m_dwFlags; }
    const CFindMarkList* GetLineFindMarks(int line) const { return m_lines.GetFindMarks(m_lines.GetLine(line)); }
    // The text of a range, lines joined with the separator (CR LF when none is given),
    // ending at the first NUL character.
    void GetText(int startLine, int startChar, int endLine, int endChar, CString& text,
                 const wchar_t* separator = nullptr) const;

    // A new line from the text (length -1: up to its NUL), appended or put before line
    // position; no flags, no find marks. The line is kept whole at any length.
    void AddLine(const wchar_t* text, int length = -1, int position = -1);
    // Appends characters to a line (length -1: up to the NUL); nothing for no text.
    void AppendToLine(int line, const wchar_t* text, int length = -1);

    // --- properties
    const CString& GetPath() const { return m_path; }
    void SetPath(const wchar_t* path) { m_path = path; }
    int GetLineEndMode() const { return m_lineEndMode; }
    void SetLineEndMode(int mode) { m_lineEndMode = mode; }
    TextEncoding GetEncoding() const { return m_encoding; }
    void SetEncoding(TextEncoding encoding) { m_encoding = encoding; }
    BOOL IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(BOOL readOnly = TRUE) { m_readOnly = readOnly; }
    BOOL IsModified() const { return m_modified; }
    // Whether the last line is followed by a line end when saved. A loaded text keeps what
    // its file had; a new text has one. Encoding and line-end changes leave it as it is.
    BOOL HasFinalLineEnd() const { return m_finalLineEnd; }
    void SetFinalLineEnd(BOOL finalLineEnd) { m_finalLineEnd = finalLineEnd; }
    // TRUE when the file the text was loaded from held bytes that could not be decoded (they
    // read as U+FFFD): saving over that file would lose them.
    BOOL HasReplacedBytes() const { return !m_replacedBytesSource.IsEmpty(); }
    // Where the last insertion or deletion began; (-1, -1) when there was none.
    POINT GetLastEditPos() const { return m_lastEditPos; }

    // --- line flags
    // Sets or clears bits. line -1 means the first line having any of them. With move, the
    // bits being set are first taken from the line that had them. Views are notified per
    // changed line with UpdateSingleLine | UpdateFlagsOnly.
    void ChangeLineFlags(int line, DWORD flags, BOOL set, BOOL move = FALSE);
    // Whether some line has a bookmark bit (bookmarks TRUE) or an edit mark. Answered from
    // counts the lines keep, without reading them.
    BOOL HasMarkedLines(BOOL bookmarks) const;
    int FindFlaggedLine(DWORD mask) const;
    // The next (previous) line with a bookmark (bookmarks TRUE) or an edit mark, wrapping
    // once; -1 when there is none.
    int FindNextMarkedLine(int line, BOOL bookmarks) const;
    int FindPrevMarkedLine(int line, BOOL bookmarks) const;
    void ClearAllEditMarks();

    // --- find marks
    // A position whose line is outside the buffer is ignored.
    void AddFindMark(POINT pos, int length, COLORREF background);
    // Removes every find mark; the attached views are asked to repaint (flags 0, line -1).
    void ClearFindMarks();

    // A run of many edits (Replace All, undoing a large group): while one is open the views
    // only move their positions and line caches with each edit, flag-only changes are not
    // sent, and when the outermost run ends the views repaint and recount their scroll
    // ranges once. Runs nest.
    class CEditRun
    {
    public:
        explicit CEditRun(CCrystalTextBuffer& buffer) : m_buffer(buffer) { ++m_buffer.m_nEditRuns; }
        ~CEditRun() { m_buffer.EndEditRun(); }
        CEditRun(const CEditRun&) = delete;
        CEditRun& operator=(const CEditRun&) = delete;

    private:
        CCrystalTextBuffer& m_buffer;
    };

    // --- views (not owned; notified in the order they registered)
    void RegisterView(ITextBufferView* view);
    void UnregisterView(ITextBufferView* view);
    void NotifyViews(ITextBufferView* source, CUpdateContext* context, DWORD updateFlags, int line);

    // --- editing (FALSE, with nothing changed, when the buffer is read-only)
    // Inserts the text (CR LF and LF break lines; a CR just before an LF or at the very end
    // is dropped) and records one undo step. endLine/endChar receive where the text ends.
    BOOL InsertText(ITextBufferView* source, int line, int pos, const wchar_t* text, int& endLine,
                    int& endChar, int action = EditActionUnknown);
    BOOL DeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                    int action = EditActionUnknown);
    // DeleteText of the range and InsertText of the text (which may be empty) at its start,
    // told to the views as those two changes, recorded as one compact undo step.
    // newEndLine/newEndChar receive where the inserted text ends.
    BOOL ReplaceText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                     const wchar_t* text, int& newEndLine, int& newEndChar, int action = EditActionUnknown);
    // The same changes without undo records.
    BOOL InsertTextCore(ITextBufferView* source, int line, int pos, const wchar_t* text, int& endLine,
                        int& endChar);
    BOOL DeleteTextCore(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar);
    // Puts count empty lines before line (GetLineCount() appends them), without undo records
    // and without moving any text: the lines from line on move down with their flags. Told to
    // the views as the insertion of count line breaks there; the new lines are not marked.
    BOOL InsertEmptyLinesCore(int line, int count);
    // The same for many places at once, in one pass over the lines: runs[i] is (line,
    // count) as InsertEmptyLinesCore would be called for each in turn, in rising order of
    // line. Told to the views once, positions moving as they would for the calls in turn.
    // (InsertEmptyLinesCore is this with one run.)
    BOOL InsertEmptyLineRuns(const std::vector<std::pair<int, int>>& runs);

    // Changes the case of the range in place as one undo group (EditActionCase).
    void TransformSelection(ITextBufferView* source, int kind, POINT start, POINT end);

    // --- undo
    // merge FALSE: the next record starts a new group; TRUE: it joins the last group.
    void OpenUndoGroup(BOOL merge = FALSE);
    void CloseUndoGroup(ITextBufferView* source);
    BOOL IsUndoGroupOpen() const { return m_undo.IsGroupOpen(); }
    BOOL CanUndo() const { return m_undo.GetUndoPosition() > 0; }
    BOOL CanRedo() const { return m_undo.GetUndoPosition() < m_undo.GetCount(); }
    // Undo or redo one group; cursor receives where the caret belongs afterwards.
    // FALSE when there is nothing to undo or redo, or the buffer is read-only.
    [[nodiscard]] BOOL Undo(POINT& cursor);
    [[nodiscard]] BOOL Redo(POINT& cursor);
    void GetUndoMenuText(CString& text) const;
    void GetRedoMenuText(CString& text) const;
    void PushUndoRecord(BOOL insert, POINT start, POINT end, const wchar_t* text, int action);
    // Saving calls this: the current state is the file's.
    void MarkSaved();

    // "<name>" of an action code (0 to 16) from the string table; FALSE for other codes.
    virtual BOOL GetUndoActionName(int action, CString& name) const;
    // Stores the modified flag and passes it to every attached view.
    virtual void SetModified(BOOL modified = TRUE);

    // --- search
    // Finds the next (or, with SearchBackward, previous) occurrence of text. A forward
    // search stays in the block; wrap goes on once from the block's begin (forward, plain
    // text only) or from the end of the text (backward). foundEnd may be nullptr.
    BOOL FindText(const wchar_t* text, POINT start, POINT blockBegin, POINT blockEnd, DWORD searchFlags,
                  BOOL wrap, POINT* foundBegin, POINT* foundEnd);
    // Every occurrence that forward FindText calls without wrap, each from the end of the one
    // before, find from start up to blockEnd (SearchBackward is ignored): each is handed to
    // found, which returns false to stop. Their number. Plain text is found in one walk over
    // the lines, with no set-up per occurrence. A long text is searched on several threads at
    // once, range by range: found is called on the calling thread, in order, once they have
    // finished (the text must not change meanwhile).
    int FindAllText(const wchar_t* text, POINT start, POINT blockEnd, DWORD searchFlags,
                    const std::function<bool(POINT begin, POINT end)>& found);

    // Bytes the lines take on the heap: records, directory, texts with their slack.
    size_t GetLineStorageBytes() const { return m_lines.GetReservedBytes(); }

private:
    CBufferHost& Host() const { return m_host ? *m_host : CBufferHost::Current(); }
    void ResetState(int lineEndMode);
    // File helpers (CrystalTextBufferFile.cpp).
    // Reads the lines, line ends, encoding and final line end; TRUE when bytes were replaced.
    BOOL ReadLinesFrom(const CString& localPath);
    BOOL ReadLinesFrom(CTextFileRead& file);
    // What every load ends with, once the lines are in.
    void FinishLoad(BOOL replacedBytes, const CString& source, BOOL readOnly);
    // Loading in pieces (CrystalTextBufferLoad.cpp).
    // Opens the file and reads its first piece; the rest is left to the pacer.
    void StartPieceLoad(const CString& source, BOOL showMessages);
    // Appends lines until deadline (a GetTickCount64 value; 0: none) or, when yieldToInput,
    // until input waits; true when the file is read to its end.
    bool ReadPiece(ULONGLONG deadline, bool yieldToInput);
    // One tick of the pacer.
    void ContinueLoading();
    // The views learn of the lines from firstNew on.
    void NotifyLinesArrived(int firstNew);
    // Sets the stored bookmarks of the lines from firstNew on.
    void ApplyPendingBookmarks(int firstNew);
    // The file is read: its final line end and replaced bytes are known.
    void CompleteLoad(int firstNew);
    // Reading failed: what arrived stays, read-only and incomplete; the user is told.
    void AbandonLoad(int firstNew, CException* error);
    // The rest of a loading file is read first; then TRUE when the text may be edited.
    BOOL MayEdit();
    void WriteLinesTo(const CString& localPath, int lineEndMode, TextEncoding encoding) const;
    // FALSE when saving to path would overwrite replaced bytes and the user did not agree.
    BOOL MayOverwriteReplacedBytes(const CString& path, BOOL showMessages) const;
    // Settles characters the encoding cannot hold before anything is written: FALSE when
    // the save must not go on; encoding is what this save writes in.
    BOOL SettleUnmappableChars(const CString& path, UnmappableChars unmappable, BOOL showMessages,
                               TextEncoding& encoding);
    BOOL WriteFile(const CString& path, UrlKind kind, int lineEndMode, TextEncoding encoding);
    BOOL SaveAsAdministrator(const CString& path, int lineEndMode, BOOL clearModified, TextEncoding encoding);
    void ShowCannotOpen(const CString& path, BOOL showMessages) const;
    void ShowSaveFailure(BOOL showMessages) const;
    void CheckPosition(int line, int pos) const;
    // The full text of a range (NUL characters included), lines joined with the separator.
    std::wstring GetTextExact(POINT start, POINT end, const wchar_t* separator = L"\r\n") const;
    // exactText: the text came out of the buffer (lines joined with CR LF) and goes back
    // character for character; otherwise a CR at the very end is dropped as for callers.
    BOOL InsertTextCoreExact(ITextBufferView* source, int line, int pos, const wchar_t* text, size_t length,
                             bool exactText, int& endLine, int& endChar);
    // Tells the views, marks the buffer and the lines changed and keeps the position.
    void FinishInsert(ITextBufferView* source, int line, int pos, int endLine, int endChar, bool newLines);
    template <typename Change>
    BOOL RecordStep(ITextBufferView* source, bool insert, bool exactText, POINT start, const wchar_t* text,
                    size_t length, int action, Change change);
    void RevertRecord(const SUndoRecord& record, POINT& cursor);
    void ApplyRecord(const SUndoRecord& record, POINT& cursor);
    void UpdateModifiedAfterUndo();
    // Records of the group that starts (forward) or ends (backward) at position, counted up
    // to kLongGroup; a group that long is undone and redone as one run of edits.
    int GroupSize(int position, bool backward) const;
    static constexpr int kLongGroup = 64;
    void SetLineFlagsQuietly(int line, DWORD flags);

    BOOL FindPlain(const wchar_t* text, POINT start, POINT blockBegin, POINT blockEnd, DWORD searchFlags,
                   BOOL wrap, POINT* foundBegin, POINT* foundEnd);
    // The first occurrence from `from` through blockEnd's line: 1 found, 0 none, -1 the first
    // one on blockEnd's line starts at or after blockEnd (which ends the pass).
    int FindPlainForward(const CPlainTextMatcher& matcher, POINT from, POINT blockEnd, POINT& found) const;
    // FindAllText of plain text (the matcher a copy: found may search).
    // A long text is searched on several threads, range by range; found is called on this
    // one, in order, once they have finished.
    int FindAllPlain(CPlainTextMatcher matcher, POINT start, POINT blockEnd,
                     const std::function<bool(POINT, POINT)>& found) const;
    // The same over the lines from start through blockEnd's line, on the calling thread
    // (which may be one of several searching at once).
    template <class Found>
    int FindAllPlainInRange(const CPlainTextMatcher& matcher, POINT start, POINT blockEnd, const Found& found) const;
    BOOL FindRegExp(const wchar_t* text, POINT start, POINT blockEnd, DWORD searchFlags, BOOL wrap,
                    POINT* foundBegin, POINT* foundEnd);

    CString m_path;
    BOOL m_readOnly = FALSE;
    BOOL m_modified = FALSE;
    int m_lineEndMode = LineEndCrLf;
    TextEncoding m_encoding = TextEncodingAnsi;
    BOOL m_finalLineEnd = TRUE;
    CString m_replacedBytesSource; // the file whose undecodable bytes the text replaced
    POINT m_lastEditPos{-1, -1};
    CLineStore m_lines;
    CUndoHistory m_undo;
    std::vector<ITextBufferView*> m_views;
    CBufferHost* m_host = nullptr;
    std::unique_ptr<SPieceLoad> m_load; // while a file loads in pieces
    std::function<void(BOOL)> m_loadListener;
    BOOL m_incomplete = FALSE;
    CString m_incompleteSource; // the file an incomplete text came from
    int m_nEditRuns = 0;
    bool m_bRunChanged = false;

    void EndEditRun();
};
