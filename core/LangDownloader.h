// CLangDownloader: the language server's list of packs and the download of one pack.
//
// The list is plain text, one pack per line: "id;name;path;version;author;yyyy-mm-dd", the
// id in hexadecimal, the name possibly holding several languages of which the one tagged
// "{lang en}...{/lang}" is taken. A pack's url is the list's scheme and host, "/" and its
// path. Lines without an id, a name or a path are skipped; a bad date ends the list.
// A pack comes as a ".lng" file or as a ".zip" archive of packs (see LangPackArchive.h);
// the list and the packs are outside input: only http and https urls are fetched, a pack's
// file name must be a plain one of those two kinds, and nothing half-received is left.
//
// The downloader owns no data; it fetches through an IUrlFetcher it does not own (null:
// a WinINet fetcher of its own). User-interface thread; it blocks while it transfers.
// GetLanguageList hands its failure back as text (ShowListFailure shows it in one message);
// DownloadFile throws its failures.
#pragma once

#include "core/LocString.h"

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

class IUrlFetcher;

class CLangDownloader
{
public:
    class FileInfo
    {
    public:
        int GetLanguageID() const { return m_nLanguageId; }
        const CLocString& GetUrl() const { return m_strUrl; }
        const CLocString& GetName() const { return m_strName; }
        const CLocString& GetAuthor() const { return m_strAuthor; }
        const CLocString& GetVersion() const { return m_strVersion; }
        // 00:00 local time of the pack's last change.
        time_t GetDate() const { return m_date; }

        int m_nLanguageId = 0;
        CLocString m_strUrl;
        CLocString m_strName;
        CLocString m_strAuthor;
        CLocString m_strVersion;
        time_t m_date = 0;
    };
    using FileList = std::vector<FileInfo>;

    // What a line of the list gives.
    enum class LineResult
    {
        Record,
        Skipped,
        BadDate,
    };

    explicit CLangDownloader(IUrlFetcher* pFetcher = nullptr);
    virtual ~CLangDownloader();
    CLangDownloader(const CLangDownloader&) = delete;
    CLangDownloader& operator=(const CLangDownloader&) = delete;

    // Empties the list and fills it from the server. FALSE when the list could not be read
    // whole, with the reason in strError (empty after a cancel); the records read before stay.
    BOOL GetLanguageList(LPCWSTR listUrl, FileList& list, CString& strError);
    // The one message of a list that failed or came empty: message 22, then the reason.
    static void ShowListFailure(const CString& strError);
    // Downloads one pack into langFolder (an archive's help files into helpFolder, when
    // given). TRUE only when at least one ".lng" file came out of an archive. Throws
    // CDownloadException (bad url or name, refused archive, network), CFileException.
    BOOL DownloadFile(LPCWSTR url, LPCWSTR langFolder, LPCWSTR helpFolder);

    // One line of the list; urlPrefix is "http://host/" of the list.
    static LineResult ParseLine(const CString& line, const CString& urlPrefix, FileInfo& info);
    // The list's address: "http://", the server's host and the list's object.
    static CLocString GetListUrl();

    // The list's size limit and a pack's download limit.
    static const ULONGLONG kMaxListBytes = 1024 * 1024;
    static const ULONGLONG kMaxPackBytes = 64 * 1024 * 1024;

private:
    std::unique_ptr<IUrlFetcher> m_pOwnFetcher;
    IUrlFetcher* m_pFetcher;
};

// The records whose language has no installed pack, in list order.
std::vector<const CLangDownloader::FileInfo*> SelectNotInstalled(const CLangDownloader::FileList& list,
                                                                  const std::function<bool(int)>& isInstalled);
