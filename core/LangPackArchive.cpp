/*
 * Unpacks an archive of language packs in two passes. The first checks the member paths, picks the
 * packs and help files and inflates them into memory; the second writes them to their folders. A
 * refusal can come only from the reading and the first pass, so it leaves both folders untouched,
 * whereas files written before a failure in the second pass stay. The size limit is applied to the
 * archive file and again to the inflated members together.
 */
#include "core/LangPackArchive.h"

#include "core/FileUtil.h"
#include "framework/base/AtomicFileWriter.h"
#include "core/UrlFetcher.h"
#include "core/ZipReader.h"
#include "framework/base/File.h"
#include "core/res/CoreRes.h"

#include <algorithm>
#include <vector>

namespace
{
// One inflated member waiting for the second pass; bPack marks those that make the result TRUE.
struct SUnpacked
{
    CString strFolder;
    CString strName;
    std::string bytes;
    bool bPack;
};

bool IsUnsafeMemberPath(const CString& name)
{
    if (name.IsEmpty() || name[0] == L'/' || name[0] == L'\\' || name.Find(L':') >= 0)
        return true;
    CString rest = name;
    rest.Replace(L'\\', L'/');
    int start = 0;
    // Both separators count, and only a part that is exactly ".." refuses the path: "x/../y.lng"
    // is refused, "a..b.lng" is not. The "<=" lets a path ending in a slash give one last empty
    // part before the loop stops.
    while (start <= rest.GetLength())
    {
        int slash = rest.Find(L'/', start);
        if (slash < 0)
            slash = rest.GetLength();
        if (rest.Mid(start, slash - start) == L"..")
            return true;
        start = slash + 1;
    }
    return false;
}

UINT MessageOf(ZipResult result)
{
    switch (result)
    {
    case ZipResult::Unsupported:
        return IDS_LANGDL_ZIP_UNSUPPORTED;
    case ZipResult::TooLarge:
        return IDS_LANGDL_TOO_LARGE;
    default:
        return IDS_LANGDL_ZIP_DAMAGED;
    }
}

std::string ReadWholeFile(LPCWSTR path, const CString& displayName, size_t maxBytes)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    ULONGLONG length = file.GetLength();
    // Compared before the buffer is made, so an oversized file costs no memory.
    if (length > maxBytes)
        throw CDownloadException(IDS_LANGDL_TOO_LARGE, displayName);
    std::string bytes(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        UINT read = file.Read(&bytes[done], static_cast<UINT>(bytes.size() - done));
        if (read == 0)
            break;
        done += read;
    }
    // If the file ended early, the unread zero bytes are cut off.
    bytes.resize(done);
    return bytes;
}

// Through the atomic writer, so that a failure never leaves half a file under its name.
void WriteReplacing(const CString& folder, const CString& name, const std::string& bytes)
{
    CString target = folder;
    AddBackslash(target);
    target += name;
    CAtomicFileWriter writer(target, L"qvl");
    // An empty member skips the write but is still committed, as an empty file.
    if (!bytes.empty())
        writer.GetFile().Write(bytes.data(), static_cast<UINT>(bytes.size()));
    writer.Commit();
}
}

bool IsPlainPackFileName(const CString& name)
{
    return name.GetLength() <= 200 && IsPlainFileName(name);
}

BOOL UnpackLangArchive(LPCWSTR archivePath, LPCWSTR langFolder, LPCWSTR helpFolder, size_t maxBytes,
                       LPCWSTR displayName)
{
    CString archiveName = displayName ? CString(displayName) : GetPathFileName(archivePath);
    CZipReader reader;
    ZipResult result = reader.Open(ReadWholeFile(archivePath, archiveName, maxBytes));
    if (result != ZipResult::Ok)
        throw CDownloadException(MessageOf(result), archiveName);

    // Everything is read and checked before the first file is written.
    bool hasHelpFolder = helpFolder && *helpFolder;
    std::vector<SUnpacked> files;
    size_t left = maxBytes;
    for (size_t i = 0; i < reader.GetEntryCount(); ++i)
    {
        const CString& path = reader.GetEntry(i).strName;
        // Checked before the kind of member is known, so one bad path refuses the archive even if
        // that member would have been ignored.
        if (IsUnsafeMemberPath(path))
            throw CDownloadException(IDS_LANGDL_ZIP_UNSAFE, path);
        // ReverseFind gives -1 for a missing separator, so a bare name starts at 0; in
        // "de/German.lng" the slash is at 2 and the name starts at 3.
        CString name = path.Mid(std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')) + 1);
        if (name.IsEmpty())
            continue; // a folder
        CString extension = GetPathExtension(name);
        extension.MakeLower();
        LPCWSTR folder = nullptr;
        if (extension == L"lng")
            folder = langFolder;
        else if (extension == L"chm" && hasHelpFolder)
            folder = helpFolder;
        if (!folder)
            continue;
        if (!IsPlainPackFileName(name))
            throw CDownloadException(IDS_LANGDL_ZIP_UNSAFE, path);
        SUnpacked file{folder, name, std::string(), folder == langFolder};
        // Each member may use only what the earlier ones left: after 10 MB of a 64 MB limit, the
        // next may inflate to 54 MB.
        result = reader.Extract(i, file.bytes, left);
        if (result != ZipResult::Ok)
            throw CDownloadException(MessageOf(result), archiveName);
        left -= file.bytes.size();
        files.push_back(std::move(file));
    }

    BOOL tookPack = FALSE;
    // Archive folders are dropped, so members of the same name and kind share a target and the
    // last one written stays.
    for (const SUnpacked& file : files)
    {
        WriteReplacing(file.strFolder, file.strName, file.bytes);
        if (file.bPack)
            tookPack = TRUE;
    }
    return tookPack;
}
