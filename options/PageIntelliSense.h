// CPageIntelliSense: the "IntelliSense" page of the options sheet: keyword case correction,
// formatting after paste, template expansion with Tab and the suggestion list. See
// OptionsPage.h for how pages read, check and write. The views read the shared record
// g_IntelliSenseOptions, which the page reads again when it loads and after it writes.
#pragma once

#include "options/OptionsPage.h"

class CPageIntelliSense : public COptionsPage
{
    DECLARE_DYNAMIC(CPageIntelliSense)
    DECLARE_MESSAGE_MAP()
public:
    CPageIntelliSense();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_bAutoCorrect = FALSE;
    int m_bFormatAfterPaste = FALSE;
    int m_bTemplatesWithTab = TRUE;
    int m_bSuggestKeywords = TRUE;
    int m_bSuggestTemplates = TRUE;
    int m_nChars = 1;
    int m_nTransparency = 0; // list index: tens of percent
};
