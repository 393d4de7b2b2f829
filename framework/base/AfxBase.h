// Common ground of the framework: the Windows headers, the framework's debug macros and
// the handful of helpers every other framework header takes for granted.
#pragma once

#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
#include <tchar.h>

#include <cstddef>
#include <cstdint>

#ifdef NDEBUG
#define ASSERT(expr) ((void)0)
#define VERIFY(expr) ((void)(expr))
#else
#include <cassert>
#define ASSERT(expr) assert(expr)
#define VERIFY(expr) assert(expr)
#endif
#define ASSERT_VALID(p) ASSERT((p) != nullptr)
// Diagnostics are not logged: failures reach the user as messages. TRACE stays for
// source compatibility and compiles to nothing.
#define TRACE(...) ((void)0)

#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

// The module whose resources (strings, dialogs, menus) the framework loads.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
HINSTANCE AfxGetInstanceHandle();
// A system cursor (IDC_ARROW, IDC_IBEAM, ...), loaded once per process and kept: the handles
// are shared and never destroyed, and each load is a few trips to the window server under Wine.
HCURSOR AfxGetSystemCursor(LPCWSTR id);

// An opaque position in a sequence (collections, multiple selections); nullptr is the end.
struct __POSITION
{
};
typedef __POSITION* POSITION;
