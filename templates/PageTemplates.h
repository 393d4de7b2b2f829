// CPageTemplates: the "Code Templates" page of the options sheet: the template files the
// program uses, with buttons to create a new file, add existing ones, remove added ones and
// edit a file's properties. The page works on a collection of its own, read from disk when
// the page loads. New... and Properties... write their file at once (the sheet's Cancel
// does not undo them); Add... and Remove change the page's list only, which OK stores as
// the registry list of extra files before the live collection reloads. Files of the
// template folders are always used and cannot be removed. User-interface thread only.
#pragma once

#include "options/OptionsPage.h"

#include "controls/XButton.h"
#include "core/LocControls.h"
#include "templates/Templates.h"

class CPageTemplates : public COptionsPage
{
    DECLARE_DYNAMIC(CPageTemplates)
    DECLARE_MESSAGE_MAP()
public:
    CPageTemplates();

    BOOL OnInitDialog() override;
    void LoadSettings() override;
    void OnOK() override;

    const CTemplates& GetTemplates() const { return m_templates; }
    CLocListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnNew();
    void OnAdd();
    void OnRemove();
    void OnProperties();
    void OnItemChanged(NMHDR*, LRESULT* result);
    void OnDoubleClick(NMHDR*, LRESULT* result);
    void UpdateButtons();
    // Inserts or refreshes row index from the collection's file index.
    void ShowRow(int index, BOOL bInsert);
    void SelectOnly(int index);

    CTemplates m_templates;
    CLocListCtrl m_list;
    CXButton m_newButton;
    CXButton m_addButton;
    CXButton m_removeButton;
    CXButton m_propertiesButton;
};

// Registers the page with the options sheet (once, at start-up).
void RegisterTemplatesOptionsPage();
