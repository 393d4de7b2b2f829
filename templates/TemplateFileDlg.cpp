/*
 * Edits a private copy of a template file's properties and leaves it in m_properties for the
 * caller. The base OnInitDialog needs to run first, since it attaches the language list that
 * OnInitDialog then fills. DoDataExchange carries the texts both ways and, on the way back, turns
 * the selected list item into an identifier and a name. The icon travels apart from the texts:
 * OnChangeIcon stores a new choice at once and LoadIcon redraws the button from it.
 */
#include "templates/TemplateFileDlg.h"

#include "controls/IconDialog.h"
#include "core/LocaleList.h"
#include "framework/dialogs/DataExchange.h"
#include "res/TemplatesRes.h"

namespace
{
constexpr COLORREF kPictureMask = RGB(255, 0, 255);
constexpr int kFilePicture = 4; // a folder with a document
constexpr int kFileIconSize = 16;
}

void LoadTemplateIcon(CIcon& icon, const CString& path, int index, int nFallback)
{
    // An empty path is not tried at all, and a file whose icon can't be loaded ends at the same
    // fallback picture, so a moved icon file still leaves something to show.
    if (path.IsEmpty() || !icon.LoadFromFile(path, index, TRUE))
        icon.LoadFromBitmap(IDB_TEMPLATES_TREE, nFallback, kPictureMask, TRUE);
}

BOOL PickTemplateIcon(CWnd* pParent, CString& path, int& index)
{
    CIconDialog dialog(path, index, CIconDialog::kExpandEnvironment, pParent);
    // The dialog works on its own values, and path and index are written only after OK. Callers
    // rely on this to keep their old icon on Cancel.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPath();
    index = dialog.GetIconIndex();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTemplateFileDlg, CLocDialog)
    ON_EN_CHANGE(IDC_TEMPLATE_FILE_NAME, OnChangeName)
    ON_BN_CLICKED(IDC_TEMPLATE_FILE_ICON, OnChangeIcon)
END_MESSAGE_MAP()

CTemplateFileDlg::CTemplateFileDlg(const STemplateFileProperties& properties, CWnd* pParent)
    : CLocDialog(IDD_TEMPLATE_FILE, pParent), m_properties(properties),
      m_nLanguageID(ParseLanguageID(properties.m_strLanguageID))
{
    // The shown name is filled again only from a selected list item in DoDataExchange, so a name
    // passed in by the caller never comes back as if it had been chosen.
    m_properties.m_strLanguage.Empty();
}

// "$0407" loses its '$' and is read in base 16 as 1031, and "1031" is read in base 10 to the same
// number. 0 stands for no language, which OnInitDialog takes as nothing to select.
int CTemplateFileDlg::ParseLanguageID(const CString& text)
{
    CString value = text;
    value.Trim();
    const BOOL hex = !value.IsEmpty() && value[0] == L'$';
    if (hex)
        value = value.Mid(1);
    if (value.IsEmpty())
        return 0;
    wchar_t* end = nullptr;
    const unsigned long number = wcstoul(value, &end, hex ? 16 : 10);
    // The whole text has to be consumed, so "1031x" gives 0. The upper bound keeps the cast to int
    // from turning negative.
    return end && *end == 0 && number <= 0x7FFFFFFF ? static_cast<int>(number) : 0;
}

BOOL CTemplateFileDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    if (m_okButton.SubclassDlgItem(IDOK, this))
        m_okButton.SetIconByIndex(0);
    if (m_cancelButton.SubclassDlgItem(IDCANCEL, this))
        m_cancelButton.SetIconByIndex(1);
    UpdateOk();

    m_languages.ResetContent();
    std::vector<CLanguageInfo> locales;
    EnumSupportedLocales(locales);
    for (const CLanguageInfo& locale : locales)
    {
        const CString name = locale.GetName(FALSE);
        if (name.IsEmpty())
            continue;
        const int at = m_languages.AddString(name);
        // The identifier travels with the item as its data, so the search below and DoDataExchange
        // don't depend on the order of the list.
        if (at >= 0)
            m_languages.SetItemData(at, locale.m_lcid);
    }
    m_languages.SetCurSel(-1);
    for (int i = 0; m_nLanguageID != 0 && i < m_languages.GetCount(); ++i)
        if (static_cast<int>(m_languages.GetItemData(i)) == m_nLanguageID)
        {
            m_languages.SetCurSel(i);
            break;
        }
    // The path is only shown: the name is where typing starts.
    if (CWnd* name = GetDlgItem(IDC_TEMPLATE_FILE_NAME))
        GotoDlgCtrl(name);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control.
    return FALSE;
}

void CTemplateFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_FILE_LANGUAGE, m_languages);
    DDX_Control(pDX, IDC_TEMPLATE_FILE_ICON, m_iconButton);
    DDX_Text(pDX, IDC_TEMPLATE_FILE_PATH, m_properties.m_strPath);
    DDX_Text(pDX, IDC_TEMPLATE_FILE_NAME, m_properties.m_strName);
    DDX_Text(pDX, IDC_TEMPLATE_FILE_DESCRIPTION, m_properties.m_strDescription);
    DDX_Text(pDX, IDC_TEMPLATE_FILE_TYPES, m_properties.m_strFileTypes);
    // When the controls are being filled, the language list has no selection to read yet, so only
    // the icon is prepared.
    if (!pDX->m_bSaveAndValidate)
    {
        LoadIcon();
        return;
    }
    m_properties.m_strName.Trim();
    const int selected = m_languages.GetCurSel();
    if (selected >= 0)
    {
        m_nLanguageID = static_cast<int>(m_languages.GetItemData(selected));
        // 1031 becomes "$0407", the hexadecimal form that ParseLanguageID reads back.
        m_properties.m_strLanguageID.Format(L"$%04X", m_nLanguageID);
        m_properties.m_strLanguage = m_languages.GetLBText(selected);
    }
    else
    {
        // A locale this system does not list keeps its text.
        m_nLanguageID = 0;
        m_properties.m_strLanguage.Empty();
    }
}

void CTemplateFileDlg::OnOK()
{
    // Enter reaches OK even while it is disabled: a blank name is never taken.
    CString name;
    GetDlgItemText(IDC_TEMPLATE_FILE_NAME, name);
    if (name.Trim().IsEmpty())
        return;
    CLocDialog::OnOK();
}

void CTemplateFileDlg::LoadIcon()
{
    LoadTemplateIcon(m_icon, m_properties.m_strIconFile, m_properties.m_nIconIndex, kFilePicture);
    if (m_iconButton.m_hWnd)
        m_iconButton.SetIcon(CSize(kFileIconSize, kFileIconSize), m_icon.GetHandle());
}

void CTemplateFileDlg::UpdateOk()
{
    CString name;
    GetDlgItemText(IDC_TEMPLATE_FILE_NAME, name);
    // The focus is noted before the button changes state and is put back afterwards, provided that
    // its window can still take input.
    CWnd* focus = GetFocus();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!name.Trim().IsEmpty());
    if (focus && focus->m_hWnd && ::IsWindowEnabled(focus->m_hWnd))
        focus->SetFocus();
}

void CTemplateFileDlg::OnChangeName()
{
    UpdateOk();
}

BOOL CTemplateFileDlg::PickIcon(CString& path, int& index)
{
    return PickTemplateIcon(this, path, index);
}

void CTemplateFileDlg::OnChangeIcon()
{
    // The picker gets copies, so m_properties and the shown icon change only together and only
    // after a choice.
    CString path = m_properties.m_strIconFile;
    int index = m_properties.m_nIconIndex;
    if (!PickIcon(path, index))
        return;
    m_properties.m_strIconFile = path;
    m_properties.m_nIconIndex = index;
    LoadIcon();
}
