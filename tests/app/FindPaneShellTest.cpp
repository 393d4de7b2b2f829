// The Find and Replace pane in the shell: F3 in a text view reaches the pane's find dialog,
// and the finished notice can be silenced for good ("Find624").
#include "AppTestSupport.h"
#include "EndToEndSupport.h"

#include "editor/view/TextViewHost.h"
#include "search/FindView.h"

using apptest::ShellTest;

namespace
{
// The "Do not show again" answers live below the program's own key, not the test's scratch
// key: the test's answer is taken away before and after it.
class FindNoticeTest : public ShellTest
{
protected:
    FindNoticeTest() { Forget(); }
    ~FindNoticeTest() override { Forget(); }
    static void Forget()
    {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\PPMessageBox", L"Find624");
    }
};
}

TEST_F(FindNoticeTest, FindNextReachesThePaneAndTheFinishedNoticeCanBeSilenced)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"one.txt", "xx needle xx\r\n")));
    CFindView& pane = Frame()->GetPanes().GetFindView();
    CTextViewHost& views = CTextViewHost::Current();
    // The find pane's window is made when a find command first needs it.
    EXPECT_FALSE(pane.IsFindDialogCreated());
    views.SetFindText(L"needle");
    ASSERT_TRUE(pane.IsFindDialogCreated());
    ASSERT_TRUE(views.IsFindDialogCreated());
    EXPECT_EQ(CString(L"needle"), pane.GetFindDialog().GetFindText());

    // One match: the first F3 selects it, the second says the search has finished; the
    // user ticks "Do not show again".
    EXPECT_TRUE(views.FindNext(FindDirection::Forward));
    app.answers.push_back(IDOK);
    app.ticks.push_back(TRUE);
    EXPECT_FALSE(views.FindNext(FindDirection::Forward));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(L"The search has finished."), app.prompts[0]);

    // From now on the cycle ends without a word.
    EXPECT_TRUE(views.FindNext(FindDirection::Forward));
    EXPECT_FALSE(views.FindNext(FindDirection::Forward));
    EXPECT_EQ(1u, app.prompts.size());
}
