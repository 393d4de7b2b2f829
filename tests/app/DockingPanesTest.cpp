// The main frame's sixteen docking panes on a hidden frame: their View commands, titles and
// pictures, the first arrangement, windows made once, the docking frames with their toolbars
// and the commands that toggle them, the messages that close a pane or report a device, and
// saved layouts (good and bad) applied at the next creation.
#include "AppTestSupport.h"

#include "kit/DockingFrame.h"
#include "ftp/FtpBrowserView.h"
#include "panes/ASCIITableView.h"
#include "panes/ClipboardsView.h"
#include "console/OutputView.h"
#include "console/ToolHost.h"
#include "panes/BrowserView.h"
#include "panes/FavoritesView.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "panes/ProjectView.h"
#include "panes/ShellList.h"
#include "app/FrameOptionsHost.h"
#include "core/SettingsCatalogue.h"
#include "panes/RecentsView.h"
#include "search/FindInFilesView.h"
#include "search/FindView.h"
#include "search/SearchResultView.h"
#include "core/RegKeyEx.h"
#include "framework/win/CmdUI.h"
#include "kit/DockingPaneLayout.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/ImageManager.h"
#include "kit/KitMessages.h"
#include "kit/ToolBar.h"
#include "res/resource.h"
#include "templates/TemplatesView.h"

#include <dbt.h>

#include <functional>
#include <set>

namespace apptest
{
namespace
{
// 16 by 16 pixels of a picture drawn over magenta (its transparent colour).
std::vector<COLORREF> Pixels(const std::function<void(HDC)>& draw)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
    RECT all = {0, 0, 16, 16};
    ::FillRect(dc, &all, magenta);
    ::DeleteObject(magenta);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

// Picture n of bitmap 152.
std::vector<COLORREF> StripPicture(int index)
{
    auto strip = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_DOCKING_PANES), IMAGE_BITMAP, 0, 0, 0));
    std::vector<COLORREF> pixels = Pixels([&](HDC target) {
        HDC source = ::CreateCompatibleDC(target);
        HGDIOBJ old = ::SelectObject(source, strip);
        ::BitBlt(target, 0, 0, 16, 16, source, index * 16, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    });
    ::DeleteObject(strip);
    return pixels;
}

std::vector<COLORREF> IconPicture(HICON icon)
{
    return Pixels([&](HDC target) { ::DrawIconEx(target, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL); });
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}
}

class DockingPanesTest : public ShellTest
{
protected:
    CXTPDockingPaneManager& Panes() const { return Frame()->GetPaneManager(); }
    CXTPDockingPane* Pane(UINT id) const { return Panes().FindPane(static_cast<int>(id)); }
    CWnd* Window(UINT id) const { return Frame()->GetPanes().GetPaneWindow(id); }
    CDockingFrame* PaneFrame(PaneFrameSlot slot) const { return Frame()->GetPanes().GetPaneFrame(slot); }
    UINT StoredToolBarValue(const wchar_t* name)
    {
        return app.GetProfileInt(kPaneToolBarSection, name, 1);
    }
    void Command(UINT id) const { Frame()->SendMessage(WM_COMMAND, id); }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }

    // The window and every parent up to the (hidden) main frame show.
    BOOL ShowsInFrame(const CWnd* window) const
    {
        HWND at = window->m_hWnd;
        for (; at && at != Frame()->m_hWnd; at = ::GetParent(at))
            if (!(::GetWindowLongW(at, GWL_STYLE) & WS_VISIBLE))
                return FALSE;
        return at == Frame()->m_hWnd;
    }

    // The ids of the panes in the group of the pane, in tab order.
    std::vector<UINT> GroupOf(UINT id) const
    {
        std::vector<UINT> ids;
        for (CXTPDockingPane* pane : Pane(id)->GetParentContainer()->GetPanes())
            ids.push_back(static_cast<UINT>(pane->GetID()));
        return ids;
    }

    // Every docking frame of this thread's windows.
    static std::vector<CDockingFrame*> DockingFrames()
    {
        std::vector<HWND> windows;
        ::EnumThreadWindows(::GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
        const size_t topLevel = windows.size();
        for (size_t i = 0; i < topLevel; ++i)
            ::EnumChildWindows(windows[i], CollectWindow, reinterpret_cast<LPARAM>(&windows));
        std::vector<CDockingFrame*> frames;
        for (HWND window : windows)
            if (auto* frame = dynamic_cast<CDockingFrame*>(CWnd::FromHandlePermanent(window)))
                frames.push_back(frame);
        return frames;
    }

    // Each docking frame is the one a pane shows and the one its pointer names.
    void ExpectEveryFrameInItsPane()
    {
        std::set<CDockingFrame*> named;
        for (const SDockingPane& spec : DockingPanes())
        {
            if (spec.slot == PaneFrameSlot::None)
                continue;
            CDockingFrame* frame = PaneFrame(spec.slot);
            if (!frame)
                continue;
            named.insert(frame);
            EXPECT_EQ(frame->m_hWnd, Pane(spec.nID)->GetChildHwnd()) << spec.nID;
            EXPECT_EQ(Window(spec.nID), frame->GetHostedWindow()) << spec.nID;
        }
        // The file and FTP browsers are docking frames of their own, attached to their panes
        // directly.
        CBrowserView& browser = Frame()->GetPanes().GetFileBrowserView();
        if (browser.m_hWnd)
            named.insert(&browser);
        CFtpBrowserView& ftp = Frame()->GetPanes().GetFtpBrowserView();
        if (ftp.m_hWnd)
            named.insert(&ftp);
        const std::vector<CDockingFrame*> frames = DockingFrames();
        EXPECT_EQ(named, std::set<CDockingFrame*>(frames.begin(), frames.end()));
    }

    void ExpectFirstArrangement()
    {
        // The browsers' group at the left of the documents, the File Browser in front.
        CXTPDockingPaneTabbedContainer* browsers = Pane(ID_PANE_FILE_BROWSER)->GetParentContainer();
        EXPECT_EQ((std::vector<UINT>{33062, 33066, 33065, 33064, 33063}), GroupOf(ID_PANE_FILE_BROWSER));
        EXPECT_EQ(xtpPaneStateDocked, browsers->GetState());
        EXPECT_TRUE(Pane(ID_PANE_FILE_BROWSER)->IsDisplayed());
        EXPECT_LE(browsers->GetPaneWindowRect().right, Panes().GetClientRect().left);
        EXPECT_EQ(240, browsers->GetLength());
        // The other three collapsed to their edges.
        const struct
        {
            UINT first;
            std::vector<UINT> group;
            XTPDockingPaneDirection side;
            int length;
        } collapsed[] = {
            {ID_PANE_FIND, {33067, 33068}, xtpPaneDockLeft, 240},
            {ID_PANE_CLIPBOARDS, {33069, 33070, 33071}, xtpPaneDockLeft, 240},
            {ID_PANE_FIND_RESULTS_1, {33072, 33073, 33074, 33075, 33076, 33077}, xtpPaneDockBottom, 150},
        };
        for (const auto& group : collapsed)
        {
            CXTPDockingPaneTabbedContainer* container = Pane(group.first)->GetParentContainer();
            EXPECT_EQ(group.group, GroupOf(group.first)) << group.first;
            EXPECT_EQ(xtpPaneStateAutoHide, container->GetState()) << group.first;
            EXPECT_EQ(group.side, container->GetAutoHideSide()) << group.first;
            EXPECT_EQ(group.length, container->GetLength()) << group.first;
            EXPECT_EQ(Pane(group.first), container->GetSelected()) << group.first;
        }
        for (const SDockingPane& spec : DockingPanes())
            EXPECT_FALSE(Pane(spec.nID)->IsClosed()) << spec.nID;
    }
};

TEST_F(DockingPanesTest, EachPaneShowsThroughItsViewCommandWithItsTitleAndPicture)
{
    const struct
    {
        UINT id;
        const wchar_t* title;
        const wchar_t* shortTitle;
        int picture;
    } panes[] = {
        {33062, L"File Browser", L"Files", 0},
        {33063, L"FTP Browser", L"FTP", 1},
        {33064, L"Projects Manager", L"Projects", 2},
        {33065, L"Favorites", L"Favorites", 3},
        {33066, L"Recent Files", L"Recent Files", 4},
        {33067, L"Find and Replace", L"Find", 5},
        {33068, L"Find and Replace in Files", L"Find in Files", 6},
        {33069, L"Multiple Clipboards", L"Clipboards", 9},
        {33070, L"ASCII Table", L"ASCII", 10},
        {33071, L"Code Templates Manager", L"Templates", 11},
        {33072, L"Find Results 1", L"Results 1", 7},
        {33073, L"Find Results 2", L"Results 2", 8},
        {33074, L"Input/Output 1", L"Output 1", 12},
        {33075, L"Input/Output 2", L"Output 2", 13},
        {33076, L"Console 1", L"Console 1", 14},
        {33077, L"Console 2", L"Console 2", 15},
    };
    ASSERT_EQ(_countof(panes), DockingPanes().size());
    for (const auto& expected : panes)
    {
        CXTPDockingPane* pane = Pane(expected.id);
        ASSERT_NE(nullptr, pane) << expected.id;
        EXPECT_EQ(CString(expected.title), pane->GetTitle()) << expected.id;
        EXPECT_EQ(CString(expected.shortTitle), pane->GetShortTitle()) << expected.id;

        Command(expected.id);
        Pump();
        EXPECT_TRUE(pane->IsDisplayed()) << expected.id;
        // Its window is the pane's own (the find panes, the find-results lists, the favorites and
        // recent-files trees, the input/output and console panes, the clipboards and the ASCII
        // table) or the placeholder that paints its title.
        CWnd* window = Window(expected.id);
        ASSERT_NE(nullptr, window) << expected.id;
        EXPECT_TRUE(window->IsWindow()) << expected.id;
        if (expected.id == ID_PANE_FIND_RESULTS_1 || expected.id == ID_PANE_FIND_RESULTS_2)
            EXPECT_NE(nullptr, dynamic_cast<CSearchResultView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_FIND)
            EXPECT_NE(nullptr, dynamic_cast<CFindView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_FIND_IN_FILES)
            EXPECT_NE(nullptr, dynamic_cast<CFindInFilesView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_RECENT_FILES)
            EXPECT_NE(nullptr, dynamic_cast<CRecentsView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_FAVORITES)
            EXPECT_NE(nullptr, dynamic_cast<CFavoritesView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_CODE_TEMPLATES)
            EXPECT_NE(nullptr, dynamic_cast<CTemplatesView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_FILE_BROWSER)
            EXPECT_NE(nullptr, dynamic_cast<CBrowserView*>(window)) << expected.id;
        else if (expected.id >= ID_PANE_OUTPUT_1 && expected.id <= ID_PANE_CONSOLE_2)
            EXPECT_NE(nullptr, dynamic_cast<COutputView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_CLIPBOARDS)
            EXPECT_NE(nullptr, dynamic_cast<CClipboardsView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_ASCII_TABLE)
            EXPECT_NE(nullptr, dynamic_cast<CASCIITableView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_PROJECTS)
            EXPECT_NE(nullptr, dynamic_cast<CProjectView*>(window)) << expected.id;
        else if (expected.id == ID_PANE_FTP_BROWSER)
            EXPECT_NE(nullptr, dynamic_cast<CFtpBrowserView*>(window)) << expected.id;
        else
            ADD_FAILURE() << "no window class for pane " << expected.id;
        EXPECT_TRUE(ShowsInFrame(window)) << expected.id;
        // List and tree panes show it under their toolbar.
        const SDockingPane* spec = FindDockingPane(expected.id);
        if (spec->slot != PaneFrameSlot::None)
        {
            CDockingFrame* frame = PaneFrame(spec->slot);
            ASSERT_NE(nullptr, frame) << expected.id;
            EXPECT_EQ(frame->m_hWnd, pane->GetChildHwnd()) << expected.id;
            EXPECT_EQ(window, frame->GetHostedWindow()) << expected.id;
            EXPECT_EQ(1, frame->GetToolBarCount()) << expected.id;
            EXPECT_TRUE(frame->IsToolBarVisible(0)) << expected.id;
        }
        else
            EXPECT_EQ(window->m_hWnd, pane->GetChildHwnd()) << expected.id;

        // The same picture on the pane and on its View command, picture n of bitmap 152.
        const std::vector<COLORREF> picture = StripPicture(expected.picture);
        EXPECT_EQ(picture, IconPicture(pane->GetIcon(16))) << expected.id;
        ASSERT_TRUE(XTPImageManager()->HasIcon(expected.id)) << expected.id;
        EXPECT_EQ(picture, IconPicture(XTPImageManager()->GetIcon(expected.id, 16))) << expected.id;
    }
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingPanesTest, FindResultsToolbarHoldsItsButtonsInOrderWithSeparators)
{
    Command(ID_PANE_FIND_RESULTS_1);
    CDockingFrame* frame = PaneFrame(PaneFrameSlot::FindResults1);
    ASSERT_NE(nullptr, frame);
    std::vector<UINT> shown;
    CXTPToolBar* bar = frame->GetToolBar(0);
    for (int i = 0; i < bar->GetControlCount(); ++i)
    {
        if (bar->GetControl(i)->GetBeginGroup())
            shown.push_back(0);
        shown.push_back(bar->GetControl(i)->GetID());
    }
    const std::vector<UINT> expected = {33033, 0,     33489, 33487, 0,     57634, 0,    57633,
                                        0,     57601, 57603, 33597, 0,     33600, 33601};
    EXPECT_EQ(expected, shown);
    // Every button of every pane's toolbar has its picture.
    for (const SDockingPane& pane : DockingPanes())
        for (UINT id : pane.pToolBar ? pane.pToolBar->buttons : std::vector<UINT>())
            EXPECT_TRUE(id == 0 || XTPImageManager()->HasIcon(id)) << pane.nID << " " << id;
}

TEST_F(DockingPanesTest, FirstArrangementHasTheBrowsersAtTheLeftAndTheRestCollapsed)
{
    ExpectFirstArrangement();
    // In view (the file browser), made with the frame (the clipboards, which see every copy) or
    // read by the Favorites Bar's and the Code Templates Bar's lists (the favorites and
    // templates trees); the others, collapsed, wait until they are shown or needed.
    for (UINT id : {33062, 33065, 33069, 33071})
        EXPECT_TRUE(Window(id)->IsWindow()) << id;
    for (UINT id : {33063, 33064, 33066, 33067, 33068, 33070, 33072, 33073, 33074, 33075, 33076, 33077})
        EXPECT_FALSE(Window(id)->IsWindow()) << id;
    // No pane was shown, nor wrapped, before its group collapsed.
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::FindResults1));
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::Projects));
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingPanesTest, ShowingAClosedPaneAgainMakesNoSecondWindowOrFrame)
{
    // Closing Console 1 hands the front of its slid-out group to Find Results 1, which then
    // shows: it is given its window and frame first, so that only the closed pane's are counted.
    Command(ID_PANE_FIND_RESULTS_1);
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::FindResults1));
    for (UINT id : {ID_PANE_PROJECTS, ID_PANE_ASCII_TABLE, ID_PANE_CONSOLE_1})
    {
        Command(id);
        const HWND window = Window(id)->m_hWnd;
        const HWND shown = Pane(id)->GetChildHwnd();
        const size_t frames = DockingFrames().size();
        ASSERT_TRUE(Panes().ClosePane(static_cast<int>(id)));
        EXPECT_TRUE(Pane(id)->IsClosed());
        Command(id);
        EXPECT_TRUE(Pane(id)->IsDisplayed()) << id;
        EXPECT_EQ(window, Window(id)->m_hWnd) << id;
        EXPECT_EQ(shown, Pane(id)->GetChildHwnd()) << id;
        EXPECT_EQ(frames, DockingFrames().size()) << id;
    }
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingPanesTest, FindResultsToolbarToggleReachesTheShownPaneAndTheStoredValue)
{
    Command(ID_PANE_FIND_RESULTS_1);
    CDockingFrame* first = PaneFrame(PaneFrameSlot::FindResults1);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(nullptr, PaneFrame(PaneFrameSlot::FindResults2));

    Command(33547);
    EXPECT_FALSE(first->IsToolBarVisible(0));
    EXPECT_EQ(0u, StoredToolBarValue(L"SearchResult"));
    // The View menu's check mark shows the stored value.
    CTestCmdUI state;
    state.m_nID = 33547;
    state.m_nCheck = -1;
    state.DoUpdate(Frame(), FALSE);
    EXPECT_EQ(0, state.m_nCheck);
    EXPECT_TRUE(state.m_bEnabled);

    Command(ID_PANE_FIND_RESULTS_2);
    CDockingFrame* second = PaneFrame(PaneFrameSlot::FindResults2);
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->IsToolBarVisible(0));

    Command(33547);
    EXPECT_TRUE(first->IsToolBarVisible(0));
    EXPECT_TRUE(second->IsToolBarVisible(0));
    EXPECT_EQ(1u, StoredToolBarValue(L"SearchResult"));
}

TEST_F(DockingPanesTest, ASettingsImportReachesTheFileBrowsersList)
{
    // Harmless whether the pane has its window yet or not.
    CFrameOptionsHost(Frame()).ReloadPanes();
    Command(ID_PANE_FILE_BROWSER);
    CShellListCtrl* list = Frame()->GetPanes().GetFileBrowserView().GetList();
    ASSERT_NE(nullptr, list);
    list->SetViewStyle(1);
    ASSERT_TRUE(WriteSetting(PanesSettings::ViewStyle, 2, PanesSettingsRoot()));
    // What the options sheet asks of the frame after an import.
    CFrameOptionsHost(Frame()).ReloadPanes();
    EXPECT_EQ(2, list->GetViewStyle());
}

TEST_F(DockingPanesTest, ToggleBeforeAnyShowOnlyFlipsTheStoredValue)
{
    // The file browser brings its own toolbar, which follows the value.
    CBrowserView& browser = Frame()->GetPanes().GetFileBrowserView();
    Command(33541);
    EXPECT_EQ(0u, StoredToolBarValue(L"FileBrowser"));
    if (browser.m_hWnd)
    {
        EXPECT_FALSE(browser.IsToolBarVisible(0));
    }
    Command(33541);
    EXPECT_EQ(1u, StoredToolBarValue(L"FileBrowser"));
    if (browser.m_hWnd)
    {
        EXPECT_TRUE(browser.IsToolBarVisible(0));
    }

    // No console was ever shown: the value alone changes, and a console opens as stored.
    Command(33549);
    EXPECT_EQ(0u, StoredToolBarValue(L"Console"));
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::Console1));
    Command(ID_PANE_CONSOLE_2);
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Console2));
    EXPECT_FALSE(PaneFrame(PaneFrameSlot::Console2)->IsToolBarVisible(0));
    // A value written by others that is neither 0 nor 1 counts as shown, and toggles to 0.
    EXPECT_TRUE(app.WriteProfileInt(kPaneToolBarSection, L"Console", 7));
    Command(ID_PANE_CONSOLE_1);
    EXPECT_TRUE(PaneFrame(PaneFrameSlot::Console1)->IsToolBarVisible(0));
    Command(33549);
    EXPECT_EQ(0u, StoredToolBarValue(L"Console"));
}

TEST_F(DockingPanesTest, ClosePaneMessageClosesAKnownPaneAndKeepsItsWindow)
{
    // An id no pane has: nothing changes.
    Frame()->SendMessage(WM_CLOSE_PANE, 40000);
    Frame()->SendMessage(WM_CLOSE_PANE, 0);
    ExpectFirstArrangement();

    Command(ID_PANE_OUTPUT_1);
    const HWND window = Window(ID_PANE_OUTPUT_1)->m_hWnd;
    CDockingFrame* frame = PaneFrame(PaneFrameSlot::Output1);
    ASSERT_NE(nullptr, frame);
    Frame()->SendMessage(WM_CLOSE_PANE, ID_PANE_OUTPUT_1);
    EXPECT_TRUE(Pane(ID_PANE_OUTPUT_1)->IsClosed());
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(frame, PaneFrame(PaneFrameSlot::Output1));
    Command(ID_PANE_OUTPUT_1);
    EXPECT_EQ(frame->m_hWnd, Pane(ID_PANE_OUTPUT_1)->GetChildHwnd());
}

TEST_F(DockingPanesTest, NotificationsOtherThanTheWindowRequestAreAnsweredZero)
{
    CXTPDockingPane* browser = Pane(ID_PANE_FILE_BROWSER);
    const LPARAM pane = reinterpret_cast<LPARAM>(browser);
    EXPECT_EQ(TRUE, Frame()->SendMessage(WM_PANE_NOTIFY, XTP_DPN_SHOWWINDOW, pane));
    EXPECT_EQ(0, Frame()->SendMessage(WM_PANE_NOTIFY, XTP_DPN_CLOSEPANE, pane));
    EXPECT_EQ(0, Frame()->SendMessage(WM_PANE_NOTIFY, XTP_DPN_RCLICK, pane));
    // Closing is never refused.
    EXPECT_TRUE(Panes().ClosePane(ID_PANE_FILE_BROWSER));
    // A device notice without a volume header is passed to the folder tree, which ignores it.
    EXPECT_EQ(TRUE, Frame()->SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0));
}

TEST_F(DockingPanesTest, FramePointerIsClearedWhenTheFrameDestroysItself)
{
    Command(ID_PANE_PROJECTS);
    CDockingFrame* frame = PaneFrame(PaneFrameSlot::Projects);
    ASSERT_NE(nullptr, frame);
    // The frame goes, and its window with it.
    frame->DestroyWindow();
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::Projects));
    EXPECT_FALSE(Window(ID_PANE_PROJECTS)->IsWindow());
    Command(33543);
    EXPECT_EQ(0u, StoredToolBarValue(L"ProjectManager"));
    // Shown again, the pane gets a new window in a new frame.
    ASSERT_TRUE(Panes().ClosePane(ID_PANE_PROJECTS));
    Command(ID_PANE_PROJECTS);
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Projects));
    EXPECT_TRUE(Window(ID_PANE_PROJECTS)->IsWindow());
    EXPECT_FALSE(PaneFrame(PaneFrameSlot::Projects)->IsToolBarVisible(0));
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingPanesTest, FolderOpenedShowsTheFileBrowserPane)
{
    Frame()->SetFileBrowser(nullptr);
    ASSERT_TRUE(Panes().ClosePane(ID_PANE_FILE_BROWSER));
    EXPECT_EQ(nullptr, app.OpenDocumentFile(dir.Path()));
    EXPECT_TRUE(Pane(ID_PANE_FILE_BROWSER)->IsDisplayed());
    EXPECT_EQ(Window(ID_PANE_FILE_BROWSER)->m_hWnd, Pane(ID_PANE_FILE_BROWSER)->GetChildHwnd());
    EXPECT_TRUE(Frame()->GetFileBrowser().GetCurrentFolder().IsEmpty());
}

class DockingLayoutTest : public DockingPanesTest
{
protected:
    // What the frame's close saves.
    void SaveLayout()
    {
        CXTPDockingPaneLayout layout(&Panes());
        Panes().GetLayout(&layout);
        ASSERT_TRUE(layout.Save(L"NormalLayout"));
    }
    void Recreate()
    {
        CMainFrame* frame = Frame();
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        ASSERT_TRUE(app.CreateMainFrame(dir / L"CommandBars"));
        Frame()->SetFileBrowser(&browser);
        Pump();
    }
    CString SavedLayout() { return app.GetProfileString(L"NormalLayout", L"Layout"); }
    void WriteLayout(const CString& text) { EXPECT_TRUE(app.WriteProfileString(L"NormalLayout", L"Layout", text)); }
};

TEST_F(DockingLayoutTest, SavedLayoutComesBackAndItsPanesAreWrappedAgain)
{
    // The bottom group docked with Input/Output 2 in front, the projects in front of the
    // browsers, Favorites closed, the clipboards' group still collapsed.
    Command(ID_PANE_FAVORITES);
    Panes().ClosePane(ID_PANE_FAVORITES);
    Command(ID_PANE_PROJECTS);
    Command(ID_PANE_OUTPUT_2);
    Panes().ToggleAutoHide(Pane(ID_PANE_OUTPUT_2));
    Command(ID_PANE_CONSOLE_1);
    Command(ID_PANE_OUTPUT_2);
    Pump();
    SaveLayout();
    Recreate();

    EXPECT_TRUE(Pane(ID_PANE_FAVORITES)->IsClosed());
    EXPECT_TRUE(Pane(ID_PANE_PROJECTS)->IsDisplayed());
    EXPECT_TRUE(Pane(ID_PANE_OUTPUT_2)->IsDisplayed());
    EXPECT_EQ(xtpPaneStateDocked, Pane(ID_PANE_OUTPUT_2)->GetParentContainer()->GetState());
    EXPECT_EQ(xtpPaneStateAutoHide, Pane(ID_PANE_CLIPBOARDS)->GetParentContainer()->GetState());
    EXPECT_EQ(xtpPaneStateAutoHide, Pane(ID_PANE_FIND)->GetParentContainer()->GetState());
    // The panes in view are wrapped in new frames; the others have none.
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Projects));
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Output2));
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::FindResults1));
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::Console1));
    ExpectEveryFrameInItsPane();

    // Each wrapped pane is wrapped again when it shows, once.
    for (UINT id : {ID_PANE_FIND_RESULTS_1, ID_PANE_CONSOLE_1, ID_PANE_FAVORITES, ID_PANE_FIND_RESULTS_1})
    {
        Command(id);
        EXPECT_TRUE(Pane(id)->IsDisplayed()) << id;
        ExpectEveryFrameInItsPane();
    }
    // The file browser, once made, is a docking frame of its own besides the five wraps.
    const size_t browser = Frame()->GetPanes().GetFileBrowserView().m_hWnd ? 1 : 0;
    EXPECT_EQ(5u + browser, DockingFrames().size());
}

TEST_F(DockingLayoutTest, AFileBrowserTheLayoutPutsBehindIsMadeWhenItFirstShows)
{
    // Made with the first frame, where it is in front of its group.
    ASSERT_TRUE(Window(ID_PANE_FILE_BROWSER)->IsWindow());
    EXPECT_EQ(Window(ID_PANE_FILE_BROWSER)->m_hWnd, Pane(ID_PANE_FILE_BROWSER)->GetChildHwnd());
    // A layout with the favorites in front of it: the next frame makes the favorites only.
    Command(ID_PANE_FAVORITES);
    Pump();
    SaveLayout();
    const CString saved = SavedLayout();
    Recreate();
    EXPECT_FALSE(Window(ID_PANE_FILE_BROWSER)->IsWindow());
    EXPECT_FALSE(Pane(ID_PANE_FILE_BROWSER)->IsDisplayed());
    ASSERT_TRUE(Pane(ID_PANE_FAVORITES)->IsDisplayed());
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Favorites));
    EXPECT_EQ(PaneFrame(PaneFrameSlot::Favorites)->m_hWnd, Pane(ID_PANE_FAVORITES)->GetChildHwnd());
    EXPECT_TRUE(ShowsInFrame(Window(ID_PANE_FAVORITES)));
    ExpectEveryFrameInItsPane();
    SaveLayout();
    EXPECT_EQ(saved, SavedLayout());

    // Its tab shows it, made then, in its pane, the favorites hidden behind it.
    Command(ID_PANE_FILE_BROWSER);
    Pump();
    ASSERT_TRUE(Window(ID_PANE_FILE_BROWSER)->IsWindow());
    EXPECT_EQ(Window(ID_PANE_FILE_BROWSER)->m_hWnd, Pane(ID_PANE_FILE_BROWSER)->GetChildHwnd());
    EXPECT_TRUE(ShowsInFrame(Window(ID_PANE_FILE_BROWSER)));
    EXPECT_FALSE(ShowsInFrame(Window(ID_PANE_FAVORITES)));
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingLayoutTest, APaneMadeLateBehavesAsOneMadeEarly)
{
    // The collapsed panes start as records only.
    for (UINT id : {ID_PANE_PROJECTS, ID_PANE_FIND, ID_PANE_FIND_IN_FILES, ID_PANE_FIND_RESULTS_1,
                    ID_PANE_FIND_RESULTS_2, ID_PANE_OUTPUT_1, ID_PANE_OUTPUT_2})
        EXPECT_FALSE(Window(id)->IsWindow()) << id;
    // A layout saved before any of them was made loads and saves back the same.
    SaveLayout();
    const CString untouched = SavedLayout();
    Recreate();
    SaveLayout();
    EXPECT_EQ(untouched, SavedLayout());

    // Fed while hidden: hits into Find Results 2 (no window for it), a line into
    // Input/Output 1 (asked for by a tool: made hidden, not shown, not wrapped).
    CSearchResultView& results = Frame()->GetPanes().GetFindResults(1);
    results.BeginGroup(L"late");
    results.AddTextResult(L"late", dir / L"a.txt", CPoint(0, 0), CPoint(5, 0), L"alpha", nullptr);
    results.AddTextResult(L"late", dir / L"a.txt", CPoint(0, 1), CPoint(4, 1), L"beta", nullptr);
    results.EndGroup(L"late");
    EXPECT_FALSE(Window(ID_PANE_FIND_RESULTS_2)->IsWindow());
    COutputView* output = CToolHost::Current().GetOutputPane(0);
    ASSERT_NE(nullptr, output);
    ASSERT_TRUE(output->IsWindow());
    EXPECT_EQ(output, Window(ID_PANE_OUTPUT_1));
    EXPECT_FALSE(Pane(ID_PANE_OUTPUT_1)->IsDisplayed());
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::Output1));
    output->SetWindowText(L"written while hidden");

    // Shown by their commands: the same windows, wrapped under their toolbars, showing what
    // they were given.
    Command(ID_PANE_FIND_RESULTS_2);
    Pump();
    auto* list = dynamic_cast<CSearchResultView*>(Window(ID_PANE_FIND_RESULTS_2));
    ASSERT_TRUE(list && list->IsWindow());
    EXPECT_EQ(3, list->GetItemCount()) << "the caption and two hits";
    EXPECT_TRUE(ShowsInFrame(list));
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::FindResults2));
    EXPECT_EQ(PaneFrame(PaneFrameSlot::FindResults2)->m_hWnd, Pane(ID_PANE_FIND_RESULTS_2)->GetChildHwnd());
    Command(ID_PANE_OUTPUT_1);
    Pump();
    EXPECT_EQ(output, Window(ID_PANE_OUTPUT_1));
    EXPECT_TRUE(ShowsInFrame(output));
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Output1));
    EXPECT_EQ(PaneFrame(PaneFrameSlot::Output1)->m_hWnd, Pane(ID_PANE_OUTPUT_1)->GetChildHwnd());
    EXPECT_EQ(std::wstring(L"written while hidden"), output->GetPaneText());
    ExpectEveryFrameInItsPane();

    // Saved and restored: the panes shown last come back shown, each made and wrapped again,
    // and the layout saves back the same.
    Panes().ToggleAutoHide(Pane(ID_PANE_OUTPUT_1));
    Pump();
    SaveLayout();
    const CString shown = SavedLayout();
    EXPECT_NE(untouched, shown);
    Recreate();
    EXPECT_TRUE(Pane(ID_PANE_OUTPUT_1)->IsDisplayed());
    EXPECT_TRUE(ShowsInFrame(Window(ID_PANE_OUTPUT_1)));
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Output1));
    EXPECT_FALSE(Window(ID_PANE_FIND_RESULTS_2)->IsWindow()) << "behind Input/Output 1 in its group";
    SaveLayout();
    EXPECT_EQ(shown, SavedLayout());
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingLayoutTest, LayoutAppliedAgainReplacesTheFramesItsPanesHad)
{
    Command(ID_PANE_PROJECTS);
    Command(ID_PANE_FIND_RESULTS_2);
    CDockingFrame* projects = PaneFrame(PaneFrameSlot::Projects);
    ASSERT_NE(nullptr, projects);
    const HWND oldProjects = projects->m_hWnd;
    SaveLayout();
    // As after an import of settings: the layout applies over the panes there are.
    Frame()->LoadLayout();
    Pump();
    EXPECT_FALSE(::IsWindow(oldProjects));
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::Projects));
    EXPECT_TRUE(Pane(ID_PANE_PROJECTS)->IsDisplayed());
    EXPECT_TRUE(ShowsInFrame(Window(ID_PANE_PROJECTS)));
    EXPECT_EQ(nullptr, PaneFrame(PaneFrameSlot::FindResults2));
    ExpectEveryFrameInItsPane();
    Command(ID_PANE_FIND_RESULTS_2);
    ASSERT_NE(nullptr, PaneFrame(PaneFrameSlot::FindResults2));
    EXPECT_TRUE(ShowsInFrame(Window(ID_PANE_FIND_RESULTS_2)));
    ExpectEveryFrameInItsPane();
}

TEST_F(DockingLayoutTest, LayoutThatDoesNotLoadGivesTheFirstArrangement)
{
    // A good layout to spoil: everything in one docked group at the bottom.
    for (UINT id = ID_PANE_FILE_BROWSER; id <= ID_PANE_CONSOLE_2; ++id)
        if (id != ID_PANE_FIND_RESULTS_1)
            Panes().AttachPane(Pane(id), Pane(ID_PANE_FIND_RESULTS_1));
    SaveLayout();
    const CString good = SavedLayout();
    ASSERT_FALSE(good.IsEmpty());
    CString unknown = good, repeated = good;
    unknown.Replace(L" 33070 ", L" 40000 ");
    repeated.Replace(L" 33070 ", L" 33071 ");
    ASSERT_NE(good, unknown);
    const CString spoiled[] = {L"garbage {{{", good.Left(good.GetLength() / 2), unknown, repeated,
                               good + L" G 100 0 0 0 0 0 0 0 1 33062 0"};
    for (const CString& text : spoiled)
    {
        WriteLayout(text);
        Recreate();
        ExpectFirstArrangement();
        ExpectEveryFrameInItsPane();
    }
    // The good one still loads.
    WriteLayout(good);
    Recreate();
    EXPECT_EQ(DockingPanes().size(), GroupOf(ID_PANE_FIND_RESULTS_1).size());
}
}
