// The kit's tests of tabs, panes, tray icon, placements, window list and colours: a fixture
// that makes the shell's main window (tabbed documents, six panes, tray icon) with one new
// document, and helpers that send the mouse as the system would.
#pragma once

#include "KitShellDocking.h"
#include "KitTestSupport.h"

#include "kit/DockingPaneTabbedContainer.h"

namespace kittest
{
class MainShellTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The main window (made again after DestroyFrame, with the settings as they are).
    void MakeFrame();
    void DestroyFrame();
    // A new document; its frame.
    CKitShellChildFrame* NewDocument();
    CXTPDockingPaneManager& Panes() const { return frame->m_paneManager; }
    CXTPTabClientWnd& Tabs() const { return frame->m_wndTabClient; }
    CXTPDockingPaneTabbedContainer* GroupOf(int nPaneId) const;
    // The frame's idle time: panes, tabs and bars update.
    void Idle();
    BOOL Logged(LPCWSTR lpszLine) const;
    int CountLogged(LPCWSTR lpszPrefix) const;

    std::unique_ptr<KitTestApp> app;
    CKitShellMainFrame* frame = nullptr;
};

// Mouse messages posted to a window at a point of its client area (or of another window's
// client area, converted), then handed out as the message loop would.
void PostMouse(HWND hWnd, UINT message, CPoint point, WPARAM keys = 0);
CPoint ToClient(HWND hWnd, CPoint screen);
CPoint ToScreen(HWND hWnd, CPoint client);
// A drag with the left button from one point to another (both in hWnd's client coordinates),
// through a point halfway.
void Drag(HWND hWnd, CPoint from, CPoint to);
// The colour pixels of an icon, for comparing pictures.
std::vector<DWORD> IconPixels(HICON hIcon);
}
