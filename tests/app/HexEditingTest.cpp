// Editing in the hexadecimal view on the program's real template: keys and typing by nibble
// in overwrite and insert mode with their undo steps, the insert-mode question, mouse clicks,
// the clipboard in both formats, the special copies, the commands' states, bookmarks and
// modified blocks, the status panes and Go To Offset.
#include "HexShellSupport.h"

#include "framework/base/Handle.h"
#include "framework/win/CmdUI.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/GoToPos.h"
#include "res/HexEditRes.h"
#include "res/resource.h"

#include <cstring>

namespace apptest
{
namespace
{
// Each test drives the view by window messages and then reads its public members and the
// document's bytes. Open has to come first, because Data reads through m_doc. Messages are sent,
// not posted, so an effect can be checked on the next line.
class HexEditingTest : public HexShellTest
{
protected:
    // The key state set by PressShift belongs to the thread, not to a window, so a test that ended
    // with Shift down would hand it on to the next one.
    ~HexEditingTest() override { PressShift(false); }

    // The document of those bytes and its view, sized to show rows of 16 bytes whole.
    CHexEditView* Open(const std::string& bytes)
    {
        m_doc = OpenBinary(L"data.bin", bytes);
        // Null when the document has no view; each test asserts on the result before using it.
        CHexEditView* view = ViewOf(m_doc);
        if (view)
            ::MoveWindow(view->m_hWnd, 0, 0, 900, 300, FALSE);
        return view;
    }
    std::string Data() const { return DataOf(m_doc); }
    // Sends only WM_KEYDOWN, straight to the view. No message is translated, so no WM_CHAR
    // follows; characters have to come from Type.
    static void Key(CHexEditView* view, UINT key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view->SendMessage(WM_KEYDOWN, key, 0);
    }
    static void Type(CHexEditView* view, const char* text)
    {
        // The cast to BYTE keeps characters above 0x7F from being sign-extended into a huge
        // WPARAM.
        for (; *text; ++text)
            view->SendMessage(WM_CHAR, static_cast<BYTE>(*text), 0);
    }
    static void PressShift(bool down)
    {
        // The whole table is read first so that only Shift changes when it is written back. The
        // high bit, 0x80, is what GetKeyState reports as "down"; GetAsyncKeyState does not see
        // this change.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    static void Command(CHexEditView* view, UINT id) { view->SendMessage(WM_COMMAND, id); }
    // Runs the update of one command against the view into a fresh object, so nothing carries over
    // from an earlier query.
    static CTestCmdUI State(CHexEditView* view, UINT id)
    {
        CTestCmdUI state;
        state.m_nID = id;
        state.DoUpdate(view, FALSE);
        return state;
    }
    // Puts blocks of bytes on the clipboard under the formats given.
    static void SetClipboard(const std::vector<std::pair<UINT, std::string>>& blocks)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        for (const auto& block : blocks)
        {
            // The clipboard wants movable memory and owns the handle once SetClipboardData
            // succeeds, so it is not freed here.
            HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, block.second.size());
            // The lock is a temporary that ends with this statement, so it is gone before the
            // handle passes to the clipboard.
            std::memcpy(CGlobalLock(memory).Get(), block.second.data(), block.second.size());
            ::SetClipboardData(block.first, memory);
        }
        ::CloseClipboard();
    }
    // The block under the format, with its whole size.
    static std::string ClipboardBlock(UINT format)
    {
        // Stays empty when the clipboard has no block of this format; a clipboard that cannot be
        // opened gives a text of its own, so the two cases differ in a failure message.
        std::string bytes;
        if (!::OpenClipboard(nullptr))
            return "<not opened>";
        if (HANDLE data = ::GetClipboardData(format))
        {
            // The data belongs to the clipboard, so it is copied, not freed, and the lock ends
            // before CloseClipboard. GlobalSize may be larger than the size once asked for, so a
            // block can have extra bytes at its end.
            CGlobalLock lock(data);
            if (lock.Get())
                bytes.assign(static_cast<const char*>(lock.Get()), ::GlobalSize(data));
        }
        ::CloseClipboard();
        return bytes;
    }

    // Set by Open, and replaced when a test opens another document.
    CHexEditDoc* m_doc = nullptr;
};
}

// The caret is a byte offset plus a pane, and the pane tells the high from the low nibble. Right
// from 5 high goes to 5 low, then to 6 high.
TEST_F(HexEditingTest, ArrowsMoveByNibbleAndShiftSelectsWholeBytes)
{
    CHexEditView* view = Open(std::string(64, 'x'));
    ASSERT_NE(nullptr, view);
    view->m_nCaretOffset = 5;
    Key(view, VK_RIGHT);
    EXPECT_EQ(5u, view->m_nCaretOffset);
    EXPECT_EQ(CHexEditView::PaneLowNibble, view->m_nCaretPane);
    Key(view, VK_RIGHT);
    EXPECT_EQ(6u, view->m_nCaretOffset);
    EXPECT_EQ(CHexEditView::PaneHighNibble, view->m_nCaretPane);

    view->m_nCaretOffset = 0;
    // One step left of the high nibble of byte 0 would be the low nibble of byte -1. The offset is
    // held at 0, but the pane still turns to the low nibble.
    Key(view, VK_LEFT);
    EXPECT_EQ(0u, view->m_nCaretOffset) << "never below 0";
    EXPECT_EQ(CHexEditView::PaneLowNibble, view->m_nCaretPane);

    // Selecting goes by whole bytes in both panes: n presses of Shift+Right select n bytes,
    // from either nibble; Shift+Down a row of them.
    const struct
    {
        int pane;
        UINT key;
        int presses;
        // The end is exclusive and is also where the caret stops: 3 presses from 0 select bytes 0
        // to 2 and give 3.
        LONGLONG end;
    } selections[] = {
        {CHexEditView::PaneHighNibble, VK_RIGHT, 3, 3}, {CHexEditView::PaneLowNibble, VK_RIGHT, 4, 4},
        {CHexEditView::PaneChars, VK_RIGHT, 4, 4},      {CHexEditView::PaneHighNibble, VK_DOWN, 1, 16},
        {CHexEditView::PaneChars, VK_DOWN, 1, 16},
    };
    for (const auto& c : selections)
    {
        SCOPED_TRACE(testing::Message() << "pane " << c.pane << " key " << c.key);
        // Drops the selection of the previous round, which the next Shift+key could otherwise
        // extend.
        view->SetSelection(-1, -1);
        view->m_nCaretOffset = 0;
        view->m_nCaretPane = c.pane;
        PressShift(true);
        Key(view, c.key, c.presses);
        PressShift(false);
        // Smaller and larger end are compared, so the check does not depend on which of them is
        // the anchor.
        EXPECT_EQ(0, std::min(view->m_nSelAnchor, view->m_nSelEnd));
        EXPECT_EQ(c.end, std::max(view->m_nSelAnchor, view->m_nSelEnd));
        EXPECT_EQ(static_cast<UINT>(c.end), view->m_nCaretOffset);
    }
    // Goes on from the last round of the loop, where bytes 0 to 15 are selected and the caret is
    // on 16.
    PressShift(true);
    Key(view, VK_LEFT);
    PressShift(false);
    EXPECT_EQ(15, view->m_nSelEnd) << "Shift+Left gives back a whole byte";
    Key(view, VK_DOWN);
    EXPECT_FALSE(view->HasSelection()) << "a key without Shift clears it";
    // The caret stood on 15 after Shift+Left, and a row down adds 16.
    EXPECT_EQ(31u, view->m_nCaretOffset);

    // Page Up at the top puts the caret on 0; End and Ctrl+End.
    Key(view, VK_PRIOR);
    EXPECT_EQ(0u, view->m_nCaretOffset);
    Key(view, VK_END);
    // End stops on the last byte of the row, not behind it.
    EXPECT_EQ(15u, view->m_nCaretOffset);
}

// The steps build on each other: each expected string is the result of all the typing, deleting
// and undoing before it, so a step put in between changes those that follow.
TEST_F(HexEditingTest, TypingByNibbleOverwritesOrInsertsOneUndoStepPerByte)
{
    CHexEditView* view = Open(std::string("\xFF\xFF\x12\x34", 4));
    ASSERT_NE(nullptr, view);
    CBinaryBuffer* buffer = m_doc->GetBuffer();

    // Overwrite: "4" then "1" over 0xFF give 0x4F, then 0x41, the caret on the next byte.
    Type(view, "4");
    EXPECT_EQ(std::string("\x4F\xFF\x12\x34", 4), Data());
    Type(view, "1");
    EXPECT_EQ(std::string("\x41\xFF\x12\x34", 4), Data());
    EXPECT_EQ(1u, view->m_nCaretOffset);
    EXPECT_EQ(CHexEditView::PaneHighNibble, view->m_nCaretPane);
    Type(view, "g");
    EXPECT_EQ(std::string("\x41\xFF\x12\x34", 4), Data()) << "no hexadecimal digit";
    // The refused character leaves the caret on the high nibble of byte 1, which is why the "2"
    // and "b" typed next make 0x2B there.
    EXPECT_EQ(static_cast<UINT>(IDS_HEX_NOT_A_DIGIT), view->GetRefusal());
    Type(view, "2");
    Type(view, "b");
    EXPECT_EQ(std::string("\x41\x2B\x12\x34", 4), Data());
    EXPECT_EQ(0u, view->GetRefusal()) << "a typed byte takes the explanation away";
    // Backspace and Delete do nothing in overwrite mode, and say why.
    Type(view, "\b");
    EXPECT_EQ(static_cast<UINT>(IDS_HEX_DELETE_NEEDS_INSERT), view->GetRefusal());
    Key(view, VK_DELETE);
    EXPECT_EQ(static_cast<UINT>(IDS_HEX_DELETE_NEEDS_INSERT), view->GetRefusal());
    EXPECT_FALSE(State(view, ID_EDIT_DELETE).m_bEnabled);
    EXPECT_EQ(4u, buffer->GetLength());

    // One Undo step per byte: the second byte comes back whole, then the first.
    Command(view, ID_EDIT_UNDO);
    // Four digits were typed but two Undo commands take them all back: the first turns 0x2B into
    // 0xFF at once, without stopping at the half-typed 0x2F.
    EXPECT_EQ(std::string("\x41\xFF\x12\x34", 4), Data());
    Command(view, ID_EDIT_UNDO);
    EXPECT_EQ(std::string("\xFF\xFF\x12\x34", 4), Data());

    // Typing at the end changes nothing in overwrite mode, and says why; insert mode appends.
    view->m_nCaretOffset = 4;
    // Offset 4 equals the length: a valid place for the caret, but with no byte under it to
    // overwrite.
    Type(view, "7");
    EXPECT_EQ(4u, buffer->GetLength());
    EXPECT_EQ(static_cast<UINT>(IDS_HEX_END_NEEDS_INSERT), view->GetRefusal());

    // Insert mode: "4" before 0x12 inserts 0x42, then "1" makes it 0x41.
    view->SetInsertMode(TRUE, FALSE);
    view->m_nCaretOffset = 2;
    view->m_nCaretPane = CHexEditView::PaneHighNibble;
    Type(view, "4");
    // The half-typed byte is 0x42, not 0x40: its low nibble is 2, like that of the 0x12 at the
    // caret.
    EXPECT_EQ(std::string("\xFF\xFF\x42\x12\x34", 5), Data());
    Type(view, "1");
    EXPECT_EQ(std::string("\xFF\xFF\x41\x12\x34", 5), Data());
    view->m_nCaretOffset = 5;
    view->m_nCaretPane = CHexEditView::PaneChars;
    Type(view, "Z");
    // In the character pane one key makes a whole byte. "Z" is no hexadecimal digit, so it can
    // follow \x34 in the literal without becoming part of the escape.
    EXPECT_EQ(std::string("\xFF\xFF\x41\x12\x34Z", 6), Data());

    // Backspace deletes before the caret; Delete, the key or the command, at it without a
    // selection; at the end there is nothing to delete.
    Type(view, "\b");
    EXPECT_EQ(std::string("\xFF\xFF\x41\x12\x34", 5), Data());
    view->m_nCaretOffset = 0;
    Key(view, VK_DELETE);
    EXPECT_EQ(std::string("\xFF\x41\x12\x34", 4), Data());
    EXPECT_TRUE(State(view, ID_EDIT_DELETE).m_bEnabled) << "a byte at the caret";
    Command(view, ID_EDIT_DELETE);
    EXPECT_EQ(std::string("\x41\x12\x34", 3), Data());
    view->m_nCaretOffset = 3;
    EXPECT_FALSE(State(view, ID_EDIT_DELETE).m_bEnabled) << "nothing at the end";
    Key(view, VK_DELETE);
    EXPECT_EQ(3u, buffer->GetLength());
    EXPECT_EQ(static_cast<UINT>(IDS_HEX_NOTHING_TO_DELETE), view->GetRefusal());
}

TEST_F(HexEditingTest, InsertModeIsAskedForOnlyWhenSwitchingOn)
{
    CHexEditView* view = Open("abcd");
    ASSERT_NE(nullptr, view);
    // The answers are used up in order: No for the command, Yes for the Insert key.
    app.answers = {IDNO, IDYES};
    Command(view, ID_HEX_INSERT_MODE);
    EXPECT_FALSE(view->m_bInsertMode);
    // Stops the test here if nothing was asked, as the next line reads the first prompt.
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(MAKEINTRESOURCEW(IDS_HEX_INSERT_MODE_PROMPT)), app.prompts[0]);
    Key(view, VK_INSERT);
    EXPECT_TRUE(view->m_bInsertMode);
    EXPECT_EQ(1, State(view, ID_HEX_INSERT_MODE).m_nCheck);
    // This command's check mark is the opposite of the insert mode's.
    EXPECT_EQ(0, State(view, ID_EDIT_OVERWRITE).m_nCheck);
    Command(view, ID_HEX_INSERT_MODE);
    EXPECT_FALSE(view->m_bInsertMode);
    EXPECT_EQ(2u, app.prompts.size()) << "switching off asks nothing";
    Command(view, ID_EDIT_OVERWRITE); // switches without asking
    // The command toggles: sent in overwrite mode, it turns insert mode on.
    EXPECT_TRUE(view->m_bInsertMode);
    EXPECT_EQ(2u, app.prompts.size());
}

TEST_F(HexEditingTest, CharactersTypedAheadOfTheInsertQuestionAreTypedOnlyAfterYes)
{
    // "41" typed right after Insert, before its question came: not the question's answer.
    const struct
    {
        int answer;
        // After Yes the two digits become one inserted byte 0x41. After No they are dropped; they
        // do not overwrite 0x12 either.
        std::string data;
    } cases[] = {{IDYES, std::string("\x41\x12\x34", 3)}, {IDNO, std::string("\x12\x34", 2)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        CHexEditView* view = Open(std::string("\x12\x34", 2));
        ASSERT_NE(nullptr, view);
        view->m_nCaretPane = CHexEditView::PaneHighNibble;
        app.answers = {c.answer};
        // Posted characters wait in the queue while Key sends its message at once, so both are
        // older than the question but still undelivered when it comes up.
        view->PostMessage(WM_CHAR, '4', 0);
        view->PostMessage(WM_CHAR, '1', 0);
        Key(view, VK_INSERT);
        EXPECT_EQ(c.answer == IDYES, view->m_bInsertMode != FALSE);
        MSG msg;
        // Delivers whatever is still queued and ends when the queue is empty. Without it the data
        // would be compared before waiting characters could have any effect.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        EXPECT_EQ(c.data, Data());
        // With the flag cleared there are no changes to save on closing. The document is closed
        // because the next round opens data.bin again; m_doc is not to be used until then.
        m_doc->SetModifiedFlag(FALSE);
        m_doc->OnCloseDocument();
    }
}

TEST_F(HexEditingTest, UndoAndRedoBringTheChangedBytesIntoView)
{
    CHexEditView* view = Open(std::string(4096, 'x'));
    ASSERT_NE(nullptr, view);
    view->SetInsertMode(TRUE, FALSE);
    view->m_nCaretOffset = 100;
    view->m_nCaretPane = CHexEditView::PaneChars;
    Type(view, "AB");
    // Far below the change: Undo puts the caret at its start and scrolls there.
    view->GoToOffset(4000);
    // If the view had not scrolled away, the later checks that Undo scrolls back would pass
    // without proving anything.
    ASSERT_GT(view->m_nTopOffset, 200u);
    // Each typed byte is a step of its own.
    Command(view, ID_EDIT_UNDO);
    // 4096 bytes and two typed ones make 4098; one Undo takes away only the "B".
    EXPECT_EQ(4097u, m_doc->GetBuffer()->GetLength());
    EXPECT_EQ(101u, view->m_nCaretOffset) << "the start of the last typed byte";
    EXPECT_LE(view->m_nTopOffset, 101u);
    Command(view, ID_EDIT_UNDO);
    EXPECT_EQ(4096u, m_doc->GetBuffer()->GetLength());
    EXPECT_EQ(100u, view->m_nCaretOffset);
    // Redo from the top of the data: the caret after the bytes it puts back.
    view->GoToOffset(0);
    view->GoToOffset(4096);
    // The same guard for Redo: the view has to be away from the change first.
    ASSERT_GT(view->m_nTopOffset, 200u);
    Command(view, ID_EDIT_REDO);
    // Redo puts the "A" back at 100, so the caret stands behind it.
    EXPECT_EQ(101u, view->m_nCaretOffset);
    EXPECT_LE(view->m_nTopOffset, 101u);
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(HexEditingTest, ClicksPlaceTheCaretAndTheAddressColumnSwitchesTheBase)
{
    CHexEditView* view = Open(std::string(64, 'x'));
    ASSERT_NE(nullptr, view);
    // Taken once, before the first click. The later clicks still use its hexPaneX after the
    // address base has switched, so they rely on the pane staying where it was.
    const SHexLayout layout = view->GetLayout();
    const int cw = layout.charWidth;
    const int row2 = 3 * layout.lineHeight + 1; // under the header line and rows 0 and 1
    const BOOL hexBefore = layout.hexAddresses;
    view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(cw, row2));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cw, row2));
    // Row 2 starts at 2 * 16; a click on the address puts the caret on the row's first byte.
    EXPECT_EQ(32u, view->m_nCaretOffset);
    EXPECT_EQ(!hexBefore, view->GetLayout().hexAddresses);
    // A byte takes three columns, two digits and a gap: byte 3 starts at column 9 and its low
    // nibble is column 10. The last 1 moves the point inside the character.
    const int lowNibbleOfByte3 = layout.hexPaneX + (3 * 3 + 1) * cw + 1;
    view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(lowNibbleOfByte3, row2));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lowNibbleOfByte3, row2));
    EXPECT_EQ(35u, view->m_nCaretOffset);
    EXPECT_EQ(CHexEditView::PaneLowNibble, view->m_nCaretPane);
    // Shift+click selects up to the clicked byte, itself included.
    view->SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(layout.hexPaneX + 1, layout.lineHeight + 1));
    EXPECT_EQ(35, view->m_nSelAnchor);
    EXPECT_EQ(1, view->m_nSelEnd);
}

TEST_F(HexEditingTest, CopyPutsTheBytesInBothFormatsAndPasteTakesTextWithItsZero)
{
    CHexEditView* view = Open("0123456789");
    ASSERT_NE(nullptr, view);
    // The end is exclusive, so 2 to 5 means the bytes "234".
    view->SetSelection(2, 5);
    Command(view, ID_EDIT_COPY);
    EXPECT_EQ(std::string("234", 3), ClipboardBlock(BinaryClipboardFormat()));
    const std::string text = ClipboardBlock(CF_TEXT);
    // Guards the substr below; the block may be larger than the text, so only its first four bytes
    // are compared.
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(std::string("234\0", 4), text.substr(0, 4)) << "the text ends with its zero";

    // Pasted back in overwrite mode at 6: three bytes overwritten.
    view->SetSelection(-1, -1);
    view->m_nCaretOffset = 6;
    Command(view, ID_EDIT_PASTE);
    // The last "9" survives, so three bytes were written: with both formats there, the binary
    // block is pasted. The text with its zero would have written four.
    EXPECT_EQ("0123452349", Data());

    // Text from elsewhere, in a block larger than the text: the text and its zero only.
    SetClipboard({{CF_TEXT, std::string("AB\0junk", 7)}});
    view->m_nCaretOffset = 0;
    Command(view, ID_EDIT_PASTE);
    // The literal is split after \0, as the digits behind it would otherwise be read as part of an
    // octal escape.
    EXPECT_EQ(std::string("AB\0" "3452349", 10), Data());
    // Near the end overwrite mode writes only what fits.
    SetClipboard({{BinaryClipboardFormat(), "vwxyz"}});
    view->m_nCaretOffset = 8;
    Command(view, ID_EDIT_PASTE);
    // Five bytes pasted at 8 of 10: only "vw" fits, and the length stays the same.
    EXPECT_EQ(std::string("AB\0" "34523vw", 10), Data());
    EXPECT_EQ(10u, view->m_nCaretOffset);

    // Insert mode over a 4-byte selection with 2 bytes: 2 bytes shorter, one undo step.
    view->SetInsertMode(TRUE, FALSE);
    SetClipboard({{BinaryClipboardFormat(), "XY"}});
    view->SetSelection(3, 7);
    Command(view, ID_EDIT_PASTE);
    // Bytes 3 to 6, "3452", give way to "XY": 10 - 4 + 2 = 8.
    EXPECT_EQ(std::string("AB\0XY3vw", 8), Data());
    Command(view, ID_EDIT_UNDO);
    // One Undo takes back both the removal of the selection and the insertion.
    EXPECT_EQ(std::string("AB\0" "34523vw", 10), Data());

    view->SetSelection(-1, -1);
    view->m_nCaretOffset = 0;
    view->InsertText(L"AB");
    // Unlike pasted text, the inserted text brings no zero with it: 10 bytes become 12.
    EXPECT_EQ(std::string("ABAB\0" "34523vw", 12), Data());
}

TEST_F(HexEditingTest, ClipboardHeldElsewhereIsLeftAsItIs)
{
    CHexEditView* view = Open("0123456789");
    ASSERT_NE(nullptr, view);
    SetClipboard({{CF_TEXT, std::string("old\0", 4)}});
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    // While one window has the clipboard open, OpenClipboard fails for any other window, even in
    // the same process.
    ASSERT_TRUE(::OpenClipboard(holder.m_hWnd));
    view->SetSelection(0, 3);
    Command(view, ID_EDIT_COPY);
    // Cut needs insert mode; in overwrite mode the data would stay unchanged for that reason
    // alone.
    view->SetInsertMode(TRUE, FALSE);
    Command(view, ID_EDIT_CUT);
    ::CloseClipboard();
    // Read only after CloseClipboard, since the test has to open the clipboard itself.
    EXPECT_EQ(CString(L"old"), ClipboardText(CF_TEXT));
    EXPECT_EQ("0123456789", Data()) << "a cut that could not copy deletes nothing";
    holder.DestroyWindow();
}

TEST_F(HexEditingTest, SpecialCopiesPutTheirTextsOnTheClipboard)
{
    CHexEditView* view = Open(std::string("\x01\x02\x03\xFF", 4));
    ASSERT_NE(nullptr, view);
    view->SetSelection(0, 3);
    Command(view, ID_HEX_COPY_VALUES);
    EXPECT_EQ(CString(L"010203"), ClipboardText(CF_TEXT));
    Command(view, ID_HEX_COPY_C);
    EXPECT_EQ(CString(L"unsigned char data[3] = {\r\n\t0x01, 0x02, 0x03\r\n};\r\n"), ClipboardText(CF_TEXT));
    view->SetSelection(3, 4);
    Command(view, ID_HEX_COPY_PASCAL);
    // Pascal bounds are inclusive, so a single byte gives 0..0, where the C text states the count.
    EXPECT_EQ(CString(L"data: array[0..0] of byte = (\r\n\t$FF\r\n);\r\n"), ClipboardText(CF_TEXT));
    Command(view, ID_HEX_COPY_DISPLAY);
    // Only the row's address is looked for: the selected byte 3 lies in the row that starts at 0.
    EXPECT_NE(-1, ClipboardText(CF_TEXT).Find(L"00000000 ")) << CStringA(ClipboardText(CF_TEXT)).GetString();
}

TEST_F(HexEditingTest, CommandsFollowTheSelectionModeAndReadOnly)
{
    CHexEditView* view = Open("0123456789");
    ASSERT_NE(nullptr, view);
    const UINT bySelection[] = {ID_EDIT_COPY, ID_HEX_COPY_VALUES, ID_HEX_COPY_DISPLAY, ID_HEX_COPY_C, ID_HEX_COPY_PASCAL};
    const UINT byInsertMode[] = {ID_EDIT_CUT, ID_EDIT_CLEAR, ID_EDIT_DELETE};
    for (UINT id : bySelection)
        EXPECT_FALSE(State(view, id).m_bEnabled) << id;
    view->SetSelection(1, 4);
    for (UINT id : bySelection)
        EXPECT_TRUE(State(view, id).m_bEnabled) << id;
    // There is a selection by now, so overwrite mode is the one thing that keeps these disabled.
    for (UINT id : byInsertMode)
        EXPECT_FALSE(State(view, id).m_bEnabled) << id << " needs insert mode";
    view->SetInsertMode(TRUE, FALSE);
    for (UINT id : byInsertMode)
        EXPECT_TRUE(State(view, id).m_bEnabled) << id;
    Command(view, ID_EDIT_DELETE);
    EXPECT_EQ("0456789", Data());
    EXPECT_EQ(1u, view->m_nCaretOffset);

    m_doc->GetBuffer()->SetReadOnly(TRUE);
    // The deletion used up the selection, so a new one is made; insert mode is still on, which
    // leaves the read-only buffer as the reason for the disabled commands.
    view->SetSelection(1, 4);
    for (UINT id : byInsertMode)
        EXPECT_FALSE(State(view, id).m_bEnabled) << id << " on a read-only buffer";
    Type(view, "A");
    EXPECT_EQ("0456789", Data());
}

TEST_F(HexEditingTest, BookmarksAndModifiedBlocksAreVisited)
{
    CHexEditView* view = Open(std::string(100, 'x'));
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(State(view, ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    EXPECT_FALSE(State(view, ID_EDIT_NEXT_EDITMARK).m_bEnabled);
    view->m_nCaretOffset = 40;
    Command(view, ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_TRUE(State(view, ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    // Starts before, on and behind the bookmark: from 90 the search wraps round to the beginning,
    // and from 40 it comes back to the same place.
    for (UINT from : {0u, 40u, 90u})
    {
        view->m_nCaretOffset = from;
        Command(view, ID_EDIT_GOTO_NEXT_BOOKMARK);
        EXPECT_EQ(40u, view->m_nCaretOffset) << "the one bookmark, from " << from;
    }
    Command(view, ID_EDIT_CLEAR_BOOKMARKS);
    EXPECT_FALSE(State(view, ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);

    const BYTE z = 'z';
    // Written straight into the buffer, not typed, and far enough apart to make two modified
    // blocks.
    m_doc->GetBuffer()->OverwriteData(20, &z, 1);
    m_doc->GetBuffer()->OverwriteData(70, &z, 1);
    EXPECT_TRUE(State(view, ID_EDIT_NEXT_EDITMARK).m_bEnabled);
    view->m_nCaretOffset = 0;
    Command(view, ID_EDIT_NEXT_EDITMARK);
    EXPECT_EQ(20u, view->m_nCaretOffset);
    Command(view, ID_EDIT_NEXT_EDITMARK);
    EXPECT_EQ(70u, view->m_nCaretOffset);
    Command(view, ID_EDIT_PREV_EDITMARK);
    EXPECT_EQ(20u, view->m_nCaretOffset);
}

TEST_F(HexEditingTest, StatusPanesShowPositionSelectionAndByte)
{
    CHexEditView* view = Open(std::string("\x00\xC8xyz", 5));
    ASSERT_NE(nullptr, view);
    view->m_nCaretOffset = 1;
    EXPECT_EQ(CString(L"Pos: 1 / 5"), State(view, ID_INDICATOR_POSITION).m_strText) << "no Sel: when empty";
    // This pane shows the decimal value of the byte at the caret: 0xC8 is 200.
    EXPECT_EQ(CString(L"Dec: 200"), State(view, ID_INDICATOR_ENCODING).m_strText);
    EXPECT_EQ(CString(), State(view, ID_INDICATOR_LINEEND).m_strText);
    EXPECT_TRUE(State(view, ID_INDICATOR_OVR).m_bEnabled);
    view->SetSelection(4, 1);
    // Given backwards, the selection is still shown in ascending order with its last byte
    // included: 4 to 1 exclusive is "1 - 3", three bytes. The caret goes to the second value, 1.
    EXPECT_EQ(CString(L"Pos: 1 / 5  Sel: 1 - 3 (3)"), State(view, ID_INDICATOR_POSITION).m_strText);
    view->m_nCaretOffset = 5;
    EXPECT_EQ(CString(L"Dec: 0"), State(view, ID_INDICATOR_ENCODING).m_strText) << "at the end";
    EXPECT_EQ(CString(L" 00:00"), State(view, ID_INDICATOR_ELAPSED).m_strText);
    // The time itself varies, so only the leading blank is checked.
    EXPECT_EQ(L' ', State(view, ID_INDICATOR_CLOCK).m_strText[0]);
    view->SetInsertMode(TRUE, FALSE);
    EXPECT_FALSE(State(view, ID_INDICATOR_OVR).m_bEnabled);

    // A new language shows in the panes at once, the caret where it was.
    ASSERT_TRUE(::CreateDirectoryW(dir / L"lang", nullptr));
    // The LanguageID here is the number given to SetLanguage below. String 5236 is the format of
    // the position pane when nothing is selected.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lang\\German.lng",
                                   "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
                                   "[STRINGTABLE]\r\nID5236=Position: %u / %u\r\n"));
    // Equal ends make an empty selection: the "Sel:" part goes and the caret is on 5.
    view->SetSelection(5, 5);
    EXPECT_EQ(CString(L"Pos: 5 / 5"), State(view, ID_INDICATOR_POSITION).m_strText);
    app.SetLanguageFolder(dir / L"lang", L"*.lng");
    ASSERT_TRUE(app.SetLanguage(1031));
    app.ApplyLanguage();
    EXPECT_EQ(CString(L"Position: 5 / 5"), State(view, ID_INDICATOR_POSITION).m_strText);
}

TEST_F(HexEditingTest, GoToOffsetSwitchesBasesAndGoesWhereTheUserSays)
{
    CHexEditView* view = Open(std::string(500, 'x'));
    ASSERT_NE(nullptr, view);
    view->m_nCaretOffset = 100;
    CString hexShown;
    CString hexTotal;
    CString decimalAgain;
    // Set up before the command, because the dialog is modal and the command returns only once it
    // is closed. The values are captured by reference and checked afterwards.
    WhenDialogShows(L"Go To Offset", [&](HWND dialog) {
        ::SetDlgItemTextW(dialog, IDC_GOTOPOS_DEC_VALUE, L"255");
        ::SendMessageW(::GetDlgItem(dialog, IDC_GOTOPOS_HEX), BM_CLICK, 0, 0);
        wchar_t text[32] = {};
        ::GetDlgItemTextW(dialog, IDC_GOTOPOS_HEX_VALUE, text, 32);
        hexShown = text;
        ::GetDlgItemTextW(dialog, IDC_GOTOPOS_TOTAL, text, 32);
        hexTotal = text;
        // The masked field takes eight digits at most.
        HWND field = ::GetDlgItem(dialog, IDC_GOTOPOS_HEX_VALUE);
        ::SendMessageW(field, EM_SETSEL, 0, 0);
        // Typed from the start of the field: the first eight characters give 000001F4, which is
        // 500, and the "A" finds no room.
        for (const wchar_t* p = L"000001F4A"; *p; ++p)
            ::SendMessageW(field, WM_CHAR, *p, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_GOTOPOS_DECIMAL), BM_CLICK, 0, 0);
        ::GetDlgItemTextW(dialog, IDC_GOTOPOS_DEC_VALUE, text, 32);
        decimalAgain = text;
        ::SetDlgItemTextW(dialog, IDC_GOTOPOS_DEC_VALUE, L"1");
        ::SendMessageW(::GetDlgItem(dialog, IDC_GOTOPOS_END_BACK), BM_CLICK, 0, 0);
        ClickButton(dialog, IDOK);
    });
    Command(view, ID_EDIT_GOTO_LINE);
    EXPECT_EQ(CString(L"000000FF"), hexShown);
    EXPECT_EQ(CString(L"1F4"), hexTotal);
    EXPECT_EQ(CString(L"500"), decimalAgain) << "eight digits taken, the ninth refused";
    // One back from the end of 500 bytes, wherever the caret was before.
    EXPECT_EQ(499u, view->m_nCaretOffset);
}

TEST_F(HexEditingTest, GoToOffsetShowsOffsetsAbove2GBUnsigned)
{
    CGoToPos dialog;
    // Both values are above 0x7FFFFFFF and would come out negative in a signed format.
    dialog.m_nCurrent = 0xB0000000u;
    dialog.m_nTotal = 0xC0000000u; // 3 GB
    CString current;
    CString total;
    WhenDialogShows(L"Go To Offset", [&](HWND dialog) {
        wchar_t text[32] = {};
        ::GetDlgItemTextW(dialog, IDC_GOTOPOS_CURRENT, text, 32);
        current = text;
        ::GetDlgItemTextW(dialog, IDC_GOTOPOS_TOTAL, text, 32);
        total = text;
        ::SetDlgItemTextW(dialog, IDC_GOTOPOS_DEC_VALUE, L"5000000000"); // beyond 32 bits
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(CString(L"2952790016"), current);
    EXPECT_EQ(CString(L"3221225472"), total);
    // Cut to 32 bits, 5000000000 would become 705032704. The result is the largest 32-bit value
    // instead, which is above m_nTotal, so the dialog itself does not limit it to the total.
    EXPECT_EQ(0xFFFFFFFFu, dialog.m_nResult) << "lands at the end, not wrapped";
}

// What the ASCII table and the clipboards pane put into a hexadecimal view: character 233
// becomes byte E9, written over the byte at the caret or inserted before it.
TEST_F(HexEditingTest, AnInsertedCharacterBecomesItsByteInOverwriteAndInsertMode)
{
    CHexEditView* view = Open("abc");
    ASSERT_NE(nullptr, view);
    view->SetInsertMode(FALSE, FALSE);
    view->SetSelection(-1, -1);
    view->m_nCaretOffset = 1;
    view->InsertText(L"\u00E9");
    // One byte replaces the "b" and the length stays 3. The literal is split because "c" is a
    // hexadecimal digit and would be read into the escape.
    EXPECT_EQ(std::string("a\xE9" "c", 3), Data());
    view->SetInsertMode(TRUE, FALSE);
    view->m_nCaretOffset = 0;
    view->InsertText(L"\u00E9");
    EXPECT_EQ(std::string("\xE9" "a\xE9" "c", 4), Data());
}
}
