// The print settings of one view's print engine: page lengths, option bits, the two body
// fonts and the four header and footer lines, read from the profile section "PrintSettings"
// below the program's settings key when the engine is made, and written back only when the
// user confirms the page setup. A missing or malformed value falls back quietly to its
// default (or, for a length that does not parse, to the value held before).
// Plain data; any thread; nothing here shows a message.
#pragma once

#include "print/PrintMeasurement.h"

class CRegKeyEx;

// The Options bits.
enum PrintOptionFlags : DWORD
{
    PrintLandscape = 0x1,             // set at every job start from the printer's orientation
    PrintTwoUpLandscape = 0x2,
    PrintSystemTime = 0x4,            // &D and &T: now; clear: the file's last write
    PrintNoHeader = 0x8,
    PrintNoFooter = 0x10,
    PrintNoHeaderLine = 0x20,
    PrintNoFooterLine = 0x40,
    PrintNoGutterLineLandscape = 0x80,
    PrintLineNumbers = 0x100,
    PrintSyntaxStyles = 0x200,
    PrintColours = 0x400,
    PrintWrapLines = 0x800,
    PrintDoubleSpacing = 0x1000,      // stored and edited; not used on paper
    PrintEnclosingBox = 0x2000,
    PrintTwoUpPortrait = 0x8000,
    PrintNoGutterLinePortrait = 0x10000,
    PrintShadeHeader = 0x20000,
    PrintShadeFooter = 0x40000,
};

constexpr int kHeaderFooterChars = 256; // 255 characters and the terminator

struct SPrintSettings
{
    Measurement MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    Measurement GutterSize = 0;
    Measurement HeaderHeight = 0, FooterHeight = 0;
    Measurement BodyLeft = 0, BodyRight = 0;
    DWORD Options = PrintSystemTime;
    LOGFONTW PortraitFont{};
    LOGFONTW LandscapeFont{};
    wchar_t HeaderLine1[kHeaderFooterChars]{};
    wchar_t HeaderLine2[kHeaderFooterChars]{};
    wchar_t FooterLine1[kHeaderFooterChars]{};
    wchar_t FooterLine2[kHeaderFooterChars]{};

    bool IsLandscape() const { return (Options & PrintLandscape) != 0; }
    // Two pages on a sheet, as the current orientation asks.
    bool IsTwoUp() const { return (Options & (IsLandscape() ? PrintTwoUpLandscape : PrintTwoUpPortrait)) != 0; }
    bool HasGutterLine() const
    {
        return (Options & (IsLandscape() ? PrintNoGutterLineLandscape : PrintNoGutterLinePortrait)) == 0;
    }
    const LOGFONTW& CurrentFont() const { return IsLandscape() ? LandscapeFont : PortraitFont; }

    // Reads the section below the settings root (a key path under HKEY_CURRENT_USER).
    void Load(LPCWSTR settingsRoot);
    // FALSE when a value could not be written (the others are written all the same).
    [[nodiscard]] BOOL Save(LPCWSTR settingsRoot) const;
    // The same from and to a section key held open.
    void Load(const CRegKeyEx& section);
    [[nodiscard]] BOOL Save(CRegKeyEx& section) const;
};

// Courier New at the size given in points, in twips (negative height), fixed pitch.
LOGFONTW DefaultPrintFont(int points);
