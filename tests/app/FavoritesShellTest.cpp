// The favorites and recent files in the shell: documents recorded as they get paths, the
// command-bar lists built from the trees, the frame's favorites commands, and the quick
// view that previews a file picked in a tree.
#include "AppTestSupport.h"

#include "app/FavoriteLists.h"
#include "app/FrameOptionsHost.h"
#include "core/RegKeyEx.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/win/CmdUI.h"
#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"
#include "options/ConfigPropertySheet.h"
#include "panes/FavoritesView.h"
#include "panes/QuickViewDoc.h"
#include "panes/RecentsView.h"
#include "res/OptionsRes.h"
#include "res/resource.h"

namespace apptest
{
namespace
{
// Keeps the enabled state in a field instead of applying it to a menu item or button, so a test
// can send a command's update to a target and read the answer back.
class StateCmdUI : public CCmdUI
{
public:
    // Starts as TRUE, so a command counts as disabled only if its update ends in Enable(FALSE).
    BOOL enabled = TRUE;
    void Enable(BOOL bOn = TRUE) override { enabled = bOn; }
};

// Fixture for the favorites and recents tests. Its helpers look at the same data from three sides:
// the registry values below the test's own key, the controls a list builds when its bar is laid
// out, and the panes held by the frame.
class FavoritesShellTest : public ShellTest
{
protected:
    CXTPCommandBars* Bars() const { return Frame()->GetCommandBars(); }
    CFavoritesView& Favorites() const { return Frame()->GetPanes().GetFavorites(); }
    CRecentsView& Recents() const { return Frame()->GetPanes().GetRecentFiles(); }
    // Lists the value names of one key only, so files under "Recent\Binary Files" do not turn up
    // under "Recent". The names are sorted because registry enumeration promises no order;
    // expected lists must be sorted too. A key that cannot be opened gives an empty list.
    std::vector<CString> ValueNames(const wchar_t* sub) const
    {
        std::vector<CString> names;
        CRegKeyEx key;
        if (key.Open(HKEY_CURRENT_USER, reg / sub, KEY_READ) == ERROR_SUCCESS)
            key.EnumValues(names);
        std::sort(names.begin(), names.end());
        return names;
    }
    // A popup bar holding one list; the visible controls after its layout.
    std::vector<CXTPControl*> ListItems(CXTPControlFavoriteList* list, CXTPPopupBar*& bar)
    {
        // The bar goes back to the caller through the reference, and the caller releases it with
        // InternalRelease. The returned controls belong to that bar, so they are for use before
        // the release.
        bar = CXTPPopupBar::CreatePopupBar(Bars());
        bar->GetControls()->Add(list, list->GetID());
        // The layout makes the list add its items as further controls after itself. The list's own
        // control is then hidden, which is why the loop below keeps only the visible ones.
        bar->RecalcLayout();
        std::vector<CXTPControl*> items;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            if (bar->GetControl(i)->IsVisible())
                items.push_back(bar->GetControl(i));
        return items;
    }
    static std::vector<CString> CaptionsOf(const std::vector<CXTPControl*>& items)
    {
        std::vector<CString> captions;
        for (CXTPControl* item : items)
            captions.push_back(item->GetCaption());
        return captions;
    }
    CQuickViewDoc* OpenQuickView()
    {
        // A null path opens the quick view without a file. The cast gives null if opening fails or
        // yields another type, so callers check the result before using it.
        return dynamic_cast<CQuickViewDoc*>(app.m_pQuickViewDocTemplate->OpenDocumentFile(nullptr));
    }
    BOOL Enabled(CDocument* doc, UINT nId)
    {
        StateCmdUI state;
        state.m_nID = nId;
        state.DoUpdate(doc, FALSE);
        return state.enabled;
    }
};
}

TEST_F(FavoritesShellTest, OpenedDocumentsAreRecordedTextAndBinaryApart)
{
    const CString text = MakeFile(L"a.txt", "alpha\r\n");
    // The explicit length of 4 keeps the trailing zero byte; built from the literal alone, the
    // string would stop after three bytes.
    const CString data = MakeFile(L"b.bin", std::string("\x01\x02\x03\x00", 4));
    ASSERT_NE(nullptr, app.OpenDocumentFile(text));
    ASSERT_NE(nullptr, app.OpenDocumentFileAsBinary(data));
    EXPECT_EQ(std::vector<CString>({text}), ValueNames(L"Recent"));
    EXPECT_EQ(std::vector<CString>({data}), ValueNames(L"Recent\\Binary Files"));
    // The recents tree has no window at this point, so the files were recorded in the registry
    // without one.
    EXPECT_EQ(nullptr, Recents().m_hWnd);

    // The File menu's list: the Binary Files folder, then the text file.
    CXTPPopupBar* bar = nullptr;
    std::vector<CXTPControl*> items = ListItems(new CXTPControlRecentFileListEx, bar);
    EXPECT_EQ(std::vector<CString>({L"Binary Files", L"a.txt"}), CaptionsOf(items));
    ASSERT_EQ(2u, items.size());
    auto* popup = dynamic_cast<CXTPControlPopupFavorites*>(items[0]);
    ASSERT_NE(nullptr, popup);
    // The submenu fills itself only when it is laid out. Control 0 is its list and control 1 the
    // single binary file, hence the count of 2.
    popup->GetCommandBar()->RecalcLayout();
    CXTPCommandBar* inner = popup->GetCommandBar();
    ASSERT_EQ(2, inner->GetControlCount());
    auto* binary = dynamic_cast<CXTPControlFavoriteItem*>(inner->GetControl(1));
    ASSERT_NE(nullptr, binary);
    EXPECT_EQ(CXTPControlFavoriteItem::OpenBinary, binary->m_nKind);
    EXPECT_EQ(data, binary->GetTooltip());
    EXPECT_EQ(CXTPControlFavoriteItem::OpenText, dynamic_cast<CXTPControlFavoriteItem*>(items[1])->m_nKind);
    bar->InternalRelease();
}

TEST_F(FavoritesShellTest, FavoritesListsStartWithTheFixedItemsAlsoInSubfolders)
{
    CXTPPopupBar* bar = nullptr;
    std::vector<CXTPControl*> items = ListItems(new CXTPControlFavoriteList, bar);
    // Their access keys are free in the Favorites menu; the tooltips on the Favorites Bar go
    // without them.
    EXPECT_EQ(std::vector<CString>({L"Add File &Here", L"O&pen All Favorites"}), CaptionsOf(items));
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(L"Add File Here", items[0]->GetTooltip());
    EXPECT_EQ(L"Open All Favorites", items[1]->GetTooltip());
    // Released here because the next ListItems call overwrites the pointer.
    bar->InternalRelease();

    Favorites().AddFolder(L"Sub", Favorites().GetRootItem(), TRUE);
    items = ListItems(new CXTPControlFavoriteList, bar);
    ASSERT_EQ(3u, items.size());
    CXTPCommandBar* sub = items[2]->GetCommandBar();
    ASSERT_NE(nullptr, sub);
    sub->RecalcLayout();
    // The list's own control plus the two fixed items make 3; the new folder holds no files yet.
    ASSERT_EQ(3, sub->GetControlCount());
    auto* addHere = dynamic_cast<CXTPControlFavoriteItem*>(sub->GetControl(1));
    ASSERT_NE(nullptr, addHere);
    EXPECT_EQ(CXTPControlFavoriteItem::AddFileHere, addHere->m_nKind);
    EXPECT_EQ(L"Favorites\\Sub", addHere->m_strFolderKeyPath);

    // In customise mode only the placeholder shows.
    CXTPControl* placeholder = bar->GetControl(0);
    // Customise mode needs to be on only during the layout: the visibility it sets is still there
    // to be read after the mode is switched off.
    Bars()->SetCustomizeMode(TRUE);
    bar->RecalcLayout();
    Bars()->SetCustomizeMode(FALSE);
    std::vector<CXTPControl*> visible;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        if (bar->GetControl(i)->IsVisible())
            visible.push_back(bar->GetControl(i));
    EXPECT_EQ(std::vector<CXTPControl*>({placeholder}), visible);
    bar->InternalRelease();
}

TEST_F(FavoritesShellTest, AddToFavoritesAddsTheActiveDocumentAndUpdatesAVisibleFavoritesBar)
{
    CXTPToolBar* favoritesBar = Bars()->GetToolBar(IDS_BAR_FAVORITES);
    ASSERT_NE(nullptr, favoritesBar);
    EXPECT_TRUE(favoritesBar->IsKindOf(RUNTIME_CLASS(CXTPToolBarFavorites)));
    Bars()->ShowCommandBar(favoritesBar, TRUE);
    // Counted once the bar is shown. The new favorite is appended, so the old count is also its
    // index.
    const int before = favoritesBar->GetControlCount();

    const CString path = MakeFile(L"fav.txt", "x\r\n");
    ASSERT_NE(nullptr, app.OpenDocumentFile(path));
    // SendMessage returns only after the command has been handled, so the key and the bar can be
    // checked without pumping messages.
    Frame()->SendMessage(WM_COMMAND, ID_FAVORITES_ADD, 0);
    EXPECT_EQ(std::vector<CString>({path}), ValueNames(L"Favorites"));
    // The bar shows the new favorite at once.
    ASSERT_EQ(before + 1, favoritesBar->GetControlCount());
    EXPECT_EQ(L"fav.txt", favoritesBar->GetControl(before)->GetCaption());
}

TEST_F(FavoritesShellTest, ApplyOnTheGeneralPageTrimsTheRecentFilesToTheNewMaximum)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt", L"4.txt"})
        ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(name, "text\r\n")));
    // The four files were recorded before this window existed; creating it now gives Apply a live
    // tree to trim along with the key.
    ASSERT_TRUE(Recents().CreateTree(Frame()));
    ASSERT_EQ(4u, ValueNames(L"Recent").size());

    // The options sheet over the program's own host, as Tools > Options runs it.
    CFrameOptionsHost host(Frame());
    // Declared before the sheet, so the host stays in place until the sheet has been destroyed.
    COptionsHostScope scope(&host);
    CConfigPropertySheet sheet(FALSE, Frame());
    ASSERT_TRUE(sheet.Create());
    ::SetDlgItemTextW(sheet.m_pageGeneral.m_hWnd, IDC_GEN_MAX_RECENT, L"2");
    EXPECT_TRUE(sheet.SendMessage(PSM_APPLY));
    sheet.DestroyWindow();

    // The tree and its key keep the same two files (the tree shows the Binary Files folder
    // first).
    std::vector<CString> shown;
    for (HTREEITEM item = Recents().GetChildItem(Recents().GetRootItem()); item; item = Recents().GetNextSiblingItem(item))
        if (item != Recents().GetBinaryFolder())
            shown.push_back(Recents().GetFavoriteData(item)->strPath);
    // Sorted to match ValueNames. The comparison therefore checks that tree and key hold the same
    // files, not their order or which two of the four remain.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(2u, shown.size());
    EXPECT_EQ(ValueNames(L"Recent"), shown);
}

TEST_F(FavoritesShellTest, TheQuickViewShowsAFileReadOnlyAndForgetsTheLastOne)
{
    CQuickViewDoc* quickView = OpenQuickView();
    ASSERT_NE(nullptr, quickView);
    EXPECT_EQ(L"Quick View", quickView->GetTitle());

    const CString a = MakeFile(L"a.txt", "alpha\r\n");
    const CString b = MakeFile(L"b.txt", "beta\r\n");
    quickView->ShowFile(a);
    quickView->ShowFile(b);
    EXPECT_EQ(L"b.txt", quickView->GetTitle());
    EXPECT_EQ(b, quickView->GetPathName());
    CCrystalTextBuffer* buffer = quickView->GetTextBuffer();
    auto firstLine = [&] { return CString(buffer->GetLineText(0), buffer->GetLineLength(0)); };
    EXPECT_EQ(L"beta", firstLine());
    // Replacing a.txt by b.txt leaves no undo step, so undo cannot bring the earlier file's text
    // back.
    EXPECT_FALSE(buffer->CanUndo());
    int endLine = 0, endChar = 0;
    // The read-only buffer refuses the insertion by returning FALSE, and the next check confirms
    // that the line is unchanged.
    EXPECT_FALSE(buffer->InsertText(nullptr, 0, 0, L"typed", endLine, endChar));
    EXPECT_EQ(L"beta", firstLine());
    for (UINT nId : {static_cast<UINT>(ID_FILE_SAVE), static_cast<UINT>(ID_FILE_SAVE_AS), static_cast<UINT>(ID_FILE_SAVE_FTP)})
        EXPECT_FALSE(Enabled(quickView, nId)) << nId;
    EXPECT_EQ(2, static_cast<CChildFrame*>(quickView->GetViews().front()->GetParentFrame())->GetStateIcon());
    // Previewing a file does not record it as recent, unlike opening it.
    EXPECT_TRUE(ValueNames(L"Recent").empty());

    // A missing file: an empty read-only "Quick View", without a message.
    quickView->ShowFile(dir / L"missing.txt");
    EXPECT_EQ(L"Quick View", quickView->GetTitle());
    EXPECT_TRUE(quickView->GetPathName().IsEmpty());
    // An empty buffer still counts one line.
    EXPECT_EQ(1, quickView->GetTextBuffer()->GetLineCount());
    EXPECT_TRUE(quickView->GetTextBuffer()->IsReadOnly());
}

TEST_F(FavoritesShellTest, SelectingAFavoritePreviewsItOnlyWhileTheQuickViewIsActive)
{
    const CString a = MakeFile(L"a.txt", "alpha\r\n");
    CFavoritesView& favorites = Favorites();
    ASSERT_TRUE(favorites.CreateTree(Frame()));
    HTREEITEM item = favorites.AddFile(a, favorites.GetRootItem(), TRUE);
    CQuickViewDoc* quickView = OpenQuickView();
    ASSERT_NE(nullptr, quickView);

    // Opening another document takes the activation from the quick view, so the selection that
    // follows must leave its title alone.
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"other.txt", "o\r\n")));
    favorites.SelectItem(item);
    EXPECT_EQ(L"Quick View", quickView->GetTitle());

    // Moves the selection away first: selecting the item that is already selected would be no
    // change, and so would trigger no preview.
    favorites.SelectItem(favorites.GetRootItem());
    Frame()->MDIActivate(quickView->GetViews().front()->GetParentFrame());
    favorites.SelectItem(item);
    EXPECT_EQ(L"a.txt", quickView->GetTitle());
}
}
