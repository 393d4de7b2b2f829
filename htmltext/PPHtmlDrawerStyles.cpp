// Markup values becoming style: lengths, colours, effects, declarations, the style sheet,
// the attributes of fonts, tables and pictures, and the stack of saved styles.
#include "htmltext/PPHtmlDrawer.h"

#include "framework/gdi/Gdi.h"
#include "htmltext/HtmlValues.h"
#include "htmltext/HtmlVocabulary.h"

#include <algorithm>

using HtmlValues::Attribute;
using HtmlValues::Saturate;

namespace
{
// 2^30 fits an int, and a number capped to it can still be multiplied by a percentage, a font
// height or a dpi value in 64 bits without overflow.
constexpr long long kValueLimit = 1LL << 30;

// value x numerator / 100, rounded, saturated.
int SaturatedPercentOf(long long value, long long percent)
{
    // Half is rounded away from zero: 75 percent of 10 gives 750, then 800 / 100 = 8, and for -10
    // it gives -8. Plain integer division would cut both to 7 and -7.
    const long long product = value * percent;
    const long long rounded = product >= 0 ? (product + 50) / 100 : (product - 50) / 100;
    return Saturate(rounded, -kValueLimit, kValueLimit);
}

CString FaceName(std::wstring_view face)
{
    // Cut to 31 characters, which leaves room for the terminating zero in the LF_FACESIZE array of
    // a LOGFONT.
    return CString(std::wstring(face.substr(0, LF_FACESIZE - 1)));
}

std::wstring_view WithoutSign(std::wstring_view text)
{
    // One sign at most is dropped, so "+5" and "-5" both read as 5; the sign has no meaning of its
    // own in these values.
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-'))
        text.remove_prefix(1);
    return text;
}

void NormaliseBorderWidth(PPHtmlStyle& style)
{
    // Keeps width and style in agreement: no width clears the style, and a width without a style
    // becomes a solid frame, style 1. The width is clamped first, so a negative one counts as
    // zero.
    style.nBorderWidth = Saturate(style.nBorderWidth, 0, HtmlBounds::kMaxLength);
    if (style.nBorderWidth == 0)
        style.nBorderStyle = 0;
    else if (style.nBorderStyle == 0)
        style.nBorderStyle = 1;
}
}

// Reads a length in three attempts: a percentage of defaultValue, a number with a two-letter unit
// turned into pixels, then a bare number. The sign is ignored throughout. fontSize affects bare
// numbers alone, so "3" may be a size step while "3px" stays 3 pixels.
int CPPHtmlDrawer::GetLengthUnit(std::wstring_view text, int defaultValue, bool fontSize) const
{
    if (text.empty())
        return defaultValue;
    text = WithoutSign(text);
    // A lone "+" or "-" is treated like an empty value; without this check back() would be called
    // on an empty view.
    if (text.empty())
        return defaultValue;
    // The percentage is taken of the value passed in, which for style properties is the current
    // one: "150%" with 12 gives 18.
    if (text.back() == L'%')
        return SaturatedPercentOf(defaultValue, std::min(HtmlValues::ReadDecimal(text), kValueLimit));
    const long long number = std::min(HtmlValues::ReadDecimal(text), kValueLimit);
    // With fewer than two characters size() - 2 would wrap round and substr would throw.
    if (text.size() >= 2)
    {
        // Units match in lower case alone; text with any other ending goes on to the bare-number
        // reading below.
        const std::wstring_view unit = text.substr(text.size() - 2);
        if (unit == L"px")
            return static_cast<int>(number);
        if (unit == L"ex" || unit == L"em" || unit == L"in" || unit == L"cm" || unit == L"mm" || unit == L"pt" ||
            unit == L"pc")
        {
            // Measured with the pass's device, or the screen's.
            auto pixelsOn = [&](HDC device) -> long long {
                if (unit == L"ex" || unit == L"em")
                {
                    // The height of the font selected at that moment; "x" stands as high as it.
                    TEXTMETRICW metrics = m_tm;
                    // During a pass m_tm already describes the font in use. Without one, the
                    // metrics come from the font selected in the device that was passed in.
                    if (!m_hDC)
                        ::GetTextMetricsW(device, &metrics);
                    return number * metrics.tmHeight;
                }
                // The vertical resolution serves for widths as well as heights. At 96 dpi "12pt"
                // gives 12 * 96 / 72 = 16, "3pc" gives 48, and "2cm" gives 75.59, cut to 75.
                const long long dpi = ::GetDeviceCaps(device, LOGPIXELSY);
                if (unit == L"in")
                    return number * dpi;
                if (unit == L"cm")
                    return static_cast<long long>(number * dpi / 2.54);
                if (unit == L"mm")
                    return static_cast<long long>(number * dpi / 25.4);
                if (unit == L"pt")
                    return number * dpi / 72;
                return number * dpi / 6;
            };
            long long pixels = 0;
            if (m_hDC)
                pixels = pixelsOn(m_hDC);
            else
            {
                const CClientDCHandle screen(nullptr);
                pixels = pixelsOn(screen.Get());
            }
            // The product may exceed an int even though the number was capped: 2^30 inches at 96
            // dpi is far beyond it.
            return Saturate(pixels, -kValueLimit, kValueLimit);
        }
    }
    const long long value = std::min(HtmlValues::ReadCNumber(text), kValueLimit);
    // Bare font sizes 1 to 7 are steps into the table: "3" gives 12 and "7" gives 36, while "8" is
    // returned as 8.
    if (fontSize && value >= 1 && value <= 7)
    {
        static constexpr int kHtmlSizes[] = {8, 10, 12, 14, 18, 24, 36};
        return kHtmlSizes[value - 1];
    }
    return static_cast<int>(value);
}

// The first character picks the form: "#" for six hex digits, a digit for a number, anything else
// for a name. A value that can't be read gives defaultValue, so callers pass the current colour to
// keep it.
COLORREF CPPHtmlDrawer::GetStyleColor(std::wstring_view text, COLORREF defaultValue) const
{
    if (text.empty())
        return defaultValue;
    if (text[0] == L'#')
    {
        // Exactly six hex digits are accepted after "#"; a short form such as "#fff" gives
        // defaultValue.
        if (text.size() != 7 || text.find_first_not_of(L"0123456789abcdefABCDEF", 1) != std::wstring_view::npos)
            return defaultValue;
        // The digits run red, green, blue, while a COLORREF holds red in its low byte, hence the
        // reordering: "#FF8000" becomes RGB(255, 128, 0), which is 0x0080FF as a number.
        const long long rgb = HtmlValues::ReadCNumber(std::wstring(L"0x") + std::wstring(text.substr(1)));
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    // A number is used as a COLORREF directly, with no reordering, so 255 is red here although
    // "#0000FF" is blue. The mask drops the high byte, which is no part of the colour.
    if (text[0] >= L'0' && text[0] <= L'9')
        return static_cast<COLORREF>(HtmlValues::ReadCNumber(text) & 0xFFFFFF);
    return GetColorByName(text, defaultValue);
}

// Fixed colour names are tried before system colour names, so a name found in both gets the fixed
// colour.
COLORREF CPPHtmlDrawer::GetColorByName(std::wstring_view name, COLORREF defaultValue) const
{
    COLORREF colour = defaultValue;
    if (HtmlVocabulary::FindNamedColour(name, colour))
        return colour;
    const HtmlVocabulary::SystemColourName* names = HtmlVocabulary::GetSystemColourNames();
    // The name table and m_systemColours are read with the same index, so their entries must stay
    // in the same order.
    for (int i = 0; i < HtmlVocabulary::kSystemColourCount; ++i)
        if (names[i].name == name)
            return m_systemColours[i];
    return defaultValue;
}

int CPPHtmlDrawer::GetStyleBkgndEffect(std::wstring_view text, int defaultValue) const
{
    if (text.empty())
        return defaultValue;
    // Keywords come first, and other text is read as a number. GetLengthUnit drops signs, so a
    // "-1" that is no keyword gives 1 and can't select the no-fill value that DrawHtmlTable tests
    // for.
    if (const auto effect = HtmlValues::BackgroundEffectKeyword(text))
        return *effect;
    return GetLengthUnit(text, defaultValue, false);
}

void CPPHtmlDrawer::ApplyTextBackground(std::wstring_view value, PPHtmlStyle& style) const
{
    if (value.empty() || value == L"transparent")
    {
        // crBkgnd is left as it was, so a later unreadable colour can still fall back on it.
        style.nBkMode = TRANSPARENT;
        return;
    }
    // The text becomes opaque even if the colour can't be read; it is then painted over the
    // crBkgnd already in the style.
    style.nBkMode = OPAQUE;
    style.crBkgnd = GetStyleColor(value, style.crBkgnd);
}

void CPPHtmlDrawer::ApplyCssDeclarations(std::wstring_view declarations, PPHtmlStyle& style) const
{
    // Lower-casing here lets ApplyCssProperty compare names, keywords and units directly. Font
    // names are lowered too, which does no harm because GDI matches face names without regard to
    // case.
    const std::wstring lower = HtmlValues::ToLower(declarations);
    for (const Attribute& property : HtmlValues::ParseDeclarations(lower))
        ApplyCssProperty(property.name, property.value, style);
}

// Expects name and value in lower case; both ApplyCssDeclarations and SetCssStyles see to that.
// Unknown properties leave the style as it is, and relative values build on what the style holds
// at that moment, so the order of the declarations matters.
void CPPHtmlDrawer::ApplyCssProperty(std::wstring_view name, std::wstring_view value, PPHtmlStyle& style) const
{
    if (name == L"font-size")
    {
        // A percentage refers to the inherited size: "150%" turns 12 into 18. The lower bound of 1
        // keeps a size of 0 out of the style, which GDI would take as a request for its default
        // height.
        style.nFontSize = Saturate(GetLengthUnit(value, style.nFontSize, true), 1, HtmlBounds::kMaxFontSize);
    }
    else if (name == L"font-family")
    {
        if (!value.empty())
            style.strFontName = FaceName(value);
    }
    else if (name == L"font-style")
    {
        // An empty value resets the property like "normal", while an unknown word keeps the
        // current setting. text-transform below treats its values in the same way.
        if (value.empty() || value == L"normal")
            style.bItalic = false;
        else if (value == L"italic" || value == L"oblique")
            style.bItalic = true;
    }
    else if (name == L"font-weight")
    {
        style.nWeight = HtmlValues::FontWeightValue(value);
    }
    else if (name == L"text-align")
    {
        // An unknown keyword keeps the inherited alignment; vertical-align does the same.
        if (const auto align = HtmlValues::HorizontalKeyword(value))
            style.nHorzAlign = *align;
    }
    else if (name == L"text-transform")
    {
        if (value.empty() || value == L"none")
            style.nTextTransform = 0;
        else if (value == L"uppercase")
            style.nTextTransform = 1;
        else if (value == L"lowercase")
            style.nTextTransform = 2;
        else if (value == L"capitalize")
            style.nTextTransform = 3;
    }
    else if (name == L"color")
    {
        style.crText = GetStyleColor(value, style.crText);
    }
    else if (name == L"background-color")
    {
        ApplyTextBackground(value, style);
    }
    else if (name == L"text-decoration")
    {
        // An empty value counts as "none" and clears the three lines.
        std::wstring_view words = value.empty() ? std::wstring_view(L"none") : value;
        // Words take effect from left to right and add up: "underline overline" sets both, "none
        // underline" leaves the underline alone, and "underline none" ends with nothing set.
        while (!words.empty())
        {
            // Two separators in a row, as in "underline, overline", give an empty word that
            // matches nothing.
            const size_t end = words.find_first_of(L" ,");
            const std::wstring_view word = words.substr(0, end);
            if (word == L"none")
                style.bUnderline = style.bStrikeOut = style.bOverline = false;
            else if (word == L"underline")
                style.bUnderline = true;
            else if (word == L"line-through")
                style.bStrikeOut = true;
            else if (word == L"overline")
                style.bOverline = true;
            // The last word has no separator behind it. Adding 1 to npos would give 0, so nothing
            // would be removed and the loop would not end.
            words.remove_prefix(end == std::wstring_view::npos ? words.size() : end + 1);
        }
    }
    else if (name == L"vertical-align")
    {
        if (const auto align = HtmlValues::VerticalKeyword(value))
            style.nVertAlign = *align;
    }
    else if (name == L"border-color")
    {
        // One value sets both edges, but each falls back on its own current colour if the value
        // can't be read.
        style.crBorderLight = GetStyleColor(value, style.crBorderLight);
        style.crBorderDark = GetStyleColor(value, style.crBorderDark);
    }
    else if (name == L"border-width" || name == L"size")
    {
        // "thin" and "thick" scale the current width: 4 becomes 3 or 5. A width of 1 stays 1 with
        // either, since 0.75 and 1.25 both round to 1. "medium" keeps the width.
        if (value == L"thin")
            style.nBorderWidth = SaturatedPercentOf(style.nBorderWidth, 75);
        else if (value == L"thick")
            style.nBorderWidth = SaturatedPercentOf(style.nBorderWidth, 125);
        else if (value != L"medium")
            style.nBorderWidth = GetLengthUnit(value, style.nBorderWidth, false);
        // Runs for "medium" as well, so any of these values leaves width and style in agreement.
        NormaliseBorderWidth(style);
    }
    else if (name == L"border-style")
    {
        if (const auto border = HtmlValues::BorderStyleKeyword(value))
        {
            style.nBorderStyle = *border;
            // A visible style needs a width to be seen. Style 0 leaves the width alone, but a
            // later border-width above zero turns the frame on again as solid:
            // "border-style:none;border-width:2" ends with style 1 and width 2.
            if (style.nBorderStyle != 0 && style.nBorderWidth == 0)
                style.nBorderWidth = 1;
        }
    }
    else if (name == L"margin")
    {
        // margin is stored in nPadding and padding in nSpacing, the fields that cellpadding and
        // cellspacing set on a table; changing one of these mappings changes table layout too.
        style.nPadding = Saturate(GetLengthUnit(value, style.nPadding, false), 0, HtmlBounds::kMaxLength);
    }
    else if (name == L"padding")
    {
        style.nSpacing = Saturate(GetLengthUnit(value, style.nSpacing, false), 0, HtmlBounds::kMaxLength);
    }
}

void CPPHtmlDrawer::SelectNewHtmlStyle(std::wstring_view selector, PPHtmlStyle& style) const
{
    // SetCssStyles stores its keys in lower case, so a selector already in lower case is found at
    // once; a lowered copy is made only after a miss.
    auto rule = m_styleSheet.find(selector);
    if (rule == m_styleSheet.end())
        rule = m_styleSheet.find(HtmlValues::ToLower(selector));
    if (rule == m_styleSheet.end())
        return;
    // Applied in the order written in the sheet, so of two declarations of the same property the
    // later one wins.
    for (const auto& property : rule->second)
        ApplyCssProperty(property.first, property.second, style);
}

// Replaces the whole sheet. Null loads the default sheet, whereas an empty string leaves no rules
// at all.
void CPPHtmlDrawer::SetCssStyles(LPCWSTR text)
{
    m_styleSheet.clear();
    const std::wstring_view sheet = text ? text : HtmlVocabulary::GetDefaultStyleSheet();
    size_t pos = 0;
    while (pos < sheet.size())
    {
        while (pos < sheet.size() && !HtmlValues::IsNameStart(sheet[pos]))
            ++pos;
        const size_t selectorStart = pos;
        // The selector ends at the first space or brace; whatever stands between that space and
        // the brace is ignored, so "td b {...}" is stored as a rule for "td".
        while (pos < sheet.size() && sheet[pos] != L' ' && sheet[pos] != L'{')
            ++pos;
        const std::wstring_view selector = sheet.substr(selectorStart, pos - selectorStart);
        const size_t open = sheet.find(L'{', pos);
        // A rule with no opening or closing brace ends the reading; the rules before it are kept.
        const size_t close = open == std::wstring_view::npos ? open : sheet.find(L'}', open);
        if (close == std::wstring_view::npos)
            break;
        const std::wstring_view declarations = sheet.substr(open + 1, close - open - 1);
        // An empty rule such as "td{}" is passed over, so it doesn't erase an earlier rule for the
        // same selector.
        if (!selector.empty() && !declarations.empty())
        {
            // Read once here: lower-cased and cut into properties.
            const std::wstring lower = HtmlValues::ToLower(declarations);
            auto& properties = m_styleSheet[HtmlValues::ToLower(selector)];
            // A repeated selector replaces the earlier rule instead of adding to it: after
            // "b{color:red} b{font-size:12}" the colour is gone.
            properties.clear();
            for (const Attribute& property : HtmlValues::ParseDeclarations(lower))
                properties.emplace_back(property.name, property.value);
        }
        pos = close + 1;
    }
}

// Applies the attributes of a table, row or cell on top of the style it is given, which already
// holds the inherited and style sheet values. Returns the spans, colspan in cx and rowspan in cy,
// both 1 unless stated.
SIZE CPPHtmlDrawer::AnalyseCellParam(std::wstring_view attributes, PPHtmlStyle& style, bool isTable) const
{
    SIZE spans = {1, 1};
    // Percentages refer to the current value, not to the space available: a cellpadding of "50%"
    // halves the inherited padding.
    auto length = [this](std::wstring_view value, int current) {
        return Saturate(GetLengthUnit(value, current, false), 0, HtmlBounds::kMaxLength);
    };
    for (const Attribute& attribute : HtmlValues::ParseAttributes(attributes))
    {
        const std::wstring_view name = attribute.name, value = attribute.value;
        // Padding and spacing are read from the table tag alone; rows and cells get them because
        // their styles start as copies of the table's.
        if (isTable && name == L"cellpadding")
            style.nPadding = length(value, style.nPadding);
        else if (isTable && name == L"cellspacing")
            style.nSpacing = length(value, style.nSpacing);
        else if (isTable && name == L"background")
            style.strBkImage = CString(std::wstring(value));
        else if (name == L"rowspan")
            spans.cy = Saturate(GetLengthUnit(value, 1, false), 1, HtmlBounds::kMaxCount);
        else if (name == L"colspan")
            spans.cx = Saturate(GetLengthUnit(value, 1, false), 1, HtmlBounds::kMaxCount);
        else if (name == L"border")
        {
            // A border of 0 may leave a style behind for the moment; the check after the loop
            // clears both.
            style.nBorderWidth = length(value, style.nBorderWidth);
            if (style.nBorderWidth > 0 && style.nBorderStyle == 0)
                style.nBorderStyle = 1;
        }
        else if (name == L"borderstyle")
        {
            if (const auto border = HtmlValues::BorderStyleKeyword(value))
            {
                style.nBorderStyle = *border;
                if (style.nBorderStyle != 0 && style.nBorderWidth == 0)
                    style.nBorderWidth = 1;
            }
        }
        else if (name == L"bordercolor")
        {
            style.crBorderLight = GetStyleColor(value, style.crBorderLight);
            style.crBorderDark = GetStyleColor(value, style.crBorderDark);
        }
        else if (name == L"bordercolorlight")
            style.crBorderLight = GetStyleColor(value, style.crBorderLight);
        else if (name == L"bordercolordark")
            style.crBorderDark = GetStyleColor(value, style.crBorderDark);
        else if (name == L"bgcolor")
        {
            style.crBkgnd = GetStyleColor(value, style.crBkgnd);
            // -1 means no fill, and DrawHtmlTable draws a background picture in that state alone.
            // Giving a colour therefore switches to effect 0 and takes the picture's place, while
            // an effect chosen earlier is kept.
            if (style.nBkEffect == -1)
                style.nBkEffect = 0;
        }
        else if (name == L"bgmidcolor")
            style.crMidBkgnd = GetStyleColor(value, style.crMidBkgnd);
        else if (name == L"bgendcolor")
            style.crEndBkgnd = GetStyleColor(value, style.crEndBkgnd);
        else if (name == L"bgeffect")
            style.nBkEffect = GetStyleBkgndEffect(value, style.nBkEffect);
        else if (name == L"align")
        {
            if (const auto align = HtmlValues::HorizontalKeyword(value))
                style.nHorzAlign = *align;
        }
        else if (name == L"valign")
        {
            if (const auto align = HtmlValues::VerticalKeyword(value))
                style.nVertAlign = *align;
        }
        else if (name == L"width")
            style.nWidth = length(value, style.nWidth);
        else if (name == L"height")
            style.nHeight = length(value, style.nHeight);
    }
    // A frame has a style and a width; only solid frames are wider than 1, and only tables'.
    if (style.nBorderStyle == 0 || style.nBorderWidth == 0)
        style.nBorderStyle = style.nBorderWidth = 0;
    else if (style.nBorderStyle != 1 || !isTable)
        style.nBorderWidth = 1;
    return spans;
}

DWORD CPPHtmlDrawer::ImageEffects(std::wstring_view letters) const
{
    // Letters combine by OR, so their order and repetition don't matter and unknown ones are
    // ignored. "s" has an effect only while the shadow offset constants are not both zero.
    DWORD effects = 0;
    for (wchar_t c : letters)
    {
        if (c == L'g')
            effects |= CPPDrawManager::ImageGray;
        else if (c == L'd')
            effects |= CPPDrawManager::ImageDarker;
        else if (c == L'l')
            effects |= CPPDrawManager::ImageLighter;
        else if (c == L's' && (kShadowDx != 0 || kShadowDy != 0))
            effects |= kShadowGradient ? CPPDrawManager::ImageBlurredShadow : CPPDrawManager::ImageShadow;
    }
    return effects;
}

void CPPHtmlDrawer::AnalyseImageParam(std::wstring_view attributes, PPHtmlImage& image) const
{
    auto count = [this](std::wstring_view value, int high) {
        // The default is 0, so an empty value or a percentage gives 0.
        return Saturate(GetLengthUnit(value, 0, false), 0, high);
    };
    auto size = [this](std::wstring_view value, int& size, bool& percent) {
        const std::wstring_view unsigned_value = WithoutSign(value);
        // Leaves both the size and the percent flag untouched when there is no number.
        if (unsigned_value.empty())
            return;
        // A percentage is kept as its number with the flag set, since the length it refers to
        // isn't known here: "50%" stores 50 and true, "50" stores 50 and false.
        percent = unsigned_value.back() == L'%';
        size = percent ? Saturate(HtmlValues::ReadDecimal(unsigned_value), 0, HtmlBounds::kMaxLength)
                       : Saturate(GetLengthUnit(value, 100, false), 0, HtmlBounds::kMaxImageSize);
    };
    // Attributes take effect in written order. "style" sets both the normal and the hot effects,
    // so "hotstyle" counts only when it comes after it.
    for (const Attribute& attribute : HtmlValues::ParseAttributes(attributes))
    {
        const std::wstring_view name = attribute.name, value = attribute.value;
        if (name == L"index")
            image.nIndex = count(value, 1 << 24);
        else if (name == L"idres")
            image.nIdRes = count(value, 1 << 24);
        else if (name == L"iddll")
            image.nIdDll = count(value, 1 << 24);
        else if (name == L"handle")
            image.nHandle = static_cast<UINT_PTR>(HtmlValues::ReadCNumber(WithoutSign(value)));
        else if (name == L"file")
        {
            if (!value.empty())
                image.strSrcFile = CString(std::wstring(value));
        }
        else if (name == L"srcdll")
        {
            if (!value.empty())
                image.strPathDll = CString(std::wstring(value));
        }
        else if (name == L"mask")
        {
            image.bUseMask = true;
            // A mask without a readable colour uses magenta, which is the same number whether red
            // or blue comes first.
            image.crMask = GetStyleColor(value, 0xFF00FF);
        }
        else if (name == L"style")
            image.nStyles = image.nHotStyles = ImageEffects(value);
        else if (name == L"hotstyle")
            image.nHotStyles = ImageEffects(value);
        else if (name == L"cx")
            image.cx = count(value, HtmlBounds::kMaxImageSize);
        else if (name == L"cy")
            image.cy = count(value, HtmlBounds::kMaxImageSize);
        else if (name == L"width")
            size(value, image.nWidth, image.bPercentWidth);
        else if (name == L"height")
            size(value, image.nHeight, image.bPercentHeight);
        else if (name == L"speed")
            image.nSpeed = count(value, HtmlBounds::kMaxLength);
    }
}

// Changes m_style alone and doesn't call UpdateContext, so the device context still has the old
// font and colours when this returns.
void CPPHtmlDrawer::ApplyFontAttributes(std::wstring_view attributes)
{
    for (const Attribute& attribute : HtmlValues::ParseAttributes(attributes))
    {
        const std::wstring_view name = attribute.name, value = attribute.value;
        if (name == L"face")
        {
            if (!value.empty())
                m_style.strFontName = FaceName(value);
        }
        else if (name == L"size")
            m_style.nFontSize = Saturate(GetLengthUnit(value, m_style.nFontSize, true), 1, HtmlBounds::kMaxFontSize);
        else if (name == L"color")
            m_style.crText = GetStyleColor(value, m_style.crText);
        else if (name == L"weight")
            m_style.nWeight = HtmlValues::FontWeightValue(value);
        else if (name == L"bkgnd")
            ApplyTextBackground(value, m_style);
        else if (name == L"style")
        {
            // "-" turns off the next letter it recognises; other characters change nothing.
            bool off = false;
            // "b-iu" sets bold, clears italic and sets underline. In "-xi" the unknown x leaves
            // the minus waiting, so italic is cleared.
            for (wchar_t c : value)
            {
                switch (c)
                {
                case L'-':
                    off = true;
                    // Continue skips the reset below the switch; a break here would drop the minus
                    // before it reached its letter.
                    continue;
                case L'b':
                    m_style.nWeight = off ? 400 : 700;
                    break;
                case L'i':
                    m_style.bItalic = !off;
                    break;
                case L'u':
                    m_style.bUnderline = !off;
                    break;
                case L's':
                    m_style.bStrikeOut = !off;
                    break;
                case L'o':
                    m_style.bOverline = !off;
                    break;
                default:
                    continue;
                }
                off = false;
            }
        }
    }
}

bool CPPHtmlDrawer::StoreStyle(std::wstring_view label, bool fullStackSkips)
{
    // The depth limit binds only callers that pass true. The table code passes false, so its
    // pushes take place at any depth and have an entry for RestoreStyle to take back.
    if (fullStackSkips && m_styleStack.size() >= static_cast<size_t>(HtmlBounds::kMaxStyleDepth))
        return false;
    // The label is set before the copy, so the saved entry carries it and RestoreStyle can
    // recognise its own.
    m_style.strName = CString(std::wstring(label));
    m_styleStack.push_back(m_style);
    return true;
}

bool CPPHtmlDrawer::RestoreStyle(std::wstring_view label)
{
    bool restored = false;
    // Only the top entry is compared: a closing label that doesn't match it, or comes with an
    // empty stack, restores nothing and can't take the style of an enclosing element.
    if (!m_styleStack.empty() && m_styleStack.back().strName.Str() == label)
    {
        m_style = std::move(m_styleStack.back());
        m_styleStack.pop_back();
        restored = true;
    }
    // Cleared whether or not a style was restored, so the current style carries no label until the
    // next StoreStyle.
    m_style.strName.Empty();
    // The device context must follow the restored style, or later text would be measured and drawn
    // with the font just left.
    if (restored && m_hDC)
        UpdateContext();
    return restored;
}
