#include "editor/buffer/ParallelLoad.h"

#include "core/TextFileRead.h"
#include "editor/buffer/LineStore.h"
#include "framework/base/Exception.h"
#include "framework/base/File.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

struct SReadSlice
{
    ULONGLONG begin = 0;
    ULONGLONG end = 0;
    CLineStore lines;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool>* stop = nullptr;
    std::exception_ptr error;
    LineEndMode lineEnd = LineEndUnknown;
    BOOL endsWithLineEnd = FALSE;
    BOOL invalidUtf8 = FALSE;
};

namespace
{
// Lines read between looks at the stop flag.
constexpr int kLinesPerStopCheck = 1024;
// Bytes read at a time while looking for a line end to cut at.
constexpr UINT kCutWindow = 64 * 1024;

bool IsWide(TextEncoding encoding)
{
    return encoding == TextEncodingUtf16Le || encoding == TextEncodingUtf16Be;
}

// The unit at bytes in the encoding: a byte, or a UTF-16 unit.
unsigned UnitAt(const BYTE* bytes, TextEncoding encoding)
{
    if (encoding == TextEncodingUtf16Le)
        return bytes[0] | bytes[1] << 8;
    if (encoding == TextEncodingUtf16Be)
        return bytes[0] << 8 | bytes[1];
    return bytes[0];
}

// The offset just after the first line end that starts in [from, limit) (from on a unit's
// start) where a reader holds nothing back: after an LF, or after a CR followed by something
// else than an LF. 0 when there is none before limit or the end of the file.
ULONGLONG FindCut(CFile& file, TextEncoding encoding, ULONGLONG from, ULONGLONG limit, ULONGLONG fileEnd)
{
    const ULONGLONG unit = IsWide(encoding) ? 2 : 1;
    std::unique_ptr<BYTE[]> window(new BYTE[kCutWindow + 2]);
    while (from < limit && from < fileEnd)
    {
        file.Seek(static_cast<LONGLONG>(from), CFile::begin);
        // One unit more than is looked at: what follows a CR at the window's end.
        const UINT wanted = static_cast<UINT>(std::min<ULONGLONG>(kCutWindow + unit, fileEnd - from));
        const UINT read = file.Read(window.get(), wanted);
        const ULONGLONG units = read / unit;
        const ULONGLONG looked = std::min<ULONGLONG>(units, kCutWindow / unit);
        for (ULONGLONG at = 0; at < looked && from + at * unit < limit; ++at)
        {
            const unsigned value = UnitAt(window.get() + at * unit, encoding);
            if (value != '\n' && value != '\r')
                continue;
            ULONGLONG after = at + 1;
            if (value == '\r')
            {
                if (after >= units)
                    return 0; // the file ends at the CR
                if (UnitAt(window.get() + after * unit, encoding) == '\n')
                    ++after;
            }
            const ULONGLONG cut = from + after * unit;
            return cut < fileEnd ? cut : 0;
        }
        if (read < wanted || looked == 0)
            return 0;
        from += looked * unit;
    }
    return 0;
}

void ReadSlice(const CString& path, TextEncoding encoding, SReadSlice& part)
{
    try
    {
        CTextFileRead reader(path, encoding, part.begin, part.end);
        for (int read = 1; part.lines.AppendLineFrom(reader); ++read)
            if (read % kLinesPerStopCheck == 0 && part.stop->load(std::memory_order_relaxed))
                break;
        part.lineEnd = reader.GetLineEndMode();
        part.endsWithLineEnd = reader.EndsWithLineEnd();
        part.invalidUtf8 = reader.HadInvalidUtf8();
        reader.Close();
    }
    catch (...)
    {
        part.error = std::current_exception();
    }
    part.done.store(true, std::memory_order_release);
}

std::atomic<int> g_maxSlices{0};
std::atomic<ULONGLONG> g_minSliceBytes{0};

int ProcessorCount()
{
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return static_cast<int>(std::max<DWORD>(1, info.dwNumberOfProcessors));
}
}

std::unique_ptr<CParallelLoad> CParallelLoad::Start(const CString& path, TextEncoding encoding, ULONGLONG begin,
                                                    ULONGLONG end)
{
    if (end <= begin)
        return nullptr;
    const ULONGLONG bytes = end - begin;
    const int maxSlices = g_maxSlices.load() ? g_maxSlices.load() : std::min(kMaxSlices, ProcessorCount());
    const ULONGLONG minSliceBytes = g_minSliceBytes.load() ? g_minSliceBytes.load() : kMinSliceBytes;
    const int wanted = static_cast<int>(std::min<ULONGLONG>(static_cast<ULONGLONG>(maxSlices), bytes / minSliceBytes));
    if (wanted < 2)
        return nullptr;
    const ULONGLONG unit = IsWide(encoding) ? 2 : 1;
    // Each cut is the first line end after an even share of the bytes, before the next share.
    // A failure here leaves the file to the caller's reader, which meets it as it always has.
    std::unique_ptr<CParallelLoad> load;
    try
    {
        std::vector<ULONGLONG> cuts{begin};
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        for (int k = 1; k < wanted; ++k)
        {
            const ULONGLONG from = std::max(cuts.back(), begin + (bytes / wanted * k) / unit * unit);
            const ULONGLONG limit = begin + (bytes / wanted * (k + 1)) / unit * unit;
            if (const ULONGLONG cut = FindCut(file, encoding, from, limit, end))
                if (cut > cuts.back())
                    cuts.push_back(cut);
        }
        file.Close();
        if (cuts.size() < 2)
            return nullptr;
        cuts.push_back(end);
        load.reset(new CParallelLoad);
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
        {
            auto part = std::make_unique<SReadSlice>();
            part->begin = cuts[i];
            part->end = cuts[i + 1];
            part->stop = &load->m_stop;
            load->m_parts.push_back(std::move(part));
        }
    }
    catch (CException&)
    {
        return nullptr;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    for (auto& part : load->m_parts)
    {
        SReadSlice* reading = part.get();
        try
        {
            reading->thread = std::thread([path, encoding, reading] { ReadSlice(path, encoding, *reading); });
        }
        catch (...)
        {
            // No thread to be had: the part is read here.
            ReadSlice(path, encoding, *reading);
        }
    }
    return load;
}

void CParallelLoad::SetSliceLimits(int maxSlices, ULONGLONG minSliceBytes)
{
    g_maxSlices.store(std::max(0, maxSlices));
    g_minSliceBytes.store(minSliceBytes);
}

CParallelLoad::~CParallelLoad()
{
    Stop();
}

void CParallelLoad::Stop()
{
    m_stop.store(true, std::memory_order_relaxed);
    for (auto& part : m_parts)
        if (part->thread.joinable())
            part->thread.join();
}

bool CParallelLoad::AppendReadSlices(CLineStore& lines, bool wait)
{
    while (m_appended < m_parts.size())
    {
        SReadSlice& part = *m_parts[m_appended];
        if (!wait && !part.done.load(std::memory_order_acquire))
            return false;
        if (part.thread.joinable())
            part.thread.join();
        lines.AppendStore(part.lines);
        ++m_appended;
        m_bytesAppended += part.end - part.begin;
        if (part.error)
        {
            Stop();
            m_appended = m_parts.size();
            std::rethrow_exception(part.error);
        }
        if (m_lineEnd == LineEndUnknown)
            m_lineEnd = part.lineEnd;
        m_endsWithLineEnd = part.endsWithLineEnd;
        m_invalidUtf8 = m_invalidUtf8 || part.invalidUtf8;
    }
    return true;
}

LineEndMode CParallelLoad::GetLineEndMode() const
{
    return m_lineEnd;
}

BOOL CParallelLoad::EndsWithLineEnd() const
{
    return m_endsWithLineEnd;
}

BOOL CParallelLoad::HadInvalidUtf8() const
{
    return m_invalidUtf8;
}
