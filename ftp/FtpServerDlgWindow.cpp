// The "FTP Server" dialog (221) of a server record: which boxes are open, when OK is, and
// what OK refuses, adjusts and stores.
#include "ftp/FtpServerDlg.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/inet/Internet.h"
#include "framework/win/WndMsgMap.h"

#include "res/FtpRes.h"

#include <utility>

namespace
{
constexpr COLORREF kPictureMask = RGB(255, 0, 255);
}

IMPLEMENT_DYNAMIC(CFtpServerDlg, CLocDialog)

BEGIN_MESSAGE_MAP(CFtpServerDlg, CLocDialog)
    ON_BN_CLICKED(IDC_FTP_ANONYMOUS, OnAnonymous)
    ON_BN_CLICKED(IDC_FTP_PROMPT, OnPrompt)
    ON_EN_CHANGE(IDC_FTP_NAME, OnNamesChanged)
    ON_EN_CHANGE(IDC_FTP_ADDRESS, OnNamesChanged)
    ON_EN_CHANGE(IDC_FTP_USER, OnNamesChanged)
END_MESSAGE_MAP()

CFtpServerDlg::CFtpServerDlg(CWnd* pParent) : CLocDialog(IDD_FTP_SERVER, pParent)
{
}

// Ends the connection even when a worker still shares the link, so it does not outlive its record.
CFtpServerDlg::~CFtpServerDlg()
{
    Disconnect();
}

void CFtpServerDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FTP_ICON, m_picture);
    m_buttons.Exchange(pDX);
    DDX_Text(pDX, IDC_FTP_NAME, m_strName);
    DDX_Text(pDX, IDC_FTP_ADDRESS, m_strAddress);
    DDX_Text(pDX, IDC_FTP_PORT, m_nPort);
    // Has to follow the DDX_Text of the port directly, because a failed check puts the focus on
    // the control exchanged last. The range also lets the port fit INTERNET_PORT.
    DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
    DDX_Text(pDX, IDC_FTP_USER, m_strUserName);
    DDX_Text(pDX, IDC_FTP_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_FTP_INIT_FOLDER, m_strInitFolder);
    DDX_Check(pDX, IDC_FTP_ANONYMOUS, m_bAnonymous);
    DDX_Check(pDX, IDC_FTP_PASSIVE, m_bPassive);
    DDX_Check(pDX, IDC_FTP_PROMPT, m_bPromptPassword);
}

BOOL CFtpServerDlg::OnInitDialog()
{
    // The base class comes first: the picture and buttons used below must be attached, and the
    // boxes ApplyEnabling reads must be filled.
    CLocDialog::OnInitDialog();
    if (m_icon.LoadFromBitmap(IDB_FTP_SERVER, 0, kPictureMask, FALSE))
        m_picture.SetIcon(m_icon);
    m_buttons.SetIcons();
    ApplyEnabling();
    return TRUE;
}

// Asks the check boxes themselves, because the members follow them only at UpdateData. It ends in
// OnNamesChanged since the anonymous box also decides whether OK needs a user name.
void CFtpServerDlg::ApplyEnabling()
{
    const bool anonymous = IsDlgButtonChecked(IDC_FTP_ANONYMOUS) == BST_CHECKED;
    const bool prompt = IsDlgButtonChecked(IDC_FTP_PROMPT) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FTP_USER), !anonymous);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FTP_PROMPT), !anonymous);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FTP_PASSWORD), !anonymous && !prompt);
    OnNamesChanged();
}

void CFtpServerDlg::OnAnonymous()
{
    ApplyEnabling();
}

void CFtpServerDlg::OnPrompt()
{
    ApplyEnabling();
}

void CFtpServerDlg::OnNamesChanged()
{
    // Remembered because enabling or disabling a button may move the focus, which would interrupt
    // typing; it is put back below if it moved.
    const HWND focus = ::GetFocus();
    CString name, address, user;
    GetDlgItemText(IDC_FTP_NAME, name);
    GetDlgItemText(IDC_FTP_ADDRESS, address);
    GetDlgItemText(IDC_FTP_USER, user);
    const bool anonymous = IsDlgButtonChecked(IDC_FTP_ANONYMOUS) == BST_CHECKED;
    // A missing password does not block OK.
    const bool ok = !name.IsEmpty() && !address.IsEmpty() && (anonymous || !user.IsEmpty());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ok);
    if (focus && ::IsWindow(focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
}

// Refusals first, then the adjustments, then the new key is written; the old key (a rename)
// is deleted only once the new one holds the record.
void CFtpServerDlg::OnOK()
{
    // The password as it was before the boxes are read, to tell below whether the user typed
    // another one.
    const CString before = m_strPassword;
    if (!UpdateData(TRUE))
        return;
    // The name is checked before anything is adjusted or written, so a refusal leaves the registry
    // as it was.
    if (const UINT refusal = CheckName(m_strName))
    {
        CString text;
        text.Format(LoadStringById(refusal), m_strName.GetString());
        LocMessageBoxString(text, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_FTP_NAME));
        return;
    }
    // Without a login there is no password to keep or prompt for. Clearing it before the next
    // check also prevents a refusal over text left in a disabled password box.
    if (m_bAnonymous || m_strUserName.IsEmpty())
    {
        if (m_bAnonymous)
            m_strUserName.Empty();
        m_strPassword.Empty();
        m_bPromptPassword = FALSE;
    }
    // What goes into the login's commands: a line end would end one command and send another.
    for (const auto& [id, text] : {std::pair<int, const CString*>{IDC_FTP_USER, &m_strUserName},
                                   {IDC_FTP_PASSWORD, &m_strPassword},
                                   {IDC_FTP_INIT_FOLDER, &m_strInitFolder}})
    {
        // The first text refused gets the focus and ends the attempt, still before anything is
        // saved.
        if (!IsProtocolText(*text))
        {
            LocMessageBox(IDS_FTP_CONTROL_CHARACTER, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(id));
            return;
        }
    }
    // A stored password that could not be read is known again once the user types one.
    if (m_bPasswordUnknown && m_strPassword != before)
        m_bPasswordUnknown = FALSE;
    // Save sets m_strStoredName to the new name, so the old one must be taken first.
    const CString oldName = m_strStoredName;
    if (!Save())
    {
        CString text;
        text.Format(LoadStringById(IDS_FTP_SAVE_FAILED), m_strName.GetString());
        LocMessageBoxString(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Compared ignoring case, as the registry does: after a change from "Home" to "home" both
    // names mean the same key, and deleting the old one would delete the record just saved.
    if (!oldName.IsEmpty() && oldName.CompareNoCase(m_strName) != 0)
    {
        CRegKeyEx servers;
        if (servers.Open(HKEY_CURRENT_USER, ServersKeyPath()) == ERROR_SUCCESS)
            servers.RecurseDeleteKey(oldName);
    }
    EndDialog(IDOK);
}
