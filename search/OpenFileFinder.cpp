/*
 * Matches a walked file against the open documents, cheapest test first. Find compares paths, then
 * file ids, and opens the walked file only if an id leaves the question open. Identities of
 * documents stay in the map for the finder's life; that of the walked file lasts for one Find
 * call.
 */
#include "search/OpenFileFinder.h"

#include "framework/base/Handle.h"

#include <iterator>

COpenFileFinder::SIdentity COpenFileFinder::ReadIdentity(const CString& path)
{
    SIdentity identity;
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
    // A result of 0 is a failure, and one not below the buffer size is the room needed, with no
    // usable path written; both keep the path as given.
    identity.fullPath = length > 0 && length < std::size(full) ? CString(full) : path;
    // Attributes only: a file another program holds open, or one being written, still answers.
    CFileHandle file(::CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file && ::GetFileInformationByHandle(file.Get(), &info))
    {
        identity.known = true;
        identity.volume = info.dwVolumeSerialNumber;
        // Widened before the shift, since a 32-bit value cannot be shifted by 32: high 1 and low 2
        // give 0x100000002.
        identity.id = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    return identity;
}

const COpenFileFinder::SIdentity& COpenFileFinder::IdentityOf(const CString& documentPath)
{
    auto found = m_documents.find(documentPath);
    // A failed lookup is stored as well and not repeated. References into a std::map stay valid
    // when more entries are added.
    if (found == m_documents.end())
        found = m_documents.emplace(documentPath, ReadIdentity(documentPath)).first;
    return found->second;
}

std::vector<SOpenFileDocument> COpenFileFinder::Find(const std::vector<SOpenFileDocument>& docs,
                                                     const CString& path, ULONGLONG listedId, bool idKnown)
{
    std::vector<SOpenFileDocument> found;
    bool walkedRead = false;
    SIdentity walked;
    for (const SOpenFileDocument& doc : docs)
    {
        const SIdentity& identity = IdentityOf(doc.path);
        bool same = doc.path.CompareNoCase(path) == 0 || identity.fullPath.CompareNoCase(path) == 0;
        // Without a listed id, any document whose identity is known leads to the disk lookup, made
        // at most once per call.
        if (!same && identity.known && (!idKnown || identity.id == listedId))
        {
            // The same id on another volume is another file: the walked file is asked too.
            if (!walkedRead)
            {
                walked = ReadIdentity(path);
                walkedRead = true;
            }
            same = walked.known && walked.id == identity.id && walked.volume == identity.volume;
        }
        if (same)
            found.push_back(doc);
    }
    return found;
}
