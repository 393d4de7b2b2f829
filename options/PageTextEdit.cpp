/*
 * Loads the text views' font and part of their colour table into a font sample and pickers, and on
 * OK stores both and hands them to the open text views. Picker colours stay in the controls and
 * the font in m_sample until OnOK; nothing is written earlier. ReadStoredColors is the common
 * reader for LoadSettings, OnOK and the Syntax Highlight page, which keeps its own entries in the
 * same stored value.
 */
#include "options/PageTextEdit.h"

#include "editor/EditorSettings.h"
#include "editor/view/TextEditView.h"
#include "framework/win/WndMsgMap.h"
#include "res/OptionsAppearanceRes.h"

namespace
{
constexpr int kFontButtonIcon = 27;
const int kPickerIds[CPageTextEdit::kColorCount] = {
    IDC_TE_BACKGROUND, IDC_TE_TEXT,          IDC_TE_SEL_BACKGROUND, IDC_TE_SEL_TEXT,
    IDC_TE_MARGIN,     IDC_TE_NUMBER_BACKGROUND, IDC_TE_NUMBER_TEXT, IDC_TE_CURRENT_LINE,
    IDC_TE_FINDMARK,   IDC_TE_EDIT_MODIFIED, IDC_TE_EDIT_SAVED,
};
}

// Position ties an entry to its picker in kPickerIds: index 4 is the margin in both. A change to
// one table needs the same change in the other.
const STextColors::Entry CPageTextEdit::kEntries[kColorCount] = {
    STextColors::Background,       STextColors::NormalText,           STextColors::SelBackground,
    STextColors::SelText,          STextColors::MarginBackground,     STextColors::LineNumberBackground,
    STextColors::LineNumberText,   STextColors::CurrentLine,          STextColors::FindMark,
    STextColors::EditMarkModified, STextColors::EditMarkSaved,
};

STextColors CPageTextEdit::ReadStoredColors(const CString& root)
{
    STextColors colors;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, root, KEY_READ) == ERROR_SUCCESS)
    {
        // Read into a second table that starts with the defaults, and taken over only when the
        // read yields something, so a failed read cannot spoil the result.
        STextColors stored;
        if (ReadSettingBytes(EditorSettings::Colors, key, &stored) != 0)
            colors = stored;
    }
    return colors;
}

IMPLEMENT_DYNAMIC(CPageTextEdit, COptionsPage)

BEGIN_MESSAGE_MAP(CPageTextEdit, COptionsPage)
    ON_BN_CLICKED(IDC_APPEARANCE_FONT, OnChooseFont)
END_MESSAGE_MAP()

CPageTextEdit::CPageTextEdit() : COptionsPage(IDD_PAGE_TEXT_EDIT, 11)
{
    m_sample.SetFont(CTextEditView::GetDefaultFont());
}

BOOL CPageTextEdit::OnInitDialog()
{
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SubclassDlgItem(kPickerIds[i], this);
    m_fontButton.SubclassDlgItem(IDC_APPEARANCE_FONT, this);
    m_fontButton.SetIconByIndex(kFontButtonIcon);
    return COptionsPage::OnInitDialog();
}

void CPageTextEdit::LoadSettings()
{
    if (!m_hWnd || !m_pickers[0].m_hWnd)
        return;
    const STextColors colors = ReadStoredColors(SettingsRoot());
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SetColor(colors[kEntries[i]]);
    // The default font serves when the key cannot be opened, and is also what ReadFontValue is
    // given to start from.
    LOGFONTW font = CTextEditView::GetDefaultFont();
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, SettingsRoot(), KEY_READ) == ERROR_SUCCESS)
        font = ReadFontValue(EditorSettings::Font, key, font);
    m_sample.SetFont(font);
    m_sample.Show(GetDlgItem(IDC_APPEARANCE_SAMPLE));
    SetModified(FALSE);
}

void CPageTextEdit::OnChooseFont()
{
    if (!m_sample.Choose(this))
        return;
    m_sample.Show(GetDlgItem(IDC_APPEARANCE_SAMPLE));
    SetModified(TRUE);
}

void CPageTextEdit::OnOK()
{
    STextColors colors = ReadStoredColors(SettingsRoot());
    for (int i = 0; i < kColorCount; ++i)
        colors[kEntries[i]] = m_pickers[i].GetColor();
    const LOGFONTW& font = m_sample.GetFont();
    {
        CRegKeyEx key;
        if (OpenForWrite(key))
        {
            // The value is the whole table, including entries this page does not edit, which is
            // why colors began as the stored table.
            WriteValueBytes(EditorSettings::Colors, &colors, sizeof(colors), key);
            WriteValueBytes(EditorSettings::Font, &font, sizeof(font), key);
        }
    }
    ReportWriteFailures();

    ForEachOpenView([&](CView* view) {
        auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view);
        if (!textView)
            return;
        for (int i = 0; i < kColorCount; ++i)
            textView->SetColorEntry(kEntries[i], colors[kEntries[i]]);
        textView->SetFont(font);
    });
    RepaintActiveView();
    SetModified(FALSE);
}
