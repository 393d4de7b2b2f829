// CEnv expands %NAME% references with the process environment and sets variables of the
// program's own process, which child processes started afterwards inherit (the external
// tools pass their arguments this way). Variables it set stay set after the object is gone;
// it only remembers their names. FALSE on failure; out of memory throws.
// One thread at a time: the process environment is shared.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CEnv
{
public:
    CEnv() = default;
    virtual ~CEnv() = default;

    // References to variables that are not set stay as written. FALSE when the expansion
    // fails, with the output (or the text) unchanged.
    BOOL Expand(LPCWSTR source, CString& expanded) const;
    BOOL Expand(CString& text) const;
    // Sets the variable in the process environment; an empty value removes it.
    BOOL SetVariable(LPCWSTR name, LPCWSTR value);

    // The upper-cased names this object has set, each once.
    const std::vector<CString>& GetNames() const { return m_names; }

private:
    std::vector<CString> m_names;
};
