// The multiple-clipboards pane: what it keeps of the clipboard (every text, its own puts
// never), the "MaxClipboards" limit, the previews, the viewer chain, and the ways a record
// goes back: Paste Next Clipboard cycling with one undo step per press (also in column
// mode), Paste, Paste And Delete, Select, the hexadecimal view, and no view at all.
#include "InsertPanesTestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/win/WndMsgMap.h"
#include "panes/ClipboardsView.h"
#include "res/ClipboardsPaneRes.h"

#include <memory>

namespace
{
// A window of the viewer chain that records what reaches it.
class ChainRecorder : public CWnd
{
public:
    int draws = 0;
    // The window leaving the chain and the one after it, as WM_CHANGECBCHAIN carries them.
    std::vector<std::pair<HWND, HWND>> chainChanges;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts only and passes nothing on, as the tests look at what reaches this one window.
        if (message == WM_DRAWCLIPBOARD)
            ++draws;
        if (message == WM_CHANGECBCHAIN)
            chainChanges.emplace_back(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Opens up the stored next viewer, and runs commands and selections through the same messages as
// the user's actions.
class TestClipboardsView : public CClipboardsView
{
public:
    using CClipboardsView::m_hNextViewer;
    void Command(UINT id) { SendMessage(WM_COMMAND, id, 0); }
    void Select(std::initializer_list<int> rows)
    {
        // Index -1 addresses all rows of a multiple-selection list, so the old selection never
        // mixes with the new one. An empty list of rows just clears it.
        GetListBox().SetSel(-1, FALSE);
        for (int row : rows)
            GetListBox().SetSel(row, TRUE);
    }
};

class ClipboardsViewTest : public insertpanetest::InsertPaneTest
{
protected:
    void SetUp() override
    {
        InsertPaneTest::SetUp();
        if (HasFatalFailure())
            return;
        MakePane();
    }
    void TearDown() override
    {
        // The pane goes first, while the frame that is its parent still exists.
        pane.reset();
        InsertPaneTest::TearDown();
    }
    void MakePane()
    {
        // Joining the chain stores what the clipboard holds: the pane starts with nothing.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::CloseClipboard();
        pane = std::make_unique<TestClipboardsView>();
        ASSERT_TRUE(pane->Create(frame, 0, WS_CHILD | WS_VISIBLE));
        pane->MoveWindow(0, 0, 300, 400);
    }
    // Written while the pane already exists: the tests rely on a new limit taking effect at the
    // next copy without making the pane again.
    void SetMax(DWORD max)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, reg.Path()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"MaxClipboards", max));
    }
    std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        for (int i = 0; i < pane->GetRecordCount(); ++i)
            texts.push_back(pane->GetRecordText(i));
        return texts;
    }
    std::vector<CString> Captions() const
    {
        std::vector<CString> captions;
        for (int i = 0; i < pane->GetRecordCount(); ++i)
            captions.push_back(pane->GetRecordCaption(i));
        return captions;
    }
    void CopyAll(std::initializer_list<const wchar_t*> texts)
    {
        for (const wchar_t* text : texts)
            Copy(text);
    }

    std::unique_ptr<TestClipboardsView> pane;
};

using Strings = std::vector<CString>;
}

TEST(ClipboardRecordTest, PreviewsShowThreeLinesThenDotsAndTabsAsSpaces)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* preview;
    } cases[] = {
        {L"one", L"one"},
        {L"a\r\nb\r\nc", L"a\r\nb\r\nc"},
        {L"a\r\nb\r\nc\r\nd\r\ne", L"a\r\nb\r\nc\r\n..."},
        // exactly three lines ending with a break still show the dots
        {L"a\r\nb\r\nc\r\n", L"a\r\nb\r\nc\r\n..."},
        // LF-only line ends get CR LF before the dots
        {L"a\nb\nc\nd", L"a\nb\nc\n\r\n..."},
        {L"\tx\ty", L"    x    y"},
        {L"\t1\n2\n3\n\t4", L"    1\n2\n3\n\r\n..."},
    };
    // A tab becomes four spaces and does not run to a tab stop, so "x" and "y" always stand four
    // apart.
    for (const auto& row : cases)
        EXPECT_EQ(CString(row.preview), CClipboardRecord::MakePreview(row.text)) << row.text;
    CClipboardRecord record(L"x\ty");
    EXPECT_EQ(CString(L"x    y"), record.GetPreviewText());
    EXPECT_TRUE(record.GetItem(0)->IsBold());
    EXPECT_EQ(0, record.GetItem(0)->GetIconIndex());
    EXPECT_EQ(LoadStringById(IDS_CLIPBOARD_CAPTION), record.GetItem(0)->GetValue());
}

TEST_F(ClipboardsViewTest, TheTextOnTheClipboardWhenThePaneIsMadeIsTheFirstRecord)
{
    pane.reset();
    Copy(L"before");
    // Made by hand because MakePane empties the clipboard, which would remove the very text this
    // test is about.
    pane = std::make_unique<TestClipboardsView>();
    ASSERT_TRUE(pane->Create(frame, 0, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(Strings({L"before"}), Texts());
}

TEST_F(ClipboardsViewTest, EveryCopiedTextIsKeptOldestFirstAlsoTwiceTheSame)
{
    CopyAll({L"alpha", L"beta", L"beta"});
    EXPECT_EQ(Strings({L"alpha", L"beta", L"beta"}), Texts());
    EXPECT_EQ(Strings({L"Clipboard 1", L"Clipboard 2", L"Clipboard 3"}), Captions());
}

TEST_F(ClipboardsViewTest, MaxClipboardsKeepsTheNewestAndNeverRemovesMoreThanThereAre)
{
    SetMax(3);
    CopyAll({L"1", L"2", L"3", L"4", L"5"});
    // The two oldest go and the captions are numbered again from 1, so a caption gives a record's
    // place and not its identity.
    EXPECT_EQ(Strings({L"3", L"4", L"5"}), Texts());
    EXPECT_EQ(Strings({L"Clipboard 1", L"Clipboard 2", L"Clipboard 3"}), Captions());

    // The second value is stored as a large unsigned number and means -5 when read as signed. With
    // one new record and a limit of -5 the surplus works out as 1 + 5 = 6, more than there is to
    // remove.
    for (DWORD max : {DWORD(0), static_cast<DWORD>(-5)})
    {
        SetMax(max);
        Copy(L"6");
        EXPECT_TRUE(Texts().empty()) << static_cast<int>(max);
    }
}

TEST_F(ClipboardsViewTest, TheViewerChainIsServedAndMended)
{
    // A viewer that joined before the pane comes after it in the chain.
    pane.reset();
    ChainRecorder recorder;
    ASSERT_TRUE(recorder.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    // The handle returned is the viewer that was first until now. It comes after the recorder in
    // the chain, and is used below to mend it.
    const HWND before = ::SetClipboardViewer(recorder.m_hWnd);
    MakePane();
    ASSERT_EQ(recorder.m_hWnd, pane->m_hNextViewer);
    // Taken only now, because joining the chain and emptying the clipboard can already have sent
    // draw messages to the recorder.
    const int draws = recorder.draws;
    Copy(L"text");
    EXPECT_EQ(draws + 1, recorder.draws);
    EXPECT_EQ(Strings({L"text"}), Texts());

    // A window further down is reported on; the next viewer itself is taken out here.
    const HWND other = reinterpret_cast<HWND>(0x1234);
    // The invented handle is only compared and passed along, so it need not belong to a window.
    pane->SendMessage(WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(other), 0);
    ASSERT_EQ(1u, recorder.chainChanges.size());
    EXPECT_EQ(other, recorder.chainChanges[0].first);
    // The leaving window is the pane's own next viewer, so the pane stores the window after it and
    // forwards nothing; the recorder's count stays at 1.
    pane->SendMessage(WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(recorder.m_hWnd), reinterpret_cast<LPARAM>(before));
    EXPECT_EQ(1u, recorder.chainChanges.size());
    EXPECT_EQ(before, pane->m_hNextViewer);
    // The messages above were sent by hand and did not change the system's chain, so the recorder
    // must still be taken out of it before its window is destroyed.
    pane.reset();
    ::ChangeClipboardChain(recorder.m_hWnd, before);
    recorder.DestroyWindow();
}

TEST_F(ClipboardsViewTest, PasteNextCyclesThroughTheRecordsOneUndoStepPerPress)
{
    ASSERT_NE(nullptr, OpenText("[x]"));
    CopyAll({L"one", L"two\r\nlines"});
    // The "x" between the brackets is selected; the brackets show that each paste replaces exactly
    // this stretch.
    host.view->SetSelectionRange(CPoint(1, 0), CPoint(2, 0));
    host.view->SetCaretTextPos(CPoint(2, 0));

    pane->PasteNextClipboard();
    EXPECT_EQ(L"[one]", Text()) << "no row selected: the oldest, in place of the selection";
    EXPECT_EQ(std::vector<int>({0}), pane->GetSelectedRows());
    CPoint start, end;
    // The pasted text stays selected, here columns 1 to 4. This is what lets the next press
    // replace it with the following record in place of adding to it.
    host.view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(1, 0), start);
    EXPECT_EQ(CPoint(4, 0), end);

    pane->PasteNextClipboard();
    EXPECT_EQ(L"[two\nlines]", Text());
    pane->PasteNextClipboard();
    EXPECT_EQ(L"[one]", Text()) << "after the last record the oldest again";
    EXPECT_EQ(std::vector<int>({0}), pane->GetSelectedRows());

    // Pasting leaves the text on the clipboard without a new record.
    EXPECT_EQ(CString(L"one"), ClipboardText());
    EXPECT_EQ(2, pane->GetRecordCount());

    // Three presses take three steps back, each returning the record shown before, down to the
    // original text.
    Undo();
    EXPECT_EQ(L"[two\nlines]", Text());
    Undo();
    EXPECT_EQ(L"[one]", Text());
    Undo();
    EXPECT_EQ(L"[x]", Text());
}

TEST_F(ClipboardsViewTest, PasteNextInColumnModeSelectsAsWideAsTheWidestLine)
{
    ASSERT_NE(nullptr, OpenText("ab\r\ncd\r\n"));
    Copy(L"a\r\nbcde");
    host.view->SetColumnMode(TRUE);
    host.view->SetSelectionRange(CPoint(0, 0), CPoint(0, 0));
    host.view->SetCaretTextPos(CPoint(0, 0));
    pane->PasteNextClipboard();
    CPoint start, end;
    host.view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_EQ(1, end.y);
    EXPECT_EQ(host.view->GetLineLength(1, TRUE), end.x);
    EXPECT_GE(end.x, 4);
}

TEST_F(ClipboardsViewTest, PasteSelectAndDeleteCommandsActOnTheSelectedRows)
{
    ASSERT_NE(nullptr, OpenText(""));
    CopyAll({L"a", L"b", L"c"});

    pane->Select({0, 2});
    pane->Command(ID_CLIPBOARD_PASTE);
    EXPECT_EQ(L"ac", Text()) << "in row order, each after the one before";
    EXPECT_EQ(3, pane->GetRecordCount());

    pane->Select({1});
    pane->Command(ID_CLIPBOARD_SELECT);
    EXPECT_EQ(CString(L"b"), ClipboardText());
    // Lets clipboard messages still under way arrive before the records are counted.
    Pump();
    EXPECT_EQ(3, pane->GetRecordCount()) << "the pane's own put is no new record";
    // A repeated notice about the same content must be recognised as the pane's own as well, so
    // the mark cannot be used up by the first one.
    pane->SendMessage(WM_DRAWCLIPBOARD);
    EXPECT_EQ(3, pane->GetRecordCount()) << "not even when the news of it comes late";

    pane->Select({0, 1});
    pane->Command(ID_CLIPBOARD_PASTE_AND_DELETE);
    // "a" and "b" follow the "ac" already there. Both rows are then removed, and the remaining "c"
    // moves up to become Clipboard 1.
    EXPECT_EQ(L"acab", Text());
    EXPECT_EQ(Strings({L"c"}), Texts());
    EXPECT_EQ(Strings({L"Clipboard 1"}), Captions());

    pane->Select({});
    pane->Command(ID_CLIPBOARD_DELETE);
    EXPECT_EQ(1, pane->GetRecordCount()) << "nothing selected, nothing deleted";
}

TEST_F(ClipboardsViewTest, WithoutATextViewTheHexViewGetsTheTextOrNothingHappens)
{
    CopyAll({L"AB", L"CD"});
    // No view can take the text, yet the cycle still advances to row 0, so the press after it goes
    // on with the second record.
    pane->PasteNextClipboard();
    EXPECT_EQ(std::vector<int>({0}), pane->GetSelectedRows()) << "only the selection moves";
    EXPECT_TRUE(host.hexInserts.empty());

    host.hexActive = true;
    pane->PasteNextClipboard();
    EXPECT_EQ(Strings({L"CD"}), host.hexInserts);
    EXPECT_EQ(CString(L"CD"), ClipboardText()) << "the clipboard is not touched for the hexadecimal view";
}
