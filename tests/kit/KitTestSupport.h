// The kit's tests: an application on the test shell that answers prompts, keeps its
// settings in a scratch registry key and its state file and language packs in a scratch
// folder, and a fixture that makes the shell's frame with one document.
#pragma once

#include "KitShellParts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kittest
{
class KitTestApp : public CKitShellApp
{
public:
    KitTestApp();
    ~KitTestApp() override;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    CString StateFile() const { return m_dir / L"CommandBars"; }
    const qvtest::ScratchDir& Dir() const { return m_dir; }
    std::vector<CString> prompts;

private:
    qvtest::ScratchDir m_dir;
    CString m_settingsKey;
};

// Sends the idle-time command update to a window and its descendants, as the message loop
// does when it runs out of messages.
void IdleUpdate(CWnd* pWnd);
// Dispatches queued messages until the queue is empty.
void Pump();
// Keys posted now are read by the next menu the thread shows (a native menu loop reads the
// thread's queue).
void PostKeys(CWnd* pWnd, std::initializer_list<UINT> keys);
// A typed character for the next menu (its mnemonics).
void PostChar(CWnd* pWnd, wchar_t ch);

// The control of a command on a bar (looking into its popups), or null.
CXTPControl* Find(CXTPCommandBar* pBar, UINT nId);
// A click on a toolbar button as the mouse makes it.
void ClickButton(CXTPToolBar* pBar, CXTPControl* pControl);
// The native state of a toolbar button (TBSTATE_...).
BYTE ButtonState(CXTPToolBar* pBar, UINT nId);
// The popup of the active menu bar with this caption, or null.
CXTPCommandBar* MenuPopup(CXTPCommandBars* pBars, LPCWSTR lpszCaption);
// Opens a popup of the frame's menu bar as the system does (WM_INITMENUPOPUP).
void OpenMenu(CFrameWnd* pFrame, CXTPCommandBar* pPopup);
// The text and the state (MF_...) of the native menu item of a command; 0xFFFFFFFF when
// the menu has no item of it.
CString ItemText(CXTPCommandBar* pPopup, UINT nId);
UINT ItemState(CXTPCommandBar* pPopup, UINT nId);

// The tooltip a toolbar button shows (asked as the native tooltip asks).
CString TooltipOf(CXTPToolBar* pBar, UINT nId);
// The text a native status-bar pane shows.
CString PaneShownText(CWnd* pStatusBar, int nPane);

class KitShellTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The frame (made again after DestroyFrame), with one new document.
    void MakeFrame();
    void DestroyFrame();
    CXTPCommandBars* Bars() const { return frame->GetCommandBars(); }
    CXTPToolBar* Bar(UINT nTitleId) const { return frame->GetBar(nTitleId); }
    CKitShellView* ActiveView() const;
    // The window rectangle of a child in the frame's client coordinates.
    CRect RectInFrame(HWND hWnd) const;

    std::unique_ptr<KitTestApp> app;
    CKitShellFrame* frame = nullptr;
};
}
