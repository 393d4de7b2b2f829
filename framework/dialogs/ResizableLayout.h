// The resizable layout of dialogs, property pages, sheets and form views. Building blocks
// that a window class (or a hook object) mixes in and connects to its own messages:
//   CResizableLayout  anchors: each control keeps its distances to two points of the client
//                     area given in per cent (0,0 top-left .. 100,100 bottom-right), so it
//                     moves and/or stretches when the window is resized; callbacks let the
//                     owner place windows whose rectangle it computes itself.
//   CResizableGrip    the size grip in the bottom-right corner, shown while any of its users
//                     wants it (a bit mask of reasons).
//   CResizableMinMax  the minimum (and maximum) tracking size (WM_GETMINMAXINFO).
//   CResizableState   the window rectangle kept in the application's settings.
// CResizableDialog combines them for a dialog: resizable frame, grip, the size the
// template gave as minimum; derived dialogs add anchors in OnInitDialog.
// The window the layout works on comes from GetResizableWnd. User-interface thread only.
#pragma once

#include "framework/dialogs/Dialog.h"

#include <vector>

struct ANCHOR
{
    int cx; // per cent of the client width
    int cy; // per cent of the client height
    bool operator==(const ANCHOR& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const ANCHOR& o) const { return !(*this == o); }
};

const ANCHOR TOP_LEFT = {0, 0};
const ANCHOR TOP_CENTER = {50, 0};
const ANCHOR TOP_RIGHT = {100, 0};
const ANCHOR MIDDLE_LEFT = {0, 50};
const ANCHOR MIDDLE_CENTER = {50, 50};
const ANCHOR MIDDLE_RIGHT = {100, 50};
const ANCHOR BOTTOM_LEFT = {0, 100};
const ANCHOR BOTTOM_CENTER = {50, 100};
const ANCHOR BOTTOM_RIGHT = {100, 100};
// The second anchor left out: the window moves with its first anchor and keeps its size.
const ANCHOR NOANCHOR = {-1, -1};

// One anchored window: its two anchors and its offsets from them.
struct LAYOUTINFO
{
    HWND hWnd = nullptr;
    UINT nCallbackID = 0; // non-zero: the owner's callback fills in the rest at layout time
    ANCHOR anchorTL = TOP_LEFT;
    ANCHOR anchorBR = TOP_LEFT;
    CSize marginTL;
    CSize marginBR;
};

class CResizableLayout
{
public:
    virtual ~CResizableLayout() = default;

    void AddAnchor(HWND hWnd, ANCHOR anchorTL, ANCHOR anchorBR = NOANCHOR);
    void AddAnchor(UINT nID, ANCHOR anchorTL, ANCHOR anchorBR = NOANCHOR);
    // The owner's ArrangeLayoutCallback places this entry each time.
    void AddAnchorCallback(UINT nCallbackID);
    void RemoveAnchor(HWND hWnd);
    void RemoveAnchor(UINT nID);
    void RemoveAllAnchors();
    BOOL IsLayoutEmpty() const { return m_layout.empty(); }

    // Moves every anchored window for the present client area.
    void ArrangeLayout() const;
    // The rectangle an anchored window gets in a client rectangle; FALSE when it is not anchored.
    BOOL GetAnchorPosition(HWND hWnd, const CRect& rectParent, CRect& rectChild) const;
    static CRect PlaceByAnchors(const LAYOUTINFO& layout, const CRect& rectParent);
    // Fills the client area outside the anchored child windows with the background brush.
    void EraseBackground(CDC* pDC) const;

protected:
    virtual CWnd* GetResizableWnd() const = 0;
    // Asked for each callback entry: fill hWnd, anchors and margins; FALSE skips it.
    virtual BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const { return FALSE; }
    // The area the anchors refer to (the client rectangle by default).
    virtual void GetTotalClientRect(LPRECT lpRect) const;

private:
    std::vector<LAYOUTINFO> m_layout;
};

class CResizableGrip
{
public:
    virtual ~CResizableGrip() = default;
    BOOL CreateSizeGrip(BOOL bVisible = TRUE, BOOL bTriangular = TRUE, BOOL bTransparent = FALSE);
    // Adds (or withdraws) one reason to show the grip, then shows it when any reason is left.
    void ShowSizeGrip(DWORD* pStatus, DWORD dwMask = 1);
    void HideSizeGrip(DWORD* pStatus, DWORD dwMask = 1);
    BOOL IsSizeGripVisible() const;
    void SetSizeGripVisibility(BOOL bVisible);
    // Keeps the grip in the bottom-right corner and shows or hides it.
    void UpdateSizeGrip();
    HWND GetSizeGripHandle() const { return m_grip.m_hWnd; }

protected:
    virtual CWnd* GetResizableWnd() const = 0;

private:
    CScrollBar m_grip;
    int m_nShowCount = 0;
};

class CResizableMinMax
{
public:
    virtual ~CResizableMinMax() = default;
    void SetMinTrackSize(const CSize& size) { m_minTrack = size; m_bUseMinTrack = TRUE; }
    void SetMaxTrackSize(const CSize& size) { m_maxTrack = size; m_bUseMaxTrack = TRUE; }
    void ResetMinTrackSize() { m_bUseMinTrack = FALSE; }
    void ResetMaxTrackSize() { m_bUseMaxTrack = FALSE; }
    void MinMaxInfo(LPMINMAXINFO lpMMI) const;
    CSize GetMinTrackSize() const { return m_minTrack; }

private:
    BOOL m_bUseMinTrack = FALSE;
    BOOL m_bUseMaxTrack = FALSE;
    CSize m_minTrack;
    CSize m_maxTrack;
};

class CResizableState
{
public:
    virtual ~CResizableState() = default;
    // Keeps the window's placement under the entry name in the settings section
    // "WindowPositions"; bRectOnly leaves out the minimised/maximised state.
    BOOL SaveWindowRect(LPCTSTR pszName, BOOL bRectOnly);
    BOOL LoadWindowRect(LPCTSTR pszName, BOOL bRectOnly);

protected:
    virtual CWnd* GetResizableWnd() const = 0;
};

class CResizableDialog : public CDialog,
                         public CResizableLayout,
                         public CResizableGrip,
                         public CResizableMinMax,
                         public CResizableState
{
    DECLARE_DYNAMIC(CResizableDialog)
    DECLARE_MESSAGE_MAP()
public:
    CResizableDialog() = default;
    explicit CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;

protected:
    CWnd* GetResizableWnd() const override { return const_cast<CResizableDialog*>(this); }
    DWORD m_dwGripTempState = 1;
};
