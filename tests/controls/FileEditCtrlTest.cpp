// The file edit control's names: parsing (separators, folders, wildcards, names relative to
// the first, shortcuts, long names), its options, and the data exchange and validation.
#include "FileEditTestSupport.h"

#include "controls/FECFileDialog.h"

#include "framework/dialogs/DataExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using fectest::FileEditHost;

namespace
{
// Orders names by plain character value. Wildcard matches come in whatever order the file system
// lists them, so a test sorts both the expected and the actual list before comparing.
std::vector<CString> Sorted(std::vector<CString> names)
{
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return wcscmp(a, b) < 0; });
    return names;
}
}

TEST(FileEditCtrl, ParsesTheTextIntoAbsoluteNames)
{
    FileEditHost host;
    const CString d = host.Folder();
    ::CreateDirectoryW(d + L"\\sub", nullptr);
    // 3 + 296 = 299 characters, which is beyond MAX_PATH (260).
    const CString longFolder = L"C:\\" + CString(L'f', 296);
    struct Case
    {
        DWORD options;
        CString text;
        std::vector<CString> names;
    };
    // The first two rows use the same text: with FEC_MULTIPLE, "b.txt" takes the folder of a.txt
    // and becomes a second name, while without it parsing stops after a.txt. Empty entries between
    // separators never count as names, so " ; ;" gives an empty list.
    const Case cases[] = {
        {FEC_FILE | FEC_MULTIPLE, d + L"\\a.txt; b.txt", {d + L"\\a.txt", d + L"\\b.txt"}},
        {FEC_FILE, d + L"\\a.txt; b.txt", {d + L"\\a.txt"}},
        // Blanks and separators around a single name.
        {FEC_FILE, L" ;; " + d + L"\\x.txt ; ", {d + L"\\x.txt"}},
        {FEC_FILE | FEC_MULTIPLE, L" ;; " + d + L"\\x.txt ; ", {d + L"\\x.txt"}},
        // Later names are relative to the first one's folder, unless absolute.
        {FEC_FILE | FEC_MULTIPLE, d + L"\\a.txt;sub\\c.txt ;;Q:\\z.txt", {d + L"\\a.txt", d + L"\\sub\\c.txt", L"Q:\\z.txt"}},
        {FEC_FOLDER, d + L"\\sub\\", {d + L"\\sub"}},
        {FEC_FOLDER | FEC_TRAILINGSLASH, d + L"\\sub\\", {d + L"\\sub\\"}},
        {FEC_FOLDER | FEC_TRAILINGSLASH, d + L"\\sub", {d + L"\\sub\\"}},
        {FEC_FOLDER, L"C:\\", {L"C:\\"}},
        // Only the first name counts in folder mode.
        {FEC_FOLDER, d + L"; C:\\", {d}},
        // A folder longer than the classic path limit stays whole.
        {FEC_FOLDER, longFolder, {longFolder}},
        {FEC_FILE, L"", {}},
        {FEC_FILE | FEC_MULTIPLE, L" ; ;", {}},
        // Without the wildcard option "*" and "?" are part of the name.
        {FEC_FILE | FEC_MULTIPLE, d + L"\\a*.txt; b?.txt", {d + L"\\a*.txt", d + L"\\b?.txt"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " text " << c.text);
        // One control serves all rows, so the options must be set anew for each, and nothing of
        // the previous row's names may show up in the next result.
        ASSERT_TRUE(host.edit.SetOptions(c.options));
        host.edit.SetWindowText(c.text);
        EXPECT_EQ(c.names, host.Names());
    }
}

TEST(FileEditCtrl, WildcardsExpandToTheFilesOfOneFolderOnlyWhenAsked)
{
    FileEditHost host;
    const CString d = host.Folder();
    ::CreateDirectoryW(d + L"\\w", nullptr);
    qvtest::WriteBytes(d + L"\\w\\a.txt", "a");
    qvtest::WriteBytes(d + L"\\w\\b.txt", "b");
    qvtest::WriteBytes(d + L"\\w\\c.log", "c");
    ::CreateDirectoryW(d + L"\\w\\x.txt", nullptr); // a folder that matches: left out
    ::CreateDirectoryW(d + L"\\w\\deeper", nullptr);
    qvtest::WriteBytes(d + L"\\w\\deeper\\d.txt", "d"); // never searched

    ASSERT_TRUE(host.edit.SetOptions(FEC_FILE | FEC_MULTIPLE | FEC_WILDCARDS));
    // The pattern has no folder of its own, so it is searched in the folder of the first name, w.
    // There it matches a.txt and b.txt; the folder x.txt and the file in "deeper" must stay out,
    // which leaves three names in all.
    host.edit.SetWindowText(d + L"\\w\\c.log; *.txt");
    EXPECT_EQ(Sorted({d + L"\\w\\c.log", d + L"\\w\\a.txt", d + L"\\w\\b.txt"}), Sorted(host.Names()));

    // A pattern without a match gives no name at all; the pattern itself must not come back as a
    // file name.
    host.edit.SetWindowText(d + L"\\w\\*.none");
    EXPECT_TRUE(host.Names().empty());

    // One name only: the first match.
    ASSERT_TRUE(host.edit.SetOptions(FEC_FILE | FEC_WILDCARDS));
    host.edit.SetWindowText(d + L"\\w\\*.txt");
    const std::vector<CString> first = host.Names();
    ASSERT_EQ(1u, first.size());
    // Either file is accepted because the listing order is not fixed; what counts is that exactly
    // one comes back.
    EXPECT_TRUE(first[0] == d + L"\\w\\a.txt" || first[0] == d + L"\\w\\b.txt") << first[0];
}

TEST(FileEditCtrl, ShortcutsGiveTheirStoredTargetUnlessTurnedOff)
{
    FileEditHost host;
    const CString d = host.Folder();
    qvtest::WriteBytes(d + L"\\target.txt", "t");
    ASSERT_TRUE(fectest::MakeShortcut(d + L"\\t.lnk", d + L"\\target.txt"));
    ASSERT_TRUE(fectest::MakeShortcutWithoutPath(d + L"\\nowhere.lnk"));

    ASSERT_TRUE(host.edit.SetOptions(FEC_FILE | FEC_MULTIPLE));
    // The second name differs from the first only in case and is relative, so it must resolve to
    // the same shortcut. Its target is listed twice, as duplicates are kept. A shortcut that
    // stores no path has nothing to give, so nowhere.lnk stays as its own name.
    host.edit.SetWindowText(d + L"\\t.lnk; T.LNK; nowhere.lnk");
    EXPECT_EQ(std::vector<CString>({d + L"\\target.txt", d + L"\\target.txt", d + L"\\nowhere.lnk"}), host.Names());

    ASSERT_TRUE(host.edit.SetOptions(FEC_FILE | FEC_MULTIPLE | FEC_NODEREFERENCELINKS));
    host.edit.SetWindowText(d + L"\\t.lnk");
    EXPECT_EQ(std::vector<CString>({d + L"\\t.lnk"}), host.Names());
}

TEST(FileEditCtrl, OptionsNeedExactlyOneModeAndKeepTheDialogKindOnceMade)
{
    FileEditHost host;
    CFileEditCtrl& edit = host.edit;
    // FEC_FILE and FEC_FOLDER exclude each other and one of them is required: both together, a
    // modifier alone and 0 are all refused.
    EXPECT_FALSE(edit.SetOptions(FEC_FILE | FEC_FOLDER));
    EXPECT_FALSE(edit.SetOptions(FEC_MULTIPLE));
    EXPECT_FALSE(edit.SetOptions(0));

    ASSERT_TRUE(edit.SetOptions(FEC_FILE));
    ASSERT_NE(nullptr, edit.GetFileDialog());
    EXPECT_TRUE(edit.GetFileDialog()->IsOpenDialog());
    // The dialog was already made as an Open dialog, and adding FEC_SAVEAS does not replace it, so
    // it must not gain the overwrite prompt either. Multiple selection is only a flag and does
    // reach the existing dialog.
    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_SAVEAS | FEC_MULTIPLE | FEC_NODEREFERENCELINKS));
    EXPECT_TRUE(edit.GetFileDialog()->IsOpenDialog());
    EXPECT_EQ(0u, edit.GetFileDialog()->m_ofn.Flags & OFN_OVERWRITEPROMPT);
    EXPECT_NE(0u, edit.GetFileDialog()->m_ofn.Flags & OFN_ALLOWMULTISELECT);
    // The dialog's own flags report multiple selection and shortcut handling.
    edit.GetFileDialog()->m_ofn.Flags &= ~static_cast<DWORD>(OFN_ALLOWMULTISELECT);
    // FEC_MULTIPLE is gone because its dialog flag was cleared just above. FEC_SAVEAS is still
    // reported although the dialog remains an Open dialog.
    EXPECT_EQ(FEC_FILE | FEC_SAVEAS | FEC_NODEREFERENCELINKS, edit.GetOptions());

    // Folder mode drops the file dialog. The next switch to file mode therefore makes a new one,
    // and this time FEC_SAVEAS decides its kind.
    ASSERT_TRUE(edit.SetOptions(FEC_FOLDER));
    EXPECT_EQ(nullptr, edit.GetFileDialog());
    ASSERT_TRUE(edit.SetOptions(FEC_FILE | FEC_SAVEAS));
    ASSERT_NE(nullptr, edit.GetFileDialog());
    EXPECT_FALSE(edit.GetFileDialog()->IsOpenDialog());
    EXPECT_NE(0u, edit.GetFileDialog()->m_ofn.Flags & OFN_OVERWRITEPROMPT);

    // A position that did not come from GetFirstNamePos must be refused with an exception, not
    // used as an index or a pointer.
    POSITION pos = reinterpret_cast<POSITION>(INT_PTR{5});
    EXPECT_THROW(edit.GetNextName(pos), CInvalidArgException);
}

TEST(FileEditCtrl, ValidationReportsTheFirstBadNameAndSelectsTheText)
{
    FileEditHost host;
    const CString d = host.Folder();
    ::CreateDirectoryW(d + L"\\sub", nullptr);
    qvtest::WriteBytes(d + L"\\a.txt", "a");
    struct Case
    {
        DWORD options;
        CString text;
        CString prompt; // empty: the names are fine
    };
    // In the row with gone.txt and sub, both later names are bad, but only gone.txt is reported
    // because checking stops at the first failure. The last row shows that naming one file twice
    // is no error.
    const Case cases[] = {
        {FEC_FOLDER, L"", L"Enter an existing folder."},
        {FEC_FILE, L"  ", L"Enter an existing file."},
        {FEC_FOLDER, d + L"\\missing", L"\"" + d + L"\\missing\" does not exist."},
        {FEC_FOLDER, d + L"\\a.txt", L"\"" + d + L"\\a.txt\" is not a folder."},
        {FEC_FILE, d + L"\\sub", L"\"" + d + L"\\sub\" is not a file."},
        {FEC_FILE | FEC_MULTIPLE, d + L"\\a.txt; gone.txt; sub", L"\"" + d + L"\\gone.txt\" does not exist."},
        // Without the wildcard option a pattern is a name that does not exist.
        {FEC_FILE, d + L"\\*.txt", L"\"" + d + L"\\*.txt\" does not exist."},
        // A name longer than the system takes is missing, never cut to another.
        {FEC_FOLDER, L"C:\\" + CString(L'n', 40000), L"\"C:\\" + CString(L'n', 40000) + L"\" does not exist."},
        {FEC_FOLDER | FEC_TRAILINGSLASH, d + L"\\sub", L""},
        {FEC_FILE | FEC_MULTIPLE, d + L"\\a.txt; a.txt", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "text " << c.text.Left(80));
        ASSERT_TRUE(host.edit.SetOptions(c.options));
        host.edit.SetWindowText(c.text);
        // The application object is shared by all rows, so earlier prompts must go before this
        // row's are counted.
        host.app.prompts.clear();
        // TRUE is the direction from the controls to the data, the one in which validation takes
        // place.
        CDataExchange dx(&host.dialog, TRUE);
        bool failed = false;
        try
        {
            DDV_FileEditCtrl(&dx, fectest::kEditId);
        }
        catch (CUserException&)
        {
            // A failed validation shows its prompt and then leaves by this exception, so the
            // prompt and the exception are checked against each other below.
            failed = true;
        }
        EXPECT_EQ(!c.prompt.IsEmpty(), failed);
        if (c.prompt.IsEmpty())
        {
            EXPECT_TRUE(host.app.prompts.empty());
            continue;
        }
        ASSERT_EQ(1u, host.app.prompts.size());
        EXPECT_EQ(c.prompt, host.app.prompts[0]);
        EXPECT_EQ(host.edit.m_hWnd, ::GetFocus());
        // Starting from -1 keeps untouched variables from passing as a selection; 0 up to the text
        // length means that the whole text is selected.
        int start = -1, end = -1;
        host.edit.GetSel(start, end);
        EXPECT_EQ(0, start);
        EXPECT_EQ(host.edit.GetWindowTextLength(), end);
    }
}

TEST(FileEditCtrl, TheStringExchangeMakesAnAutoDeletingControlThatGoesWithTheDialog)
{
    // With false the edit box has no CFileEditCtrl attached, so the exchange below has to make
    // one.
    FileEditHost host(false);
    const CString d = host.Folder();
    HWND item = ::GetDlgItem(host.dialog.m_hWnd, fectest::kEditId);
    ASSERT_NE(nullptr, item);

    CString value = d + L"\\a.txt";
    CDataExchange load(&host.dialog, FALSE);
    DDX_FileEditCtrl(&load, fectest::kEditId, value, FEC_FILE | FEC_MULTIPLE, L"Text (*.txt)|*.txt||");
    // The permanent map holds only objects really attached to a window, so a hit shows that the
    // exchange created a lasting control and not a temporary wrapper.
    auto* made = DYNAMIC_DOWNCAST(CFileEditCtrl, CWnd::FromHandlePermanent(item));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(FEC_FILE, made->GetOptions()); // one name only
    EXPECT_EQ(d + L"\\a.txt", made->GetWindowText());
    // Loading again uses the same control.
    DDX_FileEditCtrl(&load, fectest::kEditId, value, FEC_FILE, nullptr);
    EXPECT_EQ(made, CWnd::FromHandlePermanent(item));

    // Blanks around the name are trimmed and c.txt is ignored, since a string takes a single name:
    // the value becomes the path of b.txt.
    made->SetWindowText(L"  " + d + L"\\b.txt ; c.txt");
    CDataExchange save(&host.dialog, TRUE);
    DDX_FileEditCtrl(&save, fectest::kEditId, value, FEC_FILE, nullptr);
    EXPECT_EQ(d + L"\\b.txt", value);

    // The validation refuses a plain edit box.
    FileEditHost plain(false);
    CDataExchange check(&plain.dialog, TRUE);
    EXPECT_THROW(DDV_FileEditCtrl(&check, fectest::kEditId), CNotSupportedException);

    // Destroying the dialog destroys its edit box as well. Afterwards item serves only as a lookup
    // key, and the missing entry shows that the control made by the exchange is no longer
    // attached.
    host.dialog.DestroyWindow();
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(item));
}

TEST(FileEditCtrl, TheControlExchangeAttachesOnceAndRefusesABadOptionSet)
{
    FileEditHost host(false);
    CFileEditCtrl attached;
    CDataExchange load(&host.dialog, FALSE);
    DDX_FileEditCtrl(&load, fectest::kEditId, attached, FEC_FOLDER | FEC_TRAILINGSLASH);
    EXPECT_EQ(::GetDlgItem(host.dialog.m_hWnd, fectest::kEditId), attached.m_hWnd);
    attached.SetWindowText(L"C:\\");
    CDataExchange save(&host.dialog, TRUE);
    // The control is already attached, so this second exchange must accept it as it is. "C:\"
    // suits the check because a root keeps its backslash with or without FEC_TRAILINGSLASH.
    DDX_FileEditCtrl(&save, fectest::kEditId, attached, FEC_FOLDER);
    POSITION pos = attached.GetFirstNamePos();
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(L"C:\\", attached.GetNextName(pos));
    // GetNextName moves the position on and sets it to null after the last name, which is what
    // ends a loop over the names.
    EXPECT_EQ(nullptr, pos);
    // The control is a local declared after host and so is destroyed first; it lets go of the
    // window while the dialog still exists.
    attached.UnsubclassWindow();

    FileEditHost other(false);
    CFileEditCtrl refused;
    CDataExchange bad(&other.dialog, FALSE);
    // The set that SetOptions refuses by returning FALSE makes the exchange throw instead.
    EXPECT_THROW(DDX_FileEditCtrl(&bad, fectest::kEditId, refused, FEC_FILE | FEC_FOLDER), CNotSupportedException);
    refused.UnsubclassWindow();
}
