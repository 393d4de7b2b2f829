/*
 * Hands a text view's lines, colours, font, selection and document names to printing through the
 * IPrintSource interface. The factory at the end tests the view's kind and wraps it in an adapter
 * that keeps no copy of the text, so each answer reflects the view at the time of the call.
 * Expansion briefly changes the view's own display flags, and a selection is reduced to whole
 * lines.
 */
#include "print/TextViewPrintSource.h"

#include "editor/view/TextEditView.h"
#include "framework/docview/Document.h"

namespace
{
class CTextViewPrintSource : public IPrintSource
{
public:
    explicit CTextViewPrintSource(CTextEditView& view) : m_view(view) {}

    int GetLineCount() override { return m_view.GetLineCount(); }
    int GetLineLength(int line) override { return m_view.GetLineLength(line); }
    LPCWSTR GetLineText(int line) override { return m_view.GetLineText(line); }
    CString ExpandForPrint(int line, int start, int count) override
    {
        // The marks of shown tabs and spaces are not printed.
        const BOOL tabs = m_view.GetShowTabs();
        const BOOL spaces = m_view.GetShowSpaces();
        if (tabs)
            m_view.SetShowTabs(FALSE);
        if (spaces)
            m_view.SetShowSpaces(FALSE);
        CString out;
        m_view.ExpandLineForDisplay(m_view.GetLineText(line), start, count, out);
        // The flags belong to the view on screen, so only those that were on, and were cleared
        // above, are set again.
        if (tabs)
            m_view.SetShowTabs(TRUE);
        if (spaces)
            m_view.SetShowSpaces(TRUE);
        return out;
    }
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override
    {
        return m_view.ColourLine(state, line, runs, count);
    }
    COLORREF GetColourOfIndex(int colourIndex) override { return m_view.GetColourOfIndex(colourIndex); }
    BOOL IsBoldColour(int colourIndex) override { return m_view.IsBoldColour(colourIndex); }
    BOOL IsItalicColour(int colourIndex) override { return m_view.IsItalicColour(colourIndex); }
    LOGFONTW GetScreenFont() override { return m_view.GetViewFont(); }
    bool GetSelectedLines(int& first, int& last) override
    {
        // Without a selection, first and last stay as the caller passed them.
        if (!m_view.IsSelection())
            return false;
        CPoint start, end;
        m_view.GetSelectionRange(start, end);
        first = start.y;
        // A selection that ends at the start of a line (Shift+Down) leaves that line out.
        last = end.y > start.y && end.x == 0 ? end.y - 1 : end.y;
        return true;
    }
    CString GetPathName() override
    {
        CDocument* doc = m_view.GetDocument();
        return doc ? doc->GetPathName() : CString();
    }
    CString GetTitle() override
    {
        CDocument* doc = m_view.GetDocument();
        return doc ? doc->GetTitle() : CString();
    }

private:
    // Not owned; the view must outlive this adapter.
    CTextEditView& m_view;
};
}

std::unique_ptr<IPrintSource> MakeTextViewPrintSource(CView& view)
{
    // The pointer form of the cast yields null for another kind of view, where the reference form
    // would throw.
    auto* text = dynamic_cast<CTextEditView*>(&view);
    if (!text)
        return nullptr;
    return std::make_unique<CTextViewPrintSource>(*text);
}
