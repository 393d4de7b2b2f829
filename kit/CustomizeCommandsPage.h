// CXTPCustomizeCommandsPage: the "Commands" page of the customise sheet: categories on the
// left, the commands of the chosen one with their pictures on the right, the description of
// the chosen command below. A command dragged out of the list onto a toolbar or the menu
// bar lands there as the kit's drops land (the control's drop test decides; the control is
// made as the site asks, so special controls keep their kind); dropped on a button or a menu
// bar entry that drops a menu down, it joins that menu. Menus of the "Built-in Menus"
// category land with the menu's items, "New Menu" as an empty menu to fill: on a toolbar as
// a drop-down button, on the menu bar as an entry.
// The owner fills the categories before the sheet shows (InsertCategories, then the extra
// ones). Lives in a CXTPCustomizeSheet. User-interface thread only.
#pragma once

#include "kit/CustomizeCategories.h"

#include "core/LocDialogs.h"
#include "framework/controls/ImageList.h"

#include <vector>

class CXTPCommandBars;
class CXTPControl;
class CXTPCommandBar;

class CXTPCustomizeCommandsPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTPCustomizeCommandsPage)
    DECLARE_MESSAGE_MAP()
public:
    CXTPCustomizeCommandsPage();

    // --- categories
    void InsertCategories(UINT nIDMenu);
    // "All Commands": every command of the categories so far, by name.
    void InsertAllCommandsCategory();
    // "Built-in Menus": the top-level menus of the menu resource.
    void InsertBuiltInMenus(UINT nIDMenu);
    // "New Menu": an empty menu to fill.
    void InsertNewMenuCategory();
    const std::vector<XTPCustomizeCategory>& GetCategories() const { return m_categories; }
    // Shows the category of that name; FALSE when there is none.
    BOOL SelectCategory(const CString& name);
    int GetSelectedCategory() const { return m_nCategory; }

    // --- drops
    // Drops the command on the bar under the screen point (see the top of the file); TRUE
    // when it landed.
    BOOL DropCommand(const XTPCustomizeCommand& command, CPoint ptScreen);

    BOOL OnInitDialog() override;

protected:
    void OnCategoryChanged();
    void OnCommandChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;

private:
    CXTPCommandBars* GetCommandBars() const;
    void FillCommands();
    const XTPCustomizeCommand* SelectedCommand() const;
    CXTPControl* MakeControl(const XTPCustomizeCommand& command, CXTPCommandBar* pTarget) const;

    std::vector<XTPCustomizeCategory> m_categories;
    UINT m_nIDMenu = 0;
    int m_nCategory = -1;
    CImageList m_images;
    int m_nDragCommand = -1; // the command being dragged out of the list
};
