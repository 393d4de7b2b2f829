// The file types the New File List offers, read from a file-dialog filter string
// ("description|patterns|description|patterns|..."): one entry per pattern with an
// extension, in the order of the string. Pure function; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <vector>

struct SNewFileType
{
    CString caption;   // "HTML Files (*.htm; *.html) -> .html"
    CString extension; // ".html"
};

// A pair with an empty description, and patterns that are nothing but "*" and "." ("*.*",
// "*", "*."), give no entry; scanning stops at the first description without its patterns.
std::vector<SNewFileType> ParseNewFileTypes(const CString& filters);
