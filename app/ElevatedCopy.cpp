#include "app/ElevatedCopy.h"

#include "framework/base/Handle.h"

#include <shellapi.h>

int CopyFileForElevatedSave(const CString& source, const CString& target)
{
    if (::CopyFileW(source, target, FALSE))
        return 0;
    const DWORD error = ::GetLastError();
    return error ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

BOOL RunElevatedCopy(const CString& program, const CString& source, const CString& target, HWND owner)
{
    CString parameters;
    parameters.Format(L"/saveas \"%s\" \"%s\"", static_cast<LPCWSTR>(source), static_cast<LPCWSTR>(target));
    SHELLEXECUTEINFOW info = {sizeof(info)};
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = program;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info) || !info.hProcess)
        return FALSE;
    CObjectHandle process(info.hProcess);
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 1;
    return ::GetExitCodeProcess(process.Get(), &exitCode) && exitCode == 0;
}
