/*
 * Parses lines into sections and entries, answers lookups by name and writes the contents back
 * through a temporary file. Loading uses the same SetValue as callers do, so a repeated section
 * continues the first one, and a repeated entry keeps its place and takes the later value.
 * Sections, their names and their entry indexes run in parallel by position. A changed flag
 * decides whether Write touches the disk.
 */
#include "core/IniFile.h"

#include "core/FileUtil.h"
#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
#include "framework/base/AtomicFileWriter.h"

#include <cwchar>

CIniFile::CIniFile(LPCTSTR path, TextEncoding encoding) : m_strPath(path), m_nEncoding(encoding)
{
}

CIniFile::~CIniFile() = default;

BOOL CIniFile::Read()
{
    try
    {
        CTextFileRead file(m_strPath);
        CString line;
        CString section; // entries before the first header belong to the empty name
        while (file.ReadLine(line))
            AddLine(line, section);
        m_nEncoding = file.GetEncoding();
        file.Close();
    }
    catch (CFileException&)
    {
        return FALSE;
    }
    // SetValue raised the flag while the lines were loaded; contents fresh from the file need no
    // writing.
    m_bChanged = FALSE;
    return TRUE;
}

// currentSection carries the last header from line to line. A header alone stores nothing: its
// section appears with its first entry. Blank lines and lines starting with ';' are dropped, so
// Write does not bring them back.
void CIniFile::AddLine(const CString& line, CString& currentSection)
{
    const std::wstring& text = line.Str();
    if (text.empty() || text[0] == L';')
        return;
    if (text[0] == L'[' && text.back() == L']')
    {
        // Strips repeated brackets: "[[a]]" gives "a". For "[]" first is 1 and last is 0, so last
        // < first picks the empty name.
        size_t first = text.find_first_not_of(L'[');
        size_t last = text.find_last_not_of(L']');
        currentSection = first == std::wstring::npos || last == std::wstring::npos || last < first
                             ? CString()
                             : CString(text.substr(first, last - first + 1));
        return;
    }
    // The first '=' splits, so "a=b=c" is name "a" with value "b=c". A line without one becomes a
    // name with an empty value and is written back with '=' added.
    size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        SetValue(currentSection, line, CString(), TRUE);
    else
        SetValue(currentSection, CString(text.substr(0, equals)), CString(text.substr(equals + 1)), TRUE);
}

int CIniFile::FindSection(const CString& section) const
{
    return m_sectionIndex.Find(section);
}

int CIniFile::FindValue(int sectionIndex, const CString& name) const
{
    if (sectionIndex < 0 || sectionIndex >= GetSectionCount())
        return -1;
    return m_entryIndexes[static_cast<size_t>(sectionIndex)].Find(name);
}

// A missing section's -1 fails FindValue's range check and comes back as -1, so s serves as an
// index only when valid. The pointer goes into the vectors, which may move when an entry is added:
// use it before the next SetValue.
const CString* CIniFile::FindText(const CString& section, const CString& name) const
{
    int s = FindSection(section);
    int v = FindValue(s, name);
    return v < 0 ? nullptr : &m_sections[static_cast<size_t>(s)].values[static_cast<size_t>(v)];
}

CString CIniFile::GetValue(const CString& section, const CString& name, const CString& defaultValue) const
{
    const CString* value = FindText(section, name);
    return value ? *value : defaultValue;
}

int CIniFile::GetValueInt(const CString& section, const CString& name, int defaultValue) const
{
    // The default stands in for a missing entry, not for a bad number: "12abc" gives 12 and "abc"
    // gives 0.
    const CString* value = FindText(section, name);
    // Leading white space and a sign are allowed; out-of-range numbers stop at the limits.
    return value ? static_cast<int>(std::wcstol(value->GetString(), nullptr, 10)) : defaultValue;
}

BOOL CIniFile::SetValue(const CString& section, const CString& name, const CString& value, BOOL create)
{
    int s = FindSection(section);
    if (s < 0)
    {
        if (!create)
            return FALSE;
        // The old count is the new section's index, so it is taken before the push. The three
        // vectors and the name index must grow together.
        s = GetSectionCount();
        m_sectionNames.push_back(section);
        m_sections.emplace_back();
        m_entryIndexes.emplace_back();
        m_sectionIndex.Add(section, s);
    }
    // Taken after the possible growth of m_sections, which would leave an earlier reference
    // dangling.
    key& entries = m_sections[static_cast<size_t>(s)];
    int v = FindValue(s, name);
    if (v < 0)
    {
        if (!create)
            return FALSE;
        v = static_cast<int>(entries.names.size());
        entries.names.push_back(name);
        entries.values.emplace_back();
        m_entryIndexes[static_cast<size_t>(s)].Add(name, v);
    }
    CString& stored = entries.values[static_cast<size_t>(v)];
    if (stored != value)
    {
        stored = value;
        m_bChanged = TRUE;
    }
    return TRUE;
}

BOOL CIniFile::SetValueInt(const CString& section, const CString& name, int value, BOOL create)
{
    CString text;
    text.Format(L"%d", value);
    return SetValue(section, name, text, create);
}

int CIniFile::GetValueCount(const CString& section) const
{
    int s = FindSection(section);
    return s < 0 ? -1 : static_cast<int>(m_sections[static_cast<size_t>(s)].names.size());
}

void CIniFile::WriteContents(CTextFileWrite& file) const
{
    for (size_t s = 0; s < m_sections.size(); ++s)
    {
        const key& entries = m_sections[s];
        if (entries.names.empty())
            continue;
        // Entries that had no header go out under "[]", which AddLine reads back as the empty
        // name.
        file.WriteString(L"[" + m_sectionNames[s] + L"]");
        file.WriteEndOfLine();
        for (size_t v = 0; v < entries.names.size(); ++v)
        {
            file.WriteString(entries.names[v] + L"=" + entries.values[v]);
            file.WriteEndOfLine();
        }
        file.WriteEndOfLine();
    }
}

BOOL CIniFile::WriteTo(LPCTSTR path) const
{
    try
    {
        CTextFileWrite file(path, m_nEncoding, LineEndCrLf);
        WriteContents(file);
        file.Close();
        return TRUE;
    }
    catch (CFileException&)
    {
        return FALSE;
    }
}

// The contents go through the atomic writer: a full disk or a broken write never leaves half
// a file, and the old one stays as it was.
BOOL CIniFile::Write()
{
    if (!m_bChanged)
        return TRUE;
    BOOL written = FALSE;
    try
    {
        CAtomicFileWriter writer(m_strPath, L"qvi");
        if (WriteTo(writer.GetTempPath()))
        {
            writer.Commit();
            // Set after Commit, so an exception from either step leaves FALSE and the contents
            // stay marked changed.
            written = TRUE;
        }
    }
    catch (CFileException&)
    {
    }
    if (written)
        m_bChanged = FALSE;
    return written;
}

std::vector<CString> CIniFile::GetValueNames(int sectionIndex) const
{
    // The names are returned as a copy, so a caller can change entries while walking through them.
    if (sectionIndex < 0 || sectionIndex >= GetSectionCount())
        return {};
    return m_sections[static_cast<size_t>(sectionIndex)].names;
}
