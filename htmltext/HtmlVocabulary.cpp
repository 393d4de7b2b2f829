/*
 * Holds the fixed words of the markup as constant tables: tags, character entities, colour names,
 * system colour names and the default style sheet. FindTag walks its table from the front, and
 * FindNamedColour does a binary search, so only the colour table depends on its order for lookup.
 * The entities, the system colours and the style sheet are handed out whole for the caller to go
 * through. The tables are constant and last as long as the program, so the pointers given out need
 * no release and lookups from several threads do not disturb each other.
 */
#include "htmltext/HtmlVocabulary.h"

#include <algorithm>
#include <iterator>

namespace HtmlVocabulary
{
namespace
{
// Several names can lead to the same code and string: "em" equals "i", "strike" equals "s" and
// "middle" equals "vcenter". The headings, "code", "pre" and others share TagStyleSheet, so only
// the third field tells them apart. That field is not always the tag's own name: "a" carries
// "link". A line feed and a tab character have rows of their own, so that a raw one gets the same
// code as "br" or "t".
constexpr TagInfo kTags[] = {
    {L"b", TagBold, L"bold"},
    {L"i", TagItalic, L"italic"},
    {L"em", TagItalic, L"italic"},
    {L"u", TagUnderline, L"underline"},
    {L"s", TagStrikeOut, L"strikeout"},
    {L"strike", TagStrikeOut, L"strikeout"},
    {L"font", TagFont, L"font"},
    {L"hr", TagRule, L""},
    {L"br", TagBreak, L""},
    {L"\n", TagBreak, L""},
    {L"t", TagTab, L""},
    {L"\t", TagTab, L""},
    {L"left", TagLeft, L"left"},
    {L"center", TagCenter, L"center"},
    {L"right", TagRight, L"right"},
    {L"justify", TagJustify, L"justify"},
    {L"baseline", TagBaseline, L"baseline"},
    {L"top", TagTop, L"top"},
    {L"vcenter", TagVCenter, L"vcenter"},
    {L"middle", TagVCenter, L"vcenter"},
    {L"bottom", TagBottom, L"bottom"},
    {L"bmp", TagBitmap, L""},
    {L"icon", TagIcon, L""},
    {L"ilst", TagImageList, L""},
    {L"string", TagString, L""},
    {L"body", TagStyleSheet, L"body"},
    {L"h1", TagStyleSheet, L"h1"},
    {L"h2", TagStyleSheet, L"h2"},
    {L"h3", TagStyleSheet, L"h3"},
    {L"h4", TagStyleSheet, L"h4"},
    {L"h5", TagStyleSheet, L"h5"},
    {L"h6", TagStyleSheet, L"h6"},
    {L"code", TagStyleSheet, L"code"},
    {L"pre", TagStyleSheet, L"pre"},
    {L"big", TagStyleSheet, L"big"},
    {L"small", TagStyleSheet, L"small"},
    {L"sub", TagStyleSheet, L"sub"},
    {L"sup", TagStyleSheet, L"sup"},
    {L"span", TagSpan, L"span"},
    {L"a", TagLink, L"link"},
};
// A row added or lost by accident stops the build; change the number together with the table.
static_assert(std::size(kTags) == 40);

// The key includes the ampersand and the semicolon. "&lt;" becomes a doubled "<" because a single
// one would start a tag, and the doubled form is the escape that FindTagText passes over. More
// rows than kEntityCount stop the build, but fewer would leave empty rows at the end. A
// hexadecimal escape takes in every hex digit that follows it, so text added after one needs a
// literal of its own.
constexpr Entity kEntities[kEntityCount] = {
    {L"&amp;", L"&"},     {L"&bull;", L"\x2022"},  {L"&copy;", L"\x00A9"},  {L"&euro;", L"\x20AC"},
    {L"&gt;", L">"},      {L"&iquest;", L"\x00BF"}, {L"&lt;", L"<<"},       {L"&nbsp;", L" "},
    {L"&para;", L"\x00B6"}, {L"&pound;", L"\x00A3"}, {L"&quot;", L"\""},     {L"&reg;", L"\x00AE"},
    {L"&trade;", L"\x2122"},
};

// One row of the colour table. The colour is a COLORREF, with red in the lowest byte: orange,
// RGB(255, 165, 0), is 0x00A5FF, the reverse of the order in a "#ffa500" notation.
struct NamedColour
{
    // The search key, in lower case; the table is ordered by it.
    std::wstring_view name;
    COLORREF colour;
};

// Sorted by name.
constexpr NamedColour kColours[] = {
    {L"aliceblue", RGB(240, 248, 255)},
    {L"antiquewhite", RGB(250, 235, 215)},
    {L"aqua", RGB(0, 255, 255)},
    {L"aquamarine", RGB(127, 255, 212)},
    {L"azure", RGB(240, 255, 255)},
    {L"beige", RGB(245, 245, 220)},
    {L"bisque", RGB(255, 228, 196)},
    {L"black", RGB(0, 0, 0)},
    {L"blanchedalmond", RGB(255, 235, 205)},
    {L"blue", RGB(0, 0, 255)},
    {L"blueviolet", RGB(138, 43, 226)},
    {L"brown", RGB(165, 42, 42)},
    {L"burlywood", RGB(222, 184, 135)},
    {L"cadetblue", RGB(95, 158, 160)},
    {L"chartreuse", RGB(127, 255, 0)},
    {L"chocolate", RGB(210, 105, 30)},
    {L"coral", RGB(255, 127, 80)},
    {L"cornflowerblue", RGB(100, 149, 237)},
    {L"cornsilk", RGB(255, 248, 220)},
    {L"crimson", RGB(220, 20, 60)},
    {L"cyan", RGB(0, 255, 255)},
    {L"darkblue", RGB(0, 0, 139)},
    {L"darkcyan", RGB(0, 139, 139)},
    {L"darkgoldenrod", RGB(184, 134, 11)},
    {L"darkgray", RGB(169, 169, 169)},
    {L"darkgreen", RGB(0, 100, 0)},
    {L"darkkhaki", RGB(189, 183, 107)},
    {L"darkmagenta", RGB(139, 0, 139)},
    {L"darkolivegreen", RGB(85, 107, 47)},
    {L"darkorange", RGB(255, 140, 0)},
    {L"darkorchid", RGB(153, 50, 204)},
    {L"darkred", RGB(139, 0, 0)},
    {L"darksalmon", RGB(233, 150, 122)},
    {L"darkseagreen", RGB(143, 188, 143)},
    {L"darkslateblue", RGB(72, 61, 139)},
    {L"darkslategray", RGB(47, 79, 79)},
    {L"darkturquoise", RGB(0, 206, 209)},
    {L"darkviolet", RGB(148, 0, 211)},
    {L"deeppink", RGB(255, 20, 147)},
    {L"deepskyblue", RGB(0, 191, 255)},
    {L"dimgray", RGB(105, 105, 105)},
    {L"dodgerblue", RGB(30, 144, 255)},
    {L"firebrick", RGB(178, 34, 34)},
    {L"floralwhite", RGB(255, 250, 240)},
    {L"forestgreen", RGB(34, 139, 34)},
    {L"fuchsia", RGB(255, 0, 255)},
    {L"gainsboro", RGB(220, 220, 220)},
    {L"ghostwhite", RGB(248, 248, 255)},
    {L"gold", RGB(255, 215, 0)},
    {L"goldenrod", RGB(218, 165, 32)},
    {L"gray", RGB(128, 128, 128)},
    {L"green", RGB(0, 128, 0)},
    {L"greenyellow", RGB(173, 255, 47)},
    {L"honeydew", RGB(240, 255, 240)},
    {L"hotpink", RGB(255, 105, 180)},
    {L"indianred", RGB(205, 92, 92)},
    {L"indigo", RGB(75, 0, 130)},
    {L"ivory", RGB(255, 255, 240)},
    {L"khaki", RGB(240, 230, 140)},
    {L"lavender", RGB(230, 230, 250)},
    {L"lavenderblush", RGB(255, 240, 245)},
    {L"lawngreen", RGB(124, 252, 0)},
    {L"lemonchiffon", RGB(255, 250, 205)},
    {L"lightblue", RGB(173, 216, 230)},
    {L"lightcoral", RGB(240, 128, 128)},
    {L"lightcyan", RGB(224, 255, 255)},
    {L"lightgoldenrodyellow", RGB(250, 250, 210)},
    {L"lightgreen", RGB(144, 238, 144)},
    {L"lightgrey", RGB(211, 211, 211)},
    {L"lightpink", RGB(255, 182, 193)},
    {L"lightsalmon", RGB(255, 160, 122)},
    {L"lightseagreen", RGB(32, 178, 170)},
    {L"lightskyblue", RGB(135, 206, 250)},
    {L"lightslategray", RGB(119, 136, 153)},
    {L"lightsteelblue", RGB(176, 196, 222)},
    {L"lightyellow", RGB(255, 255, 224)},
    {L"lime", RGB(0, 255, 0)},
    {L"limegreen", RGB(50, 205, 50)},
    {L"linen", RGB(250, 240, 230)},
    {L"magenta", RGB(255, 0, 255)},
    {L"maroon", RGB(128, 0, 0)},
    {L"mediumaquamarine", RGB(102, 205, 170)},
    {L"mediumblue", RGB(0, 0, 205)},
    {L"mediumorchid", RGB(186, 85, 211)},
    {L"mediumpurple", RGB(147, 112, 219)},
    {L"mediumseagreen", RGB(60, 179, 113)},
    {L"mediumslateblue", RGB(123, 104, 238)},
    {L"mediumspringgreen", RGB(0, 250, 154)},
    {L"mediumturquoise", RGB(72, 209, 204)},
    {L"mediumvioletred", RGB(199, 21, 133)},
    {L"midnightblue", RGB(25, 25, 112)},
    {L"mintcream", RGB(245, 255, 250)},
    {L"mistyrose", RGB(255, 228, 225)},
    {L"moccasin", RGB(255, 228, 181)},
    {L"navajowhite", RGB(255, 222, 173)},
    {L"navy", RGB(0, 0, 128)},
    {L"oldlace", RGB(253, 245, 230)},
    {L"olive", RGB(128, 128, 0)},
    {L"olivedrab", RGB(107, 142, 35)},
    {L"orange", RGB(255, 165, 0)},
    {L"orangered", RGB(255, 69, 0)},
    {L"orchid", RGB(218, 112, 214)},
    {L"palegoldenrod", RGB(238, 232, 170)},
    {L"palegreen", RGB(152, 251, 152)},
    {L"paleturquoise", RGB(175, 238, 238)},
    {L"palevioletred", RGB(219, 112, 147)},
    {L"papayawhip", RGB(255, 239, 213)},
    {L"peachpuff", RGB(255, 218, 185)},
    {L"peru", RGB(205, 133, 63)},
    {L"pink", RGB(255, 192, 203)},
    {L"plum", RGB(221, 160, 221)},
    {L"powderblue", RGB(176, 224, 230)},
    {L"purple", RGB(128, 0, 128)},
    {L"red", RGB(255, 0, 0)},
    {L"rosybrown", RGB(188, 143, 143)},
    {L"royalblue", RGB(65, 105, 225)},
    {L"saddlebrown", RGB(139, 69, 19)},
    {L"salmon", RGB(250, 128, 114)},
    {L"sandybrown", RGB(244, 164, 96)},
    {L"seagreen", RGB(46, 139, 87)},
    {L"seashell", RGB(255, 245, 238)},
    {L"sienna", RGB(160, 82, 45)},
    {L"silver", RGB(192, 192, 192)},
    {L"skyblue", RGB(135, 206, 235)},
    {L"slateblue", RGB(106, 90, 205)},
    {L"slategray", RGB(112, 128, 144)},
    {L"snow", RGB(255, 250, 250)},
    {L"springgreen", RGB(0, 255, 127)},
    {L"steelblue", RGB(70, 130, 180)},
    {L"tan", RGB(210, 180, 140)},
    {L"teal", RGB(0, 128, 128)},
    {L"thistle", RGB(216, 191, 216)},
    {L"tomato", RGB(255, 99, 71)},
    {L"turquoise", RGB(64, 224, 208)},
    {L"violet", RGB(238, 130, 238)},
    {L"wheat", RGB(245, 222, 179)},
    {L"white", RGB(255, 255, 255)},
    {L"whitesmoke", RGB(245, 245, 245)},
    {L"yellow", RGB(255, 255, 0)},
    {L"yellowgreen", RGB(154, 205, 50)},
};
// Guards the number of rows but not their order: a new name must go to its sorted place, or the
// binary search may miss it and its neighbours. Two names may share a colour, as "aqua" and "cyan"
// do, so a colour does not lead back to one name.
static_assert(std::size(kColours) == 140);

// The second field is an index for GetSysColor and not a colour, so it has to be resolved before
// drawing and can then follow the user's current scheme. Some names share an index: "threedface"
// and "buttonface" both give COLOR_BTNFACE. COLOR_SCROLLBAR is 0, so a zero index is a valid one
// and cannot mean "none". As with the entities, too few rows would go unnoticed and leave empty
// ones at the end.
constexpr SystemColourName kSystemColours[kSystemColourCount] = {
    {L"activeborder", COLOR_ACTIVEBORDER},
    {L"activecaption", COLOR_ACTIVECAPTION},
    {L"appworkspace", COLOR_APPWORKSPACE},
    {L"background", COLOR_BACKGROUND},
    {L"buttonface", COLOR_BTNFACE},
    {L"buttonhighlight", COLOR_BTNHIGHLIGHT},
    {L"buttonshadow", COLOR_BTNSHADOW},
    {L"buttontext", COLOR_BTNTEXT},
    {L"captiontext", COLOR_CAPTIONTEXT},
    {L"graytext", COLOR_GRAYTEXT},
    {L"highlight", COLOR_HIGHLIGHT},
    {L"highlighttext", COLOR_HIGHLIGHTTEXT},
    {L"inactiveborder", COLOR_INACTIVEBORDER},
    {L"inactivecaption", COLOR_INACTIVECAPTION},
    {L"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
    {L"infobackground", COLOR_INFOBK},
    {L"infotext", COLOR_INFOTEXT},
    {L"menu", COLOR_MENU},
    {L"menutext", COLOR_MENUTEXT},
    {L"scrollbar", COLOR_SCROLLBAR},
    {L"threeddarkshadow", COLOR_3DDKSHADOW},
    {L"threedface", COLOR_BTNFACE},
    {L"threedhighlight", COLOR_BTNHIGHLIGHT},
    {L"threedlightshadow", COLOR_3DLIGHT},
    {L"threedshadow", COLOR_BTNSHADOW},
    {L"window", COLOR_WINDOW},
    {L"windowframe", COLOR_WINDOWFRAME},
    {L"windowtext", COLOR_WINDOWTEXT},
};

// The pieces join into one string, a rule to each line. The declarations have the form that
// ParseDeclarations reads: those of "pre" give font-size "9pt", font-family "Courier" without its
// quotes, and background-color "#fbedbb". The semicolon between two properties is needed, because
// an unquoted value runs up to the next one and would swallow the following property. Sizes are
// either absolute in points or a percentage, as in "sub" and "big".
constexpr wchar_t kDefaultStyleSheet[] =
    L"body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
    L"p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    L"h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
    L"h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    L"h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    L"h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
    L"pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
    L"code {color:#990000; font-family:Arial}\r\n"
    L"a:link {text-decoration:none; color:blue}\r\n"
    L"a:hover {text-decoration:underline; color:blue}\r\n"
    L"sub {font-size:65%; vertical-align:bottom}\r\n"
    L"sup {font-size:65%; vertical-align:top}\r\n"
    L"big {font-size:125%}\r\n"
    L"small {font-size:75%}\r\n"
    L".cpp-comment {color:green; font-style:italic}\r\n";
}

const TagInfo* FindTag(std::wstring_view name)
{
    // The comparison is exact, so "B" is not found while "b" is. The names are unique, and a plain
    // walk over 40 rows needs no order, so a row may be added anywhere.
    for (const TagInfo& tag : kTags)
        if (tag.name == name)
            return &tag;
    // Also the answer for an empty name, as no row has one; the caller must test for null.
    return nullptr;
}

// Answers the first of kEntityCount rows. No end marker follows the last row, so a caller has to
// count.
const Entity* GetEntities()
{
    return kEntities;
}

// Leaves colour untouched when the name is unknown, so a caller can set a fallback beforehand. The
// name must be in lower case and without surrounding spaces.
bool FindNamedColour(std::wstring_view name, COLORREF& colour)
{
    const auto* end = std::end(kColours);
    // Finds the first name not less than the one asked for, in about eight comparisons for 140
    // rows. The comparison takes the table row first and the plain name second, the order in which
    // lower_bound passes them.
    const auto* found = std::lower_bound(std::begin(kColours), end, name,
                                         [](const NamedColour& c, std::wstring_view n) { return c.name < n; });
    // lower_bound answers a place even for a name that is missing: "grey" lands on "honeydew", so
    // the name is compared again. A name past "yellowgreen" lands on the end, which must be tested
    // first because it cannot be read.
    if (found == end || found->name != name)
        return false;
    colour = found->colour;
    return true;
}

// Answers kSystemColourCount rows, again without an end marker. These names are not part of
// FindNamedColour's table, so a caller that accepts both kinds has to look in both.
const SystemColourName* GetSystemColourNames()
{
    return kSystemColours;
}

// The text is read-only and ends with a null character; a caller that wants to change it needs a
// copy.
const wchar_t* GetDefaultStyleSheet()
{
    return kDefaultStyleSheet;
}
}
