// The file edit control's button and input: frame geometry, the mouse and keys that browse,
// the notifications around a browse, the system folder browser and file dialog answered by
// the test, dropped files, tooltips, and that no name is ever run.
#include "FileEditTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>

using fectest::FileEditHost;

namespace
{
// A control of client height 17 (a window of 21 with the sunken edge) and 200 wide.
void MakeSized(FileEditHost& host, CFileEditCtrl& edit, DWORD options)
{
    ASSERT_TRUE(edit.Create(options, WS_EX_CLIENTEDGE, L"", WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 61), &host.dialog, 4242));
}

void SetControlKey(bool down)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

CPoint ButtonCentre(const CFileEditCtrl& edit)
{
    RECT window{};
    ::GetWindowRect(edit.m_hWnd, &window);
    const CRect button = edit.GetButtonRect();
    return CPoint(window.left + (button.left + button.right) / 2, window.top + (button.top + button.bottom) / 2);
}

// A press on the button and the release at a client point.
void ClickButton(CFileEditCtrl& edit, CPoint releaseClient)
{
    const CPoint press = ButtonCentre(edit);
    edit.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(releaseClient.x, releaseClient.y));
}

CPoint ButtonInClient(const CFileEditCtrl& edit)
{
    CPoint point = ButtonCentre(edit);
    ::ScreenToClient(edit.m_hWnd, &point);
    return point;
}

bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}
}

TEST(FileEditInput, TheButtonSitsInTheFrameAtEitherEnd)
{
    FileEditHost host;
    CFileEditCtrl right;
    MakeSized(host, right, FEC_FILE);
    CRect client;
    right.GetClientRect(&client);
    EXPECT_EQ(17, client.Height());
    // 200 wide less the two edges: 196, of which the button and its gap take 18.
    EXPECT_EQ(196 - 18, client.Width());
    EXPECT_EQ(CRect(2 + 178 + 1, 2, 2 + 196, 19), right.GetButtonRect());
    EXPECT_EQ(HTBORDER, right.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ButtonCentre(right).x, ButtonCentre(right).y)));

    ASSERT_TRUE(right.SetOptions(FEC_FILE | FEC_BUTTONLEFT));
    right.GetClientRect(&client);
    EXPECT_EQ(196 - 13, client.Width());
    EXPECT_EQ(CRect(2, 2, 15, 19), right.GetButtonRect());

    // The tooltip's button tool covers the button in client coordinates.
    ASSERT_TRUE(right.SetOptions(FEC_FILE | FEC_BUTTONTIP));
    MSG msg{right.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    right.PreTranslateMessage(&msg);
    HWND tip = right.GetToolTipWindow();
    ASSERT_NE(nullptr, tip);
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = right.m_hWnd;
    info.uId = 1;
    ASSERT_TRUE(::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(CRect(179, 0, 196, 17), CRect(info.rect));
    right.DestroyWindow();
}

TEST(FileEditInput, TooltipsAskTheControlForTheirTexts)
{
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_BUTTONTIP | FEC_CLIENTTIP));
    edit.SetClientTipText(L"The project file");
    MSG msg{edit.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    edit.PreTranslateMessage(&msg);
    HWND tip = edit.GetToolTipWindow();
    ASSERT_NE(nullptr, tip);

    auto ask = [&](UINT_PTR tool) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tip;
        info.hdr.idFrom = tool;
        info.hdr.code = TTN_NEEDTEXTW;
        edit.SendMessage(WM_NOTIFY, tool, reinterpret_cast<LPARAM>(&info));
        if (IS_INTRESOURCE(info.lpszText) && info.lpszText)
        {
            wchar_t text[64] = {};
            ::LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), text, 64);
            return CString(text);
        }
        return CString(info.lpszText ? info.lpszText : L"(none)");
    };
    EXPECT_EQ(L"Browse", ask(1));
    EXPECT_EQ(L"The project file", ask(2));
    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_CLIENTTIP));
    EXPECT_EQ(L"(none)", ask(1));
    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_BUTTONTIP));
    EXPECT_EQ(L"(none)", ask(2));
}

TEST(FileEditInput, KeysAndTheMouseBrowseAndTheParentMayVeto)
{
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    host.dialog.veto = 1; // every browse stops after its first notification
    edit.SetFocus();

    SetControlKey(true);
    edit.SendMessage(WM_KEYDOWN, VK_OEM_PERIOD, 0);
    edit.SendMessage(WM_KEYDOWN, VK_DECIMAL, 0);
    SetControlKey(false);
    EXPECT_EQ(std::vector<UINT>({FEC_NM_PREBROWSE, FEC_NM_PREBROWSE}), host.dialog.codes);

    // Without Ctrl the period is typed.
    edit.SetWindowText(L"name");
    edit.SetSel(4, 4);
    edit.SendMessage(WM_KEYDOWN, VK_OEM_PERIOD, 0);
    edit.SendMessage(WM_CHAR, L'.', 0);
    EXPECT_EQ(L"name.", edit.GetWindowText());
    EXPECT_EQ(2u, host.dialog.codes.size());

    // Pressed on the button and released outside: painted up again, nothing browses.
    const CPoint press = ButtonCentre(edit);
    edit.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(1, edit.GetButtonState());
    EXPECT_EQ(edit.m_hWnd, ::GetCapture());
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(0, edit.GetButtonState());
    const CPoint over = ButtonInClient(edit);
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(1, edit.GetButtonState());
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(0, edit.GetButtonState());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(2u, host.dialog.codes.size());

    // Released on the button: a browse, vetoed by the parent before any dialog opens.
    ClickButton(edit, ButtonInClient(edit));
    EXPECT_EQ(std::vector<UINT>({FEC_NM_PREBROWSE, FEC_NM_PREBROWSE, FEC_NM_PREBROWSE}), host.dialog.codes);

    edit.EnableWindow(FALSE);
    EXPECT_EQ(2, edit.GetButtonState());
    edit.EnableWindow(TRUE);
    EXPECT_EQ(0, edit.GetButtonState());
}

TEST(FileEditInput, TheFolderBrowserOpensOnTheTypedFolderAndItsChoiceEndsInABackslash)
{
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    ASSERT_TRUE(edit.SetOptions(FEC_FOLDER | FEC_TRAILINGSLASH));
    // A folder the browse tree lists (it leaves hidden ones such as the user's Temp out).
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    edit.SetWindowText(system);
    bool shown = false;
    fectest::WhenDialogShown(host.dialog.m_hWnd, [&](HWND browser) {
        shown = true;
        fectest::PressButton(browser, IDOK);
    });
    ClickButton(edit, ButtonInClient(edit));
    EXPECT_TRUE(shown);
    EXPECT_EQ((CString(system) + L"\\").MakeLower(), edit.GetWindowText().MakeLower());
    EXPECT_EQ(std::vector<UINT>({FEC_NM_PREBROWSE, FEC_NM_POSTBROWSE}), host.dialog.codes);
    EXPECT_EQ(edit.m_hWnd, ::GetFocus());

    // Cancelled: the text stays and there is no second notification.
    host.dialog.codes.clear();
    edit.SetWindowText(L"C:\\");
    fectest::WhenDialogShown(host.dialog.m_hWnd, [&](HWND browser) { fectest::PressButton(browser, IDCANCEL); });
    edit.Browse();
    EXPECT_EQ(L"C:\\", edit.GetWindowText());
    EXPECT_EQ(std::vector<UINT>({FEC_NM_PREBROWSE}), host.dialog.codes);
}

TEST(FileEditInput, DroppedFilesKeepTheFirstOrJoinRelativeToItsFolder)
{
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    const CString d = host.Folder();
    qvtest::WriteBytes(d + L"\\target.txt", "t");
    ASSERT_TRUE(fectest::MakeShortcut(d + L"\\t.lnk", d + L"\\target.txt"));
    const std::vector<CString> three{d + L"\\a.txt", d + L"\\sub\\c.txt", L"Q:\\other\\z.txt"};
    struct Case
    {
        DWORD options;
        std::vector<CString> dropped;
        CString text;
    };
    const Case cases[] = {
        {FEC_FILE, three, d + L"\\a.txt"},
        {FEC_FILE | FEC_MULTIPLE, three, d + L"\\a.txt; sub\\c.txt; Q:\\other\\z.txt"},
        {FEC_FOLDER, {d + L"\\sub", d}, d + L"\\sub"},
        {FEC_FILE | FEC_MULTIPLE, {d + L"\\t.lnk", d + L"\\b.txt"}, d + L"\\target.txt; b.txt"},
        {FEC_FILE | FEC_NODEREFERENCELINKS, {d + L"\\t.lnk"}, d + L"\\t.lnk"},
        // A dropped name longer than the classic limit arrives whole.
        {FEC_FILE, {L"C:\\" + CString(L'x', 300) + L".txt"}, L"C:\\" + CString(L'x', 300) + L".txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "expected " << c.text.Left(80));
        ASSERT_TRUE(edit.SetOptions(c.options));
        edit.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(fectest::MakeDrop(c.dropped)));
        EXPECT_EQ(c.text, edit.GetWindowText());
        EXPECT_EQ(edit.m_hWnd, ::GetFocus());
    }
}

TEST(FileEditInput, NoTypedDroppedOrChosenNameIsEverRun)
{
    const std::set<DWORD> running = qvtest::RunningChildPrograms();
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    const CString d = host.Folder();
    const CString batch = d + L"\\run.bat";
    const CString marker = d + L"\\marker.txt";
    qvtest::WriteBytes(batch, CStringA("@echo ran> \"" + CStringA(marker) + "\"\r\n").GetString());
    qvtest::WriteBytes(d + L"\\a.txt", "a");
    ASSERT_TRUE(fectest::MakeShortcut(d + L"\\run.lnk", batch));

    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_MULTIPLE));
    edit.SetWindowText(batch + L"; run.lnk");
    EXPECT_EQ(std::vector<CString>({batch, batch}), host.Names());
    edit.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(fectest::MakeDrop({batch, d + L"\\run.lnk"})));
    EXPECT_EQ(L"run.bat; run.bat", edit.GetWindowText().Mid(d.GetLength() + 1));

    // Chosen in the file dialog: the dialog opens in the first name's folder with its name.
    edit.SetWindowText(d + L"\\a.txt");
    CString shownName;
    fectest::WhenDialogShown(host.dialog.m_hWnd, [&](HWND dialog) {
        wchar_t text[MAX_PATH] = {};
        ::GetDlgItemTextW(dialog, 1148, text, MAX_PATH);
        shownName = text;
        ::SetDlgItemTextW(dialog, 1148, L"\"a.txt\" \"run.bat\"");
        fectest::PressButton(dialog, IDOK);
    });
    edit.Browse();
    EXPECT_EQ(L"a.txt", shownName);
    const CString chosen = edit.GetWindowText();
    EXPECT_TRUE(chosen == d + L"\\a.txt; run.bat" || chosen == d + L"\\run.bat; a.txt") << chosen;
    EXPECT_EQ(std::vector<UINT>({FEC_NM_PREBROWSE, FEC_NM_POSTBROWSE}), host.dialog.codes);

    ctltest::Pump();
    // A batch file any of that started runs still or wrote the marker before it ended.
    EXPECT_EQ(running, qvtest::RunningChildPrograms());
    EXPECT_FALSE(Exists(marker));
}
