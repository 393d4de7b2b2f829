// CXTWindowListEx: the "Window List" of "More Windows..." (dialog 253): the kit's window
// list with the program's template, only the OK, Activate, Save and Close Window buttons
// (Cascade, the two Tiles and Minimize stay disabled and hidden after every refill), the
// documents saved the program's way (an untitled one through Save As), the user's button
// theme with the shared button pictures, and the window-list picture as its icon. The kit
// keeps its placement ("WindowList", "WindowPlacement") and scales the entries by the
// dialog's DPI.
// Modal, on the caller's stack; owns its small icon. User-interface thread only.
#pragma once

#include "framework/base/Handle.h"
#include "kit/WindowList.h"

class CXTWindowListEx : public CXTWindowList
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTWindowListEx(CWnd* pParent);
    ~CXTWindowListEx() override;

    // Activate for one selected entry, Save and Close Window for one or more; the four
    // arranging buttons disabled and hidden.
    void UpdateButtons();

protected:
    BOOL OnInitDialog() override;
    void OnSelChange();
    // Each selected window's document is saved: the program's documents by their Save,
    // others with the framework's question.
    void OnSave();
    // WM_CLOSE to each selected window (each asks about its changes), then the list again.
    void OnCloseWindow();

private:
    CIconHandle m_icon;
};
