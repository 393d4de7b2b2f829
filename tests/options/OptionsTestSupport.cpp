/*
 * Drives a modeless options sheet as a user would and looks at the registry underneath it. A test
 * stores values with SetDword or SetString, opens the sheet, shows a page, changes its controls
 * and calls Apply, then compares what was stored. OpenSheet must come before ShowPage and Apply,
 * since they use the sheet it creates. Steps that act on windows end by pumping pending messages,
 * so posted work is finished before the test looks at the result.
 */
#include "OptionsTestSupport.h"

#include "core/RegKeyEx.h"

namespace optest
{
// Destroys the window while the host and the scope still exist, because members are destroyed only
// after this body.
OptionsSheetTest::~OptionsSheetTest()
{
    if (sheet && sheet->m_hWnd)
        sheet->DestroyWindow();
    qvtest::PumpPending();
}

CConfigPropertySheet& OptionsSheetTest::OpenSheet()
{
    sheet = std::make_unique<CConfigPropertySheet>(FALSE, nullptr);
    EXPECT_TRUE(sheet->Create());
    qvtest::PumpPending();
    return *sheet;
}

CPropertyPage* OptionsSheetTest::ShowPage(int index)
{
    sheet->SetActivePage(index);
    qvtest::PumpPending();
    return sheet->GetPage(index);
}

BOOL OptionsSheetTest::Apply()
{
    // Sent and not posted, so the result is the sheet's own answer: nonzero if the pages accepted,
    // 0 if one refused.
    const BOOL applied = static_cast<BOOL>(sheet->SendMessage(PSM_APPLY));
    qvtest::PumpPending();
    return applied;
}

CString OptionsSheetTest::Stored() const
{
    return qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path());
}

DWORD OptionsSheetTest::StoredDword(LPCWSTR name, LPCWSTR sub) const
{
    CRegKeyEx key;
    // A marker that stays when the key or the value cannot be read, so that a missing value is not
    // taken for a stored 0.
    DWORD value = 0xDEADBEEF;
    if (key.Open(HKEY_CURRENT_USER, sub ? scratch / sub : scratch.Path(), KEY_READ) == ERROR_SUCCESS)
        key.QueryDWORDValue(name, value);
    return value;
}

bool OptionsSheetTest::HasValue(LPCWSTR name, LPCWSTR sub) const
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, sub ? scratch / sub : scratch.Path(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Without buffers the query asks only whether the value exists, whatever its type.
    const bool found = ::RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return found;
}

void OptionsSheetTest::SetDword(LPCWSTR name, DWORD value, LPCWSTR sub)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, sub ? scratch / sub : scratch.Path()));
    EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(name, value));
}

void OptionsSheetTest::SetString(LPCWSTR name, LPCWSTR value)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch.Path()));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(name, value));
}

void OptionsSheetTest::SetText(CPropertyPage* page, int id, LPCWSTR text)
{
    ::SetDlgItemTextW(page->m_hWnd, id, text);
}

CString OptionsSheetTest::Text(CPropertyPage* page, int id)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(page->m_hWnd, id, text, _countof(text));
    return text;
}

bool OptionsSheetTest::Ticked(CPropertyPage* page, int id)
{
    return ::IsDlgButtonChecked(page->m_hWnd, id) == BST_CHECKED;
}

bool OptionsSheetTest::Enabled(CPropertyPage* page, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE;
}

void OptionsSheetTest::Tick(CPropertyPage* page, int id, bool on)
{
    HWND button = ::GetDlgItem(page->m_hWnd, id);
    // A radio button of a group: its neighbours go off as a click would turn them.
    if ((::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && on)
    {
        HWND first = button;
        // Walks back to the control that carries WS_GROUP, which starts the group; without such a
        // control the walk would have no end.
        while (!(::GetWindowLongW(first, GWL_STYLE) & WS_GROUP))
            first = ::GetWindow(first, GW_HWNDPREV);
        for (HWND item = first; item; item = ::GetWindow(item, GW_HWNDNEXT))
        {
            // The next control with WS_GROUP belongs to another group, whose buttons must keep
            // their state.
            if (item != first && (::GetWindowLongW(item, GWL_STYLE) & WS_GROUP))
                break;
            if ((::GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                ::SendMessageW(item, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    ::SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    qvtest::PumpPending();
}
}
