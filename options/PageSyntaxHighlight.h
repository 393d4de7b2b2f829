// CPageSyntaxHighlight: the "Appearance::Syntax Highlight" page of the options sheet: the
// syntax colours and the two colouring switches of the text views' colour table (the other
// entries belong to the Text Editor page; OK replaces only this page's entries), and the
// main frame's syntax definitions (options host). Add, Import, Properties and Remove change
// the definitions and their files at once, whatever ends the sheet; the open text documents
// then choose their definitions again.
// A definition whose file cannot be written is not listed by Add (the next start would not
// find it). Import copies each chosen file into the syntax folder, never over a file that
// is there; a copy that cannot be made is reported with the file's name and skipped.
// See OptionsPage.h for how pages read and write.
#pragma once

#include "options/OptionsPage.h"

#include "controls/XButton.h"
#include "core/LocControls.h"
#include "editor/view/TextColors.h"
#include "kit/ColorPicker.h"

#include <array>
#include <functional>
#include <vector>

class CSyntaxColoring;
class CSyntaxList;

class CPageSyntaxHighlight : public COptionsPage
{
    DECLARE_DYNAMIC(CPageSyntaxHighlight)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kColorCount = 8;
    static const STextColors::Entry kEntries[kColorCount];

    // Stand-ins for the two dialogs (tests): a definition's properties (IDOK or IDCANCEL,
    // after changing the definition as the dialog would) and the files chosen for import
    // (FALSE: cancelled). Unset: the real dialogs.
    static std::function<INT_PTR(CSyntaxColoring&)> s_runDefinitionDialog;
    static std::function<BOOL(std::vector<CString>&)> s_askImportFiles;

    CPageSyntaxHighlight();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The rows' definitions, in list order.
    std::vector<CSyntaxColoring*> GetListedDefinitions() const;
    int GetSelectedRow() const;
    void SelectRow(int row);

    void OnAdd();
    void OnImport();
    void OnProperties();
    void OnRemove();

private:
    static INT_PTR RunDefinitionDialog(CSyntaxColoring& definition);
    BOOL AskImportFiles(std::vector<CString>& paths);
    void ImportFile(CSyntaxList& list, const CString& path);
    // A row for the definition, selected; the columns sized.
    void AddRow(CSyntaxColoring* definition);
    void SetRowTexts(int row, const CSyntaxColoring& definition);
    void SizeColumns();
    static void ReselectSyntax();
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    std::array<CXTColorPicker, kColorCount> m_pickers;
    CLocListCtrl m_list;
    CXButton m_buttons[4];
};
