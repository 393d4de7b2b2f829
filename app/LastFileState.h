// LastFileState: where one document of the open-files session was left, stored as the 20-byte
// REG_BINARY data of its value under "LastFiles" (five signed 32-bit little-endian integers).
// Text documents keep the caret (character index and line), the first visible line and the
// horizontal scroll position, kind 0; binary documents the caret offset, 0, the first shown
// offset and the horizontal scroll position, kind 1. Plain data and functions; nothing fails.
#pragma once

#include <cstdint>
#include <functional>

struct LastFileState
{
    int32_t nCaretChar = 0; // text: caret character index; binary: caret offset
    int32_t nCaretLine = 0; // text: caret line; binary: 0
    int32_t nTopLine = 0;   // text: first visible line; binary: first shown offset
    int32_t nHorzPos = 0;   // horizontal scroll-bar position
    int32_t nKind = 0;      // 0 text, 1 binary
};
static_assert(sizeof(LastFileState) == 20, "the stored record is 20 bytes");

constexpr int32_t kLastFileText = 0;
constexpr int32_t kLastFileBinary = 1;

// Pulls a text position into a text of lineCount lines (at least 1) whose line lengths
// lineLength gives: a first visible line past the end becomes the last line, a horizontal
// position at or past that line's length becomes the length minus 1 (so -1, not applied, on
// an empty line), a caret line past the end the last line and a caret index past its line's
// end that end.
void ClampLastFileState(LastFileState& state, int lineCount, const std::function<int(int)>& lineLength);
