// CBytePrefilter: whether a file's bytes can hold a match of the find text at all, so that a
// file that cannot is never loaded into a buffer (most files of a large tree).
// It answers "no" only where that is certain: it looks for printable ASCII that every
// encoding the buffers read from a file without NUL bytes (ANSI code pages, UTF-8) writes as
// the same bytes: a plain find text made only of such characters (case folds A-Z and a-z
// only, as the buffer's search does), or the longest run of such characters that every match
// of an expression holds one after another (an expression that matches case, stays on its
// line and cannot run away: a runaway is reported per file, so every file is searched).
// Anything else (UTF-16, NUL bytes, other find texts) answers "maybe".
#pragma once

#include "framework/base/String.h"

#include <cstddef>
#include <string>

class CBytePrefilter
{
public:
    CBytePrefilter(const CString& findText, DWORD searchFlags);

    bool IsActive() const { return m_active; }
    bool MayMatch(const BYTE* data, size_t size) const;

private:
    // The needle from the characters an expression's every match holds.
    void TakeExpressionRun(const CString& pattern);

    bool m_active = false;
    bool m_matchCase = false;
    std::string m_needle; // lower-cased when case folds
};
