// Saving a file so that it holds either its old content or the complete new one, never half
// of either, whatever fails on the way (a full disk, a lost share, a program holding it).
//
// CAtomicFileWriter writes into a new temporary file beside the target; Commit flushes the
// data to disk and puts the temporary file in the target's place: ReplaceFileW where the
// target exists (it keeps what the target carries besides its bytes: attributes such as
// hidden, its security, creation time and alternate streams), a move where it does not. A
// replace that meets a sharing violation is tried again for a moment. Until Commit has
// succeeded the temporary file is removed on every path (the destructor sees to it), and
// the target is left exactly as it was.
// Under Wine the replace is a rename that would give the target the new file's Unix mode
// and owner: there the new bytes are then also copied into the old file, which takes the
// target's name back (the data is written twice), so the target keeps its permissions, its
// execute bits among them. Should that copy fail, the target is the new file all the same.
// A target that is a folder or carries the read-only attribute is refused as access denied,
// as writing it in place would be.
//
// The data goes either through GetFile (an open CFile owned by the writer) or, for writers
// that open a file by name, into GetTempPath, closed again before Commit.
// Failures throw CFileException naming the target (not the temporary file). One thread.
//
// CScratchFile owns a temporary file that is not a save (a downloaded copy, an archive that
// waits to be unpacked): it deletes the file when it goes out of scope unless released.
#pragma once

#include "framework/base/File.h"

#include <memory>

class CScratchFile
{
public:
    CScratchFile() = default;
    explicit CScratchFile(const CString& path) : m_path(path) {}
    ~CScratchFile() { Delete(); }
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    const CString& GetPath() const { return m_path; }
    // The file was put to use: it is no longer deleted.
    void Release() { m_path.Empty(); }
    // Deletes the file now (quietly: a file already gone is fine).
    void Delete() noexcept;
    // Deletes the file held so far and takes path (none when empty).
    void Assign(const CString& path)
    {
        Delete();
        m_path = path;
    }

private:
    CString m_path;
};

class CAtomicFileWriter
{
public:
    // Resolves the target's full path and makes the new empty temporary file beside it, named
    // from prefix. Throws CFileException (access denied for a folder or a read-only target;
    // the system's error when no file can be made in the folder).
    explicit CAtomicFileWriter(LPCWSTR target, LPCWSTR prefix = L"qv");
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    const CString& GetTargetPath() const { return m_target; }
    const CString& GetTempPath() const { return m_temp.GetPath(); }
    // The temporary file open for writing, shared with nobody; opened on first use.
    CFile& GetFile();

    // Flushes the new data to disk and puts it in the target's place. Throws CFileException
    // naming the target; the target then keeps its old content, and the temporary file (the
    // complete new data) goes with the writer unless taken with DetachTemp.
    void Commit();
    // Hands the temporary file over to the caller, who deletes it; the writer forgets it.
    CString DetachTemp();
    bool IsCommitted() const { return m_committed; }

    // TRUE for the name (without folder) of a temporary file a writer with this prefix makes,
    // or of the old-content file it keeps while replacing: what a crash in the middle of a
    // save can leave behind in a folder.
    static BOOL IsTempFileName(LPCWSTR fileName, LPCWSTR prefix = L"qv");

    // How often and how long a replace that meets a sharing violation is tried again.
    static void SetSharingRetries(int count, DWORD delayMs);

private:
    void ReplaceTarget();

    CString m_target;
    CScratchFile m_temp;
    std::unique_ptr<CFile> m_file;
    bool m_committed = false;
};

// Puts a copy of source's bytes in target's place through a CAtomicFileWriter (prefix names
// its temporary file): target keeps its old content when anything fails and, once replaced,
// what every save keeps of it. Throws CFileException (naming source when it cannot be read,
// else target).
void CopyFileAtomically(LPCWSTR source, LPCWSTR target, LPCWSTR prefix = L"qv");
