// Loading the buffer from a file or URL and saving it back. A local save goes through the
// atomic writer, so a failure (full disk, lost network share) leaves the old file as it was.
#include "editor/buffer/CrystalTextBuffer.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/TextConvert.h"
#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
#include "core/UrlParts.h"
#include "editor/buffer/ParallelLoad.h"
#include "editor/buffer/PieceLoad.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"

#include "res/resource.h"

#include <new>
#include <string>

namespace
{
// Whether two paths name the same file: compared as full paths without regard to case (a
// URL compares as it is written).
bool SamePath(const CString& a, const CString& b)
{
    const CString fullA = GetFullFilePath(a), fullB = GetFullFilePath(b);
    return ::CompareStringOrdinal(fullA, fullA.GetLength(), fullB, fullB.GetLength(), TRUE) == CSTR_EQUAL;
}

// A new empty file for a copy that is sent elsewhere: in the temporary folder, or in the
// current folder when the system names none.
CString MakeTransferTempFile()
{
    CString folder = GetTempFolder();
    if (folder.IsEmpty())
        folder = L".";
    return CreateTempFile(CCrystalTextBuffer::kSaveTempPrefix, folder);
}
}

// --- Load ---------------------------------------------------------------------------------

BOOL CCrystalTextBuffer::ReadLinesFrom(const CString& localPath)
{
    CTextFileRead file(localPath);
    // A large file is read in parts on several threads, from the first line on.
    ULONGLONG firstLine = 0;
    if (!file.GetNextLineOffset(firstLine))
        return ReadLinesFrom(file);
    m_lines.Clear();
    m_undo.Reset();
    const std::unique_ptr<CParallelLoad> parts =
        CParallelLoad::Start(localPath, file.GetEncoding(), firstLine, file.GetFileLength());
    if (!parts)
        return ReadLinesFrom(file);
    parts->AppendReadSlices(m_lines, true);
    file.Close();
    m_lineEndMode = parts->GetLineEndMode() == LineEndUnknown ? LineEndCrLf : parts->GetLineEndMode();
    m_encoding = file.GetEncoding();
    m_finalLineEnd = parts->EndsWithLineEnd();
    return parts->HadInvalidUtf8();
}

BOOL CCrystalTextBuffer::ReadLinesFrom(CTextFileRead& file)
{
    // From here on the old text is gone: its undo records must not be replayed on the new
    // lines, even when reading fails half-way and the owner keeps the buffer by mistake.
    m_lines.Clear();
    m_undo.Reset();
    while (m_lines.AppendLineFrom(file))
    {
    }
    file.Close();
    m_lineEndMode = file.GetLineEndMode() == LineEndUnknown ? LineEndCrLf : file.GetLineEndMode();
    m_encoding = file.GetEncoding();
    m_finalLineEnd = file.EndsWithLineEnd();
    return file.HadInvalidUtf8();
}

BOOL CCrystalTextBuffer::LoadFromFile(LPCWSTR path, BOOL showMessages, LoadPace pace)
{
    // A load still running for an earlier file stops here; its text goes below.
    m_load.reset();
    m_incomplete = FALSE;
    const CString source(path ? path : L"");
    CString localPath = source;
    BOOL remote = FALSE;
    BOOL loaded = FALSE;
    try
    {
        const std::optional<UrlKind> kind = Host().DownloadUrlToTempFile(source, localPath);
        remote = kind && *kind != UrlKind::Local;
        CScratchFile downloaded(remote ? localPath : CString());
        BOOL readOnly = kind == UrlKind::Http;
        const DWORD attributes = kind == UrlKind::Local ? ::GetFileAttributesW(source) : 0;
        if (!kind || attributes == INVALID_FILE_ATTRIBUTES)
        {
            ShowCannotOpen(source, showMessages);
        }
        else
        {
            if (kind == UrlKind::Local)
                readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
            ULARGE_INTEGER size{};
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (kind == UrlKind::Local && ::GetFileAttributesExW(source, GetFileExInfoStandard, &data))
            {
                size.LowPart = data.nFileSizeLow;
                size.HighPart = data.nFileSizeHigh;
            }
            if (pace == LoadPace::InPieces && size.QuadPart >= kPieceLoadBytes)
            {
                m_replacedBytesSource.Empty();
                StartPieceLoad(localPath, showMessages);
                const CString replacedSource = m_replacedBytesSource; // set when the first piece was all of it
                FinishLoad(!replacedSource.IsEmpty(), replacedSource, readOnly);
            }
            else
                FinishLoad(ReadLinesFrom(localPath), source, readOnly);
            loaded = TRUE;
        }
    }
    catch (CFileException& e)
    {
        if (!remote && Host().GetUrlServiceType(source) == UrlKind::Local)
            Host().ReportFileError(e);
    }
    catch (CMemoryException&)
    {
        // Too large to hold: say so rather than fail without a word.
        ShowCannotOpen(source, showMessages);
    }
    catch (CException&)
    {
        // The user cancelled the transfer.
    }
    if (!loaded)
        m_load.reset();
    m_lastEditPos = POINT{-1, -1};
    return loaded;
}

void CCrystalTextBuffer::FinishLoad(BOOL replacedBytes, const CString& source, BOOL readOnly)
{
    if (GetLineCount() == 0)
        AddLine(L"", 0);
    ResetState(m_lineEndMode);
    m_replacedBytesSource = replacedBytes ? source : CString();
    m_readOnly = readOnly;
    NotifyViews(nullptr, nullptr, UpdateReset, -1);
}

BOOL CCrystalTextBuffer::LoadFromBytes(const BYTE* bytes, size_t count, LPCWSTR path, BOOL readOnly)
{
    BOOL loaded = FALSE;
    try
    {
        CTextFileRead file(bytes, count, path);
        FinishLoad(ReadLinesFrom(file), CString(path ? path : L""), readOnly);
        loaded = TRUE;
    }
    catch (CMemoryException&)
    {
    }
    catch (CException&)
    {
    }
    m_lastEditPos = POINT{-1, -1};
    return loaded;
}

// --- Save ---------------------------------------------------------------------------------

void CCrystalTextBuffer::WriteLinesTo(const CString& localPath, int lineEndMode, TextEncoding encoding) const
{
    CTextFileWrite file(localPath, encoding, static_cast<LineEndMode>(lineEndMode));
    const int lastLine = GetLineCount() - 1;
    for (int line = 0; line <= lastLine; ++line)
    {
        const int length = GetLineLength(line);
        if (length > 0)
            file.WriteString(GetLineText(line), static_cast<size_t>(length));
        if (line < lastLine || m_finalLineEnd)
            file.WriteEndOfLine();
    }
    file.Close();
}

// Writes the lines to their destination; FALSE for a failure that has no file error of its
// own (no temporary file, a failed upload). File errors and a cancel are thrown.
BOOL CCrystalTextBuffer::WriteFile(const CString& path, UrlKind kind, int lineEndMode, TextEncoding encoding)
{
    if (kind == UrlKind::Local)
    {
        CAtomicFileWriter writer(path, kSaveTempPrefix);
        try
        {
            WriteLinesTo(writer.GetTempPath(), lineEndMode, encoding);
        }
        catch (CFileException& e)
        {
            // The user knows the file being saved, not the new file beside it.
            e.m_strFileName = path;
            throw;
        }
        writer.Commit();
        return TRUE;
    }

    const CString temp = MakeTransferTempFile();
    if (temp.IsEmpty())
        return FALSE;
    CScratchFile guard(temp);
    WriteLinesTo(temp, lineEndMode, encoding);
    // Nothing is sent to an http URL; the caller refuses it before.
    return kind != UrlKind::Ftp || Host().UploadFileToUrl(temp, path);
}

BOOL CCrystalTextBuffer::SaveToFile(LPCWSTR path, SaveFlags flags, UnmappableChars unmappable, int lineEndMode)
{
    const BOOL clearModified = !HasFlag(flags, SaveFlags::KeepModified);
    const BOOL showMessages = !HasFlag(flags, SaveFlags::Quiet);
    const CString target(path ? path : L"");
    const UrlKind kind = Host().GetUrlServiceType(target);
    // A save writes the whole file: what has still to arrive is read first. A text whose
    // file could not be read to its end would cut that file short.
    FinishLoading();
    if (m_incomplete && SamePath(target, m_incompleteSource))
    {
        if (showMessages)
        {
            CLocString text;
            text.Format(IDS_SAVE_INCOMPLETE_TEXT, target.GetString());
            Host().ShowMessage(text, MB_ICONWARNING);
        }
        return FALSE;
    }
    if (lineEndMode == -1)
        lineEndMode = m_lineEndMode;
    if (!MayOverwriteReplacedBytes(target, showMessages))
        return FALSE;
    TextEncoding encoding = m_encoding;
    if (!SettleUnmappableChars(target, unmappable, showMessages, encoding))
        return FALSE;
    if (kind == UrlKind::Http)
    {
        // Nothing can be sent to an http address: refuse rather than count it saved.
        if (showMessages)
        {
            CLocString text;
            text.Format(IDS_HEX_CANNOT_SAVE_HTTP, RemoveUrlPassword(target).GetString());
            Host().ShowMessage(text, MB_ICONWARNING);
        }
        return FALSE;
    }

    BOOL written = FALSE;
    try
    {
        written = WriteFile(target, kind, lineEndMode, encoding);
    }
    catch (CFileException& e)
    {
        if (!showMessages)
            return FALSE;
        if (e.m_cause == CFileException::accessDenied && kind == UrlKind::Local && Host().CanElevate())
            return SaveAsAdministrator(target, lineEndMode, clearModified, encoding);
        Host().ReportFileError(e);
        return FALSE;
    }
    catch (CUserException&)
    {
        return FALSE; // the user cancelled the upload
    }
    catch (CMemoryException&)
    {
    }
    catch (std::bad_alloc&)
    {
    }
    if (!written)
    {
        ShowSaveFailure(showMessages);
        return FALSE;
    }
    if (HasReplacedBytes() && SamePath(target, m_replacedBytesSource))
        m_replacedBytesSource.Empty(); // the file now holds what the text shows
    if (clearModified)
    {
        SetModified(FALSE);
        MarkSaved();
    }
    return TRUE;
}

BOOL CCrystalTextBuffer::SaveAsAdministrator(const CString& path, int lineEndMode, BOOL clearModified,
                                             TextEncoding encoding)
{
    CLocString prompt;
    prompt.Format(IDS_SAVE_AS_ADMIN_PROMPT, path.GetString());
    if (Host().ShowMessage(prompt, MB_ICONWARNING | MB_YESNO) != IDYES)
        return FALSE;
    const CString temp = CreateTempFile(L"qvx", GetTempFolder());
    if (temp.IsEmpty())
    {
        ShowSaveFailure(TRUE);
        return FALSE;
    }
    CScratchFile guard(temp);
    // The buffer counts as saved only once the copy has reached the file. What to do with
    // characters the encoding lacks is settled already.
    const UnmappableChars settled = encoding == m_encoding ? UnmappableChars::Replace : UnmappableChars::Utf8Copy;
    if (!SaveToFile(temp, SaveFlags::KeepModified | SaveFlags::Quiet, settled, lineEndMode))
    {
        ShowSaveFailure(TRUE);
        return FALSE;
    }
    if (!Host().SaveFileAsAdministrator(temp, path))
        return FALSE;
    if (HasReplacedBytes() && SamePath(path, m_replacedBytesSource))
        m_replacedBytesSource.Empty();
    if (clearModified)
    {
        SetModified(FALSE);
        MarkSaved();
    }
    return TRUE;
}

BOOL CCrystalTextBuffer::MayOverwriteReplacedBytes(const CString& path, BOOL showMessages) const
{
    if (!HasReplacedBytes() || !SamePath(path, m_replacedBytesSource))
        return TRUE;
    if (!showMessages)
        return FALSE;
    CLocString prompt;
    prompt.Format(IDS_SAVE_REPLACES_INVALID_UTF8, path.GetString());
    return Host().ShowMessage(prompt, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

BOOL CCrystalTextBuffer::FindUnmappableChar(POINT& where) const
{
    if (m_encoding != TextEncodingAnsi)
        return FALSE;
    for (int line = 0, count = GetLineCount(); line < count; ++line)
    {
        const size_t at = ::FindUnmappableChar(GetLineText(line), static_cast<size_t>(GetLineLength(line)));
        if (at != std::wstring::npos)
        {
            where = POINT{static_cast<LONG>(at), line};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCrystalTextBuffer::SettleUnmappableChars(const CString& path, UnmappableChars unmappable, BOOL showMessages,
                                               TextEncoding& encoding)
{
    POINT where{};
    if (unmappable == UnmappableChars::Replace || !FindUnmappableChar(where))
        return TRUE;
    switch (unmappable)
    {
    case UnmappableChars::Utf8Copy:
        encoding = TextEncodingUtf8;
        return TRUE;
    case UnmappableChars::Ask:
        if (showMessages)
            break;
        return FALSE;
    default:
        return FALSE;
    }
    const wchar_t* text = GetLineText(where.y);
    const int length = GetLineLength(where.y);
    const bool pair = where.x + 1 < length && text[where.x] >= 0xD800 && text[where.x] <= 0xDBFF;
    const CString character(text + where.x, pair ? 2 : 1);
    CLocString prompt;
    prompt.Format(IDS_SAVE_LOSES_CHARACTERS, path.GetString(), character.GetString(), where.y + 1);
    switch (Host().ShowMessage(prompt, MB_ICONWARNING | MB_YESNOCANCEL | MB_DEFBUTTON1))
    {
    case IDYES:
        // The text is kept in an encoding that holds all of it, from now on.
        m_encoding = TextEncodingUtf8;
        encoding = m_encoding;
        return TRUE;
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

void CCrystalTextBuffer::ShowCannotOpen(const CString& path, BOOL showMessages) const
{
    if (!showMessages)
        return;
    CLocString text;
    text.Format(IDS_CANNOT_OPEN_FILE, RemoveUrlPassword(path).GetString());
    Host().ShowMessage(text, MB_ICONWARNING);
}

void CCrystalTextBuffer::ShowSaveFailure(BOOL showMessages) const
{
    if (showMessages)
        Host().ShowMessage(LoadStringById(IDS_CANNOT_SAVE_FILE), MB_OK);
}
