// The look of the bars. The kit draws one look (the system's controls and its own icons);
// the theme numbers are kept so the program can read back what it chose, and the colour
// switches are kept for the parts that follow them. User-interface thread only.
#pragma once

#include "kit/CommandBarsDefs.h"

class CXTPPaintManager
{
public:
    // A theme number of XTPPaintTheme (0 to 4); any other value gives the default theme.
    static int NormalizeTheme(int nTheme);
    int GetCurrentTheme() const { return m_nTheme; }
    void SetTheme(int nTheme) { m_nTheme = NormalizeTheme(nTheme); }

    // Disabled buttons show the lighter grey copy of their icon (else the system greys it).
    BOOL m_bUseDisabledIcons = FALSE;

private:
    int m_nTheme = xtpThemeOfficeXP;
};

// The program's paint manager.
CXTPPaintManager* XTPPaintManager();

class CXTPColorManager
{
public:
    void DisableLunaColors(BOOL bDisable) { m_bDisableLunaColors = bDisable ? TRUE : FALSE; }
    BOOL IsLunaColorsDisabled() const { return m_bDisableLunaColors; }

private:
    BOOL m_bDisableLunaColors = FALSE;
};

// The program's colour manager.
CXTPColorManager* XTPColorManager();
