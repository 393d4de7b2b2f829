#include "compare/SideLoad.h"

#include "core/FileUtil.h"

#include <system_error>

std::optional<UrlKind> CSideLoad::CQuietHost::DownloadUrlToTempFile(const CString& path, CString&)
{
    // Only local files are read here: a transfer has a dialog of its own.
    if (GetUrlServiceType(path) == UrlKind::Local)
        return UrlKind::Local;
    m_spoke = true;
    return std::nullopt;
}

int CSideLoad::CQuietHost::ShowMessage(const CString&, UINT)
{
    m_spoke = true;
    return IDCANCEL;
}

void CSideLoad::CQuietHost::ReportFileError(const CFileException&)
{
    m_spoke = true;
}

CSideLoad::CSideLoad(const CString& path) : m_path(path)
{
    if (m_path.IsEmpty() || GetUrlKind(m_path) != UrlKind::Local || IsFolder(m_path))
        return;
    try
    {
        m_worker = std::thread([this] { Read(); });
    }
    catch (const std::system_error&)
    {
        // No thread: the side reads the file itself.
    }
}

CSideLoad::~CSideLoad()
{
    Wait();
}

void CSideLoad::Read()
{
    try
    {
        auto buffer = std::make_unique<CTextEditDoc::CTextBuffer>();
        buffer->SetHost(&m_host);
        if (buffer->LoadFromFile(m_path, FALSE, LoadPace::Whole) && !m_host.m_spoke)
            m_buffer = std::move(buffer);
    }
    catch (...)
    {
        // Nothing escapes the thread: the side reads the file itself and reports what it meets.
        m_buffer.reset();
    }
}

void CSideLoad::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::unique_ptr<CTextEditDoc::CTextBuffer> CSideLoad::Take()
{
    Wait();
    if (m_buffer)
        m_buffer->SetHost(nullptr); // the application's host from here on
    return std::move(m_buffer);
}
