/*
 * Turns a bar's list of controls into the buttons of a native toolbar window and carries that
 * window's notifications back to the controls. Loading fills the list; RecalcLayout then leads to
 * SyncButtons, which rebuilds the buttons when their signature has changed, and PlaceCombos lays
 * combo box windows over the separators left for them. m_buttons runs parallel to the native
 * buttons by index, while m_serialByButton leads from a button id to a control's serial.
 * m_bSyncing keeps changes made during a rebuild from starting another. In customise mode the left
 * button drags controls and runs nothing.
 */
#include "kit/ToolBar.h"

#include "kit/CommandBars.h"
#include "kit/ControlButton.h"
#include "kit/ControlComboBox.h"
#include "kit/DockBar.h"
#include "kit/ImageManager.h"
#include "kit/MenuHost.h"
#include "kit/PaintManager.h"
#include "kit/PendingLayouts.h"
#include "kit/PopupBar.h"
#include "kit/ShortcutManager.h"

#include "core/DpiScaler.h"
#include "core/LangPack.h"
#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"

#include <commctrl.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)

namespace
{
// The state bits that come from a control. The others, such as TBSTATE_PRESSED while a popup is
// open, belong to the toolbar and are kept by OnControlChanged.
const BYTE kStateMask = TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_HIDDEN;

// Takes the menu marks out of a caption: "&Save && Close" becomes "Save & Close".
CString StripMnemonic(const CString& caption)
{
    CString text;
    for (int i = 0; i < caption.GetLength(); ++i)
    {
        wchar_t ch = caption[i];
        if (ch == L'&')
        {
            // The length test comes first, so a lone & at the very end is dropped without reading
            // past the text.
            if (i + 1 < caption.GetLength() && caption[i + 1] == L'&')
            {
                text += L'&';
                // Skips the second & of the pair, which would otherwise be taken for a mark of its
                // own.
                ++i;
            }
            continue;
        }
        text += ch;
    }
    return text;
}

// The types whose whole face opens the popup. A split button is left out: its arrow alone opens
// the popup, so SyncButtons gives it BTNS_DROPDOWN.
BOOL IsDropDownType(XTPControlType type)
{
    return type == xtpControlPopup || type == xtpControlButtonPopup;
}
}

BEGIN_MESSAGE_MAP(CXTPToolBar, CXTPCommandBar)
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_XTP_DELAYLAYOUT, OnDelayLayout)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CXTPToolBar::CXTPToolBar()
{
    m_barType = xtpBarTypeNormal;
}

CXTPToolBar::~CXTPToolBar()
{
    // The window goes while the object is still a CXTPToolBar, so that OnDestroy runs and finds
    // the controls. The alias ids are given back after the buttons that used them are gone.
    if (m_hWnd)
        DestroyWindow();
    FreeButtons();
}

BOOL CXTPToolBar::CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    if (!pParentWnd || m_hWnd)
        return FALSE;
    m_bStandalone = m_pDockBar == nullptr;
    // The low word of dwStyle holds CBRS_ bits, which a native toolbar would read as TBSTYLE_ and
    // CCS_ bits of its own. Just the high word passes through, and CBRS_TOOLTIPS is translated
    // below.
    DWORD style = (dwStyle & 0xFFFF0000u) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST |
                  TBSTYLE_TRANSPARENT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    if (dwStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    if (!CreateEx(0, TOOLBARCLASSNAMEW, m_strTitle, style, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The toolbar must know the size of TBBUTTON before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // With mixed buttons a text is drawn beside the icon just where BTNS_SHOWTEXT is set, which
    // SyncButtons decides for each button.
    SendMessage(TB_SETEXTENDEDSTYLE, 0,
                TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    m_nIconSize = XTPGetIconSize(m_hWnd);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(m_nIconSize, m_nIconSize));
    // Controls may have been loaded before the window existed, when RecalcLayout had nothing to
    // build; they get their buttons here.
    SyncButtons();
    return TRUE;
}

// --- buttons from ids

BOOL CXTPToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons)
{
    std::vector<UINT> ids;
    if (!XTPLoadToolBarResource(nIDResource, ids))
        return FALSE;
    // The icons must be known before the buttons are made, because the layout at the end of
    // SetButtonsFromIds asks the image manager for them.
    if (bLoadIcons)
        XTPImageManager()->SetIcons(nIDResource);
    m_nIDResource = nIDResource;
    // Kept so that Reset can build the same buttons again.
    m_originalIds = ids;
    return SetButtonsFromIds(ids);
}

BOOL CXTPToolBar::SetButtons(const UINT* pIds, int nCount)
{
    // A null list is accepted with a count of zero, which leaves the bar empty.
    if (!pIds && nCount > 0)
        return FALSE;
    m_nIDResource = 0;
    m_originalIds.assign(pIds, pIds + nCount);
    return SetButtonsFromIds(m_originalIds);
}

// Replaces the controls by those of the id list. The ids 101, 0, 102 give two controls with
// indexes 0 and 1: the 0 makes no control but marks 102 as the start of a group. Several zeros in
// a row act as one, and a zero at the end has no effect.
BOOL CXTPToolBar::SetButtonsFromIds(const std::vector<UINT>& ids)
{
    m_pControls->RemoveAll();
    BOOL beginGroup = FALSE;
    int index = 0;
    for (UINT id : ids)
    {
        if (id == 0)
        {
            beginGroup = TRUE;
            continue;
        }
        CXTPControl* control = CreateControlForId(id, xtpControlButton, TRUE, index++, nullptr);
        CString prompt = LoadStringById(id), tip;
        // A command string holds the description, a line break and the tip: "Saves the file\nSave"
        // gives the tip "Save" and the description "Saves the file". Without a break the whole
        // string is the description and the tip stays empty.
        int newline = prompt.Find(L'\n');
        if (newline >= 0)
        {
            tip = prompt.Mid(newline + 1);
            prompt = prompt.Left(newline);
        }
        // Texts the control came with win; the command string just fills the gaps. A caption falls
        // back to the description when there is no tip.
        if (control->GetCaption().IsEmpty())
            control->SetCaption(tip.IsEmpty() ? prompt : tip);
        if (control->GetTooltip().IsEmpty())
            control->SetTooltip(tip);
        if (control->GetDescription().IsEmpty())
            control->SetDescription(prompt);
        control->SetBeginGroup(beginGroup);
        beginGroup = FALSE;
        m_pControls->Add(control, id);
    }
    // The bar now holds what its id list gives, so no change of the user is left to record.
    m_bCustomized = FALSE;
    RecalcLayout();
    return TRUE;
}

void CXTPToolBar::Reset()
{
    // A bar that was never loaded has an empty list here and ends up without buttons.
    SetButtonsFromIds(m_originalIds);
}

// --- visibility and layout

BOOL CXTPToolBar::IsVisible() const
{
    return m_bVisible;
}

void CXTPToolBar::SetVisible(BOOL bVisible)
{
    m_bVisible = bVisible ? TRUE : FALSE;
    // The flag is cleared before any window is shown: while it is set, OnWindowPosChanging strips
    // SWP_SHOWWINDOW and the toolbar would stay hidden.
    const BOOL wasKept = m_bPlaceKept;
    m_bPlaceKept = FALSE;
    if (m_pDockBar)
    {
        if (wasKept)
            m_pDockBar->KeepPlace(this, FALSE);
        m_pDockBar->ShowBar(this, m_bVisible);
        // The kept band was shown already: only its toolbar comes back.
        if (wasKept && m_bVisible && m_hWnd)
            ShowWindow(SW_SHOWNA);
    }
    else if (m_hWnd)
        ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
    // A window shown while its frame is still hidden (a saved layout applied as the frame is
    // made) is told nothing of it: the bar makes the combo boxes it waited with here.
    if (m_bVisible)
        PlaceWaitingCombos();
}

void CXTPToolBar::HideKeepingPlace()
{
    // A bar that is hidden with its place already kept passes this test, so calling twice does not
    // by itself give the room up.
    if (!m_pDockBar || (!m_bVisible && !m_bPlaceKept) || !m_pDockBar->IsBarShown(this))
    {
        // No room to keep: a bar hidden already, or outside a dock bar.
        SetVisible(FALSE);
        return;
    }
    m_bVisible = FALSE;
    // Set before the dock bar acts, so that a show of the toolbar window during KeepPlace is
    // already held back by OnWindowPosChanging.
    m_bPlaceKept = TRUE;
    m_pDockBar->KeepPlace(this, TRUE);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

// Asks for a layout later, so that many changes in a row cost one pass. At most one message is on
// its way; during a layout or a rebuild the wish is just noted.
void CXTPToolBar::DelayLayout()
{
    m_bLayoutPending = TRUE;
    // Keeps the result of PostMessage: if posting fails the flag stays FALSE and the next call
    // tries again. The idle handler also looks at m_bLayoutPending.
    if (m_hWnd && !m_bLayoutPosted && !m_bInLayout && !m_bSyncing)
        m_bLayoutPosted = PostMessage(WM_XTP_DELAYLAYOUT);
}

LRESULT CXTPToolBar::OnDelayLayout(WPARAM, LPARAM)
{
    // Cleared before the work, so that a change made from here on can post a new message. The
    // layout itself may have been done at idle time already, and then nothing is left to do.
    m_bLayoutPosted = FALSE;
    if (m_bLayoutPending)
    {
        RecalcLayout();
        if (CXTPCommandBars* bars = GetCommandBars())
            bars->RecalcFrameLayout();
    }
    return 0;
}

void CXTPToolBar::RecalcLayout()
{
    if (m_bInLayout || m_bSyncing)
        return;
    // The base pass goes first: what it changes in the controls, such as their widths, must show
    // in the signature that SyncButtons compares.
    CXTPCommandBar::RecalcLayout();
    if (m_hWnd)
        SyncButtons();
}

BYTE CXTPToolBar::StateOf(CXTPControl* pControl) const
{
    BYTE state = 0;
    // In customise mode each button looks enabled whatever its command says. The mode is part of
    // the signature, so entering or leaving it rebuilds the buttons with fresh states.
    if (pControl->GetEnabled() || IsCustomizeMode())
        state |= TBSTATE_ENABLED;
    if (pControl->GetChecked())
        state |= TBSTATE_CHECKED;
    if (!pControl->IsVisible())
        state |= TBSTATE_HIDDEN;
    return state;
}

// Brings one button up to date without a rebuild. Changes that need a layout are left to the
// layout pass, and during a rebuild SyncButtons reads the states itself.
void CXTPToolBar::OnControlChanged(CXTPControl* pControl, BOOL bLayout)
{
    CXTPCommandBar::OnControlChanged(pControl, bLayout);
    if (bLayout || !m_hWnd || m_bSyncing)
        return;
    // A state change redraws that one button, and only when it differs.
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(pControl))
    {
        CComboBox* box = combo->GetComboBoxCtrl();
        // Both sides are reduced to true or false first, as a BOOL may hold any nonzero value.
        if (!box || (box->IsWindowEnabled() != FALSE) == (pControl->GetEnabled() != FALSE))
            return;
        // A box that is disabled while it has the keyboard gives it back to the document:
        // a disabled box takes no keys.
        HWND focus = ::GetFocus();
        // The keyboard may be in the box itself or in its edit child, so both are tested, and
        // before the box is disabled.
        const bool hadFocus = focus && (focus == box->m_hWnd || ::IsChild(box->m_hWnd, focus));
        box->EnableWindow(pControl->GetEnabled());
        if (hadFocus && !pControl->GetEnabled())
            XTPReturnFocusToView(GetSite());
        return;
    }
    UINT id = ButtonIdOf(pControl);
    if (!id)
        return;
    LRESULT current = SendMessage(TB_GETSTATE, id);
    // The toolbar answers -1 when it has no button with this id.
    if (current == -1)
        return;
    // Replaces the control's bits and leaves the rest. A pressed, enabled button is 0x06; when its
    // control is disabled, 0x06 without the mask 0x0D leaves 0x02, and StateOf adds 0: the button
    // stays pressed but is no longer enabled.
    BYTE state = static_cast<BYTE>((static_cast<BYTE>(current) & ~kStateMask) | StateOf(pControl));
    if (state != static_cast<BYTE>(current))
        SendMessage(TB_SETSTATE, id, MAKELONG(state, 0));
}

// Describes what the native buttons are built from; SyncButtons rebuilds when this text differs.
// Enabled and checked are left out on purpose, since OnControlChanged handles them on the single
// button. Anything new that SyncButtons reads from a control must be added here, or a change of it
// will not show.
CString CXTPToolBar::SignatureOf() const
{
    CString signature;
    signature.Format(L"%d|%d|", m_nIconSize, IsCustomizeMode());
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        CString part;
        part.Format(L"%u:%u:%d:%d:%d:%d:%d:%d:%p:%d:", control->GetSerial(), control->GetID(), control->IsVisible(),
                    control->GetType(), control->GetStyle(), control->GetWidth(), control->GetBeginGroup(),
                    control->GetIconId(), static_cast<void*>(control->GetCustomIcon()),
                    XTPImageManager()->HasControlIcon(control));
        // The \x1F ends the caption, so that its last characters cannot be confused with the
        // numbers of the next control.
        signature += part + control->GetCaption() + L"\x1F";
    }
    return signature;
}

void CXTPToolBar::FreeButtons()
{
    // Just the aliases were taken from CXTPMenuHost; a control's own id is not given back.
    for (const ButtonInfo& info : m_buttons)
        if (info.bAlias)
            CXTPMenuHost::FreeItemId(info.nButtonId);
    m_buttons.clear();
    m_serialByButton.clear();
}

// Rebuilds the native buttons from the controls: removes the old ones, collects pictures and
// button records, hands both over together, then places the combo boxes and settles the size.
// Nothing happens while the signature is unchanged.
void CXTPToolBar::SyncButtons()
{
    if (!m_hWnd)
        return;
    m_nIconSize = XTPGetIconSize(m_hWnd);
    // Large icons (an option of the user) are twice the size; the icons scale to it.
    CXTPCommandBars* bars = GetCommandBars();
    if (bars && bars->GetCommandBarsOptions()->bLargeIcons)
        m_nIconSize *= 2;
    CString signature = SignatureOf();
    // The signature is never empty, so the first call for a new bar goes on to build.
    if (signature == m_strSignature)
        return;
    // From here until the flag drops, RecalcLayout returns at once, DelayLayout posts nothing and
    // PlaceWaitingCombos leaves the combo boxes to the call below.
    m_bSyncing = TRUE;
    m_strSignature = signature;
    SetRedraw(FALSE);
    // From last to first, so that the indexes still to be deleted do not shift.
    for (int i = static_cast<int>(SendMessage(TB_BUTTONCOUNT)) - 1; i >= 0; --i)
        SendMessage(TB_DELETEBUTTON, i);
    FreeButtons();

    const int size = m_nIconSize;
    CImageList images;
    images.Attach(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
    CImageList disabled;
    if (XTPPaintManager()->m_bUseDisabledIcons)
        disabled.Attach(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
    // The pictures go into the lists in one go at the end, not an icon each.
    CXTPImageListFiller pictures(*XTPImageManager(), images, size, FALSE);
    CXTPImageListFiller grayPictures(*XTPImageManager(), disabled, size, TRUE);
    std::vector<TBBUTTON> buttons;
    std::vector<CString> texts;
    // Each iString below points into a string held here until TB_ADDBUTTONSW has run. One text per
    // control at most is added, so this room keeps the vector from moving its strings.
    texts.reserve(static_cast<size_t>(m_pControls->GetCount()));
    BOOL visibleSeen = FALSE;
    CDpiScaler scaler(m_hWnd);
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        const BOOL visible = control->IsVisible();
        // A separator stands just between visible controls. With A visible, B hidden and C
        // visible, where B and C begin groups, the buttons are A, B, separator, C; a group start
        // on the first visible control gives none.
        if (visible && control->GetBeginGroup() && visibleSeen)
        {
            TBBUTTON sep{};
            sep.fsStyle = BTNS_SEP;
            buttons.push_back(sep);
            // An empty entry for the separator keeps m_buttons in step with the native indexes,
            // which PlaceCombos relies on.
            m_buttons.push_back(ButtonInfo());
        }
        ButtonInfo info;
        info.nSerial = control->GetSerial();
        UINT id = control->GetID();
        // Ids must tell the buttons apart. Of two controls with id 500 the first keeps 500 and the
        // second gets an alias, as does a control with id 0.
        if (id == 0 || m_serialByButton.count(id))
        {
            // Another button has the id already: this one gets an id of its own.
            UINT alias = CXTPMenuHost::AllocItemId(control->GetSerial());
            if (alias)
            {
                id = alias;
                info.bAlias = TRUE;
            }
        }
        info.nButtonId = id;
        TBBUTTON button{};
        button.idCommand = static_cast<int>(id);
        button.fsState = StateOf(control);
        button.dwData = control->GetSerial();
        if (control->GetType() == xtpControlComboBox)
        {
            // For a separator iBitmap is its width in pixels, so this leaves a gap as wide as the
            // combo box. It keeps its command id, by which GetControlRect finds it.
            button.fsStyle = BTNS_SEP;
            button.iBitmap = scaler.Scale(control->GetWidth(), FALSE);
        }
        else
        {
            const XTPButtonStyle style = control->GetStyle();
            const int picture = style != xtpButtonCaption ? pictures.AddControl(control) : -1;
            // An automatic button without a picture shows its caption, so it is not left blank. A
            // label shows its text in any style.
            const BOOL showText = style == xtpButtonCaption || style == xtpButtonIconAndCaption ||
                                  (style == xtpButtonAutomatic && picture < 0) || control->GetType() == xtpControlLabel;
            button.iBitmap = I_IMAGENONE;
            if (picture >= 0)
            {
                button.iBitmap = picture;
                // The toolbar uses one index for both lists, so the gray picture is added in the
                // same step to keep them in line.
                if (disabled)
                    grayPictures.AddControl(control);
            }
            button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | (showText ? BTNS_SHOWTEXT : 0);
            if (control->GetType() == xtpControlSplitButtonPopup)
                button.fsStyle |= BTNS_DROPDOWN;
            else if (IsDropDownType(control->GetType()))
                button.fsStyle |= BTNS_WHOLEDROPDOWN;
            texts.push_back(StripMnemonic(control->GetCaption()));
            button.iString = reinterpret_cast<INT_PTR>(texts.back().GetString());
        }
        buttons.push_back(button);
        m_buttons.push_back(info);
        // Filled as the loop goes, so that a later control with the same id is noticed above.
        m_serialByButton[id] = control->GetSerial();
        visibleSeen = visibleSeen || visible;
    }
    // The collected pictures must be in the lists before the toolbar gets them.
    pictures.Flush();
    grayPictures.Flush();
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled.GetSafeHandle()));
    // The toolbar shows the new lists now: the old ones go.
    m_images.DeleteImageList();
    m_disabledImages.DeleteImageList();
    // Detaching hands the lists to the members; otherwise the local objects would destroy them on
    // return while the toolbar still draws from them.
    m_images.Attach(images.Detach());
    m_disabledImages.Attach(disabled.Detach());
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(size, size));
    if (!buttons.empty())
        SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    // After the buttons are added and sized, since the boxes take their places from the item
    // rectangles.
    PlaceCombos();
    SetRedraw(TRUE);
    Invalidate();
    // Dropped before UpdateSize, so that a layout the new size may bring on is not turned away;
    // the stored signature keeps it from building the same buttons again.
    m_bSyncing = FALSE;
    m_bLayoutPending = FALSE;
    UpdateSize();
}

BOOL CXTPToolBar::IsShownForCombos() const
{
    // The bar's own word counts as well as its window's style: a bar shown while its frame
    // is still hidden may not have its window shown yet, and a band a layout shows has its
    // window shown before the bar hears of it.
    if (!m_hWnd || (!m_bVisible && !(GetStyle() & WS_VISIBLE)))
        return FALSE;
    // A band waiting to go in is hidden or shown only once the rebar takes it.
    return !m_pDockBar || !m_pDockBar->IsBandWaiting(this);
}

void CXTPToolBar::PlaceWaitingCombos()
{
    // The waiting flag makes this cheap to call on each show: once the boxes are placed, further
    // calls do nothing.
    if (m_bCombosWaiting && !m_bSyncing && IsShownForCombos())
        PlaceCombos();
}

void CXTPToolBar::PlaceCombos()
{
    // A combo box window (with its edit box) is costly to make: a bar that is not shown makes
    // none, nor moves those it has; it places them when it shows (OnWindowPosChanged).
    if (!IsShownForCombos())
    {
        m_bCombosWaiting = TRUE;
        return;
    }
    m_bCombosWaiting = FALSE;
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        // Separators and plain buttons drop out here. The index i is also the native index, as
        // SyncButtons adds one entry per button.
        auto* combo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromSerial(m_buttons[i].nSerial));
        if (!combo)
            continue;
        CRect item;
        if (!combo->IsVisible() || !SendMessage(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)))
        {
            // A hidden combo box control has its window hidden too, but none is made for it.
            if (CComboBox* box = combo->GetComboBoxCtrl())
                box->ShowWindow(SW_HIDE);
            continue;
        }
        CXTPComboBoxWnd* box = combo->CreateWnd(this, item);
        if (!box)
            continue;
        CRect closed;
        box->GetWindowRect(&closed);
        // Centres the closed box in the item: heights 30 and 22 put it 4 pixels down. A box taller
        // than the item starts at the item's top, not above it.
        int top = item.top + std::max<int>(0, (item.Height() - closed.Height()) / 2);
        // For a drop-down box the height set here takes in the list, so 200 is not the height of
        // the closed box.
        box->SetWindowPos(nullptr, item.left, top, item.Width(), 200, SWP_NOZORDER | SWP_NOACTIVATE);
        box->ShowWindow(SW_SHOWNA);
        box->EnableWindow(combo->GetEnabled());
    }
}

CSize CXTPToolBar::CalcSize() const
{
    if (!m_hWnd)
        return CSize(0, 0);
    SIZE size{};
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    int buttonHeight = HIWORD(SendMessage(TB_GETBUTTONSIZE));
    // The height does not fall below that of one button, even where TB_GETMAXSIZE reports less.
    return CSize(size.cx, std::max<int>(size.cy, buttonHeight));
}

// A docked bar leaves its size to the dock bar. One outside a dock bar sizes itself: its width
// just grows, so a window 300 wide stays so for buttons that need 180 and becomes 340 for 340,
// while the height follows the buttons both ways.
void CXTPToolBar::UpdateSize()
{
    if (m_pDockBar)
    {
        m_pDockBar->UpdateBarSize(this);
        return;
    }
    CSize size = CalcSize();
    CRect current;
    GetWindowRect(&current);
    SetWindowPos(nullptr, 0, 0, std::max<int>(size.cx, current.Width()), size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- lookups

CXTPControl* CXTPToolBar::ControlFromButtonId(UINT nButtonId) const
{
    auto it = m_serialByButton.find(nButtonId);
    return it == m_serialByButton.end() ? nullptr : CXTPControl::FromSerial(it->second);
}

// Gives the id the toolbar knows, which may be an alias and not the control's own id. Native
// messages for a button need this one.
UINT CXTPToolBar::ButtonIdOf(const CXTPControl* pControl) const
{
    if (!pControl)
        return 0;
    for (const ButtonInfo& info : m_buttons)
        if (info.nSerial == pControl->GetSerial())
            return info.nButtonId;
    return 0;
}

CRect CXTPToolBar::GetControlRect(CXTPControl* pControl) const
{
    CRect rect(0, 0, 0, 0);
    UINT id = ButtonIdOf(pControl);
    if (!id || !m_hWnd || !pControl->IsVisible())
        return rect;
    // TB_GETITEMRECT wants an index, not an id, and earlier separators count in it.
    int index = static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
    if (index < 0 || !SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)))
        return CRect(0, 0, 0, 0);
    return rect;
}

CXTPControl* CXTPToolBar::HitTest(CPoint point) const
{
    if (!m_hWnd)
        return nullptr;
    // Combo boxes come first: they are windows over separators, and the native test below would
    // find no button there. Their rectangles are brought into client coordinates to match the
    // point.
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        auto* combo = dynamic_cast<CXTPControlComboBox*>(m_pControls->GetAt(i));
        CComboBox* box = combo ? combo->GetComboBoxCtrl() : nullptr;
        if (!box || !box->IsWindowVisible())
            continue;
        CRect rect;
        box->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point))
            return combo;
    }
    POINT pt = point;
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    // Negative when the point is on a separator or on no button at all.
    if (index < 0)
        return nullptr;
    TBBUTTON button{};
    if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) || (button.fsStyle & BTNS_SEP))
        return nullptr;
    return ControlFromButtonId(static_cast<UINT>(button.idCommand));
}

// --- popups

BOOL CXTPToolBar::ShowControlPopup(CXTPControl* pControl)
{
    auto* bar = dynamic_cast<CXTPPopupBar*>(pControl ? pControl->GetCommandBar() : nullptr);
    if (!bar || !m_hWnd)
        return FALSE;
    CRect rect = GetControlRect(pControl);
    // A control without a place on the bar has nothing to drop its popup from.
    if (rect.IsRectEmpty())
        return FALSE;
    ClientToScreen(&rect);
    UINT id = ButtonIdOf(pControl);
    const BOOL whole = IsDropDownType(pControl->GetType());
    // Keeps a whole drop-down button looking pressed while its popup is open.
    if (whole)
        SendMessage(TB_PRESSBUTTON, id, TRUE);
    CXTPPopupBar::TrackPopupMenu(bar, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, rect.left, rect.bottom, GetSite(),
                                 &rect);
    // The window is tested again because it may be gone by the time the popup has closed.
    if (m_hWnd && whole)
        SendMessage(TB_PRESSBUTTON, id, FALSE);
    return TRUE;
}

// --- notifications (reflected by the parent)

BOOL CXTPToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The reflected command is taken just when it comes from this toolbar's window; lParam holds
    // the sender.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_hWnd)
    {
        *pResult = 0;
        return OnButtonCommand(LOWORD(wParam));
    }
    if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == m_hWnd)
        {
            switch (header->code)
            {
            case TBN_DROPDOWN:
                return OnDropDown(reinterpret_cast<NMTOOLBARW*>(lParam), pResult);
            case TBN_GETINFOTIPW:
                *pResult = 0;
                return OnGetInfoTip(reinterpret_cast<NMTBGETINFOTIPW*>(lParam));
            case TBN_HOTITEMCHANGE:
                // The result 0 lets the hot item change; the helper's return value plays no part.
                OnHotItemChange(reinterpret_cast<NMTBHOTITEM*>(lParam));
                *pResult = 0;
                return TRUE;
            case NM_CLICK:
            case NM_DBLCLK:
            case NM_RCLICK:
            case NM_RDBLCLK:
                // The toolbar's own mouse clicks: buttons run by their commands.
                *pResult = TRUE;
                return TRUE;
            default:
                break;
            }
        }
    }
    return CXTPCommandBar::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CXTPToolBar::OnButtonCommand(UINT nButtonId)
{
    CXTPControl* control = ControlFromButtonId(nButtonId);
    // FALSE tells the caller that the command is not one of this bar's buttons.
    if (!control)
        return FALSE;
    // Swallowed while customising: a click must not run the command.
    if (IsCustomizeMode())
        return TRUE;
    // The command may take the control off the bar, for example by reloading the buttons; the
    // reference keeps it alive until the call is over.
    control->InternalAddRef();
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(control))
        popup->OnClick();
    else
        control->Execute();
    control->InternalRelease();
    return TRUE;
}

BOOL CXTPToolBar::OnDropDown(NMTOOLBARW* pNotify, LRESULT* pResult)
{
    CXTPControl* control = ControlFromButtonId(static_cast<UINT>(pNotify->iItem));
    if (!control || IsCustomizeMode() || !control->GetEnabled())
    {
        *pResult = TBDDRET_NODEFAULT;
        return TRUE;
    }
    // Held for the same reason as in OnButtonCommand: what is chosen in the popup may change the
    // bar.
    control->InternalAddRef();
    ShowControlPopup(control);
    control->InternalRelease();
    *pResult = TBDDRET_DEFAULT;
    return TRUE;
}

BOOL CXTPToolBar::OnGetInfoTip(NMTBGETINFOTIPW* pNotify)
{
    CXTPControl* control = ControlFromButtonId(static_cast<UINT>(pNotify->iItem));
    if (!control || !pNotify->pszText || pNotify->cchTextMax <= 0)
        return TRUE;
    CXTPCommandBars* bars = GetCommandBars();
    // Screen tips switched off by the user: the button shows none.
    if (bars && !bars->GetCommandBarsOptions()->bToolBarScreenTips)
    {
        pNotify->pszText[0] = L'\0';
        return TRUE;
    }
    // The control's own tip comes first, its caption without marks second. With accelerator tips
    // on, "Save" and the shortcut Ctrl+S give "Save (Ctrl+S)".
    CString tip = !control->GetTooltip().IsEmpty() ? control->GetTooltip() : StripMnemonic(control->GetCaption());
    if (bars && bars->GetCommandBarsOptions()->bToolBarAccelTips && bars->GetShortcutManager())
    {
        CString shortcut = bars->GetShortcutManager()->GetShortcutText(control->GetID());
        if (!shortcut.IsEmpty())
            tip += L" (" + shortcut + L")";
    }
    // _TRUNCATE cuts a long tip to the buffer and still ends it with a zero; without it a tip that
    // does not fit would be treated as an error.
    wcsncpy_s(pNotify->pszText, static_cast<size_t>(pNotify->cchTextMax), tip, _TRUNCATE);
    return TRUE;
}

BOOL CXTPToolBar::OnHotItemChange(NMTBHOTITEM* pNotify)
{
    CFrameWnd* frame = GetTopLevelFrame();
    if (!frame)
        return FALSE;
    // When the mouse leaves the bar there is no new button, so the idle message returns to the
    // status bar.
    CXTPControl* control = (pNotify->dwFlags & HICF_LEAVING) ? nullptr
                                                             : ControlFromButtonId(static_cast<UINT>(pNotify->idNew));
    if (control)
        frame->SetMessageText(CXTPMenuHost::GetStatusText(control));
    else
        frame->SetMessageText(LoadStringById(AFX_IDS_IDLEMESSAGE));
    return FALSE;
}

// --- mouse

void CXTPToolBar::OnRButtonDown(UINT, CPoint)
{
    Default();
}

// Offers the click in turn: to the customise menu, to the control under the mouse, and last to the
// menu of the bar area.
void CXTPToolBar::OnRButtonUp(UINT, CPoint point)
{
    CXTPCommandBars* commandBars = GetCommandBars();
    if (commandBars && IsCustomizeMode())
    {
        // While customising, a button's menu renames or deletes it.
        if (CXTPControl* control = HitTest(point))
        {
            ClientToScreen(&point);
            commandBars->CustomizeControlMenu(control, point);
            return;
        }
    }
    if (CXTPControl* control = HitTest(point))
    {
        BOOL handled = FALSE;
        control->InternalAddRef();
        // An exception in the control's handler is reported and goes no further, so the reference
        // is still released. handled stays FALSE then, and the bar's menu follows.
        try
        {
            handled = control->OnRButtonUp(point);
        }
        catch (...)
        {
            AfxReportHandlerException();
        }
        control->InternalRelease();
        if (handled)
            return;
    }
    // Asked for again, since the control's handler has run in between.
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
    {
        Default();
        return;
    }
    ClientToScreen(&point);
    bars->ContextMenu(this, point);
}

void CXTPToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsCustomizeMode())
    {
        Default();
        return;
    }
    CXTPControl* control = HitTest(point);
    // The click ends here without Default, so in customise mode the native button is not even
    // pressed.
    if (!control || (control->GetFlags() & xtpFlagNoMovable))
        return;
    // This reference belongs to m_pDragControl. It is released once, by OnLButtonUp,
    // OnCaptureChanged or OnDestroy, whichever ends the drag.
    control->InternalAddRef();
    m_pDragControl = control;
    m_ptDragStart = point;
    m_bDragging = FALSE;
    SetCapture();
}

void CXTPToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pDragControl)
    {
        Default();
        return;
    }
    // A small slip of the hand is still a click. With a system distance of 4, moving 4 pixels does
    // nothing and 5 starts the drag, which then stays on even if the mouse comes back.
    if (!m_bDragging && (std::abs(point.x - m_ptDragStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                         std::abs(point.y - m_ptDragStart.y) > ::GetSystemMetrics(SM_CYDRAG)))
        m_bDragging = TRUE;
    if (!m_bDragging)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    int index = -1;
    CXTPCommandBar* target = DropTargetAt(screen, &index);
    DROPEFFECT effect = (nFlags & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    BOOL allowed = target && m_pDragControl->IsCustomizeDragOverAvail(target, screen, effect) && effect != DROPEFFECT_NONE;
    ::SetCursor(AfxGetSystemCursor(allowed ? IDC_ARROW : IDC_NO));
}

void CXTPToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pDragControl)
    {
        Default();
        return;
    }
    // The members are cleared before the capture is released: ReleaseCapture sends
    // WM_CAPTURECHANGED at once, and OnCaptureChanged would otherwise release the reference that
    // this method releases at its end.
    CXTPControl* control = m_pDragControl;
    BOOL dragging = m_bDragging;
    m_pDragControl = nullptr;
    m_bDragging = FALSE;
    ::ReleaseCapture();
    if (dragging)
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        int index = -1;
        CXTPCommandBars* bars = GetCommandBars();
        if (CXTPCommandBar* target = DropTargetAt(screen, &index))
        {
            if (bars)
                bars->DropControl(control, target, index, (nFlags & MK_CONTROL) != 0, screen);
        }
        else if (CXTPCommandBar* source = control->GetParent())
        {
            // Dragged off every bar: the user takes the button away.
            source->GetControls()->Remove(control);
            source->SetCustomized(TRUE);
            source->RecalcLayout();
            if (bars)
                bars->RecalcFrameLayout();
        }
    }
    // Last of all, as taking the control off its bar may leave this as the reference that keeps it
    // alive.
    control->InternalRelease();
}

void CXTPToolBar::OnCaptureChanged(CWnd* pWnd)
{
    // The capture went elsewhere in the middle of a drag: it is given up and nothing is dropped.
    // After a normal button release the member is null already.
    if (m_pDragControl && (!pWnd || pWnd->m_hWnd != m_hWnd))
    {
        m_pDragControl->InternalRelease();
        m_pDragControl = nullptr;
        m_bDragging = FALSE;
    }
    Default();
}

CXTPCommandBar* CXTPToolBar::DropTargetAt(CPoint ptScreen, int* pIndex) const
{
    *pIndex = -1;
    CXTPCommandBars* bars = GetCommandBars();
    return bars ? bars->DropTargetAt(ptScreen, pIndex) : nullptr;
}

// --- messages

LRESULT CXTPToolBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The bar's own visibility counts: a frame brings its bars up to date before it shows.
    if (!IsVisible() || !(GetStyle() & WS_VISIBLE))
        return 0;
    // Catches up on a delayed layout whose message has not come yet, so the update handlers meet
    // current buttons.
    if (m_bLayoutPending)
        RecalcLayout();
    CWnd* site = GetSite();
    auto* frame = dynamic_cast<CFrameWnd*>(site);
    // A bar whose site is not a frame behaves as if the frame's automatic enabling were on.
    OnUpdateCmdUI(site, frame ? frame->m_bAutoMenuEnable : TRUE);
    return 0;
}

LRESULT CXTPToolBar::OnLocalizeSelf(WPARAM, LPARAM)
{
    // The new captions are part of the signature, so the layout that follows rebuilds the buttons.
    Localize();
    RecalcLayout();
    return 1;
}

void CXTPToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // A bar whose place is kept stays hidden whatever its rebar does with the band's child.
    if (m_bPlaceKept && lpwndpos)
        lpwndpos->flags &= ~SWP_SHOWWINDOW;
    Default();
}

void CXTPToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // The window takes its new position first; the combo boxes are then placed on a bar that is
    // shown.
    Default();
    // A bar shown on screen ends here: ShowWindow (a standalone bar), the rebar's
    // RB_SHOWBAND (a docked band from a menu or customising) and SetWindowPos with
    // SWP_SHOWWINDOW; WM_SHOWWINDOW would miss the last. A bar shown while its frame is
    // hidden gets no such message: SetVisible places its combo boxes itself.
    if (lpwndpos && (lpwndpos->flags & SWP_SHOWWINDOW))
        PlaceWaitingCombos();
}

void CXTPToolBar::OnDestroy()
{
    // Combo windows go while their parent still exists, through their controls. A box that sits in
    // another parent is left alone.
    for (int i = 0; i < m_pControls->GetCount(); ++i)
        if (auto* combo = dynamic_cast<CXTPControlComboBox*>(m_pControls->GetAt(i)))
            if (combo->GetWnd() && ::GetParent(combo->GetWnd()->m_hWnd) == m_hWnd)
                combo->DestroyWnd();
    // A drag cut short by the end of the window still holds its reference.
    if (m_pDragControl)
    {
        m_pDragControl->InternalRelease();
        m_pDragControl = nullptr;
    }
    Default();
}
