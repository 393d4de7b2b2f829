// CTextFileWrite: writes a text file in one of the five encodings, with the byte-order mark
// of the encoding at the start and line ends of one style. Text is UTF-16; a surrogate pair
// becomes one 4-byte UTF-8 sequence. Characters the ANSI code page lacks become the
// system's replacement character (never a look-alike), unreported: a caller that must not
// lose them looks for them first (FindUnmappableChar, core/TextConvert.h).
// Creates (or empties) and owns its file, shared with other programs. Everything written is
// on disk after Flush, Close or destruction; call Close to learn of a failed last write:
// the destructor cannot report it. One thread at a time. The constructor and every write
// throw CFileException when the system fails.
#pragma once

#include "core/TextFileBase.h"
#include "framework/base/String.h"

#include <string>

class CTextFileWrite : public CTextFileBase
{
public:
    // An encoding outside 0-4 writes as ANSI; LineEndUnknown writes CR LF.
    CTextFileWrite(LPCTSTR path, TextEncoding encoding, LineEndMode lineEnd = LineEndCrLf);
    ~CTextFileWrite() override;

    // Writes the text up to its terminating NUL; adds no line end.
    void WriteString(LPCWSTR text);
    // Writes length units, NUL units included (the text buffer keeps counted lines).
    void WriteString(LPCWSTR text, size_t length);
    void WriteString(const CString& text) { WriteString(text.GetString(), static_cast<size_t>(text.GetLength())); }
    void WriteString(const std::wstring& text) { WriteString(text.data(), text.size()); }
    void WriteEndOfLine();
    // One UTF-16 unit in the file's encoding. A high surrogate waits for the unit after it.
    void WriteChar(wchar_t unit);
    // Raw bytes, written as they are; WriteBytes stops at the first NUL byte.
    void WriteByte(BYTE byte);
    void WriteBytes(const char* bytes);

    void Flush();
    // Flushes, then closes the file; a second call does nothing.
    void Close() override;

private:
    void WriteBom();
    void PutByte(BYTE byte)
    {
        if (m_nBlockIndex + 1 >= BlockSize)
            FlushBlock();
        m_block[++m_nBlockIndex] = byte;
    }
    void FlushBlock();
    void PutUtf8(unsigned codePoint);
    void PutUnit(wchar_t unit);
    // Writes a high surrogate that no low one followed, the way older files hold it.
    void SettlePendingHigh();

    wchar_t m_pendingHigh = 0;
    std::string m_bytes; // scratch for ANSI conversions
};
