// Hostile markup: every text ends within the drawer's bounds, loads nothing from the network,
// runs no module's code, and leaves no GDI object behind; then a seeded mutation loop over
// sample texts with the same checks.
#include "HtmlTestSupport.h"

#include "htmltext/HtmlUrlOpener.h"
#include "resource.h"

#include <random>
#include <vector>

namespace htmltest
{
namespace
{
// The count must not be negative, because it is multiplied with an unsigned size for the reserve:
// -1 would turn into a huge capacity and throw. Zero gives an empty string.
std::wstring Repeat(const std::wstring& text, int count)
{
    std::wstring result;
    result.reserve(text.size() * count);
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The result keeps its trailing backslash, so callers append a bare file name. Passing no module
// to GetModuleFileNameW asks for the path of the running test program, not of the current folder.
CString TestModuleFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path);
    return folder.Left(folder.ReverseFind(L'\\') + 1);
}

const wchar_t kModule[] = L"qv_html_testmodule.dll";

// One text through a fresh drawer: measured, drawn, hovered, clicked and animated. The
// size it measured; checks that it lies within the bounds.
SIZE Exercise(const std::wstring& text, CPixelImage& canvas, CPPHtmlDrawer* drawer = nullptr)
{
    // Without a drawer from the caller, this one lives just for the call and is gone before the
    // caller counts GDI objects. A test passes its own drawer when it wants to look at the log,
    // tables or links afterwards.
    CPPHtmlDrawer own;
    CPPHtmlDrawer& d = drawer ? *drawer : own;
    // The log has to be on before anything is drawn, since the font and picture checks at the end
    // read it.
    d.EnableDrawLog(true);
    SIZE size = {};
    d.PrepareOutput(canvas.GetDC(), CString(text), &size);
    EXPECT_GE(size.cx, 0);
    EXPECT_GE(size.cy, 0);
    EXPECT_LE(size.cx, HtmlBounds::kMaxCoordinate + 1);
    EXPECT_LE(size.cy, HtmlBounds::kMaxCoordinate + 1);
    // The measured size may go up to the coordinate bound, so the drawn area is cut to 600 x 400.
    const RECT area = {0, 0, std::min<LONG>(size.cx, 600), std::min<LONG>(size.cy, 400)};
    // The second draw checks that prepared output can be drawn again without a new PrepareOutput.
    // The log does not add the two up: tests further down count one entry for each piece.
    d.DrawPreparedOutput(canvas.GetDC(), &area);
    d.DrawPreparedOutput(canvas.GetDC(), &area);
    // The last point lies left of the drawn area and below it, so hit testing also meets
    // coordinates where nothing is.
    for (const POINT point : {POINT{1, 1}, POINT{30, 8}, POINT{200, 20}, POINT{-5, 900}})
    {
        d.OnSetCursor(point);
        d.OnLButtonDown(point);
    }
    d.OnTimer();
    int nested = 0;
    for (const PPHtmlTable& table : d.GetTables())
    {
        EXPECT_LE(table.nRows, HtmlBounds::kMaxTableRows);
        EXPECT_LE(table.nColumns, HtmlBounds::kMaxTableColumns);
        ++nested;
    }
    for (const PPHtmlDrawLogEntry& entry : d.GetDrawLog())
    {
        // Sizes such as 0 or 999999 in the markup must have been brought into range by the time a
        // piece is logged.
        EXPECT_GE(entry.nFontSize, 1);
        EXPECT_LE(entry.nFontSize, HtmlBounds::kMaxFontSize);
        if (entry.kind == PPHtmlDrawLogEntry::Image)
        {
            EXPECT_LE(entry.rcArea.Width(), HtmlBounds::kMaxImageSize + 4);
            EXPECT_LE(entry.rcArea.Height(), HtmlBounds::kMaxImageSize + 4);
        }
    }
    return size;
}

// Keeps clicked URLs from leaving the test.
class NoUrls
{
public:
    // The setter hands back the opener it replaces, which the destructor puts back. The do-nothing
    // opener matters because Exercise clicks at fixed points that may fall on a link.
    NoUrls() { m_previous = SetHtmlUrlOpener([](const CString&, int) {}); }
    ~NoUrls() { SetHtmlUrlOpener(m_previous); }

private:
    HtmlUrlOpener m_previous;
};

// Fixture that draws one warm-up text and then takes the GDI object count that later checks
// compare with. Its members are built before the constructor body runs, so the quiet URL opener is
// already in place for the clicks of that warm-up.
class HtmlHostileTest : public HtmlTest
{
protected:
    HtmlHostileTest()
    {
        // Objects the system makes once, on first use, are not the drawer's.
        Exercise(L"<h1>warm</h1><table border=1 bgeffect=noise><tr><td>x<bmp idres=128 style=s></td></tr></table>"
                 L"<icon idres=1><ilst idres=128 cx=16>",
                 canvas);
        baseline = CountGdiObjects();
    }
    void ExpectNoGdiObjectLeft(const char* what)
    {
        // The count must match exactly, so an object freed once too often shows up as well as one
        // left behind. Use it after calls that gave Exercise no drawer, because a drawer that is
        // still alive may hold objects of its own.
        EXPECT_EQ(baseline, CountGdiObjects()) << what;
    }
    int baseline = 0;
    NoUrls noUrls;
};
}

TEST_F(HtmlHostileTest, HostileTextsEndWithinTheBoundsAndLeaveNoGdiObject)
{
    struct Case
    {
        const char* what;
        std::wstring text;
    };
    // The length is given because the text would otherwise end at its first NUL. The 15 characters
    // include the NUL written at the end, but not the terminator of the literal.
    std::wstring nuls(L"a\0b<b\0>c<\0br>d\0", 15);
    const std::vector<Case> cases = {
        {"unclosed tags", L"<b><i><u><font size=7><span class=x><a href=y><table><tr><td>x<table><tr><td>y"},
        {"100,000 nested b", Repeat(L"<b>", 100000) + L"x" + Repeat(L"</b>", 100000) + L"y"},
        {"10,000 nested tables",
         Repeat(L"<table border=1><tr><td>", 10000) + L"x" + Repeat(L"</td></tr></table>", 10000) + L"z"},
        {"10,000 tables side by side in a cell", L"<table><tr><td>" + Repeat(L"<table><tr><td>x</td></tr></table>", 10000)},
        {"huge sizes",
         L"<font size=999999>x</font><font size=0>y</font><hr width=99999 size=99999><hr width=99999%>"
         L"<table border=99999 cellpadding=99999 cellspacing=99999><tr><td width=99999 height=99999>y</td></tr>"
         L"</table><bmp idres=128 width=99999% height=999999>"},
        {"huge counts", L"<br=99999999><t=99999999>x<br=-5><t=0x7FFFFFFF>y"},
        {"huge spans", L"<table><tr><td colspan=99999 rowspan=99999>x</td><td>y</td></tr><tr><td>z</td></tr></table>"},
        {"4,097 rows", L"<table>" + Repeat(L"<tr><td>x</td></tr>", 4097) + L"</table>"},
        {"257 columns", L"<table><tr>" + Repeat(L"<td>x</td>", 257) + L"</tr></table>"},
        {"many spanning cells", L"<table>" + Repeat(L"<tr><td colspan=256 rowspan=256>x</td><td rowspan=256>y</td></tr>",
                                                    300) + L"</table>"},
        {"bad colours",
         L"<font color=#zzzzzz>a<font color=99999999999999999999>b<font color=>c<font color=#12345678>d"
         L"<table bgcolor=garbage bgeffect=99999 bgmidcolor=#><tr><td bgeffect=-99999>e</td></tr></table>"},
        {"missing pictures",
         L"<bmp idres=65535><bmp idres=99999><icon idres=0><bmp file=C:\\no\\such.bmp><ilst file=\"\">"
         L"<bmp file=\\\\nohost\\share\\x.bmp><icon file=//nohost/x.ico><bmp iddll=1 srcdll=nosuch.dll>"
         L"<table background=\"file:\\\\nohost\\s\\x.bmp\"><tr><td>x</td></tr></table>"},
        {"a resource module", std::wstring(L"<bmp iddll=1 srcdll=") + kModule + L"><string iddll=1 srcdll=" + kModule +
                                  L"><icon iddll=1 srcdll=" + kModule + L">"},
        {"lone characters", L"<"},
        {"lone ampersand", L"&"},
        {"lone closing bracket", L">"},
        {"brackets", L"<<<>>><<><>&&&;&lt&lt;;&amp"},
        {"NULs", nuls},
        {"a million characters without tags", std::wstring(HtmlBounds::kMaxTextLength, L'w')},
        {"a million line breaks", std::wstring(HtmlBounds::kMaxTextLength, L'\n')},
        {"50,000 links", Repeat(L"<a href=http://x>l</a><a msg=m>", 50000)},
        {"deep styles", Repeat(L"<font size=+1><big><i>", 2000) + L"x"},
        {"empty attributes", L"<font face= size= color= style= weight= bkgnd=><bmp idres= width= mask>x"},
    };
    for (const Case& c : cases)
    {
        // Each text gets a fresh drawer, so no state carries over from one case to the next and a
        // changed count belongs to the case named in the message.
        Exercise(c.text, canvas);
        ExpectNoGdiObjectLeft(c.what);
    }
}

TEST_F(HtmlHostileTest, BoundsHoldWhatTheMarkupAsksFor)
{
    // Of the 10,000 tables opened, exactly as many as the nesting bound are kept; the deeper ones
    // make no entry at all.
    Exercise(Repeat(L"<table border=1><tr><td>", 10000) + L"x", canvas, &drawer);
    EXPECT_EQ(static_cast<size_t>(HtmlBounds::kMaxTableNesting), drawer.GetTables().size());
    Exercise(L"<table>" + Repeat(L"<tr><td>x</td></tr>", 4097) + L"</table>", canvas, &drawer);
    // The drawer is the one that just held the nested tables, so a count of one also shows that a
    // new text replaces the old tables. It stops the test here because the next line reads the
    // first entry.
    ASSERT_EQ(1u, drawer.GetTables().size());
    // A table with one row too many is marked as skipped as a whole, not cut down to the rows that
    // would fit.
    EXPECT_TRUE(drawer.GetTables()[0].bSkipped);
    // The rest of a text past a million characters is ignored.
    const SIZE million = Exercise(std::wstring(HtmlBounds::kMaxTextLength, L'w'), canvas, &drawer);
    const SIZE more = Exercise(std::wstring(HtmlBounds::kMaxTextLength + 5000, L'w'), canvas, &drawer);
    // Equal widths show that the 5,000 extra characters were not measured.
    EXPECT_EQ(million.cx, more.cx);
    // A style stack 256 deep: deeper bold tags are skipped, so closing 256 restores the body.
    Exercise(Repeat(L"<u>", 300) + L"x" + Repeat(L"</u>", 256) + L"y", canvas, &drawer);
    // The last log entry is the "y". Of the 300 opening tags 44 are skipped, so 256 closing tags
    // empty the stack; had all 300 counted, 44 underlines would still be open here.
    EXPECT_FALSE(drawer.GetDrawLog().back().bUnderline);
}

TEST_F(HtmlHostileTest, ModulesAreReadAsDataFromTheProgramsFolderOnly)
{
    // This is the name the module's DllMain builds from its own path. A marker left by an earlier
    // run is deleted first, or it would look as if the code had run now.
    const CString marker = TestModuleFolder() + kModule + L".started";
    ::DeleteFileW(marker);
    Exercise(std::wstring(L"<bmp iddll=1 srcdll=") + kModule + L"><string iddll=1 srcdll=" + kModule + L">", canvas,
             &drawer);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(marker)) << "the module's start-up code ran";
    // Its resources were read all the same.
    ASSERT_EQ(2u, drawer.GetDrawLog().size());
    // The log follows the order of the markup: the module's bitmap, 8 pixels wide, comes before
    // its string.
    EXPECT_EQ(PPHtmlDrawLogEntry::Image, drawer.GetDrawLog()[0].kind);
    EXPECT_EQ(8, drawer.GetDrawLog()[0].rcArea.Width());
    EXPECT_EQ(CString(L"Text of the module"), drawer.GetDrawLog()[1].strText);

    // Any path, even to the same module, reads nothing.
    const std::wstring full = std::wstring(TestModuleFolder().GetString()) + kModule;
    // An absolute path, one relative to the current folder and one that climbs out of it. The
    // markup holds nothing but the two tags, so an empty log means that neither was read.
    for (const std::wstring& name : {full, L".\\" + std::wstring(kModule), L"..\\tests\\" + std::wstring(kModule)})
    {
        Exercise(L"<bmp iddll=1 srcdll=\"" + name + L"\"><string iddll=1 srcdll=\"" + name + L"\">", canvas, &drawer);
        EXPECT_TRUE(drawer.GetDrawLog().empty()) << CStringA(name.c_str()).GetString();
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(marker));

    // The marker does prove the code ran when a module is loaded as a program would.
    HMODULE loaded = ::LoadLibraryW(TestModuleFolder() + kModule);
    // Loading the module in the normal way runs DllMain, which creates the marker. Without this
    // step the checks above would also pass with a module that never writes one.
    ASSERT_NE(nullptr, loaded);
    ::FreeLibrary(loaded);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(marker));
    ::DeleteFileW(marker);
}

TEST_F(HtmlHostileTest, OnlyHandlesTheOwnerRegisteredAreDrawn)
{
    CPixelImage image;
    ASSERT_TRUE(image.Create(12, 6));
    // Detach makes the test the owner of the bitmap, which it deletes at the end.
    HBITMAP bitmap = image.Detach();
    wchar_t text[64];
    swprintf(text, 64, L"<bmp handle=0x%llx>x", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(bitmap)));
    Exercise(text, canvas, &drawer);
    // The handle is valid but not registered, so no picture is logged and the "x" is the first
    // entry, at the left edge.
    EXPECT_EQ(0, drawer.GetDrawLog().front().rcArea.left);
    drawer.AddImageHandle(bitmap);
    Exercise(text, canvas, &drawer);
    EXPECT_EQ(PPHtmlDrawLogEntry::Image, drawer.GetDrawLog().front().kind);
    // Now the picture comes first and the "x" starts behind its 12 pixels.
    EXPECT_EQ(12, drawer.GetDrawLog().back().rcArea.left);
    // A registered bitmap is no icon, and the drawer never frees what it was lent.
    swprintf(text, 64, L"<icon handle=%llu>x", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(bitmap)));
    Exercise(text, canvas, &drawer);
    EXPECT_EQ(0, drawer.GetDrawLog().front().rcArea.left);
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(bitmap));
    // A registered icon (made of the same 12 x 6 picture) draws at its own size.
    ICONINFO info = {TRUE, 0, 0, ::CreateBitmap(12, 6, 1, 1, nullptr), bitmap};
    // CreateIconIndirect copies both bitmaps, so the mask can go at once and the colour bitmap
    // still belongs to the test.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmMask);
    ASSERT_NE(nullptr, icon);
    swprintf(text, 64, L"<icon handle=%llu>x", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(icon)));
    drawer.AddImageHandle(icon);
    Exercise(text, canvas, &drawer);
    EXPECT_EQ(PPHtmlDrawLogEntry::Image, drawer.GetDrawLog().front().kind);
    EXPECT_EQ(12, drawer.GetDrawLog().back().rcArea.left);
    // Each handle is taken off the drawer's list before its object is destroyed, because the
    // drawer outlives this test body and would otherwise keep a dead handle. DestroyIcon
    // succeeding also shows that the drawer had not destroyed the icon itself.
    drawer.RemoveImageHandle(icon);
    EXPECT_TRUE(::DestroyIcon(icon));
    drawer.RemoveImageHandle(bitmap);
    ::DeleteObject(bitmap);
}

TEST_F(HtmlHostileTest, MutatedSampleTextsStayWithinTheBounds)
{
    const std::vector<std::wstring> samples = {
        L"<h1>Heading</h1><h2>Second</h2>text with <b>bold</b>, <i>italic</i>, <u>under</u> &amp; <s>gone</s><br>"
        L"<font face=Arial size=3 color=#ff0000 style=bi-u>font</font><t>tab<hr width=50% color=red size=2>"
        L"<right>right</right><center>c</center><sub>sub</sub><sup>sup</sup><big>big</big><small>s</small>"
        L"<a href=\"https://example.com\">web</a> <a msg=\"msg text\">message</a><span class=cpp-comment>c</span>",
        L"<table border=2 bordercolor=blue cellpadding=3 cellspacing=1 bgcolor=#eeeeff bgeffect=hgradient "
        L"bgendcolor=#8080ff><tr><td colspan=2 align=center>head</td></tr><tr><td valign=middle width=40>"
        L"<bmp idres=128 width=50% style=gs hotstyle=l mask></td><td rowspan=2 bgeffect=metal>"
        L"<table borderstyle=double><tr><td>inner</td></tr></table></td></tr><tr><td>"
        L"<ilst idres=128 cx=16 index=3 speed=1><icon idres=1 width=16 height=16></td></tr></table>after",
        L"<code>code</code><pre>pre</pre><string idres=57345><font bkgnd=yellow>bk</font><h6>six</h6>"
        L"<vcenter>v</vcenter><bottom>b</bottom><top>t</top><middle>m</middle><baseline>bl</baseline><justify>j</justify>"
        L"&lt;tag&gt; &bull;&copy;&euro;&iquest;&nbsp;&para;&pound;&quot;&reg;&trade;\r\nline\ttab",
    };
    const std::vector<std::wstring> pieces = {
        L"<", L">", L"<<", L"&", L"&lt;", L"<table>", L"</table>", L"<tr>", L"</tr>", L"<td>", L"</td>",
        L"<td colspan=300 rowspan=99>", L"<b>", L"</b>", L"<font size=9999>", L"<br=300>", L"<t=999>",
        L"<hr width=9999%>", L"<bmp idres=128 width=9999%>", L"<ilst idres=128 cx=1 speed=1 index=5>",
        L"<a href=x>", L"</a>", L"\"", L"'", L"=", L" ", std::wstring(1, L'\0'), L"\n", L"\t", L"99999999999",
        L"#", L"<icon idres=1>", L"<string idres=57345>", L"<span class=", L"<h1>", L"</h1>", L"<table border=",
        L"bgeffect=", L"<big>", L"&amp;", L"%",
    };
    // The fixed seed makes a build replay the same 300 texts on every run. The generator carries
    // on from round to round, so a failing round is reached only by running the ones before it.
    const unsigned seed = 20541;
    std::mt19937 random(seed);
    // Gives 0 to n - 1, and 0 for an empty range, where the remainder would divide by zero.
    auto pick = [&](size_t n) { return n ? static_cast<size_t>(random() % n) : 0; };
    for (int round = 0; round < 300; ++round)
    {
        std::wstring text = samples[pick(samples.size())];
        const int edits = 1 + static_cast<int>(pick(12));
        for (int e = 0; e < edits; ++e)
        {
            // The position may equal the length, which is valid for erase and insert and lets a
            // piece be added at the very end.
            const size_t at = pick(text.size() + 1);
            switch (pick(4))
            {
            case 0: // delete a slice
                text.erase(at, pick(40));
                break;
            case 1: // repeat a slice
            {
                // The slice has at most 59 characters and is put in up to 20 times, so one edit
                // adds no more than 1,180. The erase above and this substr both stop at the end of
                // the text by themselves.
                const std::wstring slice = text.substr(pick(text.size() + 1), pick(60));
                text.insert(pick(text.size() + 1), Repeat(slice, 1 + static_cast<int>(pick(20))));
                break;
            }
            case 2:
                text.insert(at, pieces[pick(pieces.size())]);
                break;
            default:
                // Here the end position has no character to replace; this also covers a text that
                // earlier edits emptied. The new character is never NUL, as NULs come from the
                // pieces.
                if (at < text.size())
                    text[at] = static_cast<wchar_t>(1 + pick(0x2100));
                break;
            }
        }
        Exercise(text, canvas);
        // HasFailure catches the bound checks inside Exercise, which do not name the round. The
        // loop stops at the first bad round, so the message points at the text that caused it.
        if (baseline != CountGdiObjects() || HasFailure())
        {
            ADD_FAILURE() << "seed " << seed << ", round " << round;
            baseline = CountGdiObjects();
            break;
        }
    }
}
}

namespace htmltest
{
namespace
{
// A 6 x 3 24-bit bitmap file.
std::string BitmapFile()
{
    // Bitmap rows are padded to a multiple of four bytes: 6 pixels take 18 bytes, and (18 + 3) / 4
    // * 4 makes 20.
    const int width = 6, height = 3, row = (width * 3 + 3) / 4 * 4;
    // 54 bytes of headers and 3 rows of 20 make 114. The pixels stay zero, which is black, and the
    // drawing test looks for that colour.
    std::string bytes(54 + row * height, '\0');
    // Writes the low byte first, as the format wants: the file size 114 becomes 72 00 00 00 in
    // hex.
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * height, 4);
    return bytes;
}
}

TEST_F(HtmlHostileTest, PictureFilesAreReadFromLocalPathsOnly)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"six.bmp", BitmapFile()));
    const std::wstring local = (dir / L"six.bmp").GetString();
    // The same file through a path of the network form is never opened, though it could be.
    HANDLE direct = ::LoadImageW(nullptr, (L"\\\\?\\" + local).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    // Shows that Windows itself opens the file through this path, so when the drawer draws nothing
    // below, it refused the path and did not merely miss the file.
    EXPECT_NE(nullptr, direct);
    ::DeleteObject(direct);
    for (const std::wstring& path : {local, L"\\\\?\\" + local, L"//?/" + local})
    {
        const bool opens = path == local;
        // Black pixels from the round before would otherwise still be there when the paper colour
        // is expected.
        ClearCanvas();
        Exercise(L"<table background=\"file:" + path + L"\"><tr><td width=30 height=30></td></tr></table>"
                     L"<bmp file=\"" + path + L"\">x",
                 canvas, &drawer);
        // The "x" follows the picture, so it starts at 6 when the file was read and at 0 when it
        // was not.
        EXPECT_EQ(opens ? 6 : 0, Piece(L"x").rcArea.left) << CStringA(path.c_str()).GetString();
        // The black 6 x 3 picture tiles the whole table, past its own size.
        EXPECT_EQ(opens ? RGB(0, 0, 0) : kPaper, At(20, 20)) << CStringA(path.c_str()).GetString();
    }
}

TEST_F(HtmlHostileTest, ANewEmptyTextLeavesNoLinkOfTheOldOne)
{
    std::vector<CString> opened;
    // This recording opener takes the place of the fixture's quiet one. It refers to the local
    // vector, so it must be taken out again before the test returns.
    const HtmlUrlOpener previous = SetHtmlUrlOpener([&](const CString& url, int) { opened.push_back(url); });
    Exercise(L"<a href=https://example.com/>link</a>", canvas, &drawer);
    ASSERT_EQ(1u, drawer.GetLinks().size());
    // The position is kept from the old text, so the later click lands exactly where the link used
    // to be.
    const CPoint inside = drawer.GetLinks()[0].rcArea.TopLeft();
    // Exercise clicks too and may have hit the link, so its calls are dropped before the click
    // that counts.
    opened.clear();
    SIZE size = {};
    drawer.PrepareOutput(dc(), L"", &size);
    EXPECT_TRUE(drawer.GetLinks().empty());
    drawer.OnLButtonDown(inside);
    EXPECT_TRUE(opened.empty());
    SetHtmlUrlOpener(previous);
}
}
