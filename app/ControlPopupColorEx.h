// CXTPControlPopupColorEx: Edit > Insert HTML Color (33222) as a colour drop-down. Executing
// the control opens its drop-down instead of sending its command; the colour chosen there
// reaches the active text view as the selector's notification (236), "More Colors..." as
// command 9499. User-interface thread only.
#pragma once

#include "kit/ControlPopupColor.h"

class CXTPControlPopupColorEx : public CXTPControlPopupColor
{
    DECLARE_DYNCREATE(CXTPControlPopupColorEx)
public:
    void OnExecute() override;
};
