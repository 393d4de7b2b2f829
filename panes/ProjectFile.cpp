#include "panes/ProjectFile.h"

#include "core/IniFile.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace
{
const wchar_t kMain[] = L"Main";
const wchar_t kFolderPrefix[] = L"Folder";
const wchar_t kFilePrefix[] = L"File";

// The number after the prefix when the name is the prefix and digits only.
bool NumberedName(const CString& name, const wchar_t* prefix, unsigned long long& number)
{
    const int length = static_cast<int>(std::wcslen(prefix));
    if (name.GetLength() <= length || name.Left(length) != prefix)
        return false;
    for (int i = length; i < name.GetLength(); ++i)
        if (name[i] < L'0' || name[i] > L'9')
            return false;
    number = std::wcstoull(name.GetString() + length, nullptr, 10);
    return true;
}

// The names with the prefix and a number, in number order (equal numbers in file order).
std::vector<CString> NumberedNames(const std::vector<CString>& names, const wchar_t* prefix)
{
    std::vector<std::pair<unsigned long long, CString>> numbered;
    for (const CString& name : names)
        if (unsigned long long number = 0; NumberedName(name, prefix, number))
            numbered.emplace_back(number, name);
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CString> result;
    for (auto& entry : numbered)
        result.push_back(entry.second);
    return result;
}

SProjectFolder& FindOrCreateFolder(SProjectFolder& top, const CString& path)
{
    SProjectFolder* folder = &top;
    int start = 0;
    while (start <= path.GetLength())
    {
        int end = path.Find(L'\\', start);
        if (end < 0)
            end = path.GetLength();
        const CString name = path.Mid(start, end - start);
        start = end + 1;
        if (name.IsEmpty())
            continue;
        auto child = std::find_if(folder->folders.begin(), folder->folders.end(),
                                  [&](const SProjectFolder& each) { return each.name == name; });
        if (child == folder->folders.end())
        {
            folder->folders.push_back(SProjectFolder{name});
            child = folder->folders.end() - 1;
        }
        folder = &*child;
    }
    return *folder;
}

void AddFile(SProjectFolder& folder, const CString& path)
{
    if (path.IsEmpty())
        return;
    for (const CString& file : folder.files)
        if (file.CompareNoCase(path) == 0)
            return;
    folder.files.push_back(path);
}

CString DescriptionToFile(const CString& description)
{
    CString text;
    for (int i = 0; i < description.GetLength(); ++i)
    {
        const wchar_t c = description[i];
        if (c == L'\r' && i + 1 < description.GetLength() && description[i + 1] == L'\n')
            ++i;
        text += (c == L'\r' || c == L'\n') ? L'|' : c;
    }
    return text;
}

CString DescriptionFromFile(CString text)
{
    text.Replace(L"|", L"\r\n");
    return text;
}

struct SFolderWriter
{
    CIniFile& ini;
    int counter = 0;

    void Set(const CString& section, const CString& name, const CString& value)
    {
        ini.SetValue(section, name, value, TRUE);
    }
    void Write(const SProjectFolder& folder, const CString& path)
    {
        CString section;
        section.Format(L"%s%02d", kFolderPrefix, counter++);
        Set(section, L"Path", path);
        Set(section, L"Expanded", folder.expanded ? L"1" : L"0");
        int number = 0;
        for (const CString& file : folder.files)
        {
            CString name;
            name.Format(L"%s%02d", kFilePrefix, number++);
            Set(section, name, file);
        }
        for (const SProjectFolder& child : folder.folders)
            Write(child, path + L"\\" + child.name);
    }
};

void FillIni(CIniFile& ini, const SProjectFile& project)
{
    SFolderWriter writer{ini};
    writer.Set(kMain, L"ProjectName", project.name);
    writer.Set(kMain, L"Organization", project.organization);
    writer.Set(kMain, L"Author", project.author);
    writer.Set(kMain, L"Description", DescriptionToFile(project.description));
    writer.Write(project.top, CString());
}
}

ProjectReadResult ReadProjectFile(const CString& path, SProjectFile& project)
{
    CIniFile ini(path, TextEncodingAnsi);
    if (!ini.Read())
        return ProjectReadResult::CannotRead;
    SProjectFile read;
    read.name = ini.GetValue(kMain, L"ProjectName", CString());
    if (read.name.IsEmpty())
        return ProjectReadResult::NoName;
    read.organization = ini.GetValue(kMain, L"Organization", CString());
    read.author = ini.GetValue(kMain, L"Author", CString());
    read.description = DescriptionFromFile(ini.GetValue(kMain, L"Description", CString()));
    for (const CString& section : NumberedNames(ini.GetSectionNames(), kFolderPrefix))
    {
        SProjectFolder& folder = FindOrCreateFolder(read.top, ini.GetValue(section, L"Path", CString()));
        folder.expanded = folder.expanded || ini.GetValueInt(section, L"Expanded", 0) != 0;
        for (const CString& entry : NumberedNames(ini.GetValueNames(ini.FindSection(section)), kFilePrefix))
            AddFile(folder, ini.GetValue(section, entry, CString()));
    }
    project = std::move(read);
    return ProjectReadResult::Read;
}

BOOL WriteProjectFile(const CString& path, const SProjectFile& project)
{
    // In the ANSI code page where that reads back as written; the INI file takes UTF-8 with a
    // byte-order mark for texts the code page cannot hold or whose bytes would pass for UTF-8.
    CIniFile ini(path, TextEncodingAnsi);
    FillIni(ini, project);
    return ini.Write();
}

bool IsValidProjectFolderName(const CString& name)
{
    return !name.IsEmpty() && name.Find(L'\\') < 0;
}

CString WithProjectExtension(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (dot > slash && path.Mid(dot + 1).CompareNoCase(L"qvp") == 0)
        return path;
    return path + L".qvp";
}
