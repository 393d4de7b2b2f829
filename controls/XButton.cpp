/*
 * Turns a numeric setting into the look of a kit button and serves icons from one picture list
 * shared by the whole program. Construction passes the setting to the static SetTheme, which works
 * on plain kit buttons as well. Icon requests go through GetSharedIcon to GetSharedPictures, which
 * fills the shared pointer on first use. After FreeSharedPictures the next request builds the list
 * again, but icons handed out before belong to the list that is gone.
 */
#include "controls/XButton.h"

#include "controls/DpiImageListPair.h"
#include "controls/res/ControlsRes.h"

#include "controls/ControlsSettings.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <memory>

IMPLEMENT_DYNCREATE(CXButton, CXTButton)

BEGIN_MESSAGE_MAP(CXButton, CXTButton)
    ON_WM_CREATE()
END_MESSAGE_MAP()

const wchar_t CXButton::kThemeEntry[] = L"ButtonTheme";

namespace
{
const COLORREF kPictureMask = RGB(255, 0, 255);
const int kPictureSize = 16;

// Returns a reference to the owning pointer, so callers can fill or reset it; the local static
// exists from the first call on, whatever the start-up order.
std::unique_ptr<CDpiImageListPair>& SharedPictures()
{
    static std::unique_ptr<CDpiImageListPair> pictures;
    return pictures;
}
}

CXButton::CXButton()
{
    SetTheme(this, GetThemeSetting());
}

CXButton::~CXButton() = default;

int CXButton::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CXTButton::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

int CXButton::GetThemeSetting()
{
    return ReadSetting(ControlsSettings::ButtonTheme);
}

void CXButton::SetTheme(CXTButton* pButton, int nValue)
{
    if (!pButton)
        return;
    // Starts from the present style so that only BS_XT_VISUALSTYLE changes. Values 0 and 2 choose
    // the same theme and differ in this bit alone.
    DWORD style = pButton->GetXButtonStyle();
    switch (nValue)
    {
    case 0:
        pButton->CXTButton::SetTheme(xtButtonThemeStandard);
        style &= ~BS_XT_VISUALSTYLE;
        break;
    case 1:
        pButton->CXTButton::SetTheme(xtButtonThemeOffice2003);
        style &= ~BS_XT_VISUALSTYLE;
        break;
    case 2:
        pButton->CXTButton::SetTheme(xtButtonThemeStandard);
        style |= BS_XT_VISUALSTYLE;
        break;
    default:
        return; // a value of a later version: the button keeps its look
    }
    pButton->SetXButtonStyle(style);
}

void CXButton::ApplyThemeSetting(CXTButton* pButton)
{
    SetTheme(pButton, GetThemeSetting());
}

CDpiImageListPair* CXButton::GetSharedPictures()
{
    std::unique_ptr<CDpiImageListPair>& pictures = SharedPictures();
    if (!pictures)
    {
        auto made = std::make_unique<CDpiImageListPair>();
        // On failure the half-made list dies with the local pointer and the shared one stays
        // empty, so the next call tries again.
        if (!made->CreateFromBitmap(IDB_BUTTON_IMAGES, 0, kPictureSize, kPictureMask, TRUE))
            return nullptr;
        pictures = std::move(made);
    }
    return pictures.get();
}

BOOL CXButton::HasSharedPictures()
{
    return SharedPictures() != nullptr;
}

void CXButton::FreeSharedPictures()
{
    SharedPictures().reset();
}

HICON CXButton::GetSharedIcon(int nIndex, CSize* pSize, CWnd* pWnd)
{
    CDpiImageListPair* pictures = GetSharedPictures();
    // Zeroed so that a caller gets 0 by 0 when there is no list.
    SIZE size{};
    HICON icon = pictures ? pictures->GetIcon(nIndex, pWnd, &size) : nullptr;
    if (pSize)
        *pSize = size;
    return icon;
}

BOOL CXButton::SetIconByIndex(int nIndex)
{
    CSize size;
    HICON icon = GetSharedIcon(nIndex, &size, this);
    return SetIcon(size, icon, nullptr, TRUE);
}
