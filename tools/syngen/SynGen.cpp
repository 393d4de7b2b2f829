// Build tool: makes the shipped ".syn" syntax definitions from their readable text form
// (syntax/*.txt) with the editor's own writer. Runs under Wine during the build.
//   syngen OUTPUT_FOLDER DEFINITION.txt...
// Each DEFINITION.txt becomes OUTPUT_FOLDER\DEFINITION.syn. The text form:
//   # a comment line (before the keyword sections only)
//   Description = C/C++                  Extensions = c,cpp,h
//   BlockComment = /* */                 AltBlockComment = <start> <end>
//   LineComment = //                     AltLineComment = "rem "  (quotes keep spaces)
//   Preprocessor = #                     CommentColumn = 0
//   MatchCase = yes                      RegExp = no
//   [Keywords 1]   whitespace-separated keywords of group 1 (also [Keywords 2])
//   [Patterns 1]   one regular expression per line for group 1 (also [Patterns 2])
// Definitions must be ASCII, so that the files read the same in every ANSI code page, and
// every text must fit its field. Any error stops the tool with a message and exit code 1.
#include "editor/syntax/SyntaxColoring.h"
#include "editor/syntax/SyntaxFolder.h"
#include "framework/base/File.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Signals an error in the text form, or a write that failed, as a narrow message. wmain catches it
// apart from CFileException, whose message is wide and needs another format.
struct SDefinitionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Being noreturn lets ParseSwitch end with a call to Fail and no return value.
[[noreturn]] void Fail(int nLine, const std::string& text)
{
    throw SDefinitionError("line " + std::to_string(nLine) + ": " + text);
}

std::string ReadAll(const CString& path)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // An empty file skips the read and gives an empty string, which ParseDefinition later rejects
    // because it has no Description.
    if (!bytes.empty() && file.Read(&bytes[0], static_cast<UINT>(bytes.size())) != bytes.size())
        throw SDefinitionError("cannot read the whole file");
    return bytes;
}

// Stripping \r as well lets files with CRLF line ends parse like those with LF, since lines are
// split at \n alone.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    // The last search cannot fail, as a character to keep was already found. For "  a b " first is
    // 2 and the last kept index is 4, so 3 characters are copied.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Runs of separators count as one, so no empty word is returned, and blank text gives an empty
// vector.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t\r", pos)) != std::string::npos)
    {
        size_t end = text.find_first_of(" \t\r", pos);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// A single delimiter may be quoted to keep its spaces: "rem ".
std::string Unquote(const std::string& value)
{
    // At least one character must stand between the quotes, so a value of just two quotes is kept
    // as it is. "rem " with its quotes becomes four characters, the space included.
    if (value.size() >= 3 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

BOOL ParseSwitch(int nLine, const std::string& value)
{
    if (value == "yes")
        return TRUE;
    if (value == "no")
        return FALSE;
    Fail(nLine, "expected yes or no, found \"" + value + "\"");
}

// A value of exactly width characters is accepted. Length equals bytes here because
// ParseDefinition has already refused non-ASCII text.
void PutText(int nLine, CString& field, const std::string& value, size_t width)
{
    if (value.size() > width)
        Fail(nLine, "\"" + value + "\" is longer than its field of " + std::to_string(width) + " bytes");
    field = CString(value.c_str());
}

void PutPair(int nLine, CString& start, CString& end, const std::string& value)
{
    std::vector<std::string> parts = SplitWords(value);
    if (parts.size() != 2)
        Fail(nLine, "expected a start and an end delimiter");
    PutText(nLine, start, parts[0], 8);
    PutText(nLine, end, parts[1], 8);
}

// Expects a newly constructed definition, because keywords are appended to what is there. A header
// name given twice keeps its last value, while a repeated section adds to its group.
void ParseDefinition(const std::string& text, CSyntaxColoring& definition)
{
    // Also the index into m_aKeywords. Once a section has begun it never returns to -1, so header
    // lines must come first.
    int group = -1;        // -1 while in the header
    bool patterns = false; // one entry per line instead of words
    int nLine = 0;
    size_t pos = 0;
    while (pos <= text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        // After the last line pos passes text.size() and ends the loop. A final newline only
        // yields one more empty line.
        pos = end + 1;
        ++nLine;
        for (unsigned char c : line)
            if (c >= 0x80)
                Fail(nLine, "only ASCII text is allowed");
        if (line.empty())
            continue;
        // Within a section, a line starting with a bracket that is no heading falls through as an
        // entry, since a pattern such as [0-9]+ may begin that way. In the header it is an error.
        if (line.front() == '[')
        {
            if (line == "[Keywords 1]" || line == "[Keywords 2]" || line == "[Patterns 1]" || line == "[Patterns 2]")
            {
                // The digit stands just before the closing bracket: "[Keywords 2]" has 12
                // characters, index 10 is '2', and the group becomes 1.
                group = line[line.size() - 2] - '1';
                patterns = line[1] == 'P';
                continue;
            }
            if (group < 0)
                Fail(nLine, "unknown section " + line);
        }
        if (group >= 0)
        {
            // A pattern keeps its inner spaces, as the whole trimmed line is one entry.
            std::vector<std::string> entries = patterns ? std::vector<std::string>{line} : SplitWords(line);
            for (const std::string& entry : entries)
                definition.m_aKeywords[group].push_back(CString(entry.c_str()));
            continue;
        }
        // Tested after the section branch, so that keywords such as #include are not dropped as
        // comments.
        if (line.front() == '#')
            continue;
        // Only the first equals sign splits the line, so a value may contain others.
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            Fail(nLine, "expected Name = value");
        std::string name = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        if (name == "Description")
            PutText(nLine, definition.m_strDescription, value, 128);
        else if (name == "Extensions")
            PutText(nLine, definition.m_strExtensions, value, 128);
        else if (name == "BlockComment")
            PutPair(nLine, definition.m_strBlockCommentStart, definition.m_strBlockCommentEnd, value);
        else if (name == "AltBlockComment")
            PutPair(nLine, definition.m_strAltBlockCommentStart, definition.m_strAltBlockCommentEnd, value);
        else if (name == "LineComment")
            PutText(nLine, definition.m_strLineComment, Unquote(value), 8);
        else if (name == "AltLineComment")
            PutText(nLine, definition.m_strAltLineComment, Unquote(value), 8);
        else if (name == "Preprocessor")
            PutText(nLine, definition.m_strPreprocessor, value, 256);
        else if (name == "MatchCase")
            definition.m_bMatchCase = ParseSwitch(nLine, value);
        else if (name == "RegExp")
            definition.m_bRegExp = ParseSwitch(nLine, value);
        else if (name == "CommentColumn")
        {
            int column = std::atoi(value.c_str());
            // atoi gives 0 for text and ignores trailing characters, so the number is turned back
            // into text and compared. "5x" gives 5, which is not "5x", and "05" or an empty value
            // fails likewise.
            if (value != std::to_string(column) || column < 0 || column > 50)
                Fail(nLine, "the comment column is a number from 0 to 50");
            definition.m_nCommentColumn = static_cast<short>(column);
        }
        else
            Fail(nLine, "unknown name \"" + name + "\"");
    }
    // Can only be checked once all lines are read, so the message carries no line number.
    if (definition.m_strDescription.IsEmpty() || definition.m_strExtensions.IsEmpty())
        throw SDefinitionError("a definition needs a Description and Extensions");
}

// Accepts both separators. For "syntax/cpp.txt" slash is -1 and forward is 6, so the name starts
// at 7 and "cpp" is returned. With no separator, -1 + 1 keeps the whole path.
CString BaseName(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    int forward = path.ReverseFind(L'/');
    CString name = path.Mid((slash > forward ? slash : forward) + 1);
    int dot = name.ReverseFind(L'.');
    // A dot at index 0 is not taken as an extension, so the name cannot become empty that way.
    return dot > 0 ? name.Left(dot) : name;
}
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: syngen OUTPUT_FOLDER DEFINITION.txt...\n");
        return 2;
    }
    // Must come before the loop: each definition gets only a bare file name, and the folder is set
    // here.
    OverrideSyntaxFolder(argv[1]);
    for (int n = 2; n < argc; ++n)
    {
        CString source = argv[n];
        try
        {
            // Created anew for each source, so no keywords or settings carry over from the one
            // before.
            CSyntaxColoring definition;
            ParseDefinition(ReadAll(source), definition);
            // Sources with the same base name in different folders get the same output name.
            definition.m_strFileName = BaseName(source) + L".syn";
            CFileException error;
            if (!definition.WriteToFile(&error))
                throw SDefinitionError(CStringA(error.GetErrorMessage()).GetString());
        }
        catch (const SDefinitionError& e)
        {
            std::fprintf(stderr, "%ls: %s\n", source.GetString(), e.what());
            // The first failure ends the run; definitions written earlier in the loop are left in
            // place.
            return 1;
        }
        catch (CFileException& e)
        {
            std::fprintf(stderr, "%ls: %ls\n", source.GetString(), e.GetErrorMessage().GetString());
            return 1;
        }
    }
    return 0;
}
