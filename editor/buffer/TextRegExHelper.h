// The program-wide regular-expression helper of the text buffers: every CCrystalTextBuffer
// search and every replace that formats against a text match goes through it, so its
// compiled pattern is reused from one find-next to the next. Created on first use, destroyed
// at exit; the user-interface thread only. Include RegExHelper.h to call it.
#pragma once

class CTextBufferIterator;
template <class TIterator>
class CRegExHelper;

CRegExHelper<CTextBufferIterator>& GetTextRegExHelper();
