// The program's own controls of the command bars: the file types read from the filters, the
// controls the frame supplies to the kit, the New File, Change Type and Language lists with
// their items, customise mode, and the Address box that opens what is typed.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "app/ControlPopupColorEx.h"
#include "app/FavoriteLists.h"
#include "app/LangList.h"
#include "app/NewFileFilters.h"
#include "app/NewFileList.h"
#include "app/ToolList.h"
#include "controls/ControlHistoryCombo.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "kit/CommandBars.h"
#include "kit/ControlPopupColor.h"
#include "kit/KitMessages.h"
#include "kit/MenuBar.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"
#include "templates/TemplateLists.h"

namespace apptest
{
namespace
{
// One text of all extensions, separated by blanks, so that a single comparison checks number,
// order and spelling.
CString Joined(const std::vector<SNewFileType>& types)
{
    CString text;
    for (const SNewFileType& type : types)
        text += (text.IsEmpty() ? L"" : L" ") + type.extension;
    return text;
}

// Reaches the bars of the fixture's main frame and asks the frame for controls the way the kit
// does. Controls obtained that way are held in made until the test ends.
class BarControlsTest : public ShellTest
{
protected:
    CXTPCommandBars* Bars() const { return Frame()->GetCommandBars(); }
    // The drop-down bar of a split button of the Standard bar.
    CXTPCommandBar* DropDownOf(UINT id) const
    {
        CXTPControl* button = Bars()->GetToolBar(IDS_BAR_STANDARD)->GetControls()->FindControl(id);
        // nullptr when the bar has no such button, and also when the button has no drop-down, so
        // tests assert the result first.
        return button ? button->GetCommandBar() : nullptr;
    }
    // The visible controls of a bar after its layout, as "caption" texts.
    static std::vector<CString> VisibleCaptions(CXTPCommandBar* bar)
    {
        // The lists put their items into the bar during layout, so captions read before it would
        // miss them. Hidden controls, such as a list's own placeholder, are left out.
        bar->RecalcLayout();
        std::vector<CString> captions;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            if (bar->GetControl(i)->IsVisible())
                captions.push_back(bar->GetControl(i)->GetCaption());
        return captions;
    }
    // Asks the frame for a control as the kit does; its answer.
    LRESULT AskForControl(XTP_COMMANDBARS_CREATECONTROL& cs)
    {
        // The structure travels by pointer: the frame writes the control and its type into it, and
        // the answer only says whether it took the request.
        const LRESULT answer = Frame()->SendMessage(WM_CREATE_BAR_CONTROL, 0, reinterpret_cast<LPARAM>(&cs));
        if (cs.pControl)
            made.push_back(cs.pControl);
        return answer;
    }
    // Gives back one reference for each control the frame handed out. This destructor runs before
    // that of ShellTest, so the frame and its bars still exist.
    ~BarControlsTest() override
    {
        for (CXTPControl* control : made)
            control->InternalRelease();
    }
    CTextEditDoc* ActiveTextDoc() { return dynamic_cast<CTextEditDoc*>(Frame()->GetActiveEditorDoc()); }
    CString RegString(LPCWSTR subKey, LPCWSTR name)
    {
        // A missing value reads as an empty text, which no expected history entry equals.
        return ReadRegString(HKEY_CURRENT_USER, reg.Path() + L"\\" + subKey, name, L"");
    }
    // One reference each, released by the destructor. A test that also puts such a control into a
    // bar must add a reference for the bar.
    std::vector<CXTPControl*> made;
};
}

TEST(NewFileTypesTest, FiltersGiveOneTypePerExtensionInTheirOrder)
{
    CString builtIn;
    ASSERT_TRUE(AfxLoadString(IDS_DOC_FILE_FILTERS, builtIn));
    const std::vector<SNewFileType> types = ParseNewFileTypes(builtIn);
    // Sixteen extensions from eight filters: "All Files" has only *.* and gives none, while a
    // filter with several patterns gives one type for each of them.
    EXPECT_EQ(CString(L".txt .htm .html .c .cpp .h .java .js .vb .vbs .frm .bas .cls .sql .xml .xsl"), Joined(types));
    ASSERT_GE(types.size(), 3u);
    // Index 2 is .html, after .txt and .htm. The caption joins the whole description with the one
    // extension the type stands for.
    EXPECT_EQ(CString(L"HTML Files (*.htm; *.html) -> .html"), types[2].caption);

    // One odd filter text a row. In the last one, the bar right after "*.i|" leaves an empty
    // description where the next should begin, so J and its .j are not reached.
    const struct
    {
        const wchar_t* filters;
        const wchar_t* extensions;
    } cases[] = {
        {L"", L""},
        {L"|*.a|", L""},                      // empty description
        {L"||*.a|", L""},                     // "|" is no description
        {L"A|*|B|*.|C|*.*|", L""},            // nothing but stars and dots
        {L"D|*.d; *.e|", L".d .e"},           // blanks after the semicolon
        {L"F|*.f;;f*.g|", L".f f.g"},         // an empty pattern; stars go wherever they stand
        {L"G|*.g|H|*.h", L".g"},              // the last description has no patterns
        {L"I|*.i||J|*.j|", L".i"},            // scanning stops at the empty pair's end
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.extensions), Joined(ParseNewFileTypes(c.filters))) << CStringA(c.filters).GetString();
}

TEST(NewFileTypesTest, TypedExtensionsAreTrimmedAndStartWithADot)
{
    // " *.py " loses its blanks and the star, "py" gains the dot. Where nothing is left, as for
    // "*", the result is empty and not a lone dot, so the caller can tell that no type was given.
    const struct
    {
        const wchar_t* typed;
        const wchar_t* extension;
    } cases[] = {{L" *.py ", L".py"}, {L"py", L".py"}, {L"", L""}, {L"  ", L""}, {L"*", L""}, {L".c", L".c"}};
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.extension), NormalizeTypedExtension(c.typed)) << CStringA(c.typed).GetString();
}

TEST_F(BarControlsTest, TheFrameSuppliesSplitButtonsBoxesTheColourDropDownAndTheLists)
{
    // On the bars made with the frame.
    for (UINT id : {ID_FILE_NEW_SPLIT, ID_FILE_OPEN_SPLIT})
    {
        CXTPControl* button = Bars()->GetToolBar(IDS_BAR_STANDARD)->GetControls()->FindControl(id);
        ASSERT_NE(nullptr, button) << id;
        EXPECT_EQ(xtpControlSplitButtonPopup, button->GetType()) << id;
    }
    ASSERT_NE(nullptr, DropDownOf(ID_FILE_NEW_SPLIT));
    // Looked up by id and then checked by class: a plain control with the right id would not fill
    // itself with the file types.
    EXPECT_NE(nullptr, dynamic_cast<CXTPControlNewFileList*>(DropDownOf(ID_FILE_NEW_SPLIT)->GetControls()->FindControl(ID_NEW_FILE_LIST)));
    EXPECT_NE(nullptr, DropDownOf(ID_FILE_OPEN_SPLIT)->GetControls()->FindControl(ID_RECENT_FILES_LIST));
    CXTPControlHistoryCombo* search = Frame()->GetSearchCombo();
    CXTPControlHistoryCombo* address = Frame()->GetAddressCombo();
    ASSERT_TRUE(search && address);
    EXPECT_EQ(150, search->GetWidth());
    EXPECT_EQ(400, address->GetWidth());
    EXPECT_EQ(1, search->GetComboStyle());
    EXPECT_TRUE(search->GetDropDownListStyle());

    // As the kit asks for them.
    CXTPToolBar* toolBar = Bars()->GetToolBar(IDS_BAR_STANDARD);
    CXTPCommandBar* popup = DropDownOf(ID_FILE_NEW_SPLIT);
    // TRUE means the frame took the request, 0 that the kit is left to itself and the type stays a
    // plain button. Id 10 shows both: on a tool bar it becomes a split button, without a control
    // object of the frame's, and in a popup it is not touched.
    const struct
    {
        UINT id;
        BOOL onToolBar;
        CXTPCommandBar* bar;
        LRESULT answer;
        XTPControlType type;
        const CRuntimeClass* made; // nullptr: the kit makes its default
    } cases[] = {
        {10, TRUE, toolBar, TRUE, xtpControlSplitButtonPopup, nullptr},
        {11, TRUE, toolBar, TRUE, xtpControlSplitButtonPopup, nullptr},
        {10, FALSE, popup, 0, xtpControlButton, nullptr},
        {12, TRUE, popup, 0, xtpControlButton, nullptr}, // a toolbar control in a bar that is none
        {ID_FIND_BOX, TRUE, toolBar, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlHistoryCombo)},
        {ID_EDIT_INSERT_HTML_COLOR, FALSE, popup, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlPopupColorEx)},
        {ID_LANGUAGE_LIST, FALSE, popup, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlLangList)},
        {ID_FILE_TYPES_LIST, FALSE, popup, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlChangeTypeList)},
        {ID_TEMPLATES_LIST, TRUE, toolBar, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlTemplateList)},
        {ID_EXTERNAL_TOOLS_LIST, FALSE, popup, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlToolList)},
        {ID_FAVORITES_LIST, FALSE, popup, TRUE, xtpControlButton, RUNTIME_CLASS(CXTPControlFavoriteList)},
        {ID_FILE_SAVE, TRUE, toolBar, 0, xtpControlButton, nullptr},
    };
    for (const auto& c : cases)
    {
        // A fresh structure for each row, so that the control or type of one request cannot pass
        // for the answer to the next.
        XTP_COMMANDBARS_CREATECONTROL cs;
        cs.nID = c.id;
        cs.bToolBar = c.onToolBar;
        cs.pCommandBar = c.bar;
        EXPECT_EQ(c.answer, AskForControl(cs)) << c.id;
        EXPECT_EQ(c.type, cs.controlType) << c.id;
        // Compares the exact runtime class, so a base class of the expected control does not pass.
        EXPECT_EQ(c.made, cs.pControl ? cs.pControl->GetRuntimeClass() : nullptr) << c.id;
    }
    EXPECT_EQ(0, Frame()->SendMessage(WM_CREATE_COMMAND_BAR, 0, 0));

    // The colour drop-down holds the selector and "More Colors...", without captions.
    XTP_COMMANDBARS_CREATECONTROL cs;
    cs.nID = ID_EDIT_INSERT_HTML_COLOR;
    cs.pCommandBar = popup;
    AskForControl(cs);
    auto* colorBar = dynamic_cast<CXTPPopupColorBar*>(cs.pControl->GetCommandBar());
    ASSERT_NE(nullptr, colorBar);
    ASSERT_NE(nullptr, colorBar->GetSelector());
    EXPECT_EQ(static_cast<UINT>(ID_HTML_COLOR_SELECTOR), colorBar->GetSelector()->GetID());
    ASSERT_NE(nullptr, colorBar->GetMoreButton());
    // The button carries the kit's own id for more colours, not one of the program's.
    EXPECT_EQ(static_cast<UINT>(XTP_ID_MORE_COLORS), colorBar->GetMoreButton()->GetID());
    EXPECT_TRUE(colorBar->GetMoreButton()->GetCaption().IsEmpty());
}

TEST_F(BarControlsTest, NewFileListShowsTheTypesAndOnlyItsPlaceholderInCustomiseMode)
{
    CXTPCommandBar* dropDown = DropDownOf(ID_FILE_NEW_SPLIT);
    ASSERT_NE(nullptr, dropDown);
    std::vector<CString> captions = VisibleCaptions(dropDown);
    // The sixteen extensions of the built-in filters and "Other file type..." at the end.
    ASSERT_EQ(17u, captions.size());
    EXPECT_EQ(CString(L"Text Files (*.txt) -> .txt"), captions.front());
    EXPECT_EQ(CString(L"XML Files (*.xml;*.xsl) -> .xsl"), captions[15]);
    EXPECT_EQ(CString(L"&Other file type..."), captions.back());
    // Found by position, since its id is shared by the other items of the list.
    CXTPControl* other = dropDown->GetControl(dropDown->GetControlCount() - 1);
    EXPECT_TRUE(other->GetBeginGroup());
    EXPECT_TRUE(other->IsTemporary());
    EXPECT_TRUE(other->GetFlags() & xtpFlagManualUpdate);
    EXPECT_EQ(static_cast<UINT>(ID_NEW_FILE_ITEM), other->GetID());
    // Index 0 is the list's hidden placeholder, so index 1 is the first type, .txt.
    EXPECT_NE(nullptr, dropDown->GetControl(1)->GetCustomIcon()) << "the shell's icon of .txt files";

    // Laid out again: the same items, not twice.
    EXPECT_EQ(captions, VisibleCaptions(dropDown));
    // The placeholder and its 17 items. Had the second layout kept the items of the first, there
    // would be 35.
    EXPECT_EQ(18, dropDown->GetControlCount());

    Bars()->SetCustomizeMode(TRUE);
    // In customise mode the items are gone from the bar, not merely hidden, and the placeholder
    // shows in their stead under its own caption: that is the control a user can drag.
    EXPECT_EQ(std::vector<CString>{CString(L"New File List")}, VisibleCaptions(dropDown));
    EXPECT_EQ(1, dropDown->GetControlCount());
    Bars()->SetCustomizeMode(FALSE);
    EXPECT_EQ(captions, VisibleCaptions(dropDown));

    // In customise mode the list goes onto menus only.
    CXTPControl* placeholder = dropDown->GetControls()->FindControl(ID_NEW_FILE_LIST);
    // Starts as a move so that the refusal is seen to change it to none; it is set again before
    // the next call for the same reason.
    DROPEFFECT effect = DROPEFFECT_MOVE;
    EXPECT_FALSE(placeholder->IsCustomizeDragOverAvail(Bars()->GetToolBar(IDS_BAR_STANDARD), CPoint(), effect));
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_TRUE(placeholder->IsCustomizeDragOverAvail(DropDownOf(ID_FILE_OPEN_SPLIT), CPoint(), effect));
    // The drop itself is refused as well, not only the check made while dragging.
    EXPECT_FALSE(Bars()->DropControl(placeholder, Bars()->GetToolBar(IDS_BAR_STANDARD), 0, TRUE, CPoint()));
}

TEST_F(BarControlsTest, NewFileItemsMakeUntitledDocumentsOfTheirType)
{
    // The item stands in no bar here: the extension and the mode given to it are all that
    // OnExecute needs.
    CXTPControlNewFileItem html(L".html", CXTPControlNewFileItem::NewFile);
    html.OnExecute();
    CTextEditDoc* doc = ActiveTextDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(CString(L"Untitled.html"), doc->GetTitle());
    EXPECT_EQ(CString(L".html"), CString(doc->m_strDocType));
    Type(doc, L"kept"); // a touched document is not replaced by the next new one

    // "Other file type...": the typed answer, an empty one, Cancel.
    const struct
    {
        const wchar_t* typed; // nullptr: Cancel
        const wchar_t* type;
        const wchar_t* title;
    } cases[] = {{L" *.py ", L".py", L"Untitled (2).py"}, {L"", L"", L"Untitled (3)"}, {nullptr, L"", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title ? CStringA(c.title).GetString() : "Cancel");
        // Counted anew each round, so a row only says whether it adds a document: 1 for an answer,
        // even an empty one, and 0 for Cancel.
        const size_t before = DocumentsOf(app.m_pTextDocTemplate).size();
        CString prompt;
        // Set before OnExecute, which does not return until the dialog is closed. The action
        // refers to prompt and c of this round, which is sound as it runs within that call. The
        // dialog bears the application's name as its caption.
        WhenDialogShows(AfxGetAppName(), [&](HWND dialog) {
            wchar_t text[128] = {};
            ::GetDlgItemTextW(dialog, IDC_INPUT_PROMPT, text, 128);
            prompt = text;
            // Without a typed text the field is left alone and Cancel is clicked.
            if (c.typed)
                ::SetDlgItemTextW(dialog, IDC_INPUT_VALUE, c.typed);
            ClickButton(dialog, c.typed ? IDOK : IDCANCEL);
        });
        // The empty extension is what makes the item ask for one; an item with an extension, as
        // above, makes its document at once.
        CXTPControlNewFileItem other(CString(), CXTPControlNewFileItem::NewFile);
        other.OnExecute();
        EXPECT_EQ(CString(L"Enter file type extension:"), prompt);
        EXPECT_EQ(before + (c.title ? 1 : 0), DocumentsOf(app.m_pTextDocTemplate).size());
        if (!c.title)
            continue;
        CTextEditDoc* made = ActiveTextDoc();
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(CString(c.type), CString(made->m_strDocType));
        EXPECT_EQ(CString(c.title), made->GetTitle());
        Type(made, L"kept");
    }
}

TEST_F(BarControlsTest, ChangeTypeItemsRetypeTheActiveDocumentOnly)
{
    // Without an active document nothing happens.
    CXTPControlNewFileItem toC(L".c", CXTPControlNewFileItem::ChangeType);
    toC.OnExecute();
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());

    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"a.txt", "text\r\n")));
    ASSERT_NE(nullptr, doc);
    toC.OnExecute();
    // Only the type changes. The title below stays a.txt, so the document is not renamed to fit
    // its new type.
    EXPECT_EQ(CString(L".c"), CString(doc->m_strDocType));
    EXPECT_EQ(CString(L"a.txt"), doc->GetTitle());

    // The list: one item per syntax definition, of its first extension.
    CXTPControlChangeTypeList* list = nullptr;
    XTP_COMMANDBARS_CREATECONTROL cs;
    cs.nID = ID_FILE_TYPES_LIST;
    cs.pCommandBar = DropDownOf(ID_FILE_NEW_SPLIT);
    AskForControl(cs);
    list = dynamic_cast<CXTPControlChangeTypeList*>(cs.pControl);
    ASSERT_NE(nullptr, list);
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(Bars());
    // The bar releases the controls it holds when it goes, and the fixture releases this one
    // through made. Without a second reference the control would be released once too often.
    list->InternalAddRef();
    bar->GetControls()->Add(list, ID_FILE_TYPES_LIST);
    // The layout makes the list add its items, one for each syntax definition, behind itself.
    bar->RecalcLayout();
    const CSyntaxList& syntax = Frame()->m_syntaxList;
    // One more than the definitions: the list's own control stays in the bar at index 0, which is
    // why the items are read from i + 1.
    ASSERT_EQ(syntax.GetCount() + 1, bar->GetControlCount());
    for (int i = 0; i < syntax.GetCount(); ++i)
    {
        auto* item = dynamic_cast<CXTPControlNewFileItem*>(bar->GetControl(i + 1));
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(syntax.GetAt(i)->m_strDescription, item->GetCaption());
        EXPECT_EQ(static_cast<UINT>(ID_CHANGE_TYPE_ITEM), item->GetID());
        EXPECT_EQ(CXTPControlNewFileItem::ChangeType, item->GetMode());
        // The item's extension must be the first in the definition's comma-separated list. The
        // comma added to both sides stops a partial match: for a list "cpp,c", the extension .c
        // becomes "c,", which is found at 4 and not at 0. Mid(1) drops the dot.
        EXPECT_EQ(0, (syntax.GetAt(i)->m_strExtensions + L",").Find(item->GetExtension().Mid(1) + L","));
    }
    // Ends the bar made for this test; the list itself lives on until the fixture gives back its
    // own reference.
    bar->InternalRelease();
}

TEST_F(BarControlsTest, LanguageItemsSwitchAtOnceAndTheCurrentOneWritesNothing)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"lang", nullptr));
    // The bytes C3 9C are the UTF-8 form of the letter U+00DC. The literal is split after them
    // because B is a hexadecimal digit and would be read as part of the escape; the same holds for
    // the a after A7 in the French file.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lang\\German.lng", "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
                                                              "[STRINGTABLE]\r\nID59140=\xC3\x9c" "BR\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lang\\French.lng", "[INFO]\r\nLanguageID=1036\r\nLanguage=Fran\xC3\xA7" "ais\r\n"));
    app.SetLanguageFolder(dir / L"lang", L"*.lng");
    // Makes French current through the application and not through an item; this alone stores no
    // setting, as the check after french.OnExecute shows.
    ASSERT_TRUE(app.SetLanguage(1036));
    // The French pack has no string table, so this is the program's own text of the pane. It is
    // compared again after the switch back at the end.
    const CString overwrite = Frame()->GetStatusBar().GetPaneText(4);

    CXTPControlLangItem french(1036);
    french.OnExecute();
    // 0 is the default passed in, so it stands for a value that is absent.
    EXPECT_EQ(0, ReadAppSetting(L"Lang", 0)) << "nothing written";

    CXTPControlLangItem german(1031);
    german.OnExecute();
    EXPECT_EQ(1031, ReadAppSetting(L"Lang", 0));
    EXPECT_EQ(1031, app.GetLangPack().GetLanguageID());
    // The pane shows the pack's string 59140 right after the item ran, so the frame takes up the
    // new texts without a restart.
    EXPECT_EQ(CString(L"\u00DCBR"), Frame()->GetStatusBar().GetPaneText(4));
    EXPECT_NE(overwrite, Frame()->GetStatusBar().GetPaneText(4));

    // The list: the program's own language, then the packs in the manager's order, the
    // current one ticked.
    XTP_COMMANDBARS_CREATECONTROL cs;
    cs.nID = ID_LANGUAGE_LIST;
    cs.pCommandBar = DropDownOf(ID_FILE_NEW_SPLIT);
    AskForControl(cs);
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(Bars());
    // A reference for the bar beside the one the fixture gives back, as for the list of types.
    cs.pControl->InternalAddRef();
    bar->GetControls()->Add(cs.pControl, ID_LANGUAGE_LIST);
    bar->RecalcLayout();
    // 1033 is the program's own language, which has no pack and so is not in the pack list. With
    // the German and French packs the list holds 3.
    std::vector<int> expected = {1033};
    for (const CLangPack& pack : app.GetLangPackList())
        expected.push_back(pack.GetLanguageID());
    ASSERT_EQ(3u, expected.size());
    ASSERT_EQ(static_cast<int>(expected.size()) + 1, bar->GetControlCount());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto* item = dynamic_cast<CXTPControlLangItem*>(bar->GetControl(static_cast<int>(i) + 1));
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(expected[i], item->GetLanguageId());
        // Just the German item may be ticked, since german.OnExecute made that language current.
        EXPECT_EQ(item->GetLanguageId() == 1031, item->GetChecked() != FALSE);
    }
    bar->InternalRelease();

    // Back to the program's own texts.
    CXTPControlLangItem(1033).OnExecute();
    // The choice is stored as 1033, while the current pack reports the id 0: the program's own
    // language means that no pack is loaded.
    EXPECT_EQ(1033, ReadAppSetting(L"Lang", 0));
    EXPECT_EQ(0, app.GetLangPack().GetLanguageID());
    EXPECT_EQ(overwrite, Frame()->GetStatusBar().GetPaneText(4));
}

// The three lists as the menu bar shows them: Language lists the program's own language,
// ticked, when no pack is installed; Change Programming Language ticks the active document's
// language and gives a file with a path another one; New File of Type makes a document of
// the chosen type.
TEST_F(BarControlsTest, TheListsOfTheMenuBarDoWhatTheirItemsSay)
{
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"notes.txt", "text\r\n")));
    ASSERT_NE(nullptr, doc);
    // The menu of the active document's menu bar that holds the list, laid out as when it
    // opens; its items.
    auto itemsOf = [this](UINT listId, UINT itemId) {
        std::vector<CXTPControl*> items;
        // Looks for the id whatever the control's type, hidden controls included, and down into
        // the submenus: the list's own control is hidden while its items show, and it sits in a
        // menu below the bar.
        CXTPControl* list = Bars()->GetActiveMenuBar()->GetControls()->FindControl(xtpControlError, listId, FALSE, TRUE);
        EXPECT_NE(nullptr, list) << listId;
        // An empty result after the recorded failure, so that the caller's size check ends the
        // test instead of a null pointer.
        if (!list)
            return items;
        CXTPCommandBar* menu = list->GetParent();
        // As when a menu opens, the layout makes the items and sets their ticks; without it the
        // loop would see an old state or none.
        menu->RecalcLayout();
        for (int i = 0; i < menu->GetControlCount(); ++i)
            if (menu->GetControl(i)->GetID() == itemId && menu->GetControl(i)->IsVisible())
                items.push_back(menu->GetControl(i));
        return items;
    };
    auto find = [](const std::vector<CXTPControl*>& items, const CString& caption) -> CXTPControl* {
        for (CXTPControl* item : items)
            if (item->GetCaption() == caption)
                return item;
        return nullptr;
    };

    // The precondition for the single language item below: no pack was loaded by this fixture.
    ASSERT_TRUE(app.GetLangPackList().empty());
    const std::vector<CXTPControl*> languages = itemsOf(ID_LANGUAGE_LIST, ID_LANGUAGE_ITEM);
    ASSERT_EQ(1u, languages.size());
    EXPECT_EQ(CString(L"English (United States)"), languages[0]->GetCaption());
    EXPECT_TRUE(languages[0]->GetChecked());
    languages[0]->OnExecute();
    EXPECT_EQ(0, ReadAppSetting(L"Lang", 0)) << "the language shown already: nothing written";

    std::vector<CXTPControl*> types = itemsOf(ID_FILE_TYPES_LIST, ID_CHANGE_TYPE_ITEM);
    ASSERT_EQ(static_cast<size_t>(Frame()->m_syntaxList.GetCount()), types.size());
    // Each item must be ticked exactly when its caption is the description of the document's
    // syntax. If the document had no syntax, no item might be ticked.
    for (CXTPControl* item : types)
        EXPECT_EQ(doc->m_pSyntaxColoring && item->GetCaption() == doc->m_pSyntaxColoring->m_strDescription,
                  item->GetChecked() != FALSE)
            << CStringA(item->GetCaption()).GetString();
    CXTPControl* toC = find(types, L"C/C++");
    ASSERT_NE(nullptr, toC);
    toC->OnExecute();
    ASSERT_NE(nullptr, doc->m_pSyntaxColoring);
    // Here the active document has a path. The chosen language holds against the one its .txt name
    // would give, and the title stays.
    EXPECT_EQ(CString(L"C/C++"), doc->m_pSyntaxColoring->m_strDescription) << "the file keeps its name, not its language";
    EXPECT_EQ(CString(L"notes.txt"), doc->GetTitle());
    // Read anew, because the ticks are set at layout; the pointers taken before OnExecute are not
    // used again.
    types = itemsOf(ID_FILE_TYPES_LIST, ID_CHANGE_TYPE_ITEM);
    ASSERT_NE(nullptr, find(types, L"C/C++"));
    EXPECT_TRUE(find(types, L"C/C++")->GetChecked());

    // The vector from itemsOf is gone after this line, but the control it pointed to belongs to
    // the menu and stays valid.
    CXTPControl* html = find(itemsOf(ID_NEW_FILE_LIST, ID_NEW_FILE_ITEM), L"HTML Files (*.htm; *.html) -> .html");
    ASSERT_NE(nullptr, html);
    html->OnExecute();
    CTextEditDoc* made = ActiveTextDoc();
    ASSERT_NE(nullptr, made);
    // The new document stands beside notes.txt and does not replace it.
    EXPECT_NE(doc, made);
    EXPECT_EQ(CString(L"Untitled.html"), made->GetTitle());
    ASSERT_NE(nullptr, made->m_pSyntaxColoring);
    // The new document is coloured at once by the definition that covers html, although it has no
    // file yet.
    EXPECT_TRUE(made->m_pSyntaxColoring->HasExtension(L"a.html"));
}

TEST_F(BarControlsTest, AddressBoxOpensWhatIsTypedAndRemembersItWithoutAPassword)
{
    CXTPControlHistoryCombo* address = Frame()->GetAddressCombo();
    ASSERT_NE(nullptr, address);
    const CString file = MakeFile(L"a.txt", "text\r\n");

    // A file opens and tops the history.
    address->SetEditText(file);
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_GO);
    ASSERT_NE(nullptr, ActiveTextDoc());
    EXPECT_EQ(file, ActiveTextDoc()->GetPathName());
    // History0 is the newest entry; later ones push it towards higher numbers.
    EXPECT_EQ(file, RegString(L"Address", L"History0"));

    // A folder goes to the file browser and is remembered too.
    address->SetEditText(dir.Path());
    // The box's own command does the same as the Go button's, so Enter in the box and the button
    // need no separate paths.
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_BOX);
    EXPECT_EQ(std::vector<CString>{dir.Path()}, browser.folders);
    EXPECT_EQ(dir.Path(), RegString(L"Address", L"History0"));
    // The folder took the first place and moved the file down by one, without dropping it.
    EXPECT_EQ(file, RegString(L"Address", L"History1"));

    // A failed open leaves the history alone.
    app.answers = {IDNO, IDNO, IDOK, IDOK};
    address->SetEditText(dir / L"missing\\b.txt");
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_GO);
    // Answers the failed open did not use are thrown away; left in the queue, they would quietly
    // answer an unexpected box later in the test.
    app.answers.clear();
    EXPECT_EQ(dir.Path(), RegString(L"Address", L"History0"));
    // Still just the folder and the file: the path that failed did not enter the list of the box
    // either.
    EXPECT_EQ(2, address->GetCount());

    // A URL with a password enters without it.
    CDocument* stub = ActiveTextDoc();
    CString asked;
    app.openOverride = [&](LPCTSTR path) -> CDocument* {
        asked = path;
        return stub;
    };
    address->SetEditText(L"ftp://u:p@h/a.txt");
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_GO);
    // Removed before the next open, which must reach the program itself. The function also refers
    // to locals of this test, while app outlives them.
    app.openOverride = nullptr;
    EXPECT_EQ(CString(L"ftp://u:p@h/a.txt"), asked) << "the open gets the text as typed";
    EXPECT_EQ(CString(L"ftp://u@h/a.txt"), RegString(L"Address", L"History0"));
    EXPECT_EQ(CString(L"ftp://u@h/a.txt"), address->GetItemText(0));
    // Goes through the whole list, in case the typed form was added as an entry of its own further
    // down.
    for (int i = 0; i < address->GetCount(); ++i)
        EXPECT_EQ(-1, address->GetItemText(i).Find(L":p@"));

    // The hexadecimal button opens the same text as bytes.
    address->SetEditText(file);
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_GO_HEX);
    // The hexadecimal open does not make a second document for a path that a text document already
    // holds.
    EXPECT_TRUE(DocumentsOf(app.m_pHexDocTemplate).empty()) << "the file is already open as text";
}
}

namespace apptest
{
namespace
{
// The tick count at which the menu closes. It is global because a timer procedure gets no data of
// its own.
DWORD g_screenshotEnd = 0;

// Called from the menu's own message loop, the only code running on this thread while the menu is
// open. Once due, it stops its timer first, so that it ends just this one menu.
void CALLBACK EndMenuWhenDue(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    if (::GetTickCount() < g_screenshotEnd)
        return;
    ::KillTimer(nullptr, id);
    ::EndMenu();
}
}

// Not a check: shows the New button's drop-down over the editor for a screenshot (run under a
// display with --gtest_also_run_disabled_tests; the drop-down stays QV_SCREENSHOT_WAIT
// milliseconds, 15000 by default).
TEST_F(BarControlsTest, DISABLED_ShowsTheNewDropDownForAScreenshot)
{
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"notes.txt", "To do:\r\n")));
    ASSERT_NE(nullptr, doc);
    Frame()->RecalcLayout(TRUE);
    // Paints the editor now, so that its text is on the screen before the menu opens over it.
    Frame()->UpdateWindow();
    auto* button = dynamic_cast<CXTPControlPopup*>(
        Bars()->GetToolBar(IDS_BAR_STANDARD)->GetControls()->FindControl(ID_FILE_NEW_SPLIT));
    ASSERT_NE(nullptr, button);
    wchar_t wait[16] = {};
    // GetEnvironmentVariableW returns 0 for a variable that is not set or is empty, which selects
    // the 15000. The time runs from here, not from the moment the menu shows.
    g_screenshotEnd = ::GetTickCount() +
                      (::GetEnvironmentVariableW(L"QV_SCREENSHOT_WAIT", wait, 16) ? _wtoi(wait) : 15000);
    ::SetTimer(nullptr, 0, 100, &EndMenuWhenDue);
    // Does not return until the menu is closed, so the timer that closes it has to be set
    // beforehand.
    EXPECT_TRUE(button->ShowPopup());
}
}
