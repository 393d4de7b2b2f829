// The text view's commands on real views: the main road of a file (type, undo, save, change
// the encoding and the line ends, find), the statistics, the find hand-off and Go To Line.
#include "TextEditViewTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

using tevtest::CTestTextEditView;
using tevtest::TextEditViewTest;

namespace
{
std::string Utf16Le(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text)
    {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}
}

TEST_F(TextEditViewTest, MainRoadKeepsTheFilesBytesAsExpected)
{
    // UTF-8 without byte-order mark, LF line ends, an "é".
    ASSERT_NE(nullptr, Open(L"road.txt", "caf\xC3\xA9\nend\n"));
    CTextEditDoc* doc = DocOf(view);
    CCrystalTextBuffer* buffer = view->GetTextBuffer();
    ASSERT_EQ(TextEncodingUtf8NoBom, buffer->GetEncoding());
    ASSERT_EQ(LineEndLf, buffer->GetLineEndMode());
    const CString path = dir / L"road.txt";

    view->SetCaretTextPos(CPoint(4, 0));
    Type(L"!");
    EXPECT_TRUE(doc->IsModified());
    Command(ID_EDIT_UNDO);
    EXPECT_FALSE(doc->IsModified());
    Type(L"s");
    Command(ID_FILE_SAVE, frame);
    Pump();

    const struct
    {
        const char* step;
        std::string bytes;
    } expected[] = {
        {"typed and saved", "caf\xC3\xA9s\nend\n"},
        {"as UNICODE", Utf16Le(L"caf\u00e9s\nend\n")},
    };
    std::string bytes;
    bytes = qvtest::ReadBytes(path);
    EXPECT_EQ(expected[0].bytes, bytes) << expected[0].step;
    EXPECT_FALSE(doc->IsModified());

    Command(ID_ENCODING_UNICODE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(L"caf\u00e9s\nend", Text());
    ASSERT_TRUE(doc->OnSaveDocument(nullptr));
    bytes = qvtest::ReadBytes(path);
    EXPECT_EQ(expected[1].bytes, bytes) << expected[1].step;

    // The same encoding again changes nothing.
    Command(ID_ENCODING_UNICODE);
    EXPECT_FALSE(doc->IsModified());

    // Other line ends change what a save writes: the document counts as modified, so that
    // Save is offered; the same line ends again change nothing.
    Command(ID_LINE_ENDS_UNIX);
    EXPECT_FALSE(doc->IsModified());
    Command(ID_LINE_ENDS_DOS);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1, Update(ID_LINE_ENDS_DOS).m_nCheck);
    ASSERT_TRUE(doc->OnSaveDocument(nullptr));
    bytes = qvtest::ReadBytes(path);
    EXPECT_EQ(Utf16Le(L"caf\u00e9s\r\nend\r\n"), bytes);
    Command(ID_LINE_ENDS_UNIX);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->OnSaveDocument(nullptr));
    bytes = qvtest::ReadBytes(path);
    EXPECT_EQ(expected[1].bytes, bytes);

    // The find box's text through 32836, then F3 wraps; a missing text is told.
    host.SetFindBoxText(L"CAF");
    view->SetCaretTextPos(CPoint(2, 1));
    Command(ID_FIND_BOX_NEXT);
    CPoint start, end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_EQ(CPoint(3, 0), end);
    view->SetSelectionRange(CPoint(1, 1), CPoint(1, 1));
    view->SetCaretTextPos(CPoint(1, 1));
    Command(ID_EDIT_FIND_NEXT);
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(0, 0), start);
    host.SetFindText(L"zzz");
    app.answers.push_back(IDOK);
    Command(ID_EDIT_FIND_NEXT);
    ASSERT_FALSE(app.prompts.empty());
    EXPECT_EQ(CString(L"Cannot find the string."), app.prompts.back());
}

TEST_F(TextEditViewTest, StatisticsOfTheSelectionNeedOne)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "one two\r\n"));
    EXPECT_TRUE(Update(ID_EDIT_STATISTICS).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_STATISTICS_SELECTION).m_bEnabled);
    view->SetSelectionRange(CPoint(0, 0), CPoint(3, 0));
    EXPECT_TRUE(Update(ID_EDIT_STATISTICS_SELECTION).m_bEnabled);
    Command(ID_EDIT_STATISTICS);
    Command(ID_EDIT_STATISTICS_SELECTION);
    EXPECT_EQ((std::vector<int>{0, 1}), CTestTextEditView::s_statistics);
    // Neither line ends nor the encoding change in a read-only buffer: both are changes to
    // be saved.
    view->GetTextBuffer()->SetReadOnly(TRUE);
    EXPECT_FALSE(Update(ID_LINE_ENDS_UNIX).m_bEnabled);
    EXPECT_FALSE(Update(ID_ENCODING_ANSI).m_bEnabled);
}

TEST_F(TextEditViewTest, FindAndReplaceTakesTheFirstLineOfTheSelection)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "alpha beta\r\ngamma\r\ndelta\r\n"));
    view->SetSelectionRange(CPoint(6, 0), CPoint(2, 2));
    Command(ID_EDIT_FIND);
    EXPECT_EQ(std::vector<UINT>{ID_PANE_FIND}, host.shownPanes);
    EXPECT_EQ(CString(L"beta"), host.GetFindBoxText());
    EXPECT_EQ(CString(L"beta"), host.GetFindText());
    EXPECT_TRUE(host.findBackward.empty()); // no search runs

    // Without a selection the dialog's text goes to the find box.
    host.SetFindText(L"gam");
    view->SetSelectionRange(CPoint(1, 1), CPoint(1, 1));
    Command(ID_EDIT_FIND);
    EXPECT_EQ(CString(L"gam"), host.GetFindBoxText());
}

TEST_F(TextEditViewTest, FindSelectedFromALineEndSearchesTheDialogsText)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "one\r\ntwo one\r\nthree\r\n"));
    EXPECT_FALSE(Update(ID_FIND_SELECTED_NEXT).m_bEnabled);
    host.SetFindText(L"three");
    view->SetSelectionRange(CPoint(3, 0), CPoint(2, 1));
    Command(ID_FIND_SELECTED_NEXT);
    EXPECT_EQ(CString(L"three"), host.GetFindBoxText());
    EXPECT_EQ(CPoint(5, 2), view->GetCaretTextPos());

    // With text selected on its line, that text is sought, backward with Ctrl+Shift+F3.
    view->SetSelectionRange(CPoint(4, 1), CPoint(7, 1));
    Command(ID_FIND_SELECTED_PREVIOUS);
    EXPECT_EQ(CString(L"one"), host.GetFindText());
    EXPECT_EQ(CString(L"one"), host.GetFindBoxText());
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), host.findBackward);
    CPoint start, end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_TRUE(host.m_findHistory.empty()); // the histories stay as they were
}

TEST_F(TextEditViewTest, FindBoxSearchTakesTheSelectionUnlessTheBoxHasTheFocus)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "red green\r\nblue red green\r\n"));
    host.SetFindRecording(TRUE);
    host.SetFindBoxText(L"green");
    view->SetSelectionRange(CPoint(0, 0), CPoint(3, 0));
    // Enter in the box: the focus is there, so the box's text is sought.
    NMHDR execute{nullptr, ID_FIND_BOX, 100};
    EXPECT_EQ(1, view->SendMessage(WM_NOTIFY, ID_FIND_BOX, reinterpret_cast<LPARAM>(&execute)));
    EXPECT_TRUE(host.searchBarVisible);
    CPoint start, end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(4, 0), start);
    EXPECT_EQ((std::vector<CString>{L"green"}), host.m_findBoxHistory);
    EXPECT_EQ((std::vector<CString>{L"green"}), host.m_findHistory);
    // The search itself records nothing; the switch is as it was afterwards.
    EXPECT_EQ(std::vector<BOOL>{FALSE}, host.findRecordingAtSearch);
    EXPECT_TRUE(host.GetFindRecording());

    // 32836 from a button with text selected in the view: the selection into both boxes.
    host.SetFindBoxFocused(FALSE);
    view->SetSelectionRange(CPoint(0, 1), CPoint(4, 1));
    Command(ID_FIND_BOX_NEXT);
    EXPECT_EQ(CString(L"blue"), host.GetFindBoxText());
    EXPECT_EQ(CString(L"blue"), host.GetFindText());
    EXPECT_EQ((std::vector<CString>{L"blue", L"green"}), host.m_findBoxHistory);
    EXPECT_EQ(1093, host.m_nFindScope);

    // An empty box without selection ends the command.
    host.SetFindBoxText(L"");
    view->SetSelectionRange(CPoint(0, 0), CPoint(0, 0));
    EXPECT_FALSE(Update(ID_FIND_BOX_NEXT).m_bEnabled);
    Command(ID_FIND_BOX_NEXT);
    EXPECT_EQ(2u, host.findRecordingAtSearch.size());
}

TEST_F(TextEditViewTest, GoToLineOneShowsTheTopAndTheFirstLine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\r\n";
    ASSERT_NE(nullptr, Open(L"a.txt", text));
    CTestTextEditView::s_askLine = [](int current, int count) {
        EXPECT_EQ(200, count);
        return current == 1 ? 100 : 1;
    };
    Command(ID_EDIT_GOTO_LINE);
    EXPECT_EQ(CPoint(0, 99), view->GetCaretTextPos());
    EXPECT_GT(view->m_nTopRow, 0);
    Command(ID_EDIT_GOTO_LINE);
    EXPECT_EQ(0, view->m_nTopRow);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    EXPECT_TRUE(Update(ID_EDIT_GOTO_LINE).m_bEnabled);
}
