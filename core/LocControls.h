// Localising controls whose texts are string-table ids: a list control whose column headings
// and a tooltip control whose tips follow the current language.
//
// CLocListCtrl keeps the heading id of each column in the header item (HDI_LPARAM), so a
// column inserted by id is re-texted by Localize; literal headings stay as given.
// CLocToolTipCtrl records the tools added by id and enters itself in g_locToolTipCtrls
// while it lives, so that LocalizeAll re-texts every tip after a change of language.
// Both answer WM_LOCALIZE_SELF with 1. User-interface thread only; nothing throws.
#pragma once

#include "core/LocString.h"
#include "framework/controls/CommonCtrls.h"
#include "framework/controls/ListTreeCtrl.h"

#include <vector>

class CLocListCtrl : public CListCtrl
{
    DECLARE_DYNCREATE(CLocListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    // A column headed by the text of nIDHeading (0: an empty heading, never re-texted); the
    // new column's index, or -1.
    int InsertColumn(int nCol, UINT nIDHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    // A column with a literal heading, not re-texted.
    int InsertColumnString(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                           int nSubItem = -1);
    // Re-texts the headings inserted by id; FALSE when there is no header control.
    virtual BOOL Localize();

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
};

class CLocToolTipCtrl : public CToolTipCtrl
{
    DECLARE_DYNAMIC(CLocToolTipCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CLocToolTipCtrl();
    ~CLocToolTipCtrl() override;

    // A tool whose tip is the text of nIDText; recorded for re-localisation.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // A tool with a literal tip (or LPSTR_TEXTCALLBACK), not re-texted.
    BOOL AddToolString(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr,
                       UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    // Gives the tool the text of nIDText from now on, also after later changes of language.
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // A literal tip for now; the next Localize puts the tool's recorded id back.
    void UpdateTipTextString(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);

    // Re-texts the recorded tools; FALSE without a window.
    virtual BOOL Localize();
    // Localize of every live CLocToolTipCtrl. Returns TRUE.
    static BOOL LocalizeAll();

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);

private:
    struct SToolEntry
    {
        HWND hWnd;       // the window given to AddTool
        UINT_PTR nIDTool;
        UINT nIDText;
    };
    std::vector<SToolEntry> m_tools; // in the order of adding
    SToolEntry* FindTool(HWND hWnd, UINT_PTR nIDTool);
};

// Every live CLocToolTipCtrl in the order of construction.
extern std::vector<CLocToolTipCtrl*> g_locToolTipCtrls;

// Re-texts the headings of a list control's columns inserted by id (CLocListCtrl::InsertColumn);
// FALSE when the list has no header control.
BOOL LocalizeListHeadings(HWND hList);
