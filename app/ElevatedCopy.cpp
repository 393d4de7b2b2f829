#include "app/ElevatedCopy.h"

#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"

#include <shellapi.h>

#include <new>
#include <vector>

int CopyFileForElevatedSave(const CString& source, const CString& target)
{
    try
    {
        CFile in(source, CFile::modeRead | CFile::shareDenyWrite);
        // Like every save: the bytes go into a new file beside the target, which takes the
        // target's place only once complete; a copy that fails half way leaves the old file.
        CAtomicFileWriter writer(target);
        CFile& out = writer.GetFile();
        std::vector<BYTE> chunk(0x10000);
        for (UINT got; (got = in.Read(chunk.data(), static_cast<UINT>(chunk.size()))) > 0;)
            out.Write(chunk.data(), got);
        writer.Commit();
        return 0;
    }
    catch (CFileException& e)
    {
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
