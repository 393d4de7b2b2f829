// CTemplateFileDlg: the "Code Templates File Properties" dialog (259) that shows and edits a
// template file's header: its name, description, file types, language and icon. It only
// collects values; the caller stores them. OK is enabled only while the name holds more
// than blanks, and the name is taken back trimmed (a blank name would make the file
// unreadable at the next load). The language list holds every locale the system supports,
// by its name in the user's language; the item of the file's "LanguageID" ("$0407" or
// "1031") is selected. A locale the system does not list leaves no item selected and keeps
// the file's text. The icon comes from the icon file and index, else the tree's template
// file picture. Modal; user-interface thread only.
#pragma once

#include "controls/Icon.h"
#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/controls/Controls.h"
#include "templates/TemplatesHost.h"

// The small icon of path and index, else picture nFallback of the tree's pictures.
void LoadTemplateIcon(CIcon& icon, const CString& path, int index, int nFallback);
// The system icon picker on path and index, environment strings of a chosen path
// expanded; FALSE on Cancel (path and index then stay).
BOOL PickTemplateIcon(CWnd* pParent, CString& path, int& index);

class CTemplateFileDlg : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // Starts from properties (path, texts, "LanguageID" and icon).
    explicit CTemplateFileDlg(const STemplateFileProperties& properties, CWnd* pParent = nullptr);

    // The identifier of a "LanguageID" text: hexadecimal after a leading '$', else decimal;
    // 0 when it is not a number.
    static int ParseLanguageID(const CString& text);

    // After IDOK: the user's values; m_properties.m_strLanguageID is "$%04X" of the chosen
    // locale (unchanged without a choice), m_strLanguage its shown name (empty without one).
    STemplateFileProperties m_properties;
    int m_nLanguageID = 0;

    CComboBox& GetLanguageList() { return m_languages; }
    HICON GetShownIcon() const { return m_icon.GetHandle(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The icon picker on the current icon; FALSE on Cancel. Tests replace it.
    virtual BOOL PickIcon(CString& path, int& index);

private:
    void OnChangeName();
    void OnChangeIcon();
    void UpdateOk();
    void LoadIcon();

    CComboBox m_languages;
    CIcon m_icon;
    CXButton m_okButton;
    CXButton m_cancelButton;
    CXButton m_iconButton;
};
