// CPopupListCtrl: the suggestion list that opens under the caret while the user types
// (keywords and code templates in the text view, file names and history in the console). A
// report-style list inside a small topmost popup window of its own. While it shows, the
// characters typed still reach the owner (which types them) and narrow the selection; Enter,
// Tab or a double-click accept the selected item, and the owner is told with
// WM_POPUPLIST_SELECTED (sent, wParam the notify id, lParam 0) and reads the item back.
// The list does not know what its items mean: the owner fills it before every ShowPopup.
//
// Ownership: the object owns its popup window and image list; the owner window must outlive
// it. User-interface thread only. Nothing throws; a window that cannot be made gives FALSE.
#pragma once

#include "core/LocString.h"
#include "framework/controls/ImageList.h"
#include "framework/controls/ListTreeCtrl.h"

#include <vector>

// Sent to the owner when the user accepts the selected item.
constexpr UINT WM_POPUPLIST_SELECTED = WM_USER + 235; // 0x04EB

class CPopupListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(CPopupListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    // The popup's height never exceeds this many pixels; a longer list scrolls.
    static constexpr int kMaxHeight = 200;

    CPopupListCtrl() = default;
    ~CPopupListCtrl() override;

    // Creates the hidden popup window (owned by the main window) and the list in it; FALSE
    // when either cannot be made.
    BOOL CreatePopup(CWnd* pOwner, int nNotifyId);
    // 16 x 16 images from the bitmap resource, masked by the colour, as the small images.
    BOOL LoadImageList(UINT nBitmapId, COLORREF crMask);
    CImageList& GetImageList() { return m_imageList; }

    // Items are kept sorted by their text (the default) or in the order they are added (a
    // history, oldest first). Takes effect for items added afterwards.
    void SetSorted(BOOL bSorted);
    // Inserts the item after the last one (or in its sorted place); its index.
    int AddItem(LPCTSTR lpszText, int nImage, DWORD_PTR dwData = 0);
    void AddStringList(const std::vector<CString>& strings, int nImage);

    // Sizes, places and shows the list under (or above) the caret rectangle (screen
    // coordinates) and selects the best match of the prefix. FALSE, and nothing shown, when
    // the list is empty. The line and insert position serve ApplySelection only.
    BOOL ShowPopup(const CRect& rcCaret, LPCTSTR lpszTyped, LPCTSTR lpszLine, int nInsertPos);
    // Selects the item that matches the prefix best (each later character sought from the
    // current best item on, letters compared in upper case) and scrolls it into view.
    void SelectBestMatch(LPCTSTR lpszPrefix);
    // Focus back to the owner (when the list had it), typed text emptied, popup hidden.
    void HidePopup();
    BOOL IsPopupVisible() const;
    CWnd& GetPopupWnd() { return m_wndPopup; }

    // The selected item's text and data; empty and 0 without a selection.
    CLocString GetSelectedText() const;
    DWORD_PTR GetSelectedItemData() const;
    // The line with the selected item's text at the insert position, and the caret after it.
    void ApplySelection(CString& strLine, int& nCaretPos) const;
    const CLocString& GetTypedText() const { return m_strTyped; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);

private:
    int GetSelectedIndex() const { return GetNextItem(-1, LVNI_SELECTED); }
    // Hides the popup and, with a selection, tells the owner.
    void Accept();

    int m_nNotifyId = 0;
    CWnd m_wndPopup;
    CWnd* m_pOwner = nullptr;
    CLocString m_strTyped;
    CLocString m_strLine;
    int m_nInsertPos = 0;
    CImageList m_imageList;
};
