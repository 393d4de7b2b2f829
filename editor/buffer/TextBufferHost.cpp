/*
 * Supplies the text buffer's links to the world outside it: URLs are told from local paths by
 * their prefix, transfers and elevated saves report failure, and messages and file errors are
 * shown to the user. Current hands out the installed host or, without one, a static default
 * object, so a caller needs no null test.
 */
#include "editor/buffer/TextBufferHost.h"

#include "core/LocString.h"
#include "core/OSInfo.h"
#include "framework/base/Exception.h"

namespace
{
CTextBufferHost* g_installedHost = nullptr;

bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}
}

int CTextBufferHost::GetUrlServiceType(const CString& path)
{
    if (StartsWithNoCase(path, L"ftp://"))
        return TextPathFtp;
    if (StartsWithNoCase(path, L"http://") || StartsWithNoCase(path, L"https://"))
        return TextPathHttp;
    return TextPathLocal;
}

int CTextBufferHost::DownloadUrlToTempFile(const CString& path, CString&)
{
    // Without the shell there is no transfer: a URL fails like a missing file.
    return GetUrlServiceType(path) == TextPathLocal ? TextPathLocal : TextPathUrlFailed;
}

BOOL CTextBufferHost::UploadFileToUrl(const CString&, const CString&)
{
    return FALSE;
}

BOOL CTextBufferHost::SaveFileAsAdministrator(const CString&, const CString&)
{
    return FALSE;
}

BOOL CTextBufferHost::CanElevate()
{
    return COSInfo().GetOSId() > OSWinXP;
}

int CTextBufferHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}

void CTextBufferHost::ReportFileError(const CFileException& error)
{
    error.ReportError(MB_ICONEXCLAMATION);
}

CTextBufferHost& CTextBufferHost::Current()
{
    static CTextBufferHost standAlone;
    return g_installedHost ? *g_installedHost : standAlone;
}

// The host is not owned and must live as long as it is installed; nullptr brings the default back.
void CTextBufferHost::Install(CTextBufferHost* host)
{
    g_installedHost = host;
}
