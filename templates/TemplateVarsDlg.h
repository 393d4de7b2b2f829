// CTemplateVarsDlg: the "Code Template Variables" dialog (265) that asks for the values of
// a template's input variables while it expands. One grid row per variable that must be
// asked: a variable with a shared stored value is never asked, and a template marked "always
// use these values" is not asked at all; when nothing is left to ask the dialog ends with OK
// at once and is never shown. A declaration "name{a,[b],c}" gives a row "name" with a
// drop-down of a, b and c starting at b; any other declaration is a free-text row named by
// the whole declaration. Enter moves to the next row and confirms on the last.
// With "Always use these values and do not prompt." ticked, OK stores the values as the
// template's own and marks it not to ask again.
// One object per expansion, modal; user-interface thread only.
#pragma once

#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "kit/PropertyGrid.h"

#include <vector>

class CTemplateFile;
class CTemplateVarItem;

class CTemplateVarInplaceEdit : public CXTPPropertyGridInplaceEdit
{
public:
    explicit CTemplateVarInplaceEdit(CTemplateVarItem& item) : m_item(item) {}

private:
    CTemplateVarItem& m_item;
};

class CTemplateVarsDlg : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CTemplateVarsDlg(const CTemplateFile* file, const CString& templateName,
                     const std::vector<CString>& declarations, CWnd* pParent = nullptr);
    ~CTemplateVarsDlg() override;

    // IDOK with m_values filled (also when the dialog did not need to show), or IDCANCEL.
    INT_PTR DoModal() override;
    // Enter on a row: the next row, or OK on the last.
    void MoveOn(CTemplateVarItem* item);
    CXTPPropertyGrid& GetGrid() { return m_grid; }

    // One value per declaration, in order; read after IDOK.
    std::vector<CString> m_values;
    BOOL m_bNoPrompt = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Fills m_values from the stored values; FALSE when nothing needs asking.
    BOOL PrepareValues();

    const CTemplateFile* m_pFile;
    CString m_strName;
    const std::vector<CString>& m_declarations;
    std::vector<int> m_rows; // the indexes of the variables that get a row
    std::vector<CTemplateVarItem*> m_items;
    CXTPPropertyGrid m_grid;
    CXButton m_okButton;
    CXButton m_cancelButton;
};

class CTemplateVarItem : public CXTPPropertyGridItem
{
public:
    CTemplateVarItem(CTemplateVarsDlg& dialog, const CString& declaration, int index);

    int GetIndex() const { return m_nIndex; }
    // The default choice of an enumerated variable; "" for a free-text one.
    const CString& GetDefaultChoice() const { return m_strDefaultChoice; }
    CXTPPropertyGridInplaceEdit& GetInplaceEdit() override { return m_edit; }
    BOOL OnChar(UINT nChar) override;
    void OnInplaceEnter() override { m_dialog.MoveOn(this); }

private:
    CTemplateVarsDlg& m_dialog;
    CTemplateVarInplaceEdit m_edit{*this};
    int m_nIndex;
    CString m_strDefaultChoice;
};

// The caption, choices and default choice a declaration gives; FALSE for a free-text one.
BOOL ParseTemplateVariable(const CString& declaration, CString& caption, std::vector<CString>& choices,
                           CString& defaultChoice);

// The file choosers of the collection (TemplateFileDialogs.cpp): several files to open
// (bOpen), or one new file's path. FALSE on Cancel.
BOOL AskTemplateFileNames(BOOL bOpen, const CString& initialFolder, std::vector<CString>& paths);
// A save dialog for a copy of a template file, starting at path (replaced on OK).
BOOL AskTemplateFileCopyName(CString& path);
