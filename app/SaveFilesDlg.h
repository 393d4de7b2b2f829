// CSaveFilesDlg: the "Documents not saved" dialog (dialog 218). A tree with check boxes lists
// the modified documents below "Modified Files", every one ticked; the user unticks what is
// not to be saved and ends with OK, Save All (everything ticked) or Close All (nothing
// ticked), or cancels. "OnClose" decides what is listed: 0 lists, 1 saves at once while the
// dialog sets up, 2 neither lists nor saves. With nothing to list the dialog ends with IDOK
// before it shows. The caller saves what IsDocumentChecked reports after IDOK.
//
// Modified projects of the projects pane are listed under "Modified Projects" the same way,
// with "OnCloseProject" in place of "OnClose"; a project saved at once is listed instead when
// its save fails. The dialog object lives on its caller's stack; its answers are valid
// after IDOK until it is destroyed. User-interface thread only; a failed save during set-up
// is reported by the document, which is then listed like the others.
#pragma once

#include "controls/DpiImageListPair.h"
#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/controls/ListTreeCtrl.h"

#include <vector>

class CProjectDlg;
class CQuilvernDoc;

class CSaveFilesDlg : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CSaveFilesDlg(BOOL documents, BOOL projects, CQuilvernDoc* skipped = nullptr, CWnd* parent = nullptr);

    // After IDOK: the document was left ticked.
    BOOL IsDocumentChecked(const CQuilvernDoc* doc) const;
    void SetDocumentChecked(CQuilvernDoc* doc, BOOL checked);
    // After IDOK: the project was left ticked.
    BOOL IsProjectChecked(const CProjectDlg* project) const;

    CTreeCtrl& GetTree() { return m_tree; }
    HTREEITEM GetDocumentsRoot() const { return m_documentsRoot; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter outside the buttons acts as OK.
    void OnOK() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnOkButton();
    void OnSaveAll();
    void OnCloseAll();
    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // Lists (or saves) the modified documents as "OnClose" says.
    void AddDocuments();
    // Lists (or saves) the modified projects as "OnCloseProject" says.
    void AddProjects();
    void CheckAll(BOOL checked);
    // Collects the ticked documents and ends with IDOK.
    void Finish();

    BOOL m_bDocuments;
    BOOL m_bProjects;
    CQuilvernDoc* m_pSkipped;
    HTREEITEM m_documentsRoot = nullptr;
    HTREEITEM m_projectsRoot = nullptr;
    int m_nExpandLock = 0;
    std::vector<CQuilvernDoc*> m_checkedDocs;
    std::vector<CProjectDlg*> m_checkedProjects;
    CDpiImageListPair m_images;
    CTreeCtrl m_tree;
    CXButton m_btnOK;
    CXButton m_btnCancel;
    CXButton m_btnSaveAll;
    CXButton m_btnCloseAll;
};
