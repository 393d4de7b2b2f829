/*
 * Keeps the collection of loaded template files and the registry list of those outside the
 * template folders. LoadAll records the two template folders, loads their files, then the listed
 * ones, and has SaveFileList write the list afresh. The collection owns its files through plain
 * pointers, so the host is told through OnTemplatesChanging before any of them is deleted.
 * ImportFiles and NewFile get their choices from the user through the host and append a file only
 * after the last step that can fail. Adding and removing change the collection in memory; the
 * registry list follows only when SaveFileList runs.
 */
#include "templates/Templates.h"

#include "core/LangManager.h"
#include "core/LocString.h"
#include "core/PathString.h"
#include "core/RegKeyEx.h"
#include "framework/base/Exception.h"
#include "framework/base/FileFind.h"
#include "res/TemplatesRes.h"
#include "templates/TemplateSettings.h"
#include "templates/TemplatesHost.h"

#include <algorithm>

namespace
{
// Gives folders one common ending, so that "C:\T" and "C:\T\" compare as equal.
CString WithBackslash(CString folder)
{
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    return folder;
}

CString FilesKeyPath()
{
    return CTemplatesHost::Current().GetSettingsKey() + L"\\" + TemplateSettings::kSection + L"\\" +
           TemplateSettings::kFilesKey;
}

CString FileListName(int n)
{
    CString name;
    name.Format(TemplateSettings::FileListEntry.name, n);
    return name;
}
}

CTemplates::~CTemplates()
{
    Clear();
}

// The host is told while the pointers are still valid, so that it can let go of them; an empty
// collection sends no notice.
void CTemplates::Clear()
{
    if (!m_files.empty())
        CTemplatesHost::Current().OnTemplatesChanging();
    for (CTemplateFile* file : m_files)
        delete file;
    m_files.clear();
}

// An index out of range throws instead of giving nullptr, so callers need no check of the result.
CTemplateFile* CTemplates::GetFile(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        AfxThrowInvalidArgException();
    return m_files[nIndex];
}

// Compares the full path text without regard to case; two different spellings of one file's path,
// such as a short and a long name, count as two files.
BOOL CTemplates::HasPath(const CString& path) const
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const CTemplateFile* file) { return file->GetPath().CompareNoCase(path) == 0; });
}

// A file that exists but does not load is dropped silently as well, and freed by its unique_ptr.
void CTemplates::LoadAndAppend(const CString& path)
{
    // A listed file that is gone drops out of the list without a word at every start.
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    auto file = std::make_unique<CTemplateFile>(path);
    if (file->Load())
        m_files.push_back(file.release());
}

// Rebuilds everything from disk and registry, so earlier CTemplateFile pointers are invalid
// afterwards. A path met twice is loaded from the first place only: the templates folder, then its
// language subfolder, then the registry list. FALSE means that no file was loaded.
BOOL CTemplates::LoadAll()
{
    Clear();
    m_folders.clear();
    CTemplatesHost& host = CTemplatesHost::Current();
    const CString folder = host.GetTemplatesFolder();
    CString language;
    // The subfolder is named by the decimal language number, for example "1033" for US English.
    language.Format(L"%d", host.GetLanguageID());
    m_folders.push_back(folder);
    m_folders.push_back(CombinePath(folder, language));
    for (const CString& each : m_folders)
    {
        CFileFind find;
        BOOL more = find.FindFile(CombinePath(each, L"*.qvm"));
        while (more)
        {
            // FindNextFile has to run before the found file's details can be read; its result says
            // whether another one follows, so the last file is still handled when it returns
            // FALSE.
            more = find.FindNextFile();
            if (!find.IsDirectory() && !HasPath(find.GetFilePath()))
                LoadAndAppend(find.GetFilePath());
        }
    }
    CRegKeyEx list;
    if (list.Open(HKEY_CURRENT_USER, FilesKeyPath(), KEY_READ) == ERROR_SUCCESS)
    {
        for (int n = 0;; ++n)
        {
            CString value;
            // The first missing or empty entry ends the list, which is why the entries must be
            // numbered without gaps.
            if (list.QueryString(FileListName(n), value) != ERROR_SUCCESS || value.IsEmpty())
                break;
            if (!HasPath(value))
                LoadAndAppend(value);
        }
    }
    // Only drops the files that no longer load from the list; a list the registry refuses
    // keeps them all in memory for this session, and loading has no one to tell.
    static_cast<void>(SaveFileList());
    return !m_files.empty();
}

// Deletes the whole key before writing, since a shorter list would otherwise leave old entries
// behind: going from five files to three must remove Template3 and Template4. FALSE means that the
// stored list is missing or incomplete.
BOOL CTemplates::SaveFileList()
{
    const CString sectionPath = CTemplatesHost::Current().GetSettingsKey() + L"\\" + TemplateSettings::kSection;
    CRegKeyEx section;
    if (section.Open(HKEY_CURRENT_USER, sectionPath) == ERROR_SUCCESS)
        section.RecurseDeleteKey(TemplateSettings::kFilesKey);
    CRegKeyEx list;
    if (list.Create(HKEY_CURRENT_USER, FilesKeyPath()) != ERROR_SUCCESS)
        return FALSE;
    int n = 0;
    BOOL whole = TRUE;
    // The number goes up only for files outside the template folders, because n++ is not reached
    // for the others: with files outside, inside, outside, the entries are Template0 and
    // Template1. A failed write does not stop the remaining ones.
    for (const CTemplateFile* file : m_files)
        if (!IsInTemplateFolders(file) && list.SetStringValue(FileListName(n++), file->GetPath()) != ERROR_SUCCESS)
            whole = FALSE;
    return whole;
}

// Only the file's immediate folder counts: a file in some other subfolder of the templates folder
// is outside and gets listed, as LoadAll would not find it by searching. Depends on m_folders,
// which LoadAll fills.
BOOL CTemplates::IsInTemplateFolders(const CTemplateFile* file) const
{
    const CString folder = WithBackslash(CPathString(file->GetPath(), 0).GetFolder().GetString());
    return std::any_of(m_folders.begin(), m_folders.end(),
                       [&](const CString& each) { return WithBackslash(each).CompareNoCase(folder) == 0; });
}

// The collection owns the copy; the caller keeps its own object. Returns the copy's index.
int CTemplates::AddFileCopy(const CTemplateFile& file)
{
    m_files.push_back(new CTemplateFile(file));
    return GetCount() - 1;
}

// A pointer that is not in the collection, nullptr included, is ignored.
void CTemplates::RemoveFile(CTemplateFile* file)
{
    const auto found = std::find(m_files.begin(), m_files.end(), file);
    if (found != m_files.end())
        RemoveFileAt(static_cast<int>(found - m_files.begin()));
}

void CTemplates::RemoveFileAt(int nIndex)
{
    // Throws on a bad index before the host is told or anything has changed.
    CTemplateFile* file = GetFile(nIndex);
    CTemplatesHost::Current().OnTemplatesChanging();
    // Taken out before it is deleted, so the collection never holds a pointer to a deleted file.
    m_files.erase(m_files.begin() + nIndex);
    delete file;
}

// The folder of the current language pack, or an empty string when there is no language manager or
// the pack has no path.
CString TemplateFilesInitialFolder()
{
    if (g_pLangManager && !g_pLangManager->GetCurrentPack().GetPath().IsEmpty())
        return CPathString(g_pLangManager->GetCurrentPack().GetPath(), 0).GetFolder().GetString();
    return CString();
}

// Loads a file the user has picked, so unlike LoadAndAppend it reports a refusal. The caller owns
// the result; nullptr means the file was not loaded.
std::unique_ptr<CTemplateFile> LoadPickedTemplateFile(const CString& path)
{
    auto file = std::make_unique<CTemplateFile>(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The size is put together from two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    // Looking at the low half alone would let such a file pass as empty. If the size cannot be
    // read, Load decides.
    if (::GetFileAttributesExW(path, GetFileExInfoStandard, &data) &&
        ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kMaxTemplateFileBytes)
    {
        // Too large to be a template file: refused unread, and the user told so.
        CString text = LoadStringById(IDS_TEMPLATE_FILE_TOO_LARGE);
        text.Replace(L"%1", path);
        AfxMessageBox(text, MB_ICONWARNING);
        return nullptr;
    }
    if (!file->Load())
    {
        // The message is about the content, so it is shown only when the file exists; a missing
        // file gives nullptr without a message.
        if (::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
            AfxMessageBox(IDS_NOT_TEMPLATE_FILE, MB_ICONWARNING);
        return nullptr;
    }
    return file;
}

STemplateFileProperties GetTemplateFileProperties(const CTemplateFile& file)
{
    STemplateFileProperties properties;
    properties.m_strPath = file.GetPath();
    properties.m_strName = file.GetInfo(L"Name");
    properties.m_strDescription = file.GetInfo(L"Description");
    properties.m_strFileTypes = file.GetInfo(L"FileTypes");
    properties.m_strLanguageID = file.GetInfo(L"LanguageID");
    properties.m_strLanguage = file.GetInfo(L"Language");
    properties.m_strIconFile = file.GetInfo(L"IconFile");
    // A missing or non-numeric IconIndex becomes 0.
    properties.m_nIconIndex = _wtoi(file.GetInfo(L"IconIndex"));
    return properties;
}

// Returns the index of the first file added, or -1 when the chooser was cancelled or nothing was
// added. With four files present and three picked of which the first fails to load, the others get
// 4 and 5 and the result is 4.
int CTemplates::ImportFiles()
{
    std::vector<CString> paths;
    if (!CTemplatesHost::Current().AskOpenTemplateFiles(TemplateFilesInitialFolder(), paths))
        return -1;
    int first = -1;
    for (const CString& path : paths)
    {
        std::unique_ptr<CTemplateFile> file = LoadPickedTemplateFile(path);
        if (!file)
            continue;
        STemplateFileProperties properties = GetTemplateFileProperties(*file);
        // Cancelling the properties dialog skips this one file and goes on with the next.
        if (!CTemplatesHost::Current().EditFileProperties(properties, FALSE))
            continue;
        m_files.push_back(file.release());
        if (first < 0)
            first = GetCount() - 1;
    }
    return first;
}

// The new file joins the collection only after it has been saved, so a cancelled dialog or a
// failed save leaves the collection as it was; both give -1.
int CTemplates::NewFile()
{
    CTemplatesHost& host = CTemplatesHost::Current();
    CString path;
    if (!host.AskNewTemplateFile(path))
        return -1;
    STemplateFileProperties properties;
    properties.m_strPath = path;
    // Proposes the current language as a dollar sign and at least four hex digits: 1033 becomes
    // "$0409".
    properties.m_strLanguageID.Format(L"$%04X", host.GetLanguageID());
    if (!host.EditFileProperties(properties, TRUE))
        return -1;
    auto file = std::make_unique<CTemplateFile>(path);
    file->SetInfo(L"Name", properties.m_strName);
    file->SetInfo(L"Description", properties.m_strDescription);
    file->SetInfo(L"FileTypes", properties.m_strFileTypes);
    file->SetInfo(L"LanguageID", properties.m_strLanguageID);
    file->SetInfo(L"Language", properties.m_strLanguage);
    // The icon chosen in the dialog is kept as well.
    if (!properties.m_strIconFile.IsEmpty())
    {
        file->SetInfo(L"IconFile", properties.m_strIconFile);
        CString index;
        index.Format(L"%d", properties.m_nIconIndex);
        file->SetInfo(L"IconIndex", index);
    }
    if (!file->Save())
        return -1;
    m_files.push_back(file.release());
    return GetCount() - 1;
}
