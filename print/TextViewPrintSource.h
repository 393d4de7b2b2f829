// The text view's side of printing: an IPrintSource over a CTextEditView (its lines, display
// expansion, colouring, colours, font, selection and document). Null for a view of another
// kind. The adapter lives in the print engine while the view does.
#pragma once

#include "print/PrintSource.h"

#include <memory>

class CView;

std::unique_ptr<IPrintSource> MakeTextViewPrintSource(CView& view);
