#include "editor/search/RegExWorkLimit.h"

#include "editor/search/RegExAnalysis.h"

#include "core/StringHelpers.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <utility>

namespace
{
// Patterns whose factor lets most lines through cost more to look for than they save.
constexpr int kMaxAnchorWeight = 40;
constexpr size_t kMaxFactorLength = 8;

bool IsLineEnd(unsigned c)
{
    return c == L'\n' || c == L'\r';
}

// What one class or class escape matches, tried out with the engine: its ASCII members and
// whether it takes a line-end character. Non-ASCII members are not tried: any may belong.
struct SClassFacts
{
    bool valid = false;
    bool takesLineEnd = false;
    SRegExCharSet set;
};

SClassFacts TryClass(const std::wstring& text, bool ignoreCase)
{
    static std::map<std::pair<std::wstring, bool>, SClassFacts> cache;
    const auto key = std::make_pair(text, ignoreCase);
    const auto known = cache.find(key);
    if (known != cache.end())
        return known->second;
    SClassFacts facts;
    try
    {
        auto options = boost::regex_constants::perl | boost::regex_constants::no_except | boost::regex_constants::no_mod_s;
        if (ignoreCase)
            options |= boost::regex_constants::icase;
        const boost::wregex expression(text, options);
        if (expression.status() == 0)
        {
            facts.valid = true;
            wchar_t one[2] = {0, 0};
            for (wchar_t c = 0; c < 128; ++c)
            {
                one[0] = c;
                if (boost::regex_match(one, one + 1, expression))
                    facts.set.Add(c);
            }
            facts.takesLineEnd = facts.set.Contains(L'\n') || facts.set.Contains(L'\r');
            facts.set.anyOther = true;
        }
    }
    catch (const std::exception&)
    {
        facts.valid = false;
    }
    if (cache.size() < 256)
        cache.emplace(key, facts);
    return facts;
}

SRegExCharSet LiteralSet(wchar_t c, bool ignoreCase)
{
    SRegExCharSet set;
    if (!ignoreCase)
    {
        set.Add(c);
        return set;
    }
    // Folded as the engine folds a literal; characters from 128 on are not tried.
    static const boost::wregex::traits_type traits;
    const wchar_t folded = traits.translate_nocase(c);
    for (wchar_t a = 0; a < 128; ++a)
        if (traits.translate_nocase(a) == folded)
            set.Add(a);
    set.anyOther = true;
    return set;
}

struct SItem
{
    enum Kind
    {
        Set,       // one character of the set
        ZeroWidth, // an anchor or a look-around
        Other,     // a group or a back-reference: text of the line, not known
    } kind = Other;
    // Which zero-width item: only "^" and "\b" are told apart (and only when not repeated).
    enum Anchor
    {
        NoAnchor,
        LineStart,
        WordBoundary,
    } anchor = NoAnchor;
    SRegExCharSet set;
    int min = 1;
    int max = 1;        // -1: no limit
    bool lazy = false;  // the repeat takes as few as it can
    bool exact = true;  // the set is exactly what the engine takes of ASCII characters
};

struct SSequence
{
    std::vector<SItem> items;
    bool alternation = false;
    bool repeatsOrAlternates = false; // at any depth
};

class CParser
{
public:
    CParser(const std::wstring& pattern) : m_p(pattern), m_n(pattern.size()) {}

    bool unsafe = false;
    bool runaway = false;

    // Items up to an unmatched ")" (not taken) or the end.
    SSequence ParseSequence(bool ignoreCase)
    {
        SSequence seq;
        while (!unsafe && m_pos < m_n && m_p[m_pos] != L')')
        {
            const wchar_t c = m_p[m_pos];
            if (c == L'|')
            {
                seq.alternation = seq.repeatsOrAlternates = true;
                ++m_pos;
                continue;
            }
            if (c == L'\\' && m_pos + 1 < m_n && m_p[m_pos + 1] == L'Q')
            {
                ParseQuote(seq, ignoreCase);
                continue;
            }
            SItem item;
            bool nested = false;
            bool nothing = false;
            ParseAtom(item, ignoreCase, nested, nothing);
            if (unsafe || nothing)
                continue;
            ParseQuantifier(item);
            if (nested)
                seq.repeatsOrAlternates = true;
            if (item.max != 1)
            {
                seq.repeatsOrAlternates = true;
                if (nested && item.kind == SItem::Other)
                    runaway = true;
            }
            seq.items.push_back(std::move(item));
        }
        return seq;
    }

    bool AtEnd() const { return m_pos >= m_n; }

private:
    void Unsafe() { unsafe = true; }

    void ParseQuote(SSequence& seq, bool ignoreCase)
    {
        const size_t first = seq.items.size();
        m_pos += 2;
        size_t end = m_p.find(L"\\E", m_pos);
        if (end == std::wstring::npos)
            end = m_n;
        for (; m_pos < end; ++m_pos)
        {
            if (IsLineEnd(m_p[m_pos]))
            {
                Unsafe();
                return;
            }
            SItem item;
            item.kind = SItem::Set;
            item.set = LiteralSet(m_p[m_pos], ignoreCase);
            seq.items.push_back(std::move(item));
        }
        m_pos = end == m_n ? m_n : end + 2;
        // A quantifier after \E: whether it repeats the last character or the quote is the
        // engine's business; none of the quoted characters is then counted on.
        SItem repeated;
        ParseQuantifier(repeated);
        if (repeated.min != 1 || repeated.max != 1)
        {
            seq.repeatsOrAlternates = true;
            for (size_t i = first; i < seq.items.size(); ++i)
                seq.items[i].kind = SItem::Other;
        }
    }

    void ParseQuantifier(SItem& item)
    {
        if (m_pos >= m_n)
            return;
        int min = 1, max = 1;
        const wchar_t c = m_p[m_pos];
        if (c == L'*')
            min = 0, max = -1, ++m_pos;
        else if (c == L'+')
            min = 1, max = -1, ++m_pos;
        else if (c == L'?')
            min = 0, max = 1, ++m_pos;
        else if (c == L'{')
        {
            size_t i = m_pos + 1;
            const size_t digitsStart = i;
            long long a = 0, b = -1;
            while (i < m_n && iswdigit(m_p[i]) && i - digitsStart < 6)
                a = a * 10 + (m_p[i++] - L'0');
            if (i == digitsStart || i >= m_n)
                return; // not a quantifier: a "{" of the text
            if (m_p[i] == L'}')
                b = a;
            else if (m_p[i] == L',')
            {
                ++i;
                const size_t secondStart = i;
                long long second = 0;
                while (i < m_n && iswdigit(m_p[i]) && i - secondStart < 6)
                    second = second * 10 + (m_p[i++] - L'0');
                if (i >= m_n || m_p[i] != L'}')
                    return;
                b = i == secondStart ? -1 : second;
            }
            else
                return;
            m_pos = i + 1;
            min = static_cast<int>(a);
            max = b < 0 ? -1 : static_cast<int>(b);
        }
        else
            return;
        bool lazy = false;
        if (m_pos < m_n && (m_p[m_pos] == L'?' || m_p[m_pos] == L'+'))
            lazy = m_p[m_pos++] == L'?';
        if (item.kind == SItem::ZeroWidth)
        {
            item.anchor = SItem::NoAnchor; // a repeated assertion may be passed over
            return;
        }
        item.min = min;
        item.max = max;
        item.lazy = lazy;
    }

    void ParseClass(SItem& item, size_t begin, size_t end, bool ignoreCase)
    {
        const SClassFacts facts = TryClass(m_p.substr(begin, end - begin), ignoreCase);
        if (!facts.valid || facts.takesLineEnd)
        {
            Unsafe();
            return;
        }
        item.kind = SItem::Set;
        item.set = facts.set;
        // A collating element ("[[.ch.]]") may take more than one character.
        item.exact = m_p.substr(begin, end - begin).find(L"[.") == std::wstring::npos;
    }

    void Literal(SItem& item, unsigned value, bool ignoreCase)
    {
        if (IsLineEnd(value) || value > 0xFFFF)
        {
            Unsafe();
            return;
        }
        item.kind = SItem::Set;
        item.set = LiteralSet(static_cast<wchar_t>(value), ignoreCase);
    }

    // The group after "(", up to and with its ")"; its items are not needed, only whether
    // it repeats or alternates inside.
    void ParseGroup(SItem& item, bool ignoreCase, bool lookAround, bool& nested)
    {
        const SSequence inner = ParseSequence(ignoreCase);
        if (unsafe)
            return;
        if (m_pos >= m_n || m_p[m_pos] != L')')
        {
            Unsafe();
            return;
        }
        ++m_pos;
        nested = inner.repeatsOrAlternates;
        item.kind = lookAround ? SItem::ZeroWidth : SItem::Other;
    }

    // Inline options: only "i" and "-i" are known; "(?i)" changes the rest of the group.
    bool ParseOptions(bool& ignoreCase, bool& scoped)
    {
        bool on = true;
        bool value = ignoreCase;
        for (; m_pos < m_n; ++m_pos)
        {
            const wchar_t c = m_p[m_pos];
            if (c == L'-')
                on = false;
            else if (c == L'i')
                value = on;
            else if (c == L')' || c == L':')
            {
                scoped = c == L':';
                ++m_pos;
                ignoreCase = value;
                return true;
            }
            else
                return false;
        }
        return false;
    }

    void ParseParenthesis(SItem& item, bool& ignoreCase, bool& nested, bool& nothing)
    {
        ++m_pos;
        if (m_pos < m_n && m_p[m_pos] == L'*')
            return Unsafe();
        if (m_pos >= m_n || m_p[m_pos] != L'?')
            return ParseGroup(item, ignoreCase, false, nested);
        ++m_pos;
        if (m_pos >= m_n)
            return Unsafe();
        const wchar_t c = m_p[m_pos];
        const wchar_t next = m_pos + 1 < m_n ? m_p[m_pos + 1] : 0;
        if (c == L':' || c == L'>' || c == L'|')
        {
            ++m_pos;
            return ParseGroup(item, ignoreCase, false, nested);
        }
        if (c == L'=' || c == L'!')
        {
            ++m_pos;
            return ParseGroup(item, ignoreCase, true, nested);
        }
        if (c == L'<' && (next == L'=' || next == L'!'))
        {
            m_pos += 2;
            return ParseGroup(item, ignoreCase, true, nested);
        }
        if (c == L'#')
        {
            const size_t close = m_p.find(L')', m_pos);
            if (close == std::wstring::npos)
                return Unsafe();
            m_pos = close + 1;
            nothing = true;
            return;
        }
        if (c == L'<' || c == L'\'' || (c == L'P' && next == L'<'))
        {
            const wchar_t close = c == L'\'' ? L'\'' : L'>';
            const size_t end = m_p.find(close, m_pos + (c == L'P' ? 2 : 1));
            if (end == std::wstring::npos)
                return Unsafe();
            m_pos = end + 1;
            return ParseGroup(item, ignoreCase, false, nested);
        }
        bool groupCase = ignoreCase;
        bool scoped = false;
        if (!ParseOptions(groupCase, scoped))
            return Unsafe();
        if (scoped)
            return ParseGroup(item, groupCase, false, nested);
        ignoreCase = groupCase; // the rest of this group
        nothing = true;
    }

    void ParseEscape(SItem& item, bool ignoreCase)
    {
        if (m_pos + 1 >= m_n)
            return Unsafe();
        const wchar_t c = m_p[m_pos + 1];
        const size_t begin = m_pos;
        m_pos += 2;
        switch (c)
        {
        case L'b': case L'B': case L'<': case L'>': case L'A': case L'`':
            item.kind = SItem::ZeroWidth;
            item.anchor = c == L'b' ? SItem::WordBoundary : SItem::NoAnchor;
            return;
        case L'a': return Literal(item, 7, ignoreCase);
        case L'e': return Literal(item, 27, ignoreCase);
        case L'f': return Literal(item, 12, ignoreCase);
        case L't': return Literal(item, 9, ignoreCase);
        case L's': case L'S': case L'w': case L'W': case L'd': case L'D': case L'h': case L'H':
        case L'v': case L'V': case L'l': case L'L': case L'u': case L'U':
            return ParseClass(item, begin, m_pos, ignoreCase);
        case L'p': case L'P':
            if (m_pos < m_n && m_p[m_pos] == L'{')
            {
                const size_t close = m_p.find(L'}', m_pos);
                if (close == std::wstring::npos)
                    return Unsafe();
                m_pos = close + 1;
            }
            else if (m_pos < m_n)
                ++m_pos;
            return ParseClass(item, begin, m_pos, ignoreCase);
        case L'x':
        {
            unsigned value = 0;
            if (m_pos < m_n && m_p[m_pos] == L'{')
            {
                const size_t close = m_p.find(L'}', m_pos);
                if (close == std::wstring::npos || close == m_pos + 1 || close - m_pos > 7)
                    return Unsafe();
                for (size_t i = m_pos + 1; i < close; ++i)
                {
                    const int digit = HexDigitValue(m_p[i]);
                    if (digit < 0)
                        return Unsafe();
                    value = value * 16 + static_cast<unsigned>(digit);
                }
                m_pos = close + 1;
            }
            else
            {
                for (int k = 0; k < 2 && m_pos < m_n && HexDigitValue(m_p[m_pos]) >= 0; ++k)
                    value = value * 16 + static_cast<unsigned>(HexDigitValue(m_p[m_pos++]));
            }
            return Literal(item, value, ignoreCase);
        }
        case L'c':
            if (m_pos >= m_n)
                return Unsafe();
            return Literal(item, static_cast<unsigned>(m_p[m_pos++]) % 32, ignoreCase);
        case L'g':
        case L'k':
        {
            // A back-reference: text of the line, which a match repeats.
            const wchar_t open = m_pos < m_n ? m_p[m_pos] : 0;
            if (c == L'g' && (iswdigit(open) || open == L'-'))
            {
                ++m_pos;
                while (m_pos < m_n && iswdigit(m_p[m_pos]))
                    ++m_pos;
            }
            else if (open == L'{' || open == L'<' || open == L'\'')
            {
                const wchar_t close = open == L'{' ? L'}' : open == L'<' ? L'>' : L'\'';
                const size_t end = m_p.find(close, m_pos + 1);
                if (end == std::wstring::npos)
                    return Unsafe();
                m_pos = end + 1;
            }
            else
                return Unsafe();
            item.kind = SItem::Other;
            return;
        }
        default:
            break;
        }
        if (c >= L'1' && c <= L'9')
        {
            if (m_pos < m_n && iswdigit(m_p[m_pos]))
                return Unsafe(); // "\12" may be read as octal
            item.kind = SItem::Other;
            return;
        }
        // Anything else that is a letter or digit is an escape this analysis does not know
        // (\z, \Z, \G, \K, \R, \X, \n, \r, octal...): the whole text is searched as one.
        if (iswalnum(c) || c == L'\'' || IsLineEnd(c))
            return Unsafe();
        Literal(item, c, ignoreCase);
    }

    void ParseAtom(SItem& item, bool& ignoreCase, bool& nested, bool& nothing)
    {
        const wchar_t c = m_p[m_pos];
        switch (c)
        {
        case L'(':
            return ParseParenthesis(item, ignoreCase, nested, nothing);
        case L'[':
        {
            const size_t end = SkipClassText(m_pos);
            if (end == std::wstring::npos)
                return Unsafe();
            const size_t begin = m_pos;
            m_pos = end;
            return ParseClass(item, begin, end, ignoreCase);
        }
        case L'\\':
            return ParseEscape(item, ignoreCase);
        case L'.':
            ++m_pos;
            return ParseClass(item, m_pos - 1, m_pos, ignoreCase);
        case L'^':
        case L'$':
            ++m_pos;
            item.kind = SItem::ZeroWidth;
            item.anchor = c == L'^' ? SItem::LineStart : SItem::NoAnchor;
            return;
        case L'*':
        case L'+':
        case L'?':
            return Unsafe();
        case L'{':
            // Not a quantifier here: text, but how the engine reads it is not assumed.
            ++m_pos;
            item.kind = SItem::Other;
            return;
        default:
            ++m_pos;
            return Literal(item, c, ignoreCase);
        }
    }

    // Just past the "]" that closes the class opening at `open`; npos when it is not closed.
    size_t SkipClassText(size_t open) const
    {
        size_t i = open + 1;
        if (i < m_n && m_p[i] == L'^')
            ++i;
        if (i < m_n && m_p[i] == L']')
            ++i;
        while (i < m_n)
        {
            const wchar_t c = m_p[i];
            if (c == L'\\')
            {
                i += 2;
                continue;
            }
            if (c == L'[' && i + 1 < m_n && (m_p[i + 1] == L':' || m_p[i + 1] == L'.' || m_p[i + 1] == L'='))
            {
                const wchar_t close[] = {m_p[i + 1], L']', 0};
                const size_t end = m_p.find(close, i + 2);
                if (end == std::wstring::npos)
                    return std::wstring::npos;
                i = end + 2;
                continue;
            }
            if (c == L']')
                return i + 1;
            ++i;
        }
        return std::wstring::npos;
    }

    const std::wstring& m_p;
    const size_t m_n;
    size_t m_pos = 0;
};

double Selectivity(const std::vector<SRegExCharSet>& run)
{
    double bits = 0;
    for (const SRegExCharSet& set : run)
        bits += std::log2(static_cast<double>(std::max(set.Weight(), 1)) / 128.0);
    return bits;
}

bool CanLookFor(const SRegExCharSet& set)
{
    return set.AsciiRanges().size() <= 3 && set.others.size() <= 2 && set.Weight() <= kMaxAnchorWeight;
}

// Whether anchored runs of the engine where a lead stands cost less than one run over a line:
// only when it stands at few places. Its first characters must be few enough to be looked for
// (CanLookFor), and neither lower-case letters nor blanks, which make up most of a text.
bool IsSparseLead(const std::vector<SRegExCharSet>& run)
{
    if (run.empty() || !CanLookFor(run.front()))
        return false;
    const SRegExCharSet& first = run.front();
    if (first.Contains(L' ') || first.Contains(L'\t'))
        return false;
    for (wchar_t c = L'a'; c <= L'z'; ++c)
        if (first.Contains(c))
            return false;
    return true;
}

// The most selective run of single characters that every match holds one after another, and
// whether it is the run every match begins with; lead: the run every match begins with when
// another is chosen and it is sparse (IsSparseLead).
std::vector<SRegExCharSet> ChooseFactor(const SSequence& top, bool& leads, double& rarity,
                                        std::vector<SRegExCharSet>& lead, size_t& factorItem)
{
    leads = false;
    rarity = 0;
    lead.clear();
    factorItem = 0;
    if (top.alternation)
        return {};
    struct SRun
    {
        std::vector<SRegExCharSet> sets;
        bool leads = false;
        size_t firstItem = 0; // the item its first character comes from
    };
    std::vector<SRun> runs;
    SRun run;
    bool atMatchStart = true; // no character has been passed yet
    const auto flush = [&] {
        if (!run.sets.empty())
            runs.push_back(std::move(run));
        run = SRun();
        atMatchStart = false;
    };
    for (size_t i = 0; i < top.items.size(); ++i)
    {
        const SItem& item = top.items[i];
        if (item.kind == SItem::ZeroWidth)
            continue; // takes no character: the characters around it stay neighbours
        if (item.kind != SItem::Set || item.min == 0)
        {
            flush();
            continue;
        }
        if (run.sets.empty())
        {
            run.leads = atMatchStart;
            run.firstItem = i;
        }
        for (int k = 0; k < item.min && k < static_cast<int>(kMaxFactorLength); ++k)
        {
            run.sets.push_back(item.set);
            if (run.sets.size() == kMaxFactorLength)
                flush();
        }
        if (item.max != item.min)
            flush();
    }
    flush();

    const SRun* best = nullptr;
    double bestSelectivity = 0;
    for (const SRun& candidate : runs)
    {
        bool usable = false;
        for (const SRegExCharSet& set : candidate.sets)
            usable = usable || CanLookFor(set);
        const double selectivity = Selectivity(candidate.sets);
        if (usable && (!best || selectivity < bestSelectivity))
        {
            best = &candidate;
            bestSelectivity = selectivity;
        }
    }
    if (!best)
        return {};
    leads = best->leads;
    rarity = bestSelectivity;
    factorItem = best->firstItem;
    if (!leads && runs.front().leads && IsSparseLead(runs.front().sets))
        lead = runs.front().sets;
    return best->sets;
}

// Every character a match may take before its factor, whose first character comes from item
// factorItem: the sets of the items before it and of that item, any character from 128 on
// (an inline "(?i)" may fold some into ASCII letters). False when an item before it is a
// group, a back-reference or a class that may take more than one character.
bool GapBeforeFactor(const SSequence& top, size_t factorItem, SRegExCharSet& gap)
{
    gap = SRegExCharSet();
    for (size_t i = 0; i <= factorItem && i < top.items.size(); ++i)
    {
        const SItem& item = top.items[i];
        if (item.kind == SItem::ZeroWidth)
            continue;
        if (item.kind != SItem::Set || !item.exact)
            return false;
        gap.ascii[0] |= item.set.ascii[0];
        gap.ascii[1] |= item.set.ascii[1];
    }
    gap.anyOther = true;
    return true;
}
}

void SRegExCharSet::Add(wchar_t c)
{
    if (c < 128)
    {
        ascii[c >> 6] |= uint64_t(1) << (c & 63);
        return;
    }
    if (anyOther || Contains(c))
        return;
    if (others.size() < 4)
        others.push_back(c);
    else
        anyOther = true, others.clear();
}

int SRegExCharSet::Weight() const
{
    return __builtin_popcountll(ascii[0]) + __builtin_popcountll(ascii[1]) +
           (anyOther ? 8 : static_cast<int>(others.size()));
}

std::vector<std::pair<wchar_t, wchar_t>> SRegExCharSet::AsciiRanges() const
{
    std::vector<std::pair<wchar_t, wchar_t>> ranges;
    for (wchar_t c = 0; c < 128; ++c)
    {
        if (!Contains(c))
            continue;
        if (!ranges.empty() && ranges.back().second + 1 == c)
            ranges.back().second = c;
        else
            ranges.emplace_back(c, c);
    }
    return ranges;
}

namespace
{
// Whether every match is the factor itself, perhaps behind "^" or "\b", followed by "\b" or
// by one more set repeated greedily: the shape JudgePlainMatch can tell without the engine.
SRegExPlainShape PlainShape(const SSequence& top, const std::vector<SRegExCharSet>& factor, bool factorLeads)
{
    SRegExPlainShape shape;
    if (top.alternation || factor.empty() || !factorLeads)
        return shape;
    const std::vector<SItem>& items = top.items;
    size_t i = 0;
    if (i < items.size() && items[i].kind == SItem::ZeroWidth)
    {
        if (items[i].anchor == SItem::LineStart)
            shape.lineStart = true;
        else if (items[i].anchor == SItem::WordBoundary)
            shape.boundaryBefore = true;
        else
            return shape;
        ++i;
    }
    size_t characters = 0;
    for (; i < items.size() && items[i].kind == SItem::Set && items[i].min == items[i].max; ++i)
    {
        if (!items[i].exact)
            return shape;
        characters += static_cast<size_t>(items[i].min);
    }
    if (i < items.size() && items[i].kind == SItem::Set)
    {
        const SItem& repeated = items[i++];
        if (!repeated.exact || repeated.lazy)
            return shape;
        characters += static_cast<size_t>(repeated.min);
        shape.tail = true;
        shape.tailSet = repeated.set;
        shape.tailMore = repeated.max < 0 ? -1 : repeated.max - repeated.min;
    }
    else if (i < items.size() && items[i].kind == SItem::ZeroWidth && items[i].anchor == SItem::WordBoundary)
    {
        shape.boundaryAfter = true;
        ++i;
    }
    // The factor is one run of sets: all of them only when it counts as many characters.
    shape.valid = i == items.size() && characters == factor.size();
    return shape;
}

bool IsAsciiWordCharacter(wchar_t c)
{
    // The engine's "\w" (and so its "\b") over ASCII, as the engine itself tells it.
    static const SRegExCharSet word = TryClass(L"\\w", false).set;
    return word.Contains(c);
}

// The steps of a pattern of the sequence shape (SRegExAnalysis::sequence); empty otherwise.
std::vector<SRegExStep> SequenceShape(const SSequence& top)
{
    if (top.alternation)
        return {};
    std::vector<SRegExStep> steps;
    for (const SItem& item : top.items)
    {
        SRegExStep step;
        if (item.kind == SItem::ZeroWidth && item.min == 1 && item.max == 1 && item.anchor != SItem::NoAnchor)
            step.kind = item.anchor == SItem::LineStart ? SRegExStep::LineStart : SRegExStep::WordBoundary;
        else if (item.kind == SItem::Set && item.exact && !item.lazy && item.min >= 1)
        {
            step.set = item.set;
            step.min = item.min;
            step.max = item.max;
        }
        else
            return {};
        steps.push_back(std::move(step));
    }
    bool takesCharacters = false;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (steps[i].kind != SRegExStep::Set)
            continue;
        takesCharacters = true;
        if (steps[i].min == steps[i].max)
            continue;
        // A shorter count leaves a character of this set next, which the next set must not
        // take; the last step may repeat only when nothing at all follows it.
        size_t next = i + 1;
        while (next < steps.size() && steps[next].kind != SRegExStep::Set)
            ++next;
        if (next == steps.size())
        {
            if (i + 1 != steps.size())
                return {};
            continue;
        }
        const SRegExCharSet& set = steps[i].set;
        const SRegExCharSet& after = steps[next].set;
        if (!set.others.empty() || (set.ascii[0] & after.ascii[0]) != 0 || (set.ascii[1] & after.ascii[1]) != 0)
            return {};
    }
    if (!takesCharacters)
        return {};
    return steps;
}
}

std::wstring ExactAsciiLiteral(const SRegExAnalysis& analysis)
{
    const SRegExPlainShape& plain = analysis.plain;
    if (!plain.valid || !analysis.factorLeads || plain.lineStart || plain.boundaryBefore || plain.boundaryAfter ||
        plain.tail)
        return std::wstring();
    std::wstring literal;
    for (const SRegExCharSet& set : analysis.factor)
    {
        if (set.anyOther || !set.others.empty())
            return std::wstring();
        const auto ranges = set.AsciiRanges();
        if (ranges.size() != 1 || ranges[0].first != ranges[0].second || ranges[0].first == 0)
            return std::wstring();
        literal += ranges[0].first;
    }
    return literal;
}

int JudgePlainMatch(const SRegExAnalysis& analysis, const wchar_t* base, const wchar_t* place, const wchar_t* last)
{
    return JudgePlainMatchInLine(analysis, base, static_cast<int>(last - base), static_cast<int>(place - base), -1, -1);
}

namespace
{
// What an anchor makes of a place, told from the characters around it (-1: none given): 1 it
// holds, 0 it does not, -1 only the engine can tell. "^" after a line end.
int LineStartHolds(int previous)
{
    if (previous < 0)
        return -1;
    if (previous == L'\n' || previous == L'\r')
        return 1;
    return previous >= 128 || previous == L'\f' ? -1 : 0;
}

// "\b" between previous and next.
int BoundaryHolds(int previous, int next)
{
    if (previous < 0 || next < 0 || previous >= 128 || next >= 128)
        return -1;
    return IsAsciiWordCharacter(static_cast<wchar_t>(previous)) != IsAsciiWordCharacter(static_cast<wchar_t>(next))
               ? 1
               : 0;
}

// How many characters of set a greedy repeat takes from text + from, at most `most` (-1: no
// limit); -1 when only the engine can tell (a character from 128 on that the set may take, or
// the repeat going on past the text given, whose next character is after).
int TakeRepeat(const SRegExCharSet& set, const wchar_t* text, int length, int from, int most, int after)
{
    int end = from;
    for (; most < 0 || end - from < most; ++end)
    {
        const int c = end < length ? text[end] : after;
        if (c < 0)
            break;
        if (c >= 128 && set.anyOther)
            return -1;
        if (!set.Contains(static_cast<wchar_t>(c)))
            break;
        if (end >= length)
            return -1;
    }
    return end - from;
}
}

int JudgePlainMatchInLine(const SRegExAnalysis& analysis, const wchar_t* text, int length, int x, int before, int after)
{
    const SRegExPlainShape& shape = analysis.plain;
    const int factorLength = static_cast<int>(analysis.factor.size());
    const wchar_t* const place = text + x;
    for (int i = 0; i < factorLength; ++i)
        if (place[i] >= 128 && analysis.factor[static_cast<size_t>(i)].anyOther)
            return -1;
    const int previous = x > 0 ? text[x - 1] : before;
    if (shape.lineStart)
    {
        const int holds = LineStartHolds(previous);
        if (holds <= 0)
            return holds;
    }
    if (shape.boundaryBefore)
    {
        const int holds = BoundaryHolds(previous, place[0]);
        if (holds <= 0)
            return holds;
    }
    int end = x + factorLength;
    if (shape.boundaryAfter)
    {
        const int holds = BoundaryHolds(text[end - 1], end < length ? text[end] : after);
        if (holds <= 0)
            return holds;
    }
    if (shape.tail)
    {
        const int taken = TakeRepeat(shape.tailSet, text, length, end, shape.tailMore, after);
        if (taken < 0)
            return -1;
        end += taken;
    }
    return end - x;
}

int JudgeSequenceMatchInLine(const SRegExAnalysis& analysis, const wchar_t* text, int length, int x, int before,
                             int after)
{
    // A repeat that goes on and then fails costs its length at each place tried: a long one is
    // left to the engine, whose steps count against the search's budget.
    constexpr int kMostCharacters = 256;
    int end = x;
    for (const SRegExStep& step : analysis.sequence)
    {
        const int previous = end > 0 ? text[end - 1] : before;
        if (step.kind != SRegExStep::Set)
        {
            const int holds = step.kind == SRegExStep::LineStart
                                  ? LineStartHolds(previous)
                                  : BoundaryHolds(previous, end < length ? text[end] : after);
            if (holds <= 0)
                return holds;
            continue;
        }
        const int most = step.max < 0 ? kMostCharacters + 1 : std::min(step.max, kMostCharacters + 1);
        const int taken = TakeRepeat(step.set, text, length, end, most, after);
        if (taken < 0 || taken > kMostCharacters)
            return -1;
        if (taken < step.min)
            return 0;
        end += taken;
    }
    return end - x;
}

SRegExAnalysis AnalyseRegEx(const std::wstring& pattern, bool ignoreCase)
{
    SRegExAnalysis analysis;
    CParser parser(pattern);
    const SSequence top = parser.ParseSequence(ignoreCase);
    if (parser.unsafe || !parser.AtEnd())
        return analysis;
    analysis.staysOnLine = true;
    analysis.runawayProne = parser.runaway;
    size_t factorItem = 0;
    analysis.factor = ChooseFactor(top, analysis.factorLeads, analysis.factorRarity, analysis.lead, factorItem);
    analysis.gapKnown = !analysis.lead.empty() && GapBeforeFactor(top, factorItem, analysis.gap);
    if (!analysis.runawayProne)
        analysis.plain = PlainShape(top, analysis.factor, analysis.factorLeads);
    analysis.sequence = SequenceShape(top);
    return analysis;
}

CRegExPrefilter::CRegExPrefilter(const std::vector<SRegExCharSet>& factor)
{
    int best = -1;
    for (size_t i = 0; i < factor.size(); ++i)
        if (CanLookFor(factor[i]) && (best < 0 || factor[i].Weight() < factor[best].Weight()))
            best = static_cast<int>(i);
    if (best < 0)
        return;
    m_factor = factor;
    m_anchor = best;
    const SRegExCharSet& anchor = factor[best];
    const auto ranges = anchor.AsciiRanges();
    for (size_t r = 0; r < 3; ++r)
    {
        // Unused slots repeat a used range; without ASCII members they hold U+FFFF alone,
        // which MatchesAt then judges like any candidate.
        if (ranges.empty())
        {
            m_rangeLo[r] = 0xFFFF;
            m_rangeSpan[r] = 0;
            continue;
        }
        const auto& range = ranges[std::min(r, ranges.size() - 1)];
        m_rangeLo[r] = range.first;
        m_rangeSpan[r] = static_cast<uint16_t>(range.second - range.first);
    }
    const bool hasOther = !anchor.others.empty();
    for (size_t k = 0; k < 2; ++k)
        m_other[k] = hasOther ? anchor.others[std::min(k, anchor.others.size() - 1)] : 0;
    for (size_t r = 0; r < 3; ++r)
    {
        m_lo[r] = _mm_set1_epi16(static_cast<short>(m_rangeLo[r]));
        m_span[r] = _mm_set1_epi16(static_cast<short>(m_rangeSpan[r]));
    }
    m_others[0] = _mm_set1_epi16(static_cast<short>(m_other[0]));
    m_others[1] = _mm_set1_epi16(static_cast<short>(m_other[1]));
    m_otherMask = hasOther ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    m_anyMask = anchor.anyOther ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    m_oneRange = ranges.size() == 1 && !hasOther && !anchor.anyOther;
    m_oneCharacter = m_oneRange && m_rangeSpan[0] == 0;
    if (!m_oneRange)
        return;
    int pairWeight = 0;
    for (const int step : {-1, 1})
    {
        const int at = best + step;
        if (at < 0 || at >= static_cast<int>(factor.size()))
            continue;
        const SRegExCharSet& set = factor[static_cast<size_t>(at)];
        const auto pairRanges = set.AsciiRanges();
        if (pairRanges.size() != 1 || (m_pairStep != 0 && set.Weight() >= pairWeight))
            continue;
        m_pairStep = step;
        pairWeight = set.Weight();
        m_pairLo = _mm_set1_epi16(static_cast<short>(pairRanges[0].first));
        m_pairSpan = _mm_set1_epi16(static_cast<short>(pairRanges[0].second - pairRanges[0].first));
        m_pairBeyondAscii = set.anyOther || !set.others.empty() ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    }
}

bool CRegExPrefilter::MatchesAt(const wchar_t* text) const
{
    for (size_t i = 0; i < m_factor.size(); ++i)
        if (!m_factor[i].Contains(text[i]))
            return false;
    return true;
}

const wchar_t* CRegExPrefilter::PlaceAmongHits(const wchar_t* text, std::ptrdiff_t p, unsigned hits,
                                               std::ptrdiff_t lastAnchor, bool& done) const
{
    for (; hits != 0; hits &= hits - 1)
    {
        const std::ptrdiff_t at = p + __builtin_ctz(hits);
        if (at > lastAnchor)
        {
            done = true;
            return nullptr;
        }
        if (MatchesAt(text + at - m_anchor))
        {
            done = true;
            return text + at - m_anchor;
        }
    }
    return nullptr;
}

const wchar_t* CRegExPrefilter::Find(const wchar_t* from, const wchar_t* to) const
{
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(m_factor.size());
    if (m_factor.empty() || to - from < k)
        return nullptr;
    const wchar_t* const text = from;
    const std::ptrdiff_t length = to - from;
    const std::ptrdiff_t lastAnchor = length - k + m_anchor; // the last place the anchor may stand
    std::ptrdiff_t p = m_anchor;
    if (m_oneRange)
    {
        // One character, or one range of them ("[0-9]"): one comparison (or a subtraction and
        // a comparison) for each eight, sixteen at a time.
        const auto inRange = [this](const __m128i c) {
            if (m_oneCharacter)
                return _mm_cmpeq_epi16(c, m_lo[0]);
            return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, m_lo[0]), m_span[0]), _mm_setzero_si128());
        };
        if (m_pairStep != 0)
        {
            // The anchor and its neighbour, both where they must stand: an anchor without
            // it is no place of the factor. The neighbour of the anchor's first place is in
            // the text (p starts at m_anchor).
            const std::ptrdiff_t step = m_pairStep;
            const auto pairInRange = [this](const __m128i c) {
                const __m128i beyondAscii = _mm_andnot_si128(
                    _mm_cmpeq_epi16(_mm_subs_epu16(c, _mm_set1_epi16(127)), _mm_setzero_si128()), m_pairBeyondAscii);
                return _mm_or_si128(
                    _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, m_pairLo), m_pairSpan), _mm_setzero_si128()),
                    beyondAscii);
            };
            const auto both = [&](const wchar_t* at) {
                return _mm_and_si128(inRange(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
                                     pairInRange(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + step))));
            };
            for (; p + 16 + std::max<std::ptrdiff_t>(step, 0) <= length && p <= lastAnchor; p += 16)
            {
                bool done = false;
                const unsigned bits =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(both(text + p), both(text + p + 8))));
                const wchar_t* const found = PlaceAmongHits(text, p, bits, lastAnchor, done);
                if (done)
                    return found;
            }
        }
        for (; p + 16 <= length && p <= lastAnchor; p += 16)
        {
            bool done = false;
            const __m128i a = inRange(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p)));
            const __m128i b = inRange(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p + 8)));
            const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
            const wchar_t* const found = PlaceAmongHits(text, p, bits, lastAnchor, done);
            if (done)
                return found;
        }
    }
    for (; p + 8 <= length && p <= lastAnchor; p += 8)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        __m128i hit = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, m_lo[0]), m_span[0]), _mm_setzero_si128());
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, m_lo[1]), m_span[1]), _mm_setzero_si128()));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, m_lo[2]), m_span[2]), _mm_setzero_si128()));
        const __m128i others = _mm_or_si128(_mm_cmpeq_epi16(c, m_others[0]), _mm_cmpeq_epi16(c, m_others[1]));
        hit = _mm_or_si128(hit, _mm_and_si128(others, m_otherMask));
        const __m128i beyondAscii =
            _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(c, _mm_set1_epi16(127)), _mm_setzero_si128()), m_anyMask);
        hit = _mm_or_si128(hit, beyondAscii);
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (bits != 0)
        {
            const std::ptrdiff_t at = p + __builtin_ctz(bits) / 2;
            if (at > lastAnchor)
                break;
            if (MatchesAt(text + at - m_anchor))
                return text + at - m_anchor;
            bits &= bits - 1;
            bits &= bits - 1; // each character sets two mask bits
        }
    }
    for (; p <= lastAnchor; ++p)
        if (m_factor[m_anchor].Contains(text[p]) && MatchesAt(text + p - m_anchor))
            return text + p - m_anchor;
    return nullptr;
}
