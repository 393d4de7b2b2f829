// CTemplateDlg: the "Code Template Properties" sheet in which one template is created or
// edited, in place and only on OK. The page "Code Template" (213) holds the template's
// name (its last part; the folder stays), shortcut, icon and body, and the "Insert
// Variable" button whose markup menu puts variables, modifiers and the caret mark into the
// body. The page "Default Values" (266) holds the default values of the body's input
// variables, each global (shared by every template) or local (this template's own), and
// whether the template is inserted with them without asking; it writes them only when it
// was shown. OK refuses a blank name or a name part, an empty body, a body line the file
// would read as the template's end, and a name another template of the file already has
// (ignoring case), and keeps the sheet on the first page. Modal; user-interface thread only.
#pragma once

#include "controls/CodeEdit.h"
#include "controls/Icon.h"
#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/controls/Controls.h"
#include "framework/gdi/Gdi.h"
#include "kit/PropertyGrid.h"

#include <vector>

class CLocMenu;
class CMenu;
class CTemplate;
class CTemplateDlg;

class CPageTemplate : public CLocPropertyPage
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CPageTemplate(CTemplateDlg& sheet);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The markup menu (popup 4 of menu 182) with its "Global Custom Variable" submenu
    // filled from the shared variable values; null when the menu cannot be loaded.
    CMenu* PrepareMarkupMenu(CLocMenu& menu);
    // Carries out a command of the markup menu on the body.
    void OnMarkupCommand(UINT nID);
    CEdit& GetBody() { return m_body; }
    HICON GetShownIcon() const { return m_icon.GetHandle(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The icon picker on the current icon; FALSE on Cancel.
    virtual BOOL PickIcon(CString& path, int& index);

private:
    void OnInsertVariable();
    void OnChangeIcon();
    void LoadIcon();
    // Asks for a text with the prompt of nPrompt; FALSE on Cancel.
    BOOL AskText(UINT nPrompt, CString& text);
    void WrapSelection(LPCWSTR opener);
    void Fail(CDataExchange* pDX, const CString& message);

    CTemplateDlg& m_sheet;
    CString m_strLocation;
    CString m_strName;
    CString m_strShortcut;
    CString m_strBody;
    CString m_strIconFile;
    int m_nIconIndex = 0;
    std::vector<CString> m_globalNames; // the names behind the commands 34200 + n
    CCodeEdit m_body;
    CXButton m_insertButton;
    CXButton m_iconButton;
    CIcon m_icon;
    CFont m_font;
};

class CPageTemplateVars : public CLocPropertyPage
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CPageTemplateVars(CTemplateDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

    CXTPPropertyGrid& GetGrid() { return m_grid; }
    CXTPPropertyGridItem* GetGlobals() const { return m_pGlobals; }
    CXTPPropertyGridItem* GetLocals() const { return m_pLocals; }

private:
    void OnSelectionChanged(NMHDR*, LRESULT* result);
    void OnGlobalClicked();
    BOOL HasItem(const CString& caption) const;

    CTemplateDlg& m_sheet;
    CXTPPropertyGrid m_grid;
    CXTPPropertyGridItem* m_pGlobals = nullptr;
    CXTPPropertyGridItem* m_pLocals = nullptr;
    BOOL m_bNoPrompt = FALSE;
};

class CTemplateDlg : public CLocPropertySheet
{
    DECLARE_MESSAGE_MAP()
public:
    CTemplateDlg(CTemplate& item, CWnd* pParent = nullptr, UINT nStartPage = 0);

    BOOL OnInitDialog() override;

    CTemplate& GetTemplate() { return m_template; }
    // The folder (fixed while the sheet is open), the last name part and the full name.
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetLeafName() const { return m_strLeafName; }
    const CString& GetFullName() const { return m_strFullName; }
    // The full name the sheet opened with (the stored default values belong to it).
    const CString& GetOpenedName() const { return m_strOpenedName; }
    // The full name of leaf in the sheet's folder.
    CString FullNameOf(const CString& leaf) const;
    void SetName(const CString& leaf);

    CPageTemplate m_pageTemplate;
    CPageTemplateVars m_pageVars;

private:
    CTemplate& m_template;
    CString m_strFolder;
    CString m_strLeafName;
    CString m_strFullName;
    CString m_strOpenedName;
    CXButton m_okButton;
    CXButton m_cancelButton;
};
