// CTemplatesHost: what the code templates need from the program around them: the settings
// key and template folder, the active document, text view and project that the built-in
// variables read, the clock, and the dialogs that ask the user (file choosers, the file
// properties dialog, the template dialog and the variables dialog). The base class is the
// stand-alone behaviour: the application's settings key, "templates" beside the program,
// no document, view or project, the local time and the real dialogs. The application installs its own; tests install one
// that answers. Not owned; must outlive its use. User-interface thread only.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CTemplate;
class CTemplateFile;
class CTemplatesView;
class CTextEditView;
class CWnd;

// The values of a template file's properties dialog.
struct STemplateFileProperties
{
    CString m_strPath;
    CString m_strName;
    CString m_strDescription;
    CString m_strFileTypes;
    CString m_strLanguageID;
    CString m_strLanguage;
    CString m_strIconFile;
    int m_nIconIndex = 0;
};

// The active project as the PROJECT_ variables read it; every text empty without one.
struct STemplateProject
{
    CString m_strPath;
    CString m_strName;
    CString m_strDescription;
    CString m_strOrganization;
    CString m_strAuthor;
};

class CTemplatesHost
{
public:
    virtual ~CTemplatesHost() = default;

    // The key below HKEY_CURRENT_USER that holds the program's settings.
    virtual CString GetSettingsKey();
    // The template folder, without a trailing '\'.
    virtual CString GetTemplatesFolder();
    // The decimal language id of the current language pack (its template subfolder).
    virtual int GetLanguageID();
    // The active editor document's path, its title when it has none; "" without one.
    virtual CString GetActiveDocumentPath() { return CString(); }
    virtual CTextEditView* GetActiveTextView() { return nullptr; }
    virtual STemplateProject GetActiveProject() { return STemplateProject(); }
    // The local time the date and time variables show.
    virtual SYSTEMTIME GetLocalTime();

    // The variables dialog: fills values (one per declaration) and answers IDOK, or
    // IDCANCEL. The base runs the real dialog.
    virtual INT_PTR AskTemplateVariables(const CTemplateFile* file, const CString& templateName,
                                         const std::vector<CString>& declarations, std::vector<CString>& values);
    // An open dialog for one or more .qvm files; FALSE on Cancel.
    virtual BOOL AskOpenTemplateFiles(const CString& initialFolder, std::vector<CString>& paths);
    // A save dialog for a new .qvm file (prompting before it replaces one); FALSE on Cancel.
    virtual BOOL AskNewTemplateFile(CString& path);
    // The template-file properties dialog on properties (a new file's path and "LanguageID"
    // set by the caller); FALSE on Cancel. The base runs the real dialog.
    virtual BOOL EditFileProperties(STemplateFileProperties& properties, BOOL bNewFile);
    // The template dialog on item, changed in place on OK; FALSE on Cancel. The base runs
    // the real dialog.
    virtual BOOL EditTemplate(CTemplate& item);
    // A save dialog for a copy of a template file, starting at path; FALSE on Cancel.
    virtual BOOL AskSaveTemplateFileAs(CString& path);
    // The live collection reads its files again (after the options changed the list).
    virtual void ReloadTemplates() {}

    // The templates pane that owns the live collection; nullptr without one (its window may
    // not be made yet).
    virtual CTemplatesView* GetTemplatesView() { return nullptr; }
    // The parent of the pane's hidden window and of its dialogs.
    virtual CWnd* GetMainWindow();
    // A message box of the text; the button pressed.
    virtual int ShowMessage(const CString& text, UINT type);
    // Asks for one line of text under the prompt; FALSE on Cancel.
    virtual BOOL AskText(const CString& prompt, CString& text);
    // Opens the file as a text document.
    virtual void OpenDocumentFile(const CString& path) {}
    // Template objects may be gone (a reload, a file's list changed): a suggestion list that
    // holds pointers to them must close first.
    virtual void OnTemplatesChanging() { ++m_nGeneration; }
    unsigned GetGeneration() const { return m_nGeneration; }

    static CTemplatesHost& Current();
    // Makes host the one of the templates; nullptr goes back to the stand-alone host.
    static void Install(CTemplatesHost* host);

protected:
    unsigned m_nGeneration = 1;
};
