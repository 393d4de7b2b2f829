// CTextFileRead: reads a text file line by line. On opening it finds the encoding by the
// byte-order mark, else (with g_bAutoDetectUTF8 set) by checking the file from its first
// byte: it is UTF-8 when what was checked (the whole file, up to Utf8ScanLimit bytes) is
// valid UTF-8 holding at least one multi-byte sequence; one invalid sequence makes it ANSI,
// so that a code-page text is never turned into damaged UTF-8. The first line end it meets
// fixes the line-end mode; every kind of line end (CR LF, LF, lone CR) ends a line.
// Lines come back whole, however long, NUL characters included, without their line end.
// Malformed UTF-8 never fails: what cannot be decoded becomes U+FFFD, and the reader says so
// (HadInvalidUtf8), since writing such a text back would not give the file's bytes.
// Owns its file (shared for reading and writing with other programs). One thread at a time.
// The constructor throws CFileException when the file cannot be opened; read errors throw
// the same from the call that met them.
#pragma once

#include "core/TextFileBase.h"
#include "framework/base/String.h"

#include <string>

// Whether files without byte-order mark may be read as UTF-8. Set from the user's setting
// by the user-interface thread; read when a reader opens its file.
extern BOOL g_bAutoDetectUTF8;

class CTextFileRead : public CTextFileBase
{
public:
    explicit CTextFileRead(LPCTSTR path);
    // Reads a file's bytes already held in memory, as the file itself would be read; the
    // caller keeps them alive and unchanged until the reader is closed. path only names them.
    CTextFileRead(const BYTE* bytes, size_t count, LPCTSTR path);
    // Reads the bytes from begin up to end of a file whose encoding is known, begin being the
    // first byte of a line (no byte-order mark is looked for): one of the parts a large file
    // is cut into at line ends, each read on its own.
    CTextFileRead(LPCTSTR path, TextEncoding encoding, ULONGLONG begin, ULONGLONG end);

    // The next line, converted to UTF-16; FALSE (and an empty text) when nothing is left.
    BOOL ReadLine(CString& line);
    BOOL ReadLine(std::wstring& line);
    // The next line in the active code page: an ANSI file's bytes as they are, other
    // encodings decoded and converted.
    BOOL ReadLine(std::string& line);
    // The next line's UTF-16 units written straight into out, at most room of them, for a
    // caller that keeps lines in storage of its own: FALSE when no line is left. written
    // receives the units written; complete is false when out filled up before the line
    // ended, and the next call then goes on with the same line.
    BOOL ReadLineInto(wchar_t* out, size_t room, size_t& written, bool& complete);

    BOOL IsEof() const { return m_bEof; }
    // Moves the file position (origin as CFile::Seek) and forgets what was buffered; the
    // encoding and line-end mode stay. After a rewind a byte-order mark is read as text.
    void Seek(LONGLONG offset, UINT origin);
    void Rewind() { Seek(0, CFile::begin); }

    // TRUE when the last line read was ended by a line end; FALSE when the file ended inside
    // it, and before any line was read.
    BOOL EndsWithLineEnd() const { return m_bLastLineEnded; }
    // TRUE once decoding UTF-8 met bytes that do not re-encode to themselves: invalid
    // sequences (read as U+FFFD) or overlong forms.
    BOOL HadInvalidUtf8() const { return m_bInvalidUtf8; }
    // How far the reader has taken the file, in bytes (whole blocks, so ahead of the lines
    // handed out by at most one block), and the file's length: for showing progress.
    ULONGLONG GetBytesTaken() const { return m_pFile ? m_pFile->GetPosition() : 0; }
    ULONGLONG GetFileLength() const { return m_pFile ? m_pFile->GetLength() : 0; }
    // Between two lines: the file offset of the next line's first byte, for going on with
    // the rest of the file elsewhere. FALSE when that is not known from the bytes taken (a
    // line handed out in part, or a non-ASCII UTF-8 character read ahead after a lone CR).
    bool GetNextLineOffset(ULONGLONG& offset) const;

    // Whether bytes without a byte-order mark pass the check that makes a file UTF-8 (valid,
    // holding a multi-byte sequence), whatever g_bAutoDetectUTF8 says: a writer of text in the
    // code page learns whether a reader could take it for UTF-8.
    static bool PassesUtf8Check(const BYTE* bytes, size_t count);

    // How many bytes of a file without byte-order mark the UTF-8 check reads at most. A
    // sequence cut by this limit counts as valid.
    static const ULONGLONG Utf8ScanLimit = 16ull << 20;

private:
    void DetectEncoding();
    bool IsUtf8();

    // The next byte of the file; false at its end (which sets the end-of-file flag).
    bool ReadByte(BYTE& byte)
    {
        if (m_nBlockIndex + 1 < m_nBlockBytes)
        {
            byte = m_block[++m_nBlockIndex];
            return true;
        }
        return ReadByteFromNextBlock(byte);
    }
    bool ReadByteFromNextBlock(BYTE& byte);
    // Gives back the byte just taken; it is always still in the block.
    void UnreadByte() { --m_nBlockIndex; }

    bool ReadChar(wchar_t& unit);
    wchar_t DecodeUtf8(BYTE lead);
    bool ReadContinuation(BYTE& byte);

    // Line assembly, shared by ANSI bytes (char) and UTF-16 units (wchar_t).
    template <typename Unit>
    BOOL AssembleInto(Unit* out, size_t room, size_t& written, bool& complete);
    template <typename Unit>
    BOOL AssembleLine(std::basic_string<Unit>& line);
    // The rest of the line appended to line, in chunks; FALSE when nothing was left.
    template <typename Unit>
    BOOL AppendRestOfLine(std::basic_string<Unit>& line);
    int CopyPlain(wchar_t* out, int room);
    int CopyPlain(char* out, int room);
    // A UTF-16 unit; in a code-page file an ASCII byte, widened (every ANSI code page maps
    // them alike), while a byte that needs the code page stops the line's assembly (false,
    // with m_bNeedsCodePage set and the byte left unread).
    bool ReadUnit(wchar_t& unit)
    {
        if (m_nEncoding != TextEncodingAnsi)
            return ReadChar(unit);
        BYTE byte;
        if (!ReadByte(byte))
            return false;
        if (byte >= 0x80)
        {
            UnreadByte();
            m_bNeedsCodePage = true;
            return false;
        }
        unit = byte;
        return true;
    }
    bool ReadUnit(char& unit)
    {
        BYTE byte;
        bool read = ReadByte(byte);
        unit = static_cast<char>(byte);
        return read;
    }
    void PushBack(wchar_t unit)
    {
        if (m_nEncoding == TextEncodingAnsi)
        {
            UnreadByte();
            return;
        }
        m_bPushedBack = true;
        m_pushedBack = unit;
    }
    void PushBack(char) { UnreadByte(); }

    BOOL ReadRawLine(std::string& line);
    BOOL ReadWideLine(std::wstring& line);
    // The raw line just read (m_raw) in UTF-16, into a string that keeps its room; ascii
    // when every byte of it is below 0x80.
    void WidenRawLine(std::wstring& line, bool ascii) const;
    bool NothingLeft() const { return !m_pFile || (m_bEof && !m_bPushedBack && !m_pendingLow); }
    void NoteLineEnd(LineEndMode mode)
    {
        if (m_nLineEndMode == LineEndUnknown)
            m_nLineEndMode = mode;
    }

    BOOL m_bLastLineEnded = FALSE;
    BOOL m_bInvalidUtf8 = FALSE;
    bool m_bPushedBack = false; // the unit after a lone CR, which starts the next line
    wchar_t m_pushedBack = 0;
    wchar_t m_pendingLow = 0;   // low surrogate of a 4-byte UTF-8 sequence just decoded
    bool m_bLineOpen = false;   // AssembleInto stopped inside a line
    bool m_bNeedsCodePage = false; // ReadLineInto met a byte of a code-page file above 0x7F
    std::wstring m_ansiLine;    // an ANSI line ReadLineInto hands out in parts
    size_t m_ansiHandedOut = 0;
    bool m_ansiLineOpen = false;
    std::string m_raw;          // scratch for ANSI lines
    std::wstring m_wide;        // scratch for narrow reads of wide files
    ULONGLONG m_bytesLeft = ~0ull; // what a reader of a part may still take from its file
};
