// IsBinaryFile: whether a file opens in the hexadecimal editor rather than the text editor,
// judged from its first bytes. Plain function; any failure to open or read answers FALSE.
#pragma once

#include "framework/base/AfxBase.h"

#include <cstddef>

// FALSE for a file with a byte-order mark (UTF-16 either way, UTF-8); TRUE when its last
// byte is 0 or its first 4096 bytes hold three or more control bytes other than tab, line
// feed and carriage return. The file is opened sharing read, write and delete, so a file
// another program holds open is still judged. A URL or a missing, empty or locked file
// answers FALSE.
BOOL IsBinaryFile(LPCWSTR path);
// The same judgement of a whole file already read into memory.
BOOL IsBinaryData(const BYTE* data, size_t size);
