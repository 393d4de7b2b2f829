/*
 * Builds the probe's reports and runs registered openers. AddLine collects a report in memory,
 * WriteProbeSections lets the added sections contribute, and WriteTo puts the text on disk. An
 * opener takes two messages: the first queues its parameters and posts a run message, the second
 * takes the oldest entry and calls the opener. The lists are statics without locks, so
 * registration and handling belong on one thread.
 */
#include "app/Probe.h"

#include "framework/base/Handle.h"

#include <deque>

namespace
{
// Built on first use, so a registration made while other static objects are constructed still
// finds the list.
std::vector<ProbeSection>& Sections()
{
    static std::vector<ProbeSection> sections;
    return sections;
}

struct Opener
{
    UINT message;
    ProbeOpener call;
};

std::vector<Opener>& Openers()
{
    static std::vector<Opener> openers;
    return openers;
}

// The calls posted and not yet run, oldest first: the message number and its parameters.
struct PendingCall
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::deque<PendingCall>& PendingCalls()
{
    static std::deque<PendingCall> calls;
    return calls;
}

UINT GetProbeOpenerRunMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"QuilvernProbeOpenerRun");
    return message;
}

// The pointer goes stale when AddProbeOpener grows the vector, so it must not be used after an
// opener has run.
const Opener* FindOpener(UINT message)
{
    for (const Opener& opener : Openers())
        if (opener.message == message)
            return &opener;
    return nullptr;
}

// Keeps a value from splitting its record; a CR LF pair becomes two spaces.
CString OneLine(CString value)
{
    value.Replace(L'\t', L' ');
    value.Replace(L'\r', L' ');
    value.Replace(L'\n', L' ');
    return value;
}
}

CString ProbeNumber(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

void CProbeReport::AddLine(LPCWSTR kind, const Fields& fields)
{
    m_text += kind;
    for (const auto& field : fields)
        m_text += L"\t" + field.first + L"=" + OneLine(field.second);
    m_text += L"\r\n";
}

BOOL CProbeReport::WriteTo(const CString& path) const
{
    // The closing line goes into a copy, leaving m_text open for more lines.
    const CString text = m_text + L"end\r\n";
    const CStringA bytes = AfxWideToCodePage(text, text.GetLength(), CP_UTF8);
    CFileHandle file(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
    if (!file)
        return FALSE;
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.GetString(), static_cast<DWORD>(bytes.GetLength()), &written, nullptr) &&
           written == static_cast<DWORD>(bytes.GetLength());
}

UINT GetProbeMessage()
{
    static const UINT message = ::RegisterWindowMessageW(kProbeMessageName);
    return message;
}

UINT GetProbeTypeMessage()
{
    static const UINT message = ::RegisterWindowMessageW(kProbeTypeMessageName);
    return message;
}

CString GetProbeFile()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = ::GetEnvironmentVariableW(kProbeFileVariable, path, _countof(path));
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so a path of 1040 characters or more counts as unset instead of being cut.
    return length > 0 && length < _countof(path) ? CString(path) : CString();
}

void AddProbeSection(ProbeSection section)
{
    Sections().push_back(std::move(section));
}

void WriteProbeSections(CProbeReport& report)
{
    for (const ProbeSection& section : Sections())
        section(report);
}

void AddProbeOpener(LPCWSTR name, ProbeOpener opener)
{
    const UINT message = ::RegisterWindowMessageW(name);
    // Equal names register as the same number, so comparing numbers finds an earlier opener of
    // this name.
    for (Opener& existing : Openers())
        if (existing.message == message)
        {
            existing.call = std::move(opener);
            return;
        }
    Openers().push_back({message, std::move(opener)});
}

BOOL HandleProbeOpenerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A failed registration yields 0, which is also WM_NULL; without this test such a message
    // could match an opener.
    if (message == 0)
        return FALSE;
    if (message == GetProbeOpenerRunMessage())
    {
        *result = 0;
        if (PendingCalls().empty())
            return TRUE;
        const PendingCall call = PendingCalls().front();
        // Removed before the call: if the opener runs a modal loop, the next run message arrives
        // here meanwhile and must find the next entry.
        PendingCalls().pop_front();
        // Copied: the opener may register others while it runs.
        if (const Opener* opener = FindOpener(call.message))
        {
            const ProbeOpener run = opener->call;
            run(call.wParam, call.lParam);
        }
        return TRUE;
    }
    if (!FindOpener(message))
        return FALSE;
    *result = 0;
    if (GetProbeFile().IsEmpty())
        return TRUE;
    PendingCalls().push_back({message, wParam, lParam});
    if (!::PostMessageW(window, GetProbeOpenerRunMessage(), 0, 0))
    {
        // No run message will come for this entry; left in the queue, it would be taken by a later
        // call's message.
        PendingCalls().pop_back();
        return TRUE;
    }
    *result = 1;
    return TRUE;
}
