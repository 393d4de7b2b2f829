// The text view's help while typing, with the shipped C++ definition and templates of the
// test's template list: suggestions after enough letters, the explicit lists, accepting a
// suggestion, template shortcuts on Tab and the option commands.
#include "TextEditViewTestSupport.h"

#include "core/RegKeyEx.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/syntax/SyntaxColoring.h"
#include "res/resource.h"

#include <algorithm>
#include <set>

using tevtest::CTestTextEditView;

namespace
{
// Fixture with a fixed set of options and two template files, one for txt, cpp and h and one for
// html. Tests type into a view and look at its suggestion list, or fill that list by hand to test
// accepting on its own.
class IntelliSenseTest : public tevtest::TextEditViewTest
{
protected:
    IntelliSenseTest()
    {
        // The options are global, so they are reset here to keep a test from inheriting what an
        // earlier one switched.
        g_IntelliSenseOptions = {};
        g_IntelliSenseOptions.m_bSuggestionsForKeywords = TRUE;
        g_IntelliSenseOptions.m_bSuggestionsForTemplates = TRUE;
        g_IntelliSenseOptions.m_bAutoCompleteTemplates = TRUE;
        g_IntelliSenseOptions.m_nNumberOfChars = 3;
        auto file = std::make_unique<tevtest::ListTemplateFile>();
        // Blanks and both separators are mixed on purpose: the tests need this list to match a.txt
        // as well as a.cpp.
        file->m_strFileTypes = L" txt ; cpp,h";
        // The "^$" is not inserted; it marks where the caret goes after expanding.
        file->Add(L"fori", L"for (int i = 0; i < ^$; ++i)");
        file->Add(L"same", L"same");
        file->Add(L"", L"/* nothing to type */");
        host.templateFiles.push_back(std::move(file));
        auto other = std::make_unique<tevtest::ListTemplateFile>();
        // Its shortcut also starts with "for", so it would turn up in the C++ tests if file types
        // were ignored.
        other->m_strFileTypes = L"html";
        other->Add(L"fortable", L"<table>");
        host.templateFiles.push_back(std::move(other));
    }
    // Restored here and not at the end of the test, because a failed ASSERT leaves the test body
    // early and the changed definition would carry over.
    ~IntelliSenseTest() override
    {
        if (m_pRegExpDefinition)
            m_pRegExpDefinition->m_bRegExp = FALSE;
    }
    // The texts the suggestion list holds, in its order.
    std::vector<CString> Items()
    {
        std::vector<CString> items;
        for (int i = 0; i < view->GetPopupList().GetItemCount(); ++i)
            items.push_back(view->GetPopupList().GetItemText(i, 0));
        return items;
    }
    CString Line(int line) { return CString(view->GetLineText(line), view->GetLineLength(line)); }
    // Sends the view the message for a chosen item directly. SendMessage waits for it to be
    // handled, so the text can be checked right after.
    void Accept() { view->SendMessage(WM_POPUPLIST_SELECTED, 0, 0); }

    CSyntaxColoring* m_pRegExpDefinition = nullptr;
};
}

TEST_F(IntelliSenseTest, SuggestsKeywordsOnceEnoughLettersAreTyped)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", ""));
    // Two letters are below the limit of 3 set in the fixture. The third one opens the list, and
    // "Whi" finds "while" regardless of case.
    Type(L"Wh");
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
    EXPECT_EQ(0, view->GetPopupList().GetItemCount());
    Type(L"i");
    EXPECT_TRUE(view->GetPopupList().IsPopupVisible());
    EXPECT_EQ(std::vector<CString>{L"while"}, Items());
    EXPECT_EQ(CString(L"while"), view->GetPopupList().GetSelectedText());
    EXPECT_TRUE(view->m_bAutoPopup);

    // A word that matches nothing, and Enter, close the list.
    Type(L"x");
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
    Type(L" for");
    std::vector<CString> items = Items();
    EXPECT_EQ(2u, items.size()); // "for" and the template "fori"; "fortable" is for HTML
    // Compared as sets because the order is not under test here. The size is checked separately,
    // since a set would hide a duplicate.
    EXPECT_EQ(std::set<CString>({L"for", L"fori"}), std::set<CString>(items.begin(), items.end()));
    Type(L"\n");
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
}

TEST_F(IntelliSenseTest, RegularExpressionDefinitionOffersNoKeywords)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", ""));
    m_pRegExpDefinition = view->GetSyntaxColoring();
    m_pRegExpDefinition->m_bRegExp = TRUE;
    // With templates off, a list that appears could only come from keywords.
    g_IntelliSenseOptions.m_bSuggestionsForTemplates = FALSE;
    Type(L"whi");
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
    EXPECT_TRUE(Update(ID_INTELLI_LIST_KEYWORDS).m_bEnabled);
    Command(ID_INTELLI_LIST_KEYWORDS);
    EXPECT_EQ(0, view->GetPopupList().GetItemCount());
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
}

TEST_F(IntelliSenseTest, ListsAllKeywordsOrAllTemplatesOnRequest)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "x\r\n"));
    EXPECT_FALSE(Update(ID_INTELLI_LIST_KEYWORDS).m_bEnabled); // no definition
    EXPECT_TRUE(Update(ID_INTELLI_LIST_TEMPLATES).m_bEnabled);
    Command(ID_INTELLI_LIST_TEMPLATES);
    // Tells a list that was asked for from one opened by typing. The latter is refilled with each
    // letter, while this one keeps its three items through "abc" below.
    EXPECT_FALSE(view->m_bAutoPopup);
    // A template without shortcut is listed with an empty text.
    EXPECT_EQ((std::vector<CString>{L"", L"fori", L"same"}), Items());
    EXPECT_TRUE(view->GetPopupList().IsPopupVisible());
    // Typing does not refill a list asked for.
    Type(L"abc");
    EXPECT_EQ(3u, Items().size());

    ASSERT_NE(nullptr, Open(L"b.cpp", ""));
    Command(ID_INTELLI_LIST_KEYWORDS);
    EXPECT_GT(Items().size(), 100u);

    // Files of other types give no templates.
    ASSERT_NE(nullptr, Open(L"c.js", ""));
    EXPECT_FALSE(Update(ID_INTELLI_LIST_TEMPLATES).m_bEnabled);
}

TEST_F(IntelliSenseTest, AcceptingAKeywordReplacesTheWholeWordAroundTheCaret)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", "x = forxyz;\r\n"));
    view->SetCaretTextPos(CPoint(8, 0)); // forx|yz
    // Filled by hand because typing "forxyz" would not offer "for". Accepting replaces the word
    // from 4 to 10, also the part behind the caret, which then stands at 4 + 3 = 7.
    view->GetPopupList().DeleteAllItems();
    view->GetPopupList().AddItem(L"for", 0);
    view->GetPopupList().SelectBestMatch(L"for");
    Accept();
    EXPECT_EQ(CString(L"x = for;"), Line(0));
    EXPECT_EQ(CPoint(7, 0), view->GetCaretTextPos());
}

TEST_F(IntelliSenseTest, TabExpandsATemplateShortcutCaseSensitively)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", ""));
    Type(L"fori");
    // This is the command behind Tab. It looks at the word before the caret first and expands it
    // if it is a shortcut; the caret lands at 20, where the template has its marker.
    Command(ID_EDIT_INCREASE_INDENT);
    EXPECT_EQ(CString(L"for (int i = 0; i < ; ++i)"), Line(0));
    EXPECT_EQ(CPoint(20, 0), view->GetCaretTextPos());

    // In another case the shortcut is no template: Tab indents.
    ASSERT_NE(nullptr, Open(L"b.cpp", ""));
    Type(L"FORI");
    Command(ID_EDIT_INCREASE_INDENT);
    // The word is still at the start and the line has grown, so the indentation went in behind it,
    // as a tab or as spaces.
    EXPECT_EQ(0, Line(0).Find(L"FORI"));
    EXPECT_GT(Line(0).GetLength(), 4);

    // ... but the case-blind list offers it, and accepting it expands the template.
    ASSERT_NE(nullptr, Open(L"c.cpp", ""));
    Type(L"FOR");
    std::vector<CString> items = Items();
    ASSERT_NE(items.end(), std::find(items.begin(), items.end(), CString(L"fori")));
    for (int i = 0; i < view->GetPopupList().GetItemCount(); ++i)
        if (view->GetPopupList().GetItemText(i, 0) == L"fori")
            view->GetPopupList().SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    Accept();
    EXPECT_EQ(CString(L"for (int i = 0; i < ; ++i)"), Line(0));
}

TEST_F(IntelliSenseTest, ATemplateWhoseValuesAreNotGivenLeavesItsShortcutAsTyped)
{
    // A template whose variables dialog is cancelled expands to nothing.
    struct CAskingTemplate : CCodeTemplate
    {
        using CCodeTemplate::CCodeTemplate;
        CString ExpandForView() override { return CString(); }
    };
    auto& file = *host.templateFiles.front();
    file.m_templates.push_back(std::make_unique<CAskingTemplate>(L"sw", L"switch (#@value@#)"));

    ASSERT_NE(nullptr, Open(L"a.cpp", "x = 1;\r\n"));
    view->SetCaretTextPos(CPoint(6, 0));
    Type(L" sw");
    Command(ID_EDIT_INCREASE_INDENT);
    // The line has no tab either: a known shortcut that expands to nothing uses up the key without
    // indenting.
    EXPECT_EQ(CString(L"x = 1; sw"), Line(0));
    EXPECT_EQ(CPoint(9, 0), view->GetCaretTextPos());

    // Chosen from the list, the same.
    view->GetPopupList().DeleteAllItems();
    // The item data carries the template's address, which is how accepting tells a template from a
    // plain keyword.
    view->GetPopupList().AddItem(L"sw", 0, reinterpret_cast<DWORD_PTR>(file.m_templates.back().get()));
    view->GetPopupList().SelectBestMatch(L"sw");
    Accept();
    EXPECT_EQ(CString(L"x = 1; sw"), Line(0));
}

TEST_F(IntelliSenseTest, TemplatesReloadedWhileTheListShowsLeaveNoItemBehind)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", ""));
    Type(L"fori");
    ASSERT_TRUE(view->GetPopupList().IsPopupVisible());
    // The files go (their templates with them), as a reload does.
    host.templateFiles.clear();
    // The items still hold addresses of templates that are now destroyed. The new generation
    // number lets the view notice this, so accepting closes the list and leaves the typed word
    // alone.
    ++host.templatesGeneration;
    Accept();
    EXPECT_FALSE(view->GetPopupList().IsPopupVisible());
    EXPECT_EQ(CString(L"fori"), Line(0));
}

TEST_F(IntelliSenseTest, TabIndentsForItsOwnShortcutAndWithASelection)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", ""));
    Type(L"same");
    Command(ID_EDIT_INCREASE_INDENT);
    // The shortcut and its text are the same, so expanding would change nothing and Tab would seem
    // dead; it indents instead.
    EXPECT_EQ(CString(L"same\t"), Line(0));

    ASSERT_NE(nullptr, Open(L"b.cpp", ""));
    Type(L"fori");
    view->SetSelectionRange(CPoint(0, 0), CPoint(4, 0));
    Command(ID_EDIT_INCREASE_INDENT);
    // With a selection Tab means indent, even though the selected word is a shortcut.
    EXPECT_EQ(-1, Line(0).Find(L"int i"));
}

TEST_F(IntelliSenseTest, OptionCommandsSwitchAndStoreTheOptions)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "x\r\n"));
    const struct
    {
        UINT id;
        const wchar_t* name;
        BOOL SIntelliSenseOptions::*option;
    } commands[] = {
        {ID_INTELLI_AUTO_CORRECT, L"AutoCorrectKeywords", &SIntelliSenseOptions::m_bAutoCorrectKeywords},
        {ID_INTELLI_AUTO_COMPLETE, L"AutoCompleteTemplates", &SIntelliSenseOptions::m_bAutoCompleteTemplates},
        {ID_INTELLI_FORMAT_PASTE, L"FormatAfterPaste", &SIntelliSenseOptions::m_bFormatAfterPaste},
        {ID_INTELLI_SUGGEST_KEYWORDS, L"SuggestionsForKeywords", &SIntelliSenseOptions::m_bSuggestionsForKeywords},
        {ID_INTELLI_SUGGEST_TEMPLATES, L"SuggestionsForTemplates", &SIntelliSenseOptions::m_bSuggestionsForTemplates},
    };
    for (const auto& c : commands)
    {
        const BOOL before = g_IntelliSenseOptions.*(c.option);
        EXPECT_EQ(before ? 1 : 0, Update(c.id).m_nCheck);
        Command(c.id);
        EXPECT_EQ(!before, !!(g_IntelliSenseOptions.*(c.option))) << CStringA(c.name).GetString();
        // The default of -1 matches neither 0 nor 1, so a value that was not written fails the
        // check.
        EXPECT_EQ(before ? 0 : 1, ReadRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\IntelliSense", c.name, -1));
        EXPECT_EQ(before ? 0 : 1, Update(c.id).m_nCheck);
    }
}
