// Mark colours: assignment order, the stored table, and the "Mark Colors" dialog.
#include "ResultTestSupport.h"

#include "core/RegKeyEx.h"
#include "res/resource.h"

#include <functional>

using resulttest::ResultPaneTest;

namespace
{
// Lets a test work the modal dialog without a user. DoModal creates the dialog, OnInitDialog hands
// control to the test's callback, and the callback posts the command that closes the dialog again.
// The colour chooser is replaced by a fixed answer.
class DrivenColors : public CConfigFindMarkColorsDlg
{
public:
    using CConfigFindMarkColorsDlg::CConfigFindMarkColorsDlg;
    // Runs inside OnInitDialog. It has to post IDOK or IDCANCEL, because nothing else here ends
    // the modal loop. When left empty it is skipped.
    std::function<void(DrivenColors&)> onInit;
    COLORREF picked = 0;
    BOOL OnInitDialog() override
    {
        // The base class runs first, so the list and its rows are in place when the callback reads
        // and changes them.
        const BOOL result = CConfigFindMarkColorsDlg::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
    // Answers as if the user had confirmed the colour in picked. The colour offered as a start
    // value is ignored.
    BOOL PickColor(COLORREF, COLORREF& chosen) override
    {
        chosen = picked;
        return TRUE;
    }
    CListCtrl& List() { return m_list; }
    void ClickRow(int row)
    {
        CRect rect;
        // The label rectangle leaves out the check box, which stands to its left. A point 4 pixels
        // inside it therefore counts as a click on the text and not on the tick.
        m_list.GetItemRect(row, &rect, LVIR_LABEL);
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = m_list.m_hWnd;
        click.hdr.idFrom = IDC_MARK_COLORS_LIST;
        click.hdr.code = NM_CLICK;
        click.iItem = row;
        click.ptAction = CPoint(rect.left + 4, rect.CenterPoint().y);
        // SendMessage returns after the dialog has handled the notification, so the next statement
        // of a callback already sees its effect.
        SendMessage(WM_NOTIFY, IDC_MARK_COLORS_LIST, reinterpret_cast<LPARAM>(&click));
    }
};

// Reads the raw bytes of the stored table. An empty vector means that the key could not be opened
// or has no such value.
std::vector<BYTE> StoredValue(const CString& key)
{
    CRegKeyEx reg;
    std::vector<BYTE> data;
    if (reg.Open(HKEY_CURRENT_USER, key, KEY_READ) != ERROR_SUCCESS)
        return data;
    // The first query passes no buffer and just asks for the size. The second one fills a buffer
    // of that size.
    ULONG size = 0;
    if (reg.QueryValue(L"FindMarkColors", nullptr, nullptr, &size) != ERROR_SUCCESS)
        return data;
    data.resize(size);
    reg.QueryValue(L"FindMarkColors", nullptr, data.data(), &size);
    return data;
}
}

TEST_F(ResultPaneTest, SearchesTakeTheTableInOrderAndTheEleventhGrowsIt)
{
    CConfigFindMarkColorsDlg colors;
    for (int n = 1; n <= 11; ++n)
    {
        CString key;
        key.Format(L"search %d", n);
        colors.AssignColor(key);
    }
    EXPECT_EQ(0xCCFFCCu, colors.GetColor(L"search 1"));
    // The default table itself repeats a colour, so two different searches can share one without
    // the table having wrapped round.
    EXPECT_EQ(colors.GetColor(L"search 1"), colors.GetColor(L"search 7"));
    EXPECT_EQ(0xFF99CCu, colors.GetColor(L"search 10"));
    EXPECT_EQ(0xCCFFCCu, colors.GetColor(L"search 11"));
    // Ten searches use up the ten default entries. The eleventh takes the first colour again and
    // appends it as an entry of its own.
    EXPECT_EQ(11u, colors.GetColorTable().size());
    // Zero stands for a search that has no colour.
    EXPECT_EQ(0u, colors.GetColor(L"never"));

    // Two bytes of count and four bytes for each of ten colours make 42.
    EXPECT_EQ(42u, CConfigFindMarkColorsDlg::FormatColorTable(CConfigFindMarkColorsDlg::DefaultColors()).size());
    DrivenColors dialog;
    for (int n = 1; n <= 11; ++n)
    {
        CString key;
        key.Format(L"search %d", n);
        dialog.AssignColor(key);
    }
    // The command is posted, not sent, so it is handled by the modal loop after OnInitDialog has
    // returned.
    dialog.onInit = [](DrivenColors& d) { d.PostMessage(WM_COMMAND, IDOK); };
    EXPECT_EQ(IDOK, dialog.DoModal());
    const std::vector<BYTE> stored = StoredValue(scratch.Path());
    // One more colour than the defaults: 2 + 11 * 4 = 46 bytes.
    ASSERT_EQ(46u, stored.size());
    // The count is stored low byte first, so 11 reads as 11, 0. The first colour, 0xCCFFCC,
    // follows directly with CC, FF.
    EXPECT_EQ(11, stored[0]);
    EXPECT_EQ(0, stored[1]);
    EXPECT_EQ(0xCC, stored[2]);
    EXPECT_EQ(0xFF, stored[3]);
    // A new pane reads the grown table.
    CConfigFindMarkColorsDlg reread;
    EXPECT_EQ(11u, reread.GetColorTable().size());
}

TEST_F(ResultPaneTest, UntickedSearchIsNotMarkedAndReopeningTicksEveryRow)
{
    DrivenColors dialog;
    dialog.AssignColor(L"one");
    dialog.AssignColor(L"two");
    dialog.picked = 0x123456;
    dialog.onInit = [](DrivenColors& d) {
        EXPECT_EQ(2, d.List().GetItemCount());
        EXPECT_TRUE(d.List().GetCheck(0));
        EXPECT_TRUE(d.List().GetCheck(1));
        // Row 0 gets the picked colour and row 1 loses its tick. Both changes are made before OK,
        // which takes them over.
        d.ClickRow(0);
        d.List().SetCheck(1, FALSE);
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0x123456u, dialog.GetColor(L"one"));
    EXPECT_EQ(0u, dialog.GetColor(L"two"));
    // The picked colour replaces the table entry that "one" had taken, not just the colour held
    // for that name.
    EXPECT_EQ(0x123456u, dialog.GetColorTable()[0]);

    // The second run expects row 1 ticked although the first run was closed with it unticked:
    // ticks are not carried over from one opening to the next.
    dialog.onInit = [](DrivenColors& d) {
        EXPECT_TRUE(d.List().GetCheck(0));
        EXPECT_TRUE(d.List().GetCheck(1));
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(ResultPaneTest, UntickedGroupOfAPaneKeepsNormalRowsAndNoMarks)
{
    const CString path = MakeTextFile(L"u.txt", L"one\r\ntwo\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    for (const wchar_t* key : {L"one", L"two"})
    {
        pane->BeginGroup(key);
        AddText(key, path, key[1] == L'n' ? 0 : 1, 0, 3, key);
        pane->EndGroup(key);
    }
    // The user unticks "two" in the dialog: the map keeps "one" only.
    pane->GetMarkColors().RemoveAllNames();
    // After RemoveAllNames the assignment starts again at the first table entry, which is why
    // "one" ends with 0xCCFFCC below.
    pane->GetMarkColors().AssignColor(L"one");
    pane->MarkMatches(TRUE, FALSE);
    const CFindMarkList* marks = doc->GetTextBuffer()->GetLineFindMarks(1);
    // A line without marks may have no list at all or an empty one, and both are accepted.
    EXPECT_TRUE(!marks || marks->empty());
    EXPECT_EQ(0u, doc->GetTextBuffer()->GetLineFlags(1));
    EXPECT_EQ(0u, pane->GetModel().FindGroup(L"two")->rowColor);
    EXPECT_EQ(0xCCFFCCu, pane->GetModel().FindGroup(L"one")->rowColor);
}

TEST(MarkColorTable, StoredValuesThatDoNotHoldTheirCountGiveTheDefaults)
{
    std::vector<COLORREF> colors;
    // The count 3 calls for 12 colour bytes, but 8 follow.
    const BYTE shortValue[] = {3, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(CConfigFindMarkColorsDlg::ParseColorTable(shortValue, sizeof(shortValue), colors));
    // A count of zero is refused even though the length agrees with it.
    const BYTE noColours[] = {0, 0};
    EXPECT_FALSE(CConfigFindMarkColorsDlg::ParseColorTable(noColours, sizeof(noColours), colors));
    // A count of 0xFFFF announces a longer count in the next four bytes, here 1. The colour bytes
    // 11 22 33 00 then read, low byte first, as 0x332211.
    const BYTE longCount[] = {0xFF, 0xFF, 1, 0, 0, 0, 0x11, 0x22, 0x33, 0};
    ASSERT_TRUE(CConfigFindMarkColorsDlg::ParseColorTable(longCount, sizeof(longCount), colors));
    EXPECT_EQ(std::vector<COLORREF>{0x332211}, colors);
    // The long count itself is cut off after two of its four bytes.
    const BYTE truncatedLong[] = {0xFF, 0xFF, 1, 0};
    EXPECT_FALSE(CConfigFindMarkColorsDlg::ParseColorTable(truncatedLong, sizeof(truncatedLong), colors));
}

TEST_F(ResultPaneTest, AStoredValueTooShortForItsCountLeavesTheDefaults)
{
    CRegKeyEx reg;
    ASSERT_EQ(ERROR_SUCCESS, reg.Create(HKEY_CURRENT_USER, scratch.Path()));
    // The count 20 would need 80 bytes of colours and four are there. The value is stored before
    // the object below is created, so it is in place whenever the table gets read.
    const BYTE value[] = {20, 0, 1, 2, 3, 4};
    EXPECT_EQ(ERROR_SUCCESS, reg.SetBinary(value, sizeof(value), L"FindMarkColors"));
    CConfigFindMarkColorsDlg colors;
    EXPECT_EQ(CConfigFindMarkColorsDlg::DefaultColors(), colors.GetColorTable());
}
