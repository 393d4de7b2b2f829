// The command-bar state across a new frame: visibility, rows and order of toolbars, buttons
// the user hid, bars the user changed (controls by runtime class) and the options; files
// that are not the kit's leave the defaults; saving replaces the file whole or not at all.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/CommandBarsState.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"

#include "framework/base/FileFind.h"
#include "framework/base/Handle.h"

using kittest::Find;
using kittest::KitShellTest;

namespace
{
// Changes the command bars of a live shell frame, saves them, remakes the frame and compares what
// comes back, or writes a file by hand and expects the defaults. SaveLayout has to run while the
// frame still exists, and bars, controls and the dock bar must be looked up again after a restart
// because the old ones went with the old frame. Some tests parse or build the file's bytes
// directly, to check what was written or to make a well-formed file that must still be refused.
int CountFiles(const CString& folder)
{
    int count = 0;
    CFileFind finder;
    // FindFile opens the search and FindNextFile loads the current entry, reporting whether
    // another follows; the last entry is thus counted although more is already FALSE. A search
    // that finds nothing gives 0.
    for (BOOL more = finder.FindFile(folder + L"\\*"); more;)
    {
        more = finder.FindNextFile();
        count += finder.IsDots() || finder.IsDirectory() ? 0 : 1;
    }
    return count;
}
}

class KitStateTest : public KitShellTest
{
protected:
    // The frame made again, with its saved state.
    void Restart()
    {
        frame->SaveLayout();
        DestroyFrame();
        MakeFrame();
    }
    // The defaults of the shell, as a new frame without a state file shows them.
    void ExpectDefaults()
    {
        CXTPDockBar* dock = Bars()->GetDockBar();
        // These values are ones the spoiled files would disturb: the valid file hides the Format
        // bar and the Find Next button, and the foreign one describes a customised Standard bar
        // with a single control instead of 8. EXPECT lets the remaining checks run after a
        // failure.
        EXPECT_TRUE(Bar(IDS_KS_FORMAT_BAR)->IsVisible());
        EXPECT_FALSE(Bar(IDS_KS_EXTRAS_BAR)->IsVisible());
        EXPECT_EQ(0, dock->GetBarRow(Bar(IDS_KS_SEARCH_BAR)));
        EXPECT_EQ(1, dock->GetBarRow(Bar(IDS_KS_FORMAT_BAR)));
        EXPECT_FALSE(Bar(IDS_KS_STANDARD_BAR)->IsCustomized());
        EXPECT_EQ(8, Bar(IDS_KS_STANDARD_BAR)->GetControlCount());
        EXPECT_TRUE(Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT)->IsVisible());
    }
};

TEST_F(KitStateTest, HiddenAndMovedBarsHiddenButtonsChangedBarsAndOptionsComeBack)
{
    CXTPToolBar* search = Bar(IDS_KS_SEARCH_BAR);
    Bars()->ShowCommandBar(Bar(IDS_KS_FORMAT_BAR), FALSE);
    Bars()->ShowCommandBar(Bar(IDS_KS_EXTRAS_BAR), TRUE);
    CRect below;
    Bars()->GetDockBar()->GetWindowRect(&below);
    // Puts the target under the present rows: a dock bar from 100 to 150 gives 160 to 210, clear
    // of the bars already there.
    below.OffsetRect(0, below.Height() + 10);
    ASSERT_TRUE(Bars()->DockCommandBar(search, &below));
    Find(search, ID_KS_FIND_NEXT)->SetHideFlag(xtpHideCustomize, TRUE);
    // The user drags the documents list and Extra One onto the Standard bar.
    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR);
    ASSERT_TRUE(Bars()->DropControl(Find(extras, ID_KS_DOCLIST), Bar(IDS_KS_STANDARD_BAR), 0, TRUE));
    ASSERT_TRUE(Bars()->DropControl(Find(extras, ID_KS_EXTRA1), Bar(IDS_KS_STANDARD_BAR), -1, FALSE));
    Bars()->GetCommandBarsOptions()->bAlwaysShowFullMenus = FALSE;
    Bars()->GetCommandBarsOptions()->AddHiddenCommand(ID_KS_UNDO);
    const int dockedRows = Bars()->GetDockBar()->GetBarRow(search);

    Restart();

    EXPECT_FALSE(Bar(IDS_KS_FORMAT_BAR)->IsVisible());
    EXPECT_TRUE(Bar(IDS_KS_EXTRAS_BAR)->IsVisible());
    EXPECT_EQ(dockedRows, Bars()->GetDockBar()->GetBarRow(Bar(IDS_KS_SEARCH_BAR)));
    // The Search bar starts in row 0; without this, a drop that moved nothing would pass the
    // comparison above.
    EXPECT_GT(dockedRows, 0);
    EXPECT_FALSE(Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT)->IsVisible());
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    EXPECT_TRUE(standard->IsCustomized());
    CXTPControl* list = standard->GetControl(0);
    // The id alone would also fit a plain control; the class shows that the list was made again as
    // its own kind.
    EXPECT_EQ(RUNTIME_CLASS(CKitShellDocList), list->GetRuntimeClass());
    EXPECT_NE(nullptr, Find(standard, ID_KS_EXTRA1));
    EXPECT_EQ(nullptr, Find(Bar(IDS_KS_EXTRAS_BAR), ID_KS_EXTRA1)); // moved, not copied
    EXPECT_FALSE(Bars()->GetCommandBarsOptions()->bAlwaysShowFullMenus);
    EXPECT_TRUE(Bars()->GetCommandBarsOptions()->IsHiddenCommand(ID_KS_UNDO));
    // Short menus leave the hidden command out.
    CXTPCommandBar* edit = kittest::MenuPopup(Bars(), L"&Edit");
    kittest::OpenMenu(frame, edit);
    EXPECT_EQ(0xFFFFFFFF, kittest::ItemState(edit, ID_KS_UNDO));
    EXPECT_NE(0xFFFFFFFF, kittest::ItemState(edit, ID_KS_CUT));
}

TEST_F(KitStateTest, PlaceholderItemsAreNeverSaved)
{
    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR);
    Bars()->ShowCommandBar(extras, TRUE);
    ASSERT_TRUE(Bars()->DropControl(Find(extras, ID_KS_EXTRA2), extras, 0, FALSE)); // changes the bar
    // The placeholder must be on the live bar at the time of saving, or its absence from the file
    // would prove nothing.
    ASSERT_NE(nullptr, Find(extras, ID_KS_DOCLIST_ITEM));
    frame->SaveLayout();
    std::string bytes = qvtest::ReadBytes(app->StateFile());
    CXTPCommandBarsState state;
    ASSERT_TRUE(ParseBarState(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), state));
    BOOL sawList = FALSE;
    for (const CXTPBarState& bar : state.bars)
        for (const CXTPControlState& control : bar.controls)
        {
            EXPECT_NE(static_cast<UINT>(ID_KS_DOCLIST_ITEM), control.nId);
            sawList = sawList || control.nId == ID_KS_DOCLIST;
        }
    // Guards against a file without saved controls, for which the loop would pass with nothing
    // compared.
    EXPECT_TRUE(sawList);
}

TEST_F(KitStateTest, LoadingAgainDuplicatesNothing)
{
    Bars()->ShowCommandBar(Bar(IDS_KS_EXTRAS_BAR), TRUE);
    ASSERT_TRUE(Bars()->DropControl(Find(Bar(IDS_KS_EXTRAS_BAR), ID_KS_EXTRA1), Bar(IDS_KS_STANDARD_BAR), -1, TRUE));
    frame->SaveLayout();
    const int standardCount = Bar(IDS_KS_STANDARD_BAR)->GetControlCount();
    const int bands = static_cast<int>(Bars()->GetDockBar()->GetLayout().size());
    // Both loads meet bars that are already in the saved state, so a load that added controls or
    // bands instead of replacing them would raise the counts.
    EXPECT_TRUE(Bars()->LoadBarState(CKitShellFrame::kBarsSection));
    EXPECT_TRUE(Bars()->LoadBarState(CKitShellFrame::kBarsSection));
    EXPECT_EQ(standardCount, Bar(IDS_KS_STANDARD_BAR)->GetControlCount());
    EXPECT_EQ(bands, static_cast<int>(Bars()->GetDockBar()->GetLayout().size()));
    EXPECT_EQ(5, Bars()->GetCount()); // the menu bar and four toolbars, no more
}

TEST_F(KitStateTest, FilesThatAreNotTheKitsLeaveTheDefaults)
{
    // A valid file to spoil, and one that names a class that is no control.
    Bars()->ShowCommandBar(Bar(IDS_KS_FORMAT_BAR), FALSE);
    Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT)->SetHideFlag(xtpHideCustomize, TRUE);
    frame->SaveLayout();
    const std::string valid = qvtest::ReadBytes(app->StateFile());
    ASSERT_GT(valid.size(), 40u);
    // Well formed and under the right profile name, so the class name is the ground for refusing
    // it.
    CXTPCommandBarsState foreign;
    foreign.strProfileName = CKitShellFrame::kBarsSection;
    CXTPBarState bar;
    bar.nBarId = IDS_KS_STANDARD_BAR;
    bar.bCustomized = TRUE;
    CXTPControlState control;
    control.className = "CKitShellDoc";
    control.nId = ID_KS_CUT;
    bar.controls.push_back(control);
    foreign.bars.push_back(bar);
    std::vector<BYTE> foreignBytes = SerializeBarState(foreign);
    CXTPCommandBarsState otherProfile = foreign;
    // With no bars left, the profile name alone is there to be refused.
    otherProfile.bars.clear();
    otherProfile.strProfileName = L"SomethingElse";
    std::vector<BYTE> otherBytes = SerializeBarState(otherProfile);

    std::string flipped = valid;
    // One bit changes and the length does not, so the damage can be noticed only from the content.
    flipped[flipped.size() / 2] ^= 0x40;
    const std::string cases[] = {
        std::string(),
        "not a state file at all",
        valid.substr(0, valid.size() - 7),
        flipped,
        std::string(foreignBytes.begin(), foreignBytes.end()),
        std::string(otherBytes.begin(), otherBytes.end()),
    };
    // The frame goes first, so that each MakeFrame in the loop starts up from the file just
    // written.
    DestroyFrame();
    for (const std::string& content : cases)
    {
        SCOPED_TRACE(testing::Message() << "file of " << content.size() << " bytes");
        ASSERT_TRUE(qvtest::WriteBytes(app->StateFile(), content));
        MakeFrame();
        ExpectDefaults();
        EXPECT_FALSE(Bars()->LoadBarState(CKitShellFrame::kBarsSection));
        DestroyFrame();
    }
    MakeFrame();
}

TEST_F(KitStateTest, AProgramValueUnderCommandBarsSurvives)
{
    // Zero is stored and 1 is the default on reading, so a lost value would show as 1.
    ASSERT_TRUE(app->WriteProfileInt(L"CommandBars", L"FileBrowser", 0));
    Restart();
    EXPECT_EQ(0u, app->GetProfileInt(L"CommandBars", L"FileBrowser", 1));
    EXPECT_TRUE(Bars()->SaveOptions(CKitShellFrame::kOptionsSection));
    EXPECT_EQ(0u, app->GetProfileInt(L"CommandBars", L"FileBrowser", 1));
}

TEST_F(KitStateTest, AFailedSaveLeavesTheOldFileAndNoStrayFile)
{
    frame->SaveLayout();
    const std::string before = qvtest::ReadBytes(app->StateFile());
    const int files = CountFiles(app->Dir().Path());
    // Makes the new state differ from the saved one, so that comparing the bytes can tell whether
    // the file was replaced.
    Bars()->ShowCommandBar(Bar(IDS_KS_STANDARD_BAR), FALSE);
    {
        // Held open without sharing, the file cannot be replaced.
        CFileHandle hold(::CreateFileW(app->StateFile(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(hold);
        EXPECT_FALSE(Bars()->SaveBarState(CKitShellFrame::kBarsSection));
    }
    EXPECT_EQ(before, qvtest::ReadBytes(app->StateFile()));
    EXPECT_EQ(files, CountFiles(app->Dir().Path()));
    // The same call succeeds once the handle is closed, which ties the earlier failure to the held
    // file.
    EXPECT_TRUE(Bars()->SaveBarState(CKitShellFrame::kBarsSection));
    EXPECT_NE(before, qvtest::ReadBytes(app->StateFile()));
}
