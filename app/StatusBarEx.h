// CStatusBarEx: the main frame's status bar: the toolkit's status bar with tips on chosen
// panes. The frame sets its ten indicators (StatusBarIndicators) and the tips of the clock
// and elapsed-time panes; the child frames set and clear those of the encoding and line-end
// panes as documents are activated. Each tip is a tool of the bar's localised tooltip whose
// tool id is the pane index + 1, over the pane's rectangle, moved along when the bar is
// resized; the tooltip is made when the mouse first comes over the bar (nothing at start-up
// needs it). The views' update handlers fill the panes at idle time.
// Owned by the main frame (a member); user-interface thread only. Nothing here throws.
#pragma once

#include "core/LocControls.h"
#include "kit/StatusBar.h"

#include <map>

// The indicators of the main frame's status bar, in pane order: the message pane, the caret
// position, the encoding and the line ends of the active document, OVR, CAP, NUM, SCRL, the
// time since the document was opened and the clock.
const UINT* StatusBarIndicators(int* pCount);

class CStatusBarEx : public CXTPStatusBar
{
    DECLARE_DYNAMIC(CStatusBarEx)
    DECLARE_MESSAGE_MAP()
public:
    CStatusBarEx();
    ~CStatusBarEx() override;

    // The pane gets the tip of the string (through the language pack); 0 removes its tip. An
    // index that is not a pane is ignored.
    void SetPaneTip(int nIndex, UINT nIDText);
    // The string id of the pane's tip, 0 when it has none.
    UINT GetPaneTip(int nIndex) const;
    // Re-texts panes 4 to 7 (OVR, CAP, NUM, SCRL) from the current language.
    void LocalizeKeyPanes();

    // The bar's tooltip, made with its tools on first use.
    CLocToolTipCtrl& GetToolTip();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The pane's tool of the tooltip made again over the pane's rectangle (none without a tip).
    void PlaceTip(int nIndex);

    CLocToolTipCtrl m_toolTip;
    std::map<int, UINT> m_tips; // pane index -> string id
};
