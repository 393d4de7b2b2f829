/*
 * Edits the file-type choices in dialog controls and, when one has changed, stores them and brings
 * the shell registration into line. LoadSettings reads the stored choices into m_values and the
 * list boxes. DoDataExchange moves the other values and, when saving, rebuilds both extension
 * vectors from the boxes. Two flags steer this: m_bFilling hides notifications caused by filling
 * the controls, and m_bChanged records a real choice, without which OnOK does nothing.
 * ApplyAssociations must read the old choices before it overwrites them, because the difference
 * between old and new decides what is withdrawn.
 */
#include "options/PageAssociations.h"

#include "options/ConfigPropertySheet.h"
#include "options/OptionsHost.h"

#include "core/LocString.h"
#include "core/ShellRegistrar.h"
#include "framework/dialogs/DataExchange.h"
#include "res/AssociationsRes.h"

#include <algorithm>

namespace
{
constexpr int kTreeIcon = 7;
const wchar_t kDocumentProgId[] = L"Quilvern.Document";
// The icons a user may give associated files, in the order of the program file's icons.
constexpr UINT kProgramIcon = 128;
// The stored icon number is a position in the combo box, which OnInitDialog fills with
// kProgramIcon at 0, IDI_ASSOC_DOCUMENT at 1 and this range from 2 on: 187 is entry 2 and 200 is
// entry 15. Changing the range or the order gives stored numbers another icon.
constexpr UINT kFirstTrayIcon = 187;
constexpr UINT kLastTrayIcon = 200;

// Ignores case, so an extension retyped as ".TXT" still counts as the stored ".txt" and is not
// withdrawn.
bool Contains(const std::vector<CString>& list, const CString& item)
{
    return std::any_of(list.begin(), list.end(), [&](const CString& x) { return x.CompareNoCase(item) == 0; });
}

// The verb of an entry: an empty text would be no verb at all.
CString VerbText(const CString& menuText)
{
    return menuText.IsEmpty() ? CString(L"open") : menuText;
}
}

IMPLEMENT_DYNAMIC(CPageAssociations, COptionsPage)

BEGIN_MESSAGE_MAP(CPageAssociations, COptionsPage)
    ON_BN_CLICKED(IDC_ASSOC_ADD, OnAddAssociation)
    ON_BN_CLICKED(IDC_ASSOC_REMOVE, OnRemoveAssociation)
    ON_BN_CLICKED(IDC_ASSOC_MENU_ADD, OnAddMenuExtension)
    ON_BN_CLICKED(IDC_ASSOC_MENU_REMOVE, OnRemoveMenuExtension)
    ON_BN_CLICKED(IDC_ASSOC_APPLY_NOW, ApplyAssociations)
END_MESSAGE_MAP()

CPageAssociations::CPageAssociations() : COptionsPage(IDD_PAGE_ASSOCIATIONS, kTreeIcon)
{
    // Nothing stored reads as the program's own types ticked: an Apply must not withdraw them.
    m_values.strMenuText = LoadStringById(IDS_ASSOC_MENU_TEXT);
}

// A box that has no window yet yields an empty vector instead of a call on a null handle.
std::vector<CString> CPageAssociations::ListItems(const CListBox& list)
{
    std::vector<CString> items;
    for (int i = 0; list.m_hWnd && i < list.GetCount(); ++i)
    {
        CString item;
        list.GetText(i, item);
        items.push_back(item);
    }
    return items;
}

// Selects the first entry so that the Remove button has something to act on; an empty list keeps
// no selection.
void CPageAssociations::FillList(CListBox& list, const std::vector<CString>& items)
{
    list.ResetContent();
    for (const CString& item : items)
        list.AddString(item);
    if (!items.empty())
        list.SetCurSel(0);
}

void CPageAssociations::LoadSettings()
{
    if (!m_hWnd)
        return;
    m_values = ReadAssociationSettings(SettingsRoot(), OptionsHost().GetLanguageId());
    // The stored number packs a tick and a radio choice: 0 is no menu entry, 1 all files, 2 the
    // listed extensions. Only the radio half is taken here, so 0 and 1 both give mode 0;
    // DoDataExchange derives the tick.
    m_nMenuMode = m_values.nAddToContextMenu > 1 ? 1 : 0;
    if (m_values.nAssociateIcon < 0)
        m_values.nAssociateIcon = 1;
    // Before OnInitDialog has attached the controls only the members are loaded; there is nothing
    // to fill yet.
    if (m_icons.m_hWnd)
    {
        FillList(m_associated, m_values.associateExtensions);
        FillList(m_menuExtensions, m_values.contextMenuExtensions);
        UpdateData(FALSE);
        UpdateControls();
    }
    // Cleared after the controls are filled, so that nothing sent during the filling leaves the
    // page marked as changed.
    m_bChanged = FALSE;
    SetModified(FALSE);
}

BOOL CPageAssociations::OnInitDialog()
{
    // The controls are attached and the icons added before the base class runs, since an index can
    // only be selected in a combo box that already holds its entries.
    m_icons.SubclassDlgItem(IDC_ASSOC_ICON, this);
    m_associated.SubclassDlgItem(IDC_ASSOC_LIST, this);
    m_menuExtensions.SubclassDlgItem(IDC_ASSOC_MENU_LIST, this);
    m_icons.AddIcon(kProgramIcon);
    m_icons.AddIcon(IDI_ASSOC_DOCUMENT);
    for (UINT icon = kFirstTrayIcon; icon <= kLastTrayIcon; ++icon)
        m_icons.AddIcon(icon);
    return COptionsPage::OnInitDialog();
}

void CPageAssociations::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    // Filling the controls sends their change notifications: they change no choice.
    const BOOL filling = m_bFilling;
    // Set only while values go towards the controls; the former state is put back at the end, so a
    // nested exchange does not end an outer one's filling.
    m_bFilling = !pDX->m_bSaveAndValidate;
    int contextMenu = m_values.nAddToContextMenu > 0;
    DDX_Check(pDX, IDC_ASSOC_ASSOCIATE, m_values.bAssociate);
    DDX_CBIndex(pDX, IDC_ASSOC_ICON, m_values.nAssociateIcon);
    DDX_Check(pDX, IDC_ASSOC_CONTEXT_MENU, contextMenu);
    DDX_Radio(pDX, IDC_ASSOC_ALL_FILES, m_nMenuMode);
    DDX_Text(pDX, IDC_ASSOC_MENU_TEXT, m_values.strMenuText);
    DDX_Check(pDX, IDC_ASSOC_PROJECTS, m_values.bAssociateWithProjects);
    DDX_Check(pDX, IDC_ASSOC_RESULTS, m_values.bAssociateWithSearchResult);
    if (pDX->m_bSaveAndValidate)
    {
        // The combo box gives -1 when nothing is selected; entry 1, the document icon, stands in
        // for it, as in LoadSettings.
        if (m_values.nAssociateIcon < 0)
            m_values.nAssociateIcon = 1;
        // Joins tick and radio again: ticked with mode 1 stores 2, ticked with mode 0 stores 1,
        // and unticked stores 0 whatever the radio says.
        m_values.nAddToContextMenu = !contextMenu ? 0 : (m_nMenuMode == 1 ? 2 : 1);
        m_values.associateExtensions = ListItems(m_associated);
        m_values.contextMenuExtensions = ListItems(m_menuExtensions);
    }
    m_bFilling = filling;
}

// Works from the controls rather than m_values, so it is right between exchanges. Add needs text
// in its edit, and Remove needs a selected row.
void CPageAssociations::UpdateControls()
{
    const BOOL associate = IsTicked(IDC_ASSOC_ASSOCIATE);
    EnableControl(IDC_EDIT_ASSOCIATE, associate);
    EnableControl(IDC_ASSOC_LIST, associate);
    EnableControl(IDC_ASSOC_ADD, associate && GetDlgItem(IDC_EDIT_ASSOCIATE)->GetWindowTextLength() > 0);
    EnableControl(IDC_ASSOC_REMOVE, associate && m_associated.GetCurSel() >= 0);

    const BOOL menu = IsTicked(IDC_ASSOC_CONTEXT_MENU);
    const BOOL listed = menu && IsTicked(IDC_ASSOC_LISTED_FILES);
    for (int id : {IDC_ASSOC_ALL_FILES, IDC_ASSOC_LISTED_FILES, IDC_ASSOC_MENU_TEXT_LABEL, IDC_ASSOC_MENU_TEXT})
        EnableControl(id, menu);
    EnableControl(IDC_EDIT_MENU, listed);
    EnableControl(IDC_ASSOC_MENU_LIST, listed);
    EnableControl(IDC_ASSOC_MENU_ADD, listed && GetDlgItem(IDC_EDIT_MENU)->GetWindowTextLength() > 0);
    EnableControl(IDC_ASSOC_MENU_REMOVE, listed && m_menuExtensions.GetCurSel() >= 0);
}

BOOL CPageAssociations::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id)
    {
    case IDC_EDIT_ASSOCIATE:
    case IDC_EDIT_MENU:
    case IDC_ASSOC_LIST:
    case IDC_ASSOC_MENU_LIST:
        // Typing an extension or choosing one in a list changes no choice yet.
        if (code == EN_CHANGE || code == LBN_SELCHANGE)
            UpdateControls();
        return CLocPropertyPage::OnCommand(wParam, lParam);
    case IDC_ASSOC_ADD:
    case IDC_ASSOC_REMOVE:
    case IDC_ASSOC_MENU_ADD:
    case IDC_ASSOC_MENU_REMOVE:
    case IDC_ASSOC_APPLY_NOW:
        // These buttons are no choice in themselves: the add and remove handlers call MarkChanged
        // once a list has really been altered.
        return CLocPropertyPage::OnCommand(wParam, lParam);
    default:
        if (m_bFilling)
            return CLocPropertyPage::OnCommand(wParam, lParam);
        // An edit's change counts only while that edit has the focus, which leaves out text set by
        // code. A zero lParam means a menu or accelerator, not a control.
        if (lParam && (code == BN_CLICKED || code == CBN_SELCHANGE ||
                       (code == EN_CHANGE && ::GetFocus() == reinterpret_cast<HWND>(lParam))))
            m_bChanged = TRUE;
        return COptionsPage::OnCommand(wParam, lParam);
    }
}

void CPageAssociations::MarkChanged()
{
    m_bChanged = TRUE;
    OnValueChanged();
}

// The dot is added before the validity and duplicate tests, so "txt" is tested and listed as
// ".txt", and typing it again is refused. The list search ignores case, as Contains does. "*.txt"
// already fails at the character test.
void CPageAssociations::AddExtension(CListBox& list, int editId)
{
    CString extension;
    GetDlgItemText(editId, extension);
    if (extension.FindOneOf(L"\\/:*?\"<>|") >= 0)
    {
        LocMessageBox(IDS_ASSOC_BAD_EXTENSION, MB_ICONEXCLAMATION);
        return;
    }
    if (extension.IsEmpty())
        return;
    if (extension[0] != L'.')
        extension = L"." + extension;
    if (!CShellRegistrar::IsValidExtension(extension))
    {
        LocMessageBox(IDS_ASSOC_BAD_EXTENSION, MB_ICONEXCLAMATION);
        return;
    }
    if (list.FindStringExact(-1, extension) >= 0)
    {
        LocMessageBox(IDS_ASSOC_EXTENSION_EXISTS, MB_ICONEXCLAMATION);
        return;
    }
    list.SetCurSel(list.AddString(extension));
    SetDlgItemText(editId, L"");
    MarkChanged();
}

void CPageAssociations::RemoveSelected(CListBox& list)
{
    const int selected = list.GetCurSel();
    if (selected < 0)
        return;
    list.DeleteString(selected);
    const int count = list.GetCount();
    // Keeps the selection near the removed row: deleting row 2 of three leaves two, and min(2, 1)
    // selects row 1.
    if (count > 0)
        list.SetCurSel(std::min(selected, count - 1));
    MarkChanged();
}

BOOL CPageAssociations::OpenSettingsForWrite(CRegKeyEx& key)
{
    return OpenForWrite(key);
}

void CPageAssociations::ApplyAssociations()
{
    if (!UpdateData(TRUE))
        return;
    {
        // Only a trial: if the key cannot be opened, the registration stays untouched. The block
        // ends the key's life before the settings are written.
        CRegKeyEx key;
        if (!OpenSettingsForWrite(key))
        {
            LocMessageBox(IDS_ASSOC_CANNOT_CHANGE, MB_ICONERROR);
            return;
        }
    }
    const int language = OptionsHost().GetLanguageId();
    const SAssociationSettings old = ReadAssociationSettings(SettingsRoot(), language);
    const SAssociationSettings& now = m_values;
    CheckWritten(WriteAssociationSettings(now, SettingsRoot(), language));

    IOptionsHost& host = OptionsHost();
    // Withdraw what the stored choices registered and the new ones no longer hold.
    if (old.bAssociate)
        for (const CString& extension : old.associateExtensions)
            if (!now.bAssociate || !Contains(now.associateExtensions, extension))
                host.UnregisterExtension(extension, nullptr, kDocumentProgId);
    const CString oldVerb = VerbText(old.strMenuText);
    const CString newVerb = VerbText(now.strMenuText);
    // A changed verb needs a withdrawal even if the mode stays the same, because the entry is
    // registered under its verb and the old one would remain beside the new. The listed extensions
    // below follow the same rule.
    if (old.nAddToContextMenu == 1 && (now.nAddToContextMenu != 1 || oldVerb != newVerb))
        host.UnregisterExtension(nullptr, oldVerb, kDocumentProgId);
    if (old.nAddToContextMenu >= 2)
        for (const CString& extension : old.contextMenuExtensions)
            if (now.nAddToContextMenu != 2 || !Contains(now.contextMenuExtensions, extension) || oldVerb != newVerb)
                host.UnregisterExtension(extension, oldVerb, kDocumentProgId);

    // Registers each listed extension again, not just new ones, so that a changed icon reaches
    // those already registered.
    if (now.bAssociate)
        for (const CString& extension : now.associateExtensions)
            host.RegisterExtension(extension, nullptr, now.nAssociateIcon, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    if (now.nAddToContextMenu == 1)
        host.RegisterExtension(nullptr, newVerb, 0, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    else if (now.nAddToContextMenu == 2)
        for (const CString& extension : now.contextMenuExtensions)
            host.RegisterExtension(extension, newVerb, 0, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    host.RegisterProjectAndResultTypes();
    NotifyAssociationsChanged();

    ReportWriteFailures();
    SetModified(FALSE);
    m_bChanged = FALSE;
}

void CPageAssociations::OnOK()
{
    if (m_bChanged)
        ApplyAssociations();
}

void RegisterAssociationsOptionsPage()
{
    RegisterOptionsPage(OptionsPageSlot::FileAssociations, kTreeIcon,
                        [] { return std::make_unique<CPageAssociations>(); });
}
