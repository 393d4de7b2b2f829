// Measures the line parser: a generated 50 MB C++ file, parsed line by line with the shipped
// C/C++ definition, once with runs (as drawing does) and once for states only (as the view's
// state cache does). The peer figure is a plain pass over the same characters that only
// classifies each one, the least any colouring must do.
// Then single lines of 100,000 characters, drawn (with runs) by every shipped definition: for
// each definition the slowest of several shapes of line (one letter repeated, blanks, tags,
// keys, entities, minified markup), and the time a runaway pattern takes to give up.
#include "editor/syntax/SyntaxLinesSource.h"
#include "editor/syntax/SyntaxList.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const size_t kFileBytes = 50u * 1024u * 1024u;

// C++-like text: functions, declarations, comments, strings, numbers.
std::string MakeSource()
{
    static const char* const kLines[] = {
        "#include <vector>",
        "/* A block comment that spans",
        "   two lines of the file. */",
        "namespace demo {",
        "static const int kLimit = 0x7FFF; // the largest value",
        "template <typename T> class Buffer final : public Base<T>",
        "{",
        "public:",
        "    explicit Buffer(size_t count) : m_data(count), m_size(0) {}",
        "    virtual ~Buffer() override = default;",
        "    bool Append(const T& value) noexcept",
        "    {",
        "        if (m_size >= m_data.size()) return false;",
        "        m_data[m_size++] = value; // store it",
        "        return true;",
        "    }",
        "    const char* Name() const { return \"Buffer<\\\"T\\\">\"; }",
        "    double Scale(double x) const { return x * 1.5e3 + 42; }",
        "private:",
        "    std::vector<T> m_data;",
        "    unsigned long m_size;",
        "};",
        "for (int i = 0; i < 100; ++i) { total += values[i] * 3; }",
        "while (node != nullptr && node->next) node = node->next;",
        "switch (kind) { case 1: return 'a'; default: break; }",
        "}",
        "",
    };
    // The lines in order, over and over, each round with its own numbers.
    std::string text;
    text.reserve(kFileBytes + 4096);
    for (unsigned round = 0; text.size() < kFileBytes; ++round)
    {
        for (const char* line : kLines)
        {
            text += line;
            text += "\r\n";
        }
        text += "int value" + std::to_string(round) + " = " + std::to_string(round * 7919u) + ";\r\n";
    }
    return text;
}

std::vector<CString> SplitLines(const std::string& text)
{
    std::vector<CString> lines;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text.c_str() + pos, static_cast<int>(end - pos));
        pos = end + 2;
    }
    return lines;
}

double Seconds()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double MegabytesPerSecond(size_t bytes, double seconds)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds;
}

const int kLongLine = 100000;

CString Repeated(const wchar_t* piece)
{
    CString line;
    while (line.GetLength() < kLongLine)
        line += piece;
    return line.Left(kLongLine);
}

// Milliseconds of the fastest of three parses (with runs) of the one line.
double ParseMilliseconds(CSyntaxColoring& definition, const CString& line)
{
    CSyntaxLinesSource source({line});
    std::vector<SColourRun> runs(static_cast<size_t>(3 * line.GetLength()) + 1);
    double best = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        int count = 0;
        const double start = Seconds();
        definition.ParseLine(0, 0, -1, runs.data(), &count, &source);
        best = std::min(best, (Seconds() - start) * 1000.0);
    }
    return best;
}

void LongLineFigures(const CSyntaxList& list)
{
    const CString shapes[] = {
        Repeated(L"a"),
        Repeated(L" "),
        Repeated(L"a-"),
        Repeated(L"a a "),
        Repeated(L"a=b "),
        Repeated(L"<a "),
        Repeated(L"</"),
        Repeated(L">"),
        Repeated(L"&a"),
        Repeated(L"["),
        Repeated(L"<div class=\"item\" id=\"x1\">Text &amp; more</div>"),
        Repeated(L"int value = 42; // note "),
    };
    double worstOfAll = 0;
    for (int index = 0; index < list.GetCount(); ++index)
    {
        CSyntaxColoring& definition = *list.GetAt(index);
        double worst = 0;
        for (const CString& line : shapes)
            worst = std::max(worst, ParseMilliseconds(definition, line));
        worstOfAll = std::max(worstOfAll, worst);
        CStringA name(definition.m_strDescription);
        name.Replace(' ', '_');
        name.Replace('/', '_');
        std::printf("long_line_100k_chars_%s_slowest_shape: %.2f ms\n", name.GetString(), worst);
    }
    std::printf("long_line_100k_chars_slowest_definition: %.2f ms\n", worstOfAll);

    // A definition whose pattern runs away: it gives up within its work limit.
    CSyntaxColoring runaway;
    runaway.m_bRegExp = TRUE;
    runaway.m_aKeywords[0] = {L"((a|a)*b)"};
    runaway.RebuildDerivedData();
    std::printf("long_line_100k_chars_runaway_pattern_gives_up_after: %.2f ms\n",
                ParseMilliseconds(runaway, Repeated(L"aaaaaaaaaaaaaaaaaaaaaaaaa c ")));
}
}

int main()
{
    CSyntaxList list;
    CSyntaxColoring* definition = list.FindByExtension(L"bench.cpp");
    if (!definition)
    {
        std::fprintf(stderr, "no C/C++ definition in the syntax folder beside the program\n");
        return 1;
    }
    const std::string file = MakeSource();
    CSyntaxLinesSource source(SplitLines(file));
    const int lineCount = source.GetLineCount();

    std::vector<SColourRun> runs;
    double start = Seconds();
    LineParseState state = 0;
    size_t totalRuns = 0;
    for (int line = 0; line < lineCount; ++line)
    {
        // Room for the line's runs; the array only grows, as the view's does.
        const size_t room = static_cast<size_t>(3 * source.GetLineLength(line)) + 1;
        if (runs.size() < room)
            runs.resize(room);
        int count = 0;
        state = definition->ParseLine(state, line, -1, runs.data(), &count, &source);
        totalRuns += static_cast<size_t>(count);
    }
    double withRuns = Seconds() - start;

    start = Seconds();
    state = 0;
    for (int line = 0; line < lineCount; ++line)
        state = definition->ParseLine(state, line, -1, nullptr, nullptr, &source);
    double statesOnly = Seconds() - start;

    start = Seconds();
    size_t wordChars = 0;
    for (int line = 0; line < lineCount; ++line)
    {
        LPCTSTR text = source.GetLineText(line);
        for (int i = 0, n = source.GetLineLength(line); i < n; ++i)
            wordChars += definition->IsWordChar(text[i]) ? 1 : 0;
    }
    double peer = Seconds() - start;

    double runsRate = MegabytesPerSecond(file.size(), withRuns);
    double statesRate = MegabytesPerSecond(file.size(), statesOnly);
    double peerRate = MegabytesPerSecond(file.size(), peer);
    std::printf("syntax_parse_with_runs: %.1f MB/s\n", runsRate);
    std::printf("syntax_parse_states_only: %.1f MB/s\n", statesRate);
    std::printf("character_class_pass: %.1f MB/s\n", peerRate);
    std::printf("ratio_with_runs_to_class_pass: %.2f\n", runsRate / peerRate);
    std::printf("input: %.1f MB, %d lines, %zu runs, %zu word characters\n",
                static_cast<double>(file.size()) / (1024.0 * 1024.0), lineCount, totalRuns, wordChars);
    LongLineFigures(list);
    return 0;
}
