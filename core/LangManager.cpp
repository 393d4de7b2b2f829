#include "core/LangManager.h"

#include "framework/base/FileFind.h"

CLangManager* g_pLangManager = nullptr;

CLangManager::CLangManager()
{
    if (!g_pLangManager)
    {
        g_pLangManager = this;
        m_pPreviousLocalizer = AfxSetLocalizer(this);
    }
}

CLangManager::~CLangManager()
{
    if (g_pLangManager == this)
    {
        if (AfxGetLocalizer() == this)
            AfxSetLocalizer(m_pPreviousLocalizer);
        g_pLangManager = nullptr;
    }
}

BOOL CLangManager::Scan(LPCWSTR folder, LPCWSTR mask)
{
    m_packs.clear();
    m_strFolder = folder;
    m_strMask = mask;
    m_currentPack.SetPath(nullptr);
    ScanFolder(m_packs, m_strFolder, m_strMask);
    return !m_packs.empty();
}

BOOL CLangManager::Rescan()
{
    CLocString folder = m_strFolder, mask = m_strMask;
    return Scan(folder, mask);
}

BOOL CLangManager::ScanFolder(std::vector<CLangPack>& packs, LPCWSTR folder, LPCWSTR mask)
{
    CLocString base = folder;
    if (base.IsEmpty())
        base = GetProgramFolder();
    if (base.IsEmpty() || base[base.GetLength() - 1] != L'\\')
        base += L'\\';

    CFileFind finder;
    for (BOOL more = finder.FindFile(base + mask); more;)
    {
        more = finder.FindNextFile();
        if (finder.IsDirectory() || finder.IsDots())
            continue;
        CLangPack pack;
        if (pack.Load(finder.GetFilePath()))
            packs.push_back(pack);
    }
    finder.Close();

    for (BOOL more = finder.FindFile(base + L"*.*"); more;)
    {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            ScanFolder(packs, finder.GetFilePath(), mask);
    }
    return !packs.empty();
}

CLangPack* CLangManager::FindPack(int languageId)
{
    for (CLangPack& pack : m_packs)
        if (pack.GetLanguageID() == languageId)
            return &pack;
    return nullptr;
}

BOOL CLangManager::SelectLanguage(int languageId)
{
    if (m_currentPack.GetLanguageID() == languageId)
        return TRUE;
    CLangPack* pack = FindPack(languageId);
    if (!pack)
    {
        m_currentPack.SetPath(nullptr);
        return FALSE;
    }
    m_currentPack.SetPath(pack->GetPath());
    return m_currentPack.LoadIni();
}

bool CLangManager::LoadString(UINT id, CString& text)
{
    CLocString packText = m_currentPack.GetPackString(id);
    if (packText.IsEmpty())
        return false;
    text = packText;
    return true;
}

void CLangManager::LocalizeDialog(HWND hwnd, UINT templateId)
{
    m_currentPack.LocalizeDialogHwnd(templateId, hwnd);
}

void CLangManager::LocalizeMenu(HMENU menu, UINT menuId)
{
    m_currentPack.LocalizeMenuHandle(menu);
}
