#include "console/ToolCommandLine.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

namespace
{
using std::wstring;

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// The blanks between a program's arguments.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// cmd.exe's characters that, outside its quotes, join commands, redirect, group or escape.
bool IsShellSpecial(wchar_t c)
{
    return c != L'\0' && wcschr(L"^&|<>()", c) != nullptr;
}

// Those that end one command and start the next one or a redirection.
bool IsShellOperator(wchar_t c)
{
    return c != L'\0' && wcschr(L"&|<>", c) != nullptr;
}

// Characters at which cmd.exe splits words or which it reads specially: an argument holding
// one is quoted on its way through cmd.exe, so that a batch file's %1 or a command's own
// reading still takes it whole.
bool WantsQuotesForShell(wchar_t c)
{
    return c != L'\0' && wcschr(L",;=@^&|<>()!", c) != nullptr;
}

// Calls onText for each character of the user's text and onValue for each reference whose
// variable is set; FALSE as soon as onValue answers FALSE.
template <typename OnText, typename OnValue>
BOOL WalkReferences(const CString& text, const ToolVariableLookup& lookup, OnText onText, OnValue onValue)
{
    const int length = text.GetLength();
    int i = 0;
    while (i < length)
    {
        if (text[i] == L'%')
        {
            int end = i + 1;
            while (end < length && text[end] != L'%' && !IsLineBreak(text[end]))
                ++end;
            CString value;
            if (end < length && text[end] == L'%' && end > i + 1)
            {
                const CString name = text.Mid(i + 1, end - i - 1);
                if (lookup(name, value))
                {
                    if (!onValue(name, value))
                        return FALSE;
                    i = end + 1;
                    continue;
                }
            }
            // Not a set variable: the % stays, and the closing one may open the next.
        }
        onText(text[i]);
        ++i;
    }
    return TRUE;
}

// --- The user's text, each reference to a set variable one cell that stands for its value.

struct SCell
{
    wchar_t ch = L'\0';
    int value = -1; // >= 0: the value of that reference stands here
};

struct SValue
{
    CString name;
    wstring text;
};

struct STemplate
{
    std::vector<SCell> cells;
    std::vector<SValue> values;

    int Size() const { return static_cast<int>(cells.size()); }
    bool IsChar(int i, wchar_t c) const { return i >= 0 && i < Size() && cells[i].value < 0 && cells[i].ch == c; }
};

STemplate ReadTemplate(const CString& text, const ToolVariableLookup& lookup)
{
    STemplate t;
    WalkReferences(
        text, lookup, [&t](wchar_t c) { t.cells.push_back({c, -1}); },
        [&t](const CString& name, const CString& value) {
            t.cells.push_back({L'\0', static_cast<int>(t.values.size())});
            t.values.push_back({name, value.Str()});
            return TRUE;
        });
    return t;
}

std::vector<int> AllCells(const STemplate& t)
{
    std::vector<int> cells(t.cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<int>(i);
    return cells;
}

// --- How one cmd.exe reads the cells it is given (template positions, in order).

struct SShellReading
{
    std::vector<char> insideAt; // per template position and the end: inside cmd.exe's quotes
                                // before the first cell it reads from there on
    int lastRead = -1;          // the last template position it reads
    std::vector<std::vector<int>> commands; // the cells that reach each command it runs
    bool bDelayedExpansion = false;
};

// Its quotes turn over at every double quote it does not take as escaped; outside them a
// caret escapes the next cell and & | < > end a command. carets marks what it takes away.
SShellReading ReadAsShell(const STemplate& t, const std::vector<int>& input, std::vector<char>& carets)
{
    const int size = t.Size();
    SShellReading reading;
    reading.commands.emplace_back();
    std::vector<char> read(size, 0);
    std::vector<char> before(size, 0);
    bool inside = false;
    bool escaped = false;
    for (int i : input)
    {
        read[i] = 1;
        before[i] = inside;
        reading.lastRead = i;
        const SCell& cell = t.cells[i];
        if (cell.value < 0 && !escaped)
        {
            if (cell.ch == L'"')
                inside = !inside;
            else if (!inside && cell.ch == L'^')
            {
                escaped = true;
                carets[i] = 1;
                continue;
            }
            else if (!inside && IsShellOperator(cell.ch))
            {
                reading.commands.emplace_back();
                continue;
            }
        }
        escaped = false;
        reading.commands.back().push_back(i);
    }
    reading.insideAt.assign(size + 1, inside);
    for (int i = size - 1; i >= 0; --i)
        reading.insideAt[i] = read[i] ? before[i] : reading.insideAt[i + 1];
    return reading;
}

// --- How the program splits its part of the line.

struct SArgument
{
    std::vector<SCell> content; // characters and values, as the program receives them
    int first = -1;             // template positions of its first and last cells
    int last = -1;
    bool bHasValue = false;
};

// CommandLineToArgvW's rules for the arguments after the program's name: 2n backslashes and
// a double quote give n backslashes and turn the quotes over, 2n + 1 give n and a quote,
// other backslashes stand for themselves, and "" inside quotes gives a quote and ends them.
std::vector<SArgument> SplitArguments(const STemplate& t, const std::vector<int>& input)
{
    std::vector<SArgument> arguments;
    SArgument current;
    bool inArgument = false;
    bool inQuotes = false;
    int backslashes = 0;
    auto add = [&current](wchar_t c) { current.content.push_back({c, -1}); };
    auto flush = [&] {
        for (; backslashes > 0; --backslashes)
            add(L'\\');
    };
    auto touch = [&](int i) {
        if (!inArgument)
            current.first = i;
        inArgument = true;
        current.last = i;
    };
    for (size_t k = 0; k < input.size(); ++k)
    {
        const int i = input[k];
        const SCell& cell = t.cells[i];
        if (cell.value >= 0)
        {
            touch(i);
            flush();
            current.content.push_back(cell);
            current.bHasValue = true;
            continue;
        }
        const wchar_t c = cell.ch;
        if (c == L'\\')
        {
            touch(i);
            ++backslashes;
            continue;
        }
        if (c == L'"')
        {
            touch(i);
            const bool escaped = backslashes % 2 == 1;
            backslashes /= 2;
            flush();
            if (escaped)
                add(L'"');
            else if (inQuotes && k + 1 < input.size() && t.IsChar(input[k + 1], L'"'))
            {
                add(L'"');
                touch(input[++k]);
                inQuotes = false;
            }
            else
                inQuotes = !inQuotes;
            continue;
        }
        if (IsBlank(c) && !inQuotes)
        {
            flush();
            if (inArgument)
                arguments.push_back(std::move(current));
            current = SArgument();
            inArgument = false;
            continue;
        }
        touch(i);
        flush();
        add(c);
    }
    flush();
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

// --- Writing an argument anew.

// One character of the written argument.
struct SUnit
{
    wchar_t ch = L'\0';
    bool bQuote = false; // a double quote: cmd.exe turns its own quotes over at each
    int value = -1;      // the value it comes from, -1 for the user's text
};

// The argument as the program will read it back: in double quotes when it holds a blank or
// is empty (through cmd.exe also when it holds a character cmd.exe reads specially, and
// always around a value's percent sign), a double quote escaped with a backslash, and the
// backslashes before a double quote doubled. Through cmd.exe a value's percent sign is
// closed into quotes of its own ("%"): a double quote is no part of a variable's name, so
// cmd.exe never takes it as the start of one, and the program reads the quotes as nothing.
std::vector<SUnit> WriteArgument(const STemplate& t, const SArgument& argument, bool bThroughShell)
{
    std::vector<SUnit> chars;
    for (const SCell& cell : argument.content)
    {
        if (cell.value < 0)
            chars.push_back({cell.ch, false, -1});
        else
            for (wchar_t c : t.values[cell.value].text)
                chars.push_back({c, false, cell.value});
    }
    bool bQuoted = chars.empty();
    for (const SUnit& c : chars)
        bQuoted = bQuoted || IsBlank(c.ch) ||
                  (bThroughShell && (WantsQuotesForShell(c.ch) || (c.ch == L'%' && c.value >= 0)));

    std::vector<SUnit> units;
    auto quote = [&units](int value) { units.push_back({L'"', true, value}); };
    auto backslashes = [&units](int count) {
        for (int n = 0; n < count; ++n)
            units.push_back({L'\\', false, -1});
    };
    int pending = 0;
    if (bQuoted)
        quote(-1);
    for (const SUnit& c : chars)
    {
        if (c.ch == L'\\')
            ++pending;
        else if (c.ch == L'"')
        {
            backslashes(2 * pending + 1);
            units.push_back({L'"', true, c.value});
            pending = 0;
        }
        else if (bThroughShell && c.ch == L'%' && c.value >= 0)
        {
            backslashes(2 * pending);
            quote(c.value);
            units.push_back(c);
            quote(c.value);
            pending = 0;
        }
        else
        {
            backslashes(pending);
            units.push_back(c);
            pending = 0;
        }
    }
    backslashes(bQuoted ? 2 * pending : pending);
    if (bQuoted)
        quote(-1);
    return units;
}

// The units for a cmd.exe that reads them from the state `inside` (of its own quotes), such
// that it passes them on as they are and is left in the state `target` for the text that
// follows; false when no form does that.
//
// An argument cmd.exe passes to a program is written outside cmd.exe's quotes from end to end:
// each of its double quotes written ^", which cmd.exe passes on without turning its quotes
// over, and each character special to it after a caret. Only a quote met inside cmd.exe's
// quotes (the first, when the text before left them open) turns them over, and the last one
// does when the text after needs them open. Without quotes of its own the argument is given
// a pair the program reads as nothing, of which cmd.exe counts one.
//
// A word cmd.exe reads itself (a command's name, a redirection's file) is kept inside its
// quotes instead: every double quote turns them over, special characters get carets only where
// they fall outside, and one quote met outside is written ^" when the state must come out
// the other way.
bool EscapeForShell(const std::vector<SUnit>& units, bool inside, bool target, bool bShellWord, wstring& out)
{
    std::vector<int> quotes;
    for (int i = 0; i < static_cast<int>(units.size()); ++i)
        if (units[i].bQuote)
            quotes.push_back(i);
    auto write = [&](auto turnsOver) {
        out.clear();
        bool state = inside;
        if (quotes.empty() && state != target)
        {
            out += state ? L"\"^\"" : L"^\"\"";
            state = target;
        }
        for (int i = 0; i < static_cast<int>(units.size()); ++i)
        {
            const SUnit& unit = units[i];
            if (unit.bQuote)
            {
                if (state || turnsOver(i))
                {
                    out += L'"';
                    state = !state;
                }
                else
                    out += L"^\"";
                continue;
            }
            if (!state && IsShellSpecial(unit.ch))
                out += L'^';
            out += unit.ch;
        }
        return state;
    };
    if (bShellWord)
    {
        if (write([](int) { return true; }) == target)
            return true;
        // The last quote met outside cmd.exe's quotes stays out of its count.
        int kept = -1;
        bool state = inside;
        for (int i : quotes)
        {
            if (!state)
                kept = i;
            state = !state;
        }
        return kept >= 0 && write([kept](int i) { return i != kept; }) == target;
    }
    if (inside && target && quotes.size() == 1)
    {
        // The one quote turns cmd.exe's quotes over as they were: first a pair the program
        // reads as nothing takes them out.
        const bool state = EscapeForShell(units, false, true, false, out);
        out.insert(0, L"\"^\"");
        return state;
    }
    const int last = quotes.empty() ? -1 : quotes.back();
    return write([last, target](int i) { return i == last && target; }) == target;
}

std::vector<SUnit> UnitsOf(const wstring& text)
{
    std::vector<SUnit> units;
    for (wchar_t c : text)
        units.push_back({c, c == L'"', -1});
    return units;
}

// Whether cmd.exe is inside its quotes at the end of the text.
bool EndsInsideShellQuotes(const wstring& text)
{
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (!inside && text[i] == L'^')
            ++i;
        else if (text[i] == L'"')
            inside = !inside;
    }
    return inside;
}

// What makes cmd.exe wait for a key after the command: its quotes closed right at the
// end where they are open, so that the program's line gains no blank.
const wchar_t* PauseAfter(const wstring& command)
{
    return EndsInsideShellQuotes(command) ? L"\"& pause" : L" & pause";
}

// --- Rewriting the arguments that hold values.

struct SReplacement
{
    int from = 0; // template positions [from, to)
    int to = 0;
    wstring text;
};

struct SRefused
{
    ToolValueRefusal why = ToolValueRefusal::None;
    int value = -1;
};

class CLineRewriter
{
public:
    explicit CLineRewriter(const STemplate& t) : m_t(t), m_carets(t.cells.size(), 0) {}

    SShellReading Read(const std::vector<int>& input, bool bDelayedExpansion)
    {
        SShellReading reading = ReadAsShell(m_t, input, m_carets);
        reading.bDelayedExpansion = bDelayedExpansion;
        return reading;
    }

    // Rewrites the arguments of one command that hold values; the command's cells reach the
    // program through the cmd.exe readings given, the one reading first first. bShellWord: the
    // first argument is read by the nearest cmd.exe itself (a command's name, a redirection's
    // file).
    bool RewriteCommand(const std::vector<int>& command, const std::vector<const SShellReading*>& shells,
                        int regionStart, bool bShellWord)
    {
        const std::vector<SArgument> arguments = SplitArguments(m_t, command);
        for (size_t n = 0; n < arguments.size(); ++n)
            if (arguments[n].bHasValue && !RewriteArgument(arguments[n], shells, regionStart, bShellWord && n == 0))
                return false;
        return true;
    }

    // The text of the given template positions with the rewritten arguments in place; a
    // value left outside every argument is refused.
    bool Compose(const std::vector<int>& cells, wstring& out)
    {
        std::sort(m_replacements.begin(), m_replacements.end(),
                  [](const SReplacement& a, const SReplacement& b) { return a.from < b.from; });
        size_t next = 0;
        bool bWritten = false;
        for (int i : cells)
        {
            for (; next < m_replacements.size() && m_replacements[next].to <= i; ++next)
                bWritten = false;
            if (next < m_replacements.size() && m_replacements[next].from <= i)
            {
                if (!bWritten)
                    out += m_replacements[next].text;
                bWritten = true;
                continue;
            }
            if (m_t.cells[i].value >= 0)
                return Refuse(ToolValueRefusal::Quoting, m_t.cells[i].value);
            out += m_t.cells[i].ch;
        }
        return true;
    }

    bool Refuse(ToolValueRefusal why, int value)
    {
        m_refused = {why, value};
        return false;
    }
    const SRefused& Refused() const { return m_refused; }

private:
    bool RewriteArgument(const SArgument& argument, const std::vector<const SShellReading*>& shells, int regionStart,
                         bool bShellWord)
    {
        const std::vector<SUnit> units = WriteArgument(m_t, argument, !shells.empty());
        for (const SUnit& unit : units)
        {
            if (unit.value < 0 || shells.empty())
                continue;
            if (IsLineBreak(unit.ch))
                return Refuse(ToolValueRefusal::LineBreak, unit.value);
            // A batch file's %* is read a second time by some command interpreters (it is
            // not on Windows, it is under Wine): no one form of a percent sign holds for both.
            if (unit.ch == L'%' && shells.size() > 1)
                return Refuse(ToolValueRefusal::Percent, unit.value);
            for (const SShellReading* shell : shells)
                if (shell->bDelayedExpansion && (unit.ch == L'!' || unit.ch == L'^'))
                    return Refuse(ToolValueRefusal::DelayedExpansion, unit.value);
        }

        // The carets before it that escape its first cell go with it.
        int from = argument.first;
        while (from > regionStart && m_carets[from - 1])
            --from;
        const int to = argument.last + 1;

        // Written for the program, then for each cmd.exe from the one nearest to it.
        wstring text;
        for (const SUnit& unit : units)
            text += unit.ch;
        for (auto shell = shells.rbegin(); shell != shells.rend(); ++shell)
        {
            const SShellReading& reading = **shell;
            // Where nothing of this reading follows, cmd.exe had best end outside its quotes:
            // an "& pause" may follow.
            const bool target = to <= reading.lastRead ? reading.insideAt[to] != 0 : false;
            wstring escaped;
            const std::vector<SUnit> written = shell == shells.rbegin() ? units : UnitsOf(text);
            const bool bWord = bShellWord && shell == shells.rbegin();
            if (!EscapeForShell(written, reading.insideAt[from] != 0, target, bWord, escaped))
                return Refuse(ToolValueRefusal::Quoting, FirstValue(argument));
            text = std::move(escaped);
        }
        m_replacements.push_back({from, to, std::move(text)});
        return true;
    }

    static int FirstValue(const SArgument& argument)
    {
        for (const SCell& cell : argument.content)
            if (cell.value >= 0)
                return cell.value;
        return -1;
    }

    const STemplate& m_t;
    std::vector<char> m_carets;
    std::vector<SReplacement> m_replacements; // in the order of the text
    SRefused m_refused;
};

// The first value in [from, to) of the template, -1 when none.
int ValueIn(const STemplate& t, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (t.cells[i].value >= 0)
            return t.cells[i].value;
    return -1;
}

// --- The routes.

// The program's path, which CreateProcessW and cmd.exe take in double quotes of its own.
bool WriteProgram(const SToolLineSpec& spec, const ToolVariableLookup& lookup, wstring& out, CString& badVariable,
                  ToolValueRefusal& why)
{
    const STemplate t = ReadTemplate(spec.program, lookup);
    const bool bThroughShell = spec.route == ToolLineRoute::Shell || spec.route == ToolLineRoute::ShellBatch;
    wstring path;
    for (const SCell& cell : t.cells)
    {
        if (cell.value < 0)
        {
            if (cell.ch != L'"') // quotes the user typed around the path
                path += cell.ch;
            continue;
        }
        for (wchar_t c : t.values[cell.value].text)
        {
            why = c == L'"'                        ? ToolValueRefusal::QuoteInProgram
                  : IsLineBreak(c)                 ? ToolValueRefusal::LineBreak
                  : bThroughShell && c == L'%'     ? ToolValueRefusal::Percent
                                                   : ToolValueRefusal::None;
            if (why != ToolValueRefusal::None)
            {
                badVariable = t.values[cell.value].name;
                return false;
            }
        }
        path += t.values[cell.value].text;
    }
    out = L"\"" + path + L"\"";
    return true;
}

// The parameters read by the program alone, or by the given cmd.exe readings first.
bool WriteThroughShells(const STemplate& t, ToolLineRoute route, wstring& out, SRefused& refused)
{
    CLineRewriter rewriter(t);
    const std::vector<int> all = AllCells(t);
    bool ok = true;
    if (route == ToolLineRoute::Direct)
        ok = rewriter.RewriteCommand(all, {}, 0, false);
    else
    {
        // Our own cmd.exe runs with delayed expansion off.
        const SShellReading first = rewriter.Read(all, false);
        SShellReading batch;
        if (route == ToolLineRoute::ShellBatch)
            batch = rewriter.Read(first.commands.front(), false);
        for (size_t n = 0; ok && n < first.commands.size(); ++n)
        {
            if (n == 0 && route == ToolLineRoute::ShellBatch)
            {
                // The batch file's line reads its arguments once more, as a command line of its own.
                for (size_t m = 0; ok && m < batch.commands.size(); ++m)
                    ok = rewriter.RewriteCommand(batch.commands[m], {&first, &batch}, 0, m > 0);
            }
            else
                ok = rewriter.RewriteCommand(first.commands[n], {&first}, 0, n > 0);
        }
    }
    if (ok)
        ok = rewriter.Compose(all, out);
    refused = rewriter.Refused();
    return ok;
}

// Without /s, cmd.exe keeps the quotes of a command that starts with one when the command
// holds exactly two, with a blank and no special character between them, and an existing
// program's name there; it is judged on the user's text with the values in their places.
bool KeepsItsQuotes(const STemplate& t, int commandStart)
{
    wstring text;
    for (int i = commandStart; i < t.Size(); ++i)
        text += t.cells[i].value < 0 ? wstring(1, t.cells[i].ch) : t.values[t.cells[i].value].text;
    const size_t close = text.find(L'"', 1);
    if (close == wstring::npos || text.find(L'"', close + 1) != wstring::npos)
        return false;
    const wstring name = text.substr(1, close - 1);
    if (name.find_first_of(L"&<>()@^|") != wstring::npos || name.find_first_of(L" \t") == wstring::npos)
        return false;
    for (const wchar_t* extension : {L"", L".exe", L".com", L".bat", L".cmd"})
    {
        const DWORD attributes = ::GetFileAttributesW((name + extension).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
    }
    return false;
}

// cmd.exe as the tool's program: its switches up to /c or /k, then the command it runs.
// The command's first double quote and the line's last one are taken away by cmd.exe when
// the command starts with one (always with /s; without it unless the command is one
// program's quoted path and more): the command is read as cmd.exe reads it, written anew, and
// put in quotes of its own whenever it starts with one, which cmd.exe takes away again.
bool WriteForUsersShell(const STemplate& t, const SToolLineSpec& spec, wstring& out, SRefused& refused)
{
    const int size = t.Size();
    bool bDelayed = spec.bDelayedExpansion != FALSE;
    int start = -1;
    bool bKeepsRunning = false;
    bool bStrips = false; // /s
    auto letterAt = [&t](int i) { return t.cells[i].value < 0 ? static_cast<wchar_t>(towlower(t.cells[i].ch)) : L'\0'; };
    for (int i = 0; i + 1 < size && start < 0; ++i)
    {
        if (!t.IsChar(i, L'/'))
            continue;
        const wchar_t letter = letterAt(i + 1);
        if (letter == L'c' || letter == L'k')
        {
            start = i + 2;
            bKeepsRunning = letter == L'k';
        }
        else if (letter == L's')
            bStrips = true;
        else if (letter == L'v') // /v and /v:on switch delayed expansion on, /v:off off
            bDelayed = !(i + 4 < size && t.IsChar(i + 2, L':') && letterAt(i + 3) == L'o' && letterAt(i + 4) == L'f');
    }
    const int switchesEnd = start < 0 ? size : start;
    if (const int value = ValueIn(t, 0, switchesEnd); value >= 0)
    {
        refused = {ToolValueRefusal::AmongSwitches, value};
        return false;
    }
    CLineRewriter rewriter(t);
    std::vector<int> switches;
    for (int i = 0; i < switchesEnd; ++i)
        switches.push_back(i);
    int commandStart = switchesEnd;
    while (commandStart < size && t.cells[commandStart].value < 0 && IsBlank(t.cells[commandStart].ch))
        switches.push_back(commandStart++);
    rewriter.Compose(switches, out);
    if (start < 0)
        return true;

    const bool bStripped = t.IsChar(commandStart, L'"') && (bStrips || !KeepsItsQuotes(t, commandStart));
    int lastQuote = -1;
    for (int i = commandStart; bStripped && i < size; ++i)
        if (t.IsChar(i, L'"'))
            lastQuote = i;
    std::vector<int> command;
    for (int i = commandStart; i < size; ++i)
        if (!bStripped || (i != commandStart && i != lastQuote))
            command.push_back(i);

    const SShellReading reading = rewriter.Read(command, bDelayed);
    for (const std::vector<int>& part : reading.commands)
        if (!rewriter.RewriteCommand(part, {&reading}, commandStart, true))
        {
            refused = rewriter.Refused();
            return false;
        }
    wstring text;
    if (!rewriter.Compose(command, text))
    {
        refused = rewriter.Refused();
        return false;
    }
    if (spec.bPause && !bKeepsRunning)
        text += PauseAfter(text);
    out += bStripped || (!text.empty() && text[0] == L'"') ? L"\"" + text + L"\"" : text;
    return true;
}
} // namespace

BOOL LookUpEnvironmentVariable(const CString& name, CString& value)
{
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return FALSE;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD got = ::GetEnvironmentVariableW(name, buffer.data(), needed + 1);
    if (got == 0 || got > needed)
        return FALSE;
    value = CString(buffer.data(), static_cast<int>(got));
    return TRUE;
}

BOOL BuildToolCommandLine(const SToolLineSpec& spec, const ToolVariableLookup& lookup, SToolLine& line)
{
    line = SToolLine();
    wstring program;
    if (!WriteProgram(spec, lookup, program, line.badVariable, line.refusal))
        return FALSE;
    const STemplate parameters = ReadTemplate(spec.parameters, lookup);
    wstring text;
    SRefused refused;
    const bool ok = spec.route == ToolLineRoute::UsersShell ? WriteForUsersShell(parameters, spec, text, refused)
                                                            : WriteThroughShells(parameters, spec.route, text, refused);
    if (!ok)
    {
        line.refusal = refused.why;
        line.badVariable = refused.value >= 0 ? parameters.values[refused.value].name : CString();
        return FALSE;
    }
    wstring result = program + L" " + text;
    if (spec.route == ToolLineRoute::Shell || spec.route == ToolLineRoute::ShellBatch)
    {
        if (spec.bPause)
            result += PauseAfter(result);
        // /d: no AutoRun commands; /v:off: no delayed expansion; /s: the outer quotes go.
        result = L"\"" + wstring(spec.shell.GetString()) + L"\" /d /v:off /s /c \"" + result + L"\"";
    }
    line.commandLine = CString(result);
    return TRUE;
}

CString ExpandToolText(const CString& text, const ToolVariableLookup& lookup)
{
    CString out;
    WalkReferences(
        text, lookup, [&out](wchar_t c) { out += c; },
        [&out](const CString&, const CString& value) {
            out += value;
            return TRUE;
        });
    return out;
}

CString ReferenceToInsert(const CString& textBeforeCaret, const CString& textAfterCaret, const CString& reference)
{
    // The program's quotes at the caret, by the rules it splits its arguments with.
    bool inQuotes = false;
    int backslashes = 0;
    const int length = textBeforeCaret.GetLength();
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = textBeforeCaret[i];
        if (c == L'"' && backslashes % 2 == 0)
        {
            if (inQuotes && i + 1 < length && textBeforeCaret[i + 1] == L'"')
            {
                ++i;
                inQuotes = false;
            }
            else
                inQuotes = !inQuotes;
        }
        backslashes = c == L'\\' ? backslashes + 1 : 0;
    }
    // Quotes of its own right after or before another double quote would make "" of them.
    const bool bTouchesQuote = (length > 0 && textBeforeCaret[length - 1] == L'"') ||
                               (textAfterCaret.GetLength() > 0 && textAfterCaret[0] == L'"');
    return inQuotes || bTouchesQuote ? reference : L"\"" + reference + L"\"";
}

BOOL IsBatchFile(LPCWSTR path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    if (!dot || wcschr(dot, L'\\'))
        return FALSE;
    return _wcsicmp(dot, L".bat") == 0 || _wcsicmp(dot, L".cmd") == 0;
}

BOOL IsCommandShell(LPCWSTR path)
{
    if (!path)
        return FALSE;
    const wchar_t* name = wcsrchr(path, L'\\');
    name = name ? name + 1 : path;
    if (const wchar_t* slash = wcsrchr(name, L'/'))
        name = slash + 1;
    return _wcsicmp(name, L"cmd.exe") == 0 || _wcsicmp(name, L"cmd") == 0;
}
