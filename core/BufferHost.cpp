/*
 * Gives every host function its answer for a program running without a shell, and holds the one
 * pointer that Install sets and Current reads. The pointer is read at each call, so an Install
 * counts from the next Current on, while a reference fetched earlier still means the former host.
 */
#include "core/BufferHost.h"

#include "core/LocString.h"
#include "core/OSInfo.h"
#include "framework/base/Exception.h"

namespace
{
CBufferHost* g_installedHost = nullptr;
}

UrlKind CBufferHost::GetUrlServiceType(const CString& path)
{
    return GetUrlKind(path);
}

std::optional<UrlKind> CBufferHost::DownloadUrlToTempFile(const CString& path, CString&)
{
    // Without the shell there is no transfer: a URL fails like a missing file.
    if (GetUrlServiceType(path) == UrlKind::Local)
        return UrlKind::Local;
    return std::nullopt;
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
    // The static object is built at the first call, so there is a host even before any Install.
    return g_installedHost ? *g_installedHost : standAlone;
}

void CBufferHost::Install(CBufferHost* host)
{
    g_installedHost = host;
}
