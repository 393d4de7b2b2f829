/*
 * Edits the font and colours used by the hexadecimal views, with the pending values kept in the
 * controls themselves rather than in exchanged fields. One table pairs each picker with a member
 * of the colour record, and loading, applying and storing all walk it with the same index. OK
 * hands the values to the open views first and then writes them to the registry.
 */
#include "options/PageHexEdit.h"

#include "framework/win/WndMsgMap.h"
#include "hexedit/HexEditView.h"
#include "res/OptionsAppearanceRes.h"

namespace
{
constexpr int kHexFontButtonIcon = 27;

struct SHexPicker
{
    int nID;
    COLORREF SHexColors::*member;
};
// In the order the values are stored.
const SHexPicker kPickers[CPageHexEdit::kColorCount] = {
    {IDC_HE_BACKGROUND, &SHexColors::bk},
    {IDC_HE_TEXT, &SHexColors::text},
    {IDC_HE_SEL_BACKGROUND, &SHexColors::highlightBk},
    {IDC_HE_SEL_TEXT, &SHexColors::highlightText},
    {IDC_HE_ADDRESS_BACKGROUND, &SHexColors::addressBk},
    {IDC_HE_ADDRESS_TEXT, &SHexColors::addressText},
    {IDC_HE_MODIFIED_BACKGROUND, &SHexColors::modifiedBk},
    {IDC_HE_MODIFIED_TEXT, &SHexColors::modifiedText},
    {IDC_HE_BOOKMARK_BACKGROUND, &SHexColors::bookmarkBk},
    {IDC_HE_BOOKMARK_TEXT, &SHexColors::bookmarkText},
    {IDC_HE_FINDMARK_BACKGROUND, &SHexColors::findmarkBk},
    {IDC_HE_FINDMARK_TEXT, &SHexColors::findmarkText},
};

// Finds the registry name by comparing member pointers, so the names are kept in kHexColorSettings
// alone; a member given a picker needs an entry there too.
LPCWSTR ValueNameOf(COLORREF SHexColors::*member)
{
    for (const SHexColorSetting& setting : kHexColorSettings)
        if (setting.member == member)
            return setting.name;
    return L"";
}
}

IMPLEMENT_DYNAMIC(CPageHexEdit, COptionsPage)

BEGIN_MESSAGE_MAP(CPageHexEdit, COptionsPage)
    ON_BN_CLICKED(IDC_APPEARANCE_FONT, OnChooseFont)
END_MESSAGE_MAP()

CPageHexEdit::CPageHexEdit() : COptionsPage(IDD_PAGE_HEX_EDIT, 5)
{
    // LoadSettings does nothing without a window, so this gives GetViewFont a font to return
    // before the page is created.
    m_sample.SetFont(DefaultHexFont());
}

BOOL CPageHexEdit::OnInitDialog()
{
    // The pickers must be attached before the base call, which loads the settings into them.
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SubclassDlgItem(kPickers[i].nID, this);
    m_fontButton.SubclassDlgItem(IDC_APPEARANCE_FONT, this);
    m_fontButton.SetIconByIndex(kHexFontButtonIcon);
    return COptionsPage::OnInitDialog();
}

void CPageHexEdit::LoadSettings()
{
    // The first picker stands for the whole array, since OnInitDialog attaches them in one loop.
    if (!m_hWnd || !m_pickers[0].m_hWnd)
        return;
    const SHexViewSettings settings = ReadHexViewSettings(SettingsRoot());
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SetColor(settings.colors.*kPickers[i].member);
    m_sample.SetFont(settings.font);
    m_sample.Show(GetDlgItem(IDC_APPEARANCE_SAMPLE));
    SetModified(FALSE);
}

void CPageHexEdit::OnChooseFont()
{
    if (!m_sample.Choose(this))
        return;
    m_sample.Show(GetDlgItem(IDC_APPEARANCE_SAMPLE));
    SetModified(TRUE);
}

void CPageHexEdit::OnOK()
{
    const LOGFONTW& font = m_sample.GetFont();
    ForEachOpenView([&](CView* view) {
        auto* hexView = DYNAMIC_DOWNCAST(CHexEditView, view);
        if (!hexView)
            return;
        // Starting from the view's own colours keeps those that have no picker here.
        SHexColors colors = hexView->GetColors();
        for (int i = 0; i < kColorCount; ++i)
            colors.*kPickers[i].member = m_pickers[i].GetColor();
        hexView->SetColors(colors);
        hexView->SetViewFont(font);
    });
    RepaintActiveView();

    {
        CRegKeyEx key;
        if (OpenForWrite(key, kHexSettingsSection))
        {
            for (int i = 0; i < kColorCount; ++i)
                CheckWritten(key.SetDWORDValue(ValueNameOf(kPickers[i].member), m_pickers[i].GetColor()));
            WriteValueBytes(HexEditSettings::Font, &font, sizeof(font), key);
        }
    }
    ReportWriteFailures();
    SetModified(FALSE);
}
