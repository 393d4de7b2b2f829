// Reading and writing ".syn" definition files.

#include "editor/syntax/SyntaxColoring.h"

#include "framework/base/AtomicFileWriter.h"

#include "editor/syntax/SyntaxFileHeader.h"
#include "editor/syntax/SyntaxFolder.h"
#include "framework/base/File.h"

#include <cstring>
#include <string>

namespace
{
// Text fields and keywords are stored in the thread's code page.
CStringA ToFileText(const CString& text)
{
    return AfxWideToCodePage(text.GetString(), text.GetLength(), CP_THREAD_ACP);
}

CString FromFileText(const char* bytes, size_t length)
{
    return AfxCodePageToWide(bytes, static_cast<int>(length), CP_THREAD_ACP);
}

// Copies at most width bytes of the text; a text that fills the field has no terminator.
// The cut never splits a double-byte character, so that the field reads back as whole
// characters in any code page.
template <size_t Width>
void PutField(char (&field)[Width], const CString& text)
{
    CStringA bytes = ToFileText(text);
    size_t length = static_cast<size_t>(bytes.GetLength());
    if (length > Width)
    {
        size_t cut = 0;
        for (size_t i = 0; i < Width;)
        {
            size_t step = ::IsDBCSLeadByteEx(CP_THREAD_ACP, static_cast<BYTE>(bytes[static_cast<int>(i)])) ? 2 : 1;
            if (i + step > Width)
                break;
            i += step;
            cut = i;
        }
        length = cut;
    }
    std::memcpy(field, bytes.GetString(), length);
}

template <size_t Width>
CString GetField(const char (&field)[Width])
{
    const void* zero = std::memchr(field, 0, Width);
    size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - field) : Width;
    return FromFileText(field, length);
}
}

void CSyntaxColoring::FillHeader(SyntaxFileHeader& header) const
{
    header.bMatchCase = m_bMatchCase;
    PutField(header.szDescription, m_strDescription);
    PutField(header.szExtensions, m_strExtensions);
    PutField(header.szBlockCommentStart, m_strBlockCommentStart);
    PutField(header.szBlockCommentEnd, m_strBlockCommentEnd);
    PutField(header.szAltBlockCommentStart, m_strAltBlockCommentStart);
    PutField(header.szAltBlockCommentEnd, m_strAltBlockCommentEnd);
    PutField(header.szLineComment, m_strLineComment);
    PutField(header.szAltLineComment, m_strAltLineComment);
    PutField(header.szPreprocessor, m_strPreprocessor);
    header.bRegExp = m_bRegExp;
    header.nCommentColumn = m_nCommentColumn;
}

void CSyntaxColoring::ReadHeader(const SyntaxFileHeader& header)
{
    m_bMatchCase = header.bMatchCase;
    m_strDescription = GetField(header.szDescription);
    m_strExtensions = GetField(header.szExtensions);
    m_strBlockCommentStart = GetField(header.szBlockCommentStart);
    m_strBlockCommentEnd = GetField(header.szBlockCommentEnd);
    m_strAltBlockCommentStart = GetField(header.szAltBlockCommentStart);
    m_strAltBlockCommentEnd = GetField(header.szAltBlockCommentEnd);
    m_strLineComment = GetField(header.szLineComment);
    m_strAltLineComment = GetField(header.szAltLineComment);
    m_strPreprocessor = GetField(header.szPreprocessor);
    m_bRegExp = header.bRegExp;
    m_nCommentColumn = header.nCommentColumn;
}

BOOL CSyntaxColoring::LoadFromFile(const CString& strFileName)
{
    m_mapWordChars.RemoveAll();
    m_parseChars.Drop();
    CString folder = GetSyntaxFolder();
    if (!ReadFromPath(folder + L"\\" + strFileName))
        return FALSE;
    m_strFileName = strFileName;
    m_strStoredFileName = strFileName;
    return TRUE;
}

BOOL CSyntaxColoring::ReadFromPath(const CString& strPath)
{
    try
    {
        CFile file;
        if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        SyntaxFileHeader header = {};
        if (file.Read(&header, sizeof(header)) != sizeof(header) || header.dwMagic != SYNTAX_FILE_MAGIC)
            return FALSE;

        // The keyword block runs to the end of the file, however long it is.
        std::string block;
        char chunk[64 * 1024];
        for (UINT n; (n = file.Read(chunk, sizeof(chunk))) > 0;)
            block.append(chunk, n);
        file.Close();

        ReadHeader(header);
        for (auto& group : m_aKeywords)
            group.clear();
        // Zero bytes end keywords; the first empty string switches to group 2, later empty
        // strings are skipped; a last keyword without terminator keeps its bytes.
        int group = 0;
        size_t start = 0;
        while (start < block.size())
        {
            size_t end = block.find('\0', start);
            if (end == std::string::npos)
                end = block.size();
            if (end == start)
                group = 1;
            else
                m_aKeywords[group].push_back(FromFileText(block.data() + start, end - start));
            start = end + 1;
        }
        RebuildDerivedData();
        return TRUE;
    }
    catch (CFileException&)
    {
        return FALSE;
    }
}

void CSyntaxColoring::SaveToFile()
{
    CFileException error;
    if (!WriteToFile(&error))
        error.ReportError();
}

BOOL CSyntaxColoring::WriteToFile(CFileException* pError)
{
    RebuildDerivedData();
    CString path = GetFilePath();
    try
    {
        if (path.IsEmpty())
            AfxThrowFileException(CFileException::badPath);

        std::string bytes(sizeof(SyntaxFileHeader), '\0');
        SyntaxFileHeader header = {};
        header.dwMagic = SYNTAX_FILE_MAGIC;
        FillHeader(header);
        std::memcpy(&bytes[0], &header, sizeof(header));
        for (int group = 0; group < 2; ++group)
        {
            if (group == 1)
                bytes.push_back('\0');
            for (const CString& keyword : m_aKeywords[group])
            {
                CStringA text = ToFileText(keyword);
                bytes.append(text.GetString(), static_cast<size_t>(text.GetLength()));
                bytes.push_back('\0');
            }
        }

        // Through the atomic writer: a failure on the way leaves the old definition intact
        // (a read-only definition is refused, as writing it in place would be).
        CAtomicFileWriter writer(path, L"syn");
        writer.GetFile().Write(bytes.data(), static_cast<UINT>(bytes.size()));
        writer.Commit();
        // A renamed definition leaves no old copy behind to be loaded again at the next start.
        if (!m_strStoredFileName.IsEmpty() && m_strStoredFileName.CompareNoCase(m_strFileName) != 0)
            ::DeleteFileW(GetSyntaxFolder() + L"\\" + m_strStoredFileName);
        m_strStoredFileName = m_strFileName;
        return TRUE;
    }
    catch (CFileException& e)
    {
        if (pError)
        {
            *pError = e;
            if (pError->m_strFileName.IsEmpty())
                pError->m_strFileName = path;
        }
        return FALSE;
    }
}
