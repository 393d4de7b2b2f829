/*
 * Gives each test an application of its own and drives the kit's bars with window messages and
 * native menu queries. KitShellTest makes the application, then its template, then the frame with
 * one document, and takes the frame down before the application; the helpers work on the bars of
 * such a frame. Helpers that send a message have their answer on return, while posted keys wait in
 * the queue until Pump or a menu loop reads them.
 */
#include "KitTestSupport.h"

#include "kit/CommandBars.h"
#include "kit/MenuBar.h"

#include <commctrl.h>

#include <atomic>

namespace kittest
{
namespace
{
// The doubled backslashes reach the pack file as a backslash and a letter, so reading it also
// exercises the kit's own unescaping. ID57603 stands in both sections with different texts.
const char kGerman[] =
    "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
    "[STRINGTABLE]\r\nID57603=Speichert das Dokument\\nSpeichern\r\nID31221=Sucht weiter\\nWeitersuchen\r\n"
    "ID35100=Strg\r\n"
    "[MENU]\r\nPID57600=&Datei\r\nID57603=&Speichern\\tStrg+S\r\nPID31206=&Bearbeiten\r\nID31203=&Ausschneiden\r\n";
}

KitTestApp::KitTestApp()
{
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart and the counter keeps applications of one process
    // apart: in process 812 the first key ends in kit-812-1. The key is deleted before use because
    // process ids recur and an aborted run leaves its key behind.
    m_settingsKey.Format(L"Software\\QuilvernTests\\kit-%lu-%d", ::GetCurrentProcessId(), ++counter);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
    SetSettingsKey(m_settingsKey);
    ::InitCommonControls();
    ::CreateDirectoryW(m_dir / L"lang", nullptr);
    qvtest::WriteBytes(m_dir / L"lang\\German.lng", kGerman);
    SetLanguageFolder(m_dir / L"lang", L"*.lng");
}

KitTestApp::~KitTestApp()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
}

int KitTestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    // The answer is IDOK whatever buttons are asked for, so no modal box can halt a test.
    prompts.push_back(lpszPrompt);
    return IDOK;
}

void IdleUpdate(CWnd* pWnd)
{
    pWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // A WM_QUIT is dropped and not posted again, so it cannot end a loop that runs later.
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PostKeys(CWnd* pWnd, std::initializer_list<UINT> keys)
{
    for (UINT key : keys)
        pWnd->PostMessage(WM_KEYDOWN, key, 0);
}

void PostChar(CWnd* pWnd, wchar_t ch)
{
    pWnd->PostMessage(WM_CHAR, ch, 0);
}

CXTPControl* Find(CXTPCommandBar* pBar, UINT nId)
{
    return pBar ? pBar->GetControls()->FindControl(xtpControlError, nId, FALSE, TRUE) : nullptr;
}

void ClickButton(CXTPToolBar* pBar, CXTPControl* pControl)
{
    CRect rect = pBar->GetControlRect(pControl);
    // ASSERT_FALSE leaves only this helper: the failure is recorded and no click is sent, but the
    // calling test runs on.
    ASSERT_FALSE(rect.IsRectEmpty());
    LPARAM at = MAKELPARAM(rect.left + 4, rect.CenterPoint().y);
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pBar->SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
}

BYTE ButtonState(CXTPToolBar* pBar, UINT nId)
{
    // TB_GETSTATE answers -1 for a button it does not know; the cast makes that 0xFF, in which
    // every state bit reads as set.
    return static_cast<BYTE>(pBar->SendMessage(TB_GETSTATE, pBar->ButtonIdOf(Find(pBar, nId))));
}

CXTPCommandBar* MenuPopup(CXTPCommandBars* pBars, LPCWSTR lpszCaption)
{
    CXTPMenuBar* menuBar = pBars->GetActiveMenuBar();
    for (int i = 0; i < menuBar->GetControlCount(); ++i)
        if (menuBar->GetControl(i)->GetCaption() == lpszCaption)
            return menuBar->GetControl(i)->GetCommandBar();
    return nullptr;
}

void OpenMenu(CFrameWnd* pFrame, CXTPCommandBar* pPopup)
{
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pPopup->GetNativeMenu()), 0);
}

namespace
{
int ItemPosition(CXTPCommandBar* pPopup, UINT nId)
{
    HMENU menu = pPopup->GetNativeMenu();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (pPopup->GetNativeItem(i) && pPopup->GetNativeItem(i)->GetID() == nId)
            return i;
    return -1;
}
}

CString ItemText(CXTPCommandBar* pPopup, UINT nId)
{
    int pos = ItemPosition(pPopup, nId);
    wchar_t text[128] = {};
    if (pos >= 0)
        ::GetMenuStringW(pPopup->GetNativeMenu(), static_cast<UINT>(pos), text, 128, MF_BYPOSITION);
    return text;
}

UINT ItemState(CXTPCommandBar* pPopup, UINT nId)
{
    int pos = ItemPosition(pPopup, nId);
    // An absent item has every bit set, so a test for MF_GRAYED alone passes for it too.
    return pos < 0 ? 0xFFFFFFFF : ::GetMenuState(pPopup->GetNativeMenu(), static_cast<UINT>(pos), MF_BYPOSITION);
}

CString TooltipOf(CXTPToolBar* pBar, UINT nId)
{
    wchar_t text[128] = {};
    NMTBGETINFOTIPW tip{};
    tip.hdr.hwndFrom = pBar->m_hWnd;
    tip.hdr.code = TBN_GETINFOTIPW;
    tip.pszText = text;
    tip.cchTextMax = 128;
    tip.iItem = static_cast<int>(pBar->ButtonIdOf(Find(pBar, nId)));
    // The answer is read from the local buffer, so a handler has to copy its text there; one that
    // only redirects pszText yields an empty string.
    pBar->GetParent()->SendMessage(WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
    return text;
}

CString PaneShownText(CWnd* pStatusBar, int nPane)
{
    wchar_t text[256] = {};
    // SB_GETTEXTW takes no buffer size, so the length is asked first: 255 characters and the
    // terminator just fit, and a longer text gives an empty string.
    if (LOWORD(pStatusBar->SendMessage(SB_GETTEXTLENGTHW, nPane)) < 256)
        pStatusBar->SendMessage(SB_GETTEXTW, nPane, reinterpret_cast<LPARAM>(text));
    return text;
}

void KitShellTest::SetUp()
{
    kitshell::Events().clear();
    app = std::make_unique<KitTestApp>();
    // The template has to be there before MakeFrame, whose OnFileNew makes the document.
    KitShellAddTemplate(*app);
    MakeFrame();
}

void KitShellTest::TearDown()
{
    DestroyFrame();
    app.reset();
    kitshell::Events().clear();
}

void KitShellTest::MakeFrame()
{
    frame = KitShellCreateFrame(*app, app->StateFile());
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 900, 600);
    frame->ShowWindow(SW_SHOW);
    app->OnFileNew();
    Pump();
    frame->RecalcLayout();
}

void KitShellTest::DestroyFrame()
{
    // A test may destroy the frame itself; the null check lets TearDown call this again.
    if (frame)
        ShellDestroyMainFrame(*app, frame);
    frame = nullptr;
}

CKitShellView* KitShellTest::ActiveView() const
{
    return dynamic_cast<CKitShellView*>(frame->GetActiveView());
}

CRect KitShellTest::RectInFrame(HWND hWnd) const
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    frame->ScreenToClient(&rect);
    return rect;
}
}
