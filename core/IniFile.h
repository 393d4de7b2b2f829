// CIniFile: an INI file held in memory as ordered sections of ordered name=value entries.
// Read loads the whole file through CTextFileRead and remembers its encoding, so that Write
// writes it back whole in that encoding (with its byte-order mark, CR LF line ends).
// Section and entry names are compared exactly, with case; nothing is trimmed. Sections and
// the entries of each section are indexed by name, so a lookup costs the same however many
// there are, and reading a file is linear in its size.
// Owns its contents; never touches the disk except in Read and Write. One thread at a time.
// Nothing is shown to the user: Read and Write report failure through their results.
#pragma once

#include "core/NameIndex.h"
#include "core/TextEncoding.h"
#include "framework/base/String.h"

#include <vector>

class CTextFileWrite;

class CIniFile
{
public:
    // One section's entries: values[i] belongs to names[i].
    struct key
    {
        std::vector<CString> values;
        std::vector<CString> names;
    };

    CIniFile(LPCTSTR path, TextEncoding encoding);
    virtual ~CIniFile();

    // Adds the file's sections and entries to the contents and takes over its encoding;
    // FALSE when the file cannot be opened or read.
    BOOL Read();
    // Writes the whole file when the contents changed. FALSE when it could not be written;
    // the contents then stay marked changed and the file on disk stays as it was.
    BOOL Write();

    // Names and values are whole counted texts (a plain string converts implicitly).
    CString GetValue(const CString& section, const CString& name, const CString& defaultValue) const;
    int GetValueInt(const CString& section, const CString& name, int defaultValue) const;
    // TRUE when stored; FALSE when the section or the entry is missing and create is FALSE.
    BOOL SetValue(const CString& section, const CString& name, const CString& value, BOOL create);
    BOOL SetValueInt(const CString& section, const CString& name, int value, BOOL create);

    int GetSectionCount() const { return static_cast<int>(m_sectionNames.size()); }
    // The sections' names in file order.
    const std::vector<CString>& GetSectionNames() const { return m_sectionNames; }
    // The entry names of the section at the index, in file order; empty out of range.
    std::vector<CString> GetValueNames(int sectionIndex) const;
    // -1 when the section does not exist.
    int GetValueCount(const CString& section) const;
    // Index of the section, or -1.
    int FindSection(const CString& section) const;
    // Index of the entry within the section at sectionIndex, or -1.
    int FindValue(int sectionIndex, const CString& name) const;

    BOOL IsChanged() const { return m_bChanged; }
    TextEncoding GetEncoding() const { return m_nEncoding; }

private:
    void AddLine(const CString& line, CString& currentSection);
    const CString* FindText(const CString& section, const CString& name) const;
    void WriteContents(CTextFileWrite& file) const;
    BOOL WriteTo(LPCTSTR path) const;

    BOOL m_bChanged = FALSE;
    CString m_strPath;
    TextEncoding m_nEncoding;
    std::vector<key> m_sections;
    std::vector<CString> m_sectionNames;
    // Where each section name stands in m_sectionNames, and per section where each entry
    // name stands in its names.
    CNameIndex m_sectionIndex;
    std::vector<CNameIndex> m_entryIndexes;
};
