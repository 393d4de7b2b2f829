// CPageAssociations: the "File Associations" page of the options sheet. It chooses the
// extensions that open with the program and their icon, the Explorer context-menu entry (for
// all files or for listed extensions) with its text, and whether project (".qvp") and
// find-results (".qvr") files belong to the program. The choices are the user's
// (options/AssociationSettings.h); registering them is the options host's work, for the
// current user only. Unlike the other pages it writes and registers only when a choice
// changed (or on "Apply all associations now"). See OptionsPage.h for the page pattern.
// User-interface thread only; failures are shown as messages 5154, 5155 and 5157.
#pragma once

#include "options/AssociationSettings.h"
#include "options/OptionsPage.h"

#include "controls/IconComboBox.h"

#include <vector>

class CPageAssociations : public COptionsPage
{
    DECLARE_DYNAMIC(CPageAssociations)
    DECLARE_MESSAGE_MAP()
public:
    CPageAssociations();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Writes the choices and brings the shell's registration in line with them: what the
    // stored choices registered and the page no longer lists is withdrawn first.
    void ApplyAssociations();

    BOOL IsChanged() const { return m_bChanged; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Opens the user's settings key for writing (tests make it fail).
    virtual BOOL OpenSettingsForWrite(CRegKeyEx& key);

private:
    void OnAddAssociation() { AddExtension(m_associated, IDC_EDIT_ASSOCIATE); }
    void OnRemoveAssociation() { RemoveSelected(m_associated); }
    void OnAddMenuExtension() { AddExtension(m_menuExtensions, IDC_EDIT_MENU); }
    void OnRemoveMenuExtension() { RemoveSelected(m_menuExtensions); }
    void AddExtension(CListBox& list, int editId);
    void RemoveSelected(CListBox& list);
    void MarkChanged();
    static std::vector<CString> ListItems(const CListBox& list);
    static void FillList(CListBox& list, const std::vector<CString>& items);

    static constexpr int IDC_EDIT_ASSOCIATE = 1152;
    static constexpr int IDC_EDIT_MENU = 1056;

    SAssociationSettings m_values;
    int m_nMenuMode = 0; // 0 all files, 1 the listed extensions
    BOOL m_bChanged = FALSE;
    BOOL m_bFilling = FALSE; // the exchange is putting values into the controls
    CLargeIconComboBox m_icons;
    CListBox m_associated;
    CListBox m_menuExtensions;
};

// Adds the page to the options sheet's File Associations row.
void RegisterAssociationsOptionsPage();
