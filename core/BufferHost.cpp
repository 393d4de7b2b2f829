#include "core/BufferHost.h"

#include "core/LocString.h"
#include "core/OSInfo.h"
#include "framework/base/Exception.h"

namespace
{
CBufferHost* g_installedHost = nullptr;

bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}
}

int CBufferHost::GetUrlServiceType(const CString& path)
{
    if (StartsWithNoCase(path, L"ftp://"))
        return PathFtp;
    if (StartsWithNoCase(path, L"http://") || StartsWithNoCase(path, L"https://"))
        return PathHttp;
    return PathLocal;
}

int CBufferHost::DownloadUrlToTempFile(const CString& path, CString&)
{
    // Without the shell there is no transfer: a URL fails like a missing file.
    return GetUrlServiceType(path) == PathLocal ? PathLocal : PathUrlFailed;
}

BOOL CBufferHost::UploadFileToUrl(const CString&, const CString&)
{
    return FALSE;
}

BOOL CBufferHost::SaveFileAsAdministrator(const CString&, const CString&)
{
    return FALSE;
}

BOOL CBufferHost::CanElevate()
{
    return COSInfo().GetOSId() > OSWinXP;
}

int CBufferHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}

void CBufferHost::ReportFileError(const CFileException& error)
{
    error.ReportError(MB_ICONEXCLAMATION);
}

CBufferHost& CBufferHost::Current()
{
    static CBufferHost standAlone;
    return g_installedHost ? *g_installedHost : standAlone;
}

void CBufferHost::Install(CBufferHost* host)
{
    g_installedHost = host;
}
