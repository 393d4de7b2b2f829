/*
 * A function-local static puts off construction until the first call.
 */
#include "editor/buffer/TextRegExHelper.h"

#include "editor/search/RegExHelper.h"
#include "editor/buffer/TextBufferIterator.h"

CRegExHelper<CTextBufferIterator>& GetTextRegExHelper()
{
    static CRegExHelper<CTextBufferIterator> helper;
    return helper;
}
