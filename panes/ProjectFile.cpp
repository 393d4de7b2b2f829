#include "panes/ProjectFile.h"

#include "core/IniFile.h"
#include "core/NameIndex.h"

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

// Whether the text survives the ANSI code page unchanged.
bool FitsCodePage(const CString& text)
{
    if (text.IsEmpty())
        return true;
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.GetString(), text.GetLength(),
                                             nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

struct SFolderWriter
{
    CIniFile& ini;
    bool fitsCodePage = true;

    void Set(const CString& section, const CString& name, const CString& value)
    {
        fitsCodePage = fitsCodePage && FitsCodePage(value);
        ini.SetValue(section, name, value, TRUE);
    }
    void WriteFolder(const SProjectFolder& folder, const CString& path, int number)
    {
        CString section;
        section.Format(L"%s%02d", kFolderPrefix, number);
        Set(section, L"Path", path);
        Set(section, L"Expanded", folder.expanded ? L"1" : L"0");
        int file = 0;
        for (const CString& each : folder.files)
        {
            CString name;
            name.Format(L"%s%02d", kFilePrefix, file++);
            Set(section, name, each);
        }
    }
    // Every folder in pre-order, from a stack of its own: a project may nest deeply.
    void WriteTree(const SProjectFolder& top)
    {
        struct SPending
        {
            const SProjectFolder* folder;
            CString path;
        };
        std::vector<SPending> pending{{&top, CString()}};
        int number = 0;
        while (!pending.empty())
        {
            SPending next = std::move(pending.back());
            pending.pop_back();
            WriteFolder(*next.folder, next.path, number++);
            // Pushed last child first, so the first child comes out next.
            for (auto child = next.folder->folders.rbegin(); child != next.folder->folders.rend(); ++child)
                pending.push_back({&*child, next.path + L"\\" + child->name});
        }
    }
};

void FillIni(CIniFile& ini, const SProjectFile& project, bool& fitsCodePage)
{
    SFolderWriter writer{ini};
    writer.Set(kMain, L"ProjectName", project.name);
    writer.Set(kMain, L"Organization", project.organization);
    writer.Set(kMain, L"Author", project.author);
    writer.Set(kMain, L"Description", DescriptionToFile(project.description));
    writer.WriteTree(project.top);
    fitsCodePage = writer.fitsCodePage;
}

// The folder names of a "Path" value, or false when it nests deeper than a project may (told
// without splitting the rest of a hostile path).
bool SplitFolderPath(const CString& path, std::vector<CString>& names)
{
    names.clear();
    int start = 0;
    while (start <= path.GetLength())
    {
        int end = path.Find(L'\\', start);
        if (end < 0)
            end = path.GetLength();
        if (end > start)
        {
            if (static_cast<int>(names.size()) == kMaxProjectFolderDepth)
                return false;
            names.push_back(path.Mid(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

// The folders as they are read: each finds its subfolders by name and its files without
// regard to case, so that a project of many folders or files reads in linear time.
class CFolderBuilder
{
public:
    CFolderBuilder() : m_nodes(1) {}

    int FindOrCreate(const std::vector<CString>& names)
    {
        int node = 0;
        for (const CString& name : names)
        {
            const int count = static_cast<int>(m_nodes.size());
            const int child = m_nodes[static_cast<size_t>(node)].folderIndex.Add(name, count);
            if (child == count)
            {
                m_nodes.emplace_back();
                m_nodes.back().folder.name = name;
                m_nodes[static_cast<size_t>(node)].children.push_back(child);
            }
            node = child;
        }
        return node;
    }
    void SetExpanded(int node) { m_nodes[static_cast<size_t>(node)].folder.expanded = true; }
    void AddFile(int node, const CString& path)
    {
        SNode& folder = m_nodes[static_cast<size_t>(node)];
        const int count = static_cast<int>(folder.folder.files.size());
        if (!path.IsEmpty() && folder.fileIndex.Add(path, count) == count)
            folder.folder.files.push_back(path);
    }
    // The tree, put together from the deepest folders up: a child is always made after its
    // parent, so walking the folders backwards finishes every child before its parent.
    SProjectFolder Build()
    {
        for (size_t node = m_nodes.size(); node-- > 0;)
        {
            SNode& each = m_nodes[node];
            each.folder.folders.reserve(each.children.size());
            for (int child : each.children)
                each.folder.folders.push_back(std::move(m_nodes[static_cast<size_t>(child)].folder));
        }
        return std::move(m_nodes[0].folder);
    }

private:
    struct SNode
    {
        SProjectFolder folder;
        std::vector<int> children;
        CNameIndex folderIndex{NameMatch::Exact};
        CNameIndex fileIndex{NameMatch::NoCase};
    };
    std::vector<SNode> m_nodes;
};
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
    CFolderBuilder folders;
    std::vector<CString> names;
    for (const CString& section : NumberedNames(ini.GetSectionNames(), kFolderPrefix))
    {
        if (!SplitFolderPath(ini.GetValue(section, L"Path", CString()), names))
            return ProjectReadResult::TooDeep;
        const int folder = folders.FindOrCreate(names);
        if (ini.GetValueInt(section, L"Expanded", 0) != 0)
            folders.SetExpanded(folder);
        for (const CString& entry : NumberedNames(ini.GetValueNames(ini.FindSection(section)), kFilePrefix))
            folders.AddFile(folder, ini.GetValue(section, entry, CString()));
    }
    read.top = folders.Build();
    project = std::move(read);
    return ProjectReadResult::Read;
}

BOOL WriteProjectFile(const CString& path, const SProjectFile& project)
{
    // Filled once to learn whether every text fits the ANSI code page, then in the encoding
    // that keeps them all.
    bool fitsCodePage = true;
    {
        CIniFile probe(path, TextEncodingAnsi);
        FillIni(probe, project, fitsCodePage);
    }
    CIniFile ini(path, fitsCodePage ? TextEncodingAnsi : TextEncodingUtf8);
    bool unused = true;
    FillIni(ini, project, unused);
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
