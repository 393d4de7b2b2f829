#include "editor/dialogs/WrapTextDlg.h"

#include "core/LocDDX.h"
#include "core/RegKeyEx.h"
#include "framework/dialogs/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CWrapTextDlg, CLocDialog)

namespace
{
const wchar_t kWidthValue[] = L"WrapTextWidth";
const DWORD kDefaultWidth = 80;
}

CWrapTextDlg::CWrapTextDlg(CWnd* pParent, LPCWSTR settingsKey)
    : CLocDialog(IDD_WRAP_TEXT, pParent), m_strSettingsKey(settingsKey ? settingsKey : L"")
{
    m_nWidth = static_cast<DWORD>(
        m_strSettingsKey.IsEmpty()
            ? ReadRegDwordById(HKEY_CURRENT_USER, IDS_APP_REG_KEY, kWidthValue, kDefaultWidth)
            : ReadRegDword(HKEY_CURRENT_USER, m_strSettingsKey, kWidthValue, kDefaultWidth));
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
            m_nWidth = kDefaultWidth;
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
    if (m_strSettingsKey.IsEmpty())
        WriteRegDwordById(HKEY_CURRENT_USER, IDS_APP_REG_KEY, kWidthValue, m_nWidth);
    else
        WriteRegDword(HKEY_CURRENT_USER, m_strSettingsKey, kWidthValue, m_nWidth);
    EndDialog(IDOK);
}
