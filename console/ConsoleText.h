// The text a child process writes, on its way to a pane: bytes of the OEM code page turned
// into UTF-16 (the start of a character or a CR that ends one read waits for the next), line
// ends made LF, and the child's repetition of the line just sent taken out. Pure functions
// and small state machines; each object belongs to one thread.
#pragma once

#include <string>

// Bytes of one stream to UTF-16 in one step. A character split between two reads (a UTF-8
// sequence, or a double-byte character of an East Asian code page) is joined; a CR that
// ends a read waits, so that a CR LF never splits.
class COutputDecoder
{
public:
    explicit COutputDecoder(unsigned codePage);

    std::wstring Decode(const char* bytes, size_t count);
    // The same into a buffer the caller keeps from read to read: its memory is reused, so a
    // flood does not allocate and touch fresh pages for every read.
    void Decode(const char* bytes, size_t count, std::wstring& text);
    // At the end of the stream: whatever waits, as it stands.
    std::wstring Flush();

private:
    // Appends the bytes as UTF-16; a piece of plain ASCII (the usual flood) is widened
    // directly, anything else goes through the code page.
    void Convert(const char* bytes, size_t count, std::wstring& text) const;
    // Where the whole characters end: before a character the end of the bytes cuts short.
    size_t WholeCharacters(const char* bytes, size_t count) const;

    unsigned m_codePage;
    bool m_bUtf8 = false;
    bool m_bDoubleByte = false;
    bool m_leadBytes[256] = {}; // read once: asking the system per byte made reads crawl
    std::string m_pending;      // the start of a character that ended the last read
    std::string m_joined;       // m_pending and the next read, kept for its memory
    bool m_bPendingCR = false;
};

// CR LF becomes LF and every other CR becomes LF.
std::wstring NormalizeLineEnds(const std::wstring& text);
// The same into a buffer the caller keeps (replacing what it held).
void NormalizeLineEnds(const std::wstring& text, std::wstring& result);

// Takes out the child's echo of a sent line. A piece that matches the start of the echo is
// held until the rest comes; a mismatch shows the held text and forgets the echo.
class CEchoFilter
{
public:
    void Expect(const std::wstring& echo);
    std::wstring Filter(std::wstring text);
    // Text held back waiting for the rest of an echo (shown when the child ends).
    std::wstring Release();

private:
    std::wstring m_echo;
    std::wstring m_held;
};

// UTF-16 to the bytes a child reads on its standard input.
std::string EncodeInput(const std::wstring& text, unsigned codePage);

// Text as a file's bytes with CR LF line ends: in the ANSI code page when it holds every
// character, else UTF-8 with a byte-order mark.
std::string EncodeForFile(const std::wstring& text);
