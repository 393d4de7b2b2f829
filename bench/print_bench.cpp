// The print engine on a generated C++ text of 60,000 lines (about 1,000 pages): pagination
// alone, the whole job on the fixed-metrics recording device (plain, and with line numbers,
// wrapping and colours), and the page count the Print command makes before its dialog for
// 1,000,000 lines. The peer is enscript making PostScript of the same text, when installed.
// "print_bench printer" prints 6,000 lines (about 100 pages) on the default printer into a
// PostScript file and times it beside enscript and ps2pdf making PostScript and PDF of the
// same text, its lines coloured in runs as a C++ view colours them; it also gives the
// PostScript's size per page of both ("print_bench printer colours": with line numbers,
// colours and syntax styles). Run it where a printer is set up:
// tests/app/print-rig.sh BUILD_DIR print_bench.exe printer.
// A hexadecimal view of a 1 GB binary file: the page count before its print dialog and its
// first and last page drawn (no peer: no other tool prints these rows).
#include "BenchFigures.h"
#include "BenchUnixTools.h"
#include "framework/base/Handle.h"
#include "framework/docview/View.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditView.h"
#include "print/CrystalPageInfo.h"
#include "print/PrintDevice.h"
#include "print/HexViewPrintSource.h"
#include "print/PrintSource.h"

#include <winspool.h>

#include <cstdio>
#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> CppLines(int count)
{
    static const wchar_t* const kLines[] = {
        L"// the loop over the items of the table",
        L"for (size_t i = 0; i < items.size(); ++i)",
        L"{",
        L"\tconst Item& item = items[i]; // a longer comment that runs on past the width of a printed row of text",
        L"\tif (item.IsValid() && item.Weight() > threshold)",
        L"\t\ttotal += item.Weight() * 3 + 1;",
        L"}",
        L"",
    };
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(kLines[i % 8]);
    return lines;
}

// Plain lines; every line's keywords coloured for the colour runs.
class BenchSource : public IPrintSource
{
public:
    explicit BenchSource(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}
    int GetLineCount() override { return static_cast<int>(m_lines.size()); }
    int GetLineLength(int line) override { return static_cast<int>(m_lines[line].size()); }
    LPCWSTR GetLineText(int line) override { return m_lines[line].c_str(); }
    CString ExpandForPrint(int line, int start, int count) override
    {
        std::wstring out;
        int column = 0;
        const std::wstring& text = m_lines[line];
        for (int i = 0; i < start + count && i < static_cast<int>(text.size()); ++i)
        {
            const int cells = text[i] == L'\t' ? 4 - column % 4 : 1;
            if (i >= start)
                out.append(static_cast<size_t>(cells), text[i] == L'\t' ? L' ' : text[i]);
            column += cells;
        }
        return out.c_str();
    }
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override
    {
        *count = 0;
        if (m_tokens)
            *count = ColourTokens(m_lines[line], runs);
        else if (m_colour && !m_lines[line].empty())
        {
            runs[0] = {0, TextColourKeyword1};
            runs[1] = {3, TextColourNormal};
            *count = 2;
        }
        return state;
    }
    // Runs as a C++ view colours a line: keywords, numbers, a comment to the end of the line
    // and the text between them, one run each.
    static int ColourTokens(const std::wstring& text, SColourRun* runs)
    {
        static const wchar_t* const kKeywords[] = {L"for", L"if", L"const", L"size_t"};
        int count = 0;
        auto add = [&](int start, int colour) {
            if (count == 0 || runs[count - 1].m_nColour != colour)
                runs[count++] = {start, colour};
        };
        const int length = static_cast<int>(text.size());
        for (int i = 0; i < length;)
        {
            if (text.compare(static_cast<size_t>(i), 2, L"//") == 0)
            {
                add(i, TextColourComment);
                break;
            }
            int end = i;
            while (end < length && (iswalnum(text[end]) || text[end] == L'_'))
                ++end;
            if (end == i)
            {
                add(i, TextColourNormal);
                ++i;
                continue;
            }
            const std::wstring word = text.substr(static_cast<size_t>(i), static_cast<size_t>(end - i));
            bool keyword = false;
            for (const wchar_t* k : kKeywords)
                keyword = keyword || word == k;
            add(i, keyword ? TextColourKeyword1 : iswdigit(word[0]) ? TextColourNumber : TextColourNormal);
            i = end;
        }
        return count;
    }
    COLORREF GetColourOfIndex(int index) override { return index == TextColourKeyword1 ? RGB(0, 0, 255) : 0; }
    BOOL IsBoldColour(int) override { return FALSE; }
    BOOL IsItalicColour(int) override { return FALSE; }
    LOGFONTW GetScreenFont() override { return LOGFONTW{}; }
    bool GetSelectedLines(int&, int&) override { return false; }
    CString GetPathName() override { return L"bench.cpp"; }
    CString GetTitle() override { return L"bench.cpp"; }

    std::vector<std::wstring> m_lines;
    bool m_colour = false;
    bool m_tokens = false;
};

class BenchEngine : public CCrystalPageInfo
{
public:
    BenchEngine() : CCrystalPageInfo(nullptr, nullptr) {}
    BenchSource& Use(std::vector<std::wstring> lines)
    {
        auto source = std::make_unique<BenchSource>(std::move(lines));
        BenchSource& ref = *source;
        Attach(nullptr, std::move(source));
        return ref;
    }

protected:
    int ShowMessage(UINT) override { return IDOK; }
};

// Seconds to paginate the engine's document on the device's page.
double Paginate(BenchEngine& engine, CRecordingPrintDevice& device, UINT* pages)
{
    return bench::TimeOnce([&] {
        CDC dc;
        dc.Attach(device.GetDC());
        CPrintInfo info;
        engine.OnBeginPrinting(&dc, &info);
        info.m_rectDraw = CRect(0, 0, ::MulDiv(device.HorzRes(), 1440, device.LogPixelsX()),
                                -::MulDiv(device.VertRes(), 1440, device.LogPixelsY()));
        engine.Paginate(dc, info);
        *pages = info.GetMaxPage();
        engine.OnEndPrinting(&dc, &info);
        dc.Detach();
    });
}

// The median of three paginations.
double MedianPaginate(BenchEngine& engine, CRecordingPrintDevice& device, UINT* pages)
{
    std::vector<double> times;
    for (int run = 0; run < 3; ++run)
        times.push_back(Paginate(engine, device, pages));
    return bench::Median(times);
}

// Seconds of the whole job; the pages in *pages.
double Job(BenchEngine& engine, UINT* pages)
{
    CRecordingPrintDevice device;
    CPrintInfo info;
    const double seconds = bench::TimeOnce([&] { engine.RunJob(device, info, L"bench.cpp", L"", L"bench", L""); });
    *pages = static_cast<UINT>(device.Pages().size());
    return seconds;
}

// Seconds to draw page `page` of the engine's document (paginated already) on the device.
double DrawPage(BenchEngine& engine, CRecordingPrintDevice& device, UINT page)
{
    return bench::TimeOnce([&] {
        CDC dc;
        device.StartPage();
        dc.Attach(device.GetDC());
        CPrintInfo info;
        info.m_nCurPage = page;
        info.m_rectDraw = CRect(0, 0, ::MulDiv(device.HorzRes(), 1440, device.LogPixelsX()),
                                -::MulDiv(device.VertRes(), 1440, device.LogPixelsY()));
        engine.OnPrepareDC(&dc, &info);
        engine.PrintPageOn(dc, info);
        dc.Detach();
        device.EndPage();
    });
}

// Seconds to draw one preview page as the preview does: recorded against the preview device
// and played into a screen-sized bitmap.
double PreviewPage(BenchEngine& engine, CPrintInfo& info, UINT page)
{
    return bench::TimeOnce([&] {
        HENHMETAFILE recorded = engine.RecordPreviewPage(info, page);
        HDC screen = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 800, 1100);
        HGDIOBJ old = ::SelectObject(screen, bitmap);
        const RECT target{0, 0, 800, 1100};
        if (recorded)
            ::PlayEnhMetaFile(screen, recorded, &target);
        ::SelectObject(screen, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(screen);
        ::DeleteEnhMetaFile(recorded);
    });
}

// The preview of the engine's document: opening it until page 1 is drawn, the next page
// and the last page. No other tool previews these pages: there is no peer.
void PreviewFigures(BenchEngine& engine, const char* name)
{
    CPrintInfo info;
    UINT last = 0;
    const double open = bench::TimeOnce([&] {
        engine.BeginPreview(nullptr, info);
        last = info.GetMaxPage();
    }) + PreviewPage(engine, info, 1);
    std::printf("%s_preview_open_to_page_1: %.6f s (goal < 1)\n", name, open);
    bench::PrintFigure((std::string(name) + "_preview_pages").c_str(), last, "pages");
    std::printf("%s_preview_next_page: %.6f s (goal < 1)\n", name, PreviewPage(engine, info, 2));
    std::printf("%s_preview_last_page: %.6f s (goal < 1)\n", name, PreviewPage(engine, info, last));
    std::printf("%s_preview_peer: none (no other tool previews these pages)\n", name);
    engine.EndPreview(info);
}

// A hexadecimal view of a sparse 1 GB file: its page count and its first and last page.
void HexFigures()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const CString path = CString(temp) + L"qv_print_bench.bin";
    {
        CFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        size.QuadPart = 1LL << 30;
        if (!file || !::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get()))
        {
            std::printf("hex_1gb: not run (no scratch file)\n");
            return;
        }
    }
    {
        CBinaryBuffer buffer;
        CHexEditView view;
        if (buffer.LoadFromFile(path, FALSE))
        {
            view.AttachBuffer(&buffer);
            BenchEngine engine;
            engine.m_settings.Options = PrintSystemTime;
            engine.Attach(&view, MakeHexViewPrintSource(view));
            CRecordingPrintDevice device;
            UINT pages = 0;
            const double count = MedianPaginate(engine, device, &pages);
            std::printf("hex_1gb_count_before_dialog: %.6f s (goal < 1)\n", count);
            bench::PrintFigure("hex_1gb_pages", pages, "pages");
            CDC dc;
            dc.Attach(device.GetDC());
            CPrintInfo info;
            engine.OnBeginPrinting(&dc, &info);
            dc.Detach();
            device.StartDoc(L"bench.bin", L"");
            std::printf("hex_1gb_first_page: %.6f s (goal < 1)\n", DrawPage(engine, device, 1));
            std::printf("hex_1gb_last_page: %.6f s (goal < 1)\n", DrawPage(engine, device, pages));
            device.EndDoc();
            std::printf("hex_1gb_peer: none (no other tool prints these rows)\n");
            PreviewFigures(engine, "hex_1gb");
        }
        else
            std::printf("hex_1gb: not run (the file did not open)\n");
    }
    ::DeleteFileW(path);
}

double Enscript(const std::vector<std::wstring>& lines)
{
    if (::GetFileAttributesW(L"Z:\\usr\\bin\\enscript") == INVALID_FILE_ATTRIBUTES)
        return -1;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring input = std::wstring(temp) + L"qv_print_bench.cpp";
    {
        std::ofstream out(UnixPath(input).empty() ? std::string() : UnixPath(input));
        if (!out)
            return -1;
        for (const std::wstring& line : lines)
            out << std::string(line.begin(), line.end()) << '\n';
    }
    const std::string command = "enscript -q -p /dev/null '" + UnixPath(input) + "'";
    const double ms = RunTimedUnixCommand(command, std::wstring(temp) + L"qv_print_bench.time");
    ::DeleteFileW(input.c_str());
    return ms > 0 ? ms / 1000.0 : -1;
}
}

long long FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int PrinterFigures(DWORD options)
{
    wchar_t printer[512];
    DWORD size = 512;
    if (!::GetDefaultPrinterW(printer, &size))
    {
        std::printf("printer_job: not run (no default printer)\n");
        return 0;
    }
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring ours = std::wstring(temp) + L"qv_print_bench_ours.ps";
    const std::wstring input = std::wstring(temp) + L"qv_print_bench_printer.cpp";
    const std::wstring theirs = std::wstring(temp) + L"qv_print_bench_enscript.ps";
    const std::vector<std::wstring> text = CppLines(6000);
    {
        std::ofstream out(UnixPath(input));
        for (const std::wstring& line : text)
            out << std::string(line.begin(), line.end()) << '\n';
    }
    const std::wstring timing = std::wstring(temp) + L"qv_print_bench.time";
    const double enscript =
        RunTimedUnixCommand("enscript -q -p '" + UnixPath(theirs) + "' '" + UnixPath(input) + "'", timing) / 1000.0;
    const double ps2pdf =
        RunTimedUnixCommand("ps2pdf '" + UnixPath(theirs) + "' '" + UnixPath(theirs) + ".pdf'", timing) / 1000.0;
    int theirPages = 0;
    {
        std::ifstream in(UnixPath(theirs));
        for (std::string line; std::getline(in, line);)
            theirPages += line.rfind("%%Page:", 0) == 0;
    }

    // The printer's driver writes over an existing file without shortening it.
    ::DeleteFileW(ours.c_str());
    BenchEngine engine;
    engine.m_settings.Options = PrintSystemTime | options;
    engine.Use(text).m_tokens = true;
    UINT pages = 0;
    const double seconds = bench::TimeOnce([&] {
        HDC dc = ::CreateDCW(L"WINSPOOL", printer, nullptr, nullptr);
        if (!dc)
            return;
        CPrinterDevice device(dc);
        CPrintInfo info;
        {
            CDC measure;
            measure.Attach(dc);
            engine.OnBeginPrinting(&measure, &info);
            measure.Detach();
        }
        if (engine.RunJob(device, info, L"bench.cpp", ours.c_str(), printer, L""))
            pages = info.GetMaxPage();
    });
    const long long ourBytes = FileBytes(ours);
    const long long theirBytes = FileBytes(theirs);
    if (pages == 0 || ourBytes <= 0)
    {
        std::printf("printer_job: failed (no PostScript written)\n");
        return 1;
    }
    bench::PrintFigure("printer_job_pages", pages, "pages");
    bench::PrintFigure("printer_job_to_postscript", seconds, "s");
    bench::PrintFigure("printer_job_enscript_ps2pdf", enscript + ps2pdf, "s");
    std::printf("printer_job_ratio_to_enscript_ps2pdf: %.2f x (goal <= 5.0 x)\n", seconds / (enscript + ps2pdf));
    const double ourPerPage = static_cast<double>(ourBytes) / pages / 1024.0;
    const double theirPerPage = theirPages > 0 ? static_cast<double>(theirBytes) / theirPages / 1024.0 : -1;
    bench::PrintFigure("printer_postscript_per_page", ourPerPage, "KB");
    bench::PrintFigure("printer_postscript_per_page_enscript", theirPerPage, "KB");
    if (theirPerPage > 0)
        std::printf("printer_postscript_ratio_to_enscript: %.2f x (goal <= 5.0 x)\n", ourPerPage / theirPerPage);
    ::DeleteFileW(input.c_str());
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "printer")
        return PrinterFigures(argc > 2 && std::string(argv[2]) == "colours"
                                  ? PrintLineNumbers | PrintColours | PrintSyntaxStyles
                                  : 0);

    const std::vector<std::wstring> text = CppLines(60000);
    const double peer = Enscript(text);

    BenchEngine engine;
    engine.Use(text);
    CRecordingPrintDevice device;
    UINT pages = 0;
    const double paginate = MedianPaginate(engine, device, &pages);
    std::printf("paginate_60000_lines: %.6f s (goal < 0.5)\n", paginate);
    bench::PrintFigure("pages", pages, "pages");

    auto jobFigures = [&](const char* name, DWORD options, bool colour) {
        engine.m_settings.Options = PrintSystemTime | options;
        engine.Use(text).m_colour = colour;
        UINT printed = 0;
        const double seconds = Job(engine, &printed);
        bench::PrintFigure(name, seconds, "s");
        std::printf("%s_rate: %.1f pages/s (goal >= 50)\n", name, printed / seconds);
        return seconds;
    };
    const double plain = jobFigures("job_plain", 0, false);
    jobFigures("job_numbers_wrap_colours", PrintLineNumbers | PrintWrapLines | PrintColours | PrintSyntaxStyles, true);
    if (peer > 0)
    {
        bench::PrintFigure("job_plain_enscript", peer, "s");
        std::printf("job_plain_ratio_to_enscript: %.2f x\n", plain / peer);
    }
    else
        std::printf("job_plain_enscript: not run\n");

    // About 1,000 pages of text.
    engine.m_settings.Options = PrintSystemTime;
    engine.Use(text);
    PreviewFigures(engine, "text");

    engine.Use(CppLines(1000000));
    std::printf("count_before_dialog_1000000_lines: %.6f s (goal < 2)\n", Paginate(engine, device, &pages));
    HexFigures();
    std::fflush(stdout);
    return 0;
}
