/*
 * A font is made on the first request for its description and found in the map after that. An
 * Entry pointer from Get stays good until Trim or Clear erases that entry.
 */
#include "htmltext/HtmlFontCache.h"

CHtmlFontCache::Entry* CHtmlFontCache::Get(const LOGFONTW& font)
{
    Key key{font.lfHeight, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfFaceName};
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return &found->second;
    // Made before the map is touched, so a failure leaves no entry without a font.
    HFONT handle = ::CreateFontIndirectW(&font);
    if (!handle)
        return nullptr;
    Entry& entry = m_fonts[key];
    entry.font = handle;
    entry.id = m_nextId++;
    return &entry;
}

void CHtmlFontCache::Trim(HFONT keep, HFONT alsoKeep)
{
    if (m_fonts.size() <= kLimit)
        return;
    for (auto it = m_fonts.begin(); it != m_fonts.end();)
    {
        if (it->second.font == keep || it->second.font == alsoKeep)
        {
            ++it;
            continue;
        }
        ::DeleteObject(it->second.font);
        it = m_fonts.erase(it);
    }
}

void CHtmlFontCache::Clear()
{
    for (auto& font : m_fonts)
        ::DeleteObject(font.second.font);
    // m_nextId runs on, so an id is not reused after a clear.
    m_fonts.clear();
}
