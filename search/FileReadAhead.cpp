#include "search/FileReadAhead.h"

#include "framework/base/Exception.h"
#include "framework/base/File.h"

#include <algorithm>
#include <exception>
#include <utility>

CFileReadAhead::CFileReadAhead(std::vector<CString> paths)
{
    m_slots.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        m_slots[i].path = std::move(paths[i]);
    // A lone file gains nothing from a thread of its own.
    const size_t workers = m_slots.size() < 2 ? 0 : std::min(kMaxWorkers, m_slots.size());
    try
    {
        for (size_t i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { Work(); });
    }
    catch (const std::exception&)
    {
        // Fewer workers, or none: the walk reads what is left itself.
    }
}

CFileReadAhead::~CFileReadAhead()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool CFileReadAhead::Take(size_t index, std::vector<BYTE>& bytes)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (index >= m_slots.size() || index < m_taken)
        return false;
    // Files passed over free their place in the window.
    for (size_t i = m_taken; i < index; ++i)
        m_slots[i].bytes = std::vector<BYTE>();
    m_taken = index;
    m_changed.notify_all();
    SSlot& slot = m_slots[index];
    if (m_workers.empty() || (slot.state == SlotState::Waiting && m_nextToRead <= index))
    {
        // Not started: the walk reads it itself, and no worker takes it after this.
        m_nextToRead = std::max(m_nextToRead, index + 1);
        m_taken = index + 1;
        m_changed.notify_all();
        return false;
    }
    m_changed.wait(guard, [&] { return slot.state == SlotState::Read || slot.state == SlotState::Failed; });
    const bool read = slot.state == SlotState::Read;
    bytes = std::move(slot.bytes);
    slot.bytes = std::vector<BYTE>();
    m_taken = index + 1;
    m_changed.notify_all();
    return read;
}

void CFileReadAhead::Work()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;)
    {
        m_changed.wait(guard, [&] {
            return m_stop || (m_nextToRead < m_slots.size() && m_nextToRead < m_taken + kWindow);
        });
        if (m_stop)
            return;
        const size_t index = m_nextToRead++;
        SSlot& slot = m_slots[index];
        slot.state = SlotState::Reading;
        const CString path = slot.path;
        guard.unlock();
        std::vector<BYTE> bytes;
        bool read = false;
        try
        {
            read = ReadWholeFile(path, bytes, kMaxFile);
        }
        catch (...)
        {
            // Nothing may leave a thread: the walk reads the file itself.
        }
        guard.lock();
        if (index >= m_taken) // else the walk passed over it meanwhile
            slot.bytes = std::move(bytes);
        slot.state = read ? SlotState::Read : SlotState::Failed;
        m_changed.notify_all();
    }
}

bool CFileReadAhead::ReadWholeFile(const CString& path, std::vector<BYTE>& bytes, ULONGLONG maxSize)
{
    bytes.clear();
    try
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return false;
        const ULONGLONG length = file.GetLength();
        if (length > maxSize)
            return false;
        bytes.resize(static_cast<size_t>(length));
        UINT got = 0;
        while (got < bytes.size())
        {
            const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(bytes.size()) - got);
            if (!n)
                return false; // shorter than it said: judged the slow way
            got += n;
        }
        return true;
    }
    catch (CException&)
    {
        return false;
    }
    catch (const std::exception&)
    {
        return false; // too large to hold
    }
}
