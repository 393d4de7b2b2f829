// The dialog side of a syntax definition: "Programming Language Configuration" shows every
// field in an option tree and, on OK, checks the entries and writes them into the fields.

#include "editor/syntax/SyntaxColoring.h"

#include "controls/OptionTree.h"
#include "controls/OptionTreeItems.h"
#include "core/DpiScaler.h"
#include "core/FileUtil.h"
#include "editor/syntax/SyntaxFileHeader.h"
#include "editor/syntax/SyntaxFolder.h"
#include "framework/dialogs/DataExchange.h"
#include "res/resource.h"

namespace
{
// The combo box holds "anywhere" at index 0 and column n at index n, so a list index is the stored
// column itself and needs no conversion either way.
constexpr int kLastCommentColumn = 50;

// An item that is missing or whose editor has no window reads as empty text, so SaveItems treats
// it like a blank entry.
CString ItemText(COptionTreeItemEdit* pItem)
{
    CString text;
    if (pItem && pItem->m_hWnd)
        pItem->GetWindowText(text);
    return text;
}

// The bytes a text takes in a definition file, or -1 when the thread's code page lacks one
// of its characters (it would be stored as another character).
int StoredLength(const CString& text)
{
    const CStringA bytes = AfxWideToCodePage(text.GetString(), text.GetLength(), CP_THREAD_ACP);
    const CString back = AfxCodePageToWide(bytes.GetString(), bytes.GetLength(), CP_THREAD_ACP);
    // The count is in bytes, not characters: in a double-byte code page a text of 3 characters can
    // take 6 bytes, and the header fields are measured in bytes.
    return back == text ? bytes.GetLength() : -1;
}

// The lines of a keyword box as the user typed them: whole, empty ones left out.
std::vector<CString> KeywordLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    const int length = text.GetLength();
    // Each pass takes one line and starts the next one past its break, with CR LF counted as one
    // break. For "if", CR LF, CR LF, "for" (length 9) start goes 0, 4, 6, 10: the pass at 4 finds
    // an empty line and adds nothing, and 10 ends the loop. Empty text takes one pass and gives no
    // lines.
    while (start <= length)
    {
        int end = start;
        while (end < length && text[end] != L'\r' && text[end] != L'\n')
            ++end;
        if (end > start)
            lines.push_back(text.Mid(start, end - start));
        if (end < length && text[end] == L'\r' && end + 1 < length && text[end + 1] == L'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Fail must not return, as the attribute promises. SaveItems relies on it: code after a check can
// assume that the check passed, without a return of its own.
[[noreturn]] void Refuse(CDataExchange* pDX, UINT nMessage)
{
    LocMessageBox(nMessage, MB_OK);
    pDX->Fail();
}
}

BEGIN_MESSAGE_MAP(CSyntaxColoring, CLocDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CSyntaxColoring::OnInitDialog()
{
    // The base call comes first because the exchange it starts attaches the two buttons, which get
    // their icons next.
    CLocDialog::OnInitDialog();
    m_btnOK.SetIconByIndex(0);
    m_btnCancel.SetIconByIndex(1);

    RECT frame = {};
    // The frame control only marks the place for the tree. Its rectangle comes in screen
    // coordinates and is turned into the dialog's client coordinates, as a child window needs; the
    // count 2 treats the RECT as two points.
    if (HWND hFrame = ::GetDlgItem(m_hWnd, IDC_SYNTAX_TREE_FRAME))
    {
        ::GetWindowRect(hFrame, &frame);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    }
    m_pOptionTree = new COptionTree;
    if (!m_pOptionTree->Create(WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, frame, this, ShadeMargin | ShadeCategories,
                               0))
    {
        // The pointer must go back to null here, because DoDataExchange and OnOK test it to learn
        // whether there is a tree to read.
        delete m_pOptionTree;
        m_pOptionTree = nullptr;
        return FALSE;
    }
    m_pOptionTree->SetNotifyWindow(1, this);
    m_pOptionTree->SetColumn(CDpiScaler(m_hWnd).Scale(250, FALSE));
    // The items must exist before UpdateData(FALSE), which reaches LoadItems through
    // DoDataExchange; LoadItems uses several item pointers without a null test.
    BuildTree();
    UpdateData(FALSE);
    return TRUE;
}

// Creates the items and keeps pointers to those that LoadItems and SaveItems use. Each item is
// inserted into the tree before its caption and editor are set. OnDestroy deletes the tree and no
// single item, so the pointers kept here are for access only.
void CSyntaxColoring::BuildTree()
{
    COptionTree& tree = *m_pOptionTree;
    auto group = [&tree](UINT caption) {
        auto* item = new COptionTreeItem;
        tree.InsertItem(item);
        item->SetCaption(LoadStringById(caption));
        return item;
    };
    auto edit = [&tree](COptionTreeItem* parent, UINT caption, UINT options = 0, DWORD styles = 0) {
        auto* item = new COptionTreeItemEdit;
        tree.InsertItem(item, parent);
        item->SetCaption(LoadStringById(caption));
        // The item is returned even when its editor could not be created; this is why the code
        // that reads or fills it tests m_hWnd first.
        if (item->CreateEditor(options, styles))
            item->SetLimitText(0); // any block loads and takes typing
        return item;
    };
    auto check = [&tree](COptionTreeItem* parent, UINT caption) {
        auto* item = new COptionTreeItemCheckBox;
        tree.InsertItem(item, parent);
        item->SetCaption(LoadStringById(caption));
        item->CreateCheckEditor(FALSE, CheckShowBox);
        return item;
    };

    COptionTreeItem* general = group(IDS_SYNTAX_GROUP_GENERAL);
    m_pItemFile = edit(general, IDS_SYNTAX_FILE);
    m_pItemDescription = edit(general, IDS_SYNTAX_DESCRIPTION);
    m_pItemExtensions = edit(general, IDS_SYNTAX_EXTENSIONS);
    // Runs while the general group is the only one in the tree, so this call does not reach the
    // groups inserted below.
    tree.ExpandAll();

    COptionTreeItem* comments = group(IDS_SYNTAX_GROUP_COMMENTS);
    m_pItemLineComment = edit(comments, IDS_SYNTAX_LINE_COMMENT);
    m_pItemAltLineComment = edit(comments, IDS_SYNTAX_ALT_LINE_COMMENT);
    m_pItemCommentColumn = new COptionTreeItemComboBox;
    tree.InsertItem(m_pItemCommentColumn, comments);
    m_pItemCommentColumn->SetCaption(LoadStringById(IDS_SYNTAX_COMMENT_COLUMN));
    // A drop-down list takes no typed text, so a choice is always an index. The style has no
    // CBS_SORT: sorting would put "10" before "2" and break the match of index and column.
    if (m_pItemCommentColumn->CreateComboEditor(CBS_DROPDOWNLIST))
    {
        m_pItemCommentColumn->AddString(LoadStringById(IDS_SYNTAX_ANYWHERE));
        for (int column = 1; column <= kLastCommentColumn; ++column)
        {
            CString text;
            text.Format(L"%d", column);
            m_pItemCommentColumn->AddString(text);
        }
    }
    m_pItemBlockCommentStart = edit(comments, IDS_SYNTAX_BLOCK_START);
    m_pItemBlockCommentEnd = edit(comments, IDS_SYNTAX_BLOCK_END);
    m_pItemAltBlockCommentStart = edit(comments, IDS_SYNTAX_ALT_BLOCK_START);
    m_pItemAltBlockCommentEnd = edit(comments, IDS_SYNTAX_ALT_BLOCK_END);

    COptionTreeItem* keywords = group(IDS_SYNTAX_GROUP_KEYWORDS);
    m_pItemPreprocessor = edit(keywords, IDS_SYNTAX_PREPROCESSOR);
    // ES_WANTRETURN lets Enter start a new line in the keyword box; without it Enter would press
    // the dialog's default button.
    const DWORD multiLine = ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    m_pItemKeywords[0] = edit(keywords, IDS_SYNTAX_KEYWORDS_1, EditMultiLine, multiLine);
    m_pItemKeywords[1] = edit(keywords, IDS_SYNTAX_KEYWORDS_2, EditMultiLine, multiLine);
    m_pItemMatchCase = check(keywords, IDS_SYNTAX_MATCH_CASE);
    m_pItemRegExp = check(keywords, IDS_SYNTAX_USE_REGEXP);
    auto* blank = new COptionTreeItemStatic;
    tree.InsertItem(blank, keywords);
    blank->CreateTextDisplay(0);
}

void CSyntaxColoring::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    // An exchange can come while there is no tree, as during the base class's part of
    // OnInitDialog. Then only the buttons are attached and no field is read or written.
    if (!m_pOptionTree || !m_pOptionTree->m_hWnd)
        return;
    if (pDX->m_bSaveAndValidate)
        SaveItems(pDX);
    else
        LoadItems();
}

void CSyntaxColoring::LoadItems()
{
    auto put = [](COptionTreeItemEdit* item, const CString& text) {
        if (item && item->m_hWnd)
            item->SetWindowText(text);
    };
    put(m_pItemFile, m_strFileName);
    put(m_pItemDescription, m_strDescription);
    put(m_pItemExtensions, m_strExtensions);
    put(m_pItemLineComment, m_strLineComment);
    put(m_pItemAltLineComment, m_strAltLineComment);
    put(m_pItemBlockCommentStart, m_strBlockCommentStart);
    put(m_pItemBlockCommentEnd, m_strBlockCommentEnd);
    put(m_pItemAltBlockCommentStart, m_strAltBlockCommentStart);
    put(m_pItemAltBlockCommentEnd, m_strAltBlockCommentEnd);
    put(m_pItemPreprocessor, m_strPreprocessor);
    m_pItemMatchCase->SetCheck(m_bMatchCase);
    m_pItemRegExp->SetCheck(m_bRegExp);
    // A stored column outside 0 to 50, say 72, selects nothing. SaveItems then gets -1 from
    // GetCurSel and leaves the 72 in place unless the user picks an entry.
    if (m_pItemCommentColumn->m_hWnd)
        m_pItemCommentColumn->SetCurSel(m_nCommentColumn >= 0 && m_nCommentColumn <= kLastCommentColumn ? m_nCommentColumn
                                                                                                          : -1);
    for (int group = 0; group < 2; ++group)
    {
        CString block;
        // One keyword per line, the form that KeywordLines splits again.
        for (const CString& keyword : m_aKeywords[group])
            block += keyword + L"\r\n";
        put(m_pItemKeywords[group], block);
        // Filling the box is not an edit. With the flag cleared, GetModify in SaveItems tells
        // whether the user changed the text since.
        if (m_pItemKeywords[group]->m_hWnd)
            m_pItemKeywords[group]->SetModify(FALSE);
    }
}

// Works in two stages: every check runs on local copies first, and the fields are assigned only
// after the last one has passed. A refusal leaves through Fail, so it cannot leave the definition
// half changed. A new check belongs before the first assignment.
void CSyntaxColoring::SaveItems(CDataExchange* pDX)
{
    const CString file = ItemText(m_pItemFile);
    const CString description = ItemText(m_pItemDescription);
    CString extensions = ItemText(m_pItemExtensions);
    const CString blockStart = ItemText(m_pItemBlockCommentStart);
    const CString blockEnd = ItemText(m_pItemBlockCommentEnd);
    const CString altBlockStart = ItemText(m_pItemAltBlockCommentStart);
    const CString altBlockEnd = ItemText(m_pItemAltBlockCommentEnd);
    if (file.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_FILE);
    if (description.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_DESCRIPTION);
    if (extensions.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_EXTENSIONS);
    // The delimiters of a block comment go in pairs: both blank means no such comment, while one
    // without the other is refused. The alternative pair follows the same rule.
    if (blockStart.IsEmpty() && !blockEnd.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_BLOCK_START);
    if (!blockStart.IsEmpty() && blockEnd.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_BLOCK_END);
    if (altBlockStart.IsEmpty() && !altBlockEnd.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_ALT_BLOCK_START);
    if (!altBlockStart.IsEmpty() && altBlockEnd.IsEmpty())
        Refuse(pDX, IDS_SYNTAX_NO_ALT_BLOCK_END);

    // The File entry decides where the definition is written: a plain name in the syntax
    // folder that is no other definition's (nor a removed one's hidden file). ".." stays
    // refused even where the extension would make a name of it.
    CString fileName = file;
    // "cpp" becomes "cpp.syn" and "cpp.txt" becomes "cpp.txt.syn", while "CPP.SYN" stays as typed.
    if (GetPathExtension(fileName).CompareNoCase(L"syn") != 0)
        fileName += L".syn";
    if (!IsPlainFileName(fileName) || fileName.Find(L"..") >= 0)
        Refuse(pDX, IDS_SYNTAX_BAD_FILE_NAME);
    // Keeping the stored name, in whatever letter case, skips the test, since the file found would
    // be the definition's own. A new definition has an empty stored name, so any existing file of
    // that name refuses it.
    if (fileName.CompareNoCase(m_strStoredFileName) != 0 &&
        ::GetFileAttributesW(GetSyntaxFolder() + L"\\" + fileName) != INVALID_FILE_ATTRIBUTES)
        Refuse(pDX, IDS_SYNTAX_FILE_EXISTS);
    // Done before the fields are measured, so "c, cpp, h" counts and is stored as the 7 characters
    // "c,cpp,h".
    extensions.Remove(L' ');

    // Only what the file gives back is accepted: each text within its field, in characters
    // of the thread's code page.
    struct Field
    {
        COptionTreeItemEdit* item;
        CString text;
        int width;
    };
    // Serves only to name the members inside sizeof, which does not evaluate its operand, so the
    // null pointer is never followed.
    const SyntaxFileHeader* header = nullptr;
    // The order matters: entries 2, 3 and 8 are read by position further down, for the two line
    // comments and the preprocessor marker. An entry added in between must move those indices too.
    const Field fields[] = {
        {m_pItemDescription, description, static_cast<int>(sizeof(header->szDescription))},
        {m_pItemExtensions, extensions, static_cast<int>(sizeof(header->szExtensions))},
        {m_pItemLineComment, ItemText(m_pItemLineComment), static_cast<int>(sizeof(header->szLineComment))},
        {m_pItemAltLineComment, ItemText(m_pItemAltLineComment), static_cast<int>(sizeof(header->szAltLineComment))},
        {m_pItemBlockCommentStart, blockStart, static_cast<int>(sizeof(header->szBlockCommentStart))},
        {m_pItemBlockCommentEnd, blockEnd, static_cast<int>(sizeof(header->szBlockCommentEnd))},
        {m_pItemAltBlockCommentStart, altBlockStart, static_cast<int>(sizeof(header->szAltBlockCommentStart))},
        {m_pItemAltBlockCommentEnd, altBlockEnd, static_cast<int>(sizeof(header->szAltBlockCommentEnd))},
        {m_pItemPreprocessor, ItemText(m_pItemPreprocessor), static_cast<int>(sizeof(header->szPreprocessor))},
    };
    // Stops at the first entry that cannot be kept. A text exactly as long as its field passes;
    // one byte more is refused.
    for (const Field& field : fields)
    {
        const int length = StoredLength(field.text);
        CLocString message;
        if (length < 0)
            message.Format(IDS_SYNTAX_CANNOT_STORE, field.item->GetCaption().GetString());
        else if (length > field.width)
            message.Format(IDS_SYNTAX_TOO_LONG, field.item->GetCaption().GetString(), field.width);
        else
            continue;
        LocMessageBoxString(message, MB_OK);
        pDX->Fail();
    }
    std::vector<CString> keywordLines[2];
    bool changed[2] = {};
    for (int group = 0; group < 2; ++group)
    {
        // A box the user did not touch is neither read nor checked, and its group keeps the list
        // it has. Changed lines wait in keywordLines, so a bad keyword in group 2 also leaves
        // group 1 as it was.
        changed[group] = m_pItemKeywords[group]->m_hWnd && m_pItemKeywords[group]->GetModify();
        if (!changed[group])
            continue;
        keywordLines[group] = KeywordLines(ItemText(m_pItemKeywords[group]));
        for (const CString& keyword : keywordLines[group])
            if (StoredLength(keyword) < 0)
            {
                CLocString message;
                message.Format(IDS_SYNTAX_CANNOT_STORE, m_pItemKeywords[group]->GetCaption().GetString());
                LocMessageBoxString(message, MB_OK);
                pDX->Fail();
            }
    }

    // No refusal can come from here on. m_strStoredFileName keeps the earlier name, by which a
    // save can tell that the definition was renamed.
    m_strFileName = fileName;
    m_strDescription = description;
    m_strExtensions = extensions;
    m_strLineComment = fields[2].text;
    m_strAltLineComment = fields[3].text;
    m_strBlockCommentStart = blockStart;
    m_strBlockCommentEnd = blockEnd;
    m_strAltBlockCommentStart = altBlockStart;
    m_strAltBlockCommentEnd = altBlockEnd;
    m_strPreprocessor = fields[8].text;
    m_bMatchCase = m_pItemMatchCase->GetCheck();
    m_bRegExp = m_pItemRegExp->GetCheck();
    // Nothing chosen (a stored column outside the list) keeps the stored column.
    const int column = m_pItemCommentColumn->m_hWnd ? m_pItemCommentColumn->GetCurSel() : -1;
    if (column >= 0)
        m_nCommentColumn = static_cast<short>(column);
    // The move replaces a group's list, and the keyword index built over the old one no longer
    // fits; RebuildDerivedData has to follow these assignments.
    for (int group = 0; group < 2; ++group)
        if (changed[group])
            m_aKeywords[group] = std::move(keywordLines[group]);
    // Views keep painting with this definition: its word characters and patterns follow now.
    RebuildDerivedData();
}

void CSyntaxColoring::OnOK()
{
    // Without its tree the dialog has nothing to read: the definition stays as it was.
    if (!m_pOptionTree)
    {
        // Ends with IDCANCEL so that the caller of DoModal does not take the unchanged definition
        // for an edited one.
        EndDialog(IDCANCEL);
        return;
    }
    // The base class starts the saving exchange, which leads to SaveItems; when an entry is
    // refused, the dialog stays open.
    CLocDialog::OnOK();
}

// The definition outlives its window and can be shown again, so no pointer into the deleted tree
// may remain. The tree goes while the dialog's child windows still exist, as WM_DESTROY reaches a
// parent before its children are destroyed.
void CSyntaxColoring::OnDestroy()
{
    delete m_pOptionTree;
    m_pOptionTree = nullptr;
    m_pItemFile = m_pItemDescription = m_pItemExtensions = nullptr;
    m_pItemLineComment = m_pItemAltLineComment = nullptr;
    m_pItemCommentColumn = nullptr;
    m_pItemBlockCommentStart = m_pItemBlockCommentEnd = nullptr;
    m_pItemAltBlockCommentStart = m_pItemAltBlockCommentEnd = nullptr;
    m_pItemPreprocessor = nullptr;
    m_pItemKeywords[0] = m_pItemKeywords[1] = nullptr;
    m_pItemMatchCase = m_pItemRegExp = nullptr;
    CLocDialog::OnDestroy();
}
