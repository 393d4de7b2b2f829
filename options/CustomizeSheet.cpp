/*
 * Adds the program's button look and its template-list settings to the kit's customise sheet. The
 * sheet's constructor adds three pages and fills the command categories from one menu resource;
 * work on buttons waits for OnInitDialog, when their windows exist. The templates page reads its
 * settings in its constructor, shows them through DoDataExchange and writes them back in Store,
 * which then has the host bring the templates bar and the lists up to date.
 */
#include "options/CustomizeSheet.h"

#include "options/OptionsHost.h"
#include "options/TemplateListSettings.h"

#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"
#include "kit/res/CustomizeRes.h"
#include "res/CustomizeRes.h"
#include "res/OptionsRes.h"

IMPLEMENT_DYNAMIC(CCustomizeKeyboardPage, CXTPCustomizeKeyboardPage)
IMPLEMENT_DYNAMIC(CCustomizeOptionsPage, CXTPCustomizeOptionsPage)
IMPLEMENT_DYNAMIC(CCustomizeTemplatesPage, CLocPropertyPage)
IMPLEMENT_DYNAMIC(CCustomizeSheet, CXTPCustomizeSheet)

namespace
{
// Pictures of the shared button strip.
const int kIconOk = 0;
const int kIconClose = 1;
const int kIconReset = 3;
const int kIconNew = 4;
const int kIconDelete = 7;
const int kIconRename = 29;

// For the kit's CXTButton objects, which take an icon and its size together. The lookup fills size
// before SetIcon uses it; when there is no icon the button stays as it was.
void SetSharedIcon(CXTButton* pButton, int nIndex)
{
    CSize size;
    if (HICON icon = CXButton::GetSharedIcon(nIndex, &size, pButton))
        pButton->SetIcon(size, icon);
}
}

// --- the kit's pages in the program's look

BOOL CCustomizeKeyboardPage::OnInitDialog()
{
    // The base class prepares the page first; after that the program's button objects can attach
    // to the controls by id. The reset-all button gets the class but no picture.
    CXTPCustomizeKeyboardPage::OnInitDialog();
    m_btnAssign.SubclassDlgItem(XTP_IDC_KEY_ASSIGN, this);
    m_btnRemove.SubclassDlgItem(XTP_IDC_KEY_REMOVE, this);
    m_btnResetAll.SubclassDlgItem(XTP_IDC_KEY_RESET_ALL, this);
    m_btnAssign.SetIconByIndex(kIconOk);
    m_btnRemove.SetIconByIndex(kIconDelete);
    return TRUE;
}

BOOL CCustomizeOptionsPage::OnInitDialog()
{
    CXTPCustomizeOptionsPage::OnInitDialog();
    m_btnResetUsage.SubclassDlgItem(XTP_IDC_RESET_USAGE, this);
    m_btnResetUsage.SetIconByIndex(kIconReset);
    return TRUE;
}

// --- Code Templates

CCustomizeTemplatesPage::CCustomizeTemplatesPage()
    : CLocPropertyPage(IDD_CUSTOMIZE_TEMPLATES),
      m_bBarShowPlain(ReadSetting(TemplateSettings::BarShowPlain)),
      m_bBarOnlyDocument(ReadSetting(TemplateSettings::BarOnlyDocument)),
      m_bBarAutoHide(ReadSetting(TemplateSettings::BarAutoHide)),
      m_bBarOnlyIcon(ReadSetting(TemplateSettings::BarOnlyIcon)),
      m_bMenuShowPlain(ReadSetting(TemplateSettings::MenuShowPlain)),
      m_bMenuOnlyDocument(ReadSetting(TemplateSettings::MenuOnlyDocument))
{
}

BOOL CCustomizeTemplatesPage::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    // Set only once the page's window is created. If the user never opens this page it stays
    // FALSE, and Store then writes nothing.
    m_bShown = TRUE;
    return TRUE;
}

void CCustomizeTemplatesPage::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions: members to check boxes when the page opens, and check boxes to
    // members when Store calls UpdateData(TRUE).
    CLocPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CT_BAR_SHOW_PLAIN, m_bBarShowPlain);
    DDX_Check(pDX, IDC_CT_BAR_ONLY_DOCUMENT, m_bBarOnlyDocument);
    DDX_Check(pDX, IDC_CT_BAR_AUTO_HIDE, m_bBarAutoHide);
    DDX_Check(pDX, IDC_CT_BAR_ONLY_ICON, m_bBarOnlyIcon);
    DDX_Check(pDX, IDC_CT_MENU_SHOW_PLAIN, m_bMenuShowPlain);
    DDX_Check(pDX, IDC_CT_MENU_ONLY_DOCUMENT, m_bMenuOnlyDocument);
}

void CCustomizeTemplatesPage::OnOK()
{
    Store();
}

void CCustomizeTemplatesPage::OnCancel()
{
    // "Close" is how this sheet is left (it has no OK): it keeps the page's settings too.
    Store();
}

// Both ways of leaving the sheet end here. The first call clears m_bShown, so a second one returns
// at once, even if it arrives while the message box below is open.
void CCustomizeTemplatesPage::Store()
{
    if (!m_bShown || !m_hWnd)
        return;
    m_bShown = FALSE; // once per showing of the sheet
    UpdateData(TRUE);
    // The table copies the members' values, so it has to be built after UpdateData has fetched the
    // boxes' state.
    const struct
    {
        const SSetting& setting;
        int nValue;
    } values[] = {
        {TemplateSettings::BarShowPlain, m_bBarShowPlain},   {TemplateSettings::BarOnlyDocument, m_bBarOnlyDocument},
        {TemplateSettings::BarAutoHide, m_bBarAutoHide},     {TemplateSettings::BarOnlyIcon, m_bBarOnlyIcon},
        {TemplateSettings::MenuShowPlain, m_bMenuShowPlain}, {TemplateSettings::MenuOnlyDocument, m_bMenuOnlyDocument},
    };
    // The write stands before the && so that each setting is tried even after one has failed; with
    // the operands swapped, the first failure would skip the rest. Any number of failures gives a
    // single message.
    BOOL stored = TRUE;
    for (const auto& value : values)
        stored = WriteSetting(value.setting, value.nValue ? 1 : 0) && stored;
    if (!stored)
        LocMessageBox(IDS_OPTIONS_NOT_STORED, MB_OK | MB_ICONWARNING);
    // The bar hidden only for want of templates shows once its auto-hide is off; the lists'
    // rebuild would otherwise only forget why it was hidden and leave it hidden for good.
    IOptionsHost& host = OptionsHost();
    if (!m_bBarAutoHide && host.IsTemplatesBarAutoHidden())
        host.ShowTemplatesBar();
    // Runs even when a setting could not be stored, and after the bar has been shown, for the
    // reason given above.
    host.RebuildTemplateLists();
}

// --- the sheet

CCustomizeSheet::CCustomizeSheet(CXTPCommandBars* pCommandBars, CWnd* pParentWnd, UINT nIDMenu)
    : CXTPCustomizeSheet(pCommandBars, pParentWnd)
{
    // The sheet holds these pages by value and passes their addresses on, so they live exactly as
    // long as the sheet object.
    AddPage(&m_pageKeyboard);
    AddPage(&m_pageOptions);
    AddPage(&m_pageTemplates);
    CXTPCustomizeCommandsPage* commands = GetCommandsPage();
    commands->InsertCategories(nIDMenu);
    // Given the same menu resource as the commands page, so both pages take their categories from
    // one source.
    m_pageKeyboard.AddCategories(nIDMenu);
    commands->InsertAllCommandsCategory();
    commands->InsertBuiltInMenus(nIDMenu);
    commands->InsertNewMenuCategory();
}

BOOL CCustomizeSheet::OnInitDialog()
{
    BOOL result = CXTPCustomizeSheet::OnInitDialog();
    // The Close button has the id IDCANCEL, so it counts as a cancel; that is why the templates
    // page stores its settings in OnCancel as well.
    m_btnClose.SubclassDlgItem(IDCANCEL, this);
    m_btnClose.SetIconByIndex(kIconClose);
    // The toolbars page is the first one: its window exists now.
    const struct
    {
        UINT nId;
        int nIcon;
    } buttons[] = {{XTP_IDC_TOOLBAR_NEW, kIconNew},
                   {XTP_IDC_TOOLBAR_RENAME, kIconRename},
                   {XTP_IDC_TOOLBAR_DELETE, kIconDelete},
                   {XTP_IDC_TOOLBAR_RESET, kIconReset}};
    for (const auto& button : buttons)
    {
        // A button the toolbars page does not have is skipped.
        if (CXTButton* pButton = GetToolbarsPage()->GetButton(button.nId))
        {
            // These windows already belong to the kit's own CXTButton objects, and a window can be
            // attached to only one such object. They are therefore themed through the pointer and
            // not subclassed like the Close button.
            CXButton::ApplyThemeSetting(pButton);
            SetSharedIcon(pButton, button.nIcon);
        }
    }
    return result;
}
