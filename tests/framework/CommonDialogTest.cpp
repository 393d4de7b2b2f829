// What the file dialog makes of its arguments and of a multiple selection, the font dialog
// opening on the font given, and the localiser being asked for dialogs and menus.
#include "WindowTestRes.h"
#include "WindowTestSupport.h"

#include "framework/base/Resources.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/gdi/Gdi.h"
#include "TestSupport.h"

#include <dlgs.h>

#include <gtest/gtest.h>

TEST(FileDialogTest, FilterBarsBecomeTheSystemsDoubleNulList)
{
    CFileDialog dlg(TRUE, L"txt", L"start.txt", OFN_FILEMUSTEXIST, L"Text (*.txt)|*.txt|All (*.*)|*.*||");
    const wchar_t* f = dlg.m_ofn.lpstrFilter;
    std::vector<CString> parts;
    for (; *f; f += wcslen(f) + 1)
        parts.push_back(f);
    std::vector<CString> expected = {L"Text (*.txt)", L"*.txt", L"All (*.*)", L"*.*"};
    EXPECT_EQ(expected, parts);
    EXPECT_EQ(L"start.txt", dlg.GetPathName());
    EXPECT_TRUE(dlg.m_ofn.Flags & OFN_ENABLEHOOK);
    EXPECT_TRUE(dlg.m_ofn.Flags & OFN_FILEMUSTEXIST);
}

TEST(FileDialogTest, MultipleSelectionGivesEveryPath)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    static wchar_t buffer[] = L"C:\\dir\0a.txt\0b.c\0";
    dlg.m_ofn.lpstrFile = buffer;
    std::vector<CString> expected = {L"C:\\dir\\a.txt", L"C:\\dir\\b.c"};
    EXPECT_EQ(expected, dlg.GetPathNames());
    std::vector<CString> walked;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        walked.push_back(dlg.GetNextPathName(pos));
    EXPECT_EQ(expected, walked);

    static wchar_t single[] = L"C:\\dir\\only.txt\0";
    dlg.m_ofn.lpstrFile = single;
    EXPECT_EQ(L"C:\\dir\\only.txt", dlg.GetPathName());
    EXPECT_EQ(L"only.txt", dlg.GetFileName());
    EXPECT_EQ(L"txt", dlg.GetFileExt());
    EXPECT_EQ(L"only", dlg.GetFileTitle());
    EXPECT_EQ(L"C:\\dir", dlg.GetFolderPath());
}

namespace
{
class RecordingLocalizer : public ILocalizer
{
public:
    std::vector<UINT> dialogs;
    std::vector<UINT> menus;
    bool LoadString(UINT, CString&) override { return false; }
    void LocalizeDialog(HWND hwnd, UINT templateId) override
    {
        dialogs.push_back(templateId);
        ::SetWindowTextW(hwnd, L"Daten");
    }
    void LocalizeMenu(HMENU, UINT menuId) override { menus.push_back(menuId); }
};
}

TEST(LocalizerTest, DialogsAndMenusAreOfferedToTheLocalizer)
{
    qvtest::AnsweringApp app;
    RecordingLocalizer localizer;
    ILocalizer* previous = AfxSetLocalizer(&localizer);

    // Read the caption once the dialog is up, then close it.
    class Probe : public CDialog
    {
    public:
        Probe() : CDialog(IDD_TEST_DATA) {}
        CString caption;
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            caption = GetWindowText();
            PostMessage(WM_COMMAND, IDCANCEL);
            return TRUE;
        }
    } probe;
    EXPECT_EQ(IDCANCEL, probe.DoModal());
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(IDR_TEST_POPUP));
    AfxSetLocalizer(previous);

    EXPECT_EQ(std::vector<UINT>{IDD_TEST_DATA}, localizer.dialogs);
    EXPECT_EQ(L"Daten", probe.caption);
    EXPECT_EQ(std::vector<UINT>{IDR_TEST_POPUP}, localizer.menus);
}

// A font whose face is not installed opens the dialog on the face the system draws for it
// and on its own size, not on the first face and size of the dialog's lists.
TEST(FontDialogTest, OpensOnTheFontAsDrawnAlsoForAFaceNotInstalled)
{
    CClientDCHandle screen(nullptr);
    const int dpi = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
    LOGFONTW missing{};
    lstrcpynW(missing.lfFaceName, L"Qv Face Nobody Has", LF_FACESIZE);
    missing.lfHeight = -::MulDiv(11, dpi, 72);
    missing.lfWeight = FW_NORMAL;
    // The face drawn in its place is installed, and stays as it is.
    LOGFONTW drawn = missing;
    UseInstalledFace(drawn);
    ASSERT_NE(CString(missing.lfFaceName), CString(drawn.lfFaceName));
    LOGFONTW again = drawn;
    UseInstalledFace(again);
    EXPECT_EQ(CString(drawn.lfFaceName), CString(again.lfFaceName));
    for (const LOGFONTW& given : {drawn, missing})
    {
        LOGFONTW font = given;
        CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        CString shownFace, shownSize;
        qvtest::WhenFound([] { return qvtest::ThreadWindowWith(cmb3); }, [&](HWND box) {
            wchar_t text[LF_FACESIZE] = {};
            ::GetDlgItemTextW(box, cmb1, text, _countof(text));
            shownFace = text;
            ::GetDlgItemTextW(box, cmb3, text, _countof(text));
            shownSize = text;
            ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(CString(drawn.lfFaceName), shownFace) << CStringA(given.lfFaceName).GetString();
        EXPECT_EQ(CString(L"11"), shownSize) << CStringA(given.lfFaceName).GetString();
    }
}
