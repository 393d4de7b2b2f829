// CASCIITableView: the window of the "ASCII Table" pane (33070): the characters 32 to 255,
// one row each with the character, its decimal and its hexadecimal code, in the OEM
// "Terminal" font. A double click on a row, or Enter on the first selected row, inserts the
// row's character into the active text view (replacing its selection, as one typing step) or
// the active hexadecimal view (one byte, as typing); with neither nothing happens. The
// headings are string ids and follow the interface language; the rows do not.
// The main frame owns the object; the window lives until the frame closes. The active views
// come from the panes host (CPanesHost). User-interface thread only; nothing here throws.
#pragma once

#include "core/LocControls.h"
#include "framework/gdi/Gdi.h"

class CASCIITableView : public CLocListCtrl
{
    DECLARE_DYNAMIC(CASCIITableView)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 255;

    // The pane's window: a report list, child of pParent with an empty rectangle.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle);
    // Inserts the character of the row (the row index is the code less 32); FALSE when the
    // row does not exist or no view took it.
    BOOL InsertRowCharacter(int row);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDown(NMHDR* pNMHDR, LRESULT* pResult);

private:
    CFont m_font;
};
