// CPageFilters: the "File Types" page of the options sheet: the pairs of a description and
// a pattern that the program's open and save dialogs offer as types, one list per interface
// language ("Filters<language id>"; without one, the built-in list). The text is the pairs
// as "description|pattern|", with one more "|" at the end. OK stores the list shown (the
// dialogs read it each time they open); nothing else follows.
// A description or pattern holding "|" is refused (it would shift every later pair), and so
// is a pattern that is empty once its blanks are taken out.
// See OptionsPage.h for how pages read and write.
#pragma once

#include "options/OptionsPage.h"

#include "controls/XButton.h"
#include "core/LocControls.h"

#include <utility>
#include <vector>

class CPageFilters : public COptionsPage
{
    DECLARE_DYNAMIC(CPageFilters)
    DECLARE_MESSAGE_MAP()
public:
    using SPair = std::pair<CString, CString>; // description, pattern

    // The pairs of a stored text: pairs with an empty description are skipped; a last pair
    // whose pattern has no closing bar is dropped with whatever follows.
    static std::vector<SPair> ParsePairs(const CString& text);
    // The text of pairs as stored: "description|pattern|" each, then one more "|".
    static CString JoinPairs(const std::vector<SPair>& pairs);
    // The settings value of the current language.
    static CString ValueName();

    CPageFilters();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The rows shown, in order.
    std::vector<SPair> GetPairs() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void SelectRow(int row);
    int SelectedRow() const;
    void UpdateButtons();
    void SizeColumns();
    void InsertRow(int row, const SPair& pair);
    // The two edits' texts, the pattern without blanks; FALSE (after saying why) when they
    // cannot make a pair.
    BOOL TakeEdits(SPair& pair);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnInsert();
    void OnReplace();
    void OnDelete();
    void OnUp();
    void OnDown();
    void MoveSelected(int offset);

    CLocListCtrl m_list;
    CXButton m_buttons[5];
};
