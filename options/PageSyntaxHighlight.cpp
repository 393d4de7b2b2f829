/*
 * Lets the user edit the syntax colours and the list of syntax definitions. The two halves differ
 * in timing: colours and switches stay in the controls until OnOK stores them, while the four list
 * commands change the host's CSyntaxList and the files on disk at once. That list owns the
 * definitions; the rows of m_list carry plain pointers to them as item data, so a row must go
 * before its definition does. Each completed list change ends in ReselectSyntax.
 */
#include "options/PageSyntaxHighlight.h"

#include "options/OptionsHost.h"
#include "options/PageTextEdit.h"

#include "controls/FileDialogEx.h"
#include "core/LocString.h"
#include "editor/EditorSettings.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxFolder.h"
#include "editor/syntax/SyntaxList.h"
#include "editor/view/TextEditView.h"
#include "framework/base/Exception.h"
#include "framework/win/WndMsgMap.h"
#include "res/OptionsAppearanceRes.h"
#include "res/SyntaxDialogRes.h"

namespace
{
// Runs parallel to kEntries: the picker at index 5 edits bracket text because IDC_SH_BRACKET_TEXT
// and STextColors::BracketText both stand at 5. Reorder or extend the two tables together, or
// colours are stored under the wrong entry.
const int kSyntaxPickerIds[CPageSyntaxHighlight::kColorCount] = {
    IDC_SH_PREPROCESSOR, IDC_SH_COMMENTS,     IDC_SH_NUMBERS,            IDC_SH_KEYWORDS1,
    IDC_SH_STRINGS,      IDC_SH_BRACKET_TEXT, IDC_SH_BRACKET_BACKGROUND, IDC_SH_KEYWORDS2,
};
// OnInitDialog takes its loop bound from this table and indexes m_buttons with it, so a fifth row
// here needs m_buttons, an array of four, to grow too.
const struct
{
    int nID;
    int nIcon;
} kSyntaxButtons[] = {{IDC_SH_ADD, 4}, {IDC_SH_IMPORT, 5}, {IDC_SH_PROPERTIES, 6}, {IDC_SH_REMOVE, 7}};

void ShowWithName(UINT nText, const CString& name)
{
    LocMessageBoxString(LoadStringById(nText) + L"\n\n" + name, MB_OK);
}

// The extensions as the list shows them: an empty item (files without an extension, as
// makefiles have) is no trailing comma on the row.
CString ShownExtensions(const CString& extensions)
{
    // "cpp,h," is shown as "cpp,h", and a lone "," as an empty text. Only the copy is trimmed; the
    // definition keeps its own string.
    CString shown = extensions;
    shown.Trim();
    shown.TrimRight(L',');
    return shown;
}

bool IsListed(const CSyntaxList& list, const CSyntaxColoring& definition)
{
    return list.FindByDescription(definition.m_strDescription) || list.FindByFileName(definition.m_strFileName);
}
}

const STextColors::Entry CPageSyntaxHighlight::kEntries[kColorCount] = {
    STextColors::Preprocessor, STextColors::Comment,     STextColors::Number,            STextColors::Keyword1,
    STextColors::String,       STextColors::BracketText, STextColors::BracketBackground, STextColors::Keyword2,
};

std::function<INT_PTR(CSyntaxColoring&)> CPageSyntaxHighlight::s_runDefinitionDialog;
std::function<BOOL(std::vector<CString>&)> CPageSyntaxHighlight::s_askImportFiles;

IMPLEMENT_DYNAMIC(CPageSyntaxHighlight, COptionsPage)

BEGIN_MESSAGE_MAP(CPageSyntaxHighlight, COptionsPage)
    ON_BN_CLICKED(IDC_SH_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SH_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_SH_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_SH_REMOVE, OnRemove)
    ON_NOTIFY(NM_DBLCLK, IDC_SH_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CPageSyntaxHighlight::CPageSyntaxHighlight() : COptionsPage(IDD_PAGE_SYNTAX, 4)
{
}

// The controls are attached before the base class runs, because LoadSettings returns without
// filling anything while m_list has no window.
BOOL CPageSyntaxHighlight::OnInitDialog()
{
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SubclassDlgItem(kSyntaxPickerIds[i], this);
    for (size_t i = 0; i < _countof(kSyntaxButtons); ++i)
    {
        m_buttons[i].SubclassDlgItem(kSyntaxButtons[i].nID, this);
        m_buttons[i].SetIconByIndex(kSyntaxButtons[i].nIcon);
    }
    m_list.SubclassDlgItem(IDC_SH_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, 0u, LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, 0u, LVCFMT_LEFT, 100);
    return COptionsPage::OnInitDialog();
}

void CPageSyntaxHighlight::LoadSettings()
{
    if (!m_hWnd || !m_list.m_hWnd)
        return;
    const STextColors colors = CPageTextEdit::ReadStoredColors(SettingsRoot());
    for (int i = 0; i < kColorCount; ++i)
        m_pickers[i].SetColor(colors[kEntries[i]]);
    CheckDlgButton(IDC_SH_HIGHLIGHT_BRACKETS, colors[STextColors::HighlightBrackets] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SH_ENABLE, colors[STextColors::SyntaxHighlighting] ? BST_CHECKED : BST_UNCHECKED);

    m_list.DeleteAllItems();
    if (CSyntaxList* list = OptionsHost().GetSyntaxList())
        for (int i = 0; i < list->GetCount(); ++i)
        {
            CSyntaxColoring* definition = list->GetAt(i);
            const int row = m_list.InsertItem(m_list.GetItemCount(), definition->m_strDescription);
            if (row < 0)
                continue;
            m_list.SetItemText(row, 1, ShownExtensions(definition->m_strExtensions));
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(definition));
        }
    SizeColumns();
    SelectRow(0);
    SetModified(FALSE);
}

std::vector<CSyntaxColoring*> CPageSyntaxHighlight::GetListedDefinitions() const
{
    std::vector<CSyntaxColoring*> definitions;
    for (int i = 0; m_list.m_hWnd && i < m_list.GetItemCount(); ++i)
        definitions.push_back(reinterpret_cast<CSyntaxColoring*>(m_list.GetItemData(i)));
    return definitions;
}

int CPageSyntaxHighlight::GetSelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Rows out of range are ignored, which lets LoadSettings ask for row 0 of an empty list and
// OnRemove for row -1.
void CPageSyntaxHighlight::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// LVSCW_AUTOSIZE fits a column to its widest row text at the time of the call, so this has to run
// again after the rows change.
void CPageSyntaxHighlight::SizeColumns()
{
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE);
}

void CPageSyntaxHighlight::SetRowTexts(int row, const CSyntaxColoring& definition)
{
    m_list.SetItemText(row, 0, definition.m_strDescription);
    m_list.SetItemText(row, 1, ShownExtensions(definition.m_strExtensions));
}

void CPageSyntaxHighlight::AddRow(CSyntaxColoring* definition)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), definition->m_strDescription);
    if (row < 0)
        return;
    m_list.SetItemText(row, 1, ShownExtensions(definition->m_strExtensions));
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(definition));
    SizeColumns();
    SelectRow(row);
}

// Runs last in each command, once the list holds its final state for that change; otherwise
// documents would choose from the old definitions. Documents of other kinds fail the cast and are
// skipped.
void CPageSyntaxHighlight::ReselectSyntax()
{
    ForEachOpenDocument([](CDocument* doc) {
        if (auto* textDoc = dynamic_cast<CTextEditDoc*>(doc))
            textDoc->SelectSyntaxColoring();
    });
}

INT_PTR CPageSyntaxHighlight::RunDefinitionDialog(CSyntaxColoring& definition)
{
    return s_runDefinitionDialog ? s_runDefinitionDialog(definition) : definition.DoModal();
}

void CPageSyntaxHighlight::OnAdd()
{
    CSyntaxList* list = OptionsHost().GetSyntaxList();
    if (!list)
        return;
    auto definition = std::make_unique<CSyntaxColoring>(this);
    if (RunDefinitionDialog(*definition) != IDOK)
        return;
    if (IsListed(*list, *definition))
    {
        LocMessageBox(IDS_SYNTAX_FILE_EXISTS, MB_OK);
        return;
    }
    // Listed only once its file is written: otherwise the next start would not know it.
    CFileException error;
    if (!definition->WriteToFile(&error))
    {
        error.ReportError();
        return;
    }
    // The raw pointer is taken before the move, which leaves definition null; the row needs it for
    // its item data.
    CSyntaxColoring* added = definition.get();
    list->Add(std::move(definition));
    AddRow(added);
    ReselectSyntax();
}

BOOL CPageSyntaxHighlight::AskImportFiles(std::vector<CString>& paths)
{
    if (s_askImportFiles)
        return s_askImportFiles(paths);
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                         LoadStringById(IDS_SYNTAX_IMPORT_FILTER), this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(dialog.GetNextPathName(pos));
    return TRUE;
}

void CPageSyntaxHighlight::ImportFile(CSyntaxList& list, const CString& path)
{
    // For C:\a\My.Lang.txt the title becomes My.Lang and fileName My.Lang.syn: only the last
    // extension goes. A path without a backslash works too, as ReverseFind gives -1 and Mid starts
    // at 0. With dot > 0 a name such as .abc is kept whole instead of becoming empty.
    CString title = path.Mid(path.ReverseFind(L'\\') + 1);
    const int dot = title.ReverseFind(L'.');
    if (dot > 0)
        title = title.Left(dot);
    const CString fileName = title + L".syn";
    const CString displayName = path.Mid(path.ReverseFind(L'\\') + 1);
    if (list.FindByFileName(fileName))
    {
        ShowWithName(IDS_SYNTAX_FILE_EXISTS, displayName);
        return;
    }
    const CString target = GetSyntaxFolder() + L"\\" + fileName;
    // Never over a file that is there (a hidden one that Remove left, say): what is there is
    // not what the user chose.
    if (!::CopyFileW(path, target, TRUE))
    {
        ShowWithName(IDS_SYNTAX_CANNOT_COPY, displayName);
        return;
    }
    // LoadFromFile is given the bare file name, so the copy has to be in the syntax folder first.
    // From here on each failure deletes target, which can only be the copy made above, because
    // CopyFileW refuses an existing file.
    auto definition = std::make_unique<CSyntaxColoring>();
    if (!definition->LoadFromFile(fileName))
    {
        ::DeleteFileW(target);
        ShowWithName(IDS_SYNTAX_FORMAT_INVALID, path);
        return;
    }
    if (IsListed(list, *definition))
    {
        ::DeleteFileW(target);
        ShowWithName(IDS_SYNTAX_FILE_EXISTS, displayName);
        return;
    }
    CSyntaxColoring* added = definition.get();
    list.Add(std::move(definition));
    AddRow(added);
    ReselectSyntax();
}

void CPageSyntaxHighlight::OnImport()
{
    CSyntaxList* list = OptionsHost().GetSyntaxList();
    std::vector<CString> paths;
    if (!list || !AskImportFiles(paths))
        return;
    // Each file is taken on its own: one that is refused is reported and the loop goes on with the
    // next.
    for (const CString& path : paths)
        ImportFile(*list, path);
}

void CPageSyntaxHighlight::OnProperties()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    auto* definition = reinterpret_cast<CSyntaxColoring*>(m_list.GetItemData(row));
    if (!definition || RunDefinitionDialog(*definition) != IDOK)
        return;
    definition->SaveToFile();
    SetRowTexts(row, *definition);
    SizeColumns();
    ReselectSyntax();
}

void CPageSyntaxHighlight::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnProperties();
    *pResult = 0;
}

void CPageSyntaxHighlight::OnRemove()
{
    const int row = GetSelectedRow();
    CSyntaxList* list = OptionsHost().GetSyntaxList();
    if (row < 0 || !list)
        return;
    // Yes and No both remove the definition; the answer only decides the flag passed to
    // CSyntaxList::Remove. Cancel, or closing the box, changes nothing.
    const int answer = LocMessageBox(IDS_SYNTAX_REMOVE_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES && answer != IDNO)
        return;
    // The pointer is read before DeleteItem discards the row's data, and the row goes before the
    // list lets go of the definition, so no row points at a removed one.
    auto* definition = reinterpret_cast<CSyntaxColoring*>(m_list.GetItemData(row));
    m_list.DeleteItem(row);
    list->Remove(definition, answer == IDYES);
    const int count = m_list.GetItemCount();
    SizeColumns();
    // The row that moved up takes the selection. Removing index 4 of five rows leaves count 4, so
    // row 3 is selected; removing the only row gives -1, which SelectRow ignores.
    SelectRow(row < count ? row : count - 1);
    ReselectSyntax();
}

void CPageSyntaxHighlight::OnOK()
{
    // The table is read now, not kept from LoadSettings, because CPageTextEdit may have written
    // its own entries in the meantime.
    STextColors colors = CPageTextEdit::ReadStoredColors(SettingsRoot());
    for (int i = 0; i < kColorCount; ++i)
        colors[kEntries[i]] = m_pickers[i].GetColor();
    colors[STextColors::HighlightBrackets] = IsTicked(IDC_SH_HIGHLIGHT_BRACKETS) ? 1 : 0;
    colors[STextColors::SyntaxHighlighting] = IsTicked(IDC_SH_ENABLE) ? 1 : 0;
    {
        CRegKeyEx key;
        if (OpenForWrite(key))
            WriteValueBytes(EditorSettings::Colors, &colors, sizeof(colors), key);
    }
    ReportWriteFailures();

    ForEachOpenDocument([&](CDocument* doc) {
        auto* textDoc = dynamic_cast<CTextEditDoc*>(doc);
        if (!textDoc)
            return;
        // Views get only this page's ten values, eight colours and two switches, so their other
        // entries stay as they are. The document chooses its definition after all its text views
        // have been given theirs.
        for (CView* view : doc->GetViews())
            if (auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view))
            {
                for (STextColors::Entry entry : kEntries)
                    textView->SetColorEntry(entry, colors[entry]);
                textView->SetColorEntry(STextColors::HighlightBrackets, colors[STextColors::HighlightBrackets]);
                textView->SetColorEntry(STextColors::SyntaxHighlighting, colors[STextColors::SyntaxHighlighting]);
            }
        textDoc->SelectSyntaxColoring();
    });
    RepaintActiveView();
    SetModified(FALSE);
}
