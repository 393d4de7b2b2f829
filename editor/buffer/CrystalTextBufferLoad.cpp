// Loading a large file piece by piece: the first piece before LoadFromFile returns, the rest
// in the thread's idle time (CLoadPacer), or at once when something needs the whole text.
// Lines only ever arrive after the last one, and nothing edits the text while they do (an
// edit reads the rest first), so positions the views and callers hold stay valid throughout.
#include "editor/buffer/CrystalTextBuffer.h"

#include "editor/buffer/PieceLoad.h"
#include "framework/base/Exception.h"
#include "framework/win/WinApp.h"

#include <algorithm>
#include <new>

namespace
{
// The first piece shows at once; a later one keeps the windows answering.
constexpr ULONGLONG kFirstPieceMs = 100;
constexpr ULONGLONG kLaterPieceMs = 40;
// Lines read between looks at the clock and the input queue.
constexpr int kLinesPerLook = 1024;
}

void CCrystalTextBuffer::StartPieceLoad(const CString& source, BOOL showMessages)
{
    auto load = std::make_unique<SPieceLoad>();
    load->reader = std::make_unique<CTextFileRead>(source);
    load->source = source;
    load->showMessages = showMessages;
    // As in a whole load, the old text and its undo records go first.
    m_load.reset();
    m_lines.Clear();
    m_undo.Reset();
    m_load = std::move(load);
    m_encoding = m_load->reader->GetEncoding();
    m_finalLineEnd = TRUE; // known once the end is read
    const bool done = ReadPiece(::GetTickCount64() + kFirstPieceMs, false);
    m_lineEndMode = m_load->reader->GetLineEndMode() == LineEndUnknown ? LineEndCrLf : m_load->reader->GetLineEndMode();
    if (done)
    {
        CompleteLoad(GetLineCount());
        return;
    }
    // The rest is read on other threads while the first piece shows; the idle ticks append
    // what they have read.
    if (m_load->reader->GetNextLineOffset(m_load->slicesBegin))
        m_load->slices = CParallelLoad::Start(source, m_encoding, m_load->slicesBegin, m_load->reader->GetFileLength());
    m_load->pacer = std::make_unique<CLoadPacer>([this] { ContinueLoading(); });
}

bool CCrystalTextBuffer::ReadPiece(ULONGLONG deadline, bool yieldToInput)
{
    if (m_load->slices)
        return m_load->slices->AppendReadSlices(m_lines, deadline == 0);
    CTextFileRead& file = *m_load->reader;
    for (int read = 1;; ++read)
    {
        if (!m_lines.AppendLineFrom(file))
            return true;
        if (read % kLinesPerLook == 0 &&
            ((deadline != 0 && ::GetTickCount64() >= deadline) || (yieldToInput && CLoadPacer::InputWaiting())))
            return false;
    }
}

void CCrystalTextBuffer::ContinueLoading()
{
    if (!m_load)
        return;
    const int firstNew = GetLineCount();
    try
    {
        if (ReadPiece(::GetTickCount64() + kLaterPieceMs, true))
        {
            CompleteLoad(firstNew);
            return;
        }
    }
    catch (CException& e)
    {
        AbandonLoad(firstNew, &e);
        return;
    }
    catch (std::bad_alloc&)
    {
        AbandonLoad(firstNew, nullptr);
        return;
    }
    if (GetLineCount() == firstNew)
        return; // the threads reading the rest have no part ready yet
    ApplyPendingBookmarks(firstNew);
    NotifyLinesArrived(firstNew);
    if (m_loadListener)
        m_loadListener(FALSE);
}

BOOL CCrystalTextBuffer::FinishLoading()
{
    if (!m_load)
        return !m_incomplete;
    CWaitCursor wait;
    const int firstNew = GetLineCount();
    try
    {
        ReadPiece(0, false);
    }
    catch (CException& e)
    {
        AbandonLoad(firstNew, &e);
        return FALSE;
    }
    catch (std::bad_alloc&)
    {
        AbandonLoad(firstNew, nullptr);
        return FALSE;
    }
    CompleteLoad(firstNew);
    return TRUE;
}

int CCrystalTextBuffer::GetLoadProgress() const
{
    if (!m_load)
        return 1000;
    try
    {
        const ULONGLONG length = m_load->reader->GetFileLength();
        const ULONGLONG taken = m_load->slices ? m_load->slicesBegin + m_load->slices->GetBytesAppended()
                                              : m_load->reader->GetBytesTaken();
        return length == 0 ? 1000 : static_cast<int>(std::min<ULONGLONG>(999, taken * 1000 / length));
    }
    catch (CException&)
    {
        return 0;
    }
}

void CCrystalTextBuffer::NotifyLinesArrived(int firstNew)
{
    if (GetLineCount() > firstNew)
        NotifyViews(nullptr, nullptr, UpdateHorzRange | UpdateVertRange, firstNew);
}

void CCrystalTextBuffer::ApplyPendingBookmarks(int firstNew)
{
    if (!m_load)
        return;
    auto& pending = m_load->pendingBookmarks;
    size_t applied = 0;
    for (; applied < pending.size() && pending[applied].first < GetLineCount(); ++applied)
        if (pending[applied].first >= firstNew)
            ChangeLineFlags(pending[applied].first, pending[applied].second, TRUE, FALSE);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

void CCrystalTextBuffer::CompleteLoad(int firstNew)
{
    ApplyPendingBookmarks(firstNew);
    // The pacer stops here, also when this runs inside its tick.
    const std::unique_ptr<SPieceLoad> load = std::move(m_load);
    CTextFileRead& file = *load->reader;
    try
    {
        file.Close();
    }
    catch (CException&)
    {
        // Every byte was read; a handle the system fails to close changes nothing of the text.
    }
    LineEndMode lineEnd = file.GetLineEndMode();
    m_finalLineEnd = file.EndsWithLineEnd();
    BOOL invalidUtf8 = file.HadInvalidUtf8();
    if (const CParallelLoad* parts = load->slices.get())
    {
        if (lineEnd == LineEndUnknown)
            lineEnd = parts->GetLineEndMode();
        m_finalLineEnd = parts->EndsWithLineEnd();
        invalidUtf8 = invalidUtf8 || parts->HadInvalidUtf8();
    }
    m_lineEndMode = lineEnd == LineEndUnknown ? LineEndCrLf : lineEnd;
    if (invalidUtf8)
        m_replacedBytesSource = load->source;
    if (GetLineCount() == 0)
        AddLine(L"", 0);
    NotifyLinesArrived(firstNew);
    if (m_loadListener)
        m_loadListener(TRUE);
}

void CCrystalTextBuffer::AbandonLoad(int firstNew, CException* error)
{
    ApplyPendingBookmarks(firstNew);
    const std::unique_ptr<SPieceLoad> load = std::move(m_load);
    m_incomplete = TRUE;
    m_incompleteSource = load->source;
    m_readOnly = TRUE;
    m_finalLineEnd = FALSE;
    if (GetLineCount() == 0)
        AddLine(L"", 0);
    NotifyLinesArrived(firstNew);
    if (m_loadListener)
        m_loadListener(TRUE);
    if (auto* fileError = dynamic_cast<CFileException*>(error))
        Host().ReportFileError(*fileError);
    else
        ShowCannotOpen(load->source, load->showMessages);
}

BOOL CCrystalTextBuffer::MayEdit()
{
    FinishLoading();
    return !m_readOnly;
}
