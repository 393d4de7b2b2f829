/*
 * Gives every caller the same helper, which is built on the first call.
 */
#include "editor/search/TextRegExHelper.h"

#include "editor/search/RegExHelper.h"
#include "editor/search/TextBufferIterator.h"

CRegExHelper<CTextBufferIterator>& GetTextRegExHelper()
{
    static CRegExHelper<CTextBufferIterator> helper;
    return helper;
}
