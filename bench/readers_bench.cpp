// Measures the readers that hostile files used to make hang: a project file of 20,000 sibling
// folders read and written, a code template of 300 different wide width modifiers expanded,
// and one 13,707-character line of a mutated C/C++ definition in pattern mode (a runaway
// pattern) drawn as 138 rows of a wrapped view. The peers are Unix tools over the same
// input: awk reading the project file into a table of sections and keys and writing it back,
// and perl expanding the same width modifiers. The line's figure stands beside the same line
// parsed whole, the least a wrapped drawing can cost.
#include "BenchFigures.h"
#include "BenchUnixTools.h"

#include "editor/search/RegExWorkLimit.h"

#include "editor/syntax/SyntaxColoring.h"
#include "editor/syntax/SyntaxLinesSource.h"
#include "core/IniFile.h"
#include "panes/ProjectFile.h"
#include "templates/TemplateFormater.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::wstring ScratchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"qv-readers-bench";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

bool WriteAll(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

std::string SiblingProject(int folders)
{
    std::string text = "[Main]\r\nProjectName=P\r\nOrganization=\r\nAuthor=\r\nDescription=\r\n\r\n"
                       "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n";
    for (int i = 0; i < folders; ++i)
    {
        char number[16];
        std::snprintf(number, sizeof(number), "%02d", i + 1);
        text += "[Folder" + std::string(number) + "]\r\nPath=\\f" + std::to_string(i) + "\r\nExpanded=0\r\n\r\n";
    }
    return text;
}

void ProjectFigures(const std::wstring& folder)
{
    const std::wstring path = folder + L"\\siblings.qvp";
    const std::wstring back = folder + L"\\back.qvp";
    if (!WriteAll(path, SiblingProject(20000)))
    {
        std::printf("project_read_20000_folders: not run\n");
        return;
    }
    const std::string unixPath = UnixPath(path), unixBack = UnixPath(back);
    const std::wstring timing = folder + L"\\timing";
    // awk: every line into a table of sections and keys, then written back in file order.
    const std::string awk = "awk -F= '/^\\[/{s=$0; o[++n]=s; next} /=/{k=$1; sub(/^[^=]*=/, e); v[s SUBSEP k]=$0;"
                            " ks[s]=ks[s] SUBSEP k} END{for(i=1;i<=n;i++){print o[i]; print e}}' '" +
                            unixPath + "' > '" + unixBack + "'";
    {
        CIniFile ini(CString(path.c_str()), TextEncodingAnsi);
        std::printf("ini_read_20000_sections: %.3f s\n", bench::TimeOnce([&] { ini.Read(); }));
    }
    SProjectFile project;
    const bench::SPair read = bench::MedianPair(
        5,
        [&] {
            SProjectFile each;
            const double seconds =
                bench::TimeOnce([&] { static_cast<void>(ReadProjectFile(CString(path.c_str()), each)); });
            project = std::move(each);
            return seconds;
        },
        [&] { return RunTimedUnixCommand(awk, timing) / 1000.0; });
    bench::PrintBeside("project_read_20000_folders", "awk", read, 5.0);
    const bench::SPair write = bench::MedianPair(
        5, [&] { return bench::TimeOnce([&] { static_cast<void>(WriteProjectFile(CString(back.c_str()), project)); }); },
        [&] { return RunTimedUnixCommand(awk, timing) / 1000.0; });
    bench::PrintBeside("project_write_20000_folders", "awk", write, 5.0);
    std::printf("project_20000_folders_read_back: %zu folders\n", project.top.folders.size());
}

void TemplateFigures(const std::wstring& folder)
{
    std::wstring text;
    for (int i = 0; i < 300; ++i)
        text += L"#<W 65536 " + std::to_wstring(i) + L">#\r\n";
    const std::wstring input = folder + L"\\template.txt";
    const std::wstring output = folder + L"\\expanded.txt";
    WriteAll(input, std::string(text.begin(), text.end()));
    // perl: the same modifiers, cut to the same widest width.
    const std::string width = std::to_string(kMaxTemplateWidth);
    const std::string perl = "perl -pe 's/#<W (\\d+) ([^>]*)>#/sprintf(q{%-" + width + "." + width + "s}, $2)/ge' '" +
                             UnixPath(input) + "' > '" + UnixPath(output) + "'";
    int length = 0;
    const bench::SPair expand = bench::MedianPair(
        5,
        [&] {
            return bench::TimeOnce([&] { length = CTemplateFormater(CString(text.c_str()), L"t", nullptr).Format().GetLength(); });
        },
        [&] { return RunTimedUnixCommand(perl, folder + L"\\timing") / 1000.0; });
    bench::PrintBeside("template_300_wide_modifiers", "perl", expand, 5.0);
    std::printf("template_300_wide_modifiers_length: %d characters\n", length);
}

void SyntaxFigures()
{
    CString line;
    while (line.GetLength() < 13707)
        line += L"for (int i = 0; i < count; ++i) { total += value[i] * 3; } ";
    line = line.Left(13707);
    std::vector<int> rowStarts;
    for (int start = 100; start < line.GetLength(); start += 100)
        rowStarts.push_back(start);
    std::vector<SColourRun> runs(static_cast<size_t>(3 * line.GetLength()) + 1);
    auto hostile = [](CSyntaxColoring& definition) {
        definition.m_bRegExp = TRUE;
        definition.m_bMatchCase = TRUE;
        definition.m_strBlockCommentStart = L"/*";
        definition.m_strBlockCommentEnd = L"*/";
        definition.m_strLineComment = L"//";
        definition.m_aKeywords[0] = {L"(int)", L"((.|.)*z)"};
        definition.RebuildDerivedData();
    };
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round)
    {
        // A fresh definition each round: a definition that gave up once keeps less budget.
        CSyntaxColoring definition;
        hostile(definition);
        CSyntaxLinesSource source({line});
        source.SetRowStarts(0, rowStarts);
        rounds.push_back(bench::TimeOnce([&] {
            LineParseState state = 0;
            for (int row = 0; row <= static_cast<int>(rowStarts.size()); ++row)
            {
                int count = 0;
                state = definition.ParseLine(state, 0, row, runs.data(), &count, &source);
            }
        }));
    }
    const double wrapped = bench::Median(rounds);
    const double whole = [&] {
        CSyntaxColoring definition;
        hostile(definition);
        CSyntaxLinesSource source({line});
        return bench::TimeOnce([&] {
            int count = 0;
            definition.ParseLine(0, 0, -1, runs.data(), &count, &source);
        });
    }();
    bench::PrintBeside("hostile_syntax_line_13707_chars_138_rows", "whole_line", bench::SPair{wrapped, whole}, 2.0);
}
}

int main()
{
    const std::wstring folder = ScratchFolder();
    ProjectFigures(folder);
    TemplateFigures(folder);
    SyntaxFigures();
    return 0;
}
