#include "app/OpenUrlDlg.h"

#include "core/UrlParts.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/inet/Internet.h"

#include "res/OpenUrlRes.h"

IMPLEMENT_DYNAMIC(COpenURLDlg, CLocDialog)

namespace
{
const wchar_t kHistorySection[] = L"OpenUrlHistory";
const wchar_t kHistoryPrefix[] = L"OpenUrl";
constexpr COLORREF kUrlPictureMask = RGB(255, 0, 255);
}

COpenURLDlg::COpenURLDlg(BOOL bOpen, CWnd* pParent) : CLocDialog(IDD_OPEN_URL, pParent), m_bOpen(bOpen)
{
}

BOOL COpenURLDlg::BuildUrl(BOOL bOpen, const CString& typed, const CString& user, const CString& password,
                           CString& url, UINT& messageId)
{
    messageId = bOpen ? IDS_URL_NOT_VALID : IDS_URL_NOT_VALID_FTP;
    DWORD service = 0;
    CString server, object, typedUser, typedPassword;
    INTERNET_PORT port = 0;
    if (!AfxParseURLEx(typed, service, server, object, port, typedUser, typedPassword, 0))
        return FALSE;
    const bool accepted = bOpen ? service == AFX_INET_SERVICE_FTP || service == AFX_INET_SERVICE_HTTP
                                : service == AFX_INET_SERVICE_FTP;
    if (!accepted)
        return FALSE;
    url = typed;
    if (user.IsEmpty() || password.IsEmpty())
        return TRUE;
    const LPCWSTR scheme = service == AFX_INET_SERVICE_FTP ? L"ftp" : L"http";
    const INTERNET_PORT standard = service == AFX_INET_SERVICE_FTP ? INTERNET_DEFAULT_FTP_PORT : INTERNET_DEFAULT_HTTP_PORT;
    // Escaped, so that a "/", "@", ":" or "#" in them cannot move where the host or the path
    // begins; the transfers read them back unescaped.
    const CString login = EscapeUrlLogin(user) + L":" + EscapeUrlLogin(password);
    if (port == standard)
        url.Format(L"%s://%s@%s%s", scheme, static_cast<LPCWSTR>(login), static_cast<LPCWSTR>(server),
                   static_cast<LPCWSTR>(object));
    else
        url.Format(L"%s://%s@%s:%d%s", scheme, static_cast<LPCWSTR>(login), static_cast<LPCWSTR>(server),
                   static_cast<int>(port), static_cast<LPCWSTR>(object));
    return TRUE;
}

void COpenURLDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPEN_URL_COMBO, m_comboUrl);
    m_buttons.Exchange(pDX);
    DDX_Control(pDX, IDC_OPEN_URL_PICTURE, m_picture);
    DDX_Text(pDX, IDC_OPEN_URL_USER, m_strUser);
    DDX_Text(pDX, IDC_OPEN_URL_PASSWORD, m_strPassword);
    if (!pDX->m_bSaveAndValidate)
    {
        SetDlgItemText(IDC_OPEN_URL_COMBO, m_strUrl);
        return;
    }
    CString typed;
    GetDlgItemText(IDC_OPEN_URL_COMBO, typed);
    typed.Trim();
    UINT messageId = 0;
    CString url;
    if (!BuildUrl(m_bOpen, typed, m_strUser, m_strPassword, url, messageId))
    {
        LocMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_OPEN_URL_COMBO);
        pDX->Fail();
    }
    m_strUrl = url;
}

BOOL COpenURLDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_comboUrl.LoadHistory(kHistorySection, kHistoryPrefix, TRUE, nullptr);
    if (!m_strUrl.IsEmpty())
        SetDlgItemText(IDC_OPEN_URL_COMBO, RemoveUrlPassword(m_strUrl));
    m_buttons.SetIcons();
    if (m_icon.LoadFromBitmap(IDB_OPEN_URL, 0, kUrlPictureMask, FALSE))
        m_picture.SetIcon(m_icon);
    CString caption = m_strCaption;
    if (caption.IsEmpty() && !m_bOpen)
        caption = LoadStringById(IDS_URL_SAVE_CAPTION);
    if (!caption.IsEmpty())
        SetWindowText(caption);
    return TRUE;
}

void COpenURLDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The history keeps the URL as typed, never its password.
    CString typed;
    GetDlgItemText(IDC_OPEN_URL_COMBO, typed);
    SetDlgItemText(IDC_OPEN_URL_COMBO, RemoveUrlPassword(typed.Trim()));
    m_comboUrl.SaveHistory(TRUE);
    EndDialog(IDOK);
}
