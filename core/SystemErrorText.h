// The system's text of a Windows error code (the internet library's own codes from its
// module), trimmed; "Error <code>" when the system has none. Any thread; nothing throws.
#pragma once

#include "framework/base/String.h"

CString SystemErrorText(DWORD code);
