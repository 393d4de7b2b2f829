// Reading and writing a ".qvm" template file (the format is described in Template.h).
#include "templates/Template.h"

#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"

namespace
{
// A line as the reader examines it outside a body: trimmed, a byte-order mark before the
// first tag of a hand-made file ignored.
CString Examined(const CString& line)
{
    // The second Trim is needed because blanks behind the byte-order mark are only reachable once
    // the mark is gone.
    CString trimmed = line;
    trimmed.Trim();
    trimmed.TrimLeft(L'\xFEFF');
    trimmed.Trim();
    return trimmed;
}

// A body line that ends the template.
BOOL IsTemplateEnd(CString line)
{
    // Works on a copy, since Trim changes the string: an ordinary body line keeps its indentation.
    return line.Trim().CompareNoCase(L"</TEMPLATE>") == 0;
}

// A leading ';' or '#' marks a comment in the key lines; body lines are never tested for it.
BOOL IsComment(const CString& trimmed)
{
    return !trimmed.IsEmpty() && (trimmed[0] == L';' || trimmed[0] == L'#');
}

// Splits a key line at its first '='; FALSE without one or with '=' first.
BOOL SplitKeyLine(const CString& trimmed, CString& key, CString& value)
{
    // Only the first '=' splits, so a value may contain more: "Name=a=b" gives the key "Name" and
    // the value "a=b". Blanks around the '=' are kept in both parts.
    const int equals = trimmed.Find(L'=');
    if (equals <= 0)
        return FALSE;
    key = trimmed.Left(equals);
    value = trimmed.Mid(equals + 1);
    return TRUE;
}

// Template keys match regardless of case and surrounding blanks, so "name =" is read as Name.
BOOL KeyEquals(CString key, LPCWSTR name)
{
    key.Trim();
    return key.CompareNoCase(name) == 0;
}

ULONGLONG FileSize(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return 0; // the reader reports what is wrong
    // The high half is widened before the shift; a high part of 1 and a low part of 0 give
    // 4294967296 bytes, so a huge file cannot pass for a small one.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
}

// Consumes lines up to and including the tag. On FALSE the reader is at the end of the file.
BOOL CTemplateFile::SkipToTag(CTextFileRead& reader, LPCWSTR tag)
{
    CString line;
    while (reader.ReadLine(line))
        if (Examined(line).CompareNoCase(tag) == 0)
            return TRUE;
    return FALSE;
}

BOOL CTemplateFile::Load()
{
    m_info.clear();
    // Views may hold pointers to these templates, so the host is told before they are destroyed;
    // an empty list has none to announce.
    if (!m_templates.empty())
        NotifyTemplatesChanging();
    m_templates.clear();
    if (FileSize(m_strPath) > kMaxTemplateFileBytes)
        return FALSE;
    try
    {
        ReadAll();
    }
    catch (CFileException& e)
    {
        // The exception may come after some templates were read; clearing again keeps a failed
        // load from leaving half a file behind.
        m_info.clear();
        m_templates.clear();
        e.ReportError();
        return FALSE;
    }
    catch (std::bad_alloc&)
    {
        m_info.clear();
        m_templates.clear();
        return FALSE;
    }
    // ReadAll returns quietly without an "<INFO>" or a Name, and both cases show here as an empty
    // Name.
    return !GetInfo(L"Name").IsEmpty();
}

// Reads the info block first and stops there if it has no Name; otherwise it collects templates
// until ReadTemplate reports the end.
void CTemplateFile::ReadAll()
{
    CTextFileRead reader(m_strPath);
    if (!SkipToTag(reader, L"<INFO>"))
        return;
    CString line, key, value;
    while (reader.ReadLine(line))
    {
        const CString trimmed = Examined(line);
        if (trimmed.CompareNoCase(L"</INFO>") == 0)
            break;
        // Keys are stored as written, with no trimming or case folding, unlike those of a
        // template; a repeated key keeps its last value.
        if (!IsComment(trimmed) && SplitKeyLine(trimmed, key, value))
            m_info[key] = value;
    }
    if (GetInfo(L"Name").IsEmpty())
    {
        m_info.clear();
        return;
    }
    const auto icon = m_info.find(L"Icon");
    if (icon != m_info.end())
    {
        CString path, index;
        SplitTemplateIcon(icon->second, path, index);
        // The one key "Icon" is replaced by the two the rest of the class works with; WriteInfo
        // joins them again. The value is split before the erase, which destroys it.
        m_info.erase(icon);
        m_info[L"IconFile"] = path;
        m_info[L"IconIndex"] = index;
    }
    for (;;)
    {
        CTemplate item;
        BOOL end = FALSE;
        // The result and the end flag are separate: FALSE without the end flag means a template
        // with no name, which is skipped while reading goes on.
        const BOOL read = ReadTemplate(reader, item, end);
        if (read)
        {
            // The owner is set only on templates that are kept; the list then gives each a lasting
            // address.
            item.m_pOwner = this;
            m_templates.push_back(std::move(item));
        }
        if (end)
            break;
    }
}

BOOL CTemplateFile::ReadTemplate(CTextFileRead& reader, CTemplate& item, BOOL& bEnd)
{
    if (!SkipToTag(reader, L"<TEMPLATE>"))
    {
        bEnd = TRUE;
        return FALSE;
    }
    CString line, key, value;
    for (;;)
    {
        // A file that ends within the key lines yields no template.
        if (!reader.ReadLine(line))
        {
            bEnd = TRUE;
            return FALSE;
        }
        const CString trimmed = Examined(line);
        // The first blank line ends the keys and starts the body; a comment line does not, as it
        // is not blank.
        if (trimmed.IsEmpty())
            break;
        if (IsComment(trimmed) || !SplitKeyLine(trimmed, key, value))
            continue;
        if (KeyEquals(key, L"Name"))
        {
            // The tree splits names at '/' as well as '\': both read as '\'.
            value.Replace(L'/', L'\\');
            item.m_strName = !value.IsEmpty() && value[0] == L'\\' ? value.Mid(1) : value;
        }
        else if (KeyEquals(key, L"Shortcut"))
            item.m_strShortcut = value;
        else if (KeyEquals(key, L"Icon"))
        {
            CString index;
            SplitTemplateIcon(value, item.m_strIconFile, index);
            item.m_nIconIndex = _wtoi(index);
        }
    }
    if (item.m_strName.IsEmpty())
        return FALSE;
    // A body without its end tag has run to the end of the file, so the unfinished template is
    // dropped and reading stops.
    if (!ReadBody(reader, item.m_strBody))
    {
        bEnd = TRUE;
        return FALSE;
    }
    return TRUE;
}

// Uses the same test as ReadBody, so a body it accepts is not cut short when read back. CR LF
// counts as two breaks with an empty line between them, which does no harm since an empty line
// never matches.
BOOL TemplateBodyHasEndLine(const CString& body)
{
    int start = 0;
    while (start <= body.GetLength())
    {
        int end = start;
        while (end < body.GetLength() && body[end] != L'\r' && body[end] != L'\n')
            ++end;
        CString line = body.Mid(start, end - start);
        if (IsTemplateEnd(line))
            return TRUE;
        start = end + 1;
    }
    return FALSE;
}

// Joins the lines with CR LF and drops the last pair at the end: "a" and "b" build up
// "a\r\nb\r\n", cut to "a\r\nb". Lines are added untrimmed.
BOOL CTemplateFile::ReadBody(CTextFileRead& reader, CString& body)
{
    std::wstring text;
    std::wstring line;
    while (reader.ReadLine(line))
    {
        if (IsTemplateEnd(CString(line.c_str(), static_cast<int>(line.size()))))
        {
            // With no lines before the end tag the text is empty, and the subtraction would wrap.
            if (text.size() >= 2)
                text.resize(text.size() - 2);
            body = CString(text.c_str(), static_cast<int>(text.size()));
            return TRUE;
        }
        text += line;
        text += L"\r\n";
    }
    return FALSE;
}

// Writes everything into the temporary file first; an exception on the way skips Commit, so the
// target is not replaced.
BOOL CTemplateFile::Save()
{
    try
    {
        CAtomicFileWriter target(m_strPath, L"qv");
        {
            CTextFileWrite writer(target.GetTempPath(), TextEncodingUtf8, LineEndCrLf);
            writer.WriteEndOfLine();
            WriteInfo(writer);
            for (const CTemplate& item : m_templates)
                WriteTemplate(writer, item);
            // The writer is closed, and its scope left, before Commit, so that the temporary file
            // is complete and no longer open when it takes the target's place.
            writer.Close();
        }
        target.Commit();
        return TRUE;
    }
    catch (CFileException& e)
    {
        // An exception that names no file is given the template file's path, so that the report
        // tells the user which file failed.
        if (e.m_strFileName.IsEmpty())
            e.m_strFileName = m_strPath;
        e.ReportError();
        return FALSE;
    }
}

void CTemplateFile::WriteInfo(CTextFileWrite& writer) const
{
    auto writeKey = [&writer](LPCWSTR key, const CString& value) {
        writer.WriteString(key);
        writer.WriteString(L"=");
        writer.WriteString(value);
        writer.WriteEndOfLine();
    };
    writer.WriteString(L"<INFO>");
    writer.WriteEndOfLine();
    // These keys are written even when empty, in this order; a new info key has to be added here
    // to reach the file.
    for (LPCWSTR key : {L"Name", L"Description", L"FileTypes", L"LanguageID", L"Language"})
        writeKey(key, GetInfo(key));
    const CString iconFile = GetInfo(L"IconFile");
    if (!iconFile.IsEmpty())
        writeKey(L"Icon", TemplateIconPathForFile(iconFile) + L"," + GetInfo(L"IconIndex"));
    writer.WriteString(L"</INFO>");
    writer.WriteEndOfLine();
}

void CTemplateFile::WriteTemplate(CTextFileWrite& writer, const CTemplate& item) const
{
    writer.WriteEndOfLine();
    writer.WriteString(L"<TEMPLATE>");
    writer.WriteEndOfLine();
    writer.WriteString(L"Name=" + item.m_strName);
    writer.WriteEndOfLine();
    if (!item.m_strShortcut.IsEmpty())
    {
        writer.WriteString(L"Shortcut=" + item.m_strShortcut);
        writer.WriteEndOfLine();
    }
    if (!item.m_strIconFile.IsEmpty())
    {
        CString icon;
        icon.Format(L"Icon=%s,%d", TemplateIconPathForFile(item.m_strIconFile).GetString(), item.m_nIconIndex);
        writer.WriteString(icon);
        writer.WriteEndOfLine();
    }
    // This empty line is part of the format: ReadTemplate takes lines as keys until it meets one.
    writer.WriteEndOfLine();
    CString body = item.m_strBody;
    // Turns the CR LF separators into LF; ReadBody puts CR LF back between the lines when the file
    // is loaded.
    body.Remove(L'\r');
    writer.WriteString(body);
    writer.WriteEndOfLine();
    writer.WriteString(L"</TEMPLATE>");
    writer.WriteEndOfLine();
}
