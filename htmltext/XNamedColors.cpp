/*
 * Reads a colour text once, in the constructor, and keeps the result as one 32-bit value that
 * GetRGB turns into a colour on request. The forms are tried in a fixed order: comma list, hash
 * form, web names, system names; the first match ends the search. A system colour is looked up
 * again at each GetRGB call, so it follows a change of the system's colours, while the other forms
 * are fixed when the object is made.
 */
#include "htmltext/XNamedColors.h"

#include "htmltext/HtmlVocabulary.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace
{
struct SystemName
{
    const wchar_t* name;
    int index;
};

// The system colours by the names the static control's texts use.
const SystemName kSystemNames[] = {
    {L"ActiveBorder", COLOR_ACTIVEBORDER},
    {L"ActiveCaption", COLOR_ACTIVECAPTION},
    {L"ActiveCaptionText", COLOR_CAPTIONTEXT},
    {L"AppWorkspace", COLOR_APPWORKSPACE},
    {L"Background", COLOR_BACKGROUND},
    {L"BtnFace", COLOR_BTNFACE},
    {L"BtnHighlight", COLOR_BTNHIGHLIGHT},
    {L"BtnHilight", COLOR_BTNHIGHLIGHT},
    {L"BtnShadow", COLOR_BTNSHADOW},
    {L"BtnText", COLOR_BTNTEXT},
    {L"ButtonFace", COLOR_BTNFACE}, // as the drawer's markup names it
    {L"CaptionText", COLOR_CAPTIONTEXT},
    {L"Control", COLOR_BTNFACE},
    {L"ControlDark", COLOR_BTNSHADOW},
    {L"ControlDarkDark", COLOR_3DDKSHADOW},
    {L"ControlLight", COLOR_BTNHIGHLIGHT},
    {L"ControlLightLight", COLOR_BTNHIGHLIGHT},
    {L"ControlText", COLOR_BTNTEXT},
    {L"Desktop", COLOR_BACKGROUND},
    {L"GradientActiveCaption", COLOR_GRADIENTACTIVECAPTION},
    {L"GradientInactiveCaption", COLOR_GRADIENTINACTIVECAPTION},
    {L"GrayText", COLOR_GRAYTEXT},
    {L"Highlight", COLOR_HIGHLIGHT},
    {L"HighlightText", COLOR_HIGHLIGHTTEXT},
    {L"HotLight", COLOR_HOTLIGHT},
    {L"HotTrack", COLOR_HOTLIGHT},
    {L"InactiveBorder", COLOR_INACTIVEBORDER},
    {L"InactiveCaption", COLOR_INACTIVECAPTION},
    {L"InactiveCaptionText", COLOR_INACTIVECAPTIONTEXT},
    {L"Info", COLOR_INFOBK},
    {L"InfoBk", COLOR_INFOBK},
    {L"InfoText", COLOR_INFOTEXT},
    {L"Menu", COLOR_MENU},
    {L"MenuBar", COLOR_MENUBAR},
    {L"MenuHilight", COLOR_MENUHILIGHT},
    {L"MenuText", COLOR_MENUTEXT},
    {L"ScrollBar", COLOR_SCROLLBAR},
    {L"Window", COLOR_WINDOW},
    {L"WindowFrame", COLOR_WINDOWFRAME},
    {L"WindowText", COLOR_WINDOWTEXT},
};

// Joins a high and a low digit: "8F" gives 8 * 16 + 15 = 143. A character that is no hex digit
// makes the whole pair 0, so "#GG8000" gets red 0 and keeps its green of 128.
int HexPair(const wchar_t* pair)
{
    int value = 0;
    for (int i = 0; i < 2; ++i)
    {
        const wchar_t c = pair[i];
        int digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return 0;
        value = value * 16 + digit;
    }
    return value;
}
}

CXNamedColors::CXNamedColors(LPCWSTR text)
{
    if (!text)
        return;
    // A comma anywhere in the text selects this form, ahead of the names.
    if (const wchar_t* comma = std::wcschr(text, L','))
    {
        // wcstol stops at the comma. The mask wraps a value instead of limiting it: 300 becomes
        // 44.
        const int red = static_cast<int>(std::wcstol(text, nullptr, 10)) & 0xFF;
        const int green = static_cast<int>(std::wcstol(comma + 1, nullptr, 10)) & 0xFF;
        const wchar_t* second = std::wcschr(comma + 1, L',');
        // With one comma only, as in "10,20", blue is 0.
        const int blue = second ? static_cast<int>(std::wcstol(second + 1, nullptr, 10)) & 0xFF : 0;
        m_value = RGB(red, green, blue);
        return;
    }
    if (text[0] == L'#' && std::wcslen(text) == 7)
    {
        m_value = RGB(HexPair(text + 1), HexPair(text + 3), HexPair(text + 5));
        return;
    }
    // The web names are looked up in lower case; the system names below are compared without
    // regard to case.
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    COLORREF colour = 0;
    if (HtmlVocabulary::FindNamedColour(lower, colour))
    {
        m_value = colour;
        return;
    }
    for (const SystemName& name : kSystemNames)
        if (_wcsicmp(name.name, text) == 0)
        {
            // RGB leaves the top byte 0, so the high bit can mark an index: COLOR_WINDOW, which is
            // 5, is stored as 0x80000005.
            m_value = 0x80000000u | static_cast<DWORD>(name.index);
            return;
        }
}

COLORREF CXNamedColors::GetRGB() const
{
    if (m_value & 0x80000000u)
        return ::GetSysColor(static_cast<int>(m_value & 0x7FFFFFFF));
    return m_value;
}
