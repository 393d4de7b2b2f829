/*
 * Keeps a three-column list in step with a private collection of template files: row i shows file
 * i, so a row number serves directly as a collection index. LoadSettings fills both, and the
 * button handlers change the collection first and the matching row after it. Changes to the set of
 * files raise the modified flag and wait for OnOK, while a property edit leaves the flag alone.
 */
#include "templates/PageTemplates.h"

#include "options/ConfigPropertySheet.h"

#include "framework/dialogs/DataExchange.h"
#include "res/SearchResultsRes.h"
#include "res/TemplatesRes.h"

namespace
{
constexpr int kTreeIcon = 10;
constexpr int kNameWidth = 80;
constexpr int kFileWidth = 250;
constexpr int kTypesWidth = 120;
}

IMPLEMENT_DYNAMIC(CPageTemplates, COptionsPage)

BEGIN_MESSAGE_MAP(CPageTemplates, COptionsPage)
    ON_BN_CLICKED(IDC_PAGE_TEMPLATES_NEW, OnNew)
    ON_BN_CLICKED(IDC_PAGE_TEMPLATES_ADD, OnAdd)
    ON_BN_CLICKED(IDC_PAGE_TEMPLATES_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_PAGE_TEMPLATES_PROPERTIES, OnProperties)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PAGE_TEMPLATES_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_PAGE_TEMPLATES_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CPageTemplates::CPageTemplates() : COptionsPage(IDD_PAGE_TEMPLATES, kTreeIcon)
{
}

void CPageTemplates::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_TEMPLATES_LIST, m_list);
    DDX_Control(pDX, IDC_PAGE_TEMPLATES_NEW, m_newButton);
    DDX_Control(pDX, IDC_PAGE_TEMPLATES_ADD, m_addButton);
    DDX_Control(pDX, IDC_PAGE_TEMPLATES_REMOVE, m_removeButton);
    DDX_Control(pDX, IDC_PAGE_TEMPLATES_PROPERTIES, m_propertiesButton);
}

BOOL CPageTemplates::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    m_newButton.SetIconByIndex(4);
    m_addButton.SetIconByIndex(18);
    m_propertiesButton.SetIconByIndex(6);
    m_removeButton.SetIconByIndex(7);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, IDS_TEMPLATE_COLUMN_NAME, LVCFMT_LEFT, kNameWidth);
    m_list.InsertColumn(1, IDS_RESULT_COLUMN_FILE, LVCFMT_LEFT, kFileWidth);
    m_list.InsertColumn(2, IDS_TEMPLATE_COLUMN_FILE_TYPES, LVCFMT_LEFT, kTypesWidth);
    // Comes last, because ShowRow writes into columns 1 and 2, which must exist by then.
    LoadSettings();
    return TRUE;
}

void CPageTemplates::LoadSettings()
{
    // Without a window there is no list to fill; OnInitDialog calls this again once the columns
    // are there.
    if (!m_hWnd)
        return;
    m_templates.LoadAll();
    m_list.DeleteAllItems();
    for (int i = 0; i < m_templates.GetCount(); ++i)
        ShowRow(i, TRUE);
    UpdateButtons();
}

void CPageTemplates::ShowRow(int index, BOOL bInsert)
{
    const CTemplateFile* file = m_templates.GetFile(index);
    if (bInsert)
        m_list.InsertItem(index, file->GetInfo(L"Name"));
    else
        m_list.SetItemText(index, 0, file->GetInfo(L"Name"));
    m_list.SetItemText(index, 1, file->GetPath());
    m_list.SetItemText(index, 2, file->GetInfo(L"FileTypes"));
}

void CPageTemplates::SelectOnly(int index)
{
    // Index -1 applies the change to every row, which drops the old selection before the one row
    // is selected and focused.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(index, FALSE);
}

void CPageTemplates::UpdateButtons()
{
    const BOOL selected = m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    EnableControl(IDC_PAGE_TEMPLATES_REMOVE, selected);
    EnableControl(IDC_PAGE_TEMPLATES_PROPERTIES, selected);
}

void CPageTemplates::OnItemChanged(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

void CPageTemplates::OnDoubleClick(NMHDR*, LRESULT* result)
{
    OnProperties();
    *result = 0;
}

void CPageTemplates::OnNew()
{
    const int index = m_templates.NewFile();
    if (index < 0)
        return;
    // Loaded before ShowRow, which takes the name and file types from the file's info.
    m_templates.GetFile(index)->Load();
    ShowRow(index, TRUE);
    SelectOnly(index);
    UpdateButtons();
    SetModified(TRUE);
}

void CPageTemplates::OnAdd()
{
    std::vector<CString> paths;
    if (!CTemplatesHost::Current().AskOpenTemplateFiles(TemplateFilesInitialFolder(), paths))
        return;
    for (const CString& path : paths)
    {
        std::unique_ptr<CTemplateFile> file = LoadPickedTemplateFile(path);
        // A pick that cannot be loaded is skipped and the others still go in.
        if (!file)
            continue;
        const int index = m_templates.AddFileCopy(*file);
        ShowRow(index, TRUE);
        // Each pass replaces the selection, so after three loaded picks only the third stays
        // selected.
        SelectOnly(index);
    }
    UpdateButtons();
    SetModified(TRUE);
}

void CPageTemplates::OnRemove()
{
    // Runs from the bottom up so that a removal does not shift rows still to be visited: with rows
    // 1 and 3 selected, row 3 goes first and row 1 still matches file 1.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
    {
        if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) || row >= m_templates.GetCount())
            continue;
        const CTemplateFile* file = m_templates.GetFile(row);
        // A refused file keeps its row and the loop goes on, so a mixed selection loses just the
        // files that may go.
        if (m_templates.IsInTemplateFolders(file))
        {
            AfxMessageBox(file->GetPath() + L"\n\n" + LoadStringById(IDS_TEMPLATE_FILE_IN_PROGRAM_FOLDER), MB_OK);
            continue;
        }
        m_templates.RemoveFileAt(row);
        m_list.DeleteItem(row);
    }
    SetModified(TRUE);
    UpdateButtons();
}

void CPageTemplates::OnProperties()
{
    // Takes the first row when several are selected; a double-click comes here as well and may
    // find none.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_templates.GetCount())
        return;
    CTemplateFile* file = m_templates.GetFile(row);
    // Edited from what is on disk now; a file that cannot be read again is not written
    // (its values would be empty), and its row keeps what it showed.
    if (!file->Load())
        return;
    if (!file->EditProperties())
        return;
    ShowRow(row, FALSE);
}

void CPageTemplates::OnOK()
{
    // A failed save is only noted here, so the reload and the flag reset still follow; the report
    // comes last.
    if (!m_templates.SaveFileList())
        NoteWriteFailure();
    CTemplatesHost::Current().ReloadTemplates();
    SetModified(FALSE);
    ReportWriteFailures();
}

void RegisterTemplatesOptionsPage()
{
    RegisterOptionsPage(OptionsPageSlot::CodeTemplates, kTreeIcon,
                        [] { return std::make_unique<CPageTemplates>(); });
}
