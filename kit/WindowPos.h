// CXTWindowPos: a window's placement kept in the application's profile: by default section
// "Settings", entry "Window Position" (the kit's strings XTP_IDS_REG_SETTINGS and
// XTP_IDS_REG_WINDOWPOS, taken from the built-in string table, never from a language pack:
// they name a setting). It is stored as the 44-byte WINDOWPLACEMENT record.
//
// Saving keeps a maximised window maximised and stores every other show state (minimised,
// hidden) as normal, with the window's normal rectangle. Loading is outside input: a value
// of the wrong size or kind, a show state that is not a placement's, or an empty or absurd
// rectangle leave the caller's defaults (FALSE); a rectangle off every monitor is moved
// onto the nearest work area. User-interface thread only; failures are results.
#pragma once

#include "framework/win/Wnd.h"

class CXTWindowPos : public WINDOWPLACEMENT
{
public:
    CXTWindowPos();

    // Reads the placement; FALSE (and this unchanged) when there is none or it is not valid.
    BOOL Load(LPCTSTR lpszSection = nullptr, LPCTSTR lpszEntry = nullptr);
    BOOL Save(LPCTSTR lpszSection = nullptr, LPCTSTR lpszEntry = nullptr) const;

    // Load, then gives pWnd the rectangle (a hidden window stays hidden; showCmd says how
    // to show it: SW_SHOWMAXIMIZED or SW_SHOWNORMAL). FALSE when nothing valid was saved:
    // showCmd is then SW_SHOW.
    BOOL LoadWindowPos(CWnd* pWnd, LPCTSTR lpszSection = nullptr, LPCTSTR lpszEntry = nullptr);
    // Takes pWnd's placement (maximised stays, anything else becomes normal) and saves it.
    BOOL SaveWindowPos(CWnd* pWnd, LPCTSTR lpszSection = nullptr, LPCTSTR lpszEntry = nullptr);

    // Checks a placement read from outside and mends what can be mended (the show state,
    // a rectangle off the screens); FALSE when it cannot be used.
    static BOOL Validate(WINDOWPLACEMENT& wp);
};
