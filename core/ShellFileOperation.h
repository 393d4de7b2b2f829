// CShellFileOperation copies, moves, deletes or renames several files in one shell operation,
// with the shell's progress dialog, confirmations and undo (the recycle bin). The file panes
// fill it with sources and destinations and run it once.
// Execute reports a refused request and a failed shell call alike as FALSE; callers that
// must know whether the user cancelled part of it read the aborted flag. Out of memory
// throws. User-interface thread only: the shell runs its progress dialog modally.
#pragma once

#include "framework/base/String.h"

#include <shellapi.h>

#include <vector>

class CShellFileOperation
{
public:
    CShellFileOperation();
    ~CShellFileOperation() = default;
    CShellFileOperation(const CShellFileOperation&) = delete;
    CShellFileOperation& operator=(const CShellFileOperation&) = delete;

    void Reset();
    // FO_MOVE, FO_COPY, FO_DELETE or FO_RENAME, the owner of the shell's dialogs (may be
    // null) and FOF_ flags.
    void SetOperation(UINT operation, HWND owner, WORD flags);
    BOOL AddSource(LPCWSTR path);
    BOOL AddDestination(LPCWSTR path);
    // Runs the operation. Refused without SetOperation, without a source, and (except for a
    // delete) without a destination or with several destinations but not one per source;
    // one destination per source adds FOF_MULTIDESTFILES. TRUE when the shell ran and
    // succeeded. Each out pointer may be null.
    BOOL Execute(BOOL* started = nullptr, int* result = nullptr, BOOL* aborted = nullptr);

    // The shell's list format: every path followed by a NUL, then one more NUL.
    static int GetFileListSize(const std::vector<CString>& list); // in bytes
    static void BuildFileList(LPWSTR buffer, const std::vector<CString>& list);

private:
    // The destinations handed to the shell for the operation.
    std::vector<CString> DestinationsFor(UINT operation) const;

    BOOL m_bOperationSet = FALSE;
    BOOL m_bStarted = FALSE;
    std::vector<CString> m_sources;
    std::vector<CString> m_destinations;
    SHFILEOPSTRUCTW m_request;
    CString m_strProgressTitle;
};
