#include "console/NameCompletion.h"

#include "core/FileUtil.h"

SNameCompletion CompleteName(const std::wstring& line, size_t cursor, const std::wstring& promptLine)
{
    SNameCompletion result;
    cursor = std::min(cursor, line.size());
    // The word runs back from the cursor to a blank or a double quote.
    size_t wordStart = cursor;
    while (wordStart > 0 && line[wordStart - 1] != L' ' && line[wordStart - 1] != L'"')
        --wordStart;
    const bool bQuoted = wordStart > 0 && line[wordStart - 1] == L'"';
    std::wstring word = line.substr(wordStart, cursor - wordStart);

    // A word with a drive is looked up in its own folder and completed whole; any other in
    // the prompt's folder, keeping what it has up to its last backslash.
    CString folder;
    const bool bAbsolute = word.size() >= 2 && word[1] == L':';
    if (bAbsolute)
    {
        folder = GetPathFolder(word.c_str());
        if (folder.IsEmpty() || !IsAccessibleFolder(folder))
            return result;
        word = GetPathFileName(word.c_str()).GetString();
    }
    else
    {
        folder = PromptFolder(promptLine).c_str();
        if (folder.IsEmpty())
            return result;
    }
    AddBackslash(folder);
    const CString pattern = folder + word.c_str() + L"*";
    ListFiles(pattern, result.files, FALSE);
    ListFolders(pattern, result.folders, FALSE);
    const size_t matches = result.files.size() + result.folders.size();
    if (matches == 0)
        return result;

    const size_t lastSlash = word.rfind(L'\\');
    const size_t keep = lastSlash == std::wstring::npos ? 0 : lastSlash + 1;
    const size_t replaceFrom = bAbsolute ? wordStart : wordStart + keep;
    const std::wstring insertion = bAbsolute ? std::wstring(folder.GetString()) : std::wstring();
    result.replaceFrom = replaceFrom;
    if (matches == 1)
    {
        const CString& name = result.files.empty() ? result.folders.front() : result.files.front();
        result.kind = SNameCompletion::Kind::Single;
        result.text = insertion + name.GetString() + (bQuoted ? L"\"" : L"");
        return result;
    }
    result.kind = SNameCompletion::Kind::Choice;
    result.prefix = word.substr(keep);
    result.baseLine = line.substr(0, replaceFrom) + insertion + line.substr(cursor);
    result.insertAt = replaceFrom + insertion.size();
    if (bQuoted && (result.insertAt >= result.baseLine.size() || result.baseLine[result.insertAt] != L'"'))
        result.baseLine.insert(result.insertAt, 1, L'"');
    return result;
}

std::wstring PromptFolder(const std::wstring& promptLine)
{
    const size_t promptEnd = promptLine.find(L'>');
    return promptEnd == std::wstring::npos ? std::wstring() : promptLine.substr(0, promptEnd);
}

std::wstring ChangeFolderCommands(const std::wstring& folder)
{
    if (folder.size() < 2)
        return std::wstring();
    // The shell changes the drive first: cd alone keeps the current drive.
    if (folder[1] == L':')
        return folder.substr(0, 2) + L"\r\ncd \"" + folder.substr(2) + L"\"\r\n";
    return L"cd \"" + folder + L"\"\r\n";
}
