// CHtmlFontCache: the fonts of the HTML drawer kept by their LOGFONT, so that a style met
// again selects the font made before instead of creating and deleting one at every tag, and
// each font's metrics are read once per pass. The cache owns its fonts and deletes them when
// it is cleared, trimmed or destroyed; it holds at most kLimit fonts beside the one in use.
// Threads: the owner's. Failures: Get answers null when the font cannot be made.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

class CHtmlFontCache
{
public:
    static constexpr size_t kLimit = 32;

    struct Entry
    {
        HFONT font = nullptr;
        unsigned id = 0;    // never given to another font of this cache
        TEXTMETRICW metrics = {};
        unsigned pass = 0;  // the pass in which the metrics were read; 0 none
    };

    CHtmlFontCache() = default;
    ~CHtmlFontCache() { Clear(); }
    CHtmlFontCache(const CHtmlFontCache&) = delete;
    CHtmlFontCache& operator=(const CHtmlFontCache&) = delete;

    // The font of that description (height, weight, italic, underline, strike-out, face).
    Entry* Get(const LOGFONTW& font);
    // Deletes every font but the two kept once more than kLimit are held.
    void Trim(HFONT keep, HFONT alsoKeep);
    void Clear();
    size_t GetSize() const { return m_fonts.size(); }

private:
    using Key = std::tuple<LONG, LONG, BYTE, BYTE, BYTE, std::wstring>;
    std::map<Key, Entry> m_fonts;
    unsigned m_nextId = 1;
};
