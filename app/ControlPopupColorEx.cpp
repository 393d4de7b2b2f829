/*
 * Makes executing the control act as a click on it.
 */
#include "app/ControlPopupColorEx.h"

IMPLEMENT_DYNCREATE(CXTPControlPopupColorEx, CXTPControlPopupColor)

void CXTPControlPopupColorEx::OnExecute()
{
    OnClick();
}
