// Text view state and settings: the colour table, fonts and metrics, the margin, the
// settings, buffer attachment, the parse-state cache and the document's view interface.
#include "DocumentTestSupport.h"
#include "TextViewTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using viewtest::ProbeView;
using viewtest::TextViewTest;

// A missing font makes Windows substitute another face without an error, so the test selects the
// font and asks the DC which face it really got.
TEST(TextViewFontTest, CourierNewIsAFixedPitchFace)
{
    LOGFONTW lf = viewtest::TestFont();
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    HDC screen = ::GetDC(nullptr);
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE] = {};
    {
        // The inner scope ends the selection before the screen DC is released.
        CSelectObject select(screen, font.m_hObject);
        ::GetTextMetricsW(screen, &metrics);
        ::GetTextFaceW(screen, LF_FACESIZE, face);
    }
    ::ReleaseDC(nullptr, screen);
    // Windows has the face itself; Wine takes its metric twin from fonts-liberation.
    const CString resolved(face);
    EXPECT_TRUE(resolved == L"Courier New" || resolved == L"Liberation Mono")
        << "\"Courier New\" resolved to \"" << CStringA(face).GetString()
        << "\": install Debian's fonts-liberation (tools/setup.sh) so that Wine maps it to Liberation Mono";
    // The bit is set for variable-pitch faces.
    EXPECT_EQ(0, metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << CStringA(face).GetString() << " is not fixed pitch";
}

TEST(TextColorsTest, DefaultsAndRegistryLayout)
{
    // 92 bytes are 23 DWORD entries with no padding between or after them.
    static_assert(sizeof(STextColors) == 92);
    const STextColors colors;
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), colors[STextColors::Background]);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHTTEXT), colors[STextColors::SelText]);
    EXPECT_EQ(0xC08000u, colors[STextColors::Preprocessor]);
    EXPECT_EQ(1u, colors[STextColors::SyntaxHighlighting]);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), colors[STextColors::MarginBackground]);
    EXPECT_EQ(0x6CE26Cu, colors[STextColors::EditMarkSaved]);
    // The entries lie one after the other, as the 92 bytes of the value "Colors".
    EXPECT_EQ(0xCCFFCCu, reinterpret_cast<const DWORD*>(&colors)[20]);
    // Blank differs from a default-constructed table: its entries are all zero, where the default
    // constructor takes system colours and fixed ones.
    const STextColors blank = STextColors::Blank();
    for (DWORD entry : blank.m_adwEntries)
        EXPECT_EQ(0u, entry);
}

TEST_F(TextViewTest, ANewViewHasAnAllZeroColourTable)
{
    // The view is built directly, without ShowView, which would assign STextColors() and hide the
    // zero table.
    CCrystalTextView fresh;
    EXPECT_EQ(0u, fresh.GetColourOfIndex(TextColourNormal));
    EXPECT_EQ(0u, fresh.GetColourOfIndex(TextColourBackground));
}

TEST_F(TextViewTest, ColourIndexesResolveThroughTheTable)
{
    Show({L""});
    // Each entry holds 0x100 plus its own index, so a returned colour names the entry it came
    // from: 0x10F can only be entry 15.
    for (int entry = 0; entry < STextColors::EntryCount; ++entry)
        view->m_colors.m_adwEntries[entry] = 0x100 + static_cast<DWORD>(entry);
    // The highlighting switch lies in the same table, so it has to be set again after the loop has
    // overwritten it.
    view->m_colors[STextColors::SyntaxHighlighting] = 1;
    const DWORD normal = 0x101;
    struct
    {
        // Indexes without an entry of their own, -1 included, fall back to the normal colour
        // 0x101. Index 27 gives 0xFFFF00, which is outside the numbered range and so does not come
        // from the table.
        int index;
        DWORD colour;
    } cases[] = {{0, 0x100}, {1, 0x100}, {2, normal}, {3, 0x10F}, {4, normal}, {5, 0x102}, {8, 0x103},
                 {9, 0x110}, {10, 0x111}, {11, 0x108}, {12, 0x10E}, {13, 0x105}, {14, 0x106}, {16, 0x109},
                 {17, 0x104}, {21, normal}, {27, 0xFFFF00}, {29, 0x115}, {30, 0x116}, {34, 0x112},
                 {36, 0x10A}, {37, 0x10B}, {38, 0x114}, {40, normal}, {-1, normal}};
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, view->GetColourOfIndex(c.index)) << "index " << c.index;

    // With the switch at 0, the whole range from Keyword1 to Preprocessor gives the normal colour,
    // while the bookmark background keeps its fixed one.
    view->m_colors[STextColors::SyntaxHighlighting] = 0;
    for (int index = TextColourKeyword1; index <= TextColourPreprocessor; ++index)
        EXPECT_EQ(normal, view->GetColourOfIndex(index)) << "index " << index;
    EXPECT_EQ(0xFFFF00u, view->GetColourOfIndex(TextColourBookmarkBackground));
}

TEST_F(TextViewTest, TabSizesOutsideOneToSixtyFourBecomeFour)
{
    // The tab stands at column 0, so it fills exactly one tab size and the x adds one column: size
    // 8 gives a width of 9, and a refused -3 becomes 4 and gives 5.
    Show({L"\tx"});
    const struct
    {
        int set;
        int kept;
    } cases[] = {{0, 4}, {65, 4}, {-3, 4}, {1, 1}, {64, 64}, {8, 8}};
    for (const auto& c : cases)
    {
        view->SetTabSize(c.set);
        EXPECT_EQ(c.kept, view->GetTabSize()) << "set " << c.set;
        EXPECT_EQ(c.kept + 1, view->GetLineDisplayWidth(0)) << "set " << c.set;
        // The widest line was already measured with an earlier tab size, so SetTabSize must make
        // the view measure again.
        EXPECT_EQ(c.kept + 1, view->GetMaxLineWidth()) << "set " << c.set;
    }
}

TEST_F(TextViewTest, MarginWidthFromItsParts)
{
    Show({L"x"});
    view->m_bMarkerArea = FALSE;
    view->m_dwEditMarks = 0;
    view->SetShowLineNumbers(FALSE);
    // With markers, edit marks and line numbers all off, 3 pixels of margin remain. They return as
    // the last term of the full margin below.
    EXPECT_EQ(3, view->GetMarginWidth());

    FillLines(1234);
    view->m_bMarkerArea = TRUE;
    view->m_dwEditMarks = 1;
    view->SetShowLineNumbers(TRUE);
    // The number column is measured while drawing.
    CClientDC dc(view);
    view->OnDraw(&dc);
    EXPECT_EQ(5 * cw + 4 + 20 + 3, view->GetMarginWidth());
    // The 640 is the client width that Show uses by default. The division drops a partly visible
    // column: if cw were 8, the margin would be 67 and (640 - 8 - 67 + 1) / 8 would give 70.
    EXPECT_EQ((640 - cw - view->GetMarginWidth() + 1) / cw, view->GetWindowColumnCount());
}

TEST_F(TextViewTest, SettersStoreTheirValue)
{
    Show({L"x"});
    view->SetShowTabs(TRUE);
    view->SetShowSpaces(TRUE);
    view->SetMarkCurrentLine(TRUE);
    view->SetWordWrapMarksVisible(FALSE);
    EXPECT_TRUE(view->GetShowTabs());
    EXPECT_TRUE(view->GetShowSpaces());
    EXPECT_TRUE(view->GetMarkCurrentLine());
    EXPECT_FALSE(view->GetWordWrapMarksVisible());
    view->m_dwEditMarks = 0;
    view->SetHasEditMarks(TRUE);
    // Setting the flag is not enough: HasEditMarks stays false while m_dwEditMarks is 0. The
    // setter is therefore called again after the field has become 1.
    EXPECT_FALSE(view->HasEditMarks());
    view->m_dwEditMarks = 1;
    view->SetHasEditMarks(TRUE);
    EXPECT_TRUE(view->HasEditMarks());
}

TEST_F(TextViewTest, MetricsComeFromTheFont)
{
    Show({L"x"}, 640, 10 * 20);
    EXPECT_GT(cw, 0);
    EXPECT_GT(rh, cw);
    // Only whole rows count: the integer division drops a row cut off by the lower edge.
    EXPECT_EQ(200 / rh, view->GetWindowRowCount());
    // The bold and italic fonts are made on demand and cached.
    CFont* bold = view->GetFont(TRUE, FALSE);
    // The same pointer on the second call shows that the font was not made anew.
    EXPECT_EQ(bold, view->GetFont(TRUE, FALSE));
    EXPECT_NE(bold, view->GetFont());
    LOGFONTW lf{};
    bold->GetLogFont(&lf);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    // A bigger font gives bigger cells.
    LOGFONTW big = viewtest::TestFont();
    // This is twice the height of TestFont. A negative lfHeight asks for a character height rather
    // than a cell height.
    big.lfHeight = -26;
    view->SetFont(big);
    EXPECT_GT(view->GetCharWidth(), cw);
    EXPECT_GT(view->GetLineHeight(), rh);
}

namespace
{
// ConnectBuffer(nullptr) asks QueryTextBuffer for a buffer, and this view answers with whatever
// the test has put in own. It does not own that buffer.
class OwnBufferView : public CCrystalTextView
{
public:
    CCrystalTextBuffer* own = nullptr;
    CCrystalTextBuffer* QueryTextBuffer() override { return own; }
};
}

TEST_F(TextViewTest, ConnectingNoBufferShowsOneEmptyLine)
{
    Show({L"one", L"two"});
    view->ConnectBuffer(nullptr);
    EXPECT_EQ(nullptr, view->GetTextBuffer());
    EXPECT_EQ(1, view->GetLineCount());
    EXPECT_EQ(0, view->GetLineLength(0));
    // The one line shown without a buffer has length 0 but no text pointer, so callers must go by
    // the length before they read the text.
    EXPECT_EQ(nullptr, view->GetLineText(0));
    EXPECT_EQ(0u, view->GetLineFlags(0));
    CString text;
    view->GetText(CPoint(0, 0), CPoint(3, 1), text);
    EXPECT_TRUE(text.IsEmpty());
    // Keys and commands on the empty view do nothing harmful.
    Press(VK_DOWN);
    Press(VK_END, Ctrl);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    // The buffer no longer tells the view anything.
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, L"more\r\n", endLine, endChar);
    EXPECT_EQ(1, view->GetLineCount());

    // A view that offers its own buffer takes it.
    OwnBufferView own;
    own.own = &buffer;
    own.ConnectBuffer(nullptr);
    EXPECT_EQ(&buffer, own.GetTextBuffer());
    // The insertion above reached the buffer although the first view was detached: "more", "one"
    // and "two" make three lines.
    EXPECT_EQ(3, own.GetLineCount());
    // The buffer belongs to the fixture and outlives this local view, so the view is detached
    // before it goes out of scope.
    own.DisconnectBuffer();
    EXPECT_EQ(nullptr, own.GetTextBuffer());
}

TEST_F(TextViewTest, AResetFromTheBufferPutsTheViewBackAtTheStart)
{
    Show({L"one", L"two", L"three"});
    // GoToTextPos takes the line first and the character second, while a CPoint holds the
    // character in x and the line in y.
    view->GoToTextPos(2, 3);
    view->SetColumnMode(TRUE);
    // The test calls nothing on the view itself here; the reset has to reach it through the buffer
    // it is connected to.
    buffer.InitEmpty();
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    EXPECT_EQ(0, view->GetTopLine());
    EXPECT_FALSE(view->IsColumnMode());
    EXPECT_FALSE(view->IsSelection());
}

namespace
{
// Parses nothing but counts what it is asked; the state at a line's end is its index + 1.
class CountingView : public CCrystalTextView
{
public:
    std::vector<int> parsed;
    // The state expected on entry equals the line index, so a wrong state handed from one line to
    // the next fails at the line that receives it.
    LineParseState ColourLine(LineParseState state, int line, SColourRun*, int*) override
    {
        parsed.push_back(line);
        EXPECT_EQ(static_cast<LineParseState>(line), state);
        return static_cast<LineParseState>(line + 1);
    }
};
}

TEST_F(TextViewTest, ParseStatesAreComputedOnceAndAgainOnlyFromAChangedLine)
{
    qvtest::FillBuffer(buffer, {L"a", L"b", L"c", L"d", L"e", L"f", L"g"});
    CountingView counting;
    counting.ConnectBuffer(&buffer);
    EXPECT_EQ(0u, counting.GetLineStartState(-1));
    EXPECT_EQ(5u, counting.GetLineStartState(4));
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4}), counting.parsed);
    counting.parsed.clear();
    EXPECT_EQ(3u, counting.GetLineStartState(2));
    EXPECT_TRUE(counting.parsed.empty());

    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 3, 0, L"x", endLine, endChar);
    EXPECT_EQ(6u, counting.GetLineStartState(5));
    EXPECT_EQ(std::vector<int>({3, 4, 5}), counting.parsed);

    // A new line above: everything from it on is parsed again.
    counting.parsed.clear();
    buffer.InsertText(nullptr, 1, 0, L"\r\n", endLine, endChar);
    EXPECT_EQ(8u, counting.GetLineStartState(7));
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 6, 7}), counting.parsed);

    // Drawing hands over the state it met at the end of the next line.
    counting.parsed.clear();
    buffer.InsertText(nullptr, 6, 0, L"y", endLine, endChar);
    counting.SetLineEndState(6, 7);
    counting.SetLineEndState(3, 99); // already known: ignored
    EXPECT_EQ(8u, counting.GetLineStartState(7));
    EXPECT_EQ(std::vector<int>({7}), counting.parsed);
    counting.DisconnectBuffer();
}

TEST_F(TextViewTest, WidthsAndWidestLineFollowEdits)
{
    Show({L"ab", L"\tcd", L"efghij"});
    // With tabs of 4, "\tcd" is 4 + 2 = 6 columns wide, as wide as "efghij".
    EXPECT_EQ(6, view->GetMaxLineWidth());
    EXPECT_EQ(6, view->GetLineLength(1, TRUE));
    EXPECT_EQ(6, view->GetLineLength(9, TRUE)); // past the end: the last line
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 2, L"\t\t", endLine, endChar);
    // The text "ab" ends at column 2, the first tab goes on to 4 and the second to 8.
    EXPECT_EQ(8, view->GetLineDisplayWidth(0));
    EXPECT_EQ(8, view->GetMaxLineWidth());
    buffer.InsertText(nullptr, 1, 0, L"1234567890\r\n", endLine, endChar);
    EXPECT_EQ(10, view->GetLineDisplayWidth(1));
    EXPECT_EQ(6, view->GetLineDisplayWidth(2));
    EXPECT_EQ(10, view->GetMaxLineWidth());
    buffer.DeleteText(nullptr, 1, 0, 2, 0);
    EXPECT_EQ(6, view->GetLineDisplayWidth(1));
    EXPECT_EQ(8, view->GetMaxLineWidth());
}

// Empty lines put in at many places at once (a comparison's fillers) move the cached widths
// with their lines: after them, every line's width is its own, and emptying the widest line
// makes the next widest the widest.
TEST_F(TextViewTest, WidthsFollowEmptyLinesPutInAtManyPlaces)
{
    Show({L""});
    std::wstring text;
    const int lineCount = 5000;
    for (int i = 0; i < lineCount; ++i)
        text += std::wstring(static_cast<size_t>(i == 3000 ? 300 : i == 4100 ? 250 : i % 37), L'a') + L"\r\n";
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar);
    ASSERT_EQ(300, view->GetMaxLineWidth());

    std::vector<std::pair<int, int>> runs;
    int shift = 0;
    for (int line = 0; line < lineCount; line += 97)
    {
        // Positions count the empty lines already put in by earlier runs, and so refer to the
        // finished text. The list begins (0, 1), (98, 2), (197, 3).
        runs.emplace_back(line + shift, 1 + line % 3);
        shift += 1 + line % 3;
    }
    {
        CCrystalTextBuffer::CEditRun run(buffer);
        ASSERT_TRUE(buffer.InsertEmptyLineRuns(runs));
    }
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        ASSERT_EQ(buffer.GetLineLength(line), view->GetLineDisplayWidth(line)) << "line " << line;
    EXPECT_EQ(300, view->GetMaxLineWidth());
    int widest = 0;
    while (buffer.GetLineLength(widest) != 300)
        ++widest;
    buffer.DeleteText(nullptr, widest, 0, widest, 300);
    EXPECT_EQ(250, view->GetMaxLineWidth());
}

namespace
{
class TextViewDocumentTest : public doctest::DocumentTest
{
protected:
    // Adds the view to the document but does not connect a buffer. The view goes away with its
    // window, so each test ends with DestroyWindow instead of a delete.
    ProbeView* MakeView(CDocument* doc)
    {
        auto* view = new ProbeView;
        EXPECT_TRUE(view->CreateEx(0, nullptr, L"view", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        view->SetFont(viewtest::TestFont());
        doc->AddView(view);
        return view;
    }
};
}

TEST_F(TextViewDocumentTest, ReloadKeepsTheViewsPlace)
{
    std::string text;
    std::string firstSixty;
    for (int line = 0; line < 100; ++line)
    {
        text += "line number " + std::to_string(line) + std::string(80, 'x') + "\r\n";
        if (line == 59)
            firstSixty = text;
    }
    const CString path = dir / L"reload.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    CTextEditDoc* doc = NewDoc();
    ProbeView* view = MakeView(doc);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    doc->SetPathName(path);
    // The line break at the end of the file does not count as a further, empty line.
    ASSERT_EQ(100, view->GetLineCount());

    view->GoToTextPos(50, 7);
    view->ScrollToTopLine(40);
    view->ScrollToColumn(3);
    const ITextDocumentView::SPosition before = view->GetPosition();
    EXPECT_EQ(CPoint(7, 50), CPoint(before.caret));
    EXPECT_EQ(40, before.topLine);
    EXPECT_EQ(3, before.offsetChar);

    ASSERT_TRUE(qvtest::WriteBytes(path, firstSixty));
    ASSERT_TRUE(doc->Reload(FALSE));
    EXPECT_EQ(doc->GetTextBuffer(), view->GetTextBuffer());
    EXPECT_EQ(CPoint(7, 50), view->GetCaretTextPos());
    EXPECT_EQ(40, view->GetTopLine());
    EXPECT_EQ(3, view->GetFirstColumn());
    EXPECT_FALSE(view->IsSelection());

    // The caret on a line the new text does not have goes to its last line.
    view->GoToTextPos(50, 20);
    ASSERT_TRUE(qvtest::WriteBytes(path, "short\r\nlast\r\n"));
    ASSERT_TRUE(doc->Reload(FALSE));
    EXPECT_EQ(CPoint(4, 1), view->GetCaretTextPos());
    EXPECT_EQ(0, view->GetTopLine());
    doc->OnCloseDocument();
    view->DestroyWindow();
}

TEST_F(TextViewDocumentTest, TheBuffersModifiedStateReachesTheDocument)
{
    CTextEditDoc* doc = NewDoc();
    ProbeView* view = MakeView(doc);
    // No file is opened here, so the test connects the document's buffer to the view itself.
    view->ConnectBuffer(doc->GetTextBuffer());
    // Drops icons recorded during the setup, so that the ones checked below come from the typing
    // and from SetModified.
    host.stateIcons.clear();
    Type(doc, L"x");
    ASSERT_FALSE(host.stateIcons.empty());
    EXPECT_EQ(1, host.stateIcons.back());
    doc->GetTextBuffer()->SetModified(FALSE);
    EXPECT_EQ(0, host.stateIcons.back());
    doc->OnCloseDocument();
    view->DestroyWindow();
}

TEST_F(TextViewTest, LinesDeletedAboveTheWindowKeepTheSameTextInView)
{
    ShowLines(100, 400, 10);
    view->GoToTextPos(55, 2);
    view->ScrollToTopLine(50);
    // Ten lines above the window go, so the top line moves from 50 to 40 and the caret from 55 to
    // 45. The two lines inserted later move both down by 2.
    buffer.DeleteText(nullptr, 10, 0, 20, 0);
    EXPECT_EQ(40, view->GetTopLine());
    EXPECT_EQ(CPoint(2, 45), view->GetCaretTextPos());
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, L"a\r\nb\r\n", endLine, endChar);
    EXPECT_EQ(42, view->GetTopLine());
    EXPECT_EQ(CPoint(2, 47), view->GetCaretTextPos());
}
