// The colours of the kit's task panel (CXTPTaskPanel) by theme: the panel's background and,
// for each kind of group (normal and special), the caption band, its text, the client area
// and its border. A client colour of XTP_TASKPANEL_NOCOLOR means "the kind's other
// background" (clrClientBack). Changing the theme changes only these values; the panel
// repaints itself and the windows it hosts. User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

enum XTPTaskPanelTheme
{
    xtpTaskPanelThemeSystem = 0,   // the system's colours (the default)
    xtpTaskPanelThemeBlue = 1,     // blue bands on a pale blue panel
    xtpTaskPanelThemeListView = 2, // white groups under a thin line, like a list view
};

const COLORREF XTP_TASKPANEL_NOCOLOR = static_cast<COLORREF>(-1);

struct XTP_TASKPANEL_GROUPCOLORS
{
    COLORREF clrHead = 0;
    COLORREF clrHeadText = 0;
    COLORREF clrClient = XTP_TASKPANEL_NOCOLOR;
    COLORREF clrClientBack = 0;
    COLORREF clrClientBorder = 0;
};

class CXTPTaskPanelPaintManager
{
public:
    explicit CXTPTaskPanelPaintManager(int nTheme = xtpTaskPanelThemeSystem) { SetTheme(nTheme); }

    // A theme of XTPTaskPanelTheme; another number gives the system theme.
    void SetTheme(int nTheme);
    int GetTheme() const { return m_nTheme; }

    XTP_TASKPANEL_GROUPCOLORS& GetGroupColors(BOOL bSpecial) { return bSpecial ? m_groupSpecial : m_groupNormal; }
    const XTP_TASKPANEL_GROUPCOLORS& GetGroupColors(BOOL bSpecial) const { return bSpecial ? m_groupSpecial : m_groupNormal; }
    // The colour behind a group's items: its client colour, else the kind's other background.
    COLORREF GetGroupBackColor(BOOL bSpecial) const;

    COLORREF m_clrBackground = 0;

private:
    int m_nTheme = xtpTaskPanelThemeSystem;
    XTP_TASKPANEL_GROUPCOLORS m_groupNormal;
    XTP_TASKPANEL_GROUPCOLORS m_groupSpecial;
};
