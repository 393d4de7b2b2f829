/*
 * Asks for the values of a template's input variables in a property grid and stores them when the
 * user wants no more questions. DoModal first calls PrepareValues, which loads the stored values
 * and chooses the variables that need a row; the window opens only if there is at least one.
 * OnInitDialog then makes one CTemplateVarItem per row, and Enter in a row comes back through
 * MoveOn, which ends in OnOK on the last one. Rows, items and values are tied together by the
 * index of the declaration, so m_declarations must outlive the dialog and keep its order.
 */
#include "templates/TemplateVarsDlg.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/win/WndMsgMap.h"
#include "res/TemplatesRes.h"
#include "templates/Template.h"

// For "size{a,[b],c}" the braces are at 4 and 12, so the caption is "size", the list "a,[b],c",
// the choices a, b, c and the default b. Text after the closing brace is ignored.
BOOL ParseTemplateVariable(const CString& declaration, CString& caption, std::vector<CString>& choices,
                           CString& defaultChoice)
{
    caption = declaration;
    choices.clear();
    defaultChoice.Empty();
    // The search starts at the second character, so that a caption cut off before the brace is
    // never empty.
    const int open = declaration.Find(L'{', 1);
    const int close = open < 0 ? -1 : declaration.Find(L'}', open + 1);
    // Empty braces count as free text too: "size{}" keeps its whole text as the caption.
    if (open < 0 || close < 0 || close == open + 1)
        return FALSE;
    caption = declaration.Left(open);
    const CString list = declaration.Mid(open + 1, close - open - 1);
    int pos = 0;
    while (pos <= list.GetLength())
    {
        int end = pos;
        while (end < list.GetLength() && list[end] != L',' && list[end] != L';')
            ++end;
        CString piece = list.Mid(pos, end - pos);
        // Doubled or trailing separators add no empty choice: "a,,b;" gives just a and b.
        if (!piece.IsEmpty())
        {
            // The length test leaves a bare "[]" as an ordinary choice. When several choices are
            // bracketed, the last one becomes the default.
            if (piece.GetLength() > 2 && piece[0] == L'[' && piece[piece.GetLength() - 1] == L']')
            {
                piece = piece.Mid(1, piece.GetLength() - 2);
                defaultChoice = piece;
            }
            choices.push_back(piece);
        }
        pos = end + 1;
    }
    return TRUE;
}

// The row starts at the declaration's default choice; OnInitDialog replaces it when a value is
// stored.
CTemplateVarItem::CTemplateVarItem(CTemplateVarsDlg& dialog, const CString& declaration, int index)
    : CXTPPropertyGridItem(L""), m_dialog(dialog), m_nIndex(index)
{
    CString caption;
    std::vector<CString> choices;
    ParseTemplateVariable(declaration, caption, choices, m_strDefaultChoice);
    SetCaption(caption);
    for (const CString& choice : choices)
        AddConstraint(choice);
    SetValue(m_strDefaultChoice);
}

// Takes only Enter; FALSE reports any other character as not handled.
BOOL CTemplateVarItem::OnChar(UINT nChar)
{
    if (nChar != L'\r')
        return FALSE;
    m_dialog.MoveOn(this);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTemplateVarsDlg, CLocDialog)
END_MESSAGE_MAP()

CTemplateVarsDlg::CTemplateVarsDlg(const CTemplateFile* file, const CString& templateName,
                                   const std::vector<CString>& declarations, CWnd* pParent)
    : CLocDialog(IDD_TEMPLATE_VARS, pParent), m_pFile(file), m_strName(templateName), m_declarations(declarations)
{
}

CTemplateVarsDlg::~CTemplateVarsDlg() = default;

// m_values gets an entry for every declaration, asked or not, so the caller can read it by index
// even when no window opens. Variables without a stored value start empty.
BOOL CTemplateVarsDlg::PrepareValues()
{
    m_bNoPrompt = !ShouldPromptTemplateVariables(m_pFile, m_strName);
    m_values.assign(m_declarations.size(), CString());
    m_rows.clear();
    for (size_t i = 0; i < m_declarations.size(); ++i)
    {
        BOOL shared = FALSE;
        m_values[i] = GetTemplateVariableDefault(m_pFile, m_strName, m_declarations[i], &shared);
        // A shared value is never asked for.
        if (!m_bNoPrompt && !shared)
            m_rows.push_back(static_cast<int>(i));
    }
    return !m_bNoPrompt && !m_rows.empty();
}

INT_PTR CTemplateVarsDlg::DoModal()
{
    // A dialog that would end at once is never shown.
    if (!PrepareValues())
        return IDOK;
    return CLocDialog::DoModal();
}

void CTemplateVarsDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TEMPLATE_VARS_NO_PROMPT, m_bNoPrompt);
}

BOOL CTemplateVarsDlg::OnInitDialog()
{
    // Shown only when asking: the box starts unticked.
    m_bNoPrompt = FALSE;
    // The base call moves m_bNoPrompt into the check box through DoDataExchange, so the flag must
    // be set before it.
    CLocDialog::OnInitDialog();
    if (m_okButton.SubclassDlgItem(IDOK, this))
        m_okButton.SetIconByIndex(0);
    if (m_cancelButton.SubclassDlgItem(IDCANCEL, this))
        m_cancelButton.SetIconByIndex(1);
    CRect place;
    // The frame control only marks the grid's place; its screen rectangle is turned into the
    // dialog's coordinates because the dialog is the grid's parent.
    if (CWnd* frame = GetDlgItem(IDC_TEMPLATE_VARS_FRAME))
    {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_grid.Create(place, this, IDC_TEMPLATE_VARS_GRID);
    CXTPPropertyGridItem* category = m_grid.AddCategory(L"");
    for (int index : m_rows)
    {
        auto* item = new CTemplateVarItem(*this, m_declarations[index], index);
        // An empty stored value is passed over so that it does not wipe out the default choice set
        // by the item's constructor.
        if (!m_values[index].IsEmpty())
            item->SetValue(m_values[index]);
        category->AddChildItem(item);
        m_items.push_back(item);
    }
    category->Expand();
    // Unsorted, the rows stay in the order of the declarations, which is also the order Enter
    // follows.
    m_grid.SetPropertySort(xtpGridSortNoSort);
    m_grid.ShowHelp(FALSE);
    m_grid.ShowToolBar(FALSE);
    if (!m_items.empty())
        m_items.front()->Select();
    // Puts the grid right behind the frame in the window order, and so at the frame's place in the
    // tab order.
    m_grid.SetWindowPos(GetDlgItem(IDC_TEMPLATE_VARS_FRAME), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_grid.SetFocus();
    // FALSE because the focus was set here; TRUE would let the dialog manager move it to the first
    // control.
    return FALSE;
}

// Selects the given row first, as SelectNextRow goes on from the selection. With two rows, Enter
// on the first selects the second, and Enter on the second finds no next row and confirms.
void CTemplateVarsDlg::MoveOn(CTemplateVarItem* item)
{
    if (item && !item->IsSelected())
        item->Select();
    if (!m_grid.SelectNextRow())
        OnOK();
}

void CTemplateVarsDlg::OnOK()
{
    // A value still being typed counts.
    if (CXTPPropertyGridItem* selected = m_grid.GetSelectedItem())
        selected->GetInplaceEdit().Finish(TRUE);
    if (!UpdateData(TRUE))
        return;
    // Written on every OK, ticked or not; the negation turns "do not ask" into the bPrompt
    // parameter.
    SetTemplateNoPromptValues(m_pFile, m_strName, !m_bNoPrompt);
    for (CTemplateVarItem* item : m_items)
    {
        // Without the tick the values serve this expansion only and are not stored.
        if (m_bNoPrompt)
            SaveTemplateVariableDefault(m_pFile, m_strName, m_declarations[item->GetIndex()], item->GetValue(), FALSE);
        m_values[item->GetIndex()] = item->GetValue();
    }
    EndDialog(IDOK);
}
