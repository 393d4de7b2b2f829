/*
 * Fills the panel's colour tables for a theme and picks the colour that lies behind a group's
 * items. Each theme sets the background and both kinds of group completely, so nothing is left
 * from the theme before. System colours are copied when SetTheme runs, so it must run again after
 * they change.
 */
#include "kit/TaskPanelPaintManager.h"

void CXTPTaskPanelPaintManager::SetTheme(int nTheme)
{
    switch (nTheme)
    {
    case xtpTaskPanelThemeBlue:
        m_nTheme = nTheme;
        m_clrBackground = RGB(214, 223, 247);
        m_groupNormal.clrHead = RGB(198, 211, 247);
        m_groupNormal.clrHeadText = RGB(33, 93, 198);
        m_groupNormal.clrClient = RGB(239, 243, 255);
        m_groupNormal.clrClientBack = RGB(239, 243, 255);
        m_groupNormal.clrClientBorder = RGB(255, 255, 255);
        m_groupSpecial.clrHead = RGB(33, 89, 201);
        m_groupSpecial.clrHeadText = RGB(255, 255, 255);
        m_groupSpecial.clrClient = RGB(221, 230, 254);
        m_groupSpecial.clrClientBack = RGB(239, 243, 255);
        m_groupSpecial.clrClientBorder = RGB(255, 255, 255);
        break;
    case xtpTaskPanelThemeListView:
        // The normal groups have no client colour of their own: they show the other
        // background, the panel's white.
        m_nTheme = nTheme;
        m_clrBackground = ::GetSysColor(COLOR_WINDOW);
        m_groupNormal.clrHead = ::GetSysColor(COLOR_WINDOW);
        m_groupNormal.clrHeadText = RGB(0, 70, 213);
        m_groupNormal.clrClient = XTP_TASKPANEL_NOCOLOR;
        m_groupNormal.clrClientBack = ::GetSysColor(COLOR_WINDOW);
        m_groupNormal.clrClientBorder = RGB(164, 185, 127);
        // Copied once the normal colours are complete; the special kind then differs only in its
        // caption text and client colour.
        m_groupSpecial = m_groupNormal;
        m_groupSpecial.clrHeadText = RGB(0, 0, 0);
        m_groupSpecial.clrClient = RGB(246, 246, 238);
        break;
    default:
        // Stores the theme in effect, not the number given: 7 is kept as xtpTaskPanelThemeSystem,
        // and GetTheme reports that.
        m_nTheme = xtpTaskPanelThemeSystem;
        m_clrBackground = ::GetSysColor(COLOR_3DSHADOW);
        m_groupNormal.clrHead = ::GetSysColor(COLOR_3DFACE);
        m_groupNormal.clrHeadText = ::GetSysColor(COLOR_BTNTEXT);
        m_groupNormal.clrClient = ::GetSysColor(COLOR_3DFACE);
        m_groupNormal.clrClientBack = ::GetSysColor(COLOR_3DFACE);
        m_groupNormal.clrClientBorder = ::GetSysColor(COLOR_3DHIGHLIGHT);
        m_groupSpecial.clrHead = ::GetSysColor(COLOR_ACTIVECAPTION);
        m_groupSpecial.clrHeadText = ::GetSysColor(COLOR_CAPTIONTEXT);
        m_groupSpecial.clrClient = ::GetSysColor(COLOR_3DFACE);
        m_groupSpecial.clrClientBack = ::GetSysColor(COLOR_3DFACE);
        m_groupSpecial.clrClientBorder = ::GetSysColor(COLOR_3DHIGHLIGHT);
        break;
    }
}

COLORREF CXTPTaskPanelPaintManager::GetGroupBackColor(BOOL bSpecial) const
{
    // RGB leaves the top byte zero, so the all-ones marker cannot equal a real colour. In the list
    // view theme normal groups fall back to clrClientBack, while special ones use RGB(246, 246,
    // 238).
    const XTP_TASKPANEL_GROUPCOLORS& colors = GetGroupColors(bSpecial);
    return colors.clrClient != XTP_TASKPANEL_NOCOLOR ? colors.clrClient : colors.clrClientBack;
}
