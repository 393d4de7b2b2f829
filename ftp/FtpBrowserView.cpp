/*
 * Joins a server tree and a file list into one pane and decides which of them answers a command.
 * OnCreate lets the base class make the window, then introduces the halves to each other and adds
 * the toolbar. After that GetTree and GetList are the way to the halves, and their nullptr before
 * the window exists is what the other methods test. OnCmdMsg picks a half by the command's
 * identifier and hands the message on unchanged, so whatever code it carries goes to the same
 * half.
 */
#include "ftp/FtpBrowserView.h"

#include "core/SettingsCatalogue.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "ftp/FtpListView.h"
#include "ftp/FtpServerLender.h"
#include "ftp/FtpSettings.h"
#include "ftp/FtpTreeView.h"
#include "kit/ImageManager.h"

#include "res/FileBrowserRes.h"
#include "res/FtpRes.h"
#include "res/resource.h"

#include <iterator>

IMPLEMENT_DYNCREATE(CFtpBrowserView, CSplitWnd)

BEGIN_MESSAGE_MAP(CFtpBrowserView, CSplitWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

const UINT CFtpBrowserView::kToolBar[13] = {ID_FTP_ADD_SERVER, ID_FTP_CONNECT,     ID_FTP_DISCONNECT,   0,
                                            ID_FILE_NEW,       ID_PANE_ITEM_NEW_FOLDER, ID_BROWSER_DELETE, ID_PANE_ITEM_RENAME,
                                            0,                 ID_BROWSER_COPY_TO, ID_FTP_UPLOAD_HERE,  0,
                                            ID_FAVORITES_ADD};

namespace
{
// The server commands that have no picture of their own show the tree's: Add Server and
// Disconnect a server, Connect a connected server, Upload Files Here an open folder.
void LendTreePictures()
{
    // The image manager is shared, so pictures set for an earlier window are still there; finding
    // one of them is enough to leave.
    CXTPImageManager* images = XTPImageManager();
    if (images->HasIcon(ID_FTP_ADD_SERVER))
        return;
    const COLORREF mask = images->GetMaskColor();
    images->SetMaskColor(RGB(255, 0, 255));
    // A command's place in the array picks its picture in the bitmap: Add Server is at 1, Connect
    // at 2, Upload at 5. Disconnect wants picture 1 as well, and an array has one command for each
    // place, hence the second pass.
    const UINT first[] = {0, ID_FTP_ADD_SERVER, ID_FTP_CONNECT, 0, 0, ID_FTP_UPLOAD_HERE};
    const UINT second[] = {0, ID_FTP_DISCONNECT};
    images->SetIcons(IDB_FTP_TREE, first, static_cast<int>(std::size(first)), CSize(16, 16));
    images->SetIcons(IDB_FTP_TREE, second, static_cast<int>(std::size(second)), CSize(16, 16));
    // Put back, since other users of the shared manager set their own icons with this colour.
    images->SetMaskColor(mask);
}
} // namespace

CFtpBrowserView::CFtpBrowserView()
    : CSplitWnd(RUNTIME_CLASS(CFtpTreeView), RUNTIME_CLASS(CFtpListView), L"FtpBrowser", L"Split")
{
}

CFtpBrowserView::~CFtpBrowserView() = default;

int CFtpBrowserView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CSplitWnd::OnCreate(lpcs) == -1)
        return -1;
    CFtpTreeView* tree = GetTree();
    CFtpListView* list = GetList();
    if (tree && list)
    {
        tree->SetFileList(list);
        list->SetServerTree(tree);
    }
    // Before AddToolBar, so that the pictures are there when the buttons are made.
    LendTreePictures();
    AddToolBar(kToolBar, static_cast<int>(std::size(kToolBar)));
    ShowToolBar(0, ReadSetting(FtpBrowserSettings::ToolBar) != 0);
    return 0;
}

CFtpTreeView* CFtpBrowserView::GetTree() const
{
    // A missing window, a missing pane and a pane of another class all end as nullptr here,
    // because dynamic_cast passes nullptr through.
    auto* view = dynamic_cast<CFtpTreeView*>(m_hWnd ? GetFirstPane() : nullptr);
    return view && view->m_hWnd ? view : nullptr;
}

CFtpListView* CFtpBrowserView::GetList() const
{
    auto* view = dynamic_cast<CFtpListView*>(m_hWnd ? GetSecondPane() : nullptr);
    return view && view->m_hWnd ? view : nullptr;
}

void CFtpBrowserView::LoadSettings()
{
    if (!m_hWnd)
        return;
    ShowToolBar(0, ReadSetting(FtpBrowserSettings::ToolBar) != 0);
    if (CFtpListView* list = GetList())
        list->LoadSettings();
}

void CFtpBrowserView::ReloadServers()
{
    // Without a tree, the store is told directly to drop its records; a lender of another class,
    // or none, is left alone.
    if (CFtpTreeView* tree = m_hWnd ? GetTree() : nullptr)
        tree->ReloadServers();
    else if (auto* lender = dynamic_cast<CFtpServerLender*>(GetFtpConnectionLender()))
        lender->GetStore().Forget();
}

BOOL CFtpBrowserView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CFtpTreeView* tree = GetTree();
    CFtpListView* list = GetList();
    switch (nID)
    {
    case ID_FILE_PROPERTIES:
    case ID_PANE_ITEM_NEW_FOLDER:
    case ID_FTP_UPLOAD_HERE:
    case ID_FTP_CONNECT:
    case ID_FTP_ADD_SERVER:
    case ID_FTP_DISCONNECT:
    case ID_FTP_DISCONNECT_ALL:
    case ID_FILE_NEW:
        // With no tree the answer is FALSE and CSplitWnd is not asked, so these commands have no
        // second taker.
        return tree && tree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    case ID_BROWSER_DELETE:
    case ID_PANE_ITEM_RENAME:
    case ID_FTP_COPY_URL:
        // Both halves can have something selected, so the focus decides whose item is meant.
        if (tree && GetFocus() == tree)
            return tree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        return list && list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    case ID_BROWSER_REFRESH:
    case ID_FAVORITES_ADD:
    case ID_BROWSER_COPY_TO:
    case ID_BROWSER_HIDDEN_FILES:
    case ID_PANE_ITEM_OPEN:
    case ID_PANE_ITEM_OPEN_HEX:
    case ID_VIEW_SMALLICON:
    case ID_VIEW_LARGEICON:
    case ID_VIEW_LIST:
    case ID_VIEW_DETAILS:
        return list && list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    default:
        break;
    }
    return CSplitWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
