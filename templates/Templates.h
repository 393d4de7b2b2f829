// CTemplates: the ordered collection of template files: every ".qvm" file of the template
// folder and of its language subfolder, then the files listed in the registry below
// "CodeTemplates\Files" ("Template0", "Template1", ...), each path once. Only the list of
// files outside the template folders is stored; the files themselves are written by the
// operations that change them (see Template.h).
// Owns its file objects. User-interface thread only. GetFile and RemoveFileAt throw the
// framework's invalid-argument exception for an index out of range.
#pragma once

#include "framework/base/Object.h"
#include "templates/Template.h"
#include "templates/TemplatesHost.h"

#include <memory>
#include <vector>

class CTemplates : public CObject
{
public:
    CTemplates() = default;
    CTemplates(const CTemplates&) = delete;
    CTemplates& operator=(const CTemplates&) = delete;
    ~CTemplates() override;

    int GetCount() const { return static_cast<int>(m_files.size()); }
    CTemplateFile* GetFile(int nIndex) const;
    const std::vector<CString>& GetFolders() const { return m_folders; }

    // Reads every template file again; TRUE when at least one loaded. Files that do not
    // load are left out quietly and drop out of the registry list.
    BOOL LoadAll();
    // Rewrites the registry list from the files outside the template folders; FALSE when the
    // registry refused the list or an entry of it.
    [[nodiscard]] BOOL SaveFileList();
    // TRUE when the file lies directly in one of the template folders (ignoring case).
    BOOL IsInTemplateFolders(const CTemplateFile* file) const;
    // Appends a copy of the file; its index.
    int AddFileCopy(const CTemplateFile& file);
    void RemoveFile(CTemplateFile* file);
    void RemoveFileAt(int nIndex);
    // Asks for .qvm files and appends those that load and whose properties are confirmed;
    // the index of the first appended, or -1.
    int ImportFiles();
    // Asks for a new file's path and properties, writes it and appends it; its index or -1.
    int NewFile();

private:
    // Loads path and appends it when valid; the file exception is reported by Load.
    void LoadAndAppend(const CString& path);
    BOOL HasPath(const CString& path) const;
    void Clear();

    std::vector<CString> m_folders;
    std::vector<CTemplateFile*> m_files;
};

// The folder the template file choosers start in: the current language pack's ("" without).
CString TemplateFilesInitialFolder();
// Reads a file the user picked: one too large is refused with a message, one that is not a
// template file gets message 5127 (one that cannot be read is reported by the reader);
// null for all three.
std::unique_ptr<CTemplateFile> LoadPickedTemplateFile(const CString& path);
// The file's path and header values as the properties dialog shows them.
STemplateFileProperties GetTemplateFileProperties(const CTemplateFile& file);
