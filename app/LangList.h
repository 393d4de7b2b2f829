// View > Language (33348): one item per language the user may choose (the program's own US
// English, unless a pack stands for it, then the installed packs in the order of the
// language manager's list: CLocWinApp::GetLanguageChoices), the current language ticked, also
// when no pack is installed. Choosing another language writes it as "Lang" and applies it to
// the open interface at once; choosing the current one changes nothing. User-interface
// thread only; nothing throws.
#pragma once

#include "kit/PlaceholderList.h"

class CXTPControlLangItem : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlLangItem)
public:
    CXTPControlLangItem() = default;
    explicit CXTPControlLangItem(int languageId) : m_nLanguageId(languageId) {}
    int GetLanguageId() const { return m_nLanguageId; }

    void OnExecute() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

private:
    int m_nLanguageId = 0;
};

class CXTPControlLangList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlLangList)
protected:
    UINT GetItemId() const override;
    std::vector<CXTPControl*> MakeItems() override;
};
