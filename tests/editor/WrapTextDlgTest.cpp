// Text Wrap: the width from and to the setting, "Editor Width." as 0xFFFFFFFF, and a bad
// width refused without touching the setting.
#include "EditDialogTestSupport.h"
#include "core/ScratchRegKey.h"
#include "editor/dialogs/WrapTextDlg.h"
#include "res/resource.h"

#include <gtest/gtest.h>

using qvtest::Driven;
using qvtest::ItemText;
using qvtest::ScratchRegKey;

namespace
{
// Runs the wrap dialog against a scratch registry key and compares what the controls show on
// opening, what m_nWidth holds afterwards and what value lies under the key. The onInit callback
// fills in the controls and posts the command that closes the dialog, so it has to be set before
// DoModal. kMissing is handed to the registry read as its default, so getting it back means that
// no width was stored.
const DWORD kMissing = 0xBADF00D;

DWORD StoredWidth(const ScratchRegKey& key)
{
    // kMissing fits in a positive int, so the casts there and back leave it unchanged.
    return static_cast<DWORD>(ReadRegDword(HKEY_CURRENT_USER, key.Path(), L"WrapTextWidth", static_cast<int>(kMissing)));
}
}

TEST(WrapTextDlg, ReadsTheLastWidthOrEighty)
{
    ScratchRegKey key;
    EXPECT_EQ(80u, CWrapTextDlg(nullptr, key.Path()).m_nWidth);
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, key.Path(), L"WrapTextWidth", 0xFFFFFFFF));
    EXPECT_EQ(0xFFFFFFFFu, CWrapTextDlg(nullptr, key.Path()).m_nWidth);
}

TEST(WrapTextDlg, ShowsAndStoresTheWidthOrTheEditorWidth)
{
    // Initial widths of 0 and 0xFFFFFFFF both open on the editor width radio with 80 in the box.
    // The last row types 55 but picks the editor width, so the typed number is ignored and
    // 0xFFFFFFFF is stored.
    const struct
    {
        DWORD initial;
        int shownRadio; // the radio checked when the dialog opens
        const wchar_t* shownWidth;
        int chosenRadio;
        const wchar_t* typed;
        DWORD result;
    } cases[] = {
        {0, IDC_WRAP_EDITOR_WIDTH, L"80", IDC_WRAP_EDITOR_WIDTH, L"", 0xFFFFFFFF},
        {0xFFFFFFFF, IDC_WRAP_EDITOR_WIDTH, L"80", IDC_WRAP_SET_WIDTH, L"72", 72},
        {100, IDC_WRAP_SET_WIDTH, L"100", IDC_WRAP_SET_WIDTH, L"72", 72},
        {100, IDC_WRAP_SET_WIDTH, L"100", IDC_WRAP_EDITOR_WIDTH, L"55", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "initial " << c.initial << ", typed " << CStringA(c.typed).GetString());
        ScratchRegKey key;
        qvtest::AnsweringApp app;
        Driven<CWrapTextDlg> dlg(nullptr, key.Path());
        dlg.m_nWidth = c.initial;
        dlg.onInit = [&](CWnd& d) {
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(d, c.shownRadio));
            EXPECT_EQ(c.shownWidth, ItemText(d, IDC_WRAP_WIDTH));
            ::CheckRadioButton(d, IDC_WRAP_SET_WIDTH, IDC_WRAP_EDITOR_WIDTH, c.chosenRadio);
            d.SetDlgItemText(IDC_WRAP_WIDTH, c.typed);
            qvtest::PostCommand(d, IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(app.prompts.empty());
        EXPECT_EQ(c.result, dlg.m_nWidth);
        EXPECT_EQ(c.result, StoredWidth(key));
    }
}

TEST(WrapTextDlg, BadWidthIsRefusedAndCancelStoresNothing)
{
    ScratchRegKey key;
    qvtest::AnsweringApp app;
    {
        Driven<CWrapTextDlg> dlg(nullptr, key.Path());
        // The setting is checked while the refusal is still up. IDOK merely answers the prompt;
        // the posted IDCANCEL is what ends the dialog, so a result of IDCANCEL shows that the bad
        // width had left it open.
        app.onPrompt = [&](const CString&) {
            EXPECT_EQ(kMissing, StoredWidth(key));
            qvtest::PostCommand(dlg, IDCANCEL);
            return IDOK;
        };
        dlg.onInit = [&](CWnd& d) {
            d.SetDlgItemText(IDC_WRAP_WIDTH, L"wide");
            qvtest::PostCommand(d, IDOK);
        };
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"Enter a positive integer.", app.prompts[0]);
    EXPECT_EQ(kMissing, StoredWidth(key));
}
