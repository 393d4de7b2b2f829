#include "kit/PlaceholderList.h"

#include "kit/CommandBar.h"

IMPLEMENT_DYNAMIC(CXTPControlPlaceholderList, CXTPControlButton)

namespace
{
// The same item as far as the bar shows it.
bool SameItem(const CXTPControl* a, const CXTPControl* b)
{
    return a->GetRuntimeClass() == b->GetRuntimeClass() && a->GetID() == b->GetID() &&
           a->GetCaption() == b->GetCaption() && a->GetTooltip() == b->GetTooltip() &&
           a->GetCheckState() == b->GetCheckState() && a->GetBeginGroup() == b->GetBeginGroup() &&
           a->GetParameter() == b->GetParameter() && a->GetShortcutText() == b->GetShortcutText() &&
           (a->GetHideFlags() & xtpHideGeneric) == (b->GetHideFlags() & xtpHideGeneric);
}

void ReleaseAll(std::vector<CXTPControl*>& items)
{
    for (CXTPControl* item : items)
        item->InternalRelease();
    items.clear();
}
}

void CXTPControlPlaceholderList::OnCalcDynamicSize(DWORD)
{
    CXTPControls* controls = GetControls();
    if (!controls)
        return;
    const int index = controls->IndexOf(this);
    const UINT itemId = GetItemId();

    std::vector<CXTPControl*> fresh;
    if (!IsCustomizeMode())
        fresh = MakeItems();

    // The items there now: every control after the placeholder with the items' id.
    std::vector<int> present;
    for (int i = index + 1; i < controls->GetCount(); ++i)
        if (IsItemId(controls->GetAt(i)->GetID()))
            present.push_back(i);
    bool unchanged = present.size() == fresh.size();
    for (size_t i = 0; unchanged && i < fresh.size(); ++i)
        unchanged = present[i] == index + 1 + static_cast<int>(i) && SameItem(controls->GetAt(present[i]), fresh[i]);

    SetVisible(IsCustomizeMode());
    if (unchanged)
    {
        ReleaseAll(fresh);
        return;
    }
    for (auto it = present.rbegin(); it != present.rend(); ++it)
        controls->Remove(*it);
    int before = index + 1;
    for (CXTPControl* item : fresh)
    {
        // Without an update handler of their own, the items keep the state given here.
        if (ItemsKeepTheirState())
            item->SetFlags(item->GetFlags() | xtpFlagManualUpdate);
        controls->Add(item, item->GetID() ? item->GetID() : itemId, nullptr, before++, TRUE);
    }
    fresh.clear();
}

BOOL CXTPControlPlaceholderList::IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint, DROPEFFECT& dropEffect)
{
    // The items are menu items: a toolbar cannot hold them.
    if (!pCommandBar || pCommandBar->GetType() != xtpBarTypePopup)
    {
        dropEffect = DROPEFFECT_NONE;
        return FALSE;
    }
    return TRUE;
}
