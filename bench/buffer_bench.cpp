// Text buffer benchmark: a buffer of a million generated source lines (about 60 MB), then
// the time to insert it as one text (a paste), the same text loaded from a file as a document
// loads it, the line storage's bytes per line beyond the text after each (the loaded figure is
// the headline), random single-character edits and their undo, and a plain and a
// regular-expression find of a word on the last line only. GNU grep searches the same text as a file for comparison
// (under Wine, where the benchmark can start it). Then the regular-expression work budget: a
// backward search and a whole-word search of runaway expressions over 2,000 short lines, each
// of which runs the engine once per match, with the steps spent beside the budget of the
// call. Prints "name: value unit" lines.
#include "editor/search/RegExHelper.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/SearchFlag.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The word every search looks for; the generator's vocabulary never forms it.
const wchar_t kNeedle[] = L"XyzzyNeedle42";
const wchar_t kNeedleSearched[] = L"xyzzyneedle42";
const wchar_t kNeedleRegExp[] = L"xyzzyneedle\\d+";

// Deterministic lines that look like C++ source: indentation, declarations, calls,
// conditions, comments, braces and blank lines.
class CSourceGenerator
{
public:
    explicit CSourceGenerator(unsigned seed) : m_random(seed)
    {
        const wchar_t* syllables[] = {L"buf", L"line", L"text", L"view", L"pos", L"char", L"count", L"item",
                                      L"node", L"list", L"key", L"value", L"size", L"index", L"frame", L"doc",
                                      L"width", L"start", L"end", L"flag", L"mode", L"data", L"name", L"path"};
        for (const wchar_t* a : syllables)
            for (const wchar_t* b : syllables)
            {
                std::wstring word = a;
                word += static_cast<wchar_t>(towupper(b[0]));
                word += b + 1;
                m_words.push_back(word);
            }
    }

    std::wstring Line()
    {
        const int indent = 4 * (1 + Pick(6));
        std::wstring line(static_cast<size_t>(indent), L' ');
        switch (Pick(10))
        {
        case 0:
            return std::wstring();
        case 1:
            return line + L"// " + Word() + L" keeps the " + Word() + L" of each " + Word() + L" until the " + Word() +
                   L" is used again";
        case 2:
            return line + L"if (" + Word() + L" < " + Word() + L".GetCount() && !" + Word() + L"->Is" + Word() + L"())";
        case 3:
            return line + L"{";
        case 4:
            return line + L"} // " + Word();
        case 5:
            return line + L"const int " + Word() + L" = " + Word() + L"(" + Word() + L", " +
                   std::to_wstring(Pick(1000)) + L", " + Word() + L");";
        case 6:
            return line + L"return " + Word() + L"->" + Word() + L"(" + Word() + L" + " + Word() + L", " + Word() +
                   L");";
        case 7:
            return line + L"m_" + Word() + L".push_back(" + Word() + L"[" + Word() + L"]); // " + Word() + L" " +
                   Word();
        default:
            return line + Word() + L" = " + Word() + L" * " + std::to_wstring(Pick(100)) + L" + " + Word() +
                   L" / (" + Word() + L" - " + Word() + L");";
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    const std::wstring& Word() { return m_words[static_cast<size_t>(Pick(static_cast<int>(m_words.size())))]; }

    std::mt19937 m_random;
    std::vector<std::wstring> m_words;
};

// The text of lineCount generated lines joined with CR LF; the last line holds the needle.
std::wstring MakeSource(int lineCount, size_t& characters)
{
    CSourceGenerator generator(1234567);
    std::wstring text;
    text.reserve(static_cast<size_t>(lineCount) * 64);
    characters = 0;
    for (int i = 0; i < lineCount; ++i)
    {
        std::wstring line = i + 1 < lineCount ? generator.Line() : std::wstring(L"    return ") + kNeedle + L";";
        characters += line.size();
        text += line;
        if (i + 1 < lineCount)
            text += L"\r\n";
    }
    return text;
}

struct EditFigures
{
    double editSeconds;
    double undoSeconds;
    bool restored;
};

// Random single-character inserts and deletes in one undo group, then one undo of them all.
// The edits fall on lines below window (the whole buffer when it is larger).
EditFigures RandomEdits(CCrystalTextBuffer& buffer, int edits, int window)
{
    std::mt19937 random(42);
    const wchar_t typed[] = L"abcdefghij(){};= ";
    int endLine = 0, endChar = 0;
    const int linesBefore = buffer.GetLineCount();
    const std::wstring lastLineBefore(buffer.GetLineText(linesBefore - 1),
                                      static_cast<size_t>(buffer.GetLineLength(linesBefore - 1)));
    const bool couldUndoBefore = buffer.CanUndo() != FALSE;
    const auto start = Clock::now();
    buffer.OpenUndoGroup();
    for (int i = 0; i < edits; ++i)
    {
        const int line = std::uniform_int_distribution<int>(0, std::min(window, buffer.GetLineCount()) - 1)(random);
        const int length = buffer.GetLineLength(line);
        const int x = std::uniform_int_distribution<int>(0, length)(random);
        if (std::uniform_int_distribution<int>(0, 1)(random) == 0)
        {
            // Now and then a line break, as typing Enter.
            const bool lineBreak = std::uniform_int_distribution<int>(0, 39)(random) == 0;
            wchar_t text[2] = {typed[std::uniform_int_distribution<int>(0, 16)(random)], 0};
            buffer.InsertText(nullptr, line, x, lineBreak ? L"\r\n" : text, endLine, endChar, EditActionTyping);
        }
        else if (x < length)
        {
            buffer.DeleteText(nullptr, line, x, line, x + 1, EditActionDelete);
        }
        else if (line + 1 < buffer.GetLineCount())
        {
            buffer.DeleteText(nullptr, line, x, line + 1, 0, EditActionDelete);
        }
    }
    buffer.CloseUndoGroup(nullptr);
    EditFigures figures{};
    figures.editSeconds = SecondsSince(start);

    const auto undoStart = Clock::now();
    POINT cursor{};
    const BOOL undone = buffer.Undo(cursor);
    figures.undoSeconds = SecondsSince(undoStart);
    const int last = buffer.GetLineCount() - 1;
    // One step back: the steps before the group are still there to undo.
    figures.restored = undone && buffer.GetLineCount() == linesBefore &&
                       (buffer.CanUndo() != FALSE) == couldUndoBefore &&
                       std::wstring(buffer.GetLineText(last), static_cast<size_t>(buffer.GetLineLength(last))) ==
                           lastLineBefore;
    return figures;
}

// The best of three runs of a search; found receives whether the needle was found on the
// last line.
template <typename Search>
double BestOfThree(Search search)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = Clock::now();
        search();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

// --- GNU grep, started from under Wine through the Unix shell

using UnixNameFunction = char*(__cdecl*)(const wchar_t*);

UnixNameFunction FindUnixNameFunction()
{
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<UnixNameFunction>(::GetProcAddress(kernel, "wine_get_unix_file_name")) : nullptr;
}

std::string UnixName(UnixNameFunction toUnix, const std::wstring& path)
{
    char* name = toUnix(path.c_str());
    if (!name)
        return std::string();
    std::string result(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"wb"), &fclose);
    return file && fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"rb"), &fclose);
    std::string bytes;
    if (!file)
        return bytes;
    char chunk[256];
    size_t read;
    while ((read = fread(chunk, 1, sizeof(chunk), file.get())) > 0)
        bytes.append(chunk, read);
    return bytes;
}

// Seconds grep takes for its best of three runs over the file, measured by the shell
// around grep alone; negative when grep cannot be run. A Unix process started from Wine
// cannot be waited for, so the shell leaves its figure in a file that is polled for.
double TimeGrep(const std::wstring& folder, const std::string& textFile, const std::string& grepArguments)
{
    UnixNameFunction toUnix = FindUnixNameFunction();
    if (!toUnix)
        return -1;
    const std::wstring script = folder + L"grep_time.sh";
    const std::wstring result = folder + L"grep_time.out";
    ::DeleteFileW(result.c_str());
    const std::string resultUnix = UnixName(toUnix, result);
    std::string body = "#!/bin/sh\nexport LC_ALL=C\nbest=\n";
    body += "for run in 1 2 3; do\n";
    body += "  start=$(date +%s%N)\n";
    body += "  grep " + grepArguments + " '" + textFile + "' >/dev/null\n";
    body += "  ns=$(( $(date +%s%N) - start ))\n";
    body += "  if [ -z \"$best\" ] || [ $ns -lt $best ]; then best=$ns; fi\n";
    body += "done\n";
    body += "echo $best > '" + resultUnix + ".tmp' && mv '" + resultUnix + ".tmp' '" + resultUnix + "'\n";
    if (!WriteFileBytes(script, body))
        return -1;
    std::wstring commandLine = L"Z:\\bin\\sh ";
    const std::string scriptUnix = UnixName(toUnix, script);
    commandLine.append(scriptUnix.begin(), scriptUnix.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int waited = 0; waited < 1200; ++waited)
    {
        const std::string figure = ReadFileBytes(result);
        if (!figure.empty())
        {
            ::DeleteFileW(result.c_str());
            ::DeleteFileW(script.c_str());
            return std::stod(figure) / 1e9;
        }
        ::Sleep(100);
    }
    return -1;
}

void PrintFigure(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

// Runaway expressions over 2,000 short lines: the time each search call takes and the steps it
// spent beside its budget.
void RunawayFigures()
{
    const struct
    {
        const char* name;
        const wchar_t* line;
        const wchar_t* pattern;
        DWORD flags;
    } cases[] = {
        {"runaway_backward_search", L"aaaaaaaaaaaaaaaaaaaac", L"(a|a)*b|c", SearchBackward},
        {"runaway_whole_word_search", L"aaaaaaaaaaaaaaaaaaaadc", L"(a|a)*c", SearchWholeWord},
    };
    for (const auto& c : cases)
    {
        CCrystalTextBuffer buffer;
        buffer.InitEmpty();
        std::wstring text;
        for (int i = 0; i < 2000; ++i)
            text += std::wstring(c.line) + L"\r\n";
        int endLine = 0, endChar = 0;
        buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);
        const int last = buffer.GetLineCount() - 1;
        const POINT textEnd{buffer.GetLineLength(last), last};
        const POINT start = (c.flags & SearchBackward) ? textEnd : POINT{0, 0};
        POINT foundBegin{}, foundEnd{};
        const Clock::time_point began = Clock::now();
        const BOOL found = buffer.FindText(c.pattern, start, POINT{0, 0}, textEnd, c.flags | SearchRegExp, FALSE,
                                           &foundBegin, &foundEnd);
        const double seconds = SecondsSince(began);
        const CRegExHelper<CTextBufferIterator>& helper = GetTextRegExHelper();
        std::printf("%s: %.3f s\n", c.name, seconds);
        std::printf("%s_steps: %lld steps\n", c.name, static_cast<long long>(helper.GetStepsTaken()));
        std::printf("%s_budget: %lld steps\n", c.name,
                    static_cast<long long>(RegExSearchBudget(buffer.GetTextLength())));
        std::printf("%s_result: %s\n", c.name, found ? "found" : (helper.GaveUp() ? "gave up" : "not found"));
    }
}
}

int main()
{
    const int lineCount = 1000000;
    const int edits = 100000;
    size_t characters = 0;
    const std::wstring source = MakeSource(lineCount, characters);
    const size_t fileBytes = source.size(); // one byte per character: the text is ASCII
    std::printf("lines: %d lines\n", lineCount);
    PrintFigure("text_size", fileBytes / 1e6, "MB");

    CCrystalTextBuffer buffer;
    buffer.InitEmpty(LineEndCrLf);
    int endLine = 0, endChar = 0;
    auto start = Clock::now();
    buffer.InsertText(nullptr, 0, 0, source.c_str(), endLine, endChar, EditActionPaste);
    PrintFigure("insert_as_one_text", SecondsSince(start), "s");
    if (buffer.GetLineCount() != lineCount)
        std::printf("error: %d lines after the insertion\n", buffer.GetLineCount());

    const double overhead = (static_cast<double>(buffer.GetLineStorageBytes()) -
                             static_cast<double>(characters) * sizeof(wchar_t)) / lineCount;
    PrintFigure("line_storage_overhead_pasted", overhead, "bytes/line");
    {
        // The same text loaded from a file, as a document loads it.
        wchar_t tempFolder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, tempFolder);
        const std::wstring loadPath = std::wstring(tempFolder) + L"buffer_bench_load.txt";
        if (WriteFileBytes(loadPath, std::string(source.begin(), source.end())))
        {
            CCrystalTextBuffer loaded;
            start = Clock::now();
            const BOOL ok = loaded.LoadFromFile(loadPath.c_str(), FALSE);
            PrintFigure("load_from_file", SecondsSince(start), "s");
            if (!ok || loaded.GetLineCount() != lineCount)
                std::printf("error: %d lines after loading the file\n", loaded.GetLineCount());
            const double loadedOverhead = (static_cast<double>(loaded.GetLineStorageBytes()) -
                                           static_cast<double>(characters) * sizeof(wchar_t)) / lineCount;
            std::printf("line_storage_overhead_loaded: %.3f bytes/line (goal <= 40)\n", loadedOverhead);
            ::DeleteFileW(loadPath.c_str());
        }
    }

    // The same edits on a buffer a tenth the size show whether an edit's cost grows with the
    // buffer. Edits anywhere also meet the processor's caches, which a large buffer outgrows;
    // edits within its first 10,000 lines (where inserting a line moves the most behind it)
    // show the cost of the storage alone.
    const int window = 10000;
    {
        size_t smallCharacters = 0;
        CCrystalTextBuffer small;
        small.InitEmpty(LineEndCrLf);
        small.InsertText(nullptr, 0, 0, MakeSource(lineCount / 10, smallCharacters).c_str(), endLine, endChar,
                         EditActionPaste);
        PrintFigure("random_edit_100k_lines", RandomEdits(small, edits, lineCount).editSeconds / edits * 1e6,
                    "us/edit");
        PrintFigure("local_edit_100k_lines", RandomEdits(small, edits, window).editSeconds / edits * 1e6, "us/edit");
    }
    const EditFigures figures = RandomEdits(buffer, edits, lineCount);
    PrintFigure("random_edits", figures.editSeconds, "s");
    PrintFigure("random_edit_1m_lines", figures.editSeconds / edits * 1e6, "us/edit");
    PrintFigure("undo_all_edits", figures.undoSeconds, "s");
    if (!figures.restored)
        std::printf("error: undo did not restore the text\n");
    PrintFigure("local_edit_1m_lines", RandomEdits(buffer, edits, window).editSeconds / edits * 1e6, "us/edit");

    const int last = buffer.GetLineCount() - 1;
    const POINT textEnd{buffer.GetLineLength(last), last};
    POINT foundBegin{-1, -1}, foundEnd{-1, -1};
    const double plainSeconds = BestOfThree([&] {
        buffer.FindText(kNeedleSearched, POINT{0, 0}, POINT{0, 0}, textEnd, 0, FALSE, &foundBegin, &foundEnd);
    });
    if (foundBegin.y != last)
        std::printf("error: plain find did not find the word on the last line\n");
    PrintFigure("plain_find", plainSeconds, "s");
    PrintFigure("plain_find_speed", fileBytes / 1e6 / plainSeconds, "MB/s");

    foundBegin = POINT{-1, -1};
    const double regExpSeconds = BestOfThree([&] {
        buffer.FindText(kNeedleRegExp, POINT{0, 0}, POINT{0, 0}, textEnd, SearchRegExp, FALSE, &foundBegin,
                        &foundEnd);
    });
    if (foundBegin.y != last)
        std::printf("error: regular-expression find did not find the word on the last line\n");
    PrintFigure("regexp_find", regExpSeconds, "s");
    PrintFigure("regexp_find_speed", fileBytes / 1e6 / regExpSeconds, "MB/s");
    RunawayFigures();

    // grep reads the same text as a file.
    wchar_t tempFolder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempFolder);
    const std::wstring folder(tempFolder);
    const std::wstring textPath = folder + L"buffer_bench_source.txt";
    std::string bytes(source.begin(), source.end());
    UnixNameFunction toUnix = FindUnixNameFunction();
    if (!toUnix || !WriteFileBytes(textPath, bytes))
    {
        std::printf("grep: not run (needs Wine to start it)\n");
        return 0;
    }
    bytes.clear();
    bytes.shrink_to_fit();
    const std::string textUnix = UnixName(toUnix, textPath);
    const double grepPlain = TimeGrep(folder, textUnix, std::string("-c -i -F ") + "xyzzyneedle42");
    const double grepRegExp = TimeGrep(folder, textUnix, std::string("-c -i -E ") + "'xyzzyneedle[0-9]+'");
    ::DeleteFileW(textPath.c_str());
    if (grepPlain <= 0 || grepRegExp <= 0)
    {
        std::printf("grep: could not be timed\n");
        return 0;
    }
    PrintFigure("grep_plain_find", grepPlain, "s");
    PrintFigure("grep_plain_find_speed", fileBytes / 1e6 / grepPlain, "MB/s");
    PrintFigure("plain_find_time_to_grep", plainSeconds / grepPlain, "x");
    PrintFigure("grep_regexp_find", grepRegExp, "s");
    PrintFigure("regexp_find_time_to_grep", regExpSeconds / grepRegExp, "x");
    return 0;
}
