/*
 * Collects source and destination paths and runs them as one shell move, copy, delete or rename.
 * Callers use SetOperation and add the paths, in either order, before Execute; Reset clears
 * everything for another operation. Execute checks the request, lets DestinationsFor adjust the
 * targets, packs both lists into the shell's format and makes the call. The lists survive Execute,
 * so a second call would repeat them.
 */
#include "core/ShellFileOperation.h"

CShellFileOperation::CShellFileOperation()
{
    Reset();
}

void CShellFileOperation::Reset()
{
    m_sources.clear();
    m_destinations.clear();
    m_strProgressTitle.Empty();
    m_bOperationSet = FALSE;
    m_bStarted = FALSE;
    m_request = SHFILEOPSTRUCTW();
}

void CShellFileOperation::SetOperation(UINT operation, HWND owner, WORD flags)
{
    m_request.wFunc = operation;
    m_request.hwnd = owner;
    m_request.fFlags = flags;
    m_bOperationSet = TRUE;
}

BOOL CShellFileOperation::AddSource(LPCWSTR path)
{
    m_sources.push_back(path);
    return TRUE;
}

BOOL CShellFileOperation::AddDestination(LPCWSTR path)
{
    m_destinations.push_back(path);
    return TRUE;
}

BOOL CShellFileOperation::Execute(BOOL* started, int* result, BOOL* aborted)
{
    // A FALSE return with started still FALSE means the request was refused before the shell was
    // called; result and aborted are then not written.
    m_bStarted = FALSE;
    if (started)
        *started = FALSE;

    const UINT operation = m_request.wFunc;
    const bool knownOperation =
        operation == FO_MOVE || operation == FO_COPY || operation == FO_DELETE || operation == FO_RENAME;
    if (!m_bOperationSet || !knownOperation || m_sources.empty())
        return FALSE;
    const bool withDestinations = operation != FO_DELETE;
    // Three sources accept one common destination or exactly three, paired by position; two are
    // refused.
    if (withDestinations &&
        (m_destinations.empty() || (m_destinations.size() > 1 && m_destinations.size() != m_sources.size())))
        return FALSE;

    // GetFileListSize counts bytes, the vector counts characters, hence the division.
    std::vector<wchar_t> from(static_cast<size_t>(GetFileListSize(m_sources)) / sizeof(wchar_t));
    BuildFileList(from.data(), m_sources);
    const std::vector<CString> destinations = DestinationsFor(operation);
    std::vector<wchar_t> to;
    if (withDestinations)
    {
        to.resize(static_cast<size_t>(GetFileListSize(destinations)) / sizeof(wchar_t));
        BuildFileList(to.data(), destinations);
    }

    // The pointers to the local buffers go into a copy, so m_request does not keep them after they
    // are freed.
    SHFILEOPSTRUCTW request = m_request;
    request.pFrom = from.data();
    request.pTo = withDestinations ? to.data() : nullptr;
    request.lpszProgressTitle = m_strProgressTitle;
    request.fAnyOperationsAborted = FALSE;
    request.hNameMappings = nullptr;
    // The flag tells the shell to pair each source with its own target. The adjusted list is
    // tested, since DestinationsFor may have turned one folder into several names.
    if (withDestinations && destinations.size() > 1)
        request.fFlags |= FOF_MULTIDESTFILES;

    m_bStarted = TRUE;
    if (started)
        *started = TRUE;
    const int shellResult = ::SHFileOperationW(&request);
    m_request.fAnyOperationsAborted = request.fAnyOperationsAborted;
    if (result)
        *result = shellResult;
    if (aborted)
        *aborted = request.fAnyOperationsAborted;
    // An abort is reported separately through aborted and does not enter into this result.
    return shellResult == 0;
}

std::vector<CString> CShellFileOperation::DestinationsFor(UINT operation) const
{
    // Several files moved into one folder: Wine's shell refuses that form without a word and
    // moves nothing, so each file is given its own name in that folder, which means the same.
    // Not where a name is taken there: in that form the shell replaces without asking, so
    // the folder form stays (the shell asks, or Wine's refuses and nothing is lost).
    auto isFolder = [](const CString& path) {
        const DWORD attributes = ::GetFileAttributesW(path);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (operation != FO_MOVE || m_destinations.size() != 1 || m_sources.size() < 2 || !isFolder(m_destinations[0]))
        return m_destinations;
    std::vector<CString> destinations;
    for (const CString& source : m_sources)
    {
        const int slash = source.ReverseFind(L'\\');
        // One unsuitable source returns the original list for all of them, so the two forms are
        // not mixed.
        if (slash < 0 || isFolder(source))
            return m_destinations;
        // A root such as "D:\" already ends in a backslash. Source "C:\in\a.txt" and folder
        // "D:\out" give "D:\out\a.txt".
        CString folder = m_destinations[0];
        if (folder.Right(1) != L"\\")
            folder += L"\\";
        const CString target = folder + source.Mid(slash + 1);
        if (::GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES)
            return m_destinations;
        destinations.push_back(target);
    }
    return destinations;
}

// Counts a NUL after each path plus one that ends the list: "C:\a" and "C:\bc" need 10 + 12 + 2 =
// 24 bytes. An empty list needs 2.
int CShellFileOperation::GetFileListSize(const std::vector<CString>& list)
{
    int bytes = 0;
    for (const CString& path : list)
        bytes += (path.GetLength() + 1) * static_cast<int>(sizeof(wchar_t));
    return bytes + static_cast<int>(sizeof(wchar_t));
}

// The buffer must have the size GetFileListSize gives for the same list, as nothing is checked
// here. The closing extra NUL is what tells the shell where the list ends.
void CShellFileOperation::BuildFileList(LPWSTR buffer, const std::vector<CString>& list)
{
    for (const CString& path : list)
    {
        const int length = path.GetLength();
        wmemcpy(buffer, path.GetString(), static_cast<size_t>(length));
        buffer += length;
        *buffer++ = L'\0';
    }
    *buffer = L'\0';
}
