/*
 * Keeps a file path as text in m_strPath and cleans it, joins it, takes it apart or relates it to
 * another path. New text given to a constructor or assignment goes through Clean, which runs the
 * steps chosen by its flags in a fixed order, each working on what the one before left in
 * m_strPath. Shell functions do the work where their MAX_PATH limit allows; longer paths go
 * through helpers that split the text into a root and its components. Code that must keep a text
 * as given writes m_strPath directly or passes flags of 0.
 */
#include "core/PathString.h"

#include <shlwapi.h>

#include <cwctype>
#include <vector>

namespace
{
bool IsBlank(wchar_t ch)
{
    return std::iswspace(ch) != 0;
}

// Characters before the first component: "X:\", "X:", "\\server\share\", "\" or nothing.
int RootLength(const CString& path)
{
    const int length = path.GetLength();
    if (length >= 2 && path[1] == L':')
        return (length >= 3 && path[2] == L'\\') ? 3 : 2;
    if (length >= 2 && path[0] == L'\\' && path[1] == L'\\')
    {
        // Runs past the server and the share: in \\srv\sh\f the second backslash found is at index
        // 8, so the root is 9 characters long. Without that backslash the whole text is the root.
        int end = 2;
        for (int separators = 0; end < length && separators < 2; ++end)
            if (path[end] == L'\\')
                ++separators;
        return end;
    }
    return (length >= 1 && path[0] == L'\\') ? 1 : 0;
}

std::vector<CString> SplitComponents(const CString& path, int from)
{
    std::vector<CString> parts;
    int start = from;
    // The loop goes one step past the last character so that the final component is stored too;
    // the length test comes first and keeps path[i] in range. Doubled backslashes yield no empty
    // components.
    for (int i = from; i <= path.GetLength(); ++i)
    {
        if (i == path.GetLength() || path[i] == L'\\')
        {
            if (i > start)
                parts.push_back(path.Mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The shell's canonical form for paths too long for PathCanonicalizeW: "." dropped, ".."
// removing the component before it (never the root).
CString CanonicalizeLong(const CString& path)
{
    const int root = RootLength(path);
    std::vector<CString> kept;
    for (const CString& part : SplitComponents(path, root))
    {
        if (part == L".")
            continue;
        // C:\a\..\..\b becomes C:\b: the first .. removes a, the second finds nothing left and is
        // dropped because there is a root. Without a root leading .. components are kept, and a
        // later .. must not cancel them.
        if (part == L".." && !kept.empty() && kept.back() != L"..")
            kept.pop_back();
        else if (part != L".." || root == 0)
            kept.push_back(part);
    }
    CString result = path.Left(root);
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            result += L'\\';
        result += kept[i];
    }
    if (!kept.empty() && path.GetLength() > root && path[path.GetLength() - 1] == L'\\')
        result += L'\\';
    return result;
}

// The relative path for paths too long for PathRelativePathToW, in the same form: "..\"
// for every folder to climb, ".\" when there is none; empty without a common start.
CString RelativePathLong(const CString& fromPath, bool fromIsFolder, const CString& toFile)
{
    const int fromRoot = RootLength(fromPath);
    const int toRoot = RootLength(toFile);
    if (fromPath.Left(fromRoot).CompareNoCase(toFile.Left(toRoot)) != 0)
        return CString();
    std::vector<CString> from = SplitComponents(fromPath, fromRoot);
    const std::vector<CString> to = SplitComponents(toFile, toRoot);
    if (!fromIsFolder && !from.empty())
        from.pop_back();
    size_t common = 0;
    while (common < from.size() && common < to.size() && from[common].CompareNoCase(to[common]) == 0)
        ++common;
    if (fromRoot == 0 && common == 0)
        return CString();
    CString result;
    for (size_t i = common; i < from.size(); ++i)
        result += L"..\\";
    if (result.IsEmpty())
        result = L".\\";
    for (size_t i = common; i < to.size(); ++i)
    {
        if (i > common)
            result += L'\\';
        result += to[i];
    }
    return result;
}
}

CPathString::CPathString(const CString& text) : m_strPath(text)
{
    Clean(PathCleanupDefault);
}

CPathString::CPathString(LPCWSTR text) : m_strPath(text)
{
    Clean(PathCleanupDefault);
}

CPathString::CPathString(LPCSTR text) : m_strPath(AfxCodePageToWide(text, -1, CP_THREAD_ACP))
{
    Clean(PathCleanupDefault);
}

CPathString::CPathString(const CString& text, DWORD cleanupFlags) : m_strPath(text)
{
    Clean(cleanupFlags);
}

CPathString& CPathString::operator=(const CString& text)
{
    // Assigning the object's own text leaves it as it is, with no second cleaning.
    if (&text != &m_strPath)
    {
        m_strPath = text;
        Clean(PathCleanupDefault);
    }
    return *this;
}

CPathString& CPathString::operator=(LPCWSTR text)
{
    if (text != m_strPath.GetString())
        return *this = CString(text);
    return *this;
}

void CPathString::Clean(DWORD flags)
{
    // Arguments go first, while the quotes still show where the path ends. The left trim has to
    // come before that, since a leading space would pass for the gap in front of the arguments.
    if (flags & PathCleanupRemoveArguments)
    {
        if (flags & PathCleanupTrim)
            m_strPath.TrimLeft();
        if (!m_strPath.IsEmpty())
        {
            ::PathRemoveArgsW(m_strPath.GetBuffer());
            // The shell call shortens the text inside the buffer; ReleaseBuffer then takes the new
            // length from its terminator.
            m_strPath.ReleaseBuffer();
        }
    }
    if ((flags & PathCleanupRemoveIconIndex) && !m_strPath.IsEmpty())
    {
        ::PathParseIconLocationW(m_strPath.GetBuffer());
        m_strPath.ReleaseBuffer();
    }
    if (flags & PathCleanupTrim)
        Trim();
    // Unquote looks only at the first and last character, so outer blanks must be gone by now.
    if (flags & PathCleanupUnquote)
    {
        Unquote();
        if (flags & PathCleanupTrimInsideQuotes)
            Trim();
    }
    if (flags & PathCleanupExpandEnvironment)
        ExpandEnvStrings();
    if (flags & PathCleanupCanonicalize)
        Canonicalize();
    if (flags & PathCleanupStripLongPrefix)
        StripLongPathPrefix();
    if (flags & PathCleanupForwardToBackSlash)
        m_strPath.Replace(L'/', L'\\');
    if (flags & PathCleanupMakePretty)
        MakePretty();
}

void CPathString::Trim()
{
    if (!m_strPath.IsEmpty() && IsBlank(m_strPath[0]))
        m_strPath.TrimLeft();
    if (!m_strPath.IsEmpty() && IsBlank(m_strPath[m_strPath.GetLength() - 1]))
        m_strPath.TrimRight();
}

void CPathString::Unquote()
{
    const int length = m_strPath.GetLength();
    // A lone quote is both the first and the last character; it is handled apart because Mid would
    // get a length of -1.
    if (length >= 1 && m_strPath[0] == L'"' && m_strPath[length - 1] == L'"')
        m_strPath = length == 1 ? CString() : m_strPath.Mid(1, length - 2);
}

void CPathString::ExpandEnvStrings()
{
    std::vector<wchar_t> buffer(static_cast<size_t>(m_strPath.GetLength()) + 1);
    DWORD needed = ::ExpandEnvironmentStringsW(m_strPath, buffer.data(), static_cast<DWORD>(buffer.size()));
    // The returned size counts the terminator. The first buffer suffices when the text does not
    // grow; otherwise the second call gets the size asked for. If that fails as well, the path
    // stays unexpanded.
    if (needed > buffer.size())
    {
        buffer.resize(needed);
        needed = ::ExpandEnvironmentStringsW(m_strPath, buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (needed != 0 && needed <= buffer.size())
        m_strPath = buffer.data();
}

void CPathString::Canonicalize()
{
    if (m_strPath.IsEmpty() || m_strPath.Find(L"\\.") < 0)
        return;
    if (m_strPath.GetLength() >= MAX_PATH)
    {
        m_strPath = CanonicalizeLong(m_strPath);
        return;
    }
    wchar_t result[MAX_PATH] = {};
    if (::PathCanonicalizeW(result, m_strPath))
        m_strPath = result;
}

void CPathString::StripLongPathPrefix()
{
    const int length = m_strPath.GetLength();
    if (length <= 5 || m_strPath.Left(4) != L"\\\\?\\")
        return;
    const wchar_t drive = m_strPath[4];
    const bool isLetter = (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
    if (isLetter && m_strPath[5] == L':')
        m_strPath.Delete(0, 4);
    else if (length > 7 && m_strPath.Mid(4, 4).CompareNoCase(L"UNC\\") == 0)
        m_strPath.Delete(2, 6); // "\\?\UNC\srv" -> "\\srv"
}

void CPathString::AddBackslash()
{
    // An empty path stays empty, as a single backslash would turn it into a root.
    if (!m_strPath.IsEmpty() && m_strPath[m_strPath.GetLength() - 1] != L'\\')
        m_strPath += L'\\';
}

void CPathString::Append(LPCWSTR part)
{
    if (!part || !*part)
    {
        AddBackslash();
        return;
    }
    // The 2 extra characters are the separator and the terminator. The shell works on a copy, so a
    // failure leaves m_strPath unchanged for the join by hand. That join needs part to point
    // outside m_strPath, because AddBackslash may move the text.
    const size_t total = static_cast<size_t>(m_strPath.GetLength()) + wcslen(part) + 2;
    if (total < MAX_PATH)
    {
        wchar_t result[MAX_PATH] = {};
        wcscpy_s(result, m_strPath);
        if (::PathAppendW(result, part))
        {
            m_strPath = result;
            return;
        }
    }
    // Too long for the shell: join by hand the way PathAppendW does.
    while (*part == L'\\')
        ++part;
    AddBackslash();
    m_strPath += part;
    if (m_strPath.Find(L"\\.") >= 0)
        m_strPath = CanonicalizeLong(m_strPath);
}

BOOL CPathString::MakeAbsolute(LPCWSTR baseFolder)
{
    if (!::PathIsRelativeW(m_strPath))
        return FALSE;
    CPathString absolute;
    absolute.m_strPath = baseFolder;
    absolute.Append(m_strPath);
    m_strPath = absolute.m_strPath;
    return TRUE;
}

void CPathString::MakePretty()
{
    if (m_strPath.IsEmpty())
        return;
    ::PathMakePrettyW(m_strPath.GetBuffer());
    m_strPath.ReleaseBuffer();
}

CString CPathString::GetFileName() const
{
    if (m_strPath.IsEmpty() || m_strPath[m_strPath.GetLength() - 1] == L'\\')
        return CString();
    return ::PathFindFileNameW(m_strPath);
}

CPathString CPathString::GetFolder(BOOL withRoot) const
{
    CString folder = m_strPath.Left(m_strPath.GetLength() - GetFileName().GetLength());
    if (!withRoot)
    {
        LPCWSTR afterRoot = ::PathSkipRootW(folder);
        if (afterRoot)
            folder = afterRoot;
    }
    return CPathString(folder);
}

CString CPathString::GetString(DWORD flags) const
{
    CString text = m_strPath;
    if (flags & PathStringForwardSlashes)
        text.Replace(L'\\', L'/');
    return text;
}

CPathString CPathString::RelativePathTo(LPCWSTR targetFile, BOOL thisIsFolder) const
{
    CPathString relative;
    if (!targetFile)
        return relative;
    const CString target(targetFile);
    if (m_strPath.GetLength() >= MAX_PATH || target.GetLength() >= MAX_PATH)
    {
        relative.m_strPath = RelativePathLong(m_strPath, thisIsFolder != FALSE, target);
        return relative;
    }
    // Every component of this path may become "..": room for that plus the target, and
    // never less than the MAX_PATH the shell assumes.
    size_t room = static_cast<size_t>(m_strPath.GetLength()) * 3 / 2 + target.GetLength() + 1;
    std::vector<wchar_t> buffer(room < MAX_PATH ? MAX_PATH : room);
    const DWORD fromAttributes = thisIsFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (::PathRelativePathToW(buffer.data(), m_strPath, fromAttributes, target, FILE_ATTRIBUTE_NORMAL))
        relative.m_strPath = buffer.data();
    return relative;
}

CString CombinePath(LPCWSTR path, LPCWSTR part)
{
    // With flags of 0 the first path is taken as it stands; only the join changes it.
    CPathString combined(CString(path), 0);
    combined.Append(part);
    return combined.m_strPath;
}
