// CSideLoad: a local file read into a text buffer on a worker thread, so that a comparison
// reads its two sides at once (one here, the other on the user-interface thread). The worker
// only reads: the buffer is its own until Take hands it over, and it answers to a host of its
// own that tells the user nothing. A load that had anything to say (a file that cannot be
// read, a transfer) hands over nothing: the side then loads the usual way, which says it.
// Made, taken and destroyed on the user-interface thread; the destructor waits for the worker.
#pragma once

#include "core/BufferHost.h"
#include "editor/document/TextEditDoc.h"

#include <memory>
#include <thread>

class CSideLoad
{
public:
    // Starts reading path (a local file, whole); nothing starts for a URL or a folder.
    explicit CSideLoad(const CString& path);
    ~CSideLoad();
    CSideLoad(const CSideLoad&) = delete;
    CSideLoad& operator=(const CSideLoad&) = delete;

    const CString& GetPath() const { return m_path; }
    // Waits for the worker; the buffer read without a word to say, else nullptr. Once only.
    std::unique_ptr<CTextEditDoc::CTextBuffer> Take();

private:
    // Records what the buffer would have told the user instead of telling it.
    class CQuietHost : public CBufferHost
    {
    public:
        std::optional<UrlKind> DownloadUrlToTempFile(const CString& path, CString& localPath) override;
        int ShowMessage(const CString& text, UINT type) override;
        void ReportFileError(const CFileException& error) override;
        bool m_spoke = false;
    };

    void Read();
    void Wait();

    CString m_path;
    CQuietHost m_host;
    std::unique_ptr<CTextEditDoc::CTextBuffer> m_buffer;
    std::thread m_worker;
};
