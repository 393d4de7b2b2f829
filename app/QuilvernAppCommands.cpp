// The commands the application object carries out itself (About, New, New Binary File, Exit)
// and the small services other parts of the program reach through it: the language
// override, the options guard, the quick view, questions the user can silence, the file
// filters, key names in context menus, message pumping and window transparency.
#include "app/QuilvernApp.h"

#include "app/AboutDlg.h"
#include "app/AppSettings.h"
#include "app/FrameOptionsHost.h"
#include "app/FavoriteLists.h"
#include "app/FramePanes.h"
#include "app/FrameParts.h"
#include "app/FrameShutdown.h"
#include "app/StatusBarEx.h"
#include "core/LangPack.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "framework/res/FrameworkRes.h"
#include "htmltext/PPMessageBox.h"
#include "kit/ShortcutManager.h"
#include "res/resource.h"

#include <algorithm>
#include <vector>

namespace
{
// Set while the options sheet is open.
BOOL g_bOptionsOpen = FALSE;

CFrameWnd* FirstViewFrame(CDocument* doc)
{
    if (!doc || doc->GetViews().empty())
        return nullptr;
    CView* view = doc->GetViews().front();
    return view->m_hWnd ? view->GetParentFrame() : nullptr;
}
}

// --- commands

void CQuilvernApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilvernApp::OnFileNew()
{
    // A new document beside the others: an untouched untitled one is not replaced.
    if (m_pTextDocTemplate)
        m_pTextDocTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CQuilvernApp::OnFileNewBinary()
{
    if (m_pHexDocTemplate)
        m_pHexDocTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CQuilvernApp::OnAppExit()
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame || !frame->m_hWnd)
        return;
    frame->ShowWindow(SW_SHOW);
    if (frame->IsIconic())
        frame->ShowWindow(SW_RESTORE);
    // The close really closes, even when it would only hide the window.
    CFrameShutdown& shutdown = GetFrameParts()->GetShutdown();
    shutdown.SetExitRequested(TRUE);
    const HWND window = frame->m_hWnd;
    CWinApp::OnAppExit();
    if (::IsWindow(window) && CWnd::FromHandlePermanent(window) == frame)
        shutdown.SetExitRequested(FALSE); // the user kept the program open
}

// --- language and options

BOOL CQuilvernApp::ApplyLanguage()
{
    CLocWinApp::ApplyLanguage();
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame || !frame->m_hWnd)
        return TRUE;
    // The trees' root captions follow the language, and the lists with them.
    GetFrameParts()->GetPanes().GetFavorites().Reload();
    GetFrameParts()->GetPanes().GetRecentFiles().Reload();
    CXTPControlFavoriteList::InvalidateAll(TRUE);
    // The templates of the language's own folder come and go with it.
    if (GetFrameParts()->GetPanes().GetTemplatesView().m_hWnd)
        GetFrameParts()->GetPanes().GetTemplatesView().Reload();
    GetFrameParts()->GetStatusBar().LocalizeKeyPanes();
    GetFrameParts()->GetStatusBar().Invalidate();
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    frame->RecalcLayout(TRUE);
    return TRUE;
}

void CQuilvernApp::ShowOptions()
{
    if (g_bOptionsOpen)
        return;
    g_bOptionsOpen = TRUE;
    RunOptionsSheet(GetMDIFrame(), FALSE);
    g_bOptionsOpen = FALSE;
}

// --- quick view

CDocument* CQuilvernApp::GetQuickViewDoc(BOOL activeOnly)
{
    POSITION pos = m_pQuickViewDocTemplate ? m_pQuickViewDocTemplate->GetFirstDocPosition() : nullptr;
    CDocument* doc = pos ? m_pQuickViewDocTemplate->GetNextDoc(pos) : nullptr;
    if (!doc || !activeOnly || doc->GetViews().empty())
        return doc;
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
    CFrameWnd* own = FirstViewFrame(doc);
    if (!active || own != static_cast<CFrameWnd*>(active) || !dynamic_cast<CTextEditView*>(active->GetActiveView()))
        return nullptr;
    return doc;
}

void CQuilvernApp::ShowQuickView(BOOL show)
{
    CDocument* doc = GetQuickViewDoc(FALSE);
    if (!show)
    {
        if (doc)
            doc->OnCloseDocument();
        return;
    }
    if (!doc)
    {
        if (m_pQuickViewDocTemplate)
            m_pQuickViewDocTemplate->OpenDocumentFile(nullptr, TRUE);
        return;
    }
    CMDIFrameWnd* frame = GetMDIFrame();
    CFrameWnd* own = FirstViewFrame(doc);
    if (own && frame && frame->m_hWndMDIClient)
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(own->m_hWnd), 0);
}

// --- questions

int CQuilvernApp::DoCheckMessageBox(const PPMessageBoxParams& params, BOOL& checked)
{
    return RunPPMessageBox(params, checked);
}

int CQuilvernApp::MessageBoxDontAskAgain(UINT textId, UINT captionId, UINT flags, LPCWSTR valueName, DWORD valueId)
{
    CPPMessageBoxArgs box;
    PPMessageBoxParams& params = box.GetParams();
    const CString company = LoadStringById(IDS_COMPANY_NAME);
    const CString application = LoadStringById(AFX_IDS_APP_TITLE);
    params.valuePrefix = valueName;
    params.company = company;
    params.application = application;
    params.valueId = valueId;
    return box.Show(MAKEINTRESOURCEW(textId), MAKEINTRESOURCEW(captionId), flags | PPMB_DONOTSHOWAGAIN);
}

// --- file filters and menus

CString CQuilvernApp::GetFileFilters()
{
    CString entry;
    entry.Format(L"%s%d", AppSettings::FiltersOfLanguage.name, GetLanguageId());
    return ReadSettingTextNamed(AppSettings::FiltersOfLanguage, entry, LoadStringById(IDS_DOC_FILE_FILTERS));
}

void CQuilvernApp::AddAcceleratorTextsToMenu(HMENU menu, HACCEL accelerators)
{
    if (!menu || !accelerators)
        return;
    const int count = ::CopyAcceleratorTableW(accelerators, nullptr, 0);
    if (count <= 0)
        return;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    ::CopyAcceleratorTableW(accelerators, entries.data(), count);
    for (const ACCEL& entry : entries)
    {
        wchar_t text[512] = {};
        if (::GetMenuStringW(menu, entry.cmd, text, _countof(text), MF_BYCOMMAND) == 0 &&
            ::GetMenuState(menu, entry.cmd, MF_BYCOMMAND) == static_cast<UINT>(-1))
            continue; // not in this menu
        CString itemText = text;
        if (itemText.Find(L'\t') >= 0)
            continue; // the first key of a command wins, a text with a key stays
        itemText += L"\t" + CKeyHelper(&entry).Format();
        ::ModifyMenuW(menu, entry.cmd, MF_BYCOMMAND | MF_STRING, entry.cmd, itemText);
    }
    const int items = ::GetMenuItemCount(menu);
    for (int i = 0; i < items; ++i)
        if (HMENU sub = ::GetSubMenu(menu, i))
            AddAcceleratorTextsToMenu(sub, accelerators);
}

// --- message pumping and transparency

BOOL CQuilvernApp::PumpWaitingMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        if (msg.message == WM_QUIT)
            return FALSE;
        PumpMessage();
    }
    return TRUE;
}

BOOL CQuilvernApp::PumpUntilMessage(UINT message)
{
    if (message == 0)
        return TRUE;
    for (;;)
    {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!PumpMessage())
            {
                ::PostQuitMessage(0);
                return FALSE;
            }
            if (msg.message == message)
                return TRUE;
        }
        else
            ::WaitMessage();
    }
}

void CQuilvernApp::SetWindowTransparency(CWnd* window, int percent)
{
    if (!window || !window->m_hWnd)
        return;
    percent = std::clamp(percent, 0, 100);
    if (!m_user32)
        m_user32.Reset(::LoadLibraryW(L"USER32.DLL"));
    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    auto setLayered = m_user32 ? reinterpret_cast<SetLayeredFn>(::GetProcAddress(m_user32.Get(), "SetLayeredWindowAttributes"))
                               : nullptr;
    if (!setLayered)
        return;
    const LONG style = ::GetWindowLongW(window->m_hWnd, GWL_EXSTYLE);
    if (percent == 0)
    {
        ::SetWindowLongW(window->m_hWnd, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        return;
    }
    ::SetWindowLongW(window->m_hWnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    setLayered(window->m_hWnd, 0, static_cast<BYTE>((100 - percent) * 255 / 100), LWA_ALPHA);
}
