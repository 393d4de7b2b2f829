// Reads and writes 100 MB of source-code lines (about 3 million) in each encoding through the
// text-file classes and prints the speed of each. Without a byte-order mark, reading includes
// the UTF-8 scan: a code-page file is scanned to its end before its first line. Beside it, the
// plain system route over the same file (ReadFile in 1 MB pieces and one code-page conversion
// per piece) as the ceiling. The headline, for the UTF-8 files: the file opened into a text
// buffer (the median of three), beside "iconv -f utf-8 -t utf-16le" on the same file (the
// median of three, run first), the bytes the buffer's lines take beyond their text, and the
// time fresh memory of the lines' size takes to obtain (the part of the load no decoding
// speed changes); the same load with every file read on one thread; then the document's road:
// the load in pieces, its first piece and then the rest read at once as a search or an edit
// reads it; and a 10 MB file loaded in one to four parts. The same headline for a real source
// text of 100 MB (the system's headers and sources, as UTF-8 without byte-order mark and with
// LF line ends), and the check that a save of it as loaded gives back its bytes in every
// encoding and line end. With the argument "open" only the two headlines run; with "check"
// only the check.
#include "bench/BenchApp.h"
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"
#include "core/TextFile.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/ParallelLoad.h"
#include "framework/base/Handle.h"
#include "framework/base/File.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace
{
const size_t FileBytes = 100u * 1000u * 1000u;
const double MB = 1000.0 * 1000.0;

// A fixed generator, so that every run measures the same text.
class Lcg
{
public:
    unsigned Next(unsigned range)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(m_state >> 33) % range;
    }

private:
    unsigned long long m_state = 20261214;
};

const wchar_t* const Words[] = {L"buffer", L"line", L"index", L"count", L"view", L"text", L"result", L"path",
                                L"encoding", L"offset", L"length", L"node", L"item", L"caret", L"selection",
                                L"document", L"m_nLines", L"m_strName", L"pFile", L"nIndex"};
// Comments in many codebases carry a few accented letters or symbols.
const wchar_t* const CommentWords[] = {L"the", L"caf\u00e9", L"first", L"\u00fcber", L"cost \u20ac",
                                       L"before", L"na\u00efve", L"is", L"\u00a9 2026", L"until"};

std::wstring Word(Lcg& random)
{
    return Words[random.Next(_countof(Words))];
}

std::wstring SourceLine(Lcg& random)
{
    std::wstring indent(4 * random.Next(4), L' ');
    std::wstring line;
    switch (random.Next(9))
    {
    case 0:
        line = indent + L"int " + Word(random) + L" = " + Word(random) + L"(" + Word(random) + L", " +
               std::to_wstring(random.Next(1000)) + L");";
        break;
    case 1:
    {
        line = indent + L"//";
        for (unsigned i = 3 + random.Next(6); i > 0; --i)
            line += std::wstring(L" ") + CommentWords[random.Next(_countof(CommentWords))];
        break;
    }
    case 2:
        line = indent + L"}";
        break;
    case 3:
        line.clear();
        break;
    case 4:
        line = L"#include \"" + Word(random) + L".h\"";
        break;
    case 5:
        line = indent + L"if (" + Word(random) + L" != nullptr && " + Word(random) + L"->Get" + Word(random) + L"())";
        break;
    case 6:
        line = indent + L"    return " + Word(random) + L" + " + std::to_wstring(random.Next(65536)) + L";";
        break;
    case 7:
        line = L"static const wchar_t* const k" + Word(random) + L" = L\"" + Word(random) + L" " + Word(random) +
               L"\";";
        break;
    default:
        line = indent + L"for (int i = 0; i < " + Word(random) + L".GetSize(); ++i)";
        break;
    }
    return line;
}

// The bytes of one line and its CR LF in the given encoding (no byte-order mark).
void Encode(const std::wstring& line, TextEncoding encoding, std::string& bytes)
{
    std::wstring withEnd = line + L"\r\n";
    if (encoding == TextEncodingUtf16Le || encoding == TextEncodingUtf16Be)
    {
        bytes.assign(reinterpret_cast<const char*>(withEnd.data()), withEnd.size() * sizeof(wchar_t));
        if (encoding == TextEncodingUtf16Be)
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                std::swap(bytes[i], bytes[i + 1]);
    }
    else
        WideToAnsi(withEnd.data(), withEnd.size(), bytes, encoding == TextEncodingAnsi ? CP_ACP : CP_UTF8);
}

const char* MarkOf(TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncodingUtf16Le: return "\xFF\xFE";
    case TextEncodingUtf16Be: return "\xFE\xFF";
    case TextEncodingUtf8: return "\xEF\xBB\xBF";
    default: return "";
    }
}

// Writes about bytes of lines in the encoding; returns the file's size.
ULONGLONG Generate(const CString& path, TextEncoding encoding, size_t fileBytes = FileBytes)
{
    Lcg random;
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    std::string piece = MarkOf(encoding), bytes;
    size_t total = piece.size();
    while (total < fileBytes)
    {
        Encode(SourceLine(random), encoding, bytes);
        piece += bytes;
        total += bytes.size();
        if (piece.size() >= (1u << 20))
        {
            file.Write(piece.data(), static_cast<UINT>(piece.size()));
            piece.clear();
        }
    }
    file.Write(piece.data(), static_cast<UINT>(piece.size()));
    return file.GetLength();
}

double Seconds(LARGE_INTEGER start)
{
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

// The ceiling: the whole file through ReadFile in 1 MB pieces, each converted at once.
double PlainSystemRead(const CString& path, TextEncoding encoding)
{
    LARGE_INTEGER start = Now();
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    std::vector<char> piece(1u << 20);
    std::wstring text;
    size_t units = 0;
    for (UINT n; (n = file.Read(piece.data(), static_cast<UINT>(piece.size()))) > 0;)
    {
        if (encoding == TextEncodingUtf16Le || encoding == TextEncodingUtf16Be)
        {
            text.assign(reinterpret_cast<const wchar_t*>(piece.data()), n / 2);
            if (encoding == TextEncodingUtf16Be)
                for (wchar_t& unit : text)
                    unit = static_cast<wchar_t>(unit << 8 | unit >> 8);
        }
        else
            AnsiToWide(piece.data(), n, text, encoding == TextEncodingAnsi ? CP_ACP : CP_UTF8);
        units += text.size();
    }
    double seconds = Seconds(start);
    return units ? seconds : 0;
}

bool SameBytes(const CString& a, const CString& b)
{
    CFile fa(a, CFile::modeRead), fb(b, CFile::modeRead);
    if (fa.GetLength() != fb.GetLength())
        return false;
    std::vector<char> pa(1u << 20), pb(1u << 20);
    for (UINT n; (n = fa.Read(pa.data(), static_cast<UINT>(pa.size()))) > 0;)
        if (fb.Read(pb.data(), n) != n || memcmp(pa.data(), pb.data(), n) != 0)
            return false;
    return true;
}

// Loads the file into the buffer, whole or in pieces (the rest read at once); the seconds.
double TimeLoad(CCrystalTextBuffer& buffer, const CString& input, LoadPace pace)
{
    BOOL loaded = FALSE;
    const double seconds = bench::TimeOnce([&] {
        loaded = buffer.LoadFromFile(input, FALSE, pace) && buffer.FinishLoading();
    });
    if (!loaded)
        std::fprintf(stderr, "could not read the generated input\n");
    return seconds;
}

// Seconds to take bytes of fresh memory from the heap in 4 MB blocks and write each page once:
// what holding the loaded text costs before any of it is decoded, which iconv, writing to
// /dev/null, never pays. On a machine whose page faults are slow this is most of the load.
double FreshMemorySeconds(size_t bytes)
{
    const size_t kBlock = 4u << 20;
    std::vector<char*> blocks;
    const double seconds = bench::TimeOnce([&] {
        for (size_t taken = 0; taken < bytes; taken += kBlock)
        {
            char* block = static_cast<char*>(std::malloc(kBlock));
            if (!block)
                break;
            for (size_t page = 0; page < kBlock; page += 4096)
                static_cast<volatile char*>(block)[page] = 1;
            blocks.push_back(block);
        }
    });
    for (char* block : blocks)
        std::free(block);
    return seconds;
}

// The program's road: the file opened into a text buffer; iconv beside it.
void OpenIntoBuffer(const CString& input, const char* name)
{
    const std::string file = UnixPath(std::wstring(input.GetString()));
    const std::wstring scratch = std::wstring(input.GetString()) + L".ms";
    double bytesPerLine = 0;
    size_t storageBytes = 0;
    int lines = 0;
    const auto iconv = [&] {
        return file.empty() ? -1
                            : RunTimedUnixCommand("iconv -f utf-8 -t utf-16le '" + file + "' > /dev/null", scratch) / 1000.0;
    };
    const bench::SPair pair = bench::MedianPair(
        3,
        [&] {
            CCrystalTextBuffer buffer;
            const double seconds = TimeLoad(buffer, input, LoadPace::Whole);
            lines = buffer.GetLineCount();
            const long long characters =
                buffer.GetTextLength() - static_cast<long long>(lines - 1) * (buffer.GetLineEndMode() == LineEndCrLf ? 2 : 1);
            storageBytes = buffer.GetLineStorageBytes();
            bytesPerLine = (static_cast<double>(storageBytes) - 2.0 * static_cast<double>(characters)) / lines;
            return seconds;
        },
        iconv);
    const std::string figure = std::string(name) + "_open_into_text_buffer";
    printf("%s_lines_loaded: %d lines\n", name, lines);
    bench::PrintBeside(figure.c_str(), "iconv", pair, 1.5);
    printf("%s_line_memory_beyond_text: %.1f bytes/line (goal <= 40)\n", name, bytesPerLine);
    const double floor = bench::Median({FreshMemorySeconds(storageBytes), FreshMemorySeconds(storageBytes),
                                        FreshMemorySeconds(storageBytes)});
    printf("%s_fresh_memory_of_the_lines: %.1f MB in %.3f s (%.2f x iconv)\n", name,
           static_cast<double>(storageBytes) / MB, floor, pair.peer > 0 ? floor / pair.peer : 0.0);
    printf("%s_open_beyond_fresh_memory: %.3f s\n", name, pair.ours - floor);
    fflush(stdout);
    // The same load with every file read on one thread, as loads were before large files were
    // cut into parts read side by side.
    CParallelLoad::SetSliceLimits(1, 0);
    const bench::SPair oneThread = bench::MedianPair(
        3,
        [&] {
            CCrystalTextBuffer buffer;
            return TimeLoad(buffer, input, LoadPace::Whole);
        },
        iconv);
    CParallelLoad::SetSliceLimits(0, 0);
    bench::PrintBeside((std::string(name) + "_open_on_one_thread").c_str(), "iconv", oneThread, 1.5);
    const bench::SPair pieces = bench::MedianPair(
        3,
        [&] {
            CCrystalTextBuffer buffer;
            return TimeLoad(buffer, input, LoadPace::InPieces);
        },
        iconv);
    bench::PrintBeside((std::string(name) + "_open_in_pieces_then_rest").c_str(), "iconv", pieces, 1.5);
}

// A real source text: C and C++ headers of the system and Pascal and CMake sources, whole
// files in a fixed shuffled order (so that languages, indents and line lengths mix) until
// about bytes, as UTF-8 lines each ended by LF. Files that are not valid UTF-8 or hold
// characters beyond U+FFFF (which this program writes back as two three-byte sequences) are
// left out, and every line end becomes LF, so that a save can give back the file's bytes.
// Empty when the files cannot be found (not under Wine).
std::string RealSourceText(const CString& folder, size_t bytes)
{
    const std::wstring list = std::wstring(folder.GetString()) + L"\\sources.txt";
    const std::string unixList = UnixPath(list);
    if (unixList.empty() ||
        RunTimedUnixCommand("find /usr/include /usr/share/fpcsrc /usr/share/cmake-3.25 -type f \\( -name '*.h' -o "
                            "-name '*.hpp' -o -name '*.pp' -o -name '*.pas' -o -name '*.inc' -o -name '*.cmake' \\) "
                            "2>/dev/null | LC_ALL=C sort > '" + unixList + "'",
                            list + L".ms") < 0)
        return std::string();
    std::vector<std::string> paths;
    {
        std::string names;
        CFile file(list.c_str(), CFile::modeRead);
        names.resize(static_cast<size_t>(file.GetLength()));
        if (!names.empty())
            file.Read(&names[0], static_cast<UINT>(names.size()));
        for (size_t at = 0, end; (end = names.find('\n', at)) != std::string::npos; at = end + 1)
            paths.push_back(names.substr(at, end - at));
    }
    ::DeleteFileW(list.c_str());
    Lcg random;
    for (size_t i = paths.size(); i > 1; --i)
        std::swap(paths[i - 1], paths[random.Next(static_cast<unsigned>(i))]);
    std::string text, content;
    for (size_t i = 0; i < paths.size() && text.size() < bytes; ++i)
    {
        std::wstring windowsPath = L"Z:";
        for (char c : paths[i])
            windowsPath += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
        CFileHandle handle(::CreateFileW(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                         nullptr));
        LARGE_INTEGER size{};
        if (!handle || !::GetFileSizeEx(handle.Get(), &size) || size.QuadPart <= 0 || size.QuadPart > (64 << 20))
            continue;
        content.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(handle.Get(), &content[0], static_cast<DWORD>(content.size()), &read, nullptr) ||
            read != content.size())
            continue;
        const BYTE* data = reinterpret_cast<const BYTE*>(content.data());
        const bool ascii = std::all_of(data, data + read, [](BYTE b) { return b < 0x80; });
        if (!ascii && (!CTextFileRead::PassesUtf8Check(data, read) ||
                       std::any_of(data, data + read, [](BYTE b) { return b >= 0xF0; })))
            continue;
        for (size_t at = 0; at < content.size(); ++at)
        {
            const char c = content[at];
            if (c == '\r')
            {
                if (at + 1 < content.size() && content[at + 1] == '\n')
                    ++at;
                text += '\n';
            }
            else
                text += c;
        }
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    return text;
}

// Writes the text (UTF-8 lines ended by LF) in the encoding with the line end, with the
// encoding's byte-order mark; returns the file's size.
ULONGLONG WriteRealText(const CString& path, const std::string& text, TextEncoding encoding, LineEndMode lineEnd)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    const std::wstring end = lineEnd == LineEndCrLf ? L"\r\n" : lineEnd == LineEndCr ? L"\r" : L"\n";
    std::string piece = MarkOf(encoding), bytes;
    std::wstring wide, lines;
    for (size_t at = 0; at < text.size();)
    {
        size_t next = text.find('\n', std::min(text.size() - 1, at + (1u << 20)));
        next = next == std::string::npos ? text.size() : next + 1;
        AnsiToWide(text.data() + at, next - at, wide, CP_UTF8);
        lines.clear();
        for (wchar_t c : wide)
            if (c == L'\n')
                lines += end;
            else
                lines += c;
        if (encoding == TextEncodingUtf16Le || encoding == TextEncodingUtf16Be)
        {
            bytes.assign(reinterpret_cast<const char*>(lines.data()), lines.size() * sizeof(wchar_t));
            if (encoding == TextEncodingUtf16Be)
                for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                    std::swap(bytes[i], bytes[i + 1]);
        }
        else
            WideToAnsi(lines.data(), lines.size(), bytes, encoding == TextEncodingAnsi ? CP_ACP : CP_UTF8);
        piece += bytes;
        file.Write(piece.data(), static_cast<UINT>(piece.size()));
        piece.clear();
        at = next;
    }
    return file.GetLength();
}

// The real source text opened into a text buffer beside iconv, as a source file is usually
// stored (UTF-8 without byte-order mark, LF line ends).
void OpenRealSourceFile(const CString& folder, const std::string& text)
{
    const CString input = folder + L"\\real_source.h";
    printf("real_source_file_size: %.1f MB\n", static_cast<double>(WriteRealText(input, text, TextEncodingUtf8NoBom,
                                                                                   LineEndLf)) / MB);
    OpenIntoBuffer(input, "real_source");
    ::DeleteFileW(input);
}

// The check that loading changes nothing: the real source text in every encoding and line
// end, loaded into a buffer and saved again, gives the file's bytes.
void RoundTripRealSource(const CString& folder, const std::string& text)
{
    const struct
    {
        TextEncoding encoding;
        const char* name;
    } encodings[] = {{TextEncodingAnsi, "ansi"},
                     {TextEncodingUtf16Le, "utf16le"},
                     {TextEncodingUtf16Be, "utf16be"},
                     {TextEncodingUtf8, "utf8"},
                     {TextEncodingUtf8NoBom, "utf8_no_bom"}};
    const struct
    {
        LineEndMode mode;
        const char* name;
    } lineEnds[] = {{LineEndCrLf, "crlf"}, {LineEndLf, "lf"}, {LineEndCr, "cr"}};
    const CString input = folder + L"\\real_source.txt", output = folder + L"\\real_source_saved.txt";
    for (const auto& encoding : encodings)
        for (const auto& lineEnd : lineEnds)
        {
            WriteRealText(input, text, encoding.encoding, lineEnd.mode);
            bool same = false;
            {
                CCrystalTextBuffer buffer;
                same = buffer.LoadFromFile(input, FALSE) && buffer.FinishLoading() &&
                       buffer.SaveToFile(output, SaveFlags::Quiet) && SameBytes(input, output);
            }
            printf("real_source_%s_%s_saved_identical: %d flag\n", encoding.name, lineEnd.name, same ? 1 : 0);
            fflush(stdout);
            ::DeleteFileW(input);
            ::DeleteFileW(output);
        }
}

// A file of the size a comparison window's side often has, loaded whole in one to four parts
// (runs alternating between the part counts): what each part costs beyond its share.
void OpenSmallerFileBySlices(const CString& folder, const char* name)
{
    const CString input = folder + L"\\parts.txt";
    const double megabytes = static_cast<double>(Generate(input, TextEncodingUtf8, 10u * 1000u * 1000u)) / MB;
    const int kRuns = 7;
    std::vector<double> seconds[CParallelLoad::kMaxSlices + 1];
    for (int run = 0; run < kRuns; ++run)
        for (int parts = 1; parts <= CParallelLoad::kMaxSlices; ++parts)
        {
            CParallelLoad::SetSliceLimits(parts, 1u << 20);
            CCrystalTextBuffer buffer;
            seconds[parts].push_back(TimeLoad(buffer, input, LoadPace::Whole));
        }
    CParallelLoad::SetSliceLimits(0, 0);
    for (int parts = 1; parts <= CParallelLoad::kMaxSlices; ++parts)
        printf("%s_open_%.0f_mb_in_%d_slices: %.1f ms\n", name, megabytes, parts, bench::Median(seconds[parts]) * 1000.0);
    fflush(stdout);
    ::DeleteFileW(input);
}

void Run(const CString& folder, TextEncoding encoding, const char* name, bool openOnly)
{
    CString input = folder + L"\\input.txt", output = folder + L"\\output.txt";
    double megabytes = static_cast<double>(Generate(input, encoding)) / MB;
    if (openOnly)
    {
        printf("%s_file_size: %.1f MB\n", name, megabytes);
        OpenIntoBuffer(input, name);
        ::DeleteFileW(input);
        OpenSmallerFileBySlices(folder, name);
        return;
    }

    // Reading alone: one string takes every line in turn.
    LARGE_INTEGER start = Now();
    size_t lineCount = 0;
    {
        CTextFileRead reader(input);
        CString line;
        while (reader.ReadLine(line))
            ++lineCount;
    }
    double readSeconds = Seconds(start);

    // Reading into kept lines, as a document does, then writing them back.
    std::vector<CString> lines;
    lines.reserve(lineCount);
    start = Now();
    TextEncoding detected;
    {
        CTextFileRead reader(input);
        CString line;
        while (reader.ReadLine(line))
            lines.push_back(std::move(line));
        detected = reader.GetEncoding();
    }
    double keepSeconds = Seconds(start);

    start = Now();
    {
        CTextFileWrite writer(output, detected, LineEndCrLf);
        for (const CString& line : lines)
        {
            writer.WriteString(line);
            writer.WriteEndOfLine();
        }
        writer.Close();
    }
    double writeSeconds = Seconds(start);
    double plainSeconds = PlainSystemRead(input, encoding);

    printf("%s_file_size: %.1f MB\n", name, megabytes);
    printf("%s_lines: %zu lines\n", name, lineCount);
    printf("%s_read: %.1f MB/s\n", name, megabytes / readSeconds);
    printf("%s_read_keep_lines: %.1f MB/s\n", name, megabytes / keepSeconds);
    printf("%s_write: %.1f MB/s\n", name, megabytes / writeSeconds);
    printf("%s_plain_system_read: %.1f MB/s\n", name, megabytes / plainSeconds);
    printf("%s_read_ratio_to_plain: %.2f x\n", name, plainSeconds / readSeconds);
    printf("%s_round_trip_identical: %d flag\n", name, detected == encoding && SameBytes(input, output) ? 1 : 0);
    fflush(stdout);
    if (encoding == TextEncodingUtf8 || encoding == TextEncodingUtf8NoBom)
    {
        lines.clear();
        lines.shrink_to_fit();
        OpenIntoBuffer(input, name);
    }
    ::DeleteFileW(input);
    ::DeleteFileW(output);
}
}

int main(int argc, char** argv)
{
    const bool openOnly = argc > 1 && std::strcmp(argv[1], "open") == 0;
    const bool checkOnly = argc > 1 && std::strcmp(argv[1], "check") == 0;
    CBenchApp app;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    CString folder;
    folder.Format(L"%stextfile_bench_%lu", temp, ::GetCurrentProcessId());
    ::CreateDirectoryW(folder, nullptr);
    try
    {
        if (!checkOnly)
            Run(folder, TextEncodingUtf8, "utf8", openOnly);
        const std::string real = RealSourceText(folder, FileBytes);
        if (real.empty())
            printf("real_source_open_into_text_buffer: not run\n");
        else
        {
            if (!checkOnly)
                OpenRealSourceFile(folder, real);
            if (!openOnly)
                RoundTripRealSource(folder, real);
        }
        if (!openOnly && !checkOnly)
        {
            Run(folder, TextEncodingUtf8NoBom, "utf8_no_bom", false);
            Run(folder, TextEncodingAnsi, "ansi", false);
            Run(folder, TextEncodingUtf16Le, "utf16le", false);
            Run(folder, TextEncodingUtf16Be, "utf16be", false);
        }
    }
    catch (CFileException& e)
    {
        fwprintf(stderr, L"%ls\n", e.GetErrorMessage().GetString());
        ::RemoveDirectoryW(folder);
        return 1;
    }
    ::RemoveDirectoryW(folder);
    return 0;
}
