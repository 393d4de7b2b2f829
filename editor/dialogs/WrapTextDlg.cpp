#include "editor/dialogs/WrapTextDlg.h"

#include "core/LocDDX.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/EditorSettings.h"
#include "framework/dialogs/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CWrapTextDlg, CLocDialog)

namespace
{
// The settings key is the program's own, never a language pack's.
CString SettingsRoot(const CString& given)
{
    return given.IsEmpty() ? LoadBuiltInString(IDS_APP_REG_KEY) : given;
}
}

CWrapTextDlg::CWrapTextDlg(CWnd* pParent, LPCWSTR settingsKey)
    : CLocDialog(IDD_WRAP_TEXT, pParent), m_strSettingsKey(settingsKey ? settingsKey : L"")
{
    m_nWidth = static_cast<DWORD>(ReadSetting(EditorSettings::WrapTextWidth, SettingsRoot(m_strSettingsKey)));
}

BOOL CWrapTextDlg::OnInitDialog()
{
    const BOOL result = CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    return result;
}

void CWrapTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    m_buttons.Exchange(pDX);
    // Radio index 0 is "Set Width:", 1 "Editor Width.".
    int choice = 0;
    if (!pDX->m_bSaveAndValidate)
    {
        if (m_nWidth == 0 || m_nWidth == kEditorWidth)
        {
            choice = 1;
            m_nWidth = static_cast<DWORD>(EditorSettings::WrapTextWidth.nDefault);
        }
        DDX_Radio(pDX, IDC_WRAP_SET_WIDTH, choice);
        LocDDX_TextDWord(pDX, IDC_WRAP_WIDTH, m_nWidth);
        return;
    }

    DDX_Radio(pDX, IDC_WRAP_SET_WIDTH, choice);
    // The editor's width needs no number: an empty field must not stop it.
    if (choice == 1 && ::GetWindowTextLengthW(::GetDlgItem(m_hWnd, IDC_WRAP_WIDTH)) == 0)
        SetDlgItemText(IDC_WRAP_WIDTH, L"0");
    LocDDX_TextDWord(pDX, IDC_WRAP_WIDTH, m_nWidth);
    if (choice == 1)
        m_nWidth = kEditorWidth;
}

void CWrapTextDlg::OnOK()
{
    // Only an accepted width is remembered.
    if (!UpdateData(TRUE))
        return;
    RememberSetting(EditorSettings::WrapTextWidth, static_cast<int>(m_nWidth), SettingsRoot(m_strSettingsKey));
    EndDialog(IDOK);
}
