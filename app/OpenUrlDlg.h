// COpenURLDlg: asks for the URL of a document to open (http or ftp) or to save to (ftp
// only), with a history of the URLs typed ("OpenUrlHistory", values "OpenUrl0"...) and boxes
// for a user name and a password. With both boxes filled the URL the caller gets carries
// them, escaped ("ftp://user:password@host/path", ports 21 and 80 left out, EscapeUrlLogin);
// the history never holds a password. An invalid URL is refused with a message and the dialog stays open.
// User-interface thread only; nothing throws out of it.
#pragma once

#include "controls/HistoryCombo.h"
#include "controls/Icon.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class COpenURLDlg : public CLocDialog
{
    DECLARE_DYNAMIC(COpenURLDlg)
public:
    explicit COpenURLDlg(BOOL bOpen, CWnd* pParent = nullptr);

    // The URL: preset by the caller before DoModal, read after IDOK.
    CString m_strUrl;
    // Replaces the window's caption when not empty (in save mode an empty one becomes
    // "Save in FTP Site").
    CString m_strCaption;

    BOOL OnInitDialog() override;

    // The URL a dialog in that mode accepts, with user and password put in when both are
    // given; FALSE with the refusal's string id in messageId.
    static BOOL BuildUrl(BOOL bOpen, const CString& typed, const CString& user, const CString& password,
                         CString& url, UINT& messageId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CHistoryCombo m_comboUrl;
    CDialogButtons m_buttons;
    BOOL m_bOpen;
    CIcon m_icon;
    CStatic m_picture;
    CString m_strUser;
    CString m_strPassword;
};
