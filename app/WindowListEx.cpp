#include "app/WindowListEx.h"

#include "controls/Icon.h"
#include "controls/XButton.h"
#include "controls/res/ControlsRes.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
// Pictures of the shared button strip.
const int kPictureOk = 0;
const int kPictureActivate = 5;
const int kPictureCloseWindow = 15;
const int kPictureWindowList = 16;
const int kPictureSave = 19;
const COLORREF kListPictureMask = RGB(255, 0, 255);
}

BEGIN_MESSAGE_MAP(CXTWindowListEx, CXTWindowList)
    ON_LBN_SELCHANGE(XTP_IDC_WINDOWLIST_LIST, OnSelChange)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_SAVE, OnSave)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_CLOSE, OnCloseWindow)
END_MESSAGE_MAP()

CXTWindowListEx::CXTWindowListEx(CWnd* pParent) : CXTWindowList(IDD_WINDOW_LIST, pParent)
{
}

CXTWindowListEx::~CXTWindowListEx() = default;

BOOL CXTWindowListEx::OnInitDialog()
{
    // The kit fills the list (entries already as tall as the dialog's DPI asks), selects the
    // active window, anchors the controls and restores the placement.
    CXTWindowList::OnInitDialog();
    UpdateButtons();
    for (CXTButton* button : {&m_btnOK, &m_btnActivate, &m_btnSave, &m_btnCloseWindow, &m_btnCascade, &m_btnTileHorz,
                              &m_btnTileVert, &m_btnMinimize})
        CXButton::ApplyThemeSetting(button);
    const std::pair<CXTButton*, int> pictures[] = {
        {&m_btnOK, kPictureOk}, {&m_btnSave, kPictureSave}, {&m_btnCloseWindow, kPictureCloseWindow},
        {&m_btnActivate, kPictureActivate}};
    for (const auto& [button, index] : pictures)
    {
        CSize size;
        if (HICON picture = CXButton::GetSharedIcon(index, &size, this))
            button->SetIcon(size, picture, nullptr, TRUE);
    }
    m_icon.Reset(IconFromBitmapStrip(IDB_BUTTON_IMAGES, kPictureWindowList, kListPictureMask, TRUE));
    if (m_icon)
        SetIcon(m_icon.Get(), FALSE);
    UpdateButtons();
    return TRUE;
}

void CXTWindowListEx::UpdateButtons()
{
    const int selected = std::max(0, m_lboxWindows.GetSelCount());
    m_btnActivate.EnableWindow(selected == 1);
    m_btnSave.EnableWindow(selected > 0);
    m_btnCloseWindow.EnableWindow(selected > 0);
    for (CXTButton* button : {&m_btnCascade, &m_btnTileHorz, &m_btnTileVert, &m_btnMinimize})
    {
        button->EnableWindow(FALSE);
        button->ShowWindow(SW_HIDE);
    }
}

void CXTWindowListEx::OnSelChange()
{
    UpdateButtons();
}

void CXTWindowListEx::OnSave()
{
    for (HWND child : GetSelectedWindows())
    {
        // Only windows the framework knows; a window that went meanwhile is skipped.
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(child));
        CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
        if (!doc)
            continue;
        // Each save tells the user why it failed; the other windows are saved all the same.
        if (auto* editorDoc = dynamic_cast<CQuilvernDoc*>(doc))
            static_cast<void>(editorDoc->Save());
        else
            doc->SaveModified();
    }
    Refill();
    UpdateButtons();
}

void CXTWindowListEx::OnCloseWindow()
{
    OnBtnCloseWindow();
    UpdateButtons();
}
