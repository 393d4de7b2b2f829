/*
 * Fills a list with one button per selectable language and switches the program's language when
 * one is chosen. MakeItems gives each item its language id, and OnExecute compares that id with
 * the current one before it stores and applies it.
 */
#include "app/LangList.h"

#include "app/AppSettings.h"
#include "app/QuilvernApp.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CXTPControlLangItem, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPControlLangList, CXTPControlPlaceholderList)

void CXTPControlLangItem::OnExecute()
{
    CXTPControlButton::OnExecute();
    CQuilvernApp* app = GetQuilvernApp();
    if (!app || m_nLanguageId == app->GetLanguageId())
        return;
    RememberSetting(AppSettings::Lang, m_nLanguageId);
    // ApplyLanguage takes no language of its own, so the new id has to be set first.
    app->SetLanguage(m_nLanguageId);
    app->ApplyLanguage();
}

void CXTPControlLangItem::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlButton::Copy(pControl, bRecursive);
    // The id must travel with a copy, as a default-made item has id 0. A source of another type
    // leaves the id unchanged.
    if (auto* source = dynamic_cast<CXTPControlLangItem*>(pControl))
        m_nLanguageId = source->m_nLanguageId;
}

UINT CXTPControlLangList::GetItemId() const
{
    return ID_LANGUAGE_ITEM;
}

std::vector<CXTPControl*> CXTPControlLangList::MakeItems()
{
    // The items are handed to the caller as raw pointers; nothing here deletes them. Without the
    // application the list stays empty.
    std::vector<CXTPControl*> items;
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return items;
    const int current = app->GetLanguageId();
    for (const CLocWinApp::SLanguageChoice& choice : app->GetLanguageChoices())
    {
        auto* item = new CXTPControlLangItem(choice.nLanguageId);
        item->SetCaption(choice.strName);
        item->SetChecked(choice.nLanguageId == current ? 1 : 0);
        items.push_back(item);
    }
    return items;
}
