/*
 * Ties check boxes to the fields of the command bars' options through one table, used both to show
 * the options and to store them. A click on any option box reads all of them back into the
 * options, then adjusts the dependent boxes and, if the icon size changed, the layout. Without
 * command bars the page leaves everything untouched.
 */
#include "kit/CustomizeOptionsPage.h"

#include "kit/CommandBar.h"
#include "kit/CommandBars.h"
#include "kit/CustomizeSheet.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"

IMPLEMENT_DYNAMIC(CXTPCustomizeOptionsPage, CLocPropertyPage)

BEGIN_MESSAGE_MAP(CXTPCustomizeOptionsPage, CLocPropertyPage)
    ON_BN_CLICKED(XTP_IDC_FULL_MENUS, OnOptionChanged)
    ON_BN_CLICKED(XTP_IDC_FULL_AFTER_DELAY, OnOptionChanged)
    ON_BN_CLICKED(XTP_IDC_LARGE_ICONS, OnOptionChanged)
    ON_BN_CLICKED(XTP_IDC_SCREEN_TIPS, OnOptionChanged)
    ON_BN_CLICKED(XTP_IDC_SHORTCUT_TIPS, OnOptionChanged)
    ON_BN_CLICKED(XTP_IDC_RESET_USAGE, OnResetUsage)
END_MESSAGE_MAP()

namespace
{
// Pairs a check box with the option it edits. A further option needs a row in kBoxes and an entry
// in the message map.
struct OptionBox
{
    int nId;
    BOOL CXTPCommandBarsOptions::*member;
};
const OptionBox kBoxes[] = {
    {XTP_IDC_FULL_MENUS, &CXTPCommandBarsOptions::bAlwaysShowFullMenus},
    {XTP_IDC_FULL_AFTER_DELAY, &CXTPCommandBarsOptions::bShowFullAfterDelay},
    {XTP_IDC_LARGE_ICONS, &CXTPCommandBarsOptions::bLargeIcons},
    {XTP_IDC_SCREEN_TIPS, &CXTPCommandBarsOptions::bToolBarScreenTips},
    {XTP_IDC_SHORTCUT_TIPS, &CXTPCommandBarsOptions::bToolBarAccelTips},
};
}

CXTPCustomizeOptionsPage::CXTPCustomizeOptionsPage() : CLocPropertyPage(XTP_IDD_PAGE_OPTIONS)
{
}

CXTPCommandBars* CXTPCustomizeOptionsPage::GetCommandBars() const
{
    CXTPCustomizeSheet* sheet = XTPCustomizeSheetOf(this);
    return sheet ? sheet->GetCommandBars() : nullptr;
}

BOOL CXTPCustomizeOptionsPage::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    if (CXTPCommandBars* bars = GetCommandBars())
    {
        const CXTPCommandBarsOptions* options = bars->GetCommandBarsOptions();
        for (const OptionBox& box : kBoxes)
            ::CheckDlgButton(m_hWnd, box.nId, options->*box.member ? BST_CHECKED : BST_UNCHECKED);
    }
    // Called for the enabled state of the dependent boxes. The boxes must be ticked first, since
    // this writes them back into the options.
    OnOptionChanged();
    return TRUE;
}

void CXTPCustomizeOptionsPage::OnOptionChanged()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    CXTPCommandBarsOptions* options = bars->GetCommandBarsOptions();
    // The old value is kept before the loop overwrites it, so that other options do not cause a
    // new layout.
    const BOOL largeIcons = options->bLargeIcons;
    // Disabled boxes are read as well, so a dependent option keeps its value while it has no
    // effect.
    for (const OptionBox& box : kBoxes)
        options->*box.member = ::IsDlgButtonChecked(m_hWnd, box.nId) == BST_CHECKED;
    // The dependent boxes only mean something with the box above them.
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_FULL_AFTER_DELAY), !options->bAlwaysShowFullMenus);
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_SHORTCUT_TIPS), options->bToolBarScreenTips);
    if (largeIcons != options->bLargeIcons)
    {
        // Each bar is laid out for the new icon size before the frame is arranged around them.
        for (int i = 0; i < bars->GetCount(); ++i)
            bars->GetAt(i)->RecalcLayout();
        bars->RecalcFrameLayout();
    }
}

void CXTPCustomizeOptionsPage::OnResetUsage()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars || LocMessageBox(XTP_IDS_CONFIRM_RESET_USAGE, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    bars->GetCommandBarsOptions()->ResetUsageData();
    // The first bar is told after the usage data is reset, so that it works from the restored
    // data.
    if (CXTPCommandBar* menuBar = bars->GetAt(0))
        menuBar->OnControlsChanged();
}
