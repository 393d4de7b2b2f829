// CFindTarget: what the find pane needs of one searchable view: its document, its selection
// and caret, column mode, the block search and selecting a match. The text view's target is
// built in; other kinds of view (the hexadecimal view) plug a factory in with
// RegisterFindTargetFactory. Positions are (x, y); a view that counts bytes keeps the
// offset in x and -1 in y.
//
// A target is a short-lived wrapper made for one step of a search: it does not own its view
// and must not outlive it. User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <functional>
#include <memory>

class CDocument;
class CView;

class CFindTarget
{
public:
    virtual ~CFindTarget() = default;

    virtual CView& GetView() const = 0;
    CDocument* GetDocument() const;
    // The document's path, else its title: the name result rows carry.
    CString GetDocumentName() const;
    virtual BOOL IsReadOnly() const = 0;

    // The selection as the view shows it (visual columns in column mode) or, with toChars,
    // in character positions; start <= end.
    virtual void GetSelection(CPoint& start, CPoint& end, BOOL toChars) const = 0;
    virtual BOOL HasSelection() const = 0;
    virtual BOOL IsColumnMode() const = 0;
    virtual BOOL IsColumnSelection() const = 0;
    // (visual column, line) of a character position; unchanged outside column work.
    virtual CPoint CharPosToColumn(const CPoint& pos) const = 0;
    virtual CPoint ClampTextPos(const CPoint& pos) const = 0;
    // Where the text begins and ends.
    virtual CPoint GetTextEnd() const = 0;
    // The next (SearchBackward: previous) match in the block from a position; see
    // CCrystalTextBuffer::FindText. wrap: go on once from the other end of the block.
    virtual BOOL Search(const CString& what, const CPoint& from, const CPoint& blockStart, const CPoint& blockEnd,
                        DWORD flags, BOOL wrap, CPoint& foundStart, CPoint& foundEnd) const = 0;
    // Whether SearchAll walks this view's matches; otherwise its callers search call by call.
    virtual bool CanSearchAll() const { return false; }
    // Every match from `from` to blockEnd, as forward Search calls without wrap-around find
    // them one after another (each from the end of the match before; one character on after
    // an empty match), handed to found in turn until it returns false; found must not change
    // the text. The number found (0 where it cannot walk).
    virtual int SearchAll(const CString& what, const CPoint& from, const CPoint& blockEnd, DWORD flags,
                          const std::function<bool(const CPoint&, const CPoint&)>& found)
    {
        (void)what, (void)from, (void)blockEnd, (void)flags, (void)found;
        return 0;
    }
    // The whole text of a line ("" for a view without lines), into a string whose room is
    // reused, and its length.
    virtual void GetLineText(int line, CString& text) const = 0;
    virtual int GetLineLength(int line) const = 0;
    CString GetLineText(int line) const
    {
        CString text;
        GetLineText(line, text);
        return text;
    }

    // Shows a match to the user: scrolls it into view, selects it (in visual columns in
    // column mode) and puts the caret at its start.
    virtual void SelectMatch(const CPoint& start, const CPoint& end) = 0;
    // Sets the selection as GetSelection(toChars FALSE) gave it.
    virtual void SetSelection(const CPoint& start, const CPoint& end) = 0;

    // Replaces [start, end) by the text through the document's buffer with undo: the change
    // joins the last undo group when joinGroup is set, else it starts one. newEnd receives
    // where the inserted text ends. FALSE when nothing could be changed.
    virtual BOOL Replace(const CPoint& start, const CPoint& end, const CString& text, BOOL joinGroup,
                         CPoint& newEnd) = 0;
    // The replacement of the last match (SearchRegExp: the replace text formatted against it).
    virtual CString FormatReplacement(const CString& replaceText, DWORD flags) const = 0;
    // Replaces the selection as the view's own Replace command does (one undo group, the new
    // text selected). FALSE without a selection or when the view cannot edit.
    virtual BOOL ReplaceSelection(const CString& text) = 0;
    // Holds the view's drawing while the token lives: a run of Replace calls then only
    // moves positions, and the view catches up in one go when the token goes. Null when the
    // view has nothing to hold.
    virtual std::shared_ptr<void> HoldViewUpdates() { return nullptr; }

    // Why the last Search found nothing: 0 none (nothing there), 1 invalid expression,
    // 2 the expression was too complex and the search stopped.
    virtual int GetLastSearchFailure() const { return 0; }
    // Whether plain find and replace texts that list byte values ("DE AD BE EF") stand for
    // those bytes here (hexedit/ByteValues.h), as in a binary document.
    virtual bool ReadsByteValues() const { return false; }
};

using FindTargetFactory = std::function<std::unique_ptr<CFindTarget>(CView&)>;

// The target of a view that can be searched, or null. The text view's is known; other view
// kinds register their factory once at start-up.
std::unique_ptr<CFindTarget> MakeFindTarget(CView* view);
// Whether MakeFindTarget gives the view a target.
bool IsFindTargetView(CView* view);
void RegisterFindTargetFactory(FindTargetFactory factory);
