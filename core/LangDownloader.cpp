/*
 * Fetches the list of language packs and downloads a chosen pack. The list goes into a temporary
 * file and is parsed line by line into records, whose URLs are built on the list's own scheme and
 * host; such a URL is what DownloadFile takes. A plain pack is written straight to the language
 * folder, while an archive is fetched to a temporary file and unpacked from there. Listing reports
 * its failures through a result and a text, downloading by exceptions.
 */
#include "core/LangDownloader.h"

#include "core/FileUtil.h"
#include "core/LangPackArchive.h"
#include "framework/base/AtomicFileWriter.h"
#include "core/TextFileRead.h"
#include "core/UrlFetcher.h"
#include "framework/base/File.h"
#include "core/res/CoreRes.h"

#include <string>

namespace
{
// Takes one to eight hex digits in either case, without a prefix: "0419" runs through 0, 4, 65 and
// ends at 1049. value may hold a partial number when the result is false.
bool ParseHex(const CString& text, int& value)
{
    if (text.IsEmpty() || text.GetLength() > 8)
        return false;
    value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        wchar_t ch = text[i];
        int digit;
        if (ch >= L'0' && ch <= L'9')
            digit = ch - L'0';
        else if (ch >= L'a' && ch <= L'f')
            digit = ch - L'a' + 10;
        else if (ch >= L'A' && ch <= L'F')
            digit = ch - L'A' + 10;
        else
            return false;
        value = value * 16 + digit;
        // Checked after each digit, so value is at most 0xFFFF before the next multiplication and
        // cannot overflow.
        if (value > 0xFFFF)
            return false; // not a language id
    }
    return true;
}

// The leading decimal digits of a text; 0 when there are none.
int LeadingNumber(const CString& text)
{
    // The bound is tested before a digit is added, so the result has at most six digits and a long
    // run of them cannot overflow. "15 March" gives 15.
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9' && value < 100000; ++i)
        value = value * 10 + (text[i] - L'0');
    return value;
}

// Cuts a text at each separator into count trimmed fields; missing trailing fields stay empty.
void SplitFields(const CString& text, wchar_t separator, CString* fields, int count)
{
    // Text after the last wanted field is ignored: "1-2-3-4" with count 3 gives 1, 2 and 3. When
    // no separator is left, end is the text length, so start passes it and the loop stops.
    int start = 0;
    for (int i = 0; i < count && start <= text.GetLength(); ++i)
    {
        int end = text.Find(separator, start);
        if (end < 0)
            end = text.GetLength();
        fields[i] = text.Mid(start, end - start);
        fields[i].Trim();
        start = end + 1;
    }
}

// Reads year-month-day as local midnight. An empty or non-numeric piece counts as 0 and is refused
// by the range checks. The day is checked against 31 for every month; mktime carries the excess
// over, so 2004-02-31 becomes 2 March 2004.
bool ParseDate(const CString& text, time_t& date)
{
    CString pieces[3];
    SplitFields(text, L'-', pieces, 3);
    int parts[3] = {LeadingNumber(pieces[0]), LeadingNumber(pieces[1]), LeadingNumber(pieces[2])};
    if (parts[0] < 1900 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return false;
    struct tm day = {};
    day.tm_year = parts[0] - 1900;
    day.tm_mon = parts[1] - 1;
    day.tm_mday = parts[2];
    // Lets mktime find out whether daylight saving time applies on that day; a fixed 0 could shift
    // a summer date by an hour.
    day.tm_isdst = -1;
    date = mktime(&day);
    return date != static_cast<time_t>(-1);
}

[[noreturn]] void ThrowLastError(const CString& path)
{
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), path);
}
}

CLangDownloader::CLangDownloader(IUrlFetcher* pFetcher) : m_pFetcher(pFetcher)
{
    // A fetcher passed in is borrowed and must outlive this object; the built-in one is owned and
    // made only when none is given.
    if (!m_pFetcher)
    {
        m_pOwnFetcher = std::make_unique<CWinInetFetcher>();
        m_pFetcher = m_pOwnFetcher.get();
    }
}

CLangDownloader::~CLangDownloader() = default;

CLocString CLangDownloader::GetListUrl()
{
    // The program's own texts: a language pack must not send the download elsewhere.
    return CLocString(L"http://" + LoadBuiltInString(IDS_LANGDL_SERVER) + LoadBuiltInString(IDS_LANGDL_LIST_OBJECT));
}

// The fields are language id in hex, name, path, version, author and date. A line without a usable
// id, name or path is Skipped, so headings and blank lines do no harm; one that has them but no
// valid date is BadDate. info is filled only for a Record.
CLangDownloader::LineResult CLangDownloader::ParseLine(const CString& line, const CString& urlPrefix, FileInfo& info)
{
    CString fields[6];
    SplitFields(line, L';', fields, 6);

    int id = 0;
    if (!ParseHex(fields[0], id) || id == 0 || fields[1].IsEmpty() || fields[2].IsEmpty())
        return LineResult::Skipped;
    time_t date = 0;
    if (!ParseDate(fields[5], date))
        return LineResult::BadDate;

    CString name = fields[1];
    int open = name.Find(L"{lang en}");
    int close = open >= 0 ? name.Find(L"{/lang}", open) : -1;
    if (close >= 0)
    {
        // Steps over the 9 characters of "{lang en}". In "{lang en}Russian{/lang}" open becomes 9
        // and close is 16, which leaves "Russian". Without both tags the whole field is the name.
        open += 9;
        name = name.Mid(open, close - open);
    }
    CString path = fields[2];
    // urlPrefix already ends in a slash, so leading ones are cut to avoid doubling it.
    path.TrimLeft(L'/');

    info.m_nLanguageId = id;
    info.m_strName = name;
    info.m_strUrl = urlPrefix + path;
    info.m_strVersion = fields[3];
    info.m_strAuthor = fields[4];
    info.m_date = date;
    return LineResult::Record;
}

BOOL CLangDownloader::GetLanguageList(LPCWSTR listUrl, FileList& list, CString& strError)
{
    list.clear();
    strError.Empty();
    CString temp = CreateTempFile(L"qvllanglist");
    // Declared before the file and the reader, so that it is destroyed after both, on the error
    // paths too.
    CScratchFile guard(temp);
    try
    {
        if (temp.IsEmpty())
            ThrowLastError(GetTempFolder());
        CString prefix = UrlSchemeAndHost(listUrl);
        if (prefix.IsEmpty())
            throw CDownloadException(IDS_LANGDL_BAD_URL, listUrl);
        prefix += L'/';
        {
            // The file is opened for exclusive use, so the block ends its life before the reader
            // opens the same path.
            CFile file(temp, CFile::modeWrite | CFile::shareExclusive);
            m_pFetcher->Fetch(listUrl, L"Accept: text/txt\r\n", file, kMaxListBytes);
            file.Close();
        }
        CTextFileRead reader(temp);
        std::string raw;
        while (reader.ReadLine(raw))
        {
            CLocString line(raw.data(), static_cast<int>(raw.size()));
            FileInfo info;
            LineResult result = ParseLine(line, prefix, info);
            // One bad date gives up the whole list, unlike a skipped line. Records read before it
            // stay in list, so callers must go by the result.
            if (result == LineResult::BadDate)
                throw CDownloadException(IDS_LANGDL_BAD_DATE, line);
            if (result == LineResult::Record)
                list.push_back(info);
        }
        return TRUE;
    }
    catch (CUserException&)
    {
        // strError stays empty here, which sets this case apart from the failures below that carry
        // a message.
        return FALSE;
    }
    catch (CException& e)
    {
        strError = e.GetErrorMessage();
        return FALSE;
    }
}

void CLangDownloader::ShowListFailure(const CString& strError)
{
    CString text = LoadStringById(IDS_LANGDL_LIST_FAILED);
    if (!strError.IsEmpty())
        text += L"\n\n" + strError;
    LocMessageBoxString(text, MB_ICONWARNING);
}

// Failures are thrown. The result is the one from UnpackLangArchive for an archive and FALSE for a
// plain pack, so FALSE does not mean that the download failed.
BOOL CLangDownloader::DownloadFile(LPCWSTR url, LPCWSTR langFolder, LPCWSTR helpFolder)
{
    if (!IsFetchableUrl(url))
        throw CDownloadException(IDS_LANGDL_BAD_URL, url);
    CString text(url);
    CString name = text.Mid(text.ReverseFind(L'/') + 1);
    CString extension = GetPathExtension(name);
    extension.MakeLower();
    // The name comes from the URL and becomes part of a local path below, so it is checked before
    // a folder or file is created. Lower case serves the comparison alone: "RU.LNG" passes and
    // keeps its spelling on disk.
    if (!IsPlainPackFileName(name) || (extension != L"lng" && extension != L"zip"))
        throw CDownloadException(IDS_LANGDL_BAD_NAME, name);
    if (!CreateFolderTree(langFolder))
        ThrowLastError(langFolder);

    if (extension == L"zip")
    {
        // An archive waits in the temporary folder and is always deleted.
        CScratchFile archive(CreateTempFile(L"qvl"));
        if (archive.GetPath().IsEmpty())
            ThrowLastError(GetTempFolder());
        {
            CFile file(archive.GetPath(), CFile::modeWrite | CFile::shareExclusive);
            m_pFetcher->Fetch(url, nullptr, file, kMaxPackBytes);
            // Closed before unpacking, since the exclusive open would keep the archive from being
            // read.
            file.Close();
        }
        return UnpackLangArchive(archive.GetPath(), langFolder, helpFolder, kMaxLangArchiveBytes, name);
    }

    // A pack goes through the atomic writer, so that only a whole one takes the pack's name.
    CString target = langFolder;
    AddBackslash(target);
    target += name;
    CAtomicFileWriter writer(target, L"qvl");
    m_pFetcher->Fetch(url, nullptr, writer.GetFile(), kMaxPackBytes);
    writer.Commit();
    return FALSE;
}

// The pointers refer to the elements of list, in its order, so list must outlive the result and
// stay unchanged. The loop variable has to be a reference: a copy would leave the pointers
// dangling.
std::vector<const CLangDownloader::FileInfo*> SelectNotInstalled(const CLangDownloader::FileList& list,
                                                                  const std::function<bool(int)>& isInstalled)
{
    std::vector<const CLangDownloader::FileInfo*> result;
    for (const CLangDownloader::FileInfo& info : list)
        if (!isInstalled(info.GetLanguageID()))
            result.push_back(&info);
    return result;
}
