// The small value types that the text buffer shares with its views and with the code that
// edits, marks and searches it: line flags, find marks, view-update flags, undo action codes,
// case changes and the update contexts through which views keep their positions.
#pragma once

#include <windows.h>

#include <vector>

// Bits of a line's flag word.
enum LineFlag : DWORD
{
    LineFlagNumberedBookmark0 = 0x1,   // numbered bookmark n is bit n, n = 0 to 9
    LineFlagBookmark = 0x400,
    LineFlagBookmarkSpare = 0x800,     // only meaningful as part of the bookmark mask
    LineFlagBookmarkMask = 0xFFF,
    LineFlagModified = 0x100000,       // changed since the last save
    LineFlagModifiedSaved = 0x800000,  // changed, then saved
    LineFlagEditMarkMask = 0x900000,
};

// The flag of numbered bookmark n (0 to 9).
constexpr DWORD LineFlagNumberedBookmark(int n)
{
    return static_cast<DWORD>(LineFlagNumberedBookmark0) << n;
}

// The characters of one line as the buffer holds them (not NUL-terminated, no line end).
struct SLineText
{
    const wchar_t* text;
    int length;
};

// One coloured find mark of a line. A colour of 0 means the views' default find-mark colour.
struct LINEFINDMARK
{
    int nStart;
    int nLength;
    COLORREF crBack;
};
using CFindMarkList = std::vector<LINEFINDMARK>;

// What a save does when the file's encoding is the ANSI code page and that cannot hold a
// character of the text (it would be written as "?").
enum class UnmappableChars
{
    Ask,      // the user chooses: save as UTF-8 (the default), save anyway or cancel; a
              // save without messages refuses instead
    Refuse,   // nothing is written and the save fails quietly (a save nobody watches)
    Replace,  // written with "?" in their place (a private copy of the bytes)
    Utf8Copy, // this copy is written in UTF-8 with its byte-order mark; the text keeps its
              // encoding (the recovery copy, which must hold every character)
};

// What a change notification tells a view to redo.
enum ViewUpdateFlag : DWORD
{
    UpdateHorzRange = 0x1,    // the horizontal extent may have changed
    UpdateVertRange = 0x2,    // the number of lines may have changed
    UpdateSingleLine = 0x100, // only the given line changed
    UpdateFlagsOnly = 0x200,  // only line flags changed, not text
    UpdateReset = 0x1000,     // the whole text was replaced; views reset themselves
    UpdateBatched = 0x2000,   // one edit of a run (CCrystalTextBuffer::CEditRun): move positions
                              // and caches only, draw when the run ends
    UpdateBatchEnd = 0x4000,  // a run of edits ended: repaint, recount the scroll ranges
};

// The kind of step an undo record holds; each names itself in the Undo and Redo menu items.
enum EditAction : int
{
    EditActionUnknown = 0,
    EditActionPaste = 1,
    EditActionDeleteSelection = 2,
    EditActionCut = 3,
    EditActionTyping = 4,
    EditActionBackspace = 5,
    EditActionIndent = 6,
    EditActionDragDrop = 7,
    EditActionReplace = 8,
    EditActionDelete = 9,
    EditActionAutoIndent = 10,
    EditActionUppercase = 11,
    EditActionLowercase = 12,
    EditActionInsertDate = 13,
    EditActionInsertTime = 14,
    EditActionCase = 15,
    EditActionWrapText = 16,
    EditActionCount = 17,
};

// The kind of a case change.
enum CaseTransform : int
{
    CaseUpper = 0,
    CaseLower = 1,
    CaseInvert = 2,
    CaseTitle = 3,  // first letter of each word
    CasePhrase = 4, // first letter of each phrase
};

// Describes one edit to the views: AdjustPoint moves a view's text position (x character,
// y line) so that it stays on the same character. Its kind names the buffer's context class
// it is, so that a view told of every typed or replaced character reads the change's place
// without a run-time type search.
class CUpdateContext
{
public:
    enum class Kind
    {
        Other,
        Insert,      // CCrystalTextBuffer::CInsertContext
        Delete,      // CCrystalTextBuffer::CDeleteContext
        InsertSeries // CCrystalTextBuffer::CInsertSeriesContext
    };

    explicit CUpdateContext(Kind kind = Kind::Other) : m_kind(kind) {}
    virtual ~CUpdateContext() = default;
    virtual void AdjustPoint(POINT& pt) = 0;
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};
