// The two codes shared by text files, the text buffer, the encoding and line-end commands,
// the status bar and the settings. Both are stored as plain 32-bit integers.
#pragma once

// How a text file stores its characters.
enum TextEncoding : int
{
    TextEncodingAnsi = 0,       // the active ANSI code page (CP_ACP), no byte-order mark
    TextEncodingUtf16Le = 1,    // "UNICODE": UTF-16 little endian, FF FE
    TextEncodingUtf16Be = 2,    // "UNICODE Big Endian": FE FF
    TextEncodingUtf8 = 3,       // "UTF-8": EF BB BF
    TextEncodingUtf8NoBom = 4,  // "UTF-8 without BOM"
};

// Which line ends a text uses; -1 (LineEndUnknown) until a reader meets its first line end.
enum LineEndMode : int
{
    LineEndUnknown = -1,
    LineEndCrLf = 0, // "DOS, Windows"
    LineEndLf = 1,   // "UNIX"
    LineEndCr = 2,   // "MAC"
};
