// The template-file properties dialog: the language chosen by identifier, an unknown locale
// kept, OK only with a name, the icon and its fallback, and the host running the dialog.
#include "TemplatesTestSupport.h"

#include "templates/TemplateFileDlg.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
class PickingDlg : public CTemplateFileDlg
{
public:
    using CTemplateFileDlg::CTemplateFileDlg;
    CString pickedPath;
    int pickedIndex = 0;

protected:
    BOOL PickIcon(CString& path, int& index) override
    {
        if (pickedPath.IsEmpty())
            return FALSE;
        path = pickedPath;
        index = pickedIndex;
        return TRUE;
    }
};

STemplateFileProperties Properties(LPCWSTR languageID)
{
    STemplateFileProperties properties;
    properties.m_strPath = L"C:\\t\\cpp.qvm";
    properties.m_strName = L"C++";
    properties.m_strDescription = L"Loops";
    properties.m_strFileTypes = L"*.cpp";
    properties.m_strLanguageID = languageID;
    properties.m_strLanguage = L"stored name";
    return properties;
}

BOOL OkEnabled(CDialog& dialog)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK));
}

class TemplateFileDlgTest : public testing::Test
{
protected:
    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
};
}

TEST(TemplateFileDlgLanguage, IdentifiersReadAsHexAfterADollarElseDecimal)
{
    const struct
    {
        LPCWSTR text;
        int id;
    } cases[] = {{L"$0407", 0x0407}, {L"1031", 1031}, {L" $0409 ", 0x0409}, {L"", 0},  {L"$", 0},
                 {L"abc", 0},        {L"$zz", 0},     {L"12x", 0},         {L"-5", 0}, {L"$FFFFFFFFF", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, CTemplateFileDlg::ParseLanguageID(c.text)) << CStringA(c.text).GetString();
}

TEST_F(TemplateFileDlgTest, TheLanguageIsChosenByItsIdentifier)
{
    for (LPCWSTR text : {L"$0407", L"1031"})
    {
        CTemplateFileDlg dialog(Properties(text));
        int selectedId = -1;
        CString selectedText;
        After(30, [&] {
            CComboBox& list = dialog.GetLanguageList();
            const int at = list.GetCurSel();
            selectedId = at < 0 ? 0 : static_cast<int>(list.GetItemData(at));
            selectedText = at < 0 ? CString() : list.GetLBText(at);
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(0x0407, selectedId) << CStringA(text).GetString();
        EXPECT_FALSE(selectedText.IsEmpty());
        EXPECT_EQ(CString(L"$0407"), dialog.m_properties.m_strLanguageID);
        EXPECT_EQ(selectedText, dialog.m_properties.m_strLanguage);
        EXPECT_EQ(0x0407, dialog.m_nLanguageID);
        EXPECT_EQ(CString(L"Loops"), dialog.m_properties.m_strDescription);
        EXPECT_EQ(CString(L"*.cpp"), dialog.m_properties.m_strFileTypes);
    }
}

TEST_F(TemplateFileDlgTest, AnUnlistedLocaleKeepsItsTextAndLosesItsName)
{
    CTemplateFileDlg dialog(Properties(L"$7F7F"));
    int selected = 0;
    int count = 0;
    After(30, [&] {
        selected = dialog.GetLanguageList().GetCurSel();
        count = dialog.GetLanguageList().GetCount();
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(-1, selected);
    EXPECT_GT(count, 10);
    EXPECT_EQ(CString(L"$7F7F"), dialog.m_properties.m_strLanguageID);
    EXPECT_EQ(CString(), dialog.m_properties.m_strLanguage);
    EXPECT_EQ(0, dialog.m_nLanguageID);
}

TEST_F(TemplateFileDlgTest, OkNeedsANameAndTakesItTrimmed)
{
    CTemplateFileDlg dialog(Properties(L""));
    BOOL atStart = FALSE, afterClear = TRUE, afterDescription = TRUE, afterBlanks = TRUE, afterName = FALSE;
    After(30, [&] {
        HWND window = dialog.m_hWnd;
        atStart = OkEnabled(dialog);
        ::SetDlgItemTextW(window, 1047, L"");
        afterClear = OkEnabled(dialog);
        ::SetDlgItemTextW(window, 1142, L"typed");
        afterDescription = OkEnabled(dialog);
        ::SetDlgItemTextW(window, 1047, L"   ");
        afterBlanks = OkEnabled(dialog);
        // Enter reaches OK even while it is disabled: it must not end the dialog (the
        // name taken at the end shows it did not).
        ::SendMessageW(window, WM_COMMAND, IDOK, 0);
        ::SetDlgItemTextW(window, 1047, L"  My files ");
        afterName = OkEnabled(dialog);
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(afterClear);
    EXPECT_FALSE(afterDescription);
    EXPECT_FALSE(afterBlanks);
    EXPECT_TRUE(afterName);
    EXPECT_EQ(CString(L"My files"), dialog.m_properties.m_strName);
    EXPECT_EQ(CString(L"typed"), dialog.m_properties.m_strDescription);
}

TEST_F(TemplateFileDlgTest, AMissingIconShowsTheFallbackAndAPickedOneIsTaken)
{
    STemplateFileProperties properties = Properties(L"");
    properties.m_strIconFile = dir / L"gone.ico";
    properties.m_nIconIndex = 3;
    {
        PickingDlg dialog(properties);
        HICON shown = nullptr;
        After(30, [&] {
            shown = dialog.GetShownIcon();
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1458, BN_CLICKED), 0); // picker cancelled
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_NE(nullptr, shown);
        EXPECT_EQ(properties.m_strIconFile, dialog.m_properties.m_strIconFile);
        EXPECT_EQ(3, dialog.m_properties.m_nIconIndex);
    }
    {
        wchar_t shell[MAX_PATH] = {};
        ::GetSystemDirectoryW(shell, MAX_PATH);
        PickingDlg dialog(properties);
        dialog.pickedPath = CString(shell) + L"\\shell32.dll";
        dialog.pickedIndex = 2;
        After(30, [&] {
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1458, BN_CLICKED), 0);
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(dialog.pickedPath, dialog.m_properties.m_strIconFile);
        EXPECT_EQ(2, dialog.m_properties.m_nIconIndex);
        EXPECT_NE(nullptr, dialog.GetShownIcon());
    }
}

TEST_F(TemplateFileDlgTest, TheHostRunsTheDialogAndTakesItsValuesOnlyOnOk)
{
    STemplateFileProperties properties = Properties(L"$0409");
    WhenShown(L"Code Templates File Properties", [](HWND dialog) {
        ::SetDlgItemTextW(dialog, 1075, L"*.h;*.cpp");
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(host.CTemplatesHost::EditFileProperties(properties, FALSE));
    EXPECT_EQ(CString(L"*.cpp"), properties.m_strFileTypes);

    WhenShown(L"Code Templates File Properties", [](HWND dialog) {
        ::SetDlgItemTextW(dialog, 1075, L"*.h;*.cpp");
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(host.CTemplatesHost::EditFileProperties(properties, FALSE));
    EXPECT_EQ(CString(L"*.h;*.cpp"), properties.m_strFileTypes);
    EXPECT_EQ(CString(L"$0409"), properties.m_strLanguageID);
    EXPECT_FALSE(properties.m_strLanguage.IsEmpty());
}

// A new file takes the language the interface speaks; with no pack installed that is the
// program's own US English, not "none".
TEST_F(TemplateFileDlgTest, ANewFileSpeaksTheInterfaceLanguageAlsoWithoutAPack)
{
    ASSERT_EQ(0, app.GetLangPack().GetLanguageID());
    EXPECT_EQ(CLocWinApp::kBuiltInLanguageId, host.CTemplatesHost::GetLanguageID());
}
