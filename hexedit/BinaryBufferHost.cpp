/*
 * Stand-alone host behaviour: paths are sorted by their URL prefix, local ones pass through,
 * transfers and elevated saves report failure, and messages go to MFC boxes.
 */
#include "hexedit/BinaryBufferHost.h"

#include "framework/base/Exception.h"

namespace
{
bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    int n = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}
}

int CBinaryBufferHost::GetUrlServiceType(const CString& path)
{
    if (StartsWithNoCase(path, L"ftp://"))
        return kUrlFtp;
    if (StartsWithNoCase(path, L"http://") || StartsWithNoCase(path, L"https://"))
        return kUrlHttp;
    return kLocalPath;
}

// localPath is never written, so for a local file the caller must have set it beforehand.
int CBinaryBufferHost::DownloadUrlToTempFile(const CString& path, CString& localPath)
{
    return GetUrlServiceType(path) == kLocalPath ? kLocalPath : kUrlFailed;
}

BOOL CBinaryBufferHost::UploadFileToUrl(const CString& localPath, const CString& url)
{
    return FALSE;
}

BOOL CBinaryBufferHost::SaveFileAsAdministrator(const CString& source, const CString& target)
{
    return FALSE;
}

BOOL CBinaryBufferHost::CanElevate()
{
    // GetVersionExW fails unless the structure's size is filled in first.
    OSVERSIONINFOW info = {sizeof(info)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info))
        return FALSE;
#pragma GCC diagnostic pop
    // Major version 6 is Windows Vista, the first with UAC elevation.
    return info.dwMajorVersion >= 6;
}

int CBinaryBufferHost::ShowMessage(const CString& text, UINT type)
{
    return AfxMessageBox(text, type);
}

void CBinaryBufferHost::ReportFileError(const CFileException& error)
{
    error.ReportError(MB_ICONEXCLAMATION);
}

CBinaryBufferHost& CBinaryBufferHost::Default()
{
    // Built on the first call, then shared by all callers, who must not delete it.
    static CBinaryBufferHost host;
    return host;
}
