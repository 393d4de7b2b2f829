// CConfigFindMarkColorsDlg: the mark colours of one find-results pane and at the same time
// the "Mark Colors" dialog in which the user changes them and chooses which searches are
// marked. Every group key gets, the first time its run ends with rows, the next colour of
// the table (the table grows by its first colour when it runs out); the table is shared by
// every pane through the settings value "FindMarkColors".
//
// "FindMarkColors" (REG_BINARY) is an archived array of 32-bit values: the count as a 16-bit
// little-endian number (or 0xFFFF followed by a 32-bit count), then the COLORREFs. A value
// that is missing, empty, shorter than its count says, or announces no colour at all leaves
// the ten defaults.
// Owned by its pane. User-interface thread only. Registry failures are silent: the colours
// still apply for this session.
#pragma once

#include "core/LocDialogs.h"
#include "framework/controls/ListTreeCtrl.h"

#include <string>
#include <unordered_map>
#include <vector>

class CConfigFindMarkColorsDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CConfigFindMarkColorsDlg)
    DECLARE_MESSAGE_MAP()
public:
    // Reads the stored table from the settings key of the documents' host.
    explicit CConfigFindMarkColorsDlg(CWnd* pParent = nullptr);

    void AssignColor(const CString& key);
    // The key's colour; 0 when it has none (not assigned, or unticked in the dialog).
    COLORREF GetColor(const CString& key) const;
    void RemoveAllNames();

    const std::vector<COLORREF>& GetColorTable() const { return m_colors; }
    const std::vector<CString>& GetNames() const { return m_names; }

    static std::vector<COLORREF> DefaultColors();
    // The archive bytes of a table, and their reading (false: not a usable table).
    static std::vector<BYTE> FormatColorTable(const std::vector<COLORREF>& colors);
    static bool ParseColorTable(const BYTE* data, size_t size, std::vector<COLORREF>& colors);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    // The kit's colour dialog on a row's colour; TRUE with the chosen colour after OK.
    virtual BOOL PickColor(COLORREF current, COLORREF& chosen);
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTimer(UINT_PTR nIDEvent) override;

    CListCtrl m_list;

private:
    void StoreColorTable() const;

    std::vector<COLORREF> m_colors;
    std::vector<CString> m_names;
    std::unordered_map<std::wstring, COLORREF> m_map;
};
