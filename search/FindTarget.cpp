// The find targets: the factory list and the text view's target.
#include "search/FindTarget.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/CrystalEditView.h"
#include "framework/docview/Document.h"
#include "framework/docview/View.h"

#include <vector>

namespace
{
std::vector<FindTargetFactory>& Factories()
{
    // Built at the first call, so a registration made while other files' static objects are being
    // set up finds the list ready.
    static std::vector<FindTargetFactory> factories;
    return factories;
}

// The target for text views. It holds the view by reference, so it must not outlive the view; its
// only state of its own is m_failure, the reason the last search failed.
class CTextFindTarget : public CFindTarget
{
public:
    explicit CTextFindTarget(CCrystalEditView& view) : m_view(view) {}

    CView& GetView() const override { return m_view; }
    BOOL IsReadOnly() const override
    {
        // The document and its buffer can each forbid changes, and a view without a buffer counts
        // as read-only.
        if (auto* doc = dynamic_cast<CQuilvernDoc*>(m_view.GetDocument()))
            if (doc->IsReadOnly())
                return TRUE;
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        return !buffer || buffer->IsReadOnly();
    }
    void GetSelection(CPoint& start, CPoint& end, BOOL toChars) const override
    {
        m_view.GetSelectionRange(start, end, toChars);
    }
    BOOL HasSelection() const override { return m_view.IsSelection(); }
    BOOL IsColumnMode() const override { return m_view.IsColumnMode(); }
    BOOL IsColumnSelection() const override { return m_view.IsColumnSelection(); }
    CPoint CharPosToColumn(const CPoint& pos) const override { return m_view.CharPosToColumn(pos); }
    CPoint ClampTextPos(const CPoint& pos) const override { return m_view.ClampTextPos(pos); }
    CPoint GetTextEnd() const override
    {
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        // The end of the text is the file's: of a large file still arriving, the rest is read.
        if (buffer)
            buffer->FinishLoading();
        // Without lines the last index would be -1, so the end is then the origin. Otherwise x is
        // the last line's length and y its index: three lines, the last of 5 characters, give
        // (5,2).
        if (!buffer || buffer->GetLineCount() == 0)
            return CPoint(0, 0);
        const int last = buffer->GetLineCount() - 1;
        return CPoint(buffer->GetLineLength(last), last);
    }
    BOOL Search(const CString& what, const CPoint& from, const CPoint& blockStart, const CPoint& blockEnd, DWORD flags,
                BOOL wrap, CPoint& foundStart, CPoint& foundEnd) const override
    {
        m_failure = 0;
        // The results go to locals first. A caller may pass one point as both from and foundStart,
        // as PassesColumnTest does when searching backward, and from is needed unchanged for the
        // second search below. A failed search leaves the caller's points alone.
        CPoint start;
        CPoint end;
        BOOL found = m_view.SearchInRange(what, from, blockStart, blockEnd, flags, wrap, &start, &end);
        // The buffer wraps forward regular-expression searches only on request of its own:
        // go on once from the block's start, as the plain search does.
        if (!found && wrap && (flags & SearchRegExp) && !(flags & SearchBackward) && !NoteFailure(flags) &&
            from != blockStart)
            found = m_view.SearchInRange(what, blockStart, blockStart, blockEnd, flags, FALSE, &start, &end);
        if (!found)
        {
            NoteFailure(flags);
            return FALSE;
        }
        foundStart = start;
        foundEnd = end;
        return TRUE;
    }
    bool CanSearchAll() const override { return true; }
    int SearchAll(const CString& what, const CPoint& from, const CPoint& blockEnd, DWORD flags,
                  const std::function<bool(const CPoint&, const CPoint&)>& found) override
    {
        m_failure = 0;
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        if (!buffer || buffer->GetLineCount() == 0)
            return 0;
        const int count = buffer->FindAllText(what, from, blockEnd, flags,
                                              [&](POINT begin, POINT end) { return found(CPoint(begin), CPoint(end)); });
        // Asked even when matches were counted: the walk can give up after some of them, and
        // FindAllByWalk reads the reason next.
        NoteFailure(flags);
        return count;
    }
    void GetLineText(int line, CString& text) const override
    {
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        // A line number out of range empties the text, so nothing of an earlier line stays in a
        // reused string.
        if (!buffer || line < 0 || line >= buffer->GetLineCount())
            text.Empty();
        else
            text.Str().assign(buffer->GetLineText(line), static_cast<size_t>(buffer->GetLineLength(line)));
    }
    int GetLineLength(int line) const override
    {
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        return buffer && line >= 0 && line < buffer->GetLineCount() ? buffer->GetLineLength(line) : 0;
    }
    void SelectMatch(const CPoint& start, const CPoint& end) override
    {
        m_view.ScrollIntoView(start, TRUE);
        m_view.ScrollIntoView(end, TRUE);
        // In column mode the selection is set in visual columns while scrolling takes character
        // positions, so only the points for the selection are converted.
        const CPoint from = m_view.IsColumnMode() ? m_view.CharPosToColumn(start) : start;
        const CPoint to = m_view.IsColumnMode() ? m_view.CharPosToColumn(end) : end;
        m_view.SetSelectionAnchor(from);
        m_view.SetSelectionRange(from, to);
        m_view.SetCaretTextPos(from);
    }
    void SetSelection(const CPoint& start, const CPoint& end) override { m_view.SetSelectionRange(start, end); }
    BOOL Replace(const CPoint& start, const CPoint& end, const CString& text, BOOL joinGroup, CPoint& newEnd) override
    {
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        if (!buffer || buffer->IsReadOnly())
            return FALSE;
        buffer->OpenUndoGroup(joinGroup);
        // Both begin at the start of the replaced range, which newEnd therefore gets if
        // ReplaceText does not set them.
        int endLine = start.y;
        int endChar = start.x;
        const BOOL done =
            buffer->ReplaceText(nullptr, start.y, start.x, end.y, end.x, text, endLine, endChar, EditActionReplace);
        newEnd = CPoint(endChar, endLine);
        // The group is closed whether or not the replacement succeeded, since it was opened before
        // the attempt.
        buffer->CloseUndoGroup(nullptr);
        return done;
    }
    CString FormatReplacement(const CString& replaceText, DWORD flags) const override
    {
        if (!(flags & SearchRegExp))
            return replaceText;
        CString out;
        // No match is passed in: the shared helper fills the text from its own state, so this has
        // to come before another expression is searched.
        GetTextRegExHelper().Format(out, replaceText);
        return out;
    }
    BOOL ReplaceSelection(const CString& text) override { return m_view.ReplaceSelection(text); }
    std::shared_ptr<void> HoldViewUpdates() override
    {
        CCrystalTextBuffer* buffer = m_view.GetTextBuffer();
        // The pointer to void still destroys the object as a CEditRun, so the caller ends the run
        // by releasing it, without knowing the type.
        return buffer ? std::make_shared<CCrystalTextBuffer::CEditRun>(*buffer) : nullptr;
    }
    int GetLastSearchFailure() const override { return m_failure; }

private:
    // Keeps why a regular-expression search found nothing; TRUE when it failed for a reason.
    bool NoteFailure(DWORD flags) const
    {
        // A plain search has no expression to fail, and the helper could still hold the failure of
        // an earlier one.
        if (!(flags & SearchRegExp))
            return false;
        switch (GetTextRegExHelper().GetLastFailure())
        {
        case RegExFailure::InvalidPattern: m_failure = 1; return true;
        case RegExFailure::TooComplex: m_failure = 2; return true;
        default: return false;
        }
    }

    CCrystalEditView& m_view;
    // Mutable because Search is const and still has to leave its reason.
    mutable int m_failure = 0;
};
}

CDocument* CFindTarget::GetDocument() const
{
    return GetView().GetDocument();
}

CString CFindTarget::GetDocumentName() const
{
    CDocument* doc = GetDocument();
    if (!doc)
        return CString();
    return doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
}

std::unique_ptr<CFindTarget> MakeFindTarget(CView* view)
{
    if (!view)
        return nullptr;
    if (auto* text = dynamic_cast<CCrystalEditView*>(view))
        return std::make_unique<CTextFindTarget>(*text);
    // Factories are asked in the order of registration and the first target made wins; text views
    // never get this far.
    for (const FindTargetFactory& factory : Factories())
        if (std::unique_ptr<CFindTarget> target = factory(*view))
            return target;
    return nullptr;
}

bool IsFindTargetView(CView* view)
{
    if (!view)
        return false;
    // A text view is answered without making a target. For others one is made and dropped, so the
    // answer agrees with MakeFindTarget.
    if (dynamic_cast<CCrystalEditView*>(view))
        return true;
    return MakeFindTarget(view) != nullptr;
}

void RegisterFindTargetFactory(FindTargetFactory factory)
{
    Factories().push_back(std::move(factory));
}
