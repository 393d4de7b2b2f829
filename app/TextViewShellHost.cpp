/*
 * Answers the text views from the main frame's status bar, panes and Search bar and from the
 * application's templates. Nothing is cached: each call that needs the frame asks the application
 * for it again. With no frame window, a call does nothing, gives an empty answer or falls back to
 * the base class, so views may call at start-up and shutdown. Page information and templates come
 * from the application and need no frame here.
 */
#include "app/TextViewShellHost.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "controls/ControlHistoryCombo.h"
#include "kit/ControlComboBox.h"
#include "kit/ToolBar.h"
#include "print/CrystalPageInfo.h"
#include "print/PrinterSettings.h"
#include "res/resource.h"

// The frame object can exist without its window, so both are tested before the frame is asked.
CTextEditView* CShellTextViewHost::GetActiveTextView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetActiveTextView() : nullptr;
}

void CShellTextViewHost::PasteNextClipboard(CTextEditView&)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (frame && frame->m_hWnd)
        frame->GetPanes().GetClipboards().PasteNextClipboard();
}

// Maps a position in the status bar to that pane's id. With three panes the positions 0 to 2 are
// valid; -1 or 3 gives 0.
UINT CShellTextViewHost::GetStatusPaneId(int nIndex)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->GetStatusBar().m_hWnd || nIndex < 0 || nIndex >= frame->GetStatusBar().GetCount())
        return 0;
    return frame->GetStatusBar().GetItemID(nIndex);
}

void CShellTextViewHost::ShowPane(UINT nPaneId)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (frame && frame->m_hWnd)
        frame->OnShowPane(nPaneId);
}

// Every step of the lookup may yield nullptr, and the cast rejects a control of another type under
// the same id. Callers must test the result and use the base class instead.
CXTPControlComboBox* CShellTextViewHost::FindBox()
{
    CMainFrame* frame = m_app.GetMainFrame();
    CXTPToolBar* bar = frame && frame->m_hWnd ? frame->GetToolBarOfResource(IDR_TOOLBAR_SEARCH) : nullptr;
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    return controls ? dynamic_cast<CXTPControlComboBox*>(controls->FindControl(ID_FIND_BOX)) : nullptr;
}

// Chooses between box and base class by the same test as SetFindBoxText, so both reach the same
// place while the bar stays as it is.
CString CShellTextViewHost::GetFindBoxText()
{
    CXTPControlComboBox* box = FindBox();
    return box ? box->GetEditText() : CTextViewHost::GetFindBoxText();
}

void CShellTextViewHost::SetFindBoxText(const CString& text)
{
    if (CXTPControlComboBox* box = FindBox())
        box->SetEditText(text);
    else
        CTextViewHost::SetFindBoxText(text);
}

void CShellTextViewHost::AddFindBoxHistory(const CString& text)
{
    // Only the history combo takes the entry here. A plain combo box still supplies the text, but
    // its history goes to the base class.
    if (auto* box = dynamic_cast<CXTPControlHistoryCombo*>(FindBox()))
        box->AddString(text);
    else
        CTextViewHost::AddFindBoxHistory(text);
}

BOOL CShellTextViewHost::IsFindBoxFocused()
{
    CXTPControlComboBox* box = FindBox();
    if (!box)
        return CTextViewHost::IsFindBoxFocused();
    CEdit* edit = box->GetEditCtrl();
    // The keyboard focus belongs to the edit window inside the box, so that handle is compared.
    return edit && edit->m_hWnd && ::GetFocus() == edit->m_hWnd;
}

void CShellTextViewHost::FocusFindBox()
{
    CXTPControlComboBox* box = FindBox();
    CEdit* edit = box ? box->GetEditCtrl() : nullptr;
    if (!edit || !edit->m_hWnd)
    {
        CTextViewHost::FocusFindBox();
        return;
    }
    edit->SetFocus();
    // Selects the whole text, so that typing replaces it.
    edit->SetSel(0, -1);
}

// A missing bar counts as visible: FALSE means that there is a bar for ShowSearchBar to show.
BOOL CShellTextViewHost::IsSearchBarVisible()
{
    CMainFrame* frame = m_app.GetMainFrame();
    CXTPToolBar* bar = frame && frame->m_hWnd ? frame->GetToolBarOfResource(IDR_TOOLBAR_SEARCH) : nullptr;
    return !bar || bar->IsVisible();
}

void CShellTextViewHost::ShowSearchBar()
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (CXTPToolBar* bar = frame && frame->m_hWnd ? frame->GetToolBarOfResource(IDR_TOOLBAR_SEARCH) : nullptr)
    {
        bar->SetVisible(TRUE);
        frame->RecalcLayout();
    }
}

// Makes a new object for each call, owned by the caller. The view is not used; text and binary
// views share the settings key and printer settings file.
std::unique_ptr<ICrystalPageInfo> CShellTextViewHost::CreatePageInfo(CTextEditView&)
{
    return std::make_unique<CCrystalPageInfo>(m_app.GetSettingsKey(), GetPrinterSettingsPath(m_app.GetAppDataFolder()));
}

std::unique_ptr<ICrystalPageInfo> CShellTextViewHost::CreateBinaryPageInfo(CView&)
{
    return std::make_unique<CCrystalPageInfo>(m_app.GetSettingsKey(), GetPrinterSettingsPath(m_app.GetAppDataFolder()));
}

void CShellTextViewHost::EnsureTemplatesLoaded()
{
    m_app.GetTemplatesHost().EnsureTemplatesLoaded();
}

int CShellTextViewHost::GetTemplateFileCount()
{
    return m_app.GetTemplatesHost().EnsureTemplatesLoaded().GetCount();
}

// An index outside the collection gives nullptr instead of reaching GetFile.
CCodeTemplateFile* CShellTextViewHost::GetTemplateFile(int nIndex)
{
    CTemplates& templates = m_app.GetTemplatesHost().EnsureTemplatesLoaded();
    return nIndex >= 0 && nIndex < templates.GetCount() ? templates.GetFile(nIndex) : nullptr;
}

unsigned CShellTextViewHost::GetTemplatesGeneration()
{
    return m_app.GetTemplatesHost().GetGeneration();
}
