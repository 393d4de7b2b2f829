/*
 * Finds pack files on disk, keeps them as a list of names and paths, and holds one loaded pack
 * that answers the lookups. SelectLanguage finds an id in the list Scan made, reads that file and
 * swaps it in under the lock that GetString and LoadString take too. Dialogs and menus use the
 * same pack without the lock, so they belong on the thread that changes it. Scan empties the
 * current pack, so a language must be selected again afterwards.
 */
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
        // Restored only while this manager is still the localiser; one installed later stays in
        // place.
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
    {
        CSingleLock lock(&m_lock, TRUE);
        m_currentPack.SetPath(nullptr);
    }
    ScanFolder(m_packs, m_strFolder, m_strMask);
    return !m_packs.empty();
}

BOOL CLangManager::Rescan()
{
    // Copies, because Scan assigns to both members while its arguments are still in use.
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

    // A second pass over all names, since a mask such as "*.lng" would not match most subfolders.
    for (BOOL more = finder.FindFile(base + L"*.*"); more;)
    {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots() && !finder.IsReparsePoint())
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
    // An empty pack has id 0, so asking for 0 then succeeds at once.
    if (m_currentPack.GetLanguageID() == languageId)
        return TRUE;
    // The new pack is read first and then swapped in, so that lookups from other threads
    // never see a half-made pack.
    CLangPack selected;
    BOOL loaded = FALSE;
    if (CLangPack* pack = FindPack(languageId))
    {
        selected.SetPath(pack->GetPath());
        loaded = selected.LoadIni();
    }
    CSingleLock lock(&m_lock, TRUE);
    // With no listed pack, selected is still empty and this clears the current one.
    m_currentPack = std::move(selected);
    return loaded;
}

CLocString CLangManager::GetString(UINT nId) const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_currentPack.GetString(nId);
}

bool CLangManager::LoadString(UINT id, CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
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
