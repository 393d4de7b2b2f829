/*
 * Ties the file and its block buffer to one object's lifetime, with a throwing close for callers
 * and a silent one for the destructor.
 */
#include "core/TextFileBase.h"

CTextFileBase::CTextFileBase(LPCTSTR path, UINT openFlags, TextEncoding encoding, LineEndMode lineEnd,
                             int blockSize)
    : m_nEncoding(encoding), m_nLineEndMode(lineEnd), m_pFile(new CFile(path, openFlags)),
      m_pBlockStorage(new BYTE[static_cast<size_t>(blockSize)]), m_block(m_pBlockStorage.get()),
      m_nBlockSize(blockSize)
{
}

CTextFileBase::CTextFileBase(std::unique_ptr<CFile> file, TextEncoding encoding, LineEndMode lineEnd, int blockSize)
    : m_nEncoding(encoding), m_nLineEndMode(lineEnd), m_pFile(std::move(file)),
      m_pBlockStorage(new BYTE[static_cast<size_t>(blockSize)]), m_block(m_pBlockStorage.get()),
      m_nBlockSize(blockSize)
{
}

CTextFileBase::~CTextFileBase()
{
    CloseQuietly();
}

void CTextFileBase::Close()
{
    if (!m_pFile)
        return;
    // The member is emptied first: if closing throws, the object already counts as closed and a
    // later Close or the destructor finds nothing to do.
    std::unique_ptr<CFile> file = std::move(m_pFile);
    if (file->IsOpen())
        file->Close();
}

void CTextFileBase::CloseQuietly() noexcept
{
    // Abort closes the handle without throwing.
    if (m_pFile)
        m_pFile->Abort();
    m_pFile.reset();
}
