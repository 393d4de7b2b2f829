// Document windows inside the main frame: the captions and tab texts they write, the paths
// they show without credentials, their state pictures on the tabs, the idle prompt after a
// resize, the recovery copy of their timer and the status-bar tips they set when activated.
#include "AppTestSupport.h"

#include "app/StateIconProbe.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "kit/KitMessages.h"
#include "kit/TabClientWnd.h"

#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <string>

namespace apptest
{
namespace
{
const std::string kText = "one\r\ntwo\r\n";

// Counts the messages sent to one window while it lives.
class SentMessageCounter
{
public:
    explicit SentMessageCounter(HWND target)
    {
        s_target = target;
        s_count = 0;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~SentMessageCounter() { ::UnhookWindowsHookEx(m_hook); }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT*>(lParam)->hwnd == s_target)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static HWND s_target;
    static int s_count;
    HHOOK m_hook = nullptr;
};
HWND SentMessageCounter::s_target = nullptr;
int SentMessageCounter::s_count = 0;

void PumpFor(DWORD ms, const std::function<bool()>& done = [] { return false; })
{
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < ms && !done())
    {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(1);
    }
}
}

class ChildFrameTest : public ShellTest
{
protected:
    CChildFrame* Open(const wchar_t* name)
    {
        CDocument* doc = app.OpenDocumentFile(MakeFile(name, kText));
        EXPECT_NE(nullptr, doc);
        return ActiveChild();
    }
    CChildFrame* ActiveChild() const { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
    CChildFrame* NewWindow()
    {
        Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        return ActiveChild();
    }
    static CString TabText(CWnd* child)
    {
        return reinterpret_cast<LPCWSTR>(child->SendMessage(WM_TAB_GET_TEXT));
    }
    static CString TabTooltip(CWnd* child)
    {
        return reinterpret_cast<LPCWSTR>(child->SendMessage(WM_TAB_GET_TOOLTIP));
    }
    // The state picture the document tab of the child shows now.
    int TabIcon(CWnd* child)
    {
        Frame()->GetTabClient().Refresh();
        const CXTPTabManagerItem* item = Frame()->GetTabClient().FindItem(child->m_hWnd);
        return item ? StateIconIndexOf(item->GetIcon()) : -2;
    }
    CString Caption() const { return Frame()->GetWindowText(); }

    // Tabs are made for the children of a main window on the screen only.
    void SetUp() override { Frame()->ShowWindow(SW_SHOWNOACTIVATE); }
};

TEST_F(ChildFrameTest, CaptionShowsThePathOrTheTitleAsShowFilePathSays)
{
    const struct
    {
        int showFilePath;
        bool fullPath;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases)
    {
        SetSetting(L"ShowFilePath", c.showFilePath);
        CChildFrame* child = Open(L"a.txt");
        ASSERT_NE(nullptr, child);
        child->OnUpdateFrameTitle(TRUE);
        const CString path = dir / L"a.txt";
        EXPECT_EQ(L"Quilvern - [" + (c.fullPath ? path : CString(L"a.txt")) + L"]", Caption()) << c.showFilePath;
        EXPECT_EQ(CString(L"a.txt"), child->GetWindowText());
        EXPECT_EQ(CString(L"a.txt"), TabText(child));
        EXPECT_EQ(path, TabTooltip(child));
        child->GetActiveDocument()->OnCloseDocument();
    }
}

TEST_F(ChildFrameTest, SecondWindowIsNumberedOnItsTabAndInBothCaptions)
{
    CChildFrame* first = Open(L"a.txt");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(CString(L"a.txt"), TabText(first));
    CChildFrame* second = NewWindow();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    EXPECT_EQ(CString(L"a.txt:1"), TabText(first));
    EXPECT_EQ(CString(L"a.txt:2"), TabText(second));
    EXPECT_EQ(CString(L"a.txt:2"), second->GetWindowText());
    EXPECT_EQ(CString(L"a.txt:1"), first->GetWindowText());
    EXPECT_EQ(L"Quilvern - [" + (dir / L"a.txt") + L":2]", Caption());
    // The tooltip is the path alone.
    EXPECT_EQ(dir / L"a.txt", TabTooltip(second));
}

TEST_F(ChildFrameTest, LongPathsAreCutAndThenGoWithoutTheWindowNumber)
{
    CChildFrame* first = Open(L"a.txt");
    ASSERT_NE(nullptr, first);
    CChildFrame* second = NewWindow();
    ASSERT_NE(nullptr, second);
    auto* doc = dynamic_cast<CQuilvernDoc*>(second->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    const struct
    {
        int length;
        bool numbered;
        int shown;
    } cases[] = {{513, true, 513}, {514, false, 514}, {515, false, 515}, {600, false, 515}};
    for (const auto& c : cases)
    {
        const CString path = L"C:\\" + CString(L'd', c.length - 9) + L"\\a.txt";
        ASSERT_EQ(c.length, path.GetLength());
        doc->SetPathName(path, FALSE);
        second->OnUpdateFrameTitle(TRUE);
        // The system keeps the first 160 characters or so of an MDI frame's caption.
        const CString expected = L"Quilvern - [" + path.Left(c.shown) + (c.numbered ? L":2]" : L"]");
        const CString caption = Caption();
        EXPECT_GE(caption.GetLength(), 150) << c.length;
        EXPECT_EQ(expected.Left(caption.GetLength()), caption) << c.length;
        EXPECT_EQ(CString(c.numbered ? L"a.txt:2" : L"a.txt"), second->GetWindowText()) << c.length;
    }
    // The tab keeps its number whatever the caption's room.
    EXPECT_EQ(CString(L"a.txt:2"), TabText(second));
}

TEST_F(ChildFrameTest, UntitledDocumentShowsItsTitleEverywhere)
{
    CDocument* doc = app.OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    CChildFrame* child = ActiveChild();
    ASSERT_NE(nullptr, child);
    const CString title = doc->GetTitle();
    ASSERT_FALSE(title.IsEmpty());
    child->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(L"Quilvern - [" + title + L"]", Caption());
    EXPECT_EQ(title, TabText(child));
    EXPECT_EQ(title, TabTooltip(child));
    EXPECT_EQ(title, child->GetDocumentDisplayName());
}

// A port that is not the scheme's own names another server, and stays.
TEST_F(ChildFrameTest, UrlsAreShownWithoutUserAndPasswordButWithTheirPort)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    const struct
    {
        const wchar_t* path;
        const wchar_t* shown;
    } cases[] = {
        {L"ftp://u:p@host:2121/d/f.txt", L"ftp://host:2121/d/f.txt"},
        {L"ftp://host/d/f.txt", L"ftp://host/d/f.txt"},
        {L"ftp://host:21/d/f.txt", L"ftp://host/d/f.txt"},
        {L"http://u:p@host:8080/d/f.txt", L"http://host:8080/d/f.txt"},
        {L"http://127.0.0.1:8089/hello.txt", L"http://127.0.0.1:8089/hello.txt"},
        {L"http://host:80/a", L"http://host/a"},
        {L"https://u:p#w@host/d/f.txt?q", L"https://host/d/f.txt?q"},
        {L"https://host:8443/a", L"https://host:8443/a"},
        {L"C:\\dir\\f.txt", L"C:\\dir\\f.txt"},
        {L"\\\\server\\share\\f.txt", L"\\\\server\\share\\f.txt"},
    };
    for (const auto& c : cases)
    {
        CQuilvernDoc doc;
        doc.SetPathName(c.path, FALSE);
        EXPECT_EQ(CString(c.shown), child->GetDocumentDisplayName(&doc)) << CStringA(c.path).GetString();
    }

    // The tab's tooltip and the caption of a document opened from such a URL.
    auto* own = dynamic_cast<CQuilvernDoc*>(child->GetActiveDocument());
    ASSERT_NE(nullptr, own);
    own->SetPathName(L"ftp://u:secret@host:2121/d/f.txt", FALSE);
    child->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(CString(L"ftp://host:2121/d/f.txt"), TabTooltip(child));
    EXPECT_EQ(CString(L"Quilvern - [ftp://host:2121/d/f.txt]"), Caption());
}

// A read-only document says so in the caption and on its tab, as soon as it becomes one and
// no longer once it is not.
TEST_F(ChildFrameTest, AReadOnlyDocumentIsMarkedInTheCaptionAndOnItsTab)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    auto* doc = dynamic_cast<CTextEditDoc*>(child->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    const CString path = doc->GetPathName();
    doc->SetReadOnly(TRUE);
    EXPECT_EQ(L"Quilvern - [" + path + L" (read-only)]", Caption());
    EXPECT_EQ(CString(L"a.txt (read-only)"), TabText(child));
    doc->SetReadOnly(FALSE);
    EXPECT_EQ(L"Quilvern - [" + path + L"]", Caption());
    EXPECT_EQ(CString(L"a.txt"), TabText(child));
}

TEST_F(ChildFrameTest, StateIconReachesTheTabAndNeverTheWindowClass)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    const ULONG_PTR classIcon = ::GetClassLongPtrW(child->m_hWnd, GCLP_HICONSM);
    EXPECT_EQ(0, child->GetStateIcon());
    EXPECT_EQ(0, TabIcon(child));
    EXPECT_EQ(reinterpret_cast<LRESULT>(child->GetStateIconHandle()), child->SendMessage(WM_GETICON, ICON_SMALL));

    auto* doc = dynamic_cast<CTextEditDoc*>(child->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    doc->SetModified(TRUE);
    EXPECT_EQ(1, child->GetStateIcon());
    EXPECT_EQ(1, TabIcon(child));
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(0, TabIcon(child));

    // Every picture of the strip can be shown, the comparison's 8 as well.
    for (int index = 8; index >= 0; --index)
    {
        child->SetStateIcon(index);
        EXPECT_EQ(index, StateIconIndexOf(child->GetStateIconHandle()));
        EXPECT_EQ(index, TabIcon(child));
    }
    EXPECT_EQ(classIcon, ::GetClassLongPtrW(child->m_hWnd, GCLP_HICONSM));

    // A second frame of the class, closed again, leaves the first one's icon whole.
    CChildFrame* other = Open(L"b.txt");
    ASSERT_NE(nullptr, other);
    other->SetStateIcon(3);
    other->GetActiveDocument()->OnCloseDocument();
    EXPECT_EQ(classIcon, ::GetClassLongPtrW(child->m_hWnd, GCLP_HICONSM));
    EXPECT_EQ(0, StateIconIndexOf(reinterpret_cast<HICON>(child->SendMessage(WM_GETICON, ICON_SMALL))));
}

TEST_F(ChildFrameTest, SettingTheCurrentStateIconSendsNothing)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    child->SetStateIcon(3);
    const HICON icon = child->GetStateIconHandle();
    {
        SentMessageCounter sent(child->m_hWnd);
        child->SetStateIcon(3);
        EXPECT_EQ(0, sent.Count());
    }
    EXPECT_EQ(icon, child->GetStateIconHandle());
    SentMessageCounter sent(child->m_hWnd);
    child->SetStateIcon(2);
    EXPECT_GT(sent.Count(), 0);
}

TEST_F(ChildFrameTest, MoveFromTheSystemMenuDoesNothing)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    MSG move = {child->m_hWnd, WM_SYSCOMMAND, SC_MOVE, 0};
    EXPECT_TRUE(child->PreTranslateMessage(&move));
    MSG keyMove = {child->m_hWnd, WM_SYSCOMMAND, SC_MOVE | 2, 0};
    EXPECT_TRUE(child->PreTranslateMessage(&keyMove));
    MSG restore = {child->m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0};
    EXPECT_FALSE(child->PreTranslateMessage(&restore));

    CRect before;
    child->GetWindowRect(&before);
    child->PostMessage(WM_SYSCOMMAND, SC_MOVE);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!app.PreTranslateMessage(&msg))
            ::DispatchMessageW(&msg);
    CRect after;
    child->GetWindowRect(&after);
    EXPECT_EQ(before, after);
}

TEST_F(ChildFrameTest, ReadyComesBackShortlyAfterAResize)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    PumpFor(50);
    Frame()->SetMessageText(L"Busy");
    CRect rect;
    child->GetWindowRect(&rect);
    child->SetWindowPos(nullptr, 0, 0, rect.Width() - 20, rect.Height() - 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(CString(L"Busy"), Frame()->GetMessageText());
    PumpFor(qvtest::Patient(2000), [&] { return Frame()->GetMessageText() == L"Ready"; });
    EXPECT_EQ(CString(L"Ready"), Frame()->GetMessageText());
}

TEST_F(ChildFrameTest, RecoveryTimerWritesTheCopyOfAModifiedDocument)
{
    CChildFrame* child = Open(L"a.txt");
    ASSERT_NE(nullptr, child);
    auto* doc = dynamic_cast<CTextEditDoc*>(child->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    int end = 0, endChar = 0;
    ASSERT_TRUE(doc->GetTextBuffer()->InsertText(nullptr, 0, 0, L"new ", end, endChar));
    ASSERT_TRUE(doc->IsModified());

    child->SendMessage(WM_TIMER, CChildFrame::kRecoveryTimer);
    const CString copy = doc->m_strRecoveryPath;
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(std::string::npos, qvtest::ReadBytes(copy).find("new one"));

    // Saved, the next tick takes the copy away.
    ASSERT_TRUE(doc->Save());
    child->SendMessage(WM_TIMER, CChildFrame::kRecoveryTimer);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(copy));
}

TEST_F(ChildFrameTest, HexadecimalWindowTakesTheLineEndAndEncodingTipsAway)
{
    CChildFrame* text = Open(L"a.txt");
    ASSERT_NE(nullptr, text);
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"data.bin", std::string("\0\1\2\3binary\0", 11))));
    CChildFrame* hex = ActiveChild();
    ASSERT_NE(nullptr, hex);
    ASSERT_EQ(4, hex->GetStateIcon());

    CStatusBarEx& bar = Frame()->GetStatusBar();
    const int lineEnds = bar.CommandToIndex(ID_INDICATOR_LINEEND);
    const int encoding = bar.CommandToIndex(ID_INDICATOR_ENCODING);
    ASSERT_GE(lineEnds, 0);
    ASSERT_GE(encoding, 0);
    EXPECT_EQ(0u, bar.GetPaneTip(lineEnds));
    EXPECT_EQ(0u, bar.GetPaneTip(encoding));

    Frame()->MDIActivate(text);
    EXPECT_EQ(static_cast<UINT>(IDS_TIP_LINE_ENDS), bar.GetPaneTip(lineEnds));
    EXPECT_EQ(static_cast<UINT>(IDS_TIP_ENCODING), bar.GetPaneTip(encoding));
    EXPECT_EQ(CString(L"New Line Format"), LoadStringById(IDS_TIP_LINE_ENDS));

    Frame()->MDIActivate(hex);
    EXPECT_EQ(0u, bar.GetPaneTip(lineEnds));
    EXPECT_EQ(0u, bar.GetPaneTip(encoding));
}
}
