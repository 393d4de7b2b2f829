/*
 * Builds the panel window and the progress window at once but leaves the date dialog to a thread
 * timer, so its modal loop starts from the message loop and not inside KitShellShowcase. The panel
 * window owns itself once created and holds as members the panel and the dialogs hosted in its
 * groups. The date dialog's path runs from the timer callback, through seeding the format history
 * in the profile, to a second timer inside the dialog that drops the list down. The frame reaches
 * the callback through a file-wide handle, which is set before the timer starts.
 */
#include "KitShellShowcase.h"

#include "KitShellProgress.h"

#include "KitShellShowcaseRes.h"

#include "controls/TaskPanelDlg.h"
#include "controls/XButton.h"
#include "editor/dialogs/InsertDateDlg.h"
#include "kit/TaskPanel.h"
#include "res/resource.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <memory>

namespace
{
// The first group's dialog: a find box and one button in each look.
class CThemesDlg : public CTaskPanelDlg
{
public:
    CThemesDlg() : CTaskPanelDlg(IDD_KS_PANEL_FIND, nullptr) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CTaskPanelDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_KS_THEME_STANDARD, m_standard);
        DDX_Control(pDX, IDC_KS_THEME_OFFICE, m_office);
        DDX_Control(pDX, IDC_KS_THEME_VISUAL, m_visual);
    }
    BOOL OnInitDialog() override
    {
        // The base call goes first: as in any MFC dialog, that is where DoDataExchange attaches
        // the button members to their controls, and the loop below works on those attached
        // buttons.
        CTaskPanelDlg::OnInitDialog();
        const struct
        {
            // A reference, so the loop changes the member buttons themselves; each row pairs a
            // button with its theme and picture index, for example m_office with theme 1 and
            // picture 21.
            CXButton& button;
            int theme;
            int picture;
        } looks[] = {{m_standard, 0, 20}, {m_office, 1, 21}, {m_visual, 2, 23}};
        for (const auto& look : looks)
        {
            look.button.SetTheme(look.theme);
            look.button.SetIconByIndex(look.picture);
        }
        SetDlgItemText(IDC_KS_FIND_TEXT, L"CXTPTaskPanel");
        return TRUE;
    }

private:
    CXButton m_standard, m_office, m_visual;
};

// The window that holds the panel, sized with it.
class CShowcasePane : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL Open(CWnd* pOwner)
    {
        // Created without WS_VISIBLE, so nothing shows until the groups are filled and ShowWindow
        // runs at the end. The left edge at 935 clears the frame, which KitShellShowcase makes 930
        // wide.
        if (!CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Find and Replace",
                      WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPCHILDREN, 935, 40, 335, 560,
                      pOwner ? pOwner->m_hWnd : nullptr, nullptr))
            return FALSE;
        // From here on the window owns the object (PostNcDestroy).
        CRect client;
        GetClientRect(&client);
        if (m_panel.Create(WS_VISIBLE, client, this, 1))
        {
            m_panel.SetTheme(xtpTaskPanelThemeBlue);
            Host(m_themes, IDD_KS_PANEL_FIND, nullptr, FALSE);
            Host(m_options, IDD_KS_PANEL_OPTIONS, L"Options", FALSE)->SetExpanded(FALSE);
            Host(m_scope, IDD_KS_PANEL_SCOPE, L"Scope", TRUE);
        }
        ::CheckRadioButton(m_scope, IDC_KS_SCOPE_ACTIVE, IDC_KS_SCOPE_SELECTION, IDC_KS_SCOPE_ACTIVE);
        for (LPCWSTR item : {L"Search Results 1", L"Search Results 2"})
            m_scope.SendDlgItemMessage(IDC_KS_RESULTS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_scope.SendDlgItemMessage(IDC_KS_RESULTS, CB_SETCURSEL, 0);
        // Shown without activation, so the focus stays where it was.
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }

protected:
    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        // WM_SIZE already arrives while CreateEx is running, before the panel has a window; Open
        // then gives the panel the client size itself.
        if (m_panel.m_hWnd)
            m_panel.MoveWindow(0, 0, cx, cy);
    }
    void PostNcDestroy() override { delete this; }

private:
    // Puts one dialog into a new group of its own. The dialog has to be created first, because the
    // group item is made from its window handle; SetHostItem then tells the dialog which item
    // holds it. The group is returned so that the caller can go on to change it, as Open does to
    // collapse "Options".
    CXTPTaskPanelGroup* Host(CTaskPanelDlg& dlg, UINT nIDTemplate, LPCWSTR caption, BOOL special)
    {
        dlg.Create(nIDTemplate, &m_panel);
        CXTPTaskPanelGroup* group = m_panel.AddGroup(m_panel.GetGroupCount() + 1);
        group->SetCaption(caption);
        group->SetSpecialGroup(special);
        dlg.SetHostItem(group->AddControlItem(dlg.m_hWnd));
        return group;
    }

    CXTPTaskPanel m_panel;
    CThemesDlg m_themes;
    CTaskPanelDlg m_options{IDD_KS_PANEL_OPTIONS, nullptr};
    CTaskPanelDlg m_scope{IDD_KS_PANEL_SCOPE, nullptr};
};

BEGIN_MESSAGE_MAP(CShowcasePane, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

// The date dialog with its list of formats dropped down once it is shown and active.
class CShowcaseDateDlg : public CInsertDateDlg
{
    DECLARE_MESSAGE_MAP()
public:
    using CInsertDateDlg::CInsertDateDlg;
    BOOL OnInitDialog() override
    {
        const BOOL result = CInsertDateDlg::OnInitDialog();
        // The list is dropped 1.5 seconds later, because at this point the dialog is not yet on
        // screen.
        SetTimer(kDropTimer, 1500, nullptr);
        return result;
    }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent != kDropTimer)
            return CInsertDateDlg::OnTimer(nIDEvent);
        // Window timers repeat, so without this the list would be dropped down again every 1.5
        // seconds.
        KillTimer(kDropTimer);
        ::SendDlgItemMessageW(m_hWnd, IDC_DATE_FORMAT, CB_SHOWDROPDOWN, TRUE, 0);
    }

private:
    static const UINT_PTR kDropTimer = 1;
};

BEGIN_MESSAGE_MAP(CShowcaseDateDlg, CInsertDateDlg)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Formats a user might have used, so the history has something to show.
void SeedDateHistory()
{
    CWinApp* app = AfxGetApp();
    const wchar_t section[] = L"CustomizedDateHistory";
    // An entry 0 that is already there means a history exists, and it is left as it is; the
    // samples are written only into an empty one.
    if (!app || !app->GetProfileString(section, L"CustomizedDate0").IsEmpty())
        return;
    const wchar_t* formats[] = {L"%Y-%m-%d", L"%A, %B %d, %Y", L"%d.%m.%Y", L"Week %W of %Y", L"%x"};
    for (int i = 0; i < 5; ++i)
    {
        // Gives CustomizedDate0 to CustomizedDate4, so "%Y-%m-%d" lands in CustomizedDate0 and
        // "%x" in CustomizedDate4.
        CString name;
        name.Format(L"CustomizedDate%d", i);
        // Sample entries for the showcase: one the registry refuses only leaves the list shorter.
        static_cast<void>(app->WriteProfileString(section, name, formats[i]));
    }
    static_cast<void>(app->WriteProfileString(section, L"CustomizedDate", formats[1]));
}

// Carries the frame to OpenDateDialog, since a timer callback gets no pointer from its caller.
HWND g_frame = nullptr;

// The timer is killed before anything else: DoModal runs a message loop of its own, which would
// deliver the next tick and open a second dialog on top. Exceptions are caught here because one
// leaving a noexcept callback would end the program.
void CALLBACK OpenDateDialog(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    ::KillTimer(nullptr, id);
    try
    {
        SeedDateHistory();
        CShowcaseDateDlg dlg(CWnd::FromHandle(g_frame));
        dlg.DoModal();
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
}
}

void KitShellShowcase(CWnd* pFrame)
{
    g_frame = pFrame ? pFrame->m_hWnd : nullptr;
    if (pFrame)
        pFrame->MoveWindow(0, 0, 930, 700); // the panel's window stands beside it
    auto pane = std::make_unique<CShowcasePane>();
    if (pane->Open(pFrame))
        pane.release(); // the window deletes it
    KitShellProgressShowcase(pFrame, 935, 470);
    ::SetTimer(nullptr, 0, 200, &OpenDateDialog);
}
