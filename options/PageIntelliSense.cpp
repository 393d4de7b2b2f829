/*
 * Edits the typing aids and the suggestion list's options through plain fields that DoDataExchange
 * moves to and from the controls. Loading fills both the fields and the shared record from the
 * registry; OK writes the fields and then reads the record back from the registry.
 */
#include "options/PageIntelliSense.h"

#include "core/LocDDX.h"
#include "editor/EditorSettings.h"
#include "editor/IntelliSenseOptions.h"
#include "framework/dialogs/DataExchange.h"
#include "res/OptionsRes.h"

#include <commctrl.h>

namespace
{
constexpr int kMinChars = 1;
constexpr int kMaxChars = 32;
constexpr int kTransparencySteps = 10; // 0 % to 90 %
}

IMPLEMENT_DYNAMIC(CPageIntelliSense, COptionsPage)

BEGIN_MESSAGE_MAP(CPageIntelliSense, COptionsPage)
END_MESSAGE_MAP()

CPageIntelliSense::CPageIntelliSense() : COptionsPage(IDD_PAGE_INTELLISENSE, 12)
{
}

void CPageIntelliSense::LoadSettings()
{
    LoadIntelliSenseOptionsFrom(g_IntelliSenseOptions, SettingsRoot());
    m_bAutoCorrect = Read(EditorSettings::AutoCorrectKeywords);
    m_bFormatAfterPaste = Read(EditorSettings::FormatAfterPaste);
    m_bTemplatesWithTab = Read(EditorSettings::AutoCompleteTemplates);
    m_bSuggestKeywords = Read(EditorSettings::SuggestionsForKeywords);
    m_bSuggestTemplates = Read(EditorSettings::SuggestionsForTemplates);
    m_nChars = Read(EditorSettings::NumberOfChars);
    // Stored as a percentage but held as a list index: 35 becomes 3, shows as 30% and is written
    // back as 30.
    m_nTransparency = Read(EditorSettings::Transparency) / 10;
    SetModified(FALSE);
}

BOOL CPageIntelliSense::OnInitDialog()
{
    // The list is filled before the base call so that the exchange has items to select by index.
    HWND list = ::GetDlgItem(m_hWnd, IDC_IS_TRANSPARENCY);
    for (int i = 0; i < kTransparencySteps; ++i)
    {
        CString text;
        text.Format(L"%d%%", i * 10);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    const BOOL result = COptionsPage::OnInitDialog();
    ::SendDlgItemMessageW(m_hWnd, IDC_IS_CHARS_SPIN, UDM_SETRANGE32, kMinChars, kMaxChars);
    return result;
}

void CPageIntelliSense::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_IS_AUTO_CORRECT, m_bAutoCorrect);
    DDX_Check(pDX, IDC_IS_FORMAT_PASTE, m_bFormatAfterPaste);
    DDX_Check(pDX, IDC_IS_TEMPLATES_TAB, m_bTemplatesWithTab);
    DDX_Check(pDX, IDC_IS_SUGGEST_KEYWORDS, m_bSuggestKeywords);
    DDX_Check(pDX, IDC_IS_SUGGEST_TEMPLATES, m_bSuggestTemplates);
    LocDDX_TextInt(pDX, IDC_IS_CHARS, m_nChars);
    // The range is enforced only on saving, so a stored value outside 1 to 32 can still be
    // displayed and corrected.
    if (pDX->m_bSaveAndValidate)
        LocDDV_MinMaxInt(pDX, m_nChars, kMinChars, kMaxChars);
    DDX_CBIndex(pDX, IDC_IS_TRANSPARENCY, m_nTransparency);
    // A list with no selection gives -1, as after a stored 100, whose index 10 is past the last
    // item, 9. Without this, OnOK would write -10.
    if (pDX->m_bSaveAndValidate && m_nTransparency < 0)
        m_nTransparency = 0;
}

void CPageIntelliSense::OnOK()
{
    CRegKeyEx key;
    // All seven values go through this one key. If it cannot be opened, the page stays modified
    // and the shared record is left alone.
    if (!OpenForWrite(key, EditorSettings::AutoCorrectKeywords.section))
        return;
    WriteValue(EditorSettings::AutoCorrectKeywords, m_bAutoCorrect, key);
    WriteValue(EditorSettings::FormatAfterPaste, m_bFormatAfterPaste, key);
    WriteValue(EditorSettings::AutoCompleteTemplates, m_bTemplatesWithTab, key);
    WriteValue(EditorSettings::SuggestionsForKeywords, m_bSuggestKeywords, key);
    WriteValue(EditorSettings::SuggestionsForTemplates, m_bSuggestTemplates, key);
    WriteValue(EditorSettings::NumberOfChars, m_nChars, key);
    WriteValue(EditorSettings::Transparency, m_nTransparency * 10, key);
    ReportWriteFailures();
    key.Close();
    // Read from the registry rather than copied from the fields, so the views get what was really
    // stored.
    LoadIntelliSenseOptionsFrom(g_IntelliSenseOptions, SettingsRoot());
    SetModified(FALSE);
}
