/*
 * Runs the two-sided comparison form: it takes paths from boxes, menus and dialogs, loads them
 * into the sides of the comparison document, and starts the comparison once both boxes name
 * something. The initial update builds and links the two side views, after which a timer keeps
 * buttons and labels in step with the boxes, the results and the caret. Loading a side and
 * comparing are separate steps: the load may fail and end the command, while the comparison reads
 * its paths back from the boxes. Because both carets stand on one row, a single row number serves
 * the summary, the button states and the search for the next change.
 */
#include "compare/DiffView.h"

#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/DiffTextView.h"
#include "controls/FileDialogEx.h"
#include "controls/FolderDialog.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "framework/win/WinApp.h"
#include "kit/KitMessages.h"
#include "kit/StatusBar.h"
#include "res/resource.h"

#include <shlwapi.h>

#include <algorithm>

// Runtime creation uses the default constructor, so the dialog template must be chosen there and
// everything that needs a window must wait for the initial update.
IMPLEMENT_DYNCREATE(CDiffView, CLocFormView)

BEGIN_MESSAGE_MAP(CDiffView, CLocFormView)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_BN_CLICKED(IDOK, OnCompare)
    ON_BN_CLICKED(IDC_COMPARE_NEXT, OnNextChange)
    ON_BN_CLICKED(IDC_COMPARE_PREVIOUS, OnPrevChange)
    ON_BN_CLICKED(IDC_COMPARE_LEFT_BROWSE, OnLeftBrowse)
    ON_BN_CLICKED(IDC_COMPARE_RIGHT_BROWSE, OnRightBrowse)
    ON_CBN_SELCHANGE(IDC_COMPARE_LEFT_BOX, OnLeftBoxSelChange)
    ON_CBN_SELCHANGE(IDC_COMPARE_RIGHT_BOX, OnRightBoxSelChange)
    ON_CBN_SELENDOK(IDC_COMPARE_LEFT_BOX, OnLeftBoxSelEndOk)
    ON_CBN_SELENDOK(IDC_COMPARE_RIGHT_BOX, OnRightBoxSelEndOk)
    ON_COMMAND(ID_COMPARE_NOW, OnCompare)
    ON_COMMAND(ID_COMPARE_NEXT_CHANGE, OnNextChange)
    ON_COMMAND(ID_COMPARE_PREV_CHANGE, OnPrevChange)
    ON_COMMAND_RANGE(ID_COMPARE_LEFT_BROWSE_FILE, ID_COMPARE_RIGHT_BROWSE_FOLDER, OnBrowseCommand)
    // A side is never saved, reloaded, switched or marked: it shows what was compared.
    ON_COMMAND_RANGE(ID_FILE_SAVE, ID_FILE_SAVE_AS, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_SAVE, ID_FILE_SAVE_AS, OnUpdateDisabled)
    ON_COMMAND_RANGE(ID_FILE_RELOAD, ID_FILE_RELOAD, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_RELOAD, OnUpdateDisabled)
    ON_COMMAND_RANGE(ID_FILE_SWITCH_TO_HEX, ID_FILE_SWITCH_TO_HEX, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SWITCH_TO_HEX, OnUpdateDisabled)
    ON_COMMAND_RANGE(ID_FILE_SAVE_FTP, ID_FILE_SAVE_FTP, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_FTP, OnUpdateDisabled)
    ON_COMMAND_RANGE(ID_VIEW_MARK_CURRENT_LINE, ID_VIEW_MARK_CURRENT_LINE, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MARK_CURRENT_LINE, OnUpdateDisabled)
END_MESSAGE_MAP()

namespace
{
// The position in this table is also the index into m_swatchBrushes, so another swatch needs a
// larger brush array in the header. The colours come from the side view's constants, which keeps
// the legend equal to the painted rows.
const struct
{
    UINT nID;
    COLORREF colour;
} kSwatches[] = {
    {IDC_COMPARE_SWATCH_CHANGED, CDiffTextView::kChangedColour},
    {IDC_COMPARE_SWATCH_ADDED, CDiffTextView::kAddedColour},
    {IDC_COMPARE_SWATCH_DELETED, CDiffTextView::kDeletedColour},
};
}

CDiffView::CDiffView() : CLocFormView(IDD_COMPARE_FORM) {}

CDiffView::~CDiffView() = default;

// Answers nullptr when the form has no document or one of another type; callers test for that,
// since the timer and localization can ask at any moment.
CDiffDoc* CDiffView::GetDiffDoc() const
{
    return dynamic_cast<CDiffDoc*>(GetDocument());
}

// FALSE means left and TRUE means right, as everywhere in the form. The result is nullptr without
// a comparison document, and callers check it before use.
CDiffTextDoc* CDiffView::SideOf(BOOL right) const
{
    CDiffDoc* doc = GetDiffDoc();
    return doc ? (right ? doc->GetRight() : doc->GetLeft()) : nullptr;
}

void CDiffView::DoDataExchange(CDataExchange* pDX)
{
    CLocFormView::DoDataExchange(pDX);
    // Until this exchange has run the control members have no window, which is why other methods
    // test m_hWnd before touching a button or box.
    DDX_Control(pDX, IDC_COMPARE_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_COMPARE_PREVIOUS, m_btnPrev);
    DDX_Control(pDX, IDOK, m_btnCompare);
    DDX_Control(pDX, IDC_COMPARE_LEFT_BROWSE, m_btnLeftBrowse);
    DDX_Control(pDX, IDC_COMPARE_RIGHT_BROWSE, m_btnRightBrowse);
    DDX_Control(pDX, IDC_COMPARE_LEFT_BOX, m_leftBox);
    DDX_Control(pDX, IDC_COMPARE_RIGHT_BOX, m_rightBox);
}

BOOL CDiffView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The form's own routing goes first; the side is asked only for what is left unhandled.
    if (CLocFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // With the focus in a box the form is the window's active view, which has no caret of its
    // own: the panes show the side it follows instead of keeping another window's figures.
    // The side's own routing is asked, not its override, which would ask the form again.
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) || !pExtra || pHandlerInfo)
        return FALSE;
    // Menu items and toolbar buttons are updated through the same notification, so the target's
    // type is tested: just the status bar's panes are answered by the side.
    if (!dynamic_cast<CXTPStatusBar*>(static_cast<CCmdUI*>(pExtra)->m_pOther))
        return FALSE;
    // When a side view is itself the active view it is not asked from here, because this fallback
    // is meant for the form being active. A side whose window is missing or gone is skipped as
    // well.
    CFrameWnd* frame = GetParentFrame();
    CDiffTextView* side = GetCaretView();
    if (!frame || frame->GetActiveView() != this || !side || !side->m_hWnd)
        return FALSE;
    // The qualified name bypasses the virtual call. The override in the side view routes to this
    // form first, so calling it here would recurse without end.
    return side->CTextEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDiffView::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip must see the message before either return below, because it learns about mouse
    // movement over the buttons from relayed messages.
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(pMsg);
    // No dialog keys: they reach the focused box or side view as they are.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return CWnd::PreTranslateMessage(pMsg);
    return CLocFormView::PreTranslateMessage(pMsg);
}

// Does its building once. The order matters: the views are created, then linked, then initialized,
// then anchored by their window handles, and the boxes are filled before the sides' paths are
// shown in them.
void CDiffView::OnInitialUpdate()
{
    // Read before the base call and used as the mark of a first run: a left view exists after a
    // successful one, so a later initial update stops after the base class's work.
    const bool first = m_pLeftView == nullptr;
    CLocFormView::OnInitialUpdate();
    if (!first)
        return;
    m_tooltip.Create(this);
    if (m_tooltip.m_hWnd)
        m_tooltip.Activate(TRUE);

    CDiffDoc* doc = GetDiffDoc();
    if (!doc || !doc->GetLeft() || !doc->GetRight())
        return;
    // Creates one side view over the rectangle of a placeholder control in the dialog, so the
    // template decides where the sides start. The context carries the side's document, not the
    // form's, so each view is attached to its own text.
    const auto makeView = [this, doc](CDiffTextDoc* side, UINT place, UINT id) -> CDiffTextView* {
        CRect rect;
        if (CWnd* placeholder = GetDlgItem(place))
        {
            // The rectangle arrives in screen coordinates, but a child window is placed in its
            // parent's client coordinates.
            placeholder->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        auto* view = new CDiffTextView;
        CCreateContext context;
        context.m_pCurrentDoc = side;
        context.m_pCurrentFrame = GetParentFrame();
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, id, &context))
            return nullptr; // the view deletes itself when its window fails
        return view;
    };
    m_pLeftView = makeView(doc->GetLeft(), IDC_COMPARE_LEFT_PLACE, 10);
    m_pRightView = makeView(doc->GetRight(), IDC_COMPARE_RIGHT_PLACE, 20);
    // Linking waits until both creations are done, since each view is given the other's pointer.
    // If one creation failed, the remaining view gets a null twin.
    if (m_pLeftView)
        m_pLeftView->SetLinks(doc, m_pRightView);
    if (m_pRightView)
        m_pRightView->SetLinks(doc, m_pLeftView);
    m_leftBox.SetSideView(m_pLeftView);
    m_rightBox.SetSideView(m_pRightView);
    for (CDiffTextView* view : {m_pLeftView, m_pRightView})
        if (view)
            view->OnInitialUpdate();

    // Left items stretch to the centre line and right items start from it, so both sides keep half
    // the width. For example, widening the window by 100 pixels gives each box 50 more.
    AddAnchor(IDC_COMPARE_LEFT_BOX, TOP_LEFT, TOP_CENTER);
    AddAnchor(IDC_COMPARE_RIGHT_BOX, TOP_CENTER, TOP_RIGHT);
    AddAnchor(IDC_COMPARE_LEFT_BROWSE, TOP_CENTER);
    AddAnchor(IDC_COMPARE_RIGHT_BROWSE, TOP_RIGHT);
    AddAnchor(IDC_COMPARE_NOTE, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_COMPARE_LEFT_LABEL, TOP_LEFT, TOP_CENTER);
    AddAnchor(IDC_COMPARE_RIGHT_LABEL, TOP_CENTER, TOP_RIGHT);
    // The views are anchored by handle, so this has to follow their creation. Their bottom anchors
    // make them take up the added height, while the rows above keep theirs.
    if (m_pLeftView)
        AddAnchor(m_pLeftView->m_hWnd, TOP_LEFT, BOTTOM_CENTER);
    if (m_pRightView)
        AddAnchor(m_pRightView->m_hWnd, TOP_CENTER, BOTTOM_RIGHT);

    // The entries hold references, so the loop works on the member buttons themselves. Both browse
    // buttons share one picture and one tip.
    const struct
    {
        CXButton& button;
        int picture;
        UINT tip;
    } buttons[] = {
        {m_btnCompare, 0, IDS_COMPARE_TIP_COMPARE},     {m_btnNext, 9, IDS_COMPARE_TIP_NEXT},
        {m_btnPrev, 8, IDS_COMPARE_TIP_PREVIOUS},       {m_btnLeftBrowse, 10, IDS_COMPARE_TIP_BROWSE},
        {m_btnRightBrowse, 10, IDS_COMPARE_TIP_BROWSE},
    };
    for (const auto& entry : buttons)
    {
        if (!entry.button.m_hWnd)
            continue;
        if (m_tooltip.m_hWnd)
            m_tooltip.AddTool(&entry.button, entry.tip);
        entry.button.SetIconByIndex(entry.picture);
        entry.button.SetTheme(1);
    }

    // From here on the button states are polled, so caret moves and typing in a box need no
    // notification of their own; a change shows after about 200 ms.
    SetTimer(kButtonTimer, kButtonTimerMs, nullptr);
    // Open documents are offered ahead of loading the stored history. An untitled document has no
    // path to offer here; it can be reached through the browse menu instead.
    for (CTextEditDoc* open : GetOpenTextDocuments())
    {
        if (open->GetPathName().IsEmpty())
            continue;
        m_leftBox.AddString(open->GetPathName());
        m_rightBox.AddString(open->GetPathName());
    }
    // Both boxes load the same history entry, which is what lets OnDestroy save one list for the
    // two.
    m_leftBox.LoadHistory(L"CompareFiles", L"FileHistory", FALSE);
    m_rightBox.LoadHistory(L"CompareFiles", L"FileHistory", FALSE);
    for (CDiffComboBox* box : {&m_leftBox, &m_rightBox})
    {
        // Autocompletion belongs on the edit control inside the combo box, not on the combo
        // itself, so its handle is fetched first. The structure's size member has to be filled in
        // before the call.
        COMBOBOXINFO info{sizeof(info)};
        if (box->m_hWnd && ::GetComboBoxInfo(box->m_hWnd, &info) && info.hwndItem)
            ::SHAutoComplete(info.hwndItem, SHACF_DEFAULT);
    }
    // A side may have been given its path before the form was built, so the boxes are filled from
    // the sides here rather than assumed to be empty.
    for (BOOL right : {FALSE, TRUE})
    {
        CDiffTextDoc* side = SideOf(right);
        if (side && !side->GetPathName().IsEmpty())
            GetBox(right).ShowPath(side->GetPathName());
        else
            ShowUnnamedSide(right);
    }
    SetItemText(IDC_COMPARE_NOTE, LoadStringById(IDS_COMPARE_NOTE));
    UpdateButtons();
}

void CDiffView::ShowUnnamedSide(BOOL right)
{
    GetBox(right).ShowHint(LoadStringById(right ? IDS_COMPARE_FILE2 : IDS_COMPARE_FILE1));
}

BOOL CDiffView::Localize()
{
    // The base class translates the controls first; the texts this form sets at run time are then
    // written again, and the base's result is what the caller gets. Sides with a path keep their
    // text, as it is the user's and not translated.
    const BOOL done = CLocFormView::Localize();
    for (BOOL right : {FALSE, TRUE})
    {
        CDiffTextDoc* side = SideOf(right);
        if (!side || !side->GetPathName().IsEmpty())
            continue;
        ShowUnnamedSide(right);
        side->ShowPlaceholder();
    }
    SetItemText(IDC_COMPARE_NOTE, LoadStringById(IDS_COMPARE_NOTE));
    UpdateTexts();
    return done;
}

// The view is recognized by its pointer. One that is neither member is ignored, which covers a
// view still under construction, whose pointer is not stored yet; the end of the initial update
// fills its box.
void CDiffView::OnSidePathChanged(CDiffTextView* view)
{
    const BOOL right = view == m_pRightView;
    if (view != m_pLeftView && !right)
        return;
    CDiffTextDoc* side = view->GetSide();
    if (side && GetBox(right).m_hWnd)
    {
        if (side->GetPathName().IsEmpty())
            ShowUnnamedSide(right);
        else
            GetBox(right).ShowPath(side->GetPathName());
    }
    if (CDiffDoc* doc = GetDiffDoc())
        doc->UpdateTitle();
    UpdateTexts();
}

// Focus is compared by window handle. The answer can be nullptr, before the views are built or
// when the left one could not be created, so callers check it.
CDiffTextView* CDiffView::GetCaretView() const
{
    return m_pRightView && m_pRightView->m_hWnd && ::GetFocus() == m_pRightView->m_hWnd ? m_pRightView
                                                                                          : m_pLeftView;
}

// Both sides must have a result, otherwise the text is empty rather than claiming identical files.
// With five changes, a caret in the first gives index 0 and shows 1 of 5; a caret outside the
// changes gives a negative index and shows the plain count, with a separate text for exactly one.
CString CDiffView::DescribeChanges()
{
    CDiffDoc* doc = GetDiffDoc();
    CDiffTextDoc* left = SideOf(FALSE);
    CDiffTextDoc* right = SideOf(TRUE);
    if (!doc || !left || !right || !left->m_pResult || !right->m_pResult)
        return CString();
    const int count = static_cast<int>(doc->GetChangeStarts().size());
    if (count == 0)
        return LoadStringById(IDS_COMPARE_IDENTICAL);
    CDiffTextView* view = GetCaretView();
    const int current = view ? doc->FindChangeAt(static_cast<int>(view->GetCaretTextPos().y)) : -1;
    CString text;
    if (current >= 0)
        text.Format(LoadStringById(IDS_COMPARE_CHANGE_OF), current + 1, count);
    else if (count == 1)
        text = LoadStringById(IDS_COMPARE_ONE_CHANGE);
    else
        text.Format(LoadStringById(IDS_COMPARE_CHANGES), count);
    return text;
}

CString CDiffView::DescribeSide(BOOL right)
{
    CDiffTextDoc* side = SideOf(right);
    if (!side || side->GetPathName().IsEmpty())
        return CString();
    // The copy test comes before the file tests, because a copied document may also have a file on
    // disk, and what the side holds is the editor's text.
    if (side->GetCopyFrom())
        return LoadStringById(IDS_COMPARE_SIDE_DOCUMENT);
    if (IsFolder(side->GetPathName()))
        return LoadStringById(IDS_COMPARE_SIDE_FOLDER);
    // A copy of an untitled document that has gone keeps its text, which no file holds.
    return PathExists(side->GetPathName()) == 1 ? LoadStringById(IDS_COMPARE_SIDE_FILE) : CString();
}

// The timer sends three labels through here five times a second, so the current text is read and
// compared first. An item missing from the dialog is ignored.
void CDiffView::SetItemText(UINT nID, const CString& text)
{
    CWnd* item = GetDlgItem(nID);
    if (!item)
        return;
    CString shown;
    item->GetWindowText(shown);
    if (shown != text) // unchanged texts are not painted again at every tick
        item->SetWindowText(text);
}

void CDiffView::UpdateTexts()
{
    SetItemText(IDC_COMPARE_SUMMARY, DescribeChanges());
    SetItemText(IDC_COMPARE_LEFT_LABEL, DescribeSide(FALSE));
    SetItemText(IDC_COMPARE_RIGHT_LABEL, DescribeSide(TRUE));
}

// Reads the state back from the windows and results instead of recomputing it, so the fields
// report what is really on display. Missing parts are reported as empty text, 0 or -1, and the
// list keeps its length and order.
std::vector<std::pair<CString, CString>> CDiffView::DescribeForProbe()
{
    const auto number = [](int value) {
        CString text;
        text.Format(L"%d", value);
        return text;
    };
    CDiffDoc* doc = GetDiffDoc();
    CFrameWnd* frame = GetParentFrame();
    // The message's result is used as a pointer to text; a null answer becomes an empty tab field.
    const auto* tab = frame ? reinterpret_cast<LPCWSTR>(frame->SendMessage(WM_TAB_GET_TEXT)) : nullptr;
    int added = 0, changed = 0, deleted = 0, rows = 0;
    for (BOOL right : {FALSE, TRUE})
    {
        CDiffTextDoc* side = SideOf(right);
        if (!side || !side->m_pResult)
            continue;
        int a = 0, c = 0, d = 0;
        side->m_pResult->GetStatusCounts(a, c, d);
        // The counts are summed over the two sides: two changed rows reported by the left and two
        // by the right give 4. The row count is the larger of the two, not their sum.
        added += a;
        changed += c;
        deleted += d;
        rows = std::max(rows, side->m_pResult->GetLineCount());
    }
    std::vector<std::pair<CString, CString>> fields = {
        {L"tab", tab ? tab : L""},
        {L"rows", number(rows)},
        {L"added", number(added)},
        {L"changed", number(changed)},
        {L"deleted", number(deleted)},
        {L"firstblockend", number(doc ? doc->m_nFirstBlockEnd : -1)},
        {L"lastblockstart", number(doc ? doc->m_nLastBlockStart : -1)},
    };
    const auto itemText = [this](UINT id) {
        CString text;
        if (CWnd* item = GetDlgItem(id))
            item->GetWindowText(text);
        return text;
    };
    fields.emplace_back(L"summary", itemText(IDC_COMPARE_SUMMARY));
    fields.emplace_back(L"note", itemText(IDC_COMPARE_NOTE));
    for (BOOL right : {FALSE, TRUE})
    {
        const CString side = right ? L"right" : L"left";
        fields.emplace_back(side + L"label", itemText(right ? IDC_COMPARE_RIGHT_LABEL : IDC_COMPARE_LEFT_LABEL));
        CString box;
        if (GetBox(right).m_hWnd)
            GetBox(right).GetWindowText(box);
        fields.emplace_back(side + L"box", box);
    }
    for (CDiffTextView* view : {m_pLeftView, m_pRightView})
    {
        const CString side = view == m_pLeftView ? L"left" : L"right";
        fields.emplace_back(side + L"caret", number(view ? static_cast<int>(view->GetCaretTextPos().y) : -1));
        fields.emplace_back(side + L"top", number(view ? view->GetTopLine() : -1));
        fields.emplace_back(side + L"numbers", view && view->GetShowLineNumbers() ? L"1" : L"0");
    }
    return fields;
}

// Walks the application's templates to the first one whose document class is exactly CTextEditDoc;
// a template for a derived class does not match. The order of the result matters, since the browse
// menu turns positions in it into command numbers.
std::vector<CTextEditDoc*> CDiffView::GetOpenTextDocuments()
{
    std::vector<CTextEditDoc*> documents;
    CWinApp* app = AfxGetApp();
    for (POSITION tpos = app ? app->GetFirstDocTemplatePosition() : nullptr; tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        if (docTemplate->GetDocClass() != RUNTIME_CLASS(CTextEditDoc))
            continue;
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            if (auto* doc = dynamic_cast<CTextEditDoc*>(docTemplate->GetNextDoc(dpos)))
                documents.push_back(doc);
        break;
    }
    return documents;
}

// --- comparing

BOOL CDiffView::BoxNamesSide(BOOL right)
{
    // An empty box ends the test before the disk is asked. This runs for both boxes at timer
    // ticks, so it should stay cheap.
    const CString text = GetBox(right).GetPath();
    if (text.IsEmpty())
        return FALSE;
    if (PathExists(text) != 0)
        return TRUE;
    // A copy of an open document (an untitled one named by its title) counts as named.
    CDiffTextDoc* side = SideOf(right);
    // The comparison with the side's path ignores case. Without this clause an untitled copy,
    // whose name matches nothing on disk, could not be compared.
    return side && side->GetCopyFrom() && text.CompareNoCase(side->GetPathName()) == 0;
}

void CDiffView::OnCompare()
{
    // The compare button serves as the gate for the shortcut too. Its state can be up to one timer
    // interval old, so it is refreshed before being trusted.
    UpdateButtons();
    if (!m_btnCompare.m_hWnd || !m_btnCompare.IsWindowEnabled())
        return;
    // Both paths are copied before the sides are opened, so later changes to the boxes cannot
    // alter what is added to the lists and shown.
    const CString left = m_leftBox.GetPath();
    const CString right = m_rightBox.GetPath();
    CDiffDoc* doc = GetDiffDoc();
    if (!doc || !doc->OpenSides(left, right))
        return;
    // Both paths go into both lists, so either one can be picked on the other side later, and the
    // left list alone holds everything worth saving.
    for (CDiffComboBox* box : {&m_leftBox, &m_rightBox})
    {
        box->AddString(left);
        box->AddString(right);
    }
    m_leftBox.ShowPath(left);
    m_rightBox.ShowPath(right);
    doc->Compare();
    // The new result decides whether the next and previous buttons are usable, so they are set at
    // once instead of at the next tick.
    UpdateButtons();
}

// Judges by the boxes, not by the sides: a side that has just been loaded counts once its box
// names it. With one box still unset nothing is compared and no message is shown.
void CDiffView::CompareWhenBothSet()
{
    UpdateButtons();
    if (BoxNamesSide(FALSE) && BoxNamesSide(TRUE))
        OnCompare();
}

void CDiffView::TakeBoxPath(BOOL right)
{
    // Kept in a local copy, because the box must be given the same text again if the load fails.
    const CString path = GetBox(right).GetPath();
    if (path.IsEmpty())
        return;
    if (!OpenIntoSide(right, path))
    {
        // The load said why; the typed text stays to be mended.
        GetBox(right).SetWindowText(path);
        return;
    }
    CompareWhenBothSet();
}

void CDiffView::UpdateButtons()
{
    // Changes a button only when its state differs, which avoids repainting at each tick. The
    // negations reduce both values to true or false, so a BOOL other than 1 still compares
    // correctly.
    const auto enable = [](CXButton& button, BOOL on) {
        if (button.m_hWnd && !button.IsWindowEnabled() != !on)
            button.EnableWindow(on);
    };
    enable(m_btnCompare, BoxNamesSide(FALSE) && BoxNamesSide(TRUE));
    CDiffDoc* doc = GetDiffDoc();
    CDiffTextDoc* left = SideOf(FALSE);
    CDiffTextDoc* right = SideOf(TRUE);
    const BOOL results = doc && left && right && left->m_pResult && right->m_pResult;
    CDiffTextView* caretView = GetCaretView();
    const int row = caretView ? static_cast<int>(caretView->GetCaretTextPos().y) : 0;
    // Both limits are strict, and a negative block value means there is nothing to go to. With the
    // first block ending at row 4 and the last starting at row 20, row 4 disables previous and row
    // 5 enables it, while row 19 still allows next and row 20 does not.
    enable(m_btnNext, results && doc->m_nLastBlockStart >= 0 && row < doc->m_nLastBlockStart);
    enable(m_btnPrev, results && doc->m_nFirstBlockEnd >= 0 && row > doc->m_nFirstBlockEnd);
    UpdateTexts();
}

// Walks from the caret row and stops at the first row where either side takes on a status that
// differs from the row just passed and is not DiffSame. If rows 1, 2 and 5 are changed and the
// rest equal, forward from row 1 passes row 2 and stops at 5; backward from 5 stops at 2, the end
// of the earlier block.
void CDiffView::GoToChange(BOOL forward)
{
    CDiffTextDoc* leftSide = SideOf(FALSE);
    CDiffTextDoc* rightSide = SideOf(TRUE);
    if (!leftSide || !rightSide || !leftSide->m_pResult || !rightSide->m_pResult || !m_pLeftView || !m_pRightView)
        return;
    const CFilePartition& left = *leftSide->m_pResult;
    const CFilePartition& right = *rightSide->m_pResult;
    // The loop reads the same row from both partitions, so it is bounded by the shorter one.
    const int rows = std::min(left.GetLineCount(), right.GetLineCount());
    const int start = static_cast<int>(m_pLeftView->GetCaretTextPos().y);
    DiffLineStatus a = left.GetStatus(start);
    DiffLineStatus b = right.GetStatus(start);
    int target = -1;
    CDiffTextView* focus = nullptr;
    for (int row = forward ? start + 1 : start - 1; forward ? row < rows : row >= 0; row += forward ? 1 : -1)
    {
        const DiffLineStatus c = left.GetStatus(row);
        const DiffLineStatus d = right.GetStatus(row);
        // The left side is tested first and wins when both sides change status on the same row.
        // The chosen side later receives the focus.
        if (c != a && c != DiffSame)
            focus = m_pLeftView;
        else if (d != b && d != DiffSame)
            focus = m_pRightView;
        if (focus)
        {
            target = row;
            break;
        }
        // The statuses passed are remembered even when equal, so the same status counts as a new
        // change again after a gap of equal rows.
        a = c;
        b = d;
    }
    if (target < 0)
        return;
    // Both carets are set to the same row at column 0, which keeps the rule that one row number
    // stands for both sides.
    for (CDiffTextView* view : {m_pLeftView, m_pRightView})
    {
        view->SetCaretTextPos(CPoint(0, target));
        view->ScrollIntoView(CPoint(0, target));
    }
    // The focus moves before the buttons are refreshed, because the view whose caret is read
    // depends on it.
    focus->SetFocus();
    UpdateButtons();
}

// --- browsing

UINT CDiffView::TrackBrowseMenu(CMenu* pPopup, CPoint point)
{
    // The chosen command comes back as the return value and no command message is sent, so the
    // caller has to dispatch it itself. Zero means the menu was dismissed.
    return static_cast<UINT>(::TrackPopupMenu(pPopup->m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                              point.x, point.y, 0, m_hWnd, nullptr));
}

void CDiffView::ShowBrowseMenu(BOOL right)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_COMPARE_BROWSE_MENU))
        return;
    // Menus are found by position: the first popup serves the left side, the second the right, and
    // the fourth item of each is the submenu of open documents. Rearranging the menu resource
    // requires changing these numbers.
    CMenu* popup = menu.GetSubMenu(right ? 1 : 0);
    CMenu* openFiles = popup ? popup->GetSubMenu(3) : nullptr;
    if (!popup)
        return;
    if (openFiles)
    {
        const UINT first = right ? ID_COMPARE_RIGHT_OPEN_FIRST : ID_COMPARE_LEFT_OPEN_FIRST;
        const std::vector<CTextEditDoc*> documents = GetOpenTextDocuments();
        // Each document's command number is the side's first number plus its position, capped so
        // that it stays inside the range tested below.
        for (size_t i = 0; i < documents.size() && i < COMPARE_OPEN_DOCUMENTS_MAX; ++i)
            openFiles->AppendMenu(MF_STRING, first + static_cast<UINT>(i), CMenu::ItemTextOf(documents[i]->GetTitle()));
    }
    CRect button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, right ? IDC_COMPARE_RIGHT_BROWSE : IDC_COMPARE_LEFT_BROWSE), &button);
    const UINT command = TrackBrowseMenu(popup, CPoint(button.right, button.top));
    const UINT firstOpen = right ? ID_COMPARE_RIGHT_OPEN_FIRST : ID_COMPARE_LEFT_OPEN_FIRST;
    // Undoes the numbering above: the first number plus 2 is index 2, the third document. Other
    // nonzero commands are the file and folder entries, which share the handler of the message
    // map.
    if (command >= firstOpen && command < firstOpen + COMPARE_OPEN_DOCUMENTS_MAX)
    {
        OpenDocumentIntoSide(right, static_cast<int>(command - firstOpen));
        CompareWhenBothSet();
    }
    else if (command)
        OnBrowseCommand(command);
}

BOOL CDiffView::AskFilePath(CString& path)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING,
                         CDocumentHost::Current().GetFileFilters(), this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL CDiffView::AskFolderPath(CString& path)
{
    CFolderDialog dialog;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetFolderPath();
    return TRUE;
}

void CDiffView::OnBrowseCommand(UINT nID)
{
    const BOOL right = nID == ID_COMPARE_RIGHT_BROWSE_FILE || nID == ID_COMPARE_RIGHT_BROWSE_FOLDER;
    const BOOL folder = nID == ID_COMPARE_LEFT_BROWSE_FOLDER || nID == ID_COMPARE_RIGHT_BROWSE_FOLDER;
    CString path;
    // A cancelled dialog stops the chain before the side is touched, and a failed load stops it
    // before the comparison.
    if ((folder ? AskFolderPath(path) : AskFilePath(path)) && OpenIntoSide(right, path))
        CompareWhenBothSet();
}

BOOL CDiffView::OpenIntoSide(BOOL right, const CString& path)
{
    CDiffTextDoc* side = SideOf(right);
    if (!side)
        return FALSE;
    // The link to an open document is cut before the load, so the side no longer counts as a copy
    // even if the load then fails.
    side->SetCopyFrom(nullptr);
    return side->OnOpenDocument(path);
}

void CDiffView::OpenDocumentIntoSide(BOOL right, int index)
{
    // The list is built afresh, so the index is checked against the documents open now. An index
    // outside it leaves the side as it was.
    const std::vector<CTextEditDoc*> documents = GetOpenTextDocuments();
    CDiffTextDoc* side = SideOf(right);
    if (!side || index < 0 || index >= static_cast<int>(documents.size()))
        return;
    CTextEditDoc* source = documents[static_cast<size_t>(index)];
    side->SetCopyFrom(source);
    // An untitled source is loaded under its title. BoxNamesSide accepts such a name because the
    // side still has its copy source, which is therefore set first.
    side->OnOpenDocument(source->GetPathName().IsEmpty() ? source->GetTitle() : source->GetPathName());
}

void CDiffView::OnBoxSelChange(BOOL right)
{
    // While the list is open the user is still choosing: the choice comes with its closing.
    if (GetBox(right).GetDroppedState())
        return;
    // Reached when the selection changes with the list closed, for instance by an arrow key, where
    // no closing of the list would follow.
    TakeBoxSelection(right);
}

void CDiffView::TakeBoxSelection(BOOL right)
{
    CDiffComboBox& box = GetBox(right);
    CDiffTextDoc* side = SideOf(right);
    const int selected = box.GetCurSel();
    if (selected < 0 || !side)
        return;
    CString text;
    // The text is taken from the list entry, because the edit part may not show the new choice yet
    // while the notification is handled.
    box.GetLBText(selected, text);
    // A side holding a copy is loaded again even under the same path, since the list entry means
    // the file on disk. If one choice raises both notifications, the second normally ends here
    // instead of loading and comparing twice.
    if (text.CompareNoCase(side->GetPathName()) == 0 && !side->GetCopyFrom())
        return; // the side shows it already
    if (OpenIntoSide(right, text))
        CompareWhenBothSet();
}

// --- window messages

void CDiffView::OnDestroy()
{
    // Timer and history are dealt with before the base class's handling, while the form and its
    // boxes still have their windows. Saving the left list is enough, as compared paths are added
    // to both.
    KillTimer(kButtonTimer);
    if (m_leftBox.m_hWnd)
        m_leftBox.SaveHistory(FALSE);
    CLocFormView::OnDestroy();
}

void CDiffView::OnSize(UINT nType, int cx, int cy)
{
    CLocFormView::OnSize(nType, cx, cy);
    // Runs after the base class has handled the new size. The whole form and its children are
    // erased and painted before returning, not left to later paint messages.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDiffView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kButtonTimer)
        UpdateButtons();
    else
        CLocFormView::OnTimer(nIDEvent);
}

// Paints the legend's swatches in the row colours; other controls, and a call without a window,
// whose id is taken as 0, go to the base class.
HBRUSH CDiffView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    for (size_t i = 0; i < std::size(kSwatches); ++i)
    {
        if (kSwatches[i].nID != static_cast<UINT>(id))
            continue;
        // The brush is created at first use and kept in a member, because Windows paints with the
        // returned handle after this method has ended. A local brush would be destroyed by then.
        if (!m_swatchBrushes[i].m_hObject)
            m_swatchBrushes[i].CreateSolidBrush(kSwatches[i].colour);
        pDC->SetBkColor(kSwatches[i].colour);
        pDC->SetBkMode(OPAQUE);
        return m_swatchBrushes[i];
    }
    return CLocFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDiffView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
