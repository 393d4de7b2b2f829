/*
 * Turns one pack file into texts, a language id and a date. Lookups meet in GetValue, which asks
 * the contents in memory once LoadIni has made them and otherwise scans the file line by line,
 * then unescapes what it found. Load only proves that the file opens and names a language; it
 * leaves no contents behind. String ids go through GetPackString, which refuses protected ids and
 * texts with other format conversions, and GetString then falls back to the program's own text.
 */
#include "core/LangPack.h"

#include "core/FileUtil.h"
#include "core/FormatConversions.h"
#include "core/IniFile.h"
#include "core/StringHelpers.h"
#include "core/TextFileRead.h"
#include "core/res/CoreRes.h"
#include "framework/base/File.h"

#include <oleauto.h>

namespace
{
// A line without "=" is a key with an empty value. The name must match exactly, case and blanks
// included: "ID5 =x" is no entry for "ID5".
bool IsEntryFor(const CString& line, LPCWSTR key, CString& value)
{
    int equals = line.Find(L'=');
    CString name = equals < 0 ? line : line.Left(equals);
    if (name != key)
        return false;
    value = equals < 0 ? CString() : line.Mid(equals + 1);
    return true;
}

bool IsSectionHeader(const CString& line)
{
    return line.GetLength() >= 1 && line[0] == L'[' && line[line.GetLength() - 1] == L']';
}

// Digits of the base up to the first other character; nothing readable gives 0.
int ParseNumber(const CString& text, int base)
{
    // Unsigned, so that too many digits wrap around instead of overflowing a signed int. "0407" in
    // base 16 runs 0, 4, 64, 1031; "12x" in base 10 stops at 12.
    unsigned int value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        int digit = HexDigitValue(text[i]);
        if (digit < 0 || digit >= base)
            break;
        value = value * static_cast<unsigned int>(base) + static_cast<unsigned int>(digit);
    }
    return static_cast<int>(value);
}

// 00:00 local time of a day; 0 when the day cannot be represented.
time_t LocalMidnight(int year, int month, int day)
{
    try
    {
        return static_cast<time_t>(CTime(year, month, day, 0, 0, 0).GetTime());
    }
    catch (CException&)
    {
        // GetLastUpdated takes 0 as "no usable date" and turns to the file's own date.
        return 0;
    }
}
}

CLocString UnescapeLangValue(const CString& value)
{
    CLocString text = value;
    // The bound leaves a single backslash at the very end as it is.
    for (int i = 0; i + 1 < text.GetLength(); ++i)
    {
        if (text[i] != L'\\')
            continue;
        wchar_t replacement;
        switch (text[i + 1])
        {
        case L'\\': replacement = L'\\'; break;
        case L'n': replacement = L'\n'; break;
        case L'r': replacement = L'\r'; break;
        case L't': replacement = L'\t'; break;
        // An unknown pair such as "\q" stays unchanged, backslash included.
        default: continue;
        }
        int before = 0;
        while (i - before - 1 >= 0 && text[i - before - 1] == L'\\')
            ++before;
        if (before % 2 != 0)
            continue;
        // Two characters become one at i and the loop then steps past it, so a backslash just made
        // cannot start a new pair: "\\n" ends as a backslash and an n, not as a line break.
        text.Delete(i, 2);
        text.Insert(i, replacement);
    }
    return text;
}

CLocString GetProgramFolder()
{
    CString folder = GetModuleFolder();
    RemoveBackslash(folder);
    return CLocString(folder);
}

CLangPack::CLangPack() = default;

CLangPack::CLangPack(LPCWSTR path)
{
    SetPath(path);
}

CLangPack::CLangPack(const CLangPack& other) : m_strName(other.m_strName), m_strPath(other.m_strPath)
{
}

CLangPack& CLangPack::operator=(const CLangPack& other)
{
    if (this != &other)
    {
        // The old contents belong to the old path; kept, they would answer for the wrong file.
        m_pContents.reset();
        m_strName = other.m_strName;
        m_strPath = other.m_strPath;
    }
    return *this;
}

CLangPack::CLangPack(CLangPack&& other) noexcept = default;
CLangPack& CLangPack::operator=(CLangPack&& other) noexcept = default;

CLangPack::~CLangPack()
{
    Reset();
}

void CLangPack::Reset()
{
    m_strName.Empty();
    m_strPath.Empty();
    m_pContents.reset();
}

void CLangPack::SetPath(LPCWSTR path)
{
    Reset();
    // A null or empty path is thus the same as Reset; Scan clears the current pack this way.
    if (!path || !*path)
        return;
    wchar_t drive[256], dir[256], fname[256], ext[256];
    // A part too long for its buffer makes the split fail, and the pack stays empty.
    if (_wsplitpath_s(path, drive, dir, fname, ext) != 0)
        return;
    m_strName = CString(fname) + ext;
    // A drive or a network share makes the path absolute; anything else is taken below the
    // program folder.
    const bool unc = path[0] == L'\\' && path[1] == L'\\';
    if (drive[0] || unc)
    {
        m_strPath = path;
        return;
    }
    // With the program in C:\App, "lang\German.lng" becomes C:\App\lang\German.lng and
    // "German.lng" becomes C:\App\German.lng. The two checks for a backslash keep the joints at
    // exactly one when dir is empty or starts with its own.
    CLocString full = GetProgramFolder();
    if (dir[0] != L'\\')
        full += L'\\';
    full += dir;
    if (full.IsEmpty() || full[full.GetLength() - 1] != L'\\')
        full += L'\\';
    m_strPath = full + m_strName;
}

BOOL CLangPack::Load(LPCWSTR path)
{
    Reset();
    SetPath(path);
    if (m_strPath.IsEmpty() || m_strName.IsEmpty())
    {
        Reset();
        return FALSE;
    }
    CFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone))
    {
        Reset();
        return FALSE;
    }
    // The file was opened only to see that it can be read; the two lookups below open it again
    // through ScanFile.
    file.Abort();
    if (GetLanguageID() == 0 || GetLanguageName().IsEmpty())
    {
        Reset();
        return FALSE;
    }
    return TRUE;
}

BOOL CLangPack::LoadIni()
{
    m_pContents.reset();
    if (m_strPath.IsEmpty())
        return FALSE;
    try
    {
        m_pContents.reset(new CIniFile(m_strPath, TextEncodingAnsi));
        return m_pContents->Read();
    }
    catch (CException&)
    {
        m_pContents.reset();
        return FALSE;
    }
}

CLocString CLangPack::ScanFile(LPCWSTR section, LPCWSTR key, LPCWSTR lpszDefault) const
{
    // The first matching entry wins, also when its section appears more than once. Section names
    // are compared with case, and only leading blanks of a line are dropped, so blanks at the end
    // of a value count.
    CLocString result = lpszDefault;
    try
    {
        CTextFileRead file(m_strPath);
        CString current, line, value;
        while (file.ReadLine(line))
        {
            line.TrimLeft();
            if (line.IsEmpty() || line[0] == L';')
                continue;
            if (IsSectionHeader(line))
            {
                current = line;
                current.TrimLeft(L'[');
                current.TrimRight(L']');
                continue;
            }
            if (current == section && IsEntryFor(line, key, value))
                return CLocString(value);
        }
    }
    catch (CException&)
    {
        // A read failure gives an empty text, not the default, so callers can tell it from a
        // missing key if their default is not empty.
        return CLocString();
    }
    return result;
}

CLocString CLangPack::GetValue(LPCWSTR section, LPCWSTR key, LPCWSTR lpszDefault) const
{
    if (m_strPath.IsEmpty())
        return CLocString(lpszDefault ? lpszDefault : L"");
    CString value;
    if (m_pContents)
        value = m_pContents->GetValue(section, key, lpszDefault ? lpszDefault : L"");
    else
        value = ScanFile(section, key, lpszDefault ? lpszDefault : L"");
    // A default that comes back from the lookup is unescaped too; only a pack without a path
    // returns it untouched.
    return UnescapeLangValue(value);
}

CLocString CLangPack::GetHelpFile() const
{
    CLocString name = GetInfo(L"HelpFile");
    // A plain file name only: a pack must not point the help at another folder or drive.
    if (name.FindOneOf(L"\\/:") >= 0 || name == L"." || name == L"..")
        return CLocString();
    return name;
}

int CLangPack::GetLanguageID() const
{
    CLocString text = GetInfo(L"LanguageID");
    text.Trim();
    if (text.IsEmpty())
        return 0;
    // "$0407" and "1031" name the same language.
    if (text[0] == L'$')
        return ParseNumber(text.Mid(1), 16);
    return ParseNumber(text, 10);
}

time_t CLangPack::GetLastUpdated() const
{
    CLocString text = GetInfo(L"LastUpdated");
    DATE date = 0;
    SYSTEMTIME st = {};
    // The text is read by the user's regional date order, and a time of day in it is ignored.
    if (!text.IsEmpty() &&
        SUCCEEDED(::VarDateFromStr(const_cast<LPOLESTR>(text.GetString()), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &date)) &&
        ::VariantTimeToSystemTime(date, &st) && st.wYear >= 1900 && st.wMonth >= 1 && st.wMonth <= 12 &&
        st.wDay >= 1 && st.wDay <= 31)
    {
        if (time_t result = LocalMidnight(st.wYear, st.wMonth, st.wDay))
            return result;
    }
    // Not given, not a date, or a day out of range: the day the file was last written.
    CFileStatus status;
    if (m_strPath.IsEmpty() || !CFile::GetStatus(m_strPath, status))
        return 0;
    return LocalMidnight(status.m_mtime.GetYear(), status.m_mtime.GetMonth(), status.m_mtime.GetDay());
}

bool IsLanguageNeutralString(UINT nId)
{
    // Where settings live and where packs, updates and the pages the program opens come
    // from: a pack must not be able to move them.
    const UINT kHomePage = 5158; // the program's own resources
    return nId == IDS_APP_REG_KEY || nId == IDS_LANGDL_SERVER || nId == IDS_LANGDL_LIST_OBJECT ||
           nId == IDS_UPDATE_VERSION_PATH || nId == IDS_UPDATE_SETUP_PATH || nId == IDS_UPDATE_CHANGELOG_PATH ||
           nId == kHomePage;
}

CLocString CLangPack::GetPackString(UINT nId) const
{
    if (IsLanguageNeutralString(nId))
        return CLocString();
    CString key;
    key.Format(L"ID%u", nId);
    CLocString text = GetStringTableValue(key);
    // A pack text with "%s" where the program's has "%d" would make the formatting code misread
    // its arguments, so such an entry counts as missing.
    if (text.IsEmpty() || !FormatConversionsMatch(LoadBuiltInString(nId), text))
        return CLocString();
    return text;
}

CLocString CLangPack::GetString(UINT nId) const
{
    CLocString text = GetPackString(nId);
    if (text.IsEmpty())
        text = LoadBuiltInString(nId);
    return text;
}

BOOL CLangPack::LoadString(UINT nId, CLocString& text) const
{
    text = GetString(nId);
    return !text.IsEmpty();
}
