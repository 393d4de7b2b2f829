/*
 * Keeps the tips of the panes in a map and mirrors them as tools of a tooltip window that is
 * created late. SetPaneTip may be called before that window exists: the map holds the tip until
 * GetToolTip creates the window and places every entry. From then on PlaceTip renews a pane's tool
 * when its tip or the bar's size changes.
 */
#include "app/StatusBarEx.h"

#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CStatusBarEx, CXTPStatusBar)

BEGIN_MESSAGE_MAP(CStatusBarEx, CXTPStatusBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
// The order fixes the pane indexes: OVR is at 4 and SCRL at 7. A pane inserted before them means
// shifting the two constants below.
const UINT kIndicators[] = {
    ID_SEPARATOR,          ID_INDICATOR_POSITION, ID_INDICATOR_ENCODING, ID_INDICATOR_LINEEND,
    ID_INDICATOR_OVR,      ID_INDICATOR_CAPS,     ID_INDICATOR_NUM,      ID_INDICATOR_SCRL,
    ID_INDICATOR_ELAPSED,  ID_INDICATOR_CLOCK,
};
// The panes whose words follow the language: OVR, CAP, NUM, SCRL.
const int kFirstKeyPane = 4;
const int kLastKeyPane = 7;
}

const UINT* StatusBarIndicators(int* pCount)
{
    if (pCount)
        *pCount = _countof(kIndicators);
    return kIndicators;
}

CStatusBarEx::CStatusBarEx() = default;

CStatusBarEx::~CStatusBarEx()
{
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

void CStatusBarEx::LocalizeKeyPanes()
{
    for (int i = kFirstKeyPane; i <= kLastKeyPane && i < GetCount(); ++i)
        SetPaneText(i, LoadStringById(GetItemID(i)));
}

void CStatusBarEx::SetPaneTip(int nIndex, UINT nIDText)
{
    if (!m_hWnd || nIndex < 0 || nIndex >= GetCount())
        return;
    m_tips.erase(nIndex);
    if (nIDText != 0)
        m_tips[nIndex] = nIDText;
    // PlaceTip also runs after a removal, since it is what deletes the old tool.
    if (m_toolTip.m_hWnd)
        PlaceTip(nIndex);
}

void CStatusBarEx::PlaceTip(int nIndex)
{
    // Tool ids start at 1, so pane 0 has tool 1 and pane 4 has tool 5.
    const UINT_PTR tool = static_cast<UINT_PTR>(nIndex) + 1;
    TTTOOLINFOW info{};
    // The old tool goes first, so that a pane never has two; a new one is added only if the pane
    // has a tip and a rectangle.
    if (m_toolTip.GetToolInfo(info, this, tool))
        m_toolTip.DelTool(this, tool);
    const auto tip = m_tips.find(nIndex);
    RECT rect{};
    if (tip != m_tips.end() && SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect)))
        m_toolTip.AddTool(this, tip->second, &rect, tool);
}

UINT CStatusBarEx::GetPaneTip(int nIndex) const
{
    auto it = m_tips.find(nIndex);
    return it != m_tips.end() ? it->second : 0;
}

void CStatusBarEx::OnSize(UINT nType, int cx, int cy)
{
    // The base class must run first, so that the rectangles read afterwards are those of the new
    // size.
    CXTPStatusBar::OnSize(nType, cx, cy);
    // The panes moved: every tip follows its pane.
    if (m_toolTip.m_hWnd)
        for (const auto& tip : m_tips)
            PlaceTip(tip.first);
}

CLocToolTipCtrl& CStatusBarEx::GetToolTip()
{
    // The tips are optional: a bar without them still shows its panes.
    if (!m_toolTip.m_hWnd && m_hWnd && m_toolTip.Create(this, TTS_ALWAYSTIP))
    {
        m_toolTip.Activate(TRUE);
        for (const auto& tip : m_tips)
            PlaceTip(tip.first);
    }
    return m_toolTip;
}

BOOL CStatusBarEx::PreTranslateMessage(MSG* pMsg)
{
    // Done before the relay, so that the mouse move that creates the tooltip also reaches it.
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd)
        GetToolTip();
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CXTPStatusBar::PreTranslateMessage(pMsg);
}
