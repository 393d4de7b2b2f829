// The program's resources: string-table texts, and the hook through which a language pack
// replaces them. The framework never knows about language packs: the localisation layer
// installs an ILocalizer at start-up, and the framework asks it first for every text,
// dialog and menu it loads. Without a localiser the module's own resources are used.
// Called on the user-interface thread; AfxLoadString may also be called from workers
// once the localiser is installed (the localiser must then be read-only).
#pragma once

#include "framework/base/String.h"

class ILocalizer
{
public:
    virtual ~ILocalizer() = default;
    // The text of string id, or false to fall back to the module's own string table.
    virtual bool LoadString(UINT id, CString& text) = 0;
    // Re-applies the current language to a window built from dialog template id (its caption
    // and control texts). Called by the framework after a dialog or form is created.
    virtual void LocalizeDialog(HWND hwnd, UINT templateId) {}
    // Re-applies the current language to a menu loaded from menu resource id.
    virtual void LocalizeMenu(HMENU menu, UINT menuId) {}
};

// Installs the localiser (nullptr removes it); returns the previous one. Not owned.
ILocalizer* AfxSetLocalizer(ILocalizer* localizer);
ILocalizer* AfxGetLocalizer();

// The text of a string id: the localiser's, else the resource module's. FALSE (and an empty
// string) when neither has it.
BOOL AfxLoadString(UINT id, CString& text);
// The text of a string id from one module's string table, without the localiser.
BOOL AfxLoadStringFromModule(HINSTANCE module, UINT id, CString& text);
