/*
 * Connects a combo box to the history rules in CHistoryStore. The public calls go to m_store,
 * passing this object as the list, and the store works on the control through the private History
 * overrides.
 */
#include "controls/HistoryCombo.h"

IMPLEMENT_DYNAMIC(CHistoryCombo, CComboBox)

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
END_MESSAGE_MAP()

CHistoryCombo::CHistoryCombo(BOOL bAllowSortStyle) : m_bAllowSortStyle(bAllowSortStyle) {}

CHistoryCombo::~CHistoryCombo() = default;

BOOL CHistoryCombo::PreCreateWindow(CREATESTRUCT& cs)
{
    // In a sorted combo, the plain add in HistoryAppend would file entries alphabetically and lose
    // the stored order.
    if (!m_bAllowSortStyle)
        cs.style &= ~static_cast<LONG>(CBS_SORT);
    return CComboBox::PreCreateWindow(cs);
}

CString CHistoryCombo::LoadHistory(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrentItem,
                                   LPCTSTR lpszCurrentItemKey)
{
    return m_store.Load(*this, lpszSection, lpszKeyPrefix, bSaveCurrentItem, lpszCurrentItemKey);
}

int CHistoryCombo::AddString(LPCTSTR lpszString)
{
    return m_store.Add(*this, lpszString);
}

void CHistoryCombo::SaveHistory(BOOL bAddCurrentItem)
{
    m_store.Save(*this, bAddCurrentItem);
}

int CHistoryCombo::HistoryCount() const
{
    return GetCount();
}

CString CHistoryCombo::HistoryText(int nIndex) const
{
    return GetLBText(nIndex);
}

int CHistoryCombo::HistoryInsert(int nIndex, LPCTSTR lpszText)
{
    return InsertString(nIndex, lpszText);
}

void CHistoryCombo::HistoryDelete(int nIndex)
{
    DeleteString(static_cast<UINT>(nIndex));
}

int CHistoryCombo::HistoryFindExact(int nStartAfter, LPCTSTR lpszText) const
{
    // The control's search wraps round to the top, so a search after entry 0 can return 0 itself;
    // CHistoryStore::Add allows for that.
    const int found = FindStringExact(nStartAfter, lpszText);
    return found == CB_ERR ? -1 : found;
}

void CHistoryCombo::HistorySelect(int nIndex)
{
    SetCurSel(nIndex);
}

int CHistoryCombo::HistoryAppend(LPCTSTR lpszText)
{
    // The base class must be named: this class's AddString leads back through CHistoryStore::Add
    // to here, without end.
    return CComboBox::AddString(lpszText);
}

CString CHistoryCombo::HistoryCurrentText() const
{
    return GetWindowText();
}

CString CHistoryCombo::HistoryPrepareText(LPCTSTR lpszText) const
{
    return lpszText ? lpszText : L"";
}

CString CHistoryCombo::HistoryCurrentNotInList(const CString& strRemembered)
{
    if (GetStyle() & CBS_DROPDOWN)
        SetWindowText(strRemembered);
    return strRemembered;
}
