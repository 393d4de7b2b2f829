// How a find or replace text reads in a binary document. A text of two or more byte values,
// each two hexadecimal digits, separated by blanks ("DE AD BE EF", "00 ff"), stands for those
// bytes; every other text stands for one byte per character, its low eight bits, so that
// "ABC", a single "FF" or "DEADBEEF" still find what they spell. A regular expression is
// never read as values: it is matched against the bytes as it stands.
// Any thread; nothing throws but std::bad_alloc.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

// The values of a text that lists byte values, else false (bytes left empty).
bool ParseByteValues(const CString& text, std::vector<BYTE>& bytes);
// The bytes a plain find or replace text stands for: its values when it lists them, else
// one byte per character.
std::vector<BYTE> SearchBytesOfText(const CString& text);
// The values as the user writes them: upper-case digits, one blank between values.
CString FormatByteValues(const std::vector<BYTE>& bytes);
// A text whose characters are the bytes (each character's code is its byte): what the
// one-byte-per-character rule reads back as exactly those bytes.
CString TextOfBytes(const std::vector<BYTE>& bytes);
