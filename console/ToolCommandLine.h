// The command line of an external tool, built so that what a %NAME% reference inserts is
// always plain text inside the argument the user meant: a value never changes the program,
// splits or joins arguments, adds a command, or is expanded a second time.
//
// The user's parameters are read the way the readers of the line will read them, with every
// reference standing for an opaque piece of text: cmd.exe first where it reads the line (its
// quotes, its carets, the & | < > between commands and redirections), then the program,
// which splits its part into arguments by the rules of CommandLineToArgvW. Every argument
// that holds a value is written anew: quoted and escaped for the program, then for each
// cmd.exe that reads it on the way, from the nearest one out. For cmd.exe the argument stays
// outside its quotes from end to end (its double quotes written ^", its special characters
// after carets), so that no quote in a value can turn cmd.exe's reading over; a percent sign
// is closed into double quotes of its own, which no variable's name can follow. A word
// cmd.exe reads itself (a command's name, a redirection's file) is kept inside its quotes
// instead. The rest of the user's text stays as typed: their quotes, their carets, their
// "> out.txt" or "& pause", and cmd.exe's quotes are left as that text needs them.
//
// A value that cannot be carried so refuses the line, naming its variable and why: a line
// break through cmd.exe, a percent sign that a batch file would read again, an exclamation
// mark or a caret while cmd.exe's delayed expansion is on, a double quote in the program's
// path, a value among cmd.exe's own switches. No state; any thread.
#pragma once

#include "framework/base/String.h"

#include <functional>

// The readers between the tool's line and its program.
enum class ToolLineRoute
{
    Direct,     // CreateProcessW: the program splits the line itself
    Shell,      // our cmd.exe runs the program (an MS-DOS program, a console that pauses)
    ShellBatch, // our cmd.exe runs a batch file, which passes its arguments (%*) on to a program
    UsersShell  // the tool's program is cmd.exe: what follows its /c or /k is a command of its
};

// Why a value cannot reach its program as the text it holds.
enum class ToolValueRefusal
{
    None,
    LineBreak,        // cmd.exe ends its command there
    Percent,          // read as a variable by a batch file, or in the program's path
    DelayedExpansion, // ! and ^ are read once more while delayed expansion is on
    QuoteInProgram,   // the program's path is quoted and cannot hold a quote
    AmongSwitches,    // before cmd.exe's /c or /k
    Quoting           // no form keeps the cmd.exe quotes the user wrote around it
};

struct SToolLineSpec
{
    CString program;    // the tool's command, references allowed
    CString parameters; // the tool's parameters, references allowed
    ToolLineRoute route = ToolLineRoute::Direct;
    CString shell;                  // cmd.exe, for Shell and ShellBatch
    BOOL bPause = FALSE;            // wait for a key after the program (not for Direct)
    BOOL bDelayedExpansion = FALSE; // UsersShell: cmd.exe's own default, its switches win
};

struct SToolLine
{
    CString commandLine; // for CreateProcessW
    CString badVariable; // when refused: the variable whose value could not be passed
    ToolValueRefusal refusal = ToolValueRefusal::None;
};

// The value of a variable; FALSE when it is not set.
using ToolVariableLookup = std::function<BOOL(const CString& name, CString& value)>;

// The value of a variable of the program's environment; FALSE when it is not set.
BOOL LookUpEnvironmentVariable(const CString& name, CString& value);

// Builds the tool's command line for its route. FALSE when a value was refused (line tells
// which and why). References to variables that are not set stay as written.
[[nodiscard]] BOOL BuildToolCommandLine(const SToolLineSpec& spec, const ToolVariableLookup& lookup, SToolLine& line);

// Every reference replaced by its value as it stands (a folder path, not a command line).
CString ExpandToolText(const CString& text, const ToolVariableLookup& lookup);

// What the variables menu puts at the caret of the parameters: the reference in double quotes
// when the caret is outside quotes and no double quote touches it, else the reference alone.
CString ReferenceToInsert(const CString& textBeforeCaret, const CString& textAfterCaret, const CString& reference);

// A batch file by its extension (.bat, .cmd), which only cmd.exe may run.
BOOL IsBatchFile(LPCWSTR path);
// The command interpreter itself, by its file name (cmd.exe).
BOOL IsCommandShell(LPCWSTR path);
