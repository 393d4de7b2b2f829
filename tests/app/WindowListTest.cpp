// The "Window List" of More Windows: its buttons follow the selection and the four arranging
// buttons never show, Save goes the documents' way (Save As for an untitled one), Close
// Window asks as a close does, and the entries grow with the display scale.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "app/ShellHosts.h"
#include "core/DpiScaler.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"

namespace apptest
{
namespace
{
const wchar_t kCaption[] = L"Window List";

// The shell's host with a Save As that answers from the test.
class CAnsweringHost : public CShellDocumentHost
{
public:
    using CShellDocumentHost::CShellDocumentHost;
    BOOL AskSaveAsPath(CDocument*, const CString&, CString& path) override
    {
        ++asked;
        path = answer;
        return !path.IsEmpty();
    }
    int asked = 0;
    CString answer;
};

// "OK,Activate,Save,Close Window" style: the shown buttons with "-" before a disabled one.
CString ShownButtons(HWND dialog)
{
    const std::pair<int, const wchar_t*> buttons[] = {
        {IDOK, L"OK"},
        {XTP_IDC_WINDOWLIST_ACTIVATE, L"Activate"},
        {XTP_IDC_WINDOWLIST_SAVE, L"Save"},
        {XTP_IDC_WINDOWLIST_CLOSE, L"Close Window"},
        {XTP_IDC_WINDOWLIST_CASCADE, L"Cascade"},
        {XTP_IDC_WINDOWLIST_HTILE, L"Tile Horizontally"},
        {XTP_IDC_WINDOWLIST_VTILE, L"Tile Vertically"},
        {XTP_IDC_WINDOWLIST_MINIMIZE, L"Minimize"}};
    CString text;
    for (const auto& [id, name] : buttons)
    {
        HWND button = ::GetDlgItem(dialog, id);
        if (!::IsWindowVisible(button))
            continue;
        if (!text.IsEmpty())
            text += L",";
        text += (::IsWindowEnabled(button) ? L"" : L"-") + CString(name);
    }
    return text;
}

HWND List(HWND dialog)
{
    return ::GetDlgItem(dialog, XTP_IDC_WINDOWLIST_LIST);
}

// Selects exactly these entries, as the user's clicks would.
void Select(HWND dialog, std::initializer_list<int> items)
{
    ::SendMessageW(List(dialog), LB_SETSEL, FALSE, -1);
    for (int item : items)
        ::SendMessageW(List(dialog), LB_SETSEL, TRUE, item);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(XTP_IDC_WINDOWLIST_LIST, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(List(dialog)));
}

CString EntryText(HWND dialog, int item)
{
    wchar_t text[256] = {};
    ::SendMessageW(List(dialog), LB_GETTEXT, item, reinterpret_cast<LPARAM>(text));
    return text;
}

class WindowListTest : public ShellTest
{
protected:
    WindowListTest() { Frame()->ShowWindow(SW_SHOWNA); }
    ~WindowListTest() override { CDpiScaler::OverridePercent(0); }
    CTextEditDoc* Open(const wchar_t* name)
    {
        return dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(name, "text\r\n")));
    }
    // Opens the list, runs the checks on it and ends it with OK.
    void WithWindowList(std::function<void(HWND)> checks)
    {
        bool shown = false;
        WhenDialogShows(kCaption, [&](HWND dialog) {
            shown = true;
            checks(dialog);
            if (::IsWindow(dialog))
                ClickButton(dialog, IDOK);
        });
        Frame()->SendMessage(WM_COMMAND, ID_WINDOW_LIST);
        EXPECT_TRUE(shown);
    }
};
}

TEST_F(WindowListTest, ButtonsFollowTheSelectionAndTheArrangingOnesNeverShow)
{
    WithWindowList([](HWND dialog) {
        EXPECT_EQ(0, ::SendMessageW(List(dialog), LB_GETCOUNT, 0, 0));
        EXPECT_EQ(CString(L"OK,-Activate,-Save,-Close Window"), ShownButtons(dialog));
    });

    ASSERT_TRUE(Open(L"b.txt") && Open(L"a.txt"));
    WithWindowList([](HWND dialog) {
        ASSERT_EQ(2, ::SendMessageW(List(dialog), LB_GETCOUNT, 0, 0));
        // Sorted, the active window selected.
        EXPECT_TRUE(EntryText(dialog, 0).Find(L"a.txt") >= 0);
        EXPECT_EQ(1, ::SendMessageW(List(dialog), LB_GETSELCOUNT, 0, 0));
        EXPECT_EQ(CString(L"OK,Activate,Save,Close Window"), ShownButtons(dialog));
        Select(dialog, {0, 1});
        EXPECT_EQ(CString(L"OK,-Activate,Save,Close Window"), ShownButtons(dialog));
        // Saving refills the list: still only the four.
        ClickButton(dialog, XTP_IDC_WINDOWLIST_SAVE);
        EXPECT_EQ(CString(L"OK,Activate,Save,Close Window"), ShownButtons(dialog));
        // The dialog's own icon is the window-list picture.
        EXPECT_NE(0, ::SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0));
    });
}

TEST_F(WindowListTest, SaveOfAnUntitledEntryGoesToSaveAsAndCloseWindowAsksAboutChanges)
{
    CDocumentHost& shellHost = CDocumentHost::Current();
    CAnsweringHost host(app);
    host.answer = dir / L"named.txt";
    CDocumentHost::Install(&host);
    auto* untitled = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, untitled);
    Type(untitled, L"U");
    WithWindowList([](HWND dialog) {
        Select(dialog, {0});
        ClickButton(dialog, XTP_IDC_WINDOWLIST_SAVE);
    });
    EXPECT_EQ(1, host.asked);
    EXPECT_EQ("U\r\n", qvtest::ReadBytes(dir / L"named.txt"));
    EXPECT_FALSE(untitled->IsModified());

    // Cancel keeps the modified document listed; No closes it.
    Type(untitled, L"V");
    app.answers = {IDCANCEL, IDNO};
    WithWindowList([](HWND dialog) {
        Select(dialog, {0});
        ClickButton(dialog, XTP_IDC_WINDOWLIST_CLOSE);
        EXPECT_EQ(1, ::SendMessageW(List(dialog), LB_GETCOUNT, 0, 0));
        EXPECT_EQ(CString(L"OK,Activate,Save,Close Window"), ShownButtons(dialog));
        Select(dialog, {0});
        ClickButton(dialog, XTP_IDC_WINDOWLIST_CLOSE);
    });
    EXPECT_EQ(2u, app.prompts.size());
    EXPECT_EQ(CString(L"Do you want to save 'named.txt'?"), app.prompts.front());
    for (CDocument* doc : DocumentsOf(app.m_pTextDocTemplate))
        EXPECT_NE(host.answer, doc->GetPathName());
    CDocumentHost::Install(&shellHost);
}

TEST_F(WindowListTest, EntriesGrowWithTheDisplayScale)
{
    ASSERT_NE(nullptr, Open(L"a.txt"));
    int heights[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        CDpiScaler::OverridePercent(i ? 150 : 100);
        WithWindowList([&heights, i](HWND dialog) {
            heights[i] = static_cast<int>(::SendMessageW(List(dialog), LB_GETITEMHEIGHT, 0, 0));
        });
    }
    EXPECT_GT(heights[0], 0);
    EXPECT_EQ(heights[0] * 3 / 2, heights[1]);
}
}
