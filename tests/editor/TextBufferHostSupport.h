// A text-buffer host for the tests: it records what the buffer would show the user, answers
// questions with a set button, serves "remote" files from a table and keeps what is uploaded.
#pragma once

#include "TestSupport.h"
#include "core/BufferHost.h"
#include "framework/base/Exception.h"

#include <map>
#include <string>
#include <vector>

namespace qvtest
{
class CRecordingTextHost : public CBufferHost
{
public:
    std::optional<UrlKind> DownloadUrlToTempFile(const CString& path, CString& localPath) override
    {
        const UrlKind kind = GetUrlServiceType(path);
        if (kind == UrlKind::Local)
            return kind;
        if (cancelTransfers)
            AfxThrowUserException();
        auto remote = remoteFiles.find(path.Str());
        if (remote == remoteFiles.end())
            return std::nullopt;
        wchar_t temp[MAX_PATH];
        ::GetTempFileNameW(downloadFolder, L"qvt", 0, temp);
        localPath = temp;
        WriteBytes(temp, remote->second);
        downloads.push_back(localPath);
        return kind;
    }
    BOOL UploadFileToUrl(const CString& localPath, const CString& url) override
    {
        uploads.push_back(localPath);
        if (cancelTransfers)
            AfxThrowUserException();
        if (!uploadWorks)
            return FALSE;
        remoteFiles[url.Str()] = ReadBytes(localPath);
        return TRUE;
    }
    BOOL SaveFileAsAdministrator(const CString& source, const CString& target) override
    {
        elevatedCopies.push_back(target);
        if (!elevationWorks)
            return FALSE;
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
        return ::CopyFileW(source, target, FALSE);
    }
    BOOL CanElevate() override { return canElevate; }
    int ShowMessage(const CString& text, UINT type) override
    {
        messages.push_back(text);
        return answer;
    }
    void ReportFileError(const CFileException& error) override { fileErrors.push_back(error.m_cause); }

    CString downloadFolder;
    std::map<std::wstring, std::string> remoteFiles; // URL -> bytes
    std::vector<CString> downloads;                  // temporary copies handed out
    std::vector<CString> uploads;                    // local files sent
    std::vector<CString> elevatedCopies;             // targets of elevated copies
    std::vector<CString> messages;
    std::vector<int> fileErrors;                     // CFileException causes
    int answer = IDNO;
    BOOL canElevate = FALSE;
    BOOL elevationWorks = TRUE;
    BOOL uploadWorks = TRUE;
    BOOL cancelTransfers = FALSE;
};
}
