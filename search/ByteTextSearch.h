// CByteTextSearch: finds a plain text straight in a file's bytes, without loading the file
// into a buffer, where that gives exactly what loading it and searching its lines gives:
//  - the text is made of ASCII characters other than NUL, CR and LF, and whole words are
//    not asked for (the buffers judge those per searched stretch of a line);
//  - the file's bytes are all ASCII without NUL, which every encoding the buffers read
//    without a byte-order mark takes one byte to one character.
// Lines end at CR LF, LF or a lone CR, as the buffers read them; letters fold A-Z only when
// case does not matter, as the buffers' search folds them; matches are counted from the
// start of the file, each search going on from the end of the match before.
// Holds no file; any thread.
#pragma once

#include "framework/base/String.h"

#include <cstddef>
#include <functional>
#include <string>

class CByteTextSearch
{
public:
    CByteTextSearch(const CString& findText, DWORD searchFlags);

    // Whether the find text and flags allow searching bytes at all.
    bool IsUsable() const { return !m_needle.empty(); }

    struct SMatch
    {
        int line = 0;
        int column = 0;
        const char* lineText = nullptr; // the match's line, without its line end
        int lineLength = 0;
    };
    // Hands every match to found, which returns false to stop. False (and nothing handed)
    // when the bytes are not a file this search may read: it is to be loaded.
    bool FindAll(const BYTE* data, size_t size, const std::function<bool(const SMatch&)>& found) const;

    // Whether every byte is ASCII other than NUL.
    static bool IsPlainAscii(const BYTE* data, size_t size);

private:
    // The first place at or after from where the text stands; size when none.
    size_t Find(const BYTE* data, size_t size, size_t from) const;

    std::string m_needle; // folded as the byte search folds it, unless case matters
    bool m_matchCase = false;
};
