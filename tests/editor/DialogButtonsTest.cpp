// The buttons of the editing dialogs are themed buttons with the shared pictures: OK (or
// Close) 0, Cancel 1, the input box's browse button 10, the date codes button 11.
#include "BufferTestSupport.h"
#include "EditDialogTestSupport.h"
#include "core/ScratchRegKey.h"
#include "controls/XButton.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/GotoLineDlg.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/dialogs/InsertDateDlg.h"
#include "editor/dialogs/InsertSeqDlg.h"
#include "editor/dialogs/StatisticsDlg.h"
#include "editor/view/CrystalTextView.h"
#include "editor/dialogs/WrapTextDlg.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <map>

using qvtest::Driven;

namespace
{
// The picture of each themed button of a dialog, by control id; -1 for a button that shows
// none. Buttons that are not themed are left out.
std::map<int, int> PicturesOf(HWND dialog)
{
    // A control stays out of the map unless a CXButton is attached to it, so comparing whole maps
    // also catches a themed button too many or too few.
    std::map<int, int> pictures;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // FromHandlePermanent gives the C++ object already attached to the handle, or null, which
        // dynamic_cast passes on as null; plain controls drop out here.
        auto* button = dynamic_cast<CXButton*>(CWnd::FromHandlePermanent(child));
        if (!button)
            continue;
        // The picture is recognised by its handle: a shared icon is the same HICON for whoever
        // asks for it. The null test comes first, so a button without an icon cannot match a
        // number whose shared icon is null too.
        int picture = -1;
        for (int n = 0; n < 31 && picture < 0; ++n)
            if (button->GetIconHandle() && button->GetIconHandle() == CXButton::GetSharedIcon(n, nullptr, button))
                picture = n;
        EXPECT_EQ(xtButtonThemeOffice2003, button->GetThemeId()) << ::GetDlgCtrlID(child); // no setting stored
        pictures[::GetDlgCtrlID(child)] = picture;
    }
    return pictures;
}

template <class D>
std::map<int, int> Shown(D& dlg)
{
    std::map<int, int> pictures;
    // The hook has to be in place before DoModal, which does not return until the dialog has
    // ended. It posts the cancel instead of sending it, so that OnInitDialog is finished when the
    // command arrives.
    dlg.onInit = [&](CWnd& d) {
        pictures = PicturesOf(d);
        qvtest::PostCommand(d, IDCANCEL);
    };
    dlg.DoModal();
    return pictures;
}

using Pictures = std::map<int, int>;
}

TEST(EditDialogButtons, EveryDialogShowsTheSharedPicturesOnItsButtons)
{
    qvtest::ScratchRegKey key;
    qvtest::AnsweringApp app;
    // The scratch key holds no settings, which is why PicturesOf can expect the Office 2003 theme.
    app.SetSettingsKey(key.Path());

    Driven<CInputDialog> input;
    // The browse button is a themed child even when it is not asked for, so it appears here with
    // -1 instead of being absent.
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}, {IDC_INPUT_BROWSE, -1}}), Shown(input));
    Driven<CInputDialog> browsing;
    browsing.m_bShowBrowse = TRUE;
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}, {IDC_INPUT_BROWSE, 10}}), Shown(browsing));

    Driven<CGotoLineDlg> gotoLine;
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}}), Shown(gotoLine));
    Driven<CWrapTextDlg> wrap(nullptr, key.Path());
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}}), Shown(wrap));
    Driven<CInsertSeqDlg> sequence;
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}}), Shown(sequence));
    Driven<CInsertDateDlg> date;
    EXPECT_EQ((Pictures{{IDOK, 0}, {IDCANCEL, 1}, {IDC_DATE_CODES, 11}}), Shown(date));

    CCrystalTextBuffer buffer;
    qvtest::FillBuffer(buffer, {L"a b", L""});
    CCrystalTextView view;
    view.ConnectBuffer(&buffer);
    Driven<CStatisticsDlg> statistics(&view, 0);
    // This dialog does not go through Shown, which ends with IDCANCEL: it has no themed Cancel
    // button, and the test also checks that OK is what DoModal returns.
    statistics.onInit = [&](CWnd& d) {
        EXPECT_EQ((Pictures{{IDOK, 0}}), PicturesOf(d));
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, statistics.DoModal());
}
