// The Save As dialog's file types: a document's own type chosen (added first where the list
// lacks it) and the extension each type gives the proposed name.
#include "editor/document/SaveAsDialog.h"

#include <gtest/gtest.h>

TEST(SaveAsDialogTest, ADocumentsOwnTypeIsChosenAndAddedFirstWhereTheListLacksIt)
{
    const CString filters = L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|C Files (*.c;*.h)|*.c;*.h||";
    const struct
    {
        const wchar_t* description;
        const wchar_t* pattern;
        CString list;
        DWORD index;
    } cases[] = {
        {L"Binary Files (*.bin)", L"*.bin", L"Binary Files (*.bin)|*.bin|" + filters, 1},
        {L"Text", L"*.TXT", filters, 2},
        {L"C", L"*.c;*.h", filters, 3},
        {L"", L"", filters, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.pattern).GetString());
        const CString list = CSaveAsDialog::FiltersWithType(filters, c.description, c.pattern);
        EXPECT_EQ(c.list, list);
        EXPECT_EQ(c.index, CSaveAsDialog::FilterIndexOf(list, c.pattern));
    }
    EXPECT_EQ(0u, CSaveAsDialog::FilterIndexOf(filters, L"*.bin"));
}

TEST(SaveAsDialogTest, ATypesFirstPatternGivesTheExtension)
{
    EXPECT_EQ(CString(L"bin"), CSaveAsDialog::ExtensionOfPattern(L"*.bin"));
    EXPECT_EQ(CString(L"c"), CSaveAsDialog::ExtensionOfPattern(L"*.c;*.h"));
    EXPECT_EQ(CString(L"txt"), CSaveAsDialog::ExtensionOfPattern(L"*.*"));
    EXPECT_EQ(CString(L"txt"), CSaveAsDialog::ExtensionOfPattern(L"Makefile"));
}
