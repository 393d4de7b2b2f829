// CProgressCtrlX: a standard progress control (usually a dialog item, attached with
// SubclassDlgItem) drawn by the progress engine. It answers the progress messages itself and
// keeps range, position and step in the engine; the engine's bar styles are its window style
// bits. Two owner-started timers drive it: the owner calls SetTimer on the control with
// kStepTimer (StepIt each tick) or kAnimationTimer (the gradient rotates by the animation
// step each tick); every WM_TIMER then also reaches the standard control. Its window text is
// the engine's text format. The tooltip is the owner's to create and fill with tool 0 of this
// control; the control keeps its text up to date on every position change.
// The methods below send the control's messages, so they repaint; the engine's own operations
// (CProgress::SetPos...) change the state without a repaint. User-interface thread only.
#pragma once

#include "controls/Progress.h"

#include "core/LocControls.h"

class CProgressCtrlX : public CProgressCtrl, public CProgress
{
    DECLARE_DYNAMIC(CProgressCtrlX)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kStepTimer = 11;
    static constexpr UINT_PTR kAnimationTimer = 12;

    CProgressCtrlX();

    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
    int GetPos() const { return CProgress::GetPos(); }
    int OffsetPos(int nDelta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nDelta))); }
    int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    void SetRange(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    void GetRange(int& nLower, int& nUpper) const { CProgress::GetRange(nLower, nUpper); }
    // Both colours of the bar (one colour when second is 0); shown at the next repaint.
    COLORREF SetBarColor(COLORREF first, COLORREF second = 0)
    {
        return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, second, static_cast<LPARAM>(first)));
    }
    COLORREF SetBkColor(COLORREF color) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(color))); }

    // Range units added to the animation offset on each tick of the animation timer.
    void SetAnimationStep(int nStep) { m_nAnimStep = nStep; }
    int GetAnimationStep() const { return m_nAnimStep; }
    // The tooltip's text: a format as the bar's and a text kind (PBSX_SHOW_PERCENT...).
    void SetToolTipFormat(LPCTSTR lpszFormat, DWORD dwKind)
    {
        m_strTipFormat = lpszFormat ? lpszFormat : L"";
        m_dwTipKind = dwKind;
    }
    CLocToolTipCtrl& GetToolTip() { return m_tooltip; }

    DWORD GetBarStyle() const override;
    void ModifyBarStyle(DWORD dwRemove, DWORD dwAdd) override;
    void OnPosChanged(int nNewPos) override { UpdateToolTipText(nNewPos); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void UpdateToolTipText(int nPos);
    void InvalidateAll() { Invalidate(TRUE); }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnSetRange(WPARAM, LPARAM lParam);
    LRESULT OnSetPos(WPARAM wParam, LPARAM);
    LRESULT OnDeltaPos(WPARAM wParam, LPARAM);
    LRESULT OnSetStep(WPARAM wParam, LPARAM);
    LRESULT OnStepIt(WPARAM, LPARAM);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPos(WPARAM, LPARAM);
    LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkColor(WPARAM, LPARAM lParam);
    LRESULT OnSetText(WPARAM, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM, LPARAM);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);

    CLocToolTipCtrl m_tooltip;
    CString m_strTipFormat;
    DWORD m_dwTipKind = 0;
    int m_nAnimStep = 0;
};
