// The hexadecimal view's side of printing: an IPrintSource over a CHexEditView whose lines
// are the view's rows (GetRowText), all of one length, with their offsets in the gutter
// (zero-padded to the view's address digits, hexadecimal or decimal as the view shows them,
// printed whenever the view shows its address column), in the view's text and address
// colours. Null for a view of another kind. The adapter lives in the print engine while the
// view does.
#pragma once

#include "print/PrintSource.h"

#include <memory>

class CView;

std::unique_ptr<IPrintSource> MakeHexViewPrintSource(CView& view);
