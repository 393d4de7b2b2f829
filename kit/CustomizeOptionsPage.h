// CXTPCustomizeOptionsPage: the "Options" page of the customise sheet: the options of the
// command bars (full menus, after a delay, screen tips, shortcut keys in tips, large icons),
// applied to the bars at once; and "Reset menu and toolbar usage data" (after asking),
// which gives the menus the program's list of hidden commands back. Storing the options is
// the owner's (CXTPCommandBars::SaveOptions). Lives in a CXTPCustomizeSheet.
// User-interface thread only.
#pragma once

#include "core/LocDialogs.h"

class CXTPCommandBars;

class CXTPCustomizeOptionsPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTPCustomizeOptionsPage)
    DECLARE_MESSAGE_MAP()
public:
    CXTPCustomizeOptionsPage();
    BOOL OnInitDialog() override;

protected:
    void OnOptionChanged();
    void OnResetUsage();

private:
    CXTPCommandBars* GetCommandBars() const;
};
