// The ASCII table: its rows, its headings by string id, and what a double click or Enter
// inserts into the active text or hexadecimal view.
#include "InsertPanesTestSupport.h"

#include "core/LangPack.h"
#include "core/LocString.h"
#include "panes/ASCIITableView.h"
#include "res/ClipboardsPaneRes.h"

#include <memory>

namespace
{
// Drives a real ASCII table inside the test frame and checks what it shows and what it inserts.
// Keys and double clicks are sent as window messages, the latter as the notification that a list
// sends to its parent. The results are read from the text view, or from the host's record of
// hexadecimal inserts when no text view is open. Rows and character codes differ by 32 throughout.
// The frame of the base fixture must exist before the table and outlive it.
class ASCIITableViewTest : public insertpanetest::InsertPaneTest
{
protected:
    void SetUp() override
    {
        InsertPaneTest::SetUp();
        // A fatal assertion in the base only leaves the base's own function, so without this check
        // the table would be created on a frame that may be missing.
        if (HasFatalFailure())
            return;
        table = std::make_unique<CASCIITableView>();
        ASSERT_TRUE(table->Create(frame, 0, WS_CHILD | WS_VISIBLE));
        table->MoveWindow(0, 0, 200, 300);
    }
    void TearDown() override
    {
        table.reset();
        InsertPaneTest::TearDown();
    }
    // Asks the control itself through a message, so the test sees the heading in place and not
    // what the class believes it to be.
    CString Heading(int column) const
    {
        wchar_t text[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 64;
        table->SendMessage(LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
        return text;
    }
    void SelectRow(int row)
    {
        // Index -1 means all rows, so the old selection is cleared first. A row of -1 then leaves
        // nothing selected.
        table->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (row >= 0)
            table->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void PressEnter()
    {
        table->SetFocus();
        table->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        Pump();
    }
    // A double click at a point of the list, as the list reports it to its parent.
    void DoubleClickAt(CPoint point, int reportedItem)
    {
        // The point and the reported row are set separately, so a test can make them disagree and
        // see which one the table follows.
        NMITEMACTIVATE notice{};
        notice.hdr.hwndFrom = table->m_hWnd;
        notice.hdr.code = NM_DBLCLK;
        notice.iItem = reportedItem;
        notice.ptAction = point;
        frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    }
    CPoint RowCentre(int row)
    {
        // A row scrolled out of view has its rectangle outside the client area, where a hit test
        // would miss it.
        table->EnsureVisible(row, FALSE);
        CRect rect;
        table->GetItemRect(row, &rect, LVIR_BOUNDS);
        return rect.CenterPoint();
    }

    std::unique_ptr<CASCIITableView> table;
};
}

TEST_F(ASCIITableViewTest, RowsRunFromTheSpaceTo255WithDecimalAndHexadecimalCodes)
{
    // Codes 32 to 255 make 255 - 32 + 1 = 224 rows, and the row is the code less 32: "A" is 65 and
    // stands in row 33.
    ASSERT_EQ(224, table->GetItemCount());
    const struct
    {
        int row;
        const wchar_t* character;
        const wchar_t* dec;
        const wchar_t* hex;
    } rows[] = {
        {0, L" ", L"32", L"20"},
        {33, L"A", L"65", L"41"},
        {233 - 32, L"\u00E9", L"233", L"E9"},
        {223, L"\u00FF", L"255", L"FF"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(CString(row.character), table->GetItemText(row.row, 0)) << row.row;
        EXPECT_EQ(CString(row.dec), table->GetItemText(row.row, 1)) << row.row;
        EXPECT_EQ(CString(row.hex), table->GetItemText(row.row, 2)) << row.row;
    }
    EXPECT_EQ(CString(L"Terminal"), [&] {
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(table->SendMessage(WM_GETFONT)), sizeof(font), &font);
        return CString(font.lfFaceName);
    }());
    // Every heading fits its column in that font (the character column's once showed "...").
    for (int column = 0; column < 3; ++column)
        EXPECT_GT(table->GetColumnWidth(column), ListView_GetStringWidth(table->m_hWnd, Heading(column))) << column;
}

TEST_F(ASCIITableViewTest, HeadingsAreStringIdsThatFollowTheLanguage)
{
    // The three string ids are consecutive in column order, which the sum relies on.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(LoadStringById(IDS_ASCII_CHAR + column), Heading(column)) << column;
    // A heading changed behind the list's back comes back from its string id.
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = const_cast<wchar_t*>(L"x");
    table->SendMessage(LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&info));
    // The answer 1 says that the list handled the message itself.
    EXPECT_EQ(1, table->SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(LoadStringById(IDS_ASCII_DEC), Heading(1));
}

TEST_F(ASCIITableViewTest, EnterAndDoubleClickInsertIntoTheTextViewAsOneTypingStep)
{
    ASSERT_NE(nullptr, OpenText("abc"));
    // Selects the "b" alone, from column 1 up to but not including column 2.
    host.view->SetSelectionRange(CPoint(1, 0), CPoint(2, 0));
    host.view->SetCaretTextPos(CPoint(2, 0));

    SelectRow(-1);
    PressEnter();
    EXPECT_EQ(L"abc", Text()) << "Enter without a selected row inserts nothing";

    // "X" is code 88, so this is row 56.
    SelectRow('X' - 32);
    PressEnter();
    EXPECT_EQ(L"aXc", Text()) << "the selection is replaced";
    Undo();
    EXPECT_EQ(L"abc", Text()) << "one step";

    // An empty selection at the end of the line, so the next character is added and nothing is
    // replaced.
    host.view->SetSelectionRange(CPoint(3, 0), CPoint(3, 0));
    host.view->SetCaretTextPos(CPoint(3, 0));
    DoubleClickAt(RowCentre('!' - 32), '!' - 32);
    EXPECT_EQ(L"abc!", Text());
    // A double click that hits no row inserts nothing, whatever row the list names.
    DoubleClickAt(CPoint(5, 100000), 5);
    EXPECT_EQ(L"abc!", Text());
}

TEST_F(ASCIITableViewTest, WithoutATextViewTheHexViewGetsTheCharacter)
{
    // No text view is opened in this test, so the host's flag alone decides whether the character
    // has a target. Row 201 holds code 233.
    SelectRow(233 - 32);
    PressEnter();
    EXPECT_TRUE(host.hexInserts.empty()) << "no view at all: nothing";
    host.hexActive = true;
    PressEnter();
    ASSERT_EQ(1u, host.hexInserts.size());
    EXPECT_EQ(CString(L"\u00E9"), host.hexInserts[0]);
}
