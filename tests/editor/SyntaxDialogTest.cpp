// Programming Language Configuration: the dialog of a syntax definition, driven as a user
// would (texts typed into the tree's editors, OK or Cancel), in a scratch syntax folder.
#include "EditDialogTestSupport.h"
#include "SyntaxTestSupport.h"

#include "controls/OptionTree.h"
#include "controls/OptionTreeItems.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using qvtest::Driven;
using qvtest::ExpectSameDefinition;
using qvtest::FilesIn;
using qvtest::ReadBytes;
using qvtest::ScratchSyntaxFolder;
using qvtest::WriteBytes;

namespace
{
using Dialog = Driven<CSyntaxColoring>;

// An edit control drops its modified flag when a program sets its text, so the flag is raised
// after the text. In the other order the dialog could take the box for untouched and keep the old
// value.
void Type(COptionTreeItemEdit* item, const CString& text)
{
    item->SetWindowText(text);
    item->SetModify(TRUE);
}

// Shows the dialog; `user` plays the user and OK is pressed after it. Returns what DoModal
// returned.
INT_PTR RunDialog(Dialog& dialog, std::function<void(Dialog&)> user)
{
    // Set before DoModal, which blocks until the dialog closes; the callback runs from inside that
    // call and holds its own copy of `user`. With an empty `user` the dialog is simply confirmed
    // as it opened.
    dialog.onInit = [user](Dialog& d) {
        if (user)
            user(d);
        // Posted, not sent, so the command waits in the queue until initialisation is over. When
        // the entries are refused this OK does not close the dialog, so a caller that expects a
        // refusal must end it by other means, or DoModal does not return.
        qvtest::PostCommand(d, IDOK);
    };
    return dialog.DoModal();
}

// A stored C-like definition "clike.syn" in the scratch folder.
struct StoredDefinition
{
    StoredDefinition()
    {
        qvtest::MakeCLike(definition);
        definition.m_strFileName = L"clike.syn";
        definition.m_strDescription = L"C-like";
        definition.m_strExtensions = L"c,h";
        EXPECT_TRUE(definition.WriteToFile());
        // Shows that the stored file can be read before a test relies on it. The checks are EXPECT
        // because the ASSERT macros contain a return statement that a constructor cannot have.
        CSyntaxColoring loaded;
        EXPECT_TRUE(loaded.LoadFromFile(L"clike.syn"));
        bytes = ReadBytes(folder / L"clike.syn");
    }

    // Members are built before the constructor's body runs, so the scratch folder is in place when
    // the definition is saved. Being the first member, it is also the last one destroyed.
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    // The file as first saved. Tests compare it with the disk afterwards to show that a cancelled
    // or refused dialog wrote nothing.
    std::string bytes;
};
}

// The tree's items can be examined only while the dialog is open, so the checks run inside onInit,
// which then posts Cancel to let DoModal return.
TEST(SyntaxDialog, ShowsEveryFieldInTheTree)
{
    qvtest::AnsweringApp app;
    StoredDefinition stored;
    Dialog dialog;
    ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
    // Set between the load and DoModal, so the dialog starts from 7 instead of the stored column,
    // and the list must stand at entry 7.
    dialog.m_nCommentColumn = 7;
    dialog.onInit = [](Dialog& d) {
        ASSERT_NE(nullptr, d.m_pOptionTree);
        EXPECT_EQ(L"Programming Language Configuration", d.GetWindowText());
        EXPECT_EQ(L"clike.syn", d.m_pItemFile->GetWindowText());
        EXPECT_EQ(L"C-like", d.m_pItemDescription->GetWindowText());
        EXPECT_EQ(L"c,h", d.m_pItemExtensions->GetWindowText());
        EXPECT_EQ(L"/*", d.m_pItemBlockCommentStart->GetWindowText());
        EXPECT_EQ(L"#", d.m_pItemPreprocessor->GetWindowText());
        // One keyword to a line, and the last line ends in a break too: four keywords give four
        // "\r\n".
        EXPECT_EQ(L"int\r\nreturn\r\nfor\r\nwhile\r\n", d.m_pItemKeywords[0]->GetWindowText());
        EXPECT_EQ(L"NULL\r\nprintf\r\n", d.m_pItemKeywords[1]->GetWindowText());
        EXPECT_EQ(7, d.m_pItemCommentColumn->GetCurSel());
        // Entries 0 to 50. An entry's number is the column it stands for, so a column above 50 has
        // no entry to select.
        EXPECT_EQ(51, d.m_pItemCommentColumn->GetCount());
        EXPECT_TRUE(d.m_pItemMatchCase->GetCheck());
        EXPECT_FALSE(d.m_pItemRegExp->GetCheck());
        EXPECT_EQ(L"Keywords (group 1)", d.m_pItemKeywords[0]->GetCaption());
        EXPECT_EQ(75, d.m_pItemKeywords[0]->GetItemHeight());
        // The editors are the list's children, numbered as their items.
        EXPECT_EQ(::GetDlgItem(d.m_pOptionTree->GetList(), static_cast<int>(d.m_pItemExtensions->GetItemNumber())),
                  d.m_pItemExtensions->m_hWnd);
        // General is expanded, the groups inserted after it are not.
        COptionTreeItem* general = d.m_pOptionTree->GetRoot()->GetFirstChild();
        EXPECT_TRUE(general->IsExpanded());
        EXPECT_FALSE(general->GetNextSibling()->IsExpanded());
        qvtest::PostCommand(d, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // The tree is gone once DoModal has returned and its pointer is reset, so a test must not
    // touch the items after that.
    EXPECT_EQ(nullptr, dialog.m_pOptionTree);
    EXPECT_TRUE(app.prompts.empty());
}

TEST(SyntaxDialog, EveryShippedDefinitionSavesBackByteForByte)
{
    qvtest::AnsweringApp app;
    // No separator is added here, so the module's folder has to come with its trailing backslash.
    const CString shipped = GetModuleFolder() + L"syntax";
    ScratchSyntaxFolder folder;
    std::vector<CString> names;
    ListFiles(shipped + L"\\*.syn", names, FALSE);
    // Without a minimum, a wrong path would give an empty list and the loop below would pass
    // without checking a file.
    ASSERT_GE(names.size(), 12u);
    for (const CString& name : names)
        for (bool markChanged : {false, true})
        {
            SCOPED_TRACE(testing::Message() << CStringA(name).GetString() << (markChanged ? " changed" : ""));
            const std::string bytes = ReadBytes(shipped + L"\\" + name);
            // The dialog, the reference object and the save all work on this copy by its bare
            // name; the shipped file is only read.
            ASSERT_TRUE(WriteBytes(folder / name, bytes));
            Dialog dialog;
            ASSERT_TRUE(dialog.LoadFromFile(name));
            CSyntaxColoring original;
            ASSERT_TRUE(original.LoadFromFile(name));
            EXPECT_EQ(IDOK, RunDialog(dialog, [markChanged](Dialog& d) {
                          // Raises the flag and leaves the text alone. The keywords must come out
                          // the same whether the boxes count as untouched or as edited, so showing
                          // them as lines and reading them back may lose nothing.
                          if (markChanged)
                              for (COptionTreeItemEdit* box : d.m_pItemKeywords)
                                  box->SetModify(TRUE);
                      }));
            ExpectSameDefinition(original, dialog);
            // Saving is a step of its own after OK. Comparing raw bytes also catches a change in
            // padding or reserved parts of the file, which a comparison of the fields would miss.
            ASSERT_TRUE(dialog.WriteToFile());
            EXPECT_EQ(bytes, ReadBytes(folder / name));
        }
    EXPECT_TRUE(app.prompts.empty());
}

// In each row `type` acts on the open dialog and `check` looks at the same object after DoModal
// has returned. The dialog is itself a CSyntaxColoring, so accepted values are read from it
// directly, without a save.
TEST(SyntaxDialog, WritesTheEntriesByItsRules)
{
    qvtest::AnsweringApp app;
    StoredDefinition stored;
    // Shows that a long keyword line is not cut. Two lambdas in the table hold it by reference, so
    // it must be declared before the table and outlive it.
    const CString longKeyword(L'k', 300);
    struct Case
    {
        const char* name;
        std::function<void(Dialog&)> type;
        std::function<void(CSyntaxColoring&)> check;
    };
    const Case cases[] = {
        {"a name without extension gets .syn", [](Dialog& d) { Type(d.m_pItemFile, L"cpp"); },
         [](CSyntaxColoring& s) { EXPECT_EQ(L"cpp.syn", s.m_strFileName); }},
        {"syn in any case is kept", [](Dialog& d) { Type(d.m_pItemFile, L"X.SYN"); },
         [](CSyntaxColoring& s) { EXPECT_EQ(L"X.SYN", s.m_strFileName); }},
        {"another extension is kept before .syn", [](Dialog& d) { Type(d.m_pItemFile, L"a.txt"); },
         [](CSyntaxColoring& s) { EXPECT_EQ(L"a.txt.syn", s.m_strFileName); }},
        {"extensions lose their spaces", [](Dialog& d) { Type(d.m_pItemExtensions, L" c, h "); },
         [](CSyntaxColoring& s) { EXPECT_EQ(L"c,h", s.m_strExtensions); }},
        {"Anywhere is column 0", [](Dialog& d) { d.m_pItemCommentColumn->SetCurSel(0); },
         [](CSyntaxColoring& s) { EXPECT_EQ(0, s.m_nCommentColumn); }},
        {"entry 7 is column 7", [](Dialog& d) { d.m_pItemCommentColumn->SetCurSel(7); },
         [](CSyntaxColoring& s) { EXPECT_EQ(7, s.m_nCommentColumn); }},
        {"keyword lines whole, empty ones skipped",
         [&longKeyword](Dialog& d) { Type(d.m_pItemKeywords[0], L"a-b\r\n\r\n   \r\n" + longKeyword + L"\r\nrem \r\n"); },
         [&longKeyword](CSyntaxColoring& s) {
             // Of the five lines typed, the empty one is dropped. The line of three spaces stays a
             // keyword, and "rem " keeps its trailing space, so keyword lines are not trimmed,
             // unlike the extensions above.
             EXPECT_EQ((std::vector<CString>{L"a-b", L"   ", longKeyword, L"rem "}), s.m_aKeywords[0]);
             EXPECT_EQ((std::vector<CString>{L"NULL", L"printf"}), s.m_aKeywords[1]); // not changed
             // The new keyword "a-b" contains '-', so that character must count as part of a word
             // as soon as OK is accepted, without loading the definition again.
             EXPECT_TRUE(s.IsWordChar(L'-'));                                        // derived data follows
         }},
        {"an emptied box empties its group", [](Dialog& d) { Type(d.m_pItemKeywords[1], L""); },
         [](CSyntaxColoring& s) { EXPECT_TRUE(s.m_aKeywords[1].empty()); }},
        {"check boxes", [](Dialog& d) { d.m_pItemRegExp->SetCheck(TRUE); d.m_pItemMatchCase->SetCheck(FALSE); },
         [](CSyntaxColoring& s) {
             // Both boxes start the other way round in the stored definition, with match case on
             // and regular expressions off, so each check sees a real change.
             EXPECT_TRUE(s.m_bRegExp);
             EXPECT_FALSE(s.m_bMatchCase);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row starts from the stored file in a new dialog. The rows do not save, so the file
        // names typed in them never replace clike.syn and the next row can still load it.
        Dialog dialog;
        ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
        EXPECT_EQ(IDOK, RunDialog(dialog, c.type));
        c.check(dialog);
    }
    // A stored column outside the list shows no choice and is kept.
    Dialog dialog;
    ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
    // Column 60 lies past the last entry, 50, so the list has no selection and reports -1. OK must
    // not store that -1 over the column.
    dialog.m_nCommentColumn = 60;
    EXPECT_EQ(IDOK, RunDialog(dialog, [](Dialog& d) { EXPECT_EQ(-1, d.m_pItemCommentColumn->GetCurSel()); }));
    EXPECT_EQ(60, dialog.m_nCommentColumn);
    EXPECT_TRUE(app.prompts.empty());
}

// Two ways to end without a result: the user cancels after typing, or OK arrives when there is no
// tree to read from. In both the object must still equal a separately loaded copy.
TEST(SyntaxDialog, CancelAndAMissingTreeChangeNothing)
{
    qvtest::AnsweringApp app;
    StoredDefinition stored;
    CSyntaxColoring original;
    ASSERT_TRUE(original.LoadFromFile(L"clike.syn"));
    {
        Dialog dialog;
        ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
        // Sets onInit directly because RunDialog would post OK, and here the typed texts have to
        // be discarded.
        dialog.onInit = [](Dialog& d) {
            Type(d.m_pItemDescription, L"Changed");
            Type(d.m_pItemKeywords[0], L"x");
            qvtest::PostCommand(d, IDCANCEL);
        };
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        ExpectSameDefinition(original, dialog);
    }
    {
        Dialog dialog;
        ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
        // RunDialog still posts OK after this callback. With no tree the dialog cannot collect
        // entries and has to answer IDCANCEL, so a caller does not take the old values for
        // confirmed ones.
        EXPECT_EQ(IDCANCEL, RunDialog(dialog, [](Dialog& d) {
                      Type(d.m_pItemDescription, L"Changed");
                      delete d.m_pOptionTree; // as when the tree could not be made
                      // Cleared together with the delete, because the null pointer is what tells
                      // the dialog that there is no tree; a stale one would be used again when OK
                      // is handled.
                      d.m_pOptionTree = nullptr;
                  }));
        ExpectSameDefinition(original, dialog);
    }
    EXPECT_EQ(stored.bytes, ReadBytes(stored.folder / L"clike.syn"));
}

// Each row makes OK fail and names the exact message. A refusal must leave three things alone: the
// open dialog, the definition in memory and the files on disk.
TEST(SyntaxDialog, RefusesBadEntriesWithAMessageAndKeepsTheDialogOpen)
{
    StoredDefinition stored;
    // Target of the row that types "Other": with .syn added it becomes "Other.syn", which Windows
    // treats as the same name as other.syn, so the collision is found in spite of the letter case.
    ASSERT_TRUE(WriteBytes(stored.folder / L"other.syn", stored.bytes));
    // Hidden below, which is the state RemoveFile(FALSE) leaves a definition in. Such a file still
    // occupies its name and must not be overwritten.
    ASSERT_TRUE(WriteBytes(stored.folder / L"gone.syn", stored.bytes));
    ::SetFileAttributesW(stored.folder / L"gone.syn", FILE_ATTRIBUTE_HIDDEN);
    struct Case
    {
        const char* name;
        std::function<void(Dialog&)> type;
        const wchar_t* message;
    };
    // Some rows break two rules at once to pin the order of the checks: with file name and
    // description both empty the message is about the file name, and with description and
    // extensions both empty it is about the description. The length rows go one past the limit, 9
    // bytes against 8 and 129 against 128.
    const Case cases[] = {
        {"no file", [](Dialog& d) { Type(d.m_pItemFile, L""); Type(d.m_pItemDescription, L""); },
         L"Syntax Definition File hasn't been typed."},
        {"no description", [](Dialog& d) { Type(d.m_pItemDescription, L""); Type(d.m_pItemExtensions, L""); },
         L"Language Description hasn't been typed."},
        {"no extensions", [](Dialog& d) { Type(d.m_pItemExtensions, L""); Type(d.m_pItemBlockCommentStart, L""); },
         L"Extensions haven't been typed."},
        {"end without start", [](Dialog& d) { Type(d.m_pItemBlockCommentStart, L""); },
         L"Beginning comment string was not specified."},
        {"start without end", [](Dialog& d) { Type(d.m_pItemBlockCommentEnd, L""); Type(d.m_pItemAltBlockCommentEnd, L"]"); },
         L"Ending comment string was not specified."},
        {"alternative end without start", [](Dialog& d) { Type(d.m_pItemAltBlockCommentEnd, L"]"); },
         L"Alternative beginning comment string was not specified."},
        {"alternative start without end", [](Dialog& d) { Type(d.m_pItemAltBlockCommentStart, L"["); },
         L"Alternative ending comment string was not specified."},
        {"a folder", [](Dialog& d) { Type(d.m_pItemFile, L"sub\\x"); },
         L"The syntax definition file must be a plain file name: no folder, no wildcard and no device name."},
        {"..", [](Dialog& d) { Type(d.m_pItemFile, L".."); },
         L"The syntax definition file must be a plain file name: no folder, no wildcard and no device name."},
        {"CON", [](Dialog& d) { Type(d.m_pItemFile, L"CON"); },
         L"The syntax definition file must be a plain file name: no folder, no wildcard and no device name."},
        {"con.txt", [](Dialog& d) { Type(d.m_pItemFile, L"con.txt"); },
         L"The syntax definition file must be a plain file name: no folder, no wildcard and no device name."},
        {"a wildcard", [](Dialog& d) { Type(d.m_pItemFile, L"*"); },
         L"The syntax definition file must be a plain file name: no folder, no wildcard and no device name."},
        {"another definition's file", [](Dialog& d) { Type(d.m_pItemFile, L"Other"); },
         L"The syntax definition file already exists."},
        {"a removed definition's hidden file", [](Dialog& d) { Type(d.m_pItemFile, L"gone.syn"); },
         L"The syntax definition file already exists."},
        {"a 9-byte delimiter", [](Dialog& d) { Type(d.m_pItemLineComment, L"123456789"); },
         L"Single Line Comment is too long: a syntax definition file holds at most 8 bytes of it."},
        {"a 129-byte description", [](Dialog& d) { Type(d.m_pItemDescription, CString(L'd', 129)); },
         L"Description is too long: a syntax definition file holds at most 128 bytes of it."},
        {"a text the code page lacks", [](Dialog& d) { Type(d.m_pItemDescription, L"C \x4E2D"); },
         L"Description holds a character that a syntax definition file cannot store."},
        {"a keyword the code page lacks", [](Dialog& d) { Type(d.m_pItemKeywords[1], L"ok\r\n\x4E2D\r\n"); },
         L"Keywords (group 2) holds a character that a syntax definition file cannot store."},
    };
    CSyntaxColoring original;
    ASSERT_TRUE(original.LoadFromFile(L"clike.syn"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so its list of prompts starts empty and the count below belongs
        // to this row alone.
        qvtest::AnsweringApp app;
        Dialog dialog;
        ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
        // Runs while the message is up. The dialog stays open after the refusal, so Cancel is
        // posted here; without it DoModal would keep waiting for input.
        app.onPrompt = [&dialog](const CString&) {
            EXPECT_TRUE(::IsWindow(dialog)); // still open
            qvtest::PostCommand(dialog, IDCANCEL);
            return IDOK;
        };
        EXPECT_EQ(IDCANCEL, RunDialog(dialog, c.type));
        // Exactly one prompt, even in the rows with two faults: checking stops at the first.
        ASSERT_EQ(1u, app.prompts.size());
        EXPECT_EQ(c.message, app.prompts[0]);
        ExpectSameDefinition(original, dialog);
    }
    EXPECT_EQ(stored.bytes, ReadBytes(stored.folder / L"clike.syn"));
    // The rejected name must not have touched the file that already owns it.
    EXPECT_EQ(stored.bytes, ReadBytes(stored.folder / L"other.syn"));
}

TEST(SyntaxDialog, ARenameLeavesOnlyTheNewFileAndAFailedSaveKeepsTheOld)
{
    qvtest::AnsweringApp app;
    StoredDefinition stored;
    Dialog dialog;
    ASSERT_TRUE(dialog.LoadFromFile(L"clike.syn"));
    // "renamed" becomes "renamed.syn". The old file goes with the save that follows, so the
    // listing below must hold the new name alone.
    EXPECT_EQ(IDOK, RunDialog(dialog, [](Dialog& d) { Type(d.m_pItemFile, L"renamed"); }));
    ASSERT_TRUE(dialog.WriteToFile());
    EXPECT_EQ(std::vector<CString>{L"renamed.syn"}, FilesIn(stored.folder.Path()));
    // Only the letter case changed: the file stays.
    EXPECT_EQ(IDOK, RunDialog(dialog, [](Dialog& d) { Type(d.m_pItemFile, L"Renamed.syn"); }));
    ASSERT_TRUE(dialog.WriteToFile());
    // On Windows both spellings name one file, so removing the old name after the save would
    // delete the file just written. The count shows that it survived.
    EXPECT_EQ(1u, FilesIn(stored.folder.Path()).size());

    const CString path = stored.folder / L"Renamed.syn";
    const std::string before = ReadBytes(path);
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(IDOK, RunDialog(dialog, [](Dialog& d) { Type(d.m_pItemDescription, L"Other words"); }));
    // WriteToFile only returns its failure, while SaveToFile also shows it to the user, which is
    // why one prompt is expected. The read-only attribute makes the write fail although the dialog
    // accepted the entry.
    dialog.SaveToFile();
    EXPECT_EQ(1u, app.prompts.size()); // the file error
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ(1u, FilesIn(stored.folder.Path()).size());
}
