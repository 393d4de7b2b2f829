// CUpdateApp: the dialog "Check For Updates" (238). In check mode it asks the server at once
// and shows the answer; "Update" downloads the setup and, once it is verified, the dialog
// ends with the setup ready (IsSetupReady): the caller closes the program and starts it. In
// download mode (the balloon's "Download and Install") it starts with the download of the
// version it is given. Without a published checksum nothing is downloaded: "Update" opens
// the changelog instead.
//
// The network runs on workers sharing a job with the dialog (UpdateJob.h); the dialog never
// waits for them. Closing it (Cancel, the close box) detaches from the job, which ends a
// running transfer; a worker that ends later touches nothing of the dialog, and its file
// goes with the job. Internet errors are shown by the dialog, on its thread, before 5023 or
// 5028. User-interface thread; modal, on the caller's stack.
#pragma once

#include "app/UpdateJob.h"

#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/base/Handle.h"
#include "framework/controls/CommonCtrls.h"

#include <functional>

class CUpdateApp : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // versionFile: the version a background check found (download mode); openPage: how the
    // changelog page is opened (the main frame's shell-open seam).
    CUpdateApp(BOOL bDownloadMode, CWnd* pParent, std::function<void(const CString&)> openPage,
               const SVersionFile* versionFile = nullptr);
    ~CUpdateApp() override;

    BOOL IsNewer() const { return m_bNewer; }
    BOOL IsSetupReady() const { return m_bSetupReady; }
    // The job that holds the verified setup (after IsSetupReady).
    const UpdateJobPtr& GetJob() const { return m_job; }
    // Tests: the addresses (empty: the program's own).
    CString m_strVersionUrl;
    CString m_strSetupUrl;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnUpdate();
    void OnWhatsNew();
    void OnClose();
    LRESULT OnJobEvent(WPARAM wParam, LPARAM lParam);
    void OnSetupDownloaded();

private:
    void ShowCheckResult();
    void ShowDownloadFailure(const CString& internetError);
    void ShowProgress();
    void ShowStatus(const CString& text);
    void ShowBusy(BOOL bDownloading);
    void ShowPictureOnFace();
    void ShowAnimation(BOOL bShow);

    BOOL m_bDownloadMode;
    BOOL m_bNewer = FALSE;
    BOOL m_bSetupReady = FALSE;
    std::function<void(const CString&)> m_openPage;
    UpdateJobPtr m_job;
    CXButton m_whatsNew;
    CXButton m_update;
    CXButton m_cancel;
    CProgressCtrl m_progress;
    CAnimateCtrl m_animation;
    CGdiHandle m_picture; // the picture over the dialog's face, shown by its static
};

// The dialog's private message: a worker's event (UpdateJobEvent in wParam).
constexpr UINT WM_UPDATE_JOB_EVENT = WM_APP + 0x120;
