#include "panes/QuickViewDoc.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CQuickViewDoc, CTextEditDoc)

BEGIN_MESSAGE_MAP(CQuickViewDoc, CTextEditDoc)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_FTP, OnUpdateDisable)
END_MESSAGE_MAP()

namespace
{
// The child frames' picture of a text page with a magnifying glass.
const int kQuickViewStateIcon = 2;
}

BOOL CQuickViewDoc::OnNewDocument()
{
    if (!CTextEditDoc::OnNewDocument())
        return FALSE;
    m_pDocBuffer->SetReadOnly(TRUE);
    ShowQuickViewIcons();
    SetTitle(LoadStringById(IDS_QUICK_VIEW_TITLE));
    return TRUE;
}

void CQuickViewDoc::ShowFile(const CString& path)
{
    // The views let go of the old buffer before it is freed.
    DeleteContents();
    if (!OnOpenDocument(path))
    {
        // Without a path the title stays a title (a document with a path renames its file).
        m_strPathName.Empty();
        OnNewDocument();
        return;
    }
    m_pDocBuffer->SetReadOnly(TRUE);
    SetPathName(path);
    CDocument::SetTitle(GetPathFileName(path));
    CDocumentHost::Current().OnDocumentTitleChanged(this);
    ShowQuickViewIcons();
    for (CView* view : m_viewList)
        if (CWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr)
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CQuickViewDoc::ShowQuickViewIcons()
{
    for (CView* view : m_viewList)
        CDocumentHost::Current().SetFrameStateIcon(view, kQuickViewStateIcon);
}

void CQuickViewDoc::OnUpdateDisable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
