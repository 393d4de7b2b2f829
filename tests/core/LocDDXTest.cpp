// Data exchange with prompts through the language pack: numbers read from a field, the
// prompts for bad entries and ranges, in the built-in language and in a pack's.
#include "LocTestSupport.h"
#include "SettingsTestIds.h"
#include "core/LocDDX.h"
#include "core/LocDialogs.h"
#include "framework/dialogs/DataExchange.h"

#include <gtest/gtest.h>

#include <functional>

using loctest::LocTestApp;

namespace
{
// A hidden dialog whose exchange is the test's.
class ExchangeDialog : public CLocDialog
{
public:
    ExchangeDialog() : CLocDialog(IDD_TEST_LOCALIZE) {}
    // Set by each test just before UpdateData. It usually captures the test's local variables by
    // reference.
    std::function<void(CDataExchange*)> exchange;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Exchanges may run while no function is set, and calling an empty std::function would
        // throw.
        if (exchange)
            exchange(pDX);
    }
};

class LocDDX : public testing::Test
{
protected:
    // The window is created afresh for each test, so no field text carries over. A failed creation
    // stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(dialog.Create(IDD_TEST_LOCALIZE)); }
    void TearDown() override { dialog.DestroyWindow(); }

    // Exchanges out of the edit field holding text; the prompts shown, or "ok".
    template <typename Exchange>
    CString ReadField(const wchar_t* text, Exchange exchange)
    {
        // Prompts of earlier calls must go first, because both the check and the result below look
        // at the whole list.
        app.prompts.clear();
        dialog.SetDlgItemText(IDC_TEST_EDIT, text);
        dialog.exchange = exchange;
        BOOL ok = dialog.UpdateData(TRUE);
        // The function refers to variables of the calling test, so it must not stay behind where a
        // later exchange could run it after they are gone.
        dialog.exchange = nullptr;
        // Success and prompting exclude each other: a refused entry must tell the user, and an
        // accepted one must not.
        EXPECT_EQ(ok, app.prompts.empty()) << CStringA(CString(text)).GetString();
        // "failed silently" matches no expected result, so a failure without a prompt shows up by
        // name in the test output.
        return ok ? CString(L"ok") : (app.prompts.empty() ? CString(L"failed silently") : app.prompts.back());
    }

    // Declared before the dialog so that the language manager exists when the dialog is built and
    // outlives it.
    LocTestApp app;
    ExchangeDialog dialog;
};
}

TEST_F(LocDDX, TextIntTakesTheLeadingNumberOrPromptsForAnInteger)
{
    struct Case
    {
        int language;
        const wchar_t* text;
        const wchar_t* result;
        int value;
    };
    // Leading blanks and text after the digits are accepted, but a sign without digits is not. The
    // limits are those of a 32-bit int: -2147483648 still fits, while 2147483648 is one above the
    // maximum. The last row takes its prompt from the German pack.
    const Case cases[] = {
        {1033, L"12abc", L"ok", 12},
        {1033, L"  -7", L"ok", -7},
        {1033, L"", L"ok", 0}, // an empty field is 0, without a word
        {1033, L"-2147483648", L"ok", INT_MIN},
        {1033, L"abc", L"Enter an integer.", 99},
        {1033, L"-", L"Enter an integer.", 99},
        {1033, L"2147483648", L"Enter an integer.", 99}, // would wrap
        {1031, L"abc", L"Bitte eine ganze Zahl eingeben.", 99},
    };
    for (const Case& c : cases)
    {
        // The result is not checked, because SetLanguage returns FALSE for 1033, which has no
        // pack, while still going back to the built-in texts.
        app.SetLanguage(c.language);
        // Starts at 99 so that the 0 expected for an empty field proves a write and not an
        // untouched variable.
        int value = 99;
        EXPECT_EQ(c.result, ReadField(c.text, [&](CDataExchange* pDX) { LocDDX_TextInt(pDX, IDC_TEST_EDIT, value); }))
            << CStringA(c.text).GetString();
        // The value is compared only after a successful read; in the rows that expect a prompt it
        // is just a filler.
        if (CString(c.result) == L"ok")
        {
            EXPECT_EQ(c.value, value) << CStringA(c.text).GetString();
        }
    }
}

TEST_F(LocDDX, TextDWordRefusesSignsAndOverflow)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* result;
        DWORD value;
    };
    // 4294967295 is the largest DWORD and 4294967296 the first value beyond it. A plus sign is
    // allowed and text after the digits is ignored, so "+8 items" reads as 8.
    const Case cases[] = {
        {L"4294967295", L"ok", 4294967295u},
        {L"+8 items", L"ok", 8},
        {L"", L"ok", 0},
        {L"-3", L"Enter a positive integer.", 0}, // no silent 4294967293
        {L"4294967296", L"Enter a positive integer.", 0},
    };
    for (const Case& c : cases)
    {
        // No row expects 5, so a read that reports success without storing anything fails the
        // comparison.
        DWORD value = 5;
        EXPECT_EQ(c.result, ReadField(c.text, [&](CDataExchange* pDX) { LocDDX_TextDWord(pDX, IDC_TEST_EDIT, value); }))
            << CStringA(c.text).GetString();
        if (CString(c.result) == L"ok")
        {
            EXPECT_EQ(c.value, value) << CStringA(c.text).GetString();
        }
    }
}

TEST_F(LocDDX, IntoTheControlsWritesTheValuesAndChecksNothing)
{
    int number = -5;
    CLocString text = L"line";
    // Set directly instead of through ReadField, which always reads from the controls; this
    // exchange has to run in the other direction. The range check would prompt for -5 if it did
    // not look at the direction.
    dialog.exchange = [&](CDataExchange* pDX) {
        LocDDX_TextInt(pDX, IDC_TEST_EDIT, number);
        LocDDX_TextString(pDX, IDC_TEST_STATIC, text);
        LocDDV_MinMaxInt(pDX, number, 1, 10); // out of range, but nothing is read
    };
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(L"-5", dialog.GetDlgItem(IDC_TEST_EDIT)->GetWindowText());
    EXPECT_EQ(L"line", dialog.GetDlgItem(IDC_TEST_STATIC)->GetWindowText());
    EXPECT_TRUE(app.prompts.empty());

    // The new text is longer than the four characters the variable holds, so reading it back shows
    // that the string grows as needed.
    dialog.SetDlgItemText(IDC_TEST_STATIC, L"a longer text than before");
    // ReadField only fills the edit field, here with an empty text. The value read comes from the
    // static control set above.
    EXPECT_EQ(L"ok", ReadField(L"", [&](CDataExchange* pDX) { LocDDX_TextString(pDX, IDC_TEST_STATIC, text); }));
    EXPECT_EQ(L"a longer text than before", text);
}

TEST_F(LocDDX, RangeChecksNameTheBoundsInThePrompt)
{
    struct Case
    {
        int language;
        std::function<void(CDataExchange*)> check;
        const wchar_t* result;
    };
    // Both bounds are inclusive: 10 passes for 1 to 10, and 11 does not. The unsigned row uses
    // 4000000000, which does not fit a signed int and would appear as -294967296 if the prompt
    // were built from signed numbers. The values are passed in directly, so the field's text plays
    // no part.
    const Case cases[] = {
        {1033, [](CDataExchange* pDX) { LocDDV_MinMaxInt(pDX, 11, 1, 10); }, L"Enter an integer between 1 and 10."},
        {1033, [](CDataExchange* pDX) { LocDDV_MinMaxInt(pDX, 10, 1, 10); }, L"ok"},
        {1033, [](CDataExchange* pDX) { LocDDV_MinMaxInt(pDX, -9, -8, 8); }, L"Enter an integer between -8 and 8."},
        {1033, [](CDataExchange* pDX) { LocDDV_MinMaxUInt(pDX, 4000000001u, 0, 4000000000u); },
         L"Enter an integer between 0 and 4000000000."},
        {1031, [](CDataExchange* pDX) { LocDDV_MinMaxInt(pDX, 0, 1, 10); }, L"Eine Zahl von 1 bis 10 eingeben."},
    };
    for (const Case& c : cases)
    {
        app.SetLanguage(c.language);
        EXPECT_EQ(c.result, ReadField(L"", c.check));
    }
}
