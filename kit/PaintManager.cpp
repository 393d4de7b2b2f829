/*
 * Provides the two program-wide managers, each constructed on first use, and replaces theme
 * numbers outside the known range.
 */
#include "kit/PaintManager.h"

int CXTPPaintManager::NormalizeTheme(int nTheme)
{
    return nTheme >= xtpThemeOffice2000 && nTheme <= xtpThemeWhidbey ? nTheme : xtpThemeOfficeXP;
}

CXTPPaintManager* XTPPaintManager()
{
    static CXTPPaintManager manager;
    return &manager;
}

CXTPColorManager* XTPColorManager()
{
    static CXTPColorManager manager;
    return &manager;
}
