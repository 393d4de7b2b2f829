// The vocabulary of the HTML drawer's markup: the 40 tag names with their kinds and classes,
// the 13 character entities in the order they are replaced, the 140 named colours and the 28
// system colour names, and the built-in style sheet. Constant tables: any thread.
#pragma once

#include <windows.h>

#include <string_view>

namespace HtmlVocabulary
{
// Tag kinds. Tags with an empty class are objects: they act where they stand.
enum TagKind : int
{
    TagBold = 1,
    TagItalic = 2,
    TagUnderline = 3,
    TagStrikeOut = 4,
    TagFont = 5,
    TagRule = 6,
    TagBreak = 7,
    TagTab = 8,
    TagLeft = 9,
    TagCenter = 10,
    TagRight = 11,
    TagJustify = 12,
    TagBaseline = 13,
    TagTop = 14,
    TagVCenter = 15,
    TagBottom = 16,
    TagBitmap = 17,
    TagIcon = 18,
    TagImageList = 19,
    TagString = 20,
    TagStyleSheet = 21, // the style-sheet rule of the tag's class
    TagSpan = 22,
    TagLink = 23,
};

struct TagInfo
{
    std::wstring_view name;
    int kind;
    std::wstring_view className; // empty for object tags
};

// The tag of that exact (case-sensitive) name, or null.
const TagInfo* FindTag(std::wstring_view name);

struct Entity
{
    std::wstring_view text;
    std::wstring_view replacement;
};
// The entities in the order they are replaced.
constexpr int kEntityCount = 13;
const Entity* GetEntities();

// The named colour of that exact name; false when there is none.
bool FindNamedColour(std::wstring_view name, COLORREF& colour);

// The system colour names and the GetSysColor index each holds.
struct SystemColourName
{
    std::wstring_view name;
    int index;
};
constexpr int kSystemColourCount = 28;
const SystemColourName* GetSystemColourNames();

// The built-in style sheet: 17 rules, one a line.
const wchar_t* GetDefaultStyleSheet();
}
