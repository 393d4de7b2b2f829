/*
 * Runs the find pane: it gathers what the user typed and chose, passes it to the search object and
 * keeps the buttons in step with the result. Each operation first goes through ExchangeRequest,
 * which reads the two text boxes, the options pane and the scope pane into one request for
 * m_search. After an operation started by a button, UpdateControls looks at the target view again
 * and decides what may be pressed next. The pane also picks its own keys out of the main frame's
 * accelerator table, and its menus append expression pieces to the boxes. The neighbouring panes
 * may be absent, and the code then falls back to plain defaults.
 */
#include "search/FindDialog.h"

#include "search/FindExpressions.h"
#include "search/FindHost.h"
#include "search/FindOptionsDlg.h"
#include "search/FindTarget.h"

#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/base/AfxBase.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "hexedit/ByteValues.h"
#include "kit/FocusOwner.h"
#include "res/resource.h"

#include <iterator>
#include <vector>

namespace
{
// One row for each picture button. Row i is attached to m_buttons[i], so that array needs a place
// for every row.
struct SButton
{
    UINT nID;
    int nPicture;
    UINT nTip; // 0: no tooltip
};

const SButton kButtons[] = {
    {IDC_FIND_FIRST, 20, IDS_FIND_TIP_FIND},
    {IDC_FIND_NEXT, 21, IDS_FIND_TIP_FIND_NEXT},
    {IDC_FIND_PREVIOUS, 22, IDS_FIND_TIP_FIND_PREVIOUS},
    {IDC_FIND_ALL, 23, IDS_FIND_TIP_FIND_ALL},
    {IDC_FIND_REPLACE, 24, IDS_FIND_TIP_REPLACE},
    {IDC_FIND_REPLACE_ALL, 26, IDS_FIND_TIP_REPLACE_ALL},
    {IDC_FIND_TEXT_MENU, 11, 0},
    {IDC_FIND_REPLACE_MENU, 11, 0},
};

// The pane answers these keys of the main frame's table itself; every other key stays with
// the focused control (so that copy and paste work in the boxes).
bool IsPaneCommand(UINT nCommand)
{
    return nCommand == ID_EDIT_FIND || nCommand == ID_EDIT_FIND_NEXT || nCommand == ID_EDIT_FIND_PREVIOUS;
}

// The command of the table that the key message stands for; 0 when none.
UINT AcceleratorCommand(HACCEL hAccel, const MSG& msg)
{
    if (!hAccel || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return 0;
    // Called without a buffer, it answers only the number of entries. The second call must copy
    // just as many, or the table is not used.
    const int count = ::CopyAcceleratorTableW(hAccel, nullptr, 0);
    std::vector<ACCEL> entries(count > 0 ? count : 0);
    if (entries.empty() || ::CopyAcceleratorTableW(hAccel, entries.data(), count) != count)
        return 0;
    // Collected in the same bits that ACCEL keeps in fVirt, so the two can be compared directly.
    BYTE modifiers = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= FSHIFT;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= FCONTROL;
    if (::GetKeyState(VK_MENU) < 0)
        modifiers |= FALT;
    // Entries without FVIRTKEY hold character codes, while a key-down message carries a virtual
    // key, so they are passed over. The modifiers must match exactly: Ctrl+Shift+F does not
    // trigger an entry for Ctrl+F.
    for (const ACCEL& entry : entries)
        if ((entry.fVirt & FVIRTKEY) && entry.key == msg.wParam &&
            (entry.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers)
            return entry.cmd;
    return 0;
}

void EnableControl(CWnd* pDialog, UINT nID, BOOL enable)
{
    HWND control = ::GetDlgItem(pDialog->m_hWnd, nID);
    // Both sides are negated to bring any non-zero BOOL down to one value. A control already in
    // the wanted state is left alone, and an id the dialog doesn't have is ignored.
    if (control && !::IsWindowEnabled(control) != !enable)
        ::EnableWindow(control, enable);
}
}

IMPLEMENT_DYNAMIC(CFindDialog, CTaskPanelDlg)

BEGIN_MESSAGE_MAP(CFindDialog, CTaskPanelDlg)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_FIND_FIRST, OnFindButton)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNextButton)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnFindPreviousButton)
    ON_BN_CLICKED(IDC_FIND_ALL, OnFindAllButton)
    ON_BN_CLICKED(IDC_FIND_REPLACE, OnReplaceButton)
    ON_BN_CLICKED(IDC_FIND_REPLACE_ALL, OnReplaceAllButton)
    ON_BN_CLICKED(IDC_FIND_TEXT_MENU, OnFindMenuButton)
    ON_BN_CLICKED(IDC_FIND_REPLACE_MENU, OnReplaceMenuButton)
    ON_CBN_SELCHANGE(IDC_FIND_TEXT, OnFindTextSelChange)
    ON_COMMAND(ID_EDIT_FIND, OnFindButton)
    ON_COMMAND(ID_EDIT_FIND_NEXT, OnFindNextButton)
    ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnFindPreviousButton)
END_MESSAGE_MAP()

CFindDialog::CFindDialog(CWnd* pParent) : CTaskPanelDlg(IDD_FIND_DIALOG, pParent) {}

CFindDialog::~CFindDialog()
{
    // OnDestroy clears the handle once it has freed the table, so this frees only one that is
    // still held.
    if (m_hAccel)
        ::DestroyAcceleratorTable(m_hAccel);
}

// Keeps bare pointers and takes no ownership. With no options pane a request keeps the flags it
// was constructed with; with no scope pane the scope reads as the active document.
void CFindDialog::SetNeighbours(CFindOptionsDlg* pOptions, CTaskPanelDlg* pScope)
{
    m_pOptions = pOptions;
    m_pScope = pScope;
}

BOOL CFindDialog::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    m_findCombo.SubclassDlgItem(IDC_FIND_TEXT, this);
    m_replaceCombo.SubclassDlgItem(IDC_FIND_REPLACE_TEXT, this);
    for (UINT nID : {IDC_FIND_TEXT_LABEL, IDC_FIND_TEXT, IDC_FIND_REPLACE_LABEL, IDC_FIND_REPLACE_TEXT})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_FIND_TEXT_MENU, TOP_RIGHT);
    AddAnchor(IDC_FIND_REPLACE_MENU, TOP_RIGHT);

    // Loaded before m_bInitialized is set, which is what later allows OnDestroy to save the
    // histories.
    m_findCombo.LoadHistory(L"Find", L"FindHistory", FALSE);
    m_replaceCombo.LoadHistory(L"Find", L"ReplaceHistory", FALSE);
    m_hAccel = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));

    m_tooltip.Create(this);
    for (size_t i = 0; i < std::size(kButtons); ++i)
    {
        CXButton& button = m_buttons[i];
        // A button that can't be attached is skipped, and the others still get their pictures and
        // tips.
        if (!button.SubclassDlgItem(kButtons[i].nID, this))
            continue;
        button.SetTheme(1);
        button.SetIconByIndex(kButtons[i].nPicture);
        if (kButtons[i].nTip && m_tooltip.m_hWnd)
            m_tooltip.AddTool(&button, kButtons[i].nTip);
    }
    if (m_tooltip.m_hWnd)
        m_tooltip.Activate(TRUE);
    // Has an effect only if the scope pane is already known and has its window.
    SetScope(ScopeActiveDocument);
    // Must come before UpdateControls, which returns at once while this is not set.
    m_bInitialized = TRUE;
    UpdateControls();
    return TRUE;
}

void CFindDialog::OnDestroy()
{
    // The histories are saved only if OnInitDialog got as far as loading them, and before the base
    // class handles the destruction.
    if (m_bInitialized)
    {
        m_findCombo.SaveHistory(FALSE);
        m_replaceCombo.SaveHistory(FALSE);
    }
    // From here on UpdateControls does nothing, should anything still call it.
    m_bInitialized = FALSE;
    if (m_hAccel)
        ::DestroyAcceleratorTable(m_hAccel);
    m_hAccel = nullptr;
    CTaskPanelDlg::OnDestroy();
}

// Keys are tried in order: the pane's own accelerators, then Enter and Escape unless
// XTPFocusTakesKey claims them. A handled key answers TRUE and goes no further; everything else
// reaches the tooltips and the base class.
BOOL CFindDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    {
        const UINT command = AcceleratorCommand(m_hAccel, *pMsg);
        if (IsPaneCommand(command))
        {
            // The 1 in the high word marks the command as coming from an accelerator, as Windows
            // itself does. It arrives at the ON_COMMAND entries of the message map, which call the
            // same handlers as the buttons.
            SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !XTPFocusTakesKey(pMsg))
        {
            // Enter presses the default button, Find Next.
            if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_FIND_NEXT)))
                OnFindNextButton();
            // Enter is used up even while Find Next is disabled, so the base class never sees it.
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && !XTPFocusTakesKey(pMsg))
        {
            // Whether Shift is held goes along as the argument, so Escape and Shift+Escape can be
            // told apart.
            CFindHost::Current().HideFindPane(::GetKeyState(VK_SHIFT) < 0);
            return TRUE;
        }
    }
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(pMsg);
    return CTaskPanelDlg::PreTranslateMessage(pMsg);
}

// --- the request

BOOL CFindDialog::IsChecked(CWnd* pDialog, UINT nID) const
{
    // A missing dialog, or one without a window, counts as unticked, and so does a box in the
    // third, indeterminate state.
    return pDialog && pDialog->m_hWnd && ::IsDlgButtonChecked(pDialog->m_hWnd, nID) == BST_CHECKED;
}

// The scope values double as the control ids of the radio buttons, so changing one means changing
// the other. Active document is the answer when neither of the other two is ticked.
SearchScope CFindDialog::GetScope() const
{
    if (IsChecked(m_pScope, ScopeAllDocuments))
        return ScopeAllDocuments;
    if (IsChecked(m_pScope, ScopeSelection))
        return ScopeSelection;
    return ScopeActiveDocument;
}

void CFindDialog::SetScope(SearchScope scope)
{
    // Ticks the one button and clears the others whose ids lie between the first and the last
    // given here.
    if (m_pScope && m_pScope->m_hWnd)
        ::CheckRadioButton(m_pScope->m_hWnd, ScopeActiveDocument, ScopeSelection, scope);
}

// Every operation calls this first and stops on FALSE. With no window or an empty find text,
// m_search keeps its former request and nothing enters the histories.
BOOL CFindDialog::ExchangeRequest()
{
    if (!m_hWnd)
        return FALSE;
    SFindRequest request;
    m_findCombo.GetWindowText(request.findText);
    if (request.findText.IsEmpty())
        return FALSE;
    m_findCombo.AddString(request.findText);
    CFindHost::Current().PutIntoFindBox(request.findText);
    m_replaceCombo.GetWindowText(request.replaceText);
    // An empty replacement is a valid request, but is not worth a line in the history.
    if (!request.replaceText.IsEmpty())
        m_replaceCombo.AddString(request.replaceText);
    if (m_pOptions)
    {
        request.flags = m_pOptions->GetSearchFlags();
        request.resultList = m_pOptions->GetResultList();
        request.markMatches = m_pOptions->IsMarkMatches();
        request.markFullLine = m_pOptions->IsMarkFullLine();
    }
    request.scope = GetScope();
    m_search.SetRequest(request);
    return TRUE;
}

// --- the operations

BOOL CFindDialog::FindFirst(BOOL interactive, CPoint& start, CDocument*& doc, CPoint& end)
{
    // The order matters: the expression is checked only after the new request has been handed to
    // m_search.
    if (!ExchangeRequest() || !m_search.CheckExpression())
        return FALSE;
    // The wait cursor lasts until this object goes out of scope, so a request refused above never
    // shows it.
    CWaitCursor wait;
    return m_search.FindFirst(interactive, start, doc, end);
}

BOOL CFindDialog::FindNext(BOOL interactive, CPoint* pos, CDocument*& doc, CPoint& end, FindDirection direction)
{
    if (!ExchangeRequest() || !m_search.CheckExpression())
        return FALSE;
    CWaitCursor wait;
    return m_search.FindNext(interactive, pos, doc, end, direction);
}

// The form behind the buttons and keys: it drops the document and end position and reports only
// whether something was found. The controls are refreshed after a failure as well, since the
// exchange or the search may have stopped early.
BOOL CFindDialog::FindNext(FindDirection direction)
{
    CDocument* doc = nullptr;
    CPoint end;
    const BOOL found = FindNext(TRUE, nullptr, doc, end, direction);
    UpdateControls();
    return found;
}

BOOL CFindDialog::FindAll()
{
    if (!ExchangeRequest())
        return FALSE;
    CWaitCursor wait;
    return m_search.FindAll();
}

void CFindDialog::OnFindPrevious()
{
    FindNext(FindDirection::Backward);
}

BOOL CFindDialog::ReplaceCurrent()
{
    if (!ExchangeRequest())
        return FALSE;
    return m_search.ReplaceCurrent();
}

BOOL CFindDialog::ReplaceAll()
{
    if (!ExchangeRequest())
        return FALSE;
    CWaitCursor wait;
    return m_search.ReplaceAll();
}

void CFindDialog::OnFindButton()
{
    CPoint start;
    CPoint end;
    CDocument* doc = nullptr;
    FindFirst(TRUE, start, doc, end);
    UpdateControls();
}

void CFindDialog::OnFindNextButton()
{
    FindNext(FindDirection::Forward);
}

void CFindDialog::OnFindPreviousButton()
{
    OnFindPrevious();
}

void CFindDialog::OnFindAllButton()
{
    FindAll();
    UpdateControls();
}

void CFindDialog::OnReplaceButton()
{
    // The search goes on whether or not something was replaced. FindNext refreshes the controls,
    // so there is no call for that here.
    ReplaceCurrent();
    FindNext(FindDirection::Forward);
}

void CFindDialog::OnReplaceAllButton()
{
    ReplaceAll();
    UpdateControls();
}

void CFindDialog::OnFindTextSelChange()
{
    // When this notification arrives the edit box still shows the old text. The chosen line is
    // copied in by hand, so that UpdateControls judges the new text. An index below zero means no
    // line is selected.
    const int index = m_findCombo.GetCurSel();
    if (index < 0)
        return;
    CString text;
    m_findCombo.GetLBText(index, text);
    m_findCombo.SetWindowText(text);
    UpdateControls();
}

// --- enabling

void CFindDialog::UpdateControls()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    // Remembered because disabling controls below can disturb the focus, which is put back at the
    // end.
    const HWND focus = ::GetFocus();
    CString find;
    m_findCombo.GetWindowText(find);
    SearchScope scope = GetScope();
    BOOL readOnly = FALSE;
    BOOL atLastMatch = FALSE;
    CView* view = m_search.GetTargetView(nullptr);
    bool readsByteValues = false;
    // Without a target the starting values stand: Replace stays off, while the find buttons depend
    // on the text and the scope alone.
    if (std::unique_ptr<CFindTarget> target = MakeFindTarget(view))
    {
        readsByteValues = target->ReadsByteValues();
        const BOOL selection = target->HasSelection();
        // The selection is gone, so a search limited to it has nothing to work on. Both the radio
        // button and the local copy change, as the tests below use the copy.
        if (!selection && scope == ScopeSelection)
        {
            SetScope(ScopeActiveDocument);
            scope = ScopeActiveDocument;
        }
        if (m_pScope && m_pScope->m_hWnd)
            EnableControl(m_pScope, ScopeSelection, selection);
        // With all documents in scope, the state of this one view doesn't decide whether anything
        // can be replaced.
        readOnly = scope == ScopeAllDocuments ? FALSE : target->IsReadOnly();
        CPoint start;
        CPoint end;
        target->GetSelection(start, end, FALSE);
        const CFindSearch::SLastSelection& last = m_search.m_lastSelection;
        // Replace is offered only on the very match found last. If that match ran from column 3 to
        // 8 and the selection now ends at 7, the comparison fails and the button goes grey.
        atLastMatch = last.view == view && start == last.start && end == last.end;
    }
    const BOOL hasText = !find.IsEmpty();
    EnableControl(this, IDC_FIND_FIRST, hasText);
    EnableControl(this, IDC_FIND_ALL, hasText);
    EnableControl(this, IDC_FIND_NEXT, hasText && scope != ScopeSelection);
    EnableControl(this, IDC_FIND_PREVIOUS, hasText && scope != ScopeSelection);
    EnableControl(this, IDC_FIND_REPLACE_ALL, hasText && !readOnly);
    // Editing the find text after a search also turns Replace off, since the box no longer equals
    // the text kept in m_cycle.
    EnableControl(this, IDC_FIND_REPLACE, hasText && find.Str() == m_search.m_cycle.text.Str() && atLastMatch &&
                                              scope != ScopeSelection && !readOnly);
    ShowHowTextsRead(readsByteValues);
    // Restored only if the focus really moved and the window still exists.
    if (focus && ::GetFocus() != focus && ::IsWindow(focus))
        ::SetFocus(focus);
}

// Each box is judged by itself, so one label can speak of bytes while the other speaks of text.
// With regular expressions ticked both say text.
void CFindDialog::ShowHowTextsRead(bool readsByteValues)
{
    // Where a list of byte values stands for the bytes, the labels say that it does.
    readsByteValues = readsByteValues && !(m_pOptions && m_pOptions->IsChecked(IDC_FIND_REGEXP));
    // The rows refer to the combo boxes themselves, so the loop below treats both alike.
    const struct
    {
        CHistoryCombo& box;
        UINT label;
        UINT textLabel;
        UINT bytesLabel;
    } boxes[] = {{m_findCombo, IDC_FIND_TEXT_LABEL, IDS_FIND_LABEL_TEXT, IDS_FIND_LABEL_BYTES},
                 {m_replaceCombo, IDC_FIND_REPLACE_LABEL, IDS_FIND_REPLACE_LABEL_TEXT, IDS_FIND_REPLACE_LABEL_BYTES}};
    for (const auto& entry : boxes)
    {
        CString text;
        entry.box.GetWindowText(text);
        std::vector<BYTE> values;
        const bool bytes = readsByteValues && ParseByteValues(text, values);
        const CString wanted = LoadStringById(bytes ? entry.bytesLabel : entry.textLabel);
        CString shown;
        GetDlgItemText(entry.label, shown);
        // Written only on a change, which spares the label needless repainting each time the
        // controls are refreshed.
        if (shown != wanted)
            SetDlgItemText(entry.label, wanted);
    }
}

// --- the boxes

CString CFindDialog::GetFindText() const
{
    // Stays empty while the box has no window.
    CString text;
    if (m_findCombo.m_hWnd)
        m_findCombo.GetWindowText(text);
    return text;
}

void CFindDialog::SetFindText(const CString& text)
{
    if (m_findCombo.m_hWnd)
        m_findCombo.SetWindowText(text);
}

void CFindDialog::AddFindHistory(const CString& text)
{
    if (m_findCombo.m_hWnd && !text.IsEmpty())
        m_findCombo.AddString(text);
}

void CFindDialog::FocusFindText()
{
    if (!m_findCombo.m_hWnd)
        return;
    m_findCombo.SetFocus();
    // From 0 to -1 selects the whole text, so that typing replaces it.
    m_findCombo.SetEditSel(0, -1);
}

// --- the expression menus

void CFindDialog::OnFindMenuButton()
{
    ShowExpressionMenu(IDC_FIND_TEXT_MENU);
}

void CFindDialog::OnReplaceMenuButton()
{
    ShowExpressionMenu(IDC_FIND_REPLACE_MENU);
}

UINT CFindDialog::TrackExpressionMenu(CMenu* pPopup, CPoint point)
{
    // TPM_RETURNCMD makes the call answer the chosen command, or 0 when the menu is dismissed, and
    // TPM_NONOTIFY keeps the window from being notified. The caller therefore acts on the return
    // value and not on a WM_COMMAND.
    return static_cast<UINT>(::TrackPopupMenu(pPopup->m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                              point.x, point.y, 0, m_hWnd, nullptr));
}

void CFindDialog::ShowExpressionMenu(UINT nButton)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_FIND_EXPRESSION_MENUS))
        return;
    // The resource holds both menus: the first belongs to the find box, the second to the replace
    // box.
    CMenu* popup = menu.GetSubMenu(nButton == IDC_FIND_TEXT_MENU ? 0 : 1);
    if (!popup)
        return;
    // Without an options pane both count as off.
    const bool regularExpressions = m_pOptions && m_pOptions->IsChecked(IDC_FIND_REGEXP);
    const bool matchCase = m_pOptions && m_pOptions->IsChecked(IDC_FIND_MATCH_CASE);
    FindExpressions::EnableMenuItems(popup->m_hMenu, regularExpressions, matchCase);
    CRect button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, nButton), &button);
    // Opens at the button's upper right corner, in screen coordinates as GetWindowRect gives them.
    const UINT command = TrackExpressionMenu(popup, CPoint(button.right, button.top));
    if (command)
        InsertExpression(nButton, command, popup);
}

void CFindDialog::InsertExpression(UINT nButton, UINT nCommand, CMenu* pMenu)
{
    const bool findBox = nButton == IDC_FIND_TEXT_MENU;
    const CString piece = FindExpressions::PieceOf(nCommand, findBox, pMenu);
    // An empty piece means the command has nothing to insert, and the box stays as it is.
    if (piece.IsEmpty())
        return;
    CHistoryCombo& box = findBox ? m_findCombo : m_replaceCombo;
    CString text;
    box.GetWindowText(text);
    // The piece goes to the end of the text, not to the caret: "ab" and the piece "\d" give
    // "ab\d".
    box.SetWindowText(text + piece);
    // The text may have been empty before, in which case the find buttons can now be enabled.
    UpdateControls();
}
