// The print tests' fixtures: a document of plain lines standing in for a text view, a
// print engine that records what it would show, and a reader of recorded pages (the
// texts, rectangles and lines of an enhanced metafile with the font and colour each text
// was drawn in).
#pragma once

#include "print/CrystalPageInfo.h"
#include "print/CrystalPrintDialog.h"
#include "print/PrintDevice.h"
#include "print/PrintSource.h"

#include <functional>
#include <string>
#include <vector>

namespace printtest
{
constexpr COLORREF kTextColour = RGB(0, 0, 128);
constexpr COLORREF kNumberColour = RGB(0, 128, 0);
constexpr COLORREF kKeywordColour = RGB(200, 0, 0);

// Lines of text; a line starting with "kw " colours those two letters as a keyword (bold,
// italic, red). Tabs expand to multiples of four.
class LinesSource : public IPrintSource
{
public:
    explicit LinesSource(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}

    std::vector<std::wstring> m_lines;
    CString m_path;
    CString m_title = L"doc.txt";
    int m_selFirst = -1, m_selLast = -1;

    int GetLineCount() override { return static_cast<int>(m_lines.size()); }
    int GetLineLength(int line) override { return static_cast<int>(m_lines[line].size()); }
    LPCWSTR GetLineText(int line) override { return m_lines[line].c_str(); }
    CString ExpandForPrint(int line, int start, int count) override;
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override;
    COLORREF GetColourOfIndex(int index) override
    {
        return index == TextColourNumber ? kNumberColour : index == TextColourKeyword1 ? kKeywordColour : kTextColour;
    }
    BOOL IsBoldColour(int index) override { return index == TextColourKeyword1; }
    BOOL IsItalicColour(int index) override { return index == TextColourKeyword1; }
    LOGFONTW GetScreenFont() override;
    bool GetSelectedLines(int& first, int& last) override
    {
        first = m_selFirst;
        last = m_selLast;
        return m_selFirst >= 0;
    }
    CString GetPathName() override { return m_path; }
    CString GetTitle() override { return m_title; }
};

// n lines "line 1" .. "line n".
std::vector<std::wstring> NumberedLines(int n);

// An engine on a scratch settings key, without a stored printer (or with the printer file
// given), whose messages are recorded instead of shown.
class TestEngine : public CCrystalPageInfo
{
public:
    explicit TestEngine(LPCWSTR settingsRoot, LPCWSTR printerPath = nullptr)
        : CCrystalPageInfo(settingsRoot, printerPath)
    {
    }
    std::vector<UINT> messages;
    LinesSource* source = nullptr; // owned by the engine once attached
    std::function<INT_PTR(CCrystalPrintDialog&)> dialog;

    LinesSource& Use(std::vector<std::wstring> lines);
    // The pages of a whole job on device (from 1 to the end).
    BOOL Print(IPrintDevice& device, const CString& docName = L"doc.txt");

protected:
    int ShowMessage(UINT id) override
    {
        messages.push_back(id);
        return IDOK;
    }
};

struct EmfText
{
    std::wstring text;
    POINT at{};
    int width = 0; // the sum of the characters' advances
    COLORREF colour = 0;
    LOGFONTW font{};
    bool clipped = false; // ETO_CLIPPED, to clip
    RECT clip{};
};

struct EmfPage
{
    std::vector<EmfText> texts;
    std::vector<RECT> rectangles;
    int lines = 0; // LineTo records

    // The texts joined in drawing order, separated by "|".
    std::wstring Joined() const;
    const EmfText* Find(const std::wstring& text) const;
};

EmfPage ReadPage(HENHMETAFILE page);
}
