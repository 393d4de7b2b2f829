// CTextFileBase: what the text-file reader and writer share: the encoding, the line-end
// mode, the file they own and a block buffer through which every byte passes (the system is
// never asked for single bytes): 1024 bytes for the writer, 64 KB for the reader, whose
// calls to the system would otherwise cost more than the decoding of a large file.
// The object owns its CFile from construction until Close or destruction. One thread at a
// time per object. File errors surface as CFileException from the call that met them; the
// destructor never throws.
#pragma once

#include "core/TextEncoding.h"
#include "framework/base/File.h"

#include <memory>

class CTextFileBase
{
public:
    static const int BlockSize = 1024;
    static const int ReadBlockSize = 64 * 1024;

    virtual ~CTextFileBase();
    CTextFileBase(const CTextFileBase&) = delete;
    CTextFileBase& operator=(const CTextFileBase&) = delete;

    // Closes and releases the file; a second call does nothing. Throws CFileException when
    // the system fails to close the handle.
    virtual void Close();
    BOOL IsOpen() const { return m_pFile && m_pFile->IsOpen(); }
    TextEncoding GetEncoding() const { return m_nEncoding; }
    // LineEndUnknown while a reader has met no line end yet.
    LineEndMode GetLineEndMode() const { return m_nLineEndMode; }

protected:
    // Opens the file with CFile's flags and makes a block of blockSize bytes; throws
    // CFileException when it cannot.
    CTextFileBase(LPCTSTR path, UINT openFlags, TextEncoding encoding, LineEndMode lineEnd,
                  int blockSize = BlockSize);
    // Takes a file already open (for instance bytes held in memory).
    CTextFileBase(std::unique_ptr<CFile> file, TextEncoding encoding, LineEndMode lineEnd, int blockSize);
    // Closes without throwing, for destructors.
    void CloseQuietly() noexcept;

    TextEncoding m_nEncoding;
    LineEndMode m_nLineEndMode;
    std::unique_ptr<CFile> m_pFile;
    BOOL m_bEof = FALSE;
    std::unique_ptr<BYTE[]> m_pBlockStorage;
    BYTE* m_block = nullptr;
    int m_nBlockSize = BlockSize;
    int m_nBlockIndex = -1; // the last byte taken (reader) or put (writer); -1: block empty
    int m_nBlockBytes = 0;  // bytes the last block read delivered (reader)
    UINT m_nCodePage = CP_ACP;
};
