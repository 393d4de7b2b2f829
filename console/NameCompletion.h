// Completion of a file or folder name in a console's input line (Tab): the word before the
// cursor (from the last blank or double quote) is looked up in the folder of the shell's
// prompt, or in its own folder when it starts with a drive ("X:\dir\re"). One match is put
// in place at once; several open a list to choose from. No window: the pane shows the result.
#pragma once

#include <windows.h>

#include "framework/base/String.h"

#include <string>
#include <vector>

struct SNameCompletion
{
    enum class Kind
    {
        None,   // nothing to complete: no match, no prompt, a folder that cannot be entered
        Single, // line[replaceFrom, cursor) becomes text
        Choice, // several matches: the list opens
    };
    Kind kind = Kind::None;
    size_t replaceFrom = 0;
    std::wstring text;
    // Choice: the names, what the user typed of them, and the line the chosen one goes into
    // at insertAt.
    std::vector<CString> files;
    std::vector<CString> folders;
    std::wstring prefix;
    std::wstring baseLine;
    size_t insertAt = 0;
};

// line and cursor: the input line; promptLine: the last line of the pane (the prompt, such
// as "C:\Work>", followed by the input line).
SNameCompletion CompleteName(const std::wstring& line, size_t cursor, const std::wstring& promptLine);

// The folder a prompt line such as "C:\Work>" shows (the text before its first '>'), with
// anything typed after the prompt; empty when the line has no prompt.
std::wstring PromptFolder(const std::wstring& promptLine);

// What Change Current Folder types: the drive and the cd command as two lines.
std::wstring ChangeFolderCommands(const std::wstring& folder);
