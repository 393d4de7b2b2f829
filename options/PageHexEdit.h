// CPageHexEdit: the "Appearance::Hexadecimal Editor" page of the options sheet: the font and
// twelve colours of the hexadecimal views (the two colours of a disabled view are not
// edited here). Values of the "HexEdit" key, read through the views' own table
// (hexedit/HexViewSettings.h). OK stores them and every open hexadecimal view takes them.
// See OptionsPage.h for how pages read and write.
#pragma once

#include "options/FontSample.h"
#include "options/OptionsPage.h"

#include "controls/XButton.h"
#include "hexedit/HexViewSettings.h"
#include "kit/ColorPicker.h"

#include <array>

class CPageHexEdit : public COptionsPage
{
    DECLARE_DYNAMIC(CPageHexEdit)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kColorCount = 12;

    CPageHexEdit();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    const LOGFONTW& GetViewFont() const { return m_sample.GetFont(); }

private:
    void OnChooseFont();

    std::array<CXTColorPicker, kColorCount> m_pickers;
    CXButton m_fontButton;
    CFontSample m_sample;
};
