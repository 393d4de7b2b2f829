/*
 * Copies the accelerator table into a vector, then walks the menu tree depth first and rewrites
 * item texts in place. Table order matters: the first entry for a command is the one shown.
 */
#include "kit/MenuAcceleratorText.h"

#include "kit/ShortcutManager.h"

#include <vector>

namespace
{
void AddTexts(HMENU menu, const std::vector<ACCEL>& entries)
{
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i)
    {
        if (HMENU sub = ::GetSubMenu(menu, i))
        {
            AddTexts(sub, entries);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that has no command id.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        for (const ACCEL& entry : entries)
        {
            if (entry.cmd != id)
                continue;
            wchar_t text[256] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_STRING;
            info.dwTypeData = text;
            info.cch = static_cast<UINT>(std::size(text));
            // A tab means a key is already shown. Leaving the loop is right here, since later
            // entries would meet the same text.
            if (!::GetMenuItemInfoW(menu, i, TRUE, &info) || wcschr(text, L'\t'))
                break;
            CString label = text;
            label += L"\t";
            label += CKeyHelper(&entry).Format();
            MENUITEMINFOW change{};
            change.cbSize = sizeof(change);
            change.fMask = MIIM_STRING;
            change.dwTypeData = const_cast<LPWSTR>(label.GetString());
            ::SetMenuItemInfoW(menu, i, TRUE, &change);
            break;
        }
    }
}
}

void AddAcceleratorTextsToMenu(HMENU menu, HACCEL accel)
{
    if (!menu || !accel)
        return;
    // With a null buffer the call only returns the number of entries, which sizes the vector.
    const int count = ::CopyAcceleratorTableW(accel, nullptr, 0);
    if (count <= 0)
        return;
    std::vector<ACCEL> entries(count);
    ::CopyAcceleratorTableW(accel, entries.data(), count);
    AddTexts(menu, entries);
}
