// CPageTools: the "External Tools" page of the options sheet (also shown alone by Configure
// External Tools): the ordered list of tools and separators the Tools menus, the tools list
// and the tools' shortcuts are made of. The page keeps the whole list in memory (each tool
// row owns its CToolDlg, a separator row has none; a row's check box is its "Enabled") and
// writes it as a whole on OK: the new list goes beside "Tools" first and replaces it only
// once every entry was written, else the user is told and the stored tools stay as they
// were. A running tool's kept process follows the tool to its new number (the page knows
// the number each row's tool was stored under). Properties edits a copy of the tool, taken
// back on OK. User-interface thread only.
#pragma once

#include "options/OptionsPage.h"

#include "console/ToolDlg.h"
#include "controls/XButton.h"
#include "core/LocControls.h"
#include "framework/controls/ImageList.h"

#include <map>
#include <memory>
#include <vector>

class CPageTools : public COptionsPage
{
    DECLARE_DYNAMIC(CPageTools)
    DECLARE_MESSAGE_MAP()
public:
    CPageTools();
    ~CPageTools() override;

    BOOL OnInitDialog() override;
    void LoadSettings() override;
    void OnOK() override;
    // After the stored settings changed: reads the list again (only while the window
    // exists), not modified, and the tools' shortcuts follow.
    void ReloadSettings() override;
    // Writes the list as "Tools" (see the top); FALSE when it could not (told).
    BOOL SaveTools();

    CLocListCtrl& GetList() { return m_list; }
    // The row's tool; nullptr for a separator or no such row.
    CToolDlg* GetTool(int row) const;

    // The button handlers.
    void OnAddCommand();
    void OnAddSeparator();
    void OnProperties();
    void OnDelete();
    void OnUp();
    void OnDown();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDoubleClick(NMHDR*, LRESULT* pResult);
    void UpdateButtons();
    int SelectedRow() const;
    // Inserts a row at index (the tool's or a separator's, ticked as given); owns the tool.
    void InsertRow(int index, std::unique_ptr<CToolDlg> tool, BOOL bEnabled);
    // Shows the row's texts and picture again.
    void FillRow(int row);
    void SelectRow(int row);
    // Moves the selected row by one place (-1 up, 1 down).
    void MoveSelected(int offset);
    // Writes the rows as the subkeys 0, 1, ... of the key; FALSE when one was not written.
    BOOL WriteRows(CRegKeyEx& tools) const;
    // After the rows were stored: the running tools' processes follow their tools' rows.
    void FollowNewNumbers();

    CLocListCtrl m_list;
    CImageList m_images;
    std::vector<std::unique_ptr<CToolDlg>> m_tools; // the rows' tools, in no order
    std::map<const CToolDlg*, UINT> m_storedNumbers; // the number a row's tool is stored under
    BOOL m_bFilling = FALSE;
    CXButton m_addButton;
    CXButton m_separatorButton;
    CXButton m_propertiesButton;
    CXButton m_deleteButton;
    CXButton m_upButton;
    CXButton m_downButton;
};

// Registers the page with the options sheet (once, at start-up).
void RegisterToolsOptionsPage();
