// The find target of the hexadecimal view: positions are byte offsets in x (their 32-bit
// pattern: offsets from 2 GB to 4 GB show as negative ints and are read back unsigned with
// HexOffsetOf) and -1 in y. A plain find or replace text that lists byte values ("DE AD BE
// EF") stands for those bytes, any other one byte per character (its low eight bits), see
// hexedit/ByteValues.h; regular expressions run over the bytes through the view's range search.
// RegisterHexFindTarget plugs it into MakeFindTarget; the application calls it once at start.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/gdi/Types.h"

#include <windows.h>

void RegisterHexFindTarget();

// The offset a byte position holds, and the position of an offset.
inline UINT HexOffsetOf(const CPoint& pos) { return static_cast<UINT>(pos.x); }
inline CPoint HexPosOf(UINT offset) { return CPoint(static_cast<int>(offset), -1); }
