// CFontSample: the font of an appearance page and its sample label: the label shows the
// face and point size ("%s, %d") drawn in the font itself. Choose opens the font dialog on
// the font, listing fixed-pitch screen fonts only (the views line columns up).
// ReadFontValue reads a stored 92-byte LOGFONTW: any other size, or none, gives the default.
// User-interface thread only.
#pragma once

#include "core/RegKeyEx.h"
#include "core/SettingsCatalogue.h"
#include "framework/gdi/Gdi.h"

#include <windows.h>
#include <commdlg.h>

#include <functional>

class CWnd;

LOGFONTW ReadFontValue(const SSetting& setting, const CRegKeyEx& key, const LOGFONTW& fallback);

class CFontSample
{
public:
    // The font dialog's flags: screen fonts of fixed pitch, starting from the font given.
    static constexpr DWORD kDialogFlags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
    // Stands in for the font dialog (tests): gets the font and the flags, TRUE for OK.
    using Chooser = std::function<BOOL(LOGFONTW& font, DWORD flags)>;
    static void SetChooser(Chooser chooser);

    const LOGFONTW& GetFont() const { return m_font; }
    void SetFont(const LOGFONTW& font) { m_font = font; }
    // The label's text for the font on a screen of dpiY pixels per logical inch.
    static CString Describe(const LOGFONTW& font, int dpiY);
    // The label (a static) shows the description in the font.
    void Show(CWnd* label);
    // The font dialog over parent; TRUE when the user took a font (then the font's).
    BOOL Choose(CWnd* parent);

private:
    LOGFONTW m_font{};
    CFont m_labelFont;
};
