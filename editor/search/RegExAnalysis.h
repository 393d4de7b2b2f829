// What a search can learn about a regular expression before it runs it, so that it may skip
// work the engine would do in vain:
// - whether the expression stays on one line: nothing in it can match, look at or anchor to
//   a line-end character or the end of the whole text, so that each line can be searched on
//   its own and give exactly the matches a search over the whole text gives;
// - whether it is prone to run away (a repeated group that itself repeats or alternates): for
//   such an expression the engine's own giving up is part of what the user sees, so no line is
//   skipped unsearched;
// - a required factor: characters that every match holds one after another, so that a line
//   without them cannot hold a match (CRegExPrefilter looks for them).
// The analysis is conservative: anything it does not know for certain makes the expression
// leave the line (the whole text is then searched as one) or have no factor.
// Pure functions of the pattern; the user-interface thread (the character classes are tried
// out with the regular-expression engine, which includes editor/search/RegExWorkLimit.h first).
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Characters that one position of a pattern can match: exactly below 128; from 128 on either
// any character (anyOther) or the few listed.
struct SRegExCharSet
{
    uint64_t ascii[2] = {0, 0};
    bool anyOther = false;
    std::vector<wchar_t> others;

    void Add(wchar_t c);
    bool Contains(wchar_t c) const
    {
        if (c < 128)
            return (ascii[c >> 6] >> (c & 63)) & 1;
        if (anyOther)
            return true;
        for (wchar_t other : others)
            if (other == c)
                return true;
        return false;
    }
    // Roughly how many characters of a text it lets through, out of 128.
    int Weight() const;
    // The ASCII members as ranges of consecutive characters.
    std::vector<std::pair<wchar_t, wchar_t>> AsciiRanges() const;
};

// A pattern whose matches can be told without the engine (JudgePlainMatch): "^" or "\b" or
// neither, then single characters one after another that are the whole factor, then "\b", or
// one more set repeated greedily (tailMore more at most, -1 without limit), or nothing.
struct SRegExPlainShape
{
    bool valid = false;
    bool lineStart = false;
    bool boundaryBefore = false;
    bool boundaryAfter = false;
    bool tail = false;
    SRegExCharSet tailSet;
    int tailMore = -1;
};

// One step of a pattern of the sequence shape (see SRegExAnalysis::sequence).
struct SRegExStep
{
    enum Kind
    {
        Set,
        LineStart,
        WordBoundary,
    } kind = Set;
    SRegExCharSet set;
    int min = 1;
    int max = 1; // -1: no limit
};

struct SRegExAnalysis
{
    bool staysOnLine = false;
    bool runawayProne = false;
    std::vector<SRegExCharSet> factor; // empty: no required characters known
    // Every match begins with the factor (only look-arounds and anchors come before it), so
    // that a match can only start where the factor does.
    bool factorLeads = false;
    // Roughly how rare the factor is in text: log2 of the share of places where it stands.
    double factorRarity = 0;
    // When the factor does not lead: the characters every match begins with (only look-arounds
    // and anchors come before them), so that a line holding the factor is tried only where
    // they stand. Empty when not known, or when they stand at too many places to pay.
    std::vector<SRegExCharSet> lead;
    // With the lead: the characters a match may take before the factor (more rather than
    // fewer), so that a match holding a place of the factor begins inside the run of such
    // characters just before that place. Not known (gapKnown false) when a group or a
    // back-reference comes before the factor.
    SRegExCharSet gap;
    bool gapKnown = false;
    SRegExPlainShape plain;
    // A pattern that is "^", "\b" and sets, each set taken a fixed or a greedy number of times
    // (at least once), where a set taken a varying number of times shares no ASCII character
    // with the next set: only the greedy count can go on to a match, so that
    // JudgeSequenceMatchInLine tells a match without the engine. Empty for other patterns.
    std::vector<SRegExStep> sequence;
};

// The analysis of a pattern of the engine's Perl syntax that compiles, as the search compiles
// it ("." never matching a line end), case-insensitive when ignoreCase is set.
SRegExAnalysis AnalyseRegEx(const std::wstring& pattern, bool ignoreCase);

// For an analysis with a plain shape, at a place where the whole factor stands in a text the
// engine would see from base to last (both readable around the place): the length of the
// match that starts there, 0 when none does, -1 when only the engine can tell (characters
// from 128 on where a set may take some, the edges of the text). Exactly what an anchored run
// of the engine there would give.
int JudgePlainMatch(const SRegExAnalysis& analysis, const wchar_t* base, const wchar_t* place, const wchar_t* last);
// The same for the place text + x of a line judged where it lies: text[0, length) is what the
// engine would see of the line, `before` the character it would see just before text and
// `after` the one just after text + length (-1: none, the searched text begins or ends there).
int JudgePlainMatchInLine(const SRegExAnalysis& analysis, const wchar_t* text, int length, int x, int before,
                          int after);

// For an analysis with a sequence shape, the length of the match an anchored run of the engine
// would find at text + x, as JudgePlainMatchInLine tells it (0: none, -1: only the engine can
// tell, also when the match would take more than a few hundred characters).
int JudgeSequenceMatchInLine(const SRegExAnalysis& analysis, const wchar_t* text, int length, int x, int before,
                             int after);

// The text an expression matches when it matches exactly one string of ASCII characters, as
// typed (a plain shape without anchor, boundary or repeat, each place one character): its
// matches are that text's occurrences. Empty otherwise.
std::wstring ExactAsciiLiteral(const SRegExAnalysis& analysis);

// Finds lines that hold a required factor. Built from an analysis; empty (lets every line
// through) when the factor has no position that can be looked for quickly.
class CRegExPrefilter
{
public:
    CRegExPrefilter() = default;
    explicit CRegExPrefilter(const std::vector<SRegExCharSet>& factor);

    bool IsEmpty() const { return m_factor.empty(); }
    // Whether text[0, length) holds the factor; always TRUE when empty.
    bool Contains(const wchar_t* text, int length) const { return m_factor.empty() || Find(text, text + length); }
    // The first place in [from, to) where the whole factor stands; null when none (and
    // always when empty).
    const wchar_t* Find(const wchar_t* from, const wchar_t* to) const;

private:
    bool MatchesAt(const wchar_t* text) const;
    // The first place of the factor among the anchor's hits in text + p .. p + 15 (bit k for
    // text + p + k); done when the look ends there (found, or past lastAnchor, the last place
    // the anchor may stand).
    const wchar_t* PlaceAmongHits(const wchar_t* text, std::ptrdiff_t p, unsigned hits, std::ptrdiff_t lastAnchor,
                                  bool& done) const;

    std::vector<SRegExCharSet> m_factor;
    int m_anchor = 0; // the position looked for first
    // The anchor's characters as up to three ranges (lo, length - 1), up to two other
    // characters and whether every character from 128 on counts, ready for eight characters
    // at a time.
    uint16_t m_rangeLo[3] = {};
    uint16_t m_rangeSpan[3] = {};
    uint16_t m_other[2] = {};
    __m128i m_lo[3] = {};
    __m128i m_span[3] = {};
    __m128i m_others[2] = {};
    __m128i m_otherMask = {};
    __m128i m_anyMask = {};
    bool m_oneRange = false;     // the anchor is one range of characters (m_rangeLo[0], m_rangeSpan[0]) alone
    bool m_oneCharacter = false; // and that range one character
    // With a one-range anchor: the position next to it (m_anchor - 1 or + 1) when its ASCII
    // characters are one range, looked for together with the anchor (with every character
    // from 128 on when it takes some) so that places where the anchor stands alone are passed
    // over sixteen at a time; 0 when none.
    int m_pairStep = 0;
    __m128i m_pairLo = {};
    __m128i m_pairSpan = {};
    __m128i m_pairBeyondAscii = {};
};
