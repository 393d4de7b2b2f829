// CBufferHost: what the text and byte buffers' loading and saving need from the application
// shell (one host for both editors): transfers by http and ftp URL, the elevated copy into a protected folder and the
// message boxes. The base class is the stand-alone behaviour: local files only (every URL
// transfer fails, so the buffer reports it with its usual message), no elevation, and the
// program's message boxes. The shell installs its own host for every buffer with Install;
// a buffer can also be given one of its own (SetHost), as the tests do.
// The host is not owned by the buffers that use it and must outlive them.
// User-interface thread only. Nothing here throws, except that a transfer the user cancels
// raises the framework's user exception.
#pragma once

#include "core/UrlKind.h"
#include "framework/base/String.h"

#include <optional>

class CFileException;

class CBufferHost
{
public:
    virtual ~CBufferHost() = default;

    // GetUrlKind(path): Ftp or Http for a URL, Local for anything else.
    virtual UrlKind GetUrlServiceType(const CString& path);
    // For a URL: copies the remote file to a new local temporary file named in localPath and
    // returns its kind, or no kind when the transfer failed (after its own message, if any).
    // For a local path: UrlKind::Local, localPath unchanged. A cancel raises CUserException.
    virtual std::optional<UrlKind> DownloadUrlToTempFile(const CString& path, CString& localPath);
    // Sends a local file to an ftp URL; TRUE when it arrived. A cancel raises CUserException.
    virtual BOOL UploadFileToUrl(const CString& localPath, const CString& url);
    // Copies source over target with administrator rights; TRUE only when the copy arrived
    // (a refused elevation or a failed copy is FALSE).
    virtual BOOL SaveFileAsAdministrator(const CString& source, const CString& target);
    // TRUE where a save may be elevated (Windows Vista or later).
    virtual BOOL CanElevate();
    // A message box with a ready text; the pressed button.
    virtual int ShowMessage(const CString& text, UINT type);
    // The framework's message for a file error, with the warning icon.
    virtual void ReportFileError(const CFileException& error);

    // The host of every buffer that was given none: the installed one, else the stand-alone.
    static CBufferHost& Current();
    // Makes host the one of every buffer without its own; nullptr goes back to the default.
    static void Install(CBufferHost* host);
};
