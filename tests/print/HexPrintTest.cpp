// A hexadecimal view printed through the print engine on the fixed-metrics device: its rows
// as text, the offsets in the gutter, the selected rows and the arithmetic pagination.
#include "PrintTestSupport.h"
#include "core/ScratchRegKey.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditView.h"
#include "editor/view/TextViewHost.h"
#include "framework/res/FrameworkRes.h"
#include "print/HexViewPrintSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using printtest::EmfPage;
using printtest::ReadPage;
using printtest::TestEngine;

namespace
{
class HexPrintTest : public ::testing::Test
{
protected:
    void SetUp() override { view.AttachBuffer(&buffer); }
    void Fill(const std::vector<BYTE>& bytes)
    {
        ASSERT_TRUE(buffer.InsertData(0, bytes.data(), static_cast<UINT>(bytes.size())));
    }
    void FillCounting(size_t n)
    {
        std::vector<BYTE> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<BYTE>(i);
        Fill(bytes);
    }
    CString Row(UINT row)
    {
        CString text;
        view.GetRowText(row, text);
        return text;
    }
    std::vector<EmfPage> Print()
    {
        engine.Attach(&view, MakeHexViewPrintSource(view));
        CRecordingPrintDevice device(4961, 7016, 600, -1);
        EXPECT_TRUE(engine.Print(device));
        std::vector<EmfPage> pages;
        for (HENHMETAFILE page : device.Pages())
            pages.push_back(ReadPage(page));
        return pages;
    }

    CBinaryBuffer buffer;
    CHexEditView view;
    qvtest::ScratchRegKey key;
    TestEngine engine{key.Path()};
};

TEST_F(HexPrintTest, ARowIsItsBytesInHexadecimalThenAsCharacters)
{
    Fill({'A', 0x00, 0x1F, ' ', '~', 0x7F, 0x80, 0xFF, 'z'});
    view.m_layout.bytesPerRow = 4;
    struct Case
    {
        UINT row;
        LPCWSTR text;
    };
    const Case cases[] = {
        {0, L"41 00 1F 20  A.. "}, // below 32 becomes "."; a blank is printable
        {1, L"7E 7F 80 FF  ~..."}, // 127, 128 and 255 are not
        {2, L"7A           z"},    // past the data: three blanks per column, no character
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, static_cast<LPCWSTR>(Row(c.row))) << "row " << c.row;
    CString past = L"old";
    EXPECT_FALSE(view.GetRowText(3, past));
    EXPECT_TRUE(past.IsEmpty());
}

TEST_F(HexPrintTest, TwentyBytesPrintTwoRowsWithZeroPaddedOffsetsEvenWithoutLineNumbers)
{
    FillCounting(20);
    ASSERT_EQ(0u, engine.m_settings.Options & PrintLineNumbers);
    const std::wstring second = static_cast<LPCWSTR>(Row(1));
    EXPECT_EQ(L"10 11 12 13 " + std::wstring(36, L' ') + L" ....", second);

    std::vector<EmfPage> pages = Print();
    ASSERT_EQ(1u, pages.size());
    EXPECT_NE(nullptr, pages[0].Find(L"00000000"));
    EXPECT_NE(nullptr, pages[0].Find(L"00000016")) << pages[0].Joined();
    EXPECT_NE(nullptr, pages[0].Find(static_cast<LPCWSTR>(Row(0))));
    EXPECT_NE(nullptr, pages[0].Find(second));
    EXPECT_EQ(nullptr, pages[0].Find(L"00000032")) << "no third row";

    view.SetHexAddress(TRUE);
    pages = Print();
    ASSERT_EQ(1u, pages.size());
    EXPECT_NE(nullptr, pages[0].Find(L"00000010")) << pages[0].Joined();
    // The offsets stand left of the text, the text one gutter and a character further.
    const auto* offset = pages[0].Find(L"00000010");
    const auto* text = pages[0].Find(second);
    ASSERT_TRUE(offset && text);
    EXPECT_EQ(offset->at.y, text->at.y);
    EXPECT_EQ(engine.GetCharWidth() * 10, text->at.x - offset->at.x);
}

TEST_F(HexPrintTest, WithTheAddressColumnHiddenTheRowsPrintWithoutOffsetsUnlessNumbered)
{
    FillCounting(20);
    view.m_layout.showAddress = FALSE;
    std::vector<EmfPage> pages = Print();
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ(nullptr, pages[0].Find(L"00000016"));
    engine.m_settings.Options |= PrintLineNumbers;
    pages = Print();
    EXPECT_NE(nullptr, pages[0].Find(L"00000016"));
}

TEST_F(HexPrintTest, TheSelectedRowsRunFromTheRowOfItsFirstByteToTheRowOfItsLastByte)
{
    FillCounting(128);
    std::unique_ptr<IPrintSource> source = MakeHexViewPrintSource(view);
    int first = -1, last = -1;
    view.m_nSelAnchor = view.m_nSelEnd = -1;
    EXPECT_FALSE(source->GetSelectedLines(first, last));
    struct Case
    {
        LONGLONG anchor, end;
        int first, last;
    };
    const Case cases[] = {
        {40, 20, 1, 2},  // bytes 20 to 39, either way round
        {16, 80, 1, 4},  // bytes 16 to 79: the row of offset 80 is not selected
        {80, 16, 1, 4},
        {16, 81, 1, 5},  // one byte of row 5
        {16, -1, 1, 1},  // an anchor alone
        {16, 16, 1, 1},
        {0, 128, 0, 7},
    };
    for (const Case& c : cases)
    {
        view.m_nSelAnchor = c.anchor;
        view.m_nSelEnd = c.end;
        ASSERT_TRUE(source->GetSelectedLines(first, last)) << c.anchor << "," << c.end;
        EXPECT_EQ(c.first, first) << c.anchor << "," << c.end;
        EXPECT_EQ(c.last, last) << c.anchor << "," << c.end;
    }
}

TEST_F(HexPrintTest, RowsOfOneLengthArePaginatedByArithmeticExactlyAsByWalkingThem)
{
    // Many pages, wrapped rows and a short last row: the arithmetic gives the walk's pages.
    FillCounting(16 * 300 + 5);
    engine.m_settings.Options |= PrintWrapLines;
    for (const bool twoUp : {false, true})
    {
        struct Case
        {
            int perLine, lastRows, first, last;
        };
        for (const Case c : {Case{1, 1, 0, 300}, Case{3, 2, 0, 300}, Case{3, 2, 17, 200}, Case{2, 1, 5, 5}})
        {
            const int lines = 301;
            const SPagination walked = Paginate(
                [&](int line) { return line == lines - 1 ? c.lastRows : c.perLine; }, c.first, c.last, -1134, -15704,
                240, twoUp);
            const SPagination counted =
                PaginateUniform(c.perLine, c.lastRows, lines, c.first, c.last, -1134, -15704, 240, twoUp);
            EXPECT_EQ(walked.pages, counted.pages) << c.perLine << " " << c.first << " " << c.last;
            EXPECT_EQ(walked.endRow, counted.endRow);
            EXPECT_EQ(walked.sheetCount, counted.sheetCount);
        }
    }
    const std::vector<EmfPage> pages = Print();
    ASSERT_GT(pages.size(), 1u);
    // The last printed row is the short one.
    EXPECT_NE(nullptr, pages.back().Find(L"00004800")) << pages.back().Joined();
}
}

namespace
{
// The shell's side for these tests: every hexadecimal view's engine is a test engine on the
// scratch key, which can run something during its print job.
class HexEngineHost : public CTextViewHost
{
public:
    explicit HexEngineHost(CString root) : m_root(std::move(root)) { Install(this); }
    ~HexEngineHost() override { Install(nullptr); }
    std::function<void()> duringPrint;

    std::unique_ptr<ICrystalPageInfo> CreateBinaryPageInfo(CView&) override
    {
        auto engine = std::make_unique<HookedEngine>(m_root);
        engine->host = this;
        return engine;
    }

private:
    class HookedEngine : public TestEngine
    {
    public:
        using TestEngine::TestEngine;
        HexEngineHost* host = nullptr;
        void OnFilePrint(CView&, BOOL) override
        {
            if (host->duringPrint)
                host->duringPrint();
        }
    };
    CString m_root;
};

TEST_F(HexPrintTest, ASettingsReloadMakesTheNextPrintReadTheStoredSettingsButNeverDeletesARunningJob)
{
    HexEngineHost host(key.Path());
    auto* first = dynamic_cast<CCrystalPageInfo*>(view.GetPageInfo());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0u, first->m_settings.Options & PrintLineNumbers);
    first->m_settings.Options |= PrintLineNumbers;
    ASSERT_TRUE(first->SaveSettings(key.Path()));

    bool keptDuringJob = false;
    host.duringPrint = [&] {
        view.LoadSettings();
        keptDuringJob = view.GetPageInfo() == first; // still the job's engine
    };
    view.OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(keptDuringJob);
    EXPECT_FALSE(view.HasPageInfo());

    auto* next = dynamic_cast<CCrystalPageInfo*>(view.GetPageInfo());
    ASSERT_NE(nullptr, next);
    EXPECT_NE(0u, next->m_settings.Options & PrintLineNumbers);
}
}
