// CPageTextEdit: the "Appearance::Text Editor" page of the options sheet: the text views'
// font and eleven entries of their colour table (background, text, selection, margin, line
// numbers, current line, find marks, edit marks). The other entries of the same stored
// table belong to the Syntax Highlight page: OK reads the stored table afresh and replaces
// only this page's entries. OK pushes the colours and the font into every open text view.
// See OptionsPage.h for how pages read and write.
#pragma once

#include "options/FontSample.h"
#include "options/OptionsPage.h"

#include "controls/XButton.h"
#include "editor/view/TextColors.h"
#include "kit/ColorPicker.h"

#include <array>

class CPageTextEdit : public COptionsPage
{
    DECLARE_DYNAMIC(CPageTextEdit)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kColorCount = 11;
    // The table's entries this page edits, in the order of its pickers.
    static const STextColors::Entry kEntries[kColorCount];

    CPageTextEdit();

    // The stored colour table below root; the entries a missing or short value leaves out
    // keep their defaults (the Syntax Highlight page shares the table).
    static STextColors ReadStoredColors(const CString& root);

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
