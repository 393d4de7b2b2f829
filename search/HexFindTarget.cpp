/*
 * Lets the find pane search and edit a byte view through the same interface as text. Positions are
 * turned into offsets on the way in and back into positions on the way out, while the search
 * itself runs in the view and replacements go to its buffer. Search keeps the reason for a failure
 * for GetLastSearchFailure, and a regular expression's replacement is formatted by the shared byte
 * search, so it has to be asked for before another expression is searched. Registration gives the
 * search code a factory that recognises this kind of view.
 */
#include "search/HexFindTarget.h"

#include "editor/document/QuilvernDoc.h"
#include "editor/search/SearchFlag.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/ByteSearch.h"
#include "hexedit/ByteValues.h"
#include "hexedit/HexCopyText.h"
#include "hexedit/HexEditView.h"
#include "search/FindTarget.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class CHexFindTarget : public CFindTarget
{
public:
    explicit CHexFindTarget(CHexEditView& view) : m_view(view) {}

    CView& GetView() const override { return m_view; }
    BOOL IsReadOnly() const override
    {
        // Either side can forbid editing: a read-only document wins at once, otherwise the view
        // decides, also when the document is of another class.
        if (auto* doc = dynamic_cast<CQuilvernDoc*>(m_view.GetDocument()))
            if (doc->IsReadOnly())
                return TRUE;
        return !m_view.IsWritable();
    }
    void GetSelection(CPoint& start, CPoint& end, BOOL) const override
    {
        if (m_view.HasSelection())
        {
            // A selection made backwards has its anchor behind its end, so the two are ordered
            // here: anchor 40 and end 16 give 16 to 40.
            start = HexPosOf(static_cast<UINT>(std::min(m_view.m_nSelAnchor, m_view.m_nSelEnd)));
            end = HexPosOf(static_cast<UINT>(std::max(m_view.m_nSelAnchor, m_view.m_nSelEnd)));
        }
        else
            start = end = HexPosOf(m_view.m_nCaretOffset);
    }
    BOOL HasSelection() const override { return m_view.HasSelection(); }
    BOOL IsColumnMode() const override { return FALSE; }
    BOOL IsColumnSelection() const override { return FALSE; }
    CPoint CharPosToColumn(const CPoint& pos) const override { return pos; }
    CPoint ClampTextPos(const CPoint& pos) const override
    {
        // The comparison is unsigned, so an x of -1 reads as 4294967295 and is clamped to the end
        // of the data, not to its start.
        return HexPosOf(std::min(HexOffsetOf(pos), m_view.GetDataLength()));
    }
    CPoint GetTextEnd() const override { return HexPosOf(m_view.GetDataLength()); }
    BOOL Search(const CString& what, const CPoint& from, const CPoint& blockStart, const CPoint& blockEnd, DWORD flags,
                BOOL wrap, CPoint& foundStart, CPoint& foundEnd) const override
    {
        // Cleared first, so that a reason left by an earlier search is not reported for this one.
        m_failure = 0;
        UINT start = 0;
        UINT length = 0;
        BOOL found = FALSE;
        // An expression is passed as characters with its length in characters; a plain text is
        // first turned into bytes and passed with its length in bytes.
        if (flags & SearchRegExp)
            found = m_view.FindInRange(what.GetString(), static_cast<UINT>(what.GetLength()), HexOffsetOf(from),
                                       HexOffsetOf(blockStart), HexOffsetOf(blockEnd), flags, wrap, start, length);
        else
        {
            const std::vector<BYTE> bytes = SearchBytesOfText(what);
            found = m_view.FindInRange(bytes.data(), static_cast<UINT>(bytes.size()), HexOffsetOf(from),
                                       HexOffsetOf(blockStart), HexOffsetOf(blockEnd), flags, wrap, start, length);
        }
        if (!found)
        {
            // Only an expression can fail for a reason of its own; a plain search that finds
            // nothing leaves 0.
            if (flags & SearchRegExp)
                m_failure = GetByteRegexSearch()->GetLastFailure();
            return FALSE;
        }
        foundStart = HexPosOf(start);
        // The end is exclusive: a match of 4 bytes at offset 16 runs from 16 to 20.
        foundEnd = HexPosOf(start + length);
        return TRUE;
    }
    void GetLineText(int, CString& text) const override { text.Empty(); }
    int GetLineLength(int) const override { return 0; }
    void SelectMatch(const CPoint& start, const CPoint& end) override
    {
        m_view.SetSelection(HexOffsetOf(start), HexOffsetOf(end));
        m_view.SetCaretOffset(HexOffsetOf(end));
        m_view.ScrollIntoView(HexOffsetOf(start));
    }
    void SetSelection(const CPoint& start, const CPoint& end) override
    {
        m_view.SetSelection(HexOffsetOf(start), HexOffsetOf(end));
    }
    BOOL Replace(const CPoint& start, const CPoint& end, const CString& text, BOOL joinGroup, CPoint& newEnd) override
    {
        CBinaryBuffer* buffer = m_view.GetBuffer();
        if (!buffer || IsReadOnly())
            return FALSE;
        const UINT from = HexOffsetOf(start);
        // An end past the data is cut to its length, and an end before the start gives an empty
        // range, so to - from cannot wrap around. With 10 bytes, a range from 4 to 20 becomes 4 to
        // 10.
        const UINT to = std::max(from, std::min(HexOffsetOf(end), buffer->GetLength()));
        const std::vector<BYTE> bytes = BytesOfText(text);
        const UINT count = static_cast<UINT>(bytes.size());
        buffer->OpenUndoGroup(joinGroup);
        BOOL done = TRUE;
        UINT changed = count;
        if (m_view.m_bInsertMode)
        {
            // The old bytes go first and the new ones are inserted at the same offset, but only if
            // the deletion worked. Replacing 4 bytes at 16 by 2 shortens the data by 2 and puts
            // newEnd at 18.
            if (to > from)
                done = buffer->DeleteData(from, to - from);
            if (done && count > 0)
                done = buffer->InsertData(from, bytes.data(), count);
        }
        else
        {
            // Overwriting never changes the length: the match's bytes take the replacement,
            // cut to them or followed by zeros.
            const UINT n = to - from;
            // With a match of 4 bytes and a replacement of 2, two bytes are written and two zeros
            // follow; with a replacement of 6, only its first four are written. Either way newEnd
            // lies 4 bytes after the start.
            const UINT m = std::min(n, count);
            if (m > 0)
                done = buffer->OverwriteData(from, bytes.data(), m);
            if (done && n > m)
                done = buffer->OverwriteData(from + m, nullptr, n - m);
            changed = n;
        }
        // Reached after a failed step too, so the undo group opened above is closed on every path
        // from there.
        buffer->CloseUndoGroup(FALSE);
        newEnd = HexPosOf(from + changed);
        return done;
    }
    CString FormatReplacement(const CString& replaceText, DWORD flags) const override
    {
        if (flags & SearchRegExp)
            return GetByteRegexSearch()->FormatReplacement(replaceText);
        // A list of byte values goes on as the text of those bytes, which Replace writes.
        std::vector<BYTE> values;
        return ParseByteValues(replaceText, values) ? TextOfBytes(values) : replaceText;
    }
    BOOL ReplaceSelection(const CString& text) override
    {
        // TRUE means that the view was asked to replace; its own outcome is not passed on.
        if (!m_view.HasSelection() || IsReadOnly())
            return FALSE;
        const std::vector<BYTE> bytes = BytesOfText(text);
        m_view.ReplaceSelection(bytes.data(), static_cast<UINT>(bytes.size()));
        return TRUE;
    }
    int GetLastSearchFailure() const override { return m_failure; }
    bool ReadsByteValues() const override { return true; }

private:
    CHexEditView& m_view;
    mutable int m_failure = 0;
};
}

void RegisterHexFindTarget()
{
    // Later calls return here, so the factory is registered only once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterFindTargetFactory([](CView& view) -> std::unique_ptr<CFindTarget> {
        // Null tells the caller that the view is of another kind.
        if (auto* hex = dynamic_cast<CHexEditView*>(&view))
            return std::make_unique<CHexFindTarget>(*hex);
        return nullptr;
    });
}
