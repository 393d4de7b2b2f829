/*
 * Both halves of a save with administrator rights: one starts the elevated program and waits for
 * it, the other does the copy and turns failures into an exit code.
 */
#include "app/ElevatedCopy.h"

#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"

#include <shellapi.h>

#include <new>

int CopyFileForElevatedSave(const CString& source, const CString& target)
{
    try
    {
        // Like every save: a copy that fails half way leaves the old file.
        CopyFileAtomically(source, target);
        return 0;
    }
    catch (CFileException& e)
    {
        // An exception without a positive system code becomes ERROR_GEN_FAILURE, since 0 would
        // read as success.
        return e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : ERROR_GEN_FAILURE;
    }
    catch (CMemoryException&)
    {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    catch (std::bad_alloc&)
    {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

BOOL RunElevatedCopy(const CString& program, const CString& source, const CString& target, HWND owner)
{
    CString parameters;
    // The quotes keep a path with spaces in one argument.
    parameters.Format(L"/saveas \"%s\" \"%s\"", static_cast<LPCWSTR>(source), static_cast<LPCWSTR>(target));
    SHELLEXECUTEINFOW info = {sizeof(info)};
    // Without this flag hProcess would stay empty and there would be nothing to wait for.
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
