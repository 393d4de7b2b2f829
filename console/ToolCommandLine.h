// Expanding %NAME% references in a tool's command line so that what a reference inserts is
// always literal text at its place: a value never changes the program, adds an argument the
// user's quoting did not make, adds a command or is expanded a second time.
//
// The user's own text is kept as typed (their quotes, their "> out.txt"); only the inserted
// values are escaped, for the way the line is read:
//   - Direct: the program itself splits the line (CommandLineToArgvW rules). Values are not
//     quoted, so outside the user's quotes a blank still separates arguments; a double quote
//     in a value, and the backslashes before it, are escaped.
//   - Through cmd.exe: cmd.exe reads the line first. Its special characters in a value
//     (& | < > ^ ( ) % ! ") are taken out of cmd.exe's quotes and escaped with carets, once
//     for a program and three times for a batch file, whose %* reads its arguments a second
//     time. A line break cannot be carried: the expansion fails naming the variable.
// References to variables that are not set stay as written. No state; any thread.
#pragma once

#include "framework/base/String.h"

#include <functional>

enum class ToolLineRoute
{
    Direct,    // CreateProcessW, the program splits the line
    Shell,     // cmd.exe /s /c, running a program
    ShellBatch // cmd.exe /s /c, running a batch file that passes its arguments on
};

// The value of a variable; FALSE when it is not set.
using ToolVariableLookup = std::function<BOOL(const CString& name, CString& value)>;

// The value of a variable of the program's environment; FALSE when it is not set.
BOOL LookUpEnvironmentVariable(const CString& name, CString& value);

// Expands every reference of the text for the route. FALSE when a value cannot be carried
// on that route; badVariable then names it and expanded is undefined.
BOOL ExpandToolCommandLine(const CString& text, ToolLineRoute route, const ToolVariableLookup& lookup,
                           CString& expanded, CString& badVariable);

// Every reference replaced by its value as it stands (a folder path, not a command line).
CString ExpandToolText(const CString& text, const ToolVariableLookup& lookup);

// The line cmd.exe is given for a line of the Shell routes: "<shell>" /d /v:off /s /c "<line>"
// (AutoRun commands and delayed expansion off, so only the escaped line runs).
CString MakeShellCommandLine(const CString& shell, const CString& line);

// A batch file by its extension (.bat, .cmd), which only cmd.exe may run.
BOOL IsBatchFile(LPCWSTR path);
