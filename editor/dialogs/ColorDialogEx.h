// CXTColorDialogEx: the program's colour dialog (More Colors of Insert HTML Color): the
// kit's colour sheet with its OK and Cancel buttons named from the program's string table
// through the language pack. Made on the stack by the command that shows it; user-interface
// thread only.
#pragma once

#include "kit/ColorDialog.h"

class CXTColorDialogEx : public CXTColorDialog
{
    DECLARE_DYNAMIC(CXTColorDialogEx)
public:
    using CXTColorDialog::CXTColorDialog;

    BOOL Localize() override;
};
