// Conversions between UTF-16 and a Windows code page, used where text leaves or enters the
// program (ANSI files, the language-list download). Free functions over standard strings;
// any thread may call them. They never fail: text the code page cannot hold becomes the
// system's replacement character (FindUnmappableChar finds it first), and bytes that do not
// decode become what the system makes of them.
#pragma once

#include <windows.h>

#include <string>

// The NUL-terminated bytes, converted; empty when the conversion yields nothing.
void AnsiToWide(const char* bytes, std::wstring& text, UINT codePage = CP_ACP);
// The counted bytes, NUL bytes included (lines read from files keep everything they hold).
void AnsiToWide(const char* bytes, size_t length, std::wstring& text, UINT codePage = CP_ACP);

// The NUL-terminated text, converted. Characters the code page lacks become pDefaultChar
// (the system's replacement character when null), never a look-alike of the code page (no
// best fit: "ā" does not quietly become "a"); *pUsedDefault, when given, tells whether that
// happened. UTF-7 and UTF-8 have no such character: both pointers are ignored there.
void WideToAnsi(const wchar_t* text, std::string& bytes, UINT codePage = CP_ACP, BOOL* pUsedDefault = nullptr,
                const char* pDefaultChar = nullptr);
// The counted text, NUL units included.
void WideToAnsi(const wchar_t* text, size_t length, std::string& bytes, UINT codePage = CP_ACP,
                BOOL* pUsedDefault = nullptr, const char* pDefaultChar = nullptr);

// Index of the first character (a surrogate pair counts as one, at its first unit) that the
// code page cannot hold, so that a conversion would put the replacement character in its
// place; std::wstring::npos when every character converts. UTF-7 and UTF-8 hold them all.
size_t FindUnmappableChar(const wchar_t* text, size_t length, UINT codePage = CP_ACP);
