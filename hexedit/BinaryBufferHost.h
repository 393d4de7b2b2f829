// What a byte buffer needs from the rest of the program, behind two small interfaces so that
// the buffer builds and tests without the views and the application shell.
//  - IBinaryBufferView: a hexadecimal view registered with a buffer (not owned by it).
//  - CBinaryBufferHost: transfers by URL, the elevated save and the message boxes. The base
//    class is the stand-alone behaviour (local files only, framework message boxes); the
//    application replaces it with one that calls its URL helpers and its elevated save.
// User-interface thread only.
#pragma once

#include "framework/base/String.h"

class CBinaryBuffer;
class CFileException;

class IBinaryBufferView
{
public:
    virtual ~IBinaryBufferView() = default;
    // The view's buffer becomes `buffer` (none when the buffer lets it go).
    virtual void AttachBuffer(CBinaryBuffer* buffer) = 0;
    // count bytes from offset changed (count 0: marks or attributes only).
    virtual void OnBufferChanged(UINT offset, UINT count) = 0;
    // The buffer's modified flag changed; the view passes it on to its document.
    virtual void SetDocumentModified(BOOL modified) = 0;
};

// Kinds of path, as the URL helpers answer them.
enum : int
{
    kUrlFailed = 0,
    kUrlFtp = 1,
    kUrlHttp = 3,
    kLocalPath = 0x1001,
};

class CBinaryBufferHost
{
public:
    virtual ~CBinaryBufferHost() = default;

    // kUrlFtp or kUrlHttp for a URL, kLocalPath otherwise; no transfer.
    virtual int GetUrlServiceType(const CString& path);
    // For a URL: copies it to a temporary local file named in localPath and returns its kind,
    // kUrlFailed when the transfer failed or was cancelled. kLocalPath (localPath unchanged)
    // for a local path. The stand-alone host cannot transfer and fails every URL.
    virtual int DownloadUrlToTempFile(const CString& path, CString& localPath);
    // Uploads a local file to an ftp URL; FALSE on failure or cancel.
    virtual BOOL UploadFileToUrl(const CString& localPath, const CString& url);
    // Copies source over target with elevated rights; TRUE when the elevated copy ran.
    virtual BOOL SaveFileAsAdministrator(const CString& source, const CString& target);
    // TRUE where a save may be elevated (Windows Vista or later).
    virtual BOOL CanElevate();
    // A message box with a ready text; returns the pressed button.
    virtual int ShowMessage(const CString& text, UINT type);
    // The framework's file-error box for a file exception.
    virtual void ReportFileError(const CFileException& error);

    // The host every buffer uses unless it is given another; never none.
    static CBinaryBufferHost& Default();
};
