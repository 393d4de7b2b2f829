/*
 * Lets the user pick the looks of the bars, tabs, panes and buttons from lists whose positions are
 * the stored values. Loading copies the settings to members and then to the lists; each selection
 * copies the lists back to the members at once. OK compares the members with what is still stored,
 * applies the looks that differ and only then writes them. Bar, tab and pane looks go through the
 * options host, while the button look is set directly on the button windows.
 */
#include "options/PageAppearance.h"

#include "options/OptionsHost.h"
#include "options/OptionsSettings.h"

#include "controls/ControlsSettings.h"
#include "controls/XButton.h"
#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"
#include "res/OptionsAppearanceRes.h"

namespace
{
constexpr int kButtonThemeCount = 3;
constexpr int kGradientTheme = 2;
constexpr int kGradientTabs = 2;
constexpr int kColouredGradientTabs = 3;
// The position of "Gradient" in kPaneThemes below. That order also gives the stored PaneTheme its
// meaning, so moving a name changes what users' saved values select.
constexpr int kGradientPanes = 3;

// The docking panes' looks, by the kit's theme the main frame maps each index to.
const wchar_t* const kPaneThemes[CPageAppearance::kPaneThemeCount] = {
    L"Flat", L"Grippered", L"Tabbed captions", L"Gradient", L"Windows visual style", L"Light gradient",
    L"Shortcut bars", L"Folder panes",
};

// Splits items at semicolons and skips empty pieces: "A;;B" adds A and B, so B gets index 1, not
// 2. The last piece needs no semicolon, because a failed Find takes the end of the text, and pos
// then passes the length and ends the loop.
void FillList(CWnd* page, int nID, const CString& items)
{
    HWND list = ::GetDlgItem(page->m_hWnd, nID);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    int pos = 0;
    while (pos <= items.GetLength())
    {
        int end = items.Find(L';', pos);
        if (end < 0)
            end = items.GetLength();
        const CString item = items.Mid(pos, end - pos);
        if (!item.IsEmpty())
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(item)));
        pos = end + 1;
    }
}

// Called for each window below the root. Windows without a permanent CXButton object are passed
// over, and TRUE keeps the enumeration going.
BOOL CALLBACK ThemeButton(HWND hWnd, LPARAM lParam)
{
    if (auto* button = DYNAMIC_DOWNCAST(CXButton, CWnd::FromHandlePermanent(hWnd)))
        button->SetTheme(static_cast<int>(lParam));
    return TRUE;
}
}

IMPLEMENT_DYNAMIC(CPageAppearance, COptionsPage)

BEGIN_MESSAGE_MAP(CPageAppearance, COptionsPage)
END_MESSAGE_MAP()

CPageAppearance::CPageAppearance() : COptionsPage(IDD_PAGE_APPEARANCE, 3)
{
}

void CPageAppearance::ReadValues()
{
    m_nTheme = Read(OptionsSettings::Theme);
    m_nTabTheme = Read(OptionsSettings::TabTheme);
    m_nPaneTheme = Read(OptionsSettings::PaneTheme);
    m_bDisableLuna = Read(OptionsSettings::DisableLunaColors);
    // A look of a later version is shown and kept as the default one.
    m_nButtonTheme = Read(ControlsSettings::ButtonTheme);
    if (m_nButtonTheme < 0 || m_nButtonTheme >= kButtonThemeCount)
        m_nButtonTheme = ControlsSettings::ButtonTheme.nDefault;
}

void CPageAppearance::LoadSettings()
{
    ReadValues();
    // OnInitDialog fills the pane list last, so an entry there means all four lists are filled and
    // an index can be selected. Before that only the members are loaded.
    if (m_hWnd && ::SendDlgItemMessageW(m_hWnd, IDC_APP_PANE_THEME, CB_GETCOUNT, 0, 0) > 0)
    {
        UpdateData(FALSE);
        UpdateControls();
    }
    SetModified(FALSE);
}

BOOL CPageAppearance::OnInitDialog()
{
    // The lists must be filled before the base call at the end, which loads the settings and
    // selects entries in them. Each of these texts has the same id as its control.
    FillList(this, IDC_APP_THEME, LoadStringById(IDC_APP_THEME));
    FillList(this, IDC_APP_TAB_THEME, LoadStringById(IDC_APP_TAB_THEME));
    FillList(this, IDC_APP_BUTTON_THEME, LoadStringById(IDC_APP_BUTTON_THEME));
    HWND panes = ::GetDlgItem(m_hWnd, IDC_APP_PANE_THEME);
    for (const wchar_t* name : kPaneThemes)
        ::SendMessageW(panes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return COptionsPage::OnInitDialog();
}

void CPageAppearance::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    // The rows hold references, so the loop below reads and writes the page's members themselves.
    const struct
    {
        int nID;
        int& value;
        int nDefault;
    } lists[] = {
        {IDC_APP_THEME, m_nTheme, OptionsSettings::Theme.nDefault},
        {IDC_APP_TAB_THEME, m_nTabTheme, OptionsSettings::TabTheme.nDefault},
        {IDC_APP_PANE_THEME, m_nPaneTheme, OptionsSettings::PaneTheme.nDefault},
        {IDC_APP_BUTTON_THEME, m_nButtonTheme, ControlsSettings::ButtonTheme.nDefault},
    };
    for (const auto& list : lists)
    {
        DDX_CBIndex(pDX, list.nID, list.value);
        // A list with no selection gives -1, which must not reach the settings or the host as a
        // look.
        if (pDX->m_bSaveAndValidate && list.value < 0)
            list.value = list.nDefault;
    }
    DDX_Check(pDX, IDC_APP_DISABLE_LUNA, m_bDisableLuna);
}

void CPageAppearance::UpdateControls()
{
    // The colour scheme matters to the gradient looks only.
    const auto selected = [this](int nID) {
        // Asks the control, not the member: on a selection change the base OnCommand gets here
        // before this class has copied the lists to the members.
        return static_cast<int>(::SendDlgItemMessageW(m_hWnd, nID, CB_GETCURSEL, 0, 0));
    };
    const int tabs = selected(IDC_APP_TAB_THEME);
    // One gradient look is enough: tab index 3 enables the box even when the other two lists show
    // plain looks.
    EnableControl(IDC_APP_DISABLE_LUNA, selected(IDC_APP_THEME) == kGradientTheme || tabs == kGradientTabs ||
                                            tabs == kColouredGradientTabs ||
                                            selected(IDC_APP_PANE_THEME) == kGradientPanes);
}

BOOL CPageAppearance::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base runs first and marks the page modified; the members are brought up to date after
    // it.
    const BOOL result = COptionsPage::OnCommand(wParam, lParam);
    // The members follow the lists at once (the settings import applies them).
    if (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == BN_CLICKED)
        UpdateData(TRUE);
    return result;
}

void CPageAppearance::ApplyThemes()
{
    OptionsHost().ApplyThemes(m_nTheme, m_nTabTheme, m_nPaneTheme, m_bDisableLuna);
}

void CPageAppearance::ApplyButtonTheme(CWnd* root)
{
    // EnumChildWindows also visits the children of children, so from the sheet it reaches the
    // buttons on every page that has a window.
    if (root && root->m_hWnd)
        ::EnumChildWindows(root->m_hWnd, &ThemeButton, m_nButtonTheme);
}

void CPageAppearance::OnOK()
{
    // These comparisons must come before the writes below: once stored, the values would equal the
    // members and no change would be seen. The BOOL is brought to 0 or 1 to match the stored form.
    if (Read(OptionsSettings::Theme) != m_nTheme || Read(OptionsSettings::PaneTheme) != m_nPaneTheme ||
        Read(OptionsSettings::DisableLunaColors) != (m_bDisableLuna ? 1 : 0) ||
        Read(OptionsSettings::TabTheme) != m_nTabTheme)
        ApplyThemes();
    if (Read(ControlsSettings::ButtonTheme) != m_nButtonTheme)
        ApplyButtonTheme(GetParent());
    {
        CRegKeyEx key;
        if (OpenForWrite(key))
        {
            WriteValue(OptionsSettings::Theme, m_nTheme, key);
            WriteValue(OptionsSettings::TabTheme, m_nTabTheme, key);
            WriteValue(OptionsSettings::PaneTheme, m_nPaneTheme, key);
            WriteValue(ControlsSettings::ButtonTheme, m_nButtonTheme, key);
            WriteValue(OptionsSettings::DisableLunaColors, m_bDisableLuna, key);
        }
    }
    ReportWriteFailures();
    SetModified(FALSE);
}
