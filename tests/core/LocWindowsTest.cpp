// The localising window bases against real windows: dialogs, sheets and pages, list headings,
// tooltips and menus in the current language, at creation and after a change of language.
#include "LocTestSupport.h"
#include "SettingsTestIds.h"
#include "core/LocControls.h"
#include "core/LocDialogs.h"
#include "core/LocMenu.h"
#include "core/LocViews.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/FrameWnd.h"

#include <gtest/gtest.h>

using loctest::ItemTextOf;
using loctest::LocTestApp;
using loctest::TextOf;

namespace
{
// Reads from the header control inside the list. The buffer starts zeroed, so a column without a
// text, or a failed call, gives an empty string.
CString HeadingOf(CListCtrl& list, int column)
{
    wchar_t text[128] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = _countof(text);
    Header_GetItem(ListView_GetHeader(list.m_hWnd), column, &item);
    return CString(text);
}

CString TipOf(CToolTipCtrl& tip, CWnd& tool)
{
    wchar_t text[128] = {};
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // A tooltip finds a tool by the pair of owner window and id. The tool's parent and the tool's
    // own handle must be given just as they were registered, or no text comes back.
    info.hwnd = ::GetParent(tool.m_hWnd);
    info.uId = reinterpret_cast<UINT_PTR>(tool.m_hWnd);
    info.lpszText = text;
    tip.SendMessage(TTM_GETTEXTW, _countof(text), reinterpret_cast<LPARAM>(&info));
    return CString(text);
}

// Asks the tab control itself, since a tab's text is held there, apart from the page's own window.
CString TabOf(CPropertySheet& sheet, int index)
{
    wchar_t text[128] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = _countof(text);
    TabCtrl_GetItem(sheet.GetTabControl()->m_hWnd, index, &item);
    return CString(text);
}
}

TEST(LocDialog, TakesTheLanguageAtCreationAndAgainOnWmLocalizeSelf)
{
    LocTestApp app;
    // Creating the application object makes its manager the global one, through which windows find
    // the current language. The object therefore comes before any window in these tests.
    ASSERT_EQ(&app.GetLangManager(), g_pLangManager);
    ASSERT_TRUE(app.SetLanguage(1031));
    CLocDialog dialog(IDD_TEST_LOCALIZE);
    ASSERT_TRUE(dialog.Create(IDD_TEST_LOCALIZE));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(L"Titel", TextOf(dialog));
    EXPECT_EQ(L"Statischer Text", ItemTextOf(dialog, IDC_TEST_STATIC));
    EXPECT_EQ(L"Button", ItemTextOf(dialog, IDC_TEST_BUTTON)); // no entry: the template's text
    EXPECT_EQ(2, dialog.SendDlgItemMessage(IDC_TEST_COMBO, CB_GETCOUNT)); // from its string id
    // The German pack has no entry for this combo box, so its two items are the built-in ones,
    // with the first selected.
    EXPECT_EQ(0, dialog.SendDlgItemMessage(IDC_TEST_COMBO, CB_GETCURSEL));

    // A new language reaches open windows only when they are told.
    ASSERT_TRUE(app.SetLanguage(1036));
    // SetLanguage changes only the current pack. The dialog shows German until it receives the
    // message below.
    EXPECT_EQ(L"Titel", TextOf(dialog));
    // The answer 1 marks a window that localises itself. The plain static control further down
    // answers 0, so a sender can tell the two apart.
    EXPECT_EQ(1, dialog.SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(L"Titre", TextOf(dialog));
    EXPECT_EQ(L"Texte statique", ItemTextOf(dialog, IDC_TEST_STATIC));

    // A language without a pack changes nothing, and the window still answers.
    EXPECT_FALSE(app.SetLanguage(1033));
    EXPECT_EQ(1, dialog.SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(L"Titre", TextOf(dialog));
    EXPECT_EQ(0, ::SendMessageW(::GetDlgItem(dialog, IDC_TEST_STATIC), WM_LOCALIZE_SELF, 0, 0));
    dialog.DestroyWindow();
    // Without a window there is nothing to re-text, and the call reports that by its result.
    EXPECT_FALSE(dialog.Localize());
}

TEST(LocDialog, NamedTemplateUsesTheSectionOfItsName)
{
    LocTestApp app;
    ASSERT_TRUE(app.SetLanguage(1031));
    // The pack section carries the template's name itself here, instead of the DLG_ prefix with a
    // number.
    CLocDialog dialog(L"LOCNAMEDDIALOG");
    ASSERT_TRUE(dialog.Create(L"LOCNAMEDDIALOG"));
    EXPECT_EQ(L"Benannt", TextOf(dialog));
    EXPECT_EQ(L"Benannter Text", ItemTextOf(dialog, IDC_TEST_STATIC));
    dialog.DestroyWindow();
}

TEST(LocPropertySheet, CaptionTabsAndPagesFollowTheLanguage)
{
    LocTestApp app;
    ASSERT_TRUE(app.SetLanguage(1031));
    // The pages are declared before the sheet, so they outlive it. The first page's section has no
    // CAPTION, which leaves the string id as the source of its tab text.
    CLocPropertyPage first(IDD_TEST_PAGE1, IDS_TEST_PAGE_CAPTION); // tab text by id
    CLocPropertyPage second(IDD_TEST_PAGE2);                       // tab text from its section
    CLocPropertySheet sheet(IDS_TEST_SHEET);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(L"Einstellungen", TextOf(sheet));
    EXPECT_EQ(L"Erste", TabOf(sheet, 0));
    EXPECT_EQ(L"Zweite", TabOf(sheet, 1));
    EXPECT_EQ(L"Erste Seite", ItemTextOf(first, IDC_TEST_STATIC));

    ASSERT_TRUE(app.SetLanguage(1036));
    // One message to the sheet is enough for the tabs and the first page's controls. The French
    // pack does hold a text for the sheet's caption, so its unchanged title is not due to a
    // missing entry.
    EXPECT_EQ(1, sheet.SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(L"Einstellungen", TextOf(sheet)); // the sheet's own caption stays
    EXPECT_EQ(L"Premier", TabOf(sheet, 0));
    EXPECT_EQ(L"Deuxieme", TabOf(sheet, 1));
    EXPECT_EQ(L"Page un", ItemTextOf(first, IDC_TEST_STATIC));

    EXPECT_EQ(&second, sheet.GetPage(1));
    // Two pages make 0 and 1 the valid indexes; the first index past the end throws instead of
    // returning null.
    EXPECT_THROW(sheet.GetPage(2), CInvalidArgException);
    sheet.DestroyWindow();
}

TEST(LocWinApp, ApplyLanguageReachesEveryWindowBelowTheMainWindowAndEveryTooltip)
{
    LocTestApp app;
    ASSERT_TRUE(app.SetLanguage(1031));
    // Must be allocated with new and ended with DestroyWindow, never with delete, because the
    // object frees itself when its window goes.
    auto* main = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW));
    CWnd panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, main->m_hWnd, nullptr));
    // The walk over the windows starts from this member, so it has to be set before ApplyLanguage
    // is called.
    app.m_pMainWnd = main;

    // A list inside a plain window: the walk goes through it.
    CLocListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &panel, 1));
    // Three kinds of heading follow: one from a string id, one with id 0 that stays blank, and one
    // literal text that no change of language may touch.
    EXPECT_EQ(0, list.InsertColumn(0, IDS_TEST_HEADING, LVCFMT_LEFT, 80));
    EXPECT_EQ(1, list.InsertColumn(1, 0u, LVCFMT_LEFT, 40));
    EXPECT_EQ(2, list.InsertColumnString(2, L"Literal", LVCFMT_LEFT, 40));
    EXPECT_EQ(L"Name (de)", HeadingOf(list, 0));

    // A combo box outside any dialog holds the user's entries, even when its id has a string.
    CComboBox history;
    ASSERT_TRUE(history.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 80), main, IDC_TEST_COMBO));
    history.AddString(L"typed earlier");

    CLocToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(main));
    ASSERT_TRUE(tip.AddTool(&panel, IDS_TEST_TIP_OLD));
    EXPECT_EQ(L"Alter Tipp", TipOf(tip, panel));
    // Replaces the id remembered for the tool, not just the text on show. The French pack
    // translates only the new id, so a tooltip that kept the old one could not show "Nouvelle
    // astuce" below.
    tip.UpdateTipText(IDS_TEST_TIP_NEW, &panel);

    struct Step
    {
        int language;
        const wchar_t* heading;
        const wchar_t* tipText;
        const wchar_t* idleText;
    };
    // Without a pack the walk does not run: windows keep their texts until made again, while
    // tooltips take the built-in texts of their ids.
    const Step steps[] = {{1036, L"Nom", L"Nouvelle astuce", L"Pret"}, {1033, L"Nom", L"New tip", L"Ready"}};
    for (const Step& step : steps)
    {
        // Not checked, since the second step selects 1033, for which SetLanguage returns FALSE.
        // ApplyLanguage must still succeed then.
        app.SetLanguage(step.language);
        EXPECT_TRUE(app.ApplyLanguage());
        EXPECT_EQ(step.heading, HeadingOf(list, 0)) << step.language;
        EXPECT_EQ(L"", HeadingOf(list, 1)) << step.language;
        EXPECT_EQ(L"Literal", HeadingOf(list, 2)) << step.language;
        EXPECT_EQ(step.tipText, TipOf(tip, panel)) << step.language; // the id of the update
        // Still one entry: re-texting this box would have replaced what the user typed.
        EXPECT_EQ(1, history.GetCount()) << step.language;
        EXPECT_EQ(step.idleText, main->GetMessageText()) << step.language;
    }
    EXPECT_EQ(1, list.SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(1, tip.SendMessage(WM_LOCALIZE_SELF));

    tip.DelTool(&panel);
    EXPECT_EQ(0, tip.GetToolCount());
    // Cleared before the frame is destroyed, because the frame deletes itself and the application
    // would be left with a dangling pointer.
    app.m_pMainWnd = nullptr;
    tip.DestroyWindow();
    main->DestroyWindow();
}

TEST(LocViews, FormAndListViewsAndTemplateMenusFollowTheLanguage)
{
    LocTestApp app;
    ASSERT_TRUE(app.SetLanguage(1031));
    // An object on the stack, unlike the two views below, which are allocated with new because
    // they delete themselves.
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &main;

    auto* form = new CLocFormView(IDD_TEST_LOCALIZE); // views delete themselves with their window
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 300, 200), &main, 1));
    // Sent by hand, as the view is created here without a frame that would start its first update.
    form->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(L"Statischer Text", ItemTextOf(*form, IDC_TEST_STATIC));
    // The form's section does contain CAPTION=Titel, so this shows that the entry is applied
    // neither to the form's parent nor by mistake to the main window.
    EXPECT_EQ(L"main", TextOf(main)); // a form is a child: no caption anywhere

    auto* list = new CLocListView;
    ASSERT_TRUE(list->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW | LVS_REPORT, CRect(0, 0, 300, 200), &main, 2));
    EXPECT_EQ(0, list->GetListCtrl().InsertColumn(0, IDS_TEST_HEADING, LVCFMT_LEFT, 80));
    EXPECT_EQ(L"Name (de)", HeadingOf(list->GetListCtrl(), 0));

    auto* docTemplate = new CMultiDocTemplate(IDR_TEST_MENU, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(CLocListView));
    app.AddDocTemplate(docTemplate);
    // The template's shared menu is already German once the template has been added, without a
    // call to ApplyLanguage.
    EXPECT_EQ(L"&Datei", CMenu::FromHandle(docTemplate->m_hMenuShared)->GetMenuString(0, MF_BYPOSITION));

    ASSERT_TRUE(app.SetLanguage(1036));
    EXPECT_TRUE(app.ApplyLanguage());
    EXPECT_EQ(L"Texte statique", ItemTextOf(*form, IDC_TEST_STATIC));
    EXPECT_EQ(L"Nom", HeadingOf(list->GetListCtrl(), 0));
    // The handle is taken from the template again, so the check holds whether the menu was changed
    // in place or loaded anew.
    EXPECT_EQ(L"&Fichier", CMenu::FromHandle(docTemplate->m_hMenuShared)->GetMenuString(0, MF_BYPOSITION));
    EXPECT_EQ(1, form->SendMessage(WM_LOCALIZE_SELF));
    EXPECT_EQ(1, list->SendMessage(WM_LOCALIZE_SELF));

    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(LocWinApp, HelpFileFollowsTheLanguage)
{
    LocTestApp app;
    app.SetHelpFilePath(L"C:\\Program\\Quilvern.chm");
    // The constructor has already set this folder, but before the help path was known. Calling it
    // again after SetHelpFilePath makes that path the built-in one to fall back on.
    ASSERT_TRUE(app.SetLanguageFolder(app.Folder(), L"*.lng")); // the built-in help file
    struct Step
    {
        int language;
        BOOL selected;
        const wchar_t* helpPath;
    };
    // The order matters: French and the unknown language each follow German, so they fail if the
    // German help file is left in place. The pack gives only a file name, which is joined to the
    // folder of the built-in file.
    const Step steps[] = {
        {1031, TRUE, L"C:\\Program\\Quilvern_de.chm"}, // the pack's own, beside the built-in one
        {1036, TRUE, L"C:\\Program\\Quilvern.chm"},    // no help file of its own
        {1031, TRUE, L"C:\\Program\\Quilvern_de.chm"},
        {4242, FALSE, L"C:\\Program\\Quilvern.chm"},   // not installed: built-in texts and help
    };
    for (const Step& step : steps)
    {
        // The result is part of the test here: an uninstalled language reports FALSE and still
        // resets the help path.
        EXPECT_EQ(step.selected, app.SetLanguage(step.language)) << step.language;
        EXPECT_EQ(step.helpPath, app.m_strHelpFilePath) << step.language;
    }
}

TEST(LocMenu, LoadsInTheCurrentLanguage)
{
    LocTestApp app;
    struct Case
    {
        int language;
        const wchar_t* popup;
        const wchar_t* item;
    };
    // German covers a menu with a pack, and 1033 shows that the resource's own texts come back
    // after it.
    for (const Case& c : {Case{1031, L"&Datei", L"&Eintrag"}, Case{1033, L"&File", L"&Item"}})
    {
        // The language has to be set before LoadMenu, which applies the texts while loading.
        app.SetLanguage(c.language);
        CLocMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
        EXPECT_EQ(c.popup, menu.GetMenuString(0, MF_BYPOSITION)) << c.language;
        // The popup comes back as a CLocMenu too. Its item is then found by command id,
        // independent of its position.
        CLocMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.item, popup->GetMenuString(ID_TEST_ITEM, MF_BYCOMMAND)) << c.language;
    }
    // An id without a menu resource must make LoadMenu fail, with no menu to localise.
    CLocMenu missing;
    EXPECT_FALSE(missing.LoadMenu(31999));
}
