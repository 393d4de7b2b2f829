// The File Associations page in the options sheet over a scratch settings key. Its host
// registers into a classes key below the scratch key (the real registry, away from the
// prefix's own classes, which the application tests use at the same time).
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/ShellRegistrar.h"
#include "options/PageAssociations.h"
#include "res/AssociationsRes.h"

#include <algorithm>
#include <utility>

namespace
{
// Used as text: the registered commands and icon entries are built from it and compared with it.
const CString kProgram = L"C:\\Quilvern\\quilvern.exe";

// Passes the page's registration requests to a real CShellRegistrar that works below the Classes
// subkey of the scratch key. The tests can therefore look at the keys that result and not just at
// recorded calls.
class RegistrarHost : public optest::RecordingHost
{
public:
    explicit RegistrarHost(const CString& key)
        : RecordingHost(key), registrar(HKEY_CURRENT_USER, key + L"\\Classes", nullptr, CString(), kProgram)
    {
    }
    BOOL RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId, UINT descriptionId) override
    {
        return registrar.RegisterExtension(extension, menuText, iconIndex, progId, LoadStringById(descriptionId));
    }
    BOOL UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId) override
    {
        return registrar.UnregisterExtension(extension, menuText, progId);
    }
    void RegisterProjectAndResultTypes() override
    {
        // The choices are read from the settings key and not from the page, so the page has to
        // store them before it asks for this registration.
        const SAssociationSettings choices = ReadAssociationSettings(GetSettingsKey(), GetLanguageId());
        ApplyOwnTypes(registrar, choices.bAssociateWithProjects, choices.bAssociateWithSearchResult);
    }

    CShellRegistrar registrar;
};

// A page whose settings key cannot be written.
class LockedPage : public CPageAssociations
{
protected:
    // Imitates a settings key that cannot be opened, without touching any access rights.
    BOOL OpenSettingsForWrite(CRegKeyEx&) override { return FALSE; }
};

// The constructor registers the page factory, so it is in place before Open builds a sheet.
class PageAssociationsTest : public optest::OptionsSheetTest
{
protected:
    PageAssociationsTest() { RegisterAssociationsOptionsPage(); }
    ~PageAssociationsTest() override
    {
        // The sheet has to go here and not in the base destructor, because assocHost and
        // assocScope are members of this class and are gone by the time the base destructor runs.
        if (sheet && sheet->m_hWnd)
            sheet->DestroyWindow();
        qvtest::PumpPending();
        // The factory table outlives the fixture. Clearing the slot gives later tests their usual
        // pages and also removes a factory that a test put there itself.
        RegisterOptionsPage(OptionsPageSlot::FileAssociations, 7, nullptr);
    }

    // Opens a new sheet in place of the last one, which makes the page read the key again. The
    // page belongs to the sheet, so a pointer from an earlier call must not be used after this
    // one.
    CPageAssociations* Open()
    {
        if (sheet && sheet->m_hWnd)
            sheet->DestroyWindow();
        sheet = std::make_unique<CConfigPropertySheet>(FALSE, nullptr);
        EXPECT_TRUE(sheet->Create());
        // Searches by type, so the tests do not depend on the index at which the slot puts the
        // page.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CPageAssociations*>(sheet->CPropertySheet::GetPage(i)))
            {
                sheet->SetActivePage(i);
                qvtest::PumpPending();
                return page;
            }
        ADD_FAILURE() << "no File Associations page";
        return nullptr;
    }
    // Sends only the notification, which is enough for a push button. Boxes and radio buttons need
    // Tick, which sets their state too.
    void Click(CWnd* page, int id)
    {
        ::SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, id)));
        qvtest::PumpPending();
    }
    // Types into a field as a user would: the field has the focus.
    void Type(CWnd* page, int id, LPCWSTR text)
    {
        ::SetFocus(::GetDlgItem(page->m_hWnd, id));
        ::SetDlgItemTextW(page->m_hWnd, id, text);
        qvtest::PumpPending();
    }
    void Add(CWnd* page, int editId, int addId, LPCWSTR text)
    {
        Type(page, editId, text);
        Click(page, addId);
    }
    std::vector<CString> Items(CWnd* page, int id)
    {
        std::vector<CString> items;
        HWND list = ::GetDlgItem(page->m_hWnd, id);
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            wchar_t text[64] = {};
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    // The default value of a key of the page's classes, "<none>" without one.
    CString Class(const CString& sub)
    {
        CRegKeyEx key;
        ULONG bytes = 0;
        // Asking for the size first tells an empty default value from a missing one, since the
        // text alone could not show the difference.
        if (key.Open(HKEY_CURRENT_USER, scratch / (L"Classes\\" + sub), KEY_READ) != ERROR_SUCCESS ||
            key.QueryValue(nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            return L"<none>";
        return key.GetString(nullptr);
    }
    bool ClassExists(const CString& sub)
    {
        CRegKeyEx key;
        return key.Open(HKEY_CURRENT_USER, scratch / (L"Classes\\" + sub), KEY_READ) == ERROR_SUCCESS;
    }
    // Makes the same distinction for the settings: a menu text stored as empty must not look like
    // one that was never stored.
    CString StoredText(LPCWSTR name)
    {
        CRegKeyEx key;
        ULONG bytes = 0;
        if (key.Open(HKEY_CURRENT_USER, scratch.Path(), KEY_READ) != ERROR_SUCCESS ||
            key.QueryValue(name, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            return L"<none>";
        return key.GetString(name);
    }
    // Both parts are quoted, which gives "C:\Quilvern\quilvern.exe" "%1"; the quotes keep paths
    // with spaces in one piece.
    CString Command() const { return L"\"" + kProgram + L"\" \"%1\""; }

    // Declared before the scope that points to it, so the host is constructed first and destroyed
    // last.
    RegistrarHost assocHost{scratch.Path()};
    COptionsHostScope assocScope{&assocHost};
};
}

// With no settings, general association is off but the program's project and result types are
// ticked. The second half checks that OK on an unchanged page neither stores nor registers.
TEST_F(PageAssociationsTest, NothingStoredShowsTheProgramsOwnTypesTicked)
{
    CPageAssociations* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(Ticked(page, IDC_ASSOC_ASSOCIATE));
    EXPECT_TRUE(Ticked(page, IDC_ASSOC_PROJECTS));
    EXPECT_TRUE(Ticked(page, IDC_ASSOC_RESULTS));
    EXPECT_TRUE(Ticked(page, IDC_ASSOC_ALL_FILES));
    EXPECT_EQ(CString(L"Open With Quilvern"), Text(page, IDC_ASSOC_MENU_TEXT));
    EXPECT_FALSE(Enabled(page, IDC_ASSOC_LIST));
    EXPECT_EQ(1, static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, IDC_ASSOC_ICON, CB_GETCURSEL, 0, 0)));
    // 16 entries match the icon groups expected at the end of the tests: 128 and 129, then the 14
    // from 187 to 200.
    EXPECT_EQ(16, static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, IDC_ASSOC_ICON, CB_GETCOUNT, 0, 0)));

    // Typing an extension without adding it changes nothing: OK writes and registers nothing.
    Tick(page, IDC_ASSOC_ASSOCIATE, true);
    Tick(page, IDC_ASSOC_ASSOCIATE, false);
    // The two ticks above count as edits even though the box is back where it was. Loading again
    // gives an unchanged page, so the check below concerns the typing alone.
    page->LoadSettings();
    Type(page, 1152, L"qvtest");
    EXPECT_FALSE(page->IsChanged());
    ASSERT_TRUE(Apply());
    EXPECT_EQ(CString(L"<none>"), StoredText(L"AssociateExtensions"));
    EXPECT_FALSE(ClassExists(L".qvtest"));
}

TEST_F(PageAssociationsTest, AddingChecksTheNameAndTheList)
{
    CPageAssociations* page = Open();
    ASSERT_NE(nullptr, page);
    Tick(page, IDC_ASSOC_ASSOCIATE, true);
    EXPECT_TRUE(Enabled(page, IDC_ASSOC_LIST));
    // The name is typed without a dot and listed with one, and the field is emptied after a
    // successful addition.
    Add(page, 1152, IDC_ASSOC_ADD, L"qvtest");
    EXPECT_EQ(std::vector<CString>{L".qvtest"}, Items(page, IDC_ASSOC_LIST));
    EXPECT_EQ(CString(), Text(page, 1152));
    EXPECT_TRUE(page->IsChanged());

    // Differs from the listed .qvtest only in case, so it counts as a duplicate.
    Add(page, 1152, IDC_ASSOC_ADD, L".QVTEST");
    // A backslash would split the name into two registry keys, and the bar in the next name
    // separates the entries of the stored list.
    Add(page, 1152, IDC_ASSOC_ADD, L"a\\b");
    Add(page, 1152, IDC_ASSOC_ADD, L"x|y");
    ASSERT_EQ(3u, app.prompts.size());
    EXPECT_EQ(CString(LoadStringById(IDS_ASSOC_EXTENSION_EXISTS)), app.prompts[0]);
    EXPECT_EQ(CString(LoadStringById(IDS_ASSOC_BAD_EXTENSION)), app.prompts[1]);
    EXPECT_EQ(CString(LoadStringById(IDS_ASSOC_BAD_EXTENSION)), app.prompts[2]);
    EXPECT_EQ(std::vector<CString>{L".qvtest"}, Items(page, IDC_ASSOC_LIST));

    // The test selects nothing first, so the button has to work on the entry just added. With the
    // list empty it is disabled.
    Click(page, IDC_ASSOC_REMOVE);
    EXPECT_TRUE(Items(page, IDC_ASSOC_LIST).empty());
    EXPECT_FALSE(Enabled(page, IDC_ASSOC_REMOVE));
}

// Three rounds of Apply on the same keys: the first registers, the second replaces some entries
// and the third withdraws the rest. Each round relies on what the one before left stored and
// registered, because withdrawing needs the earlier choices.
TEST_F(PageAssociationsTest, ApplyRegistersWhatChangedAndWithdrawsWhatWentAway)
{
    CPageAssociations* page = Open();
    ASSERT_NE(nullptr, page);
    Tick(page, IDC_ASSOC_ASSOCIATE, true);
    Add(page, 1152, IDC_ASSOC_ADD, L".qvtest1");
    Tick(page, IDC_ASSOC_CONTEXT_MENU, true);
    Tick(page, IDC_ASSOC_LISTED_FILES, true);
    Add(page, 1056, IDC_ASSOC_MENU_ADD, L"qvtest2");
    Type(page, IDC_ASSOC_MENU_TEXT, L"");
    ASSERT_TRUE(Apply());

    EXPECT_EQ(CString(L"Quilvern.Document"), Class(L".qvtest1"));
    EXPECT_EQ(Command(), Class(L"Quilvern.Document\\shell\\open\\command"));
    // The number after the comma is the index of the chosen icon; 1 is the entry that the list
    // shows when nothing is stored.
    EXPECT_EQ(kProgram + L",1", Class(L"Quilvern.Document\\DefaultIcon"));
    EXPECT_EQ(Command(), Class(L".qvtest2\\shell\\open\\command")) << "an empty menu text is the verb open";
    EXPECT_EQ(CString(L"Quilvern.Project"), Class(L".qvp"));
    EXPECT_EQ(CString(L"Quilvern.SearchResult"), Class(L".qvr"));
    // The stored list puts a bar after the entry, even when there is only one.
    EXPECT_EQ(CString(L".qvtest1|"), StoredText(L"AssociateExtensions"));
    // The value name ends in a language id, 1033 being US English. The empty text must really be
    // stored, because a missing value would bring back the default "Open With Quilvern".
    EXPECT_EQ(CString(L""), StoredText(L"MenuText_1033"));
    EXPECT_FALSE(page->IsChanged());

    // Read again: the empty text stays empty.
    page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(CString(), Text(page, IDC_ASSOC_MENU_TEXT));
    EXPECT_EQ(std::vector<CString>{L".qvtest2"}, Items(page, IDC_ASSOC_MENU_LIST));

    // "All files." in place of the list: the extension's entry goes, the one for all comes.
    Tick(page, IDC_ASSOC_ALL_FILES, true);
    Type(page, IDC_ASSOC_MENU_TEXT, L"QvTest Open");
    Tick(page, IDC_ASSOC_RESULTS, false);
    ASSERT_TRUE(Apply());
    EXPECT_FALSE(ClassExists(L".qvtest2"));
    // The class named * applies to files of every extension, and the menu text serves as the name
    // of the verb.
    EXPECT_EQ(Command(), Class(L"*\\shell\\QvTest Open\\command"));
    // Unticking the result files takes away both the extension and the type it pointed to.
    EXPECT_FALSE(ClassExists(L".qvr"));
    EXPECT_FALSE(ClassExists(L"Quilvern.SearchResult"));

    // Everything off: nothing of the program's is left but its project type.
    Tick(page, IDC_ASSOC_ASSOCIATE, false);
    Tick(page, IDC_ASSOC_CONTEXT_MENU, false);
    Tick(page, IDC_ASSOC_PROJECTS, false);
    ASSERT_TRUE(Apply());
    CRegKeyEx classes;
    std::vector<CString> left;
    // If the Classes key is gone altogether, the list stays empty and the check passes as well.
    // The project box is unticked too, so no subkey may be left.
    if (classes.Open(HKEY_CURRENT_USER, scratch / L"Classes", KEY_READ) == ERROR_SUCCESS)
        classes.EnumSubKeys(left);
    EXPECT_TRUE(left.empty()) << (left.empty() ? "" : CStringA(left[0]).GetString());
    EXPECT_EQ(CString(L".qvtest1|"), StoredText(L"AssociateExtensions")) << "kept for the next time";
}

TEST_F(PageAssociationsTest, AKeyThatCannotBeWrittenIsReportedAndNothingIsRegistered)
{
    // Replaces the factory that the fixture's constructor put into the same slot; the destructor
    // clears it as usual.
    RegisterOptionsPage(OptionsPageSlot::FileAssociations, 7, [] { return std::make_unique<LockedPage>(); });
    CPageAssociations* page = Open();
    ASSERT_NE(nullptr, page);
    Tick(page, IDC_ASSOC_ASSOCIATE, true);
    Add(page, 1152, IDC_ASSOC_ADD, L".qvtest1");
    // Uses the page's own button and not the sheet's Apply.
    Click(page, IDC_ASSOC_APPLY_NOW);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(LoadStringById(IDS_ASSOC_CANNOT_CHANGE)), app.prompts[0]);
    // Storing comes before registering: with the settings refused, no class may appear, and the
    // page stays changed so that the choices can be applied again.
    EXPECT_FALSE(ClassExists(L".qvtest1"));
    EXPECT_EQ(CString(L"<none>"), StoredText(L"Associate"));
    EXPECT_TRUE(page->IsChanged());
}

// The page's icon list index is the icon's index in the program file, which the shell counts
// over the file's icon groups in resource order: named groups would come first.
TEST(AssociationIcons, TheProgramFilesIconGroupsRunInTheListsOrder)
{
    // Collects the numbered icon groups of the running test program in the order Windows lists
    // them, so the test program has to carry the same icon resources.
    std::vector<UINT> groups;
    bool named = false;
    // The callback is a plain function pointer and its lambda can capture nothing, so both results
    // travel through the one parameter as a pair of pointers.
    std::pair<std::vector<UINT>*, bool*> found(&groups, &named);
    ::EnumResourceNamesW(
        nullptr, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
            auto* found = reinterpret_cast<std::pair<std::vector<UINT>*, bool*>*>(param);
            // Resource names are either small integers stored in the pointer or real strings; only
            // the integers may be converted.
            if (IS_INTRESOURCE(name))
                found->first->push_back(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
            else
                *found->second = true;
            // TRUE continues the enumeration; FALSE would end it after the first group.
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    EXPECT_FALSE(named);
    std::vector<UINT> expected = {128, 129};
    // Adds 14 ids to the two above, which makes the 16 entries of the page's icon list.
    for (UINT id = 187; id <= 200; ++id)
        expected.push_back(id);
    // Must stop the test when there are too few groups, as the range built below would otherwise
    // run past the end.
    ASSERT_GE(groups.size(), expected.size());
    EXPECT_EQ(expected, std::vector<UINT>(groups.begin(), groups.begin() + expected.size()));
    // These two groups only have to be present. The first 16 places are fixed above, so they can
    // come only after them, where they do not shift the list's indexes.
    EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), 243u));
    EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), 244u));
}
