#include "app/StatusBarEx.h"

#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CStatusBarEx, CXTPStatusBar)

BEGIN_MESSAGE_MAP(CStatusBarEx, CXTPStatusBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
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

int CStatusBarEx::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTPStatusBar::OnCreate(lpcs) == -1)
        return -1;
    // The tips are optional: a bar without them still shows its panes.
    if (m_toolTip.Create(this, TTS_ALWAYSTIP))
        m_toolTip.Activate(TRUE);
    return 0;
}

void CStatusBarEx::LocalizeKeyPanes()
{
    for (int i = kFirstKeyPane; i <= kLastKeyPane && i < GetCount(); ++i)
        SetPaneText(i, LoadStringById(GetItemID(i)));
}

void CStatusBarEx::SetPaneTip(int nIndex, UINT nIDText)
{
    if (!m_hWnd || nIndex < 0)
        return;
    RECT rect{};
    if (!SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect)) ||
        nIndex >= GetCount())
        return;
    if (!m_toolTip.m_hWnd)
        return;
    const UINT_PTR tool = static_cast<UINT_PTR>(nIndex) + 1;
    TTTOOLINFOW info{};
    if (m_toolTip.GetToolInfo(info, this, tool))
        m_toolTip.DelTool(this, tool);
    m_tips.erase(nIndex);
    if (nIDText == 0)
        return;
    if (m_toolTip.AddTool(this, nIDText, &rect, tool))
        m_tips[nIndex] = nIDText;
}

UINT CStatusBarEx::GetPaneTip(int nIndex) const
{
    auto it = m_tips.find(nIndex);
    return it != m_tips.end() ? it->second : 0;
}

void CStatusBarEx::OnSize(UINT nType, int cx, int cy)
{
    CXTPStatusBar::OnSize(nType, cx, cy);
    // The panes moved: every tip follows its pane.
    const std::map<int, UINT> tips = m_tips;
    for (const auto& tip : tips)
        SetPaneTip(tip.first, tip.second);
}

BOOL CStatusBarEx::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CXTPStatusBar::PreTranslateMessage(pMsg);
}
