#include "compare/DiffDoc.h"

IMPLEMENT_DYNCREATE(CDiffDoc, CDocument)
