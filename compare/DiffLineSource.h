// IDiffLineSource: the lines of one text that a source partition is built from, in order.
// The text buffer is read through this (CTextBufferLineSource), so that building a partition
// needs nothing from the buffer beyond its line count, its line texts and its file name, and
// tests and tools can build partitions from lines of their own.
// The caller keeps the source alive while the partition is built; nothing is kept afterwards.
#pragma once

#include "framework/base/String.h"

class IDiffLineSource
{
public:
    virtual ~IDiffLineSource() = default;
    virtual int GetLineCount() const = 0;
    // The characters of a line without its line end; not zero-terminated.
    virtual const wchar_t* GetLineChars(int line) const = 0;
    virtual int GetLineLength(int line) const = 0;
    virtual CString GetFileName() const = 0;
};
