/*
 * Keeps the chosen language pack, the help-file path and the visible interface in step.
 * SetLanguageFolder saves the built-in help path before any pack can replace it, and SetLanguage
 * derives each later path from that saved one. ApplyLanguage then pushes the current pack into
 * windows, shared menus and tooltips, so it has to follow SetLanguage.
 */
#include "core/LocWinApp.h"

#include "core/LocControls.h"
#include "core/LocString.h"
#include "core/res/CoreRes.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CLocWinApp, CWinApp)

CLocWinApp::CLocWinApp() : CWinApp(nullptr)
{
}

BOOL CLocWinApp::SetLanguageFolder(LPCWSTR folder, LPCWSTR mask)
{
    m_strBaseHelpFilePath = m_strHelpFilePath;
    return m_langManager.Scan(folder, mask);
}

BOOL CLocWinApp::SetLanguage(int languageId)
{
    if (!m_langManager.SelectLanguage(languageId))
    {
        // The built-in texts are shown now: so is the built-in help, not the last pack's.
        if (!m_strBaseHelpFilePath.IsEmpty())
            SetHelpFilePath(m_strBaseHelpFilePath);
        return FALSE;
    }
    // Starting from the saved path, not the current one, lets a pack without a help file fall back
    // to the built-in help.
    CLocString helpPath = m_strBaseHelpFilePath;
    const CLocString helpFile = m_langManager.GetCurrentPack().GetHelpFile();
    // Only the file name is replaced: C:\App\app.chm with de.chm gives C:\App\de.chm. Without a
    // backslash ReverseFind gives -1, so the prefix is empty and the pack's name stands alone.
    if (!helpFile.IsEmpty())
        helpPath = m_strBaseHelpFilePath.Left(m_strBaseHelpFilePath.ReverseFind(L'\\') + 1) + helpFile;
    if (!helpPath.IsEmpty())
        SetHelpFilePath(helpPath);
    return TRUE;
}

int CLocWinApp::GetLanguageId() const
{
    const int id = GetLangPack().GetLanguageID();
    return id != 0 ? id : kBuiltInLanguageId;
}

std::vector<CLocWinApp::SLanguageChoice> CLocWinApp::GetLanguageChoices() const
{
    std::vector<SLanguageChoice> choices;
    const std::vector<CLangPack>& packs = GetLangPackList();
    // Keeps 1033 from being listed twice: packs 1031 and 1036 give three choices, packs 1033 and
    // 1031 give two.
    const bool ownPack = std::any_of(packs.begin(), packs.end(),
                                     [](const CLangPack& pack) { return pack.GetLanguageID() == kBuiltInLanguageId; });
    if (!ownPack)
        choices.push_back({kBuiltInLanguageId, LoadStringById(IDS_BUILT_IN_LANGUAGE), nullptr});
    for (const CLangPack& pack : packs)
        choices.push_back({pack.GetLanguageID(), pack.GetLanguageName(), &pack});
    return choices;
}

BOOL CLocWinApp::ApplyLanguage()
{
    // Before the main window exists this part is skipped, while menus and tooltips are still
    // handled.
    if (CWnd* pMainWnd = GetMainWnd(); pMainWnd && pMainWnd->m_hWnd)
    {
        m_langManager.GetCurrentPack().LocalizeChildWindows(pMainWnd);
        if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMainWnd))
        {
            const CLocString idle = LoadStringById(AFX_IDS_IDLEMESSAGE);
            pFrame->SetMessageText(idle);
        }
    }
    // The menus the document windows share.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (auto* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, GetNextDocTemplate(pos)))
            m_langManager.GetCurrentPack().LocalizeMenuHandle(pTemplate->m_hMenuShared);
    CLocToolTipCtrl::LocalizeAll();
    return TRUE;
}
