/*
 * Edits one code template in a two-page sheet. Each page works on its own copies of the values;
 * only its OnOK writes them, the first page into the caller's template and the second into the
 * settings. The sheet holds what the pages share: the template reference, its folder, the name it
 * opened with and the current name. When the second page becomes active it reads the body from the
 * first page's edit control and adds a row for each input variable it does not list yet. The first
 * page's OnOK has to run before the second's, because SetName there supplies the name under which
 * the defaults are stored.
 */
#include "templates/TemplateDlg.h"

#include "core/LocMenu.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/EditorSettings.h"
#include "editor/dialogs/InputDialog.h"
#include "framework/dialogs/DataExchange.h"
#include "res/TemplatesRes.h"
#include "templates/Template.h"
#include "templates/TemplateFileDlg.h"
#include "templates/TemplateFormater.h"
#include "templates/TemplateSettings.h"
#include "templates/TemplatesHost.h"

#include <algorithm>

namespace
{
constexpr int kTemplatePicture = 2; // a document
constexpr int kIconSize = 16;
// Zero-based positions passed to GetSubMenu on IDR_TEMPLATES_MENU and its popup; moving an entry
// in the menu resource means changing these too.
constexpr int kMarkupPopup = 4;
constexpr int kGlobalSubmenu = 2;
constexpr int kStringOk = 5260;
constexpr int kStringCancel = 5261;

// Ties a menu command to its markup. In kPlainMarkup the text replaces the selection; in kWrappers
// it is only the opening part, and WrapSelection adds the closing one.
struct SMarkup
{
    UINT nID;
    LPCWSTR text;
};

// The commands that put a fixed text in place of the body's selection.
const SMarkup kPlainMarkup[] = {
    {ID_MARKUP_TAB, L"#%TAB%#"},
    {ID_MARKUP_TIME, L"#%TIME%#"},
    {ID_MARKUP_TIME24, L"#%TIME24%#"},
    {ID_MARKUP_DATE, L"#%DATE%#"},
    {ID_MARKUP_LONGDATE, L"#%LONGDATE%#"},
    {ID_MARKUP_FILENAME, L"#%FILENAME%#"},
    {ID_MARKUP_FILEPATH, L"#%FILEPATH%#"},
    {ID_MARKUP_FILEDIR, L"#%FILEDIR%#"},
    {ID_MARKUP_FILETITLE, L"#%FILETITLE%#"},
    {ID_MARKUP_FILEEXT, L"#%FILEEXT%#"},
    {ID_MARKUP_PROJECT_FILENAME, L"#%PROJECT_FILENAME%#"},
    {ID_MARKUP_PROJECT_FILEPATH, L"#%PROJECT_FILEPATH%#"},
    {ID_MARKUP_PROJECT_FILEDIR, L"#%PROJECT_FILEDIR%#"},
    {ID_MARKUP_PROJECT_NAME, L"#%PROJECT_NAME%#"},
    {ID_MARKUP_PROJECT_DESCRIPTION, L"#%PROJECT_DESCRIPTION%#"},
    {ID_MARKUP_PROJECT_ORG, L"#%PROJECT_ORG%#"},
    {ID_MARKUP_PROJECT_AUTHOR, L"#%PROJECT_AUTHOR%#"},
    {ID_MARKUP_CARET, L"^$"},
    {ID_MARKUP_SELTEXT, L"#%SELTEXT%#"},
};

// The trailing space belongs to the opener: it separates the modifier letter from the wrapped
// text, so "abc" under ID_MARKUP_UPPER becomes "#<U abc>#".
const SMarkup kWrappers[] = {
    {ID_MARKUP_UPPER, L"#<U "},
    {ID_MARKUP_LOWER, L"#<L "},
    {ID_MARKUP_INDENT, L"#<I "},
};

// The values directly in this key are the shared variables that PrepareMarkupMenu lists.
CString VariablesKeyPath()
{
    return CTemplatesHost::Current().GetSettingsKey() + L"\\" + TemplateSettings::kVariablesSection;
}
}

BOOL TemplateNameHasBlankPart(const CString& name)
{
    int start = 0;
    while (true)
    {
        const int end = name.Find(L'\\', start);
        CString part = name.Mid(start, end < 0 ? name.GetLength() - start : end - start);
        if (part.Trim().IsEmpty())
            return TRUE;
        if (end < 0)
            return FALSE;
        start = end + 1;
    }
}

// --- the sheet

BEGIN_MESSAGE_MAP(CTemplateDlg, CLocPropertySheet)
END_MESSAGE_MAP()

CTemplateDlg::CTemplateDlg(CTemplate& item, CWnd* pParent, UINT nStartPage)
    : CLocPropertySheet(IDS_TEMPLATE_DIALOG_CAPTION, pParent, nStartPage), m_pageTemplate(*this), m_pageVars(*this),
      m_template(item), m_strFolder(item.GetFolder()), m_strLeafName(item.GetLeafName()),
      m_strFullName(item.m_strName), m_strOpenedName(item.m_strName)
{
    // No Apply button: the values are written once, when the sheet is closed with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_pageTemplate);
    AddPage(&m_pageVars);
}

BOOL CTemplateDlg::OnInitDialog()
{
    const BOOL result = CLocPropertySheet::OnInitDialog();
    CenterWindow(); // over the main window that owns it
    if (m_okButton.SubclassDlgItem(IDOK, this))
    {
        m_okButton.SetWindowText(LoadStringById(kStringOk));
        m_okButton.SetIconByIndex(0);
    }
    if (m_cancelButton.SubclassDlgItem(IDCANCEL, this))
    {
        m_cancelButton.SetWindowText(LoadStringById(kStringCancel));
        m_cancelButton.SetIconByIndex(1);
    }
    return result;
}

// The folder "A\B" and the leaf "C" give "A\B\C"; without a folder the leaf stands alone, so no
// leading backslash appears.
CString CTemplateDlg::FullNameOf(const CString& leaf) const
{
    return m_strFolder.IsEmpty() ? leaf : m_strFolder + L"\\" + leaf;
}

// Keeps the leaf, the full name and the template's own name in step. m_strOpenedName stays as it
// was, so stored defaults can still be found under the old name.
void CTemplateDlg::SetName(const CString& leaf)
{
    m_strLeafName = leaf;
    m_strFullName = FullNameOf(leaf);
    m_template.m_strName = m_strFullName;
}

// --- the page "Code Template"

BEGIN_MESSAGE_MAP(CPageTemplate, CLocPropertyPage)
    ON_BN_CLICKED(IDC_TEMPLATE_INSERT_VARIABLE, OnInsertVariable)
    ON_BN_CLICKED(IDC_TEMPLATE_ICON, OnChangeIcon)
END_MESSAGE_MAP()

CPageTemplate::CPageTemplate(CTemplateDlg& sheet) : CLocPropertyPage(IDD_PAGE_TEMPLATE), m_sheet(sheet)
{
}

BOOL CPageTemplate::OnInitDialog()
{
    // The members are filled before the base call, because that call runs DoDataExchange, which
    // copies them into the controls and loads the icon.
    const CTemplate& item = m_sheet.GetTemplate();
    m_strName = m_sheet.GetLeafName();
    m_strBody = item.m_strBody;
    m_strShortcut = item.m_strShortcut;
    m_strIconFile = item.m_strIconFile;
    m_nIconIndex = item.m_nIconIndex;
    m_strLocation = item.m_pOwner ? item.m_pOwner->GetPath() : CString();
    CLocPropertyPage::OnInitDialog();

    // The body in the text editor's font, else a fixed one.
    LOGFONTW font{};
    font.lfHeight = -14;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CTemplatesHost::Current().GetSettingsKey(), KEY_READ) == ERROR_SUCCESS)
    {
        LOGFONTW stored{};
        // Only a value of exactly the structure's size is taken; a missing or shorter one leaves
        // the Courier New fallback in place.
        if (ReadSettingBytes(EditorSettings::Font, key, &stored) == static_cast<int>(sizeof(stored)))
        {
            // The face name comes from stored bytes that may lack a terminator, so one is forced
            // before the name is used as a string.
            stored.lfFaceName[LF_FACESIZE - 1] = 0;
            font = stored;
        }
    }
    // The edit control does not take over the font, so it lives in a member that lasts as long as
    // the page.
    if (m_font.CreateFontIndirect(&font))
        m_body.SetFont(&m_font);
    return TRUE;
}

// Runs in both directions. On loading it also shows the icon, which needs the button attached
// above; on saving it goes on to the checks, each of which names the control to return to before
// it can fail.
void CPageTemplate::DoDataExchange(CDataExchange* pDX)
{
    CLocPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_BODY, m_body);
    DDX_Control(pDX, IDC_TEMPLATE_INSERT_VARIABLE, m_insertButton);
    DDX_Control(pDX, IDC_TEMPLATE_ICON, m_iconButton);
    DDX_Text(pDX, IDC_TEMPLATE_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_TEMPLATE_NAME, m_strName);
    DDX_Text(pDX, IDC_TEMPLATE_SHORTCUT, m_strShortcut);
    DDX_Text(pDX, IDC_TEMPLATE_BODY, m_strBody);
    if (!pDX->m_bSaveAndValidate)
    {
        LoadIcon();
        return;
    }
    pDX->PrepareEditCtrl(IDC_TEMPLATE_NAME);
    if (TemplateNameHasBlankPart(m_strName))
        Fail(pDX, LoadStringById(IDS_TEMPLATE_NO_NAME));
    pDX->PrepareEditCtrl(IDC_TEMPLATE_BODY);
    if (m_strBody.IsEmpty())
        Fail(pDX, LoadStringById(IDS_TEMPLATE_NO_TEXT));
    if (TemplateBodyHasEndLine(m_strBody))
        Fail(pDX, LoadStringById(IDS_TEMPLATE_END_IN_TEXT));
    pDX->PrepareEditCtrl(IDC_TEMPLATE_NAME);
    CString name = m_strName;
    name.Trim();
    // A change of case alone keeps the same name for the search, so it is let through without one.
    // A template without an owner has no siblings to clash with.
    if (name.CompareNoCase(m_sheet.GetLeafName()) != 0 && m_sheet.GetTemplate().m_pOwner)
    {
        const CTemplate* other = m_sheet.GetTemplate().m_pOwner->FindTemplate(m_sheet.FullNameOf(name));
        // FindTemplate trims the stored names, so it can return this very template: "Loop " opened
        // and retyped as "Loop" differs from the leaf but is no clash.
        if (other && other != &m_sheet.GetTemplate())
        {
            CString text = LoadStringById(IDS_TEMPLATE_NAME_EXISTS);
            CString message;
            message.Format(text, name.GetString());
            Fail(pDX, message);
        }
    }
}

void CPageTemplate::Fail(CDataExchange* pDX, const CString& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

void CPageTemplate::OnOK()
{
    // The page cannot be left with values it refuses: these were checked on leaving it.
    if (!m_hWnd || !UpdateData(TRUE))
        return;
    // The checks accept surrounding blanks, so they are removed here before the values reach the
    // template.
    m_strShortcut.Trim();
    m_strName.Trim();
    CTemplate& item = m_sheet.GetTemplate();
    item.m_strShortcut = m_strShortcut;
    item.m_strBody = m_strBody;
    item.m_strIconFile = m_strIconFile;
    item.m_nIconIndex = m_nIconIndex;
    // Goes through the sheet so that the folder is put back in front of the leaf and the second
    // page sees the new full name.
    m_sheet.SetName(m_strName);
}

// Shows the icon named by the page's members, not the template's, so a newly picked icon appears
// before OK.
void CPageTemplate::LoadIcon()
{
    LoadTemplateIcon(m_icon, m_strIconFile, m_nIconIndex, kTemplatePicture);
    if (m_iconButton.m_hWnd)
        m_iconButton.SetIcon(CSize(kIconSize, kIconSize), m_icon.GetHandle());
}

BOOL CPageTemplate::PickIcon(CString& path, int& index)
{
    return PickTemplateIcon(this, path, index);
}

void CPageTemplate::OnChangeIcon()
{
    // The picker works on copies; on Cancel the page keeps its present icon.
    CString path = m_strIconFile;
    int index = m_nIconIndex;
    if (!PickIcon(path, index))
        return;
    m_strIconFile = path;
    m_nIconIndex = index;
    LoadIcon();
}

// The returned popup belongs to the menu the caller passes in, which therefore has to outlive its
// use. The list of global names is rebuilt on each call to match the commands added.
CMenu* CPageTemplate::PrepareMarkupMenu(CLocMenu& menu)
{
    if (!menu.LoadMenu(IDR_TEMPLATES_MENU))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(kMarkupPopup);
    CMenu* globals = popup ? popup->GetSubMenu(kGlobalSubmenu) : nullptr;
    m_globalNames.clear();
    CRegKeyEx key;
    if (globals && key.Open(HKEY_CURRENT_USER, VariablesKeyPath(), KEY_READ) == ERROR_SUCCESS)
    {
        std::vector<CString> names;
        key.EnumValues(names);
        for (const CString& name : names)
        {
            CString value;
            key.QueryString(name, value);
            CString text;
            text.Format(L"%s = %s", name.GetString(), value.GetString());
            // The placeholder entry goes only once there is a first real name; with no stored
            // variable it stays.
            if (m_globalNames.empty())
                globals->DeleteMenu(ID_MARKUP_GLOBAL_EMPTY, MF_BYCOMMAND);
            // The command number carries the index into m_globalNames: the third name gets
            // ID_MARKUP_GLOBAL_FIRST + 2 and is stored at index 2. The push_back has to follow,
            // since the size before it is that index.
            globals->AppendMenu(MF_STRING, ID_MARKUP_GLOBAL_FIRST + m_globalNames.size(), CMenu::ItemTextOf(text));
            m_globalNames.push_back(name);
        }
    }
    return popup;
}

void CPageTemplate::OnInsertVariable()
{
    CLocMenu menu;
    CMenu* popup = PrepareMarkupMenu(menu);
    if (popup)
    {
        CRect button;
        m_insertButton.GetWindowRect(&button);
        // TPM_RETURNCMD makes the call return the chosen command instead of posting it; 0 means
        // the menu was dismissed.
        const UINT chosen = static_cast<UINT>(
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, button.left, button.bottom, this));
        if (chosen != 0)
            OnMarkupCommand(chosen);
    }
    m_body.SetFocus();
}

BOOL CPageTemplate::AskText(UINT nPrompt, CString& text)
{
    CInputDialog dialog(this);
    dialog.m_strPrompt = LoadStringById(nPrompt);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strValue;
    return TRUE;
}

// Puts the opener and ">#" around the selection and selects the same text again. With "abc def",
// selection 4 to 7 and the opener "#<U ", the text becomes "abc #<U def>#" and the selection 8 to
// 11. An empty selection leaves the caret between opener and closer.
void CPageTemplate::WrapSelection(LPCWSTR opener)
{
    int start = 0, end = 0;
    m_body.GetSel(start, end);
    CString text;
    m_body.GetWindowText(text);
    // Both ends are clamped to the text just read, with end not before start, so the Mid length
    // below cannot be negative.
    start = std::max(0, std::min(start, text.GetLength()));
    end = std::max(start, std::min(end, text.GetLength()));
    m_body.SetWindowText(text.Left(start) + opener + text.Mid(start, end - start) + L">#" + text.Mid(end));
    const int shift = lstrlenW(opener);
    m_body.SetSel(start + shift, end + shift);
    // Replacing the whole text resets the scroll position, so the selection is brought back into
    // view.
    m_body.SendMessage(EM_SCROLLCARET);
}

// Tries the fixed texts, then the wrappers, then the global names, and last the two commands that
// ask for input. Cancelling any prompt leaves the body unchanged.
void CPageTemplate::OnMarkupCommand(UINT nID)
{
    if (m_body.m_hWnd)
        m_body.SetFocus();
    for (const SMarkup& plain : kPlainMarkup)
        if (plain.nID == nID)
        {
            m_body.ReplaceSel(plain.text, FALSE);
            return;
        }
    for (const SMarkup& wrapper : kWrappers)
        if (wrapper.nID == nID)
        {
            WrapSelection(wrapper.text);
            return;
        }
    // The lower bound is tested first because the subtraction is unsigned and would wrap for
    // smaller commands; the upper bound rejects numbers with no name behind them.
    if (nID >= ID_MARKUP_GLOBAL_FIRST && nID - ID_MARKUP_GLOBAL_FIRST < m_globalNames.size())
    {
        m_body.ReplaceSel(L"#@" + m_globalNames[nID - ID_MARKUP_GLOBAL_FIRST] + L"@#", TRUE);
        return;
    }
    CString prompt, values;
    if (nID == ID_MARKUP_INPUT && AskText(IDS_TEMPLATE_PROMPT_TEXT, prompt))
        m_body.ReplaceSel(L"#@" + prompt + L"@#", TRUE);
    else if (nID == ID_MARKUP_INPUT_ENUM && AskText(IDS_TEMPLATE_PROMPT_TEXT, prompt) &&
             AskText(IDS_TEMPLATE_PROMPT_VALUES, values))
        m_body.ReplaceSel(L"#@" + prompt + L"{" + values + L"}@#", TRUE);
    m_body.SetFocus();
}

// --- the page "Default Values"

BEGIN_MESSAGE_MAP(CPageTemplateVars, CLocPropertyPage)
    ON_NOTIFY(PGN_SELECTION_CHANGED, IDC_TEMPLATE_VARS_GRID, OnSelectionChanged)
    ON_BN_CLICKED(IDC_TEMPLATE_VARS_GLOBAL, OnGlobalClicked)
END_MESSAGE_MAP()

CPageTemplateVars::CPageTemplateVars(CTemplateDlg& sheet) : CLocPropertyPage(IDD_PAGE_TEMPLATE_VARS), m_sheet(sheet)
{
}

// Creates the two categories that the other methods rely on; the rows themselves come later, in
// OnSetActive.
BOOL CPageTemplateVars::OnInitDialog()
{
    const CTemplate& item = m_sheet.GetTemplate();
    m_bNoPrompt = !ShouldPromptTemplateVariables(item.m_pOwner, m_sheet.GetOpenedName());
    CLocPropertyPage::OnInitDialog();
    CheckDlgButton(IDC_TEMPLATE_VARS_NO_PROMPT, m_bNoPrompt ? BST_CHECKED : BST_UNCHECKED);
    CRect place;
    CWnd* frame = GetDlgItem(IDC_TEMPLATE_VARS_FRAME);
    if (frame)
    {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    // The grid takes the place of the frame control, whose rectangle is converted from screen to
    // page coordinates.
    m_grid.Create(place, this, IDC_TEMPLATE_VARS_GRID);
    m_pGlobals = m_grid.AddCategory(LoadStringById(IDS_TEMPLATE_GLOBAL_VARIABLES));
    m_pLocals = m_grid.AddCategory(LoadStringById(IDS_TEMPLATE_LOCAL_VARIABLES));
    m_grid.ShowHelp(FALSE);
    m_grid.ShowToolBar(FALSE);
    // Inserted right after the frame in the window order, so that the Tab key reaches the grid at
    // the frame's place.
    if (frame)
        m_grid.SetWindowPos(frame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (CWnd* global = GetDlgItem(IDC_TEMPLATE_VARS_GLOBAL))
        global->EnableWindow(FALSE);
    return TRUE;
}

// Looks in both categories, since a variable may have been moved from one to the other.
BOOL CPageTemplateVars::HasItem(const CString& caption) const
{
    for (const CXTPPropertyGridItem* category : {m_pGlobals, m_pLocals})
        for (const auto& child : category->GetChilds())
            if (child->GetCaption() == caption)
                return TRUE;
    return FALSE;
}

BOOL CPageTemplateVars::OnSetActive()
{
    // The body as typed on the first page, not yet stored.
    CString body = m_sheet.GetTemplate().m_strBody;
    if (m_sheet.m_pageTemplate.GetBody().m_hWnd)
        m_sheet.m_pageTemplate.GetBody().GetWindowText(body);
    std::vector<CString> declarations;
    CollectInputVariables(body, declarations);
    const CTemplate& item = m_sheet.GetTemplate();
    for (const CString& declaration : declarations)
    {
        // A row already present is kept, so values typed and moves made earlier survive switching
        // between the pages.
        if (HasItem(declaration))
            continue;
        BOOL shared = FALSE;
        // Looked up under the opened name, as the defaults were stored under it; shared then
        // chooses the category.
        const CString value = GetTemplateVariableDefault(item.m_pOwner, m_sheet.GetOpenedName(), declaration, &shared);
        auto* added = new CXTPPropertyGridItem(declaration);
        added->SetValue(value);
        (shared ? m_pGlobals : m_pLocals)->AddChildItem(added);
    }
    m_pGlobals->Expand();
    m_pLocals->Expand();
    return CLocPropertyPage::OnSetActive();
}

void CPageTemplateVars::OnSelectionChanged(NMHDR*, LRESULT* result)
{
    const CXTPPropertyGridItem* selected = m_grid.GetSelectedItem();
    // The check box mirrors the category of the selected row; a selected category heading leaves
    // it as it was.
    if (selected && !selected->IsCategory())
        CheckDlgButton(IDC_TEMPLATE_VARS_GLOBAL,
                       selected->GetParentItem() == m_pGlobals ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* global = GetDlgItem(IDC_TEMPLATE_VARS_GLOBAL))
        global->EnableWindow(TRUE);
    *result = 0;
}

// Moves the selected row to the other category and selects it again there. Nothing is stored yet:
// OnOK derives shared or local from the category the row is in.
void CPageTemplateVars::OnGlobalClicked()
{
    CXTPPropertyGridItem* selected = m_grid.GetSelectedItem();
    if (selected && !selected->IsCategory())
    {
        CXTPPropertyGridItem* target = selected->GetParentItem() == m_pGlobals ? m_pLocals : m_pGlobals;
        m_grid.MoveItem(selected, target);
        target->Expand();
        m_grid.SetSelectedItem(selected);
        CheckDlgButton(IDC_TEMPLATE_VARS_GLOBAL, target == m_pGlobals ? BST_CHECKED : BST_UNCHECKED);
    }
    m_grid.SetFocus();
}

void CPageTemplateVars::OnOK()
{
    // A page that was never shown has no window and no grid rows, so the stored defaults and the
    // prompt setting stay untouched.
    if (!m_hWnd)
        return;
    const CTemplate& item = m_sheet.GetTemplate();
    // The name after a possible rename, unlike the opened name used for reading, so the values are
    // written under the name the template now has.
    const CString& name = m_sheet.GetFullName();
    SetTemplateNoPromptValues(item.m_pOwner, name, IsDlgButtonChecked(IDC_TEMPLATE_VARS_NO_PROMPT) != BST_CHECKED);
    for (const CXTPPropertyGridItem* category : {m_pGlobals, m_pLocals})
        for (const auto& child : category->GetChilds())
            SaveTemplateVariableDefault(item.m_pOwner, name, child->GetCaption(), child->GetValue(),
                                        category == m_pGlobals);
}
