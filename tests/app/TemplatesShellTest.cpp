// The code templates in the shell: the pane's tree behind the Templates menu and the Code
// Templates Bar, the lists that follow the active document, and inserting from a button.
// The templates are the starter files copied beside the test program ("C/C++", "HTML").
#include "AppTestSupport.h"

#include "app/MainFrame.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"
#include "res/resource.h"
#include "templates/TemplateLists.h"
#include "templates/TemplatesView.h"

namespace apptest
{
namespace
{
class TemplatesShellTest : public ShellTest
{
protected:
    CXTPCommandBars* Bars() const { return Frame()->GetCommandBars(); }
    CTemplatesView& Tree() const { return Frame()->GetPanes().GetTemplatesView(); }
    // The visible controls of a popup bar holding one list after its layout.
    std::vector<CXTPControl*> ListItems(BOOL toolBar, CXTPPopupBar*& bar)
    {
        auto* list = new CXTPControlTemplateList;
        list->m_bToolBar = toolBar;
        bar = CXTPPopupBar::CreatePopupBar(Bars());
        bar->GetControls()->Add(list, ID_TEMPLATES_LIST);
        bar->RecalcLayout();
        return Visible(bar);
    }
    static std::vector<CXTPControl*> Visible(CXTPCommandBar* bar)
    {
        std::vector<CXTPControl*> items;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            if (bar->GetControl(i)->IsVisible())
                items.push_back(bar->GetControl(i));
        return items;
    }
    static std::vector<CString> CaptionsOf(const std::vector<CXTPControl*>& items, bool groups = false)
    {
        std::vector<CString> captions;
        for (CXTPControl* item : items)
            captions.push_back((groups && item->GetBeginGroup() ? L"|" : L"") + item->GetCaption());
        return captions;
    }
};
}

TEST_F(TemplatesShellTest, MenuListsShowEveryFileAsAPopupAndFoldersNested)
{
    CXTPPopupBar* bar = nullptr;
    std::vector<CXTPControl*> items = ListItems(FALSE, bar);
    // The tree was made hidden for the list.
    ASSERT_NE(nullptr, Tree().m_hWnd);
    EXPECT_FALSE(Tree().IsWindowVisible());
    ASSERT_EQ(std::vector<CString>({L"C/C++", L"HTML"}), CaptionsOf(items));
    auto* popup = dynamic_cast<CXTPControlPopupTemplate*>(items[0]);
    ASSERT_NE(nullptr, popup);
    popup->GetCommandBar()->RecalcLayout();
    EXPECT_EQ(std::vector<CString>({L"Statements", L"Declarations", L"Comments"}),
              CaptionsOf(Visible(popup->GetCommandBar())));
    bar->InternalRelease();
}

TEST_F(TemplatesShellTest, TheBarListShowsTheDocumentsTemplatesInlineAndInsertsThem)
{
    CXTPPopupBar* bar = nullptr;
    // No text view: nothing.
    EXPECT_TRUE(ListItems(TRUE, bar).empty());
    bar->InternalRelease();
    // An untitled document has no extension: no file's types fit it.
    ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
    EXPECT_TRUE(ListItems(TRUE, bar).empty());
    bar->InternalRelease();

    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"a.cpp", "")));
    ASSERT_NE(nullptr, doc);
    std::vector<CXTPControl*> items = ListItems(TRUE, bar);
    const std::vector<CString> expected = {L"|for", L"if", L"if else", L"while", L"switch", L"try catch", L"|class",
                                           L"include guard", L"|file header", L"block", L"todo"};
    ASSERT_EQ(expected, CaptionsOf(items, true));
    auto* todo = dynamic_cast<CXTPControlTemplateItem*>(items.back());
    ASSERT_NE(nullptr, todo);
    EXPECT_EQ(CString(L"C/C++\\Comments\\todo"), todo->GetTooltip());
    EXPECT_EQ(CString(L"C/C++\\Comments\\todo - Shortcut: todo"), todo->GetDescription());

    // A click inserts at the caret ("block" asks for no value).
    auto* blockItem = dynamic_cast<CXTPControlTemplateItem*>(items[9]);
    ASSERT_NE(nullptr, blockItem);
    blockItem->OnExecute();
    CString text;
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    for (int line = 0; line < buffer->GetLineCount(); ++line)
        text += CString(buffer->GetLineText(line), buffer->GetLineLength(line));
    EXPECT_EQ(0, text.Find(L"/*"));
    bar->InternalRelease();

    // In customise mode only the placeholder shows.
    items = ListItems(TRUE, bar);
    CXTPControl* placeholder = bar->GetControl(0);
    Bars()->SetCustomizeMode(TRUE);
    bar->RecalcLayout();
    Bars()->SetCustomizeMode(FALSE);
    EXPECT_EQ(std::vector<CXTPControl*>({placeholder}), Visible(bar));
    bar->InternalRelease();
}

TEST_F(TemplatesShellTest, TheTemplatesBarHidesWhileNoTemplateFitsAndShowsAgain)
{
    auto* templatesBar = dynamic_cast<CXTPToolBarTemplate*>(Bars()->GetToolBar(IDS_BAR_CODE_TEMPLATES));
    ASSERT_NE(nullptr, templatesBar);
    CXTPControlTemplateList::InvalidateAll(TRUE);
    EXPECT_FALSE(templatesBar->IsVisible());
    EXPECT_TRUE(templatesBar->IsAutoHidden());

    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"a.cpp", "")));
    CXTPControlTemplateList::InvalidateAll(TRUE);
    EXPECT_TRUE(templatesBar->IsVisible());
    EXPECT_FALSE(templatesBar->IsAutoHidden());
    EXPECT_GT(templatesBar->GetControlCount(), 2);
}
}
