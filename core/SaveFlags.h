// How a buffer's save behaves beyond where it writes. None: a save that becomes the saved
// state (the modified flag is cleared) and tells the user about any failure.
#pragma once

#include "framework/base/EnumFlags.h"

enum class SaveFlags : unsigned
{
    None = 0,
    KeepModified = 1, // the buffer stays modified (each buffer's save says what else stays)
    Quiet = 2,        // no message, question or elevation offer; a failure is only the result
};
template <>
struct EnableEnumFlags<SaveFlags> : std::true_type
{
};
