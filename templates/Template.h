// The code-template model: a template (CTemplate), a template file with its header
// properties and templates (CTemplateFile, with the reader and writer of the ".qvm" format),
// and the collection of template files gathered from the template folders and the
// registry list (CTemplates, Templates.h).
//
// The ".qvm" format, as written: UTF-8 with byte-order mark and CR LF line ends; an empty
// line; "<INFO>", the key lines Name, Description, FileTypes, LanguageID and Language (in
// that order), "Icon=<path>,<index>" only with an icon file, "</INFO>"; then per template an
// empty line, "<TEMPLATE>", "Name=", "Shortcut=" and "Icon=" (the last two only when set),
// an empty line, the body with its lines ended by LF, CR LF, "</TEMPLATE>". Icon paths are
// written relative to the template folder where they can be.
//
// Templates are held in a std::list so that their addresses stay put while the list grows:
// the text view's suggestions and the pane point at them until the list changes.
// User-interface thread only. Load, Save and the collection catch the framework's file
// exceptions and report them; nothing else throws but GetFile's invalid-argument exception.
#pragma once

#include "editor/view/CodeTemplates.h"
#include "framework/base/Object.h"
#include "framework/base/String.h"

#include <list>
#include <map>
#include <vector>

class CTemplateFile;
class CTextFileRead;
class CTextFileWrite;

// A .qvm file larger than this is not read: it is outside input, read whole into memory.
constexpr ULONGLONG kMaxTemplateFileBytes = 16ull << 20;

class CTemplate : public CCodeTemplate
{
public:
    CTemplate() = default;

    // The name up to its last '\' (without it); "" without a '\'.
    CString GetFolder() const;
    // The name after its last '\'; the whole name without one.
    CString GetLeafName() const;
    // The text with its markup expanded ("" when the variables dialog was cancelled).
    CString Expand() const;
    // What the template inserts into a view: its expansion.
    CString ExpandForView() override { return Expand(); }
    // Runs the template dialog on this template; TRUE when closed with OK.
    BOOL Edit();

    // The body is m_strBody (lines separated by CR LF, none after the last) and the shortcut
    // m_strShortcut, as the text view reads them.
    CTemplateFile* m_pOwner = nullptr;
    CString m_strName;
    CString m_strIconFile;
    int m_nIconIndex = 0;
};

class CTemplateFile : public CObject, public CCodeTemplateFile
{
public:
    explicit CTemplateFile(const CString& path = CString()) : m_strPath(path) {}
    CTemplateFile(const CTemplateFile& other);
    CTemplateFile& operator=(const CTemplateFile&) = delete;
    ~CTemplateFile() override;

    const CString& GetPath() const { return m_strPath; }
    void SetPath(const CString& path) { m_strPath = path; }
    // "" when the key is absent; keys are compared exactly.
    CString GetInfo(const CString& key) const;
    void SetInfo(const CString& key, const CString& value) { m_info[key] = value; }
    std::list<CTemplate>& GetTemplates() { return m_templates; }
    const std::list<CTemplate>& GetTemplates() const { return m_templates; }

    // Reads the file. FALSE when it cannot be read (reported once: file and reason), is
    // larger than kMaxTemplateFileBytes, has no "<INFO>" or an empty Name (quietly); the info
    // and templates are then empty.
    BOOL Load();
    // Writes the file through a temporary file that replaces it only once complete. FALSE
    // when it fails, reported once (file and reason); the file on disk is then unchanged.
    BOOL Save();

    // The first template whose trimmed name equals the argument ignoring case.
    CTemplate* FindTemplate(const CString& name);
    // The first template whose shortcut is exactly the text; nullptr for an empty text.
    CTemplate* FindTemplateByShortcut(LPCTSTR text) const override;
    // Overwrites the template of the same name, else appends a copy; the stored one.
    CTemplate* SetTemplate(CTemplate& item);
    // Removes the template named exactly name (bFolder FALSE), or every template in the
    // folder name and below (bFolder TRUE; the folder compared ignoring case, as the tree
    // groups folders). Nothing is saved.
    void RemoveTemplates(const CString& name, BOOL bFolder);
    // Renames the template named oldName (bFolder FALSE), or the folder oldName (TRUE,
    // ignoring case); TRUE when one changed. Nothing is saved.
    BOOL RenameTemplates(const CString& oldName, const CString& newName, BOOL bFolder);
    BOOL MatchesFileType(LPCTSTR path) const override;
    std::vector<CCodeTemplate*> GetCodeTemplates() const override;
    // The properties dialog on this file; on OK its seven keys are set and it is saved.
    BOOL EditProperties();

    // Called before the template list changes and with every change of it (the host
    // moves the templates generation on); set by the collection.
    void NotifyTemplatesChanging() const;

private:
    BOOL ReadTemplate(CTextFileRead& reader, CTemplate& item, BOOL& bEnd);
    BOOL ReadBody(CTextFileRead& reader, CString& body);
    static BOOL SkipToTag(CTextFileRead& reader, LPCWSTR tag);
    void WriteInfo(CTextFileWrite& writer) const;
    void WriteTemplate(CTextFileWrite& writer, const CTemplate& item) const;
    void ReadAll();

    CString m_strPath;
    std::map<CString, CString> m_info;
    std::list<CTemplate> m_templates;
};

// TRUE when a line of body would end the template in its file (it trims to "</TEMPLATE>",
// in any case): such a body cannot be stored.
BOOL TemplateBodyHasEndLine(const CString& body);
// TRUE when the name, or a part of it between backslashes, is blank.
BOOL TemplateNameHasBlankPart(const CString& name);
// Splits "path,index" at its last ',' (a path may hold ','); the index is 0 when missing or
// not a number. A relative path is joined to the template folder and canonicalised.
void SplitTemplateIcon(const CString& value, CString& path, CString& index);
// The icon path as written into a file: relative to the template folder when it can be.
CString TemplateIconPathForFile(const CString& iconFile);
// The folder "templates" beside the program (the host may name another), without a
// trailing '\'.
CString GetTemplatesFolder();

// --- stored values of input variables (below "CodeTemplates\Variables" of the settings key)
BOOL ShouldPromptTemplateVariables(const CTemplateFile* file, const CString& templateName);
// A shared value wins over the template's own; "" when neither is stored. Any length.
CString GetTemplateVariableDefault(const CTemplateFile* file, const CString& templateName, const CString& variable,
                                   BOOL* pShared = nullptr);
// bPrompt FALSE stores NoPromptValues = 1 (the dialog is not shown again), TRUE stores 0.
void SetTemplateNoPromptValues(const CTemplateFile* file, const CString& templateName, BOOL bPrompt);
BOOL SaveTemplateVariableDefault(const CTemplateFile* file, const CString& templateName, const CString& variable,
                                 const CString& value, BOOL bShared);
