/*
 * Connects a kit combo box to a CHistoryStore. The public history calls pass this control to
 * m_store, which can read and change the items through the private IHistoryList overrides. The
 * combo therefore holds the visible rows, while these overrides settle how text is trimmed and
 * what a missing entry answers.
 */
#include "controls/ControlHistoryCombo.h"

IMPLEMENT_DYNCREATE(CXTPControlHistoryCombo, CXTPControlComboBox)

namespace
{
// The bit of the kit's combo style that makes LoadHistory answer the edit text.
const int kComboStyleKeepsEditText = 2;
}

CXTPControlHistoryCombo::CXTPControlHistoryCombo(BOOL) {}

CXTPControlHistoryCombo::~CXTPControlHistoryCombo() = default;

CString CXTPControlHistoryCombo::LoadHistory(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrentItem,
                                             LPCTSTR lpszCurrentItemKey)
{
    return m_store.Load(*this, lpszSection, lpszKeyPrefix, bSaveCurrentItem, lpszCurrentItemKey);
}

int CXTPControlHistoryCombo::AddString(LPCTSTR lpszString)
{
    return m_store.Add(*this, lpszString);
}

void CXTPControlHistoryCombo::SaveHistory(BOOL bAddCurrentItem)
{
    m_store.Save(*this, bAddCurrentItem);
}

void CXTPControlHistoryCombo::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlComboBox::Copy(pControl, bRecursive);
}

int CXTPControlHistoryCombo::HistoryCount() const
{
    return GetCount();
}

CString CXTPControlHistoryCombo::HistoryText(int nIndex) const
{
    return GetItemText(nIndex);
}

int CXTPControlHistoryCombo::HistoryInsert(int nIndex, LPCTSTR lpszText)
{
    return InsertString(nIndex, lpszText);
}

void CXTPControlHistoryCombo::HistoryDelete(int nIndex)
{
    DeleteItem(nIndex);
}

int CXTPControlHistoryCombo::HistoryFindExact(int nStartAfter, LPCTSTR lpszText) const
{
    return FindStringExact(nStartAfter, lpszText);
}

void CXTPControlHistoryCombo::HistorySelect(int nIndex)
{
    SetCurSel(nIndex);
}

int CXTPControlHistoryCombo::HistoryAppend(LPCTSTR lpszText)
{
    // The base class must be named: this class's own AddString leads to m_store.Add, so an
    // unqualified call would enter the store again instead of appending a row.
    return CXTPControlComboBox::AddString(lpszText);
}

CString CXTPControlHistoryCombo::HistoryCurrentText() const
{
    return GetEditText();
}

CString CXTPControlHistoryCombo::HistoryPrepareText(LPCTSTR lpszText) const
{
    // Null becomes an empty string. Only outer spaces go: "  a b " gives "a b", while a tab at
    // either end stays.
    CString text = lpszText ? lpszText : L"";
    text.Trim(L' ');
    return text;
}

CString CXTPControlHistoryCombo::HistoryCurrentNotInList(const CString& strRemembered)
{
    // The style is tested as a bit: 3 & 2 is non-zero and answers the edit text, 1 & 2 is zero and
    // answers strRemembered.
    return (GetComboStyle() & kComboStyleKeepsEditText) ? GetEditText() : strRemembered;
}
