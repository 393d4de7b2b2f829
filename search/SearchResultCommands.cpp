// The find-results pane's commands: Show, Next and Previous, the copy commands, Include
// Lines in New Document, Select All, Clear All, the mark commands, the font, and loading
// and saving results files.
#include "search/SearchResultView.h"

#include "search/SearchResultFile.h"

#include "controls/FileDialogEx.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/CrystalTextView.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/WinApp.h"
#include "hexedit/HexEditView.h"
#include "res/resource.h"
#include "search/SearchSettings.h"

#include <map>

namespace
{

// Every document of every template.
template <typename Visit>
void ForEachDocument(Visit visit)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;)
    {
        // GetNextDocTemplate moves pos on to the next template, or to null after the last, which
        // is why the loop head has no step of its own.
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        // Copied: a visit may open or close documents.
        const std::vector<CDocument*> docs = docTemplate->GetDocuments();
        for (CDocument* doc : docs)
            visit(doc);
    }
}

// Compares without regard to case. A path match wins even when a title match was met first, and of
// several equal matches the first is kept. A title counts just for a document that has no path
// yet, so a search hit in an unsaved document can still be found. Null when neither matches.
CDocument* FindDocumentNamed(const CString& path)
{
    CDocument* byPath = nullptr;
    CDocument* byTitle = nullptr;
    ForEachDocument([&](CDocument* doc) {
        if (!dynamic_cast<CQuilvernDoc*>(doc))
            return;
        if (!byPath && doc->GetPathName().CompareNoCase(path) == 0)
            byPath = doc;
        if (!byTitle && doc->GetPathName().IsEmpty() && doc->GetTitle().CompareNoCase(path) == 0)
            byTitle = doc;
    });
    return byPath ? byPath : byTitle;
}

void ActivateTextFrames(CDocument* doc)
{
    for (CView* view : doc->GetViews())
    {
        // Other kinds of view are passed over, as are text views whose window does not exist,
        // since there is no frame to bring forward for them.
        if (!dynamic_cast<CCrystalTextView*>(view) || !view->m_hWnd)
            continue;
        if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
            child->MDIActivate();
    }
}

// The document class is compared by its runtime class pointer, so a template for a class derived
// from CTextEditDoc does not match. Null without an application or such a template; callers must
// check.
CMultiDocTemplate* TextTemplate()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return nullptr;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;)
        if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(pos)))
            if (docTemplate->GetDocClass() == RUNTIME_CLASS(CTextEditDoc))
                return docTemplate;
    return nullptr;
}
}

// --- Show, Next, Previous

void CSearchResultView::OnShow()
{
    const std::vector<int> rows = GetSelectedRows();
    if (!rows.empty())
        ShowRow(rows.front());
}

void CSearchResultView::ShowRow(int rowIndex)
{
    CSearchResultModel::SGroup* group = nullptr;
    const CSearchResultModel::SRow* row = m_model.GetRow(rowIndex, &group);
    if (!row || row->item.kind == SearchResultKind::Note)
        return; // a note has no match to show (its file may not even open)
    // Path and item are copied out of the model, so that the steps after opening the document,
    // which runs code outside this pane, need neither the row nor its group again.
    const CString path = group->PathOf(*row);
    const SearchResultItem item = row->item;
    CDocument* doc = nullptr;
    // A path that exists on disk is opened through the application. Any other is looked up among
    // the open documents, which covers unsaved ones known by their title.
    if (PathExists(path) != 0)
        doc = AfxGetApp() ? AfxGetApp()->OpenDocumentFile(path) : nullptr;
    else if ((doc = FindDocumentNamed(path)) != nullptr)
        ActivateTextFrames(doc);
    if (!doc || doc->GetViews().empty())
        return;
    if (item.kind == SearchResultKind::Binary)
    {
        // Offsets past the data (it shrank since) select nothing.
        auto* hexView = dynamic_cast<CHexEditView*>(doc->GetViews().front());
        // Offsets equal to the data length pass, because endOffset lies just after the match: with
        // 10 bytes of data, 8 to 10 is selected while 8 to 11 is refused.
        if (!hexView || item.startOffset > hexView->GetDataLength() || item.endOffset > hexView->GetDataLength())
            return;
        hexView->GoToOffset(item.startOffset);
        hexView->SetSelection(item.startOffset, item.endOffset);
        return;
    }
    auto* view = dynamic_cast<CCrystalTextView*>(doc->GetViews().front());
    if (!view || item.kind != SearchResultKind::Text)
        return;
    // A row whose lines were deleted since selects nothing.
    const int lines = view->GetLineCount();
    // The line numbers are tested first, so GetLineLength is asked about existing lines only. An x
    // equal to the line's length is accepted, as a match may end at the line's end.
    if (item.start.y >= lines || item.end.y >= lines || item.start.x > view->GetLineLength(item.start.y) ||
        item.end.x > view->GetLineLength(item.end.y))
    {
        // Collapsing the selection at the caret drops what was selected before, which could
        // otherwise be taken for the match.
        const CPoint caret = view->GetCaretTextPos(TRUE);
        view->SetSelectionRange(caret, caret);
        return;
    }
    const CPoint start(item.start.x, item.start.y);
    const CPoint end(item.end.x, item.end.y);
    view->SetCaretTextPos(start);
    view->SetSelectionAnchor(start);
    view->SetSelectionRange(start, end);
    view->ScrollIntoView(start, FALSE);
}

// Selects and shows the row delta places from the first selected one, wrapping at both ends. Does
// nothing without rows or without a selection to step from; the test for no rows also keeps the
// remainder below from dividing by zero.
void CSearchResultView::StepSelection(int delta)
{
    const int count = m_model.GetRowCount();
    const std::vector<int> selected = GetSelectedRows();
    if (count == 0 || selected.empty())
        return;
    // Adding count keeps the sum from going negative for a step of -1: with 5 rows, row 0 goes
    // back to (0 - 1 + 5) % 5 = 4, and row 4 goes on to (4 + 1 + 5) % 5 = 0.
    const int next = (selected.front() + delta + count) % count;
    SelectRows({next});
    ShowRow(next);
    CSearchResultModel::SGroup* group = nullptr;
    // GetDisplayIndex wants the row's number within its group, so the flat index of the group's
    // first row is taken off: a group starting at flat row 10 makes row 12 its row 2.
    if (m_model.GetRow(next, &group) && m_hWnd)
        EnsureVisible(m_model.GetDisplayIndex(group, next - m_model.GetFlatIndex(group, 0)), FALSE);
}

void CSearchResultView::OnNext()
{
    StepSelection(1);
}

void CSearchResultView::OnPrevious()
{
    StepSelection(-1);
}

// --- copying

CString CSearchResultView::CollectSelected(int column) const
{
    // A column from 0 up gives that one cell per selected row; a negative column gives all four
    // cells joined by "|". Each row ends in CR LF, the last one too, and no selection gives an
    // empty text.
    CString text;
    for (int row : GetSelectedRows())
    {
        if (column >= 0)
        {
            text += GetCellText(row, column);
            text += L"\r\n";
            continue;
        }
        for (int cell = 0; cell < 4; ++cell)
        {
            text += GetCellText(row, cell);
            text += cell < 3 ? L"|" : L"\r\n";
        }
    }
    return text;
}

void CSearchResultView::OnCopy()
{
    CDocumentHost::Current().CopyTextForCommand(CollectSelected(-1));
}

void CSearchResultView::OnCopyFilePath()
{
    CString text;
    for (int row : GetSelectedRows())
    {
        const CString path = GetCellText(row, 0);
        if (text.Find(path) >= 0)
            continue;
        text += path;
        text += L"\r\n";
    }
    CDocumentHost::Current().CopyTextForCommand(text);
}

void CSearchResultView::OnCopyOriginLine()
{
    CDocumentHost::Current().CopyTextForCommand(CollectSelected(2));
}

void CSearchResultView::OnCopyReplacedLine()
{
    CDocumentHost::Current().CopyTextForCommand(CollectSelected(3));
}

// --- Include Lines in New Document

void CSearchResultView::OnIncludeLines()
{
    try
    {
        CWaitCursor wait;
        std::vector<int> rows = GetSelectedRows();
        // With nothing selected, the command takes every row of the pane.
        if (rows.empty())
            for (int row = 0, count = m_model.GetRowCount(); row < count; ++row)
                rows.push_back(row);
        // Per path (in the order met), the line texts by line: a later hit on a line replaces
        // the earlier one, so a line shows once.
        std::vector<CString> paths;
        std::vector<std::map<int, CString>> lines;
        for (int rowIndex : rows)
        {
            CSearchResultModel::SGroup* group = nullptr;
            const CSearchResultModel::SRow* row = m_model.GetRow(rowIndex, &group);
            if (!row || row->item.kind != SearchResultKind::Text)
                continue;
            const CString& path = group->PathOf(*row);
            size_t index = 0;
            // Paths are compared exactly, case included. The two vectors grow together, so one
            // index serves a path and its lines.
            while (index < paths.size() && paths[index] != path)
                ++index;
            if (index == paths.size())
            {
                paths.push_back(path);
                lines.emplace_back();
            }
            const CString replaced = group->ReplacedOf(*row);
            // The replaced line is preferred; a row without one gives the line as it was found.
            lines[index][row->item.start.y] = replaced.IsEmpty() ? CString(row->line) : replaced;
        }
        std::vector<CString> text;
        for (size_t index = 0; index < paths.size(); ++index)
        {
            // Headings appear just when the lines come from several files, with an empty line
            // between one file's block and the next heading.
            if (paths.size() > 1)
            {
                if (index > 0)
                    text.emplace_back();
                text.push_back(L"[" + paths[index] + L"]");
            }
            for (const auto& line : lines[index])
                if (!line.second.IsEmpty())
                    text.push_back(line.second);
        }
        CMultiDocTemplate* docTemplate = TextTemplate();
        // A null path asks the template for a new, untitled document.
        auto* doc = docTemplate ? dynamic_cast<CTextEditDoc*>(docTemplate->OpenDocumentFile(nullptr)) : nullptr;
        CCrystalTextBuffer* buffer = doc ? doc->GetTextBuffer() : nullptr;
        if (!buffer)
            return;
        buffer->ReleaseAll();
        for (const CString& line : text)
            buffer->AddLine(line, line.GetLength());
        // With no text collected, the buffer still gets one empty line rather than being left with
        // none.
        if (text.empty())
            buffer->AddLine(L"", 0);
        buffer->SetFinalLineEnd(TRUE);
        // The views are told after all lines are in, with one reset in place of a notice per line.
        buffer->NotifyViews(nullptr, nullptr, UpdateReset, -1);
        buffer->SetModified(TRUE);
        doc->SetModifiedFlag(TRUE);
    }
    catch (...)
    {
        // Nothing is made; the user sees no new document.
    }
}

// --- Select All, Clear All

void CSearchResultView::OnSelectAll()
{
    // Index -1 addresses every item of the list at once.
    if (m_hWnd)
        SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CSearchResultView::OnClearAll()
{
    // The marks go first: the rows hold the positions and the lineMarkPlaced flags that tell which
    // marks are theirs, and RemoveAll discards them.
    MarkMatches(FALSE, FALSE);
    m_model.RemoveAll();
    m_markColors.RemoveAllNames();
    m_nMarkState = 0;
    m_nRunCount = 0;
    m_nRunNotes = 0;
    if (m_hWnd)
    {
        SetItemState(-1, 0, LVIS_SELECTED);
        RefreshList();
    }
}

// --- marking

INT_PTR CSearchResultView::RunMarkColorsDialog()
{
    return m_markColors.DoModal();
}

void CSearchResultView::ToggleMarks(int state, BOOL fullLines)
{
    // Asking for the marking that is already on takes it off. Asking for the other kind goes on to
    // mark, as from the unmarked state.
    if (m_nMarkState == state)
    {
        MarkMatches(FALSE, fullLines);
        return;
    }
    // With two or more groups the user chooses the colours first, and leaving that dialog without
    // OK changes no marks.
    if (m_model.GetGroups().size() >= 2 && RunMarkColorsDialog() != IDOK)
        return;
    MarkMatches(TRUE, fullLines);
}

void CSearchResultView::OnMarkBlocks()
{
    ToggleMarks(1, FALSE);
}

void CSearchResultView::OnMarkLines()
{
    ToggleMarks(2, TRUE);
}

// --- font

void CSearchResultView::LoadFontSettings()
{
    if (!AfxGetApp() || !m_hWnd)
        return;
    static_assert(sizeof(LOGFONTW) == SearchSettings::ResultFont.nMaxLength, "the font value holds a LOGFONTW");
    // What is not stored shows as the list's own font and the system's text colour: after a
    // settings import that dropped them, the pane must not keep the looks it had.
    LOGFONTW font;
    if (ReadSettingBytesNamed(SearchSettings::ResultFont, ProfileName() + SearchSettings::ResultFont.name, &font) != 0)
    {
        // The name comes from stored bytes, which need not hold a terminating zero, so one is
        // forced before the font is created.
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        CFont chosen;
        if (chosen.CreateFontIndirect(&font))
        {
            // The list gets the new font before the old one is deleted, so it does not hold a dead
            // handle. Detach then hands the new handle to m_font, or the local object would delete
            // it on leaving the block.
            SetFont(&chosen);
            m_font.DeleteObject();
            m_font.Attach(chosen.Detach());
        }
    }
    else if (m_font.GetSafeHandle())
    {
        // A null font handle puts the list back on the system font, again before m_font is
        // deleted.
        SendMessage(WM_SETFONT, 0, TRUE);
        m_font.DeleteObject();
    }
    m_textColor = ReadSettingNamed(SearchSettings::ResultFontColor, ProfileName() + SearchSettings::ResultFontColor.name,
                                   static_cast<int>(::GetSysColor(COLOR_WINDOWTEXT)));
    SetTextColor(m_textColor);
    // Captions in the bold of the list's font.
    LOGFONTW caption{};
    HFONT listFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // WM_GETFONT answers null when the control uses the system font, so the caption is then
    // derived from the default GUI font.
    if (!listFont || !::GetObjectW(listFont, sizeof(caption), &caption))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(caption), &caption);
    caption.lfWeight = FW_BOLD;
    m_captionFont.DeleteObject();
    m_captionFont.CreateFontIndirect(&caption);
    Invalidate();
}

void CSearchResultView::OnTextFont()
{
    LOGFONTW font{};
    HFONT listFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!listFont || !::GetObjectW(listFont, sizeof(font), &font))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // The dialog opens with the list's current font and text colour, so that OK without a change
    // stores the looks already shown.
    CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
    dialog.m_cf.rgbColors = ListView_GetTextColor(m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&font);
    // The list takes its font from the stored values: when the registry refuses them the
    // list keeps its font, which the user sees at once.
    if (WriteSettingBytesNamed(SearchSettings::ResultFont, ProfileName() + SearchSettings::ResultFont.name, &font) &&
        WriteSettingNamed(SearchSettings::ResultFontColor, ProfileName() + SearchSettings::ResultFontColor.name,
                          static_cast<int>(dialog.GetColor())))
        LoadFontSettings();
}

// --- results files

BOOL CSearchResultView::LoadResultList(LPCWSTR path)
{
    const CString key = path;
    // The file is read into a group of its own, so a bad header, a faulty row or a read error
    // returns before the pane's rows are touched.
    auto loaded = std::make_unique<CSearchResultModel::SGroup>();
    loaded->key = key;
    SSearchResultFileError error;
    try
    {
        if (!ReadSearchResultFile(path, *loaded, error))
        {
            CString text = LoadStringById(IDS_RESULT_FILE_INVALID);
            if (error.line > 0)
            {
                CLocString where;
                where.Format(IDS_RESULT_FILE_BAD_LINE, error.line);
                text += L"\n" + where;
            }
            LocMessageBoxString(text, MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    catch (CFileException& e)
    {
        e.ReportError(MB_OK);
        return FALSE;
    }
    // The file's group takes the place of the one of its path, as a finished run would.
    BeginGroup(key);
    // A file holding no rows to show counts as loaded, but no group is added for it.
    if (loaded->rows.empty())
    {
        RefreshList();
        return TRUE;
    }
    CSearchResultModel::SGroup& group = m_model.AddGroup(std::move(loaded));
    group.caption = CaptionOf(group, static_cast<int>(group.rows.size()));
    m_markColors.AssignColor(key);
    if (m_hWnd)
    {
        SetItemState(-1, 0, LVIS_SELECTED);
        RefreshList();
        // The scroll comes after RefreshList, since the list must know the new rows before one can
        // be brought into view.
        EnsureVisible(m_model.GetDisplayIndex(&group, 0), FALSE);
    }
    return TRUE;
}

BOOL CSearchResultView::SaveResultListTo(LPCWSTR path)
{
    try
    {
        WriteSearchResultFile(path, m_model);
        return TRUE;
    }
    catch (CFileException& e)
    {
        e.ReportError(MB_OK | MB_ICONWARNING);
        return FALSE;
    }
}

BOOL CSearchResultView::AskResultFilePath(BOOL open, CString& path)
{
    const CLocString filter = LoadStringById(IDS_RESULT_FILE_FILTER);
    const DWORD flags = open ? 0xA81204 : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    // The multiple-selection flag is taken off because a single path is read from the dialog.
    CFileDialogEx dialog(open, L"qvr", nullptr, open ? flags & ~OFN_ALLOWMULTISELECT : flags, filter, this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CSearchResultView::OnLoadList()
{
    CString path;
    if (AskResultFilePath(TRUE, path))
        LoadResultList(path);
}

void CSearchResultView::OnSaveList()
{
    CString path;
    if (!AskResultFilePath(FALSE, path))
        return;
    // "x.QVR" is not a results name: the extension is compared as written.
    const int dot = path.ReverseFind(L'.');
    const int slash = path.ReverseFind(L'\\');
    // A dot before the last backslash belongs to a folder name: in "C:\my.dir\list" the dot is at
    // 5 and the backslash at 9, so the extension is added.
    if (dot < 0 || dot < slash || path.Mid(dot + 1) != L"qvr")
        path += L".qvr";
    SaveResultListTo(path);
}
