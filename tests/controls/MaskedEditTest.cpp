// The masked edit's keys: typing fills positions, Backspace and Delete put the prompt back,
// and a selection is emptied before typing replaces it (Ctrl+A then an offset).
#include "controls/MaskedEdit.h"

#include <gtest/gtest.h>

namespace
{
struct MaskedEditFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, CRect(0, 0, 200, 24), nullptr, 0));
        edit.SetEditMask(L"HHHHHHHH", L"_");
    }
    void TearDown() override { edit.DestroyWindow(); }

    CString Shown() const
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    void Select(int start, int end) { edit.SendMessage(EM_SETSEL, start, end); }
    void Type(LPCWSTR keys)
    {
        for (; *keys; ++keys)
            edit.SendMessage(WM_CHAR, *keys, 1);
    }
    void Delete() { edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1); }

    CMaskedEdit edit;
};
} // namespace

TEST_F(MaskedEditFixture, TypingOverASelectionReplacesIt)
{
    const struct
    {
        LPCWSTR start;
        int selStart, selEnd;
        LPCWSTR typed;
        bool deleteKey;
        LPCWSTR shown;
    } cases[] = {
        {L"00000000", 0, -1, L"2F0", false, L"2F0_____"},  // Ctrl+A, then an offset
        {L"12345678", 2, 5, L"a", false, L"12A__678"},     // part of it
        {L"12345678", 0, -1, L"\b", false, L"________"},   // Backspace empties the selection
        {L"12345678", 3, 6, L"", true, L"123___78"},       // so does Delete
        {L"12345678", 0, 0, L"9", false, L"92345678"},     // without one, typing overwrites
        {L"12345678", 4, 4, L"\b", false, L"123_5678"},    // and Backspace empties one position
        {L"12345678", 1, 1, L"", true, L"1_345678"},       // as Delete does
        {L"12345678", 0, -1, L"x", false, L"12345678"},    // a refused character changes nothing
    };
    for (const auto& c : cases)
    {
        edit.SetInputData(c.start);
        Select(c.selStart, c.selEnd);
        Type(c.typed);
        if (c.deleteKey)
            Delete();
        EXPECT_EQ(CString(c.shown), Shown()) << c.start << L" " << c.selStart << L"-" << c.selEnd << L" " << c.typed;
    }
    edit.SetInputData(L"00000000");
    Select(0, -1);
    Type(L"2F0");
    EXPECT_EQ(CString(L"2F0"), edit.GetInputData());
}
