/*
 * Gives the option pages their common course: load the values, fill the controls, follow the
 * user's edits and store the result. Reads and writes go to the root key that the current host
 * names, asked for anew on each call. A refused write only sets a flag, which a single report at
 * the end shows and clears. Control notifications arrive in OnCommand, which marks the page
 * modified and lets the derived page renew its enabling. Two free functions walk the open
 * documents and views, so that pages can push changes into them.
 */
#include "options/OptionsPage.h"

#include "options/OptionsHost.h"
#include "res/OptionsRes.h"

#include "kit/ColorPicker.h"

#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(COptionsPage, CLocPropertyPage)

BEGIN_MESSAGE_MAP(COptionsPage, CLocPropertyPage)
END_MESSAGE_MAP()

COptionsPage::COptionsPage(UINT nIDTemplate, int nIcon) : CLocPropertyPage(nIDTemplate), m_nIcon(nIcon)
{
}

BOOL COptionsPage::OnInitDialog()
{
    // The members must hold their values before the base class passes them to the controls.
    // UpdateControls then looks at the filled controls, and SetModified comes last to drop any
    // mark the filling left.
    LoadSettings();
    CLocPropertyPage::OnInitDialog();
    UpdateControls();
    SetModified(FALSE);
    return TRUE;
}

CString COptionsPage::SettingsRoot()
{
    return OptionsHost().GetSettingsKey();
}

int COptionsPage::Read(const SSetting& setting)
{
    return ReadSetting(setting, SettingsRoot());
}

CString COptionsPage::ReadText(const SSetting& setting, LPCWSTR strDefault)
{
    return ReadSettingText(setting, SettingsRoot(), strDefault ? strDefault : setting.strDefault);
}

bool COptionsPage::OpenForWrite(CRegKeyEx& key, LPCWSTR subKey)
{
    CString path = SettingsRoot();
    if (subKey && *subKey)
        path += CString(L"\\") + subKey;
    return key.Create(HKEY_CURRENT_USER, path, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE) == ERROR_SUCCESS;
}

void COptionsPage::WriteValue(const SSetting& setting, int nValue, CRegKeyEx& key)
{
    if (WriteSetting(setting, nValue, key) != ERROR_SUCCESS)
        m_bWriteFailed = true;
}

void COptionsPage::WriteValueText(const SSetting& setting, LPCWSTR value, CRegKeyEx& key)
{
    if (WriteSettingText(setting, value, key) != ERROR_SUCCESS)
        m_bWriteFailed = true;
}

void COptionsPage::WriteValueBytes(const SSetting& setting, const void* data, ULONG nBytes, CRegKeyEx& key)
{
    CheckWritten(key.SetBinaryValue(setting.name, data, nBytes));
}

void COptionsPage::CheckWritten(LONG result)
{
    // A later success does not clear the flag, so one refused value among many is enough for the
    // report.
    if (result != ERROR_SUCCESS)
        m_bWriteFailed = true;
}

void COptionsPage::ReportWriteFailures()
{
    if (!m_bWriteFailed)
        return;
    // Cleared here so that the next OK reports only its own failures.
    m_bWriteFailed = false;
    AfxMessageBox(IDS_OPTIONS_NOT_STORED, MB_OK | MB_ICONWARNING);
}

void ForEachOpenDocument(const std::function<void(CDocument*)>& visit)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        // GetNextDoc moves dpos on before visit runs, so the walk does not need the visited
        // document to find the next one.
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            visit(docTemplate->GetNextDoc(dpos));
    }
}

void ForEachOpenView(const std::function<void(CView*)>& visit)
{
    ForEachOpenDocument([&](CDocument* doc) {
        // A copy: a push may not change the list, but a view never outlives the walk.
        const std::vector<CView*> views = doc->GetViews();
        for (CView* view : views)
            visit(view);
    });
}

void COptionsPage::RepaintActiveView()
{
    CView* view = OptionsHost().GetActiveChildView();
    if (view && view->m_hWnd)
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL COptionsPage::IsTicked(int nID) const
{
    // A box in the third state (BST_INDETERMINATE) counts as not ticked, and so does any box while
    // the page has no window.
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED;
}

void COptionsPage::EnableControl(int nID, BOOL bEnable)
{
    if (HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, nID) : nullptr)
        ::EnableWindow(control, bEnable);
}

void COptionsPage::OnValueChanged()
{
    SetModified(TRUE);
    UpdateControls();
}

BOOL COptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    // Null for a menu command. BN_CLICKED is 0, the same code a menu command carries, so the tests
    // of control below keep menu commands from marking the page modified.
    HWND control = reinterpret_cast<HWND>(lParam);
    // A colour picker changes its value when a colour is chosen, not when it is clicked.
    const bool picker = control && DYNAMIC_DOWNCAST(CXTColorPicker, CWnd::FromHandlePermanent(control)) != nullptr;
    if (picker && code == CPN_XT_SELENDOK)
        OnValueChanged();
    else if (control && !picker && (code == BN_CLICKED || code == EN_CHANGE || code == CBN_SELCHANGE))
    {
        // Ignore the edits' changes while the page fills its own controls.
        if (code != EN_CHANGE || ::GetFocus() == control)
            OnValueChanged();
    }
    return CLocPropertyPage::OnCommand(wParam, lParam);
}
