/*
 * Presents the rows of a hexadecimal view to the print engine as lines of text counted from 0. The
 * factory at the end accepts the view and wraps it in an adapter that keeps a reference to it and
 * copies no document data. Each request for text formats the row again through Row into one shared
 * buffer, while colours, font, selection and offsets are read from the view at the time of the
 * call.
 */
#include "print/HexViewPrintSource.h"

#include "framework/docview/Document.h"
#include "hexedit/HexEditView.h"

#include <algorithm>
#include <climits>

namespace
{
class CHexViewPrintSource : public IPrintSource
{
public:
    explicit CHexViewPrintSource(CHexEditView& view) : m_view(view) {}

    // The row count is 64 bits wide but lines are numbered by int, so it is capped before the
    // cast.
    int GetLineCount() override { return static_cast<int>(std::min<ULONGLONG>(m_view.GetRowCount(), INT_MAX)); }
    int GetLineLength(int line) override { return Row(line).GetLength(); }
    // The pointer leads into m_row, so the next call for a length, a text or an expansion replaces
    // what it points to.
    LPCWSTR GetLineText(int line) override { return Row(line); }
    CString ExpandForPrint(int line, int start, int count) override { return Row(line).Mid(start, count); }
    LineParseState ColourLine(LineParseState, int, SColourRun*, int* count) override
    {
        *count = 0;
        return 0;
    }
    COLORREF GetColourOfIndex(int) override { return m_view.m_colors.text; }
    BOOL IsBoldColour(int) override { return FALSE; }
    BOOL IsItalicColour(int) override { return FALSE; }
    LOGFONTW GetScreenFont() override { return m_view.m_logFont; }
    bool GetSelectedLines(int& first, int& last) override
    {
        if (m_view.m_nSelAnchor < 0)
            return false;
        // Without an end the anchor serves as both ends. With 16 bytes a row, an anchor at 32
        // alone gives low 32 and last byte 32, so row 2 is both first and last.
        const LONGLONG end = m_view.m_nSelEnd >= 0 ? m_view.m_nSelEnd : m_view.m_nSelAnchor;
        const LONGLONG perRow = std::max(1, m_view.GetBytesPerRow());
        const LONGLONG low = std::min(m_view.m_nSelAnchor, end);
        // The selection ends before its larger offset: bytes 16 to 79 end at 80, on row 5.
        const LONGLONG lastByte = std::max(low, std::max(m_view.m_nSelAnchor, end) - 1);
        first = static_cast<int>(std::min<LONGLONG>(low / perRow, INT_MAX));
        last = static_cast<int>(std::min<LONGLONG>(lastByte / perRow, INT_MAX));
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

    bool AlwaysPrintsGutter() override { return m_view.IsAddressShown() != FALSE; }
    int GutterChars() override { return m_view.GetAddressDigits() + 1; }
    CString GutterText(int line) override
    {
        // Offsets stay below 4 GB, the largest document the view opens.
        const unsigned long offset = static_cast<unsigned long>(line) * static_cast<unsigned long>(std::max(1, m_view.GetBytesPerRow()));
        CString text;
        // The star takes the digit count as the least width: with eight digits, row 3 of 16 bytes
        // prints as 00000030 in hexadecimal and 00000048 in decimal.
        text.Format(m_view.m_layout.hexAddresses ? L"%0*lX" : L"%0*lu", m_view.GetAddressDigits(), offset);
        return text;
    }
    COLORREF GetGutterColour() override { return m_view.m_colors.addressText; }
    bool IsGutterRightAligned() override { return false; }
    // Computed without formatting a row: 16 bytes a row give 65 characters.
    int GetUniformLineLength() override { return m_view.GetBytesPerRow() * 4 + 1; }

private:
    // The text of a row as the data is now (it may change between pages); kept until the
    // next call, for GetLineText.
    const CString& Row(int line)
    {
        m_view.GetRowText(static_cast<UINT>(std::max(0, line)), m_row);
        return m_row;
    }

    CHexEditView& m_view;
    CString m_row;
};
}

std::unique_ptr<IPrintSource> MakeHexViewPrintSource(CView& view)
{
    auto* hex = DYNAMIC_DOWNCAST(CHexEditView, &view);
    if (!hex)
        return nullptr;
    return std::make_unique<CHexViewPrintSource>(*hex);
}
