#include "app/NewFileList.h"

#include "app/MainFrame.h"
#include "app/NewFileFilters.h"
#include "app/QuilvernApp.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/ShellIconLists.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxColoring.h"
#include "res/resource.h"

#include <map>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPControlNewFileItem, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPControlNewFileList, CXTPControlPlaceholderList)
IMPLEMENT_DYNCREATE(CXTPControlChangeTypeList, CXTPControlPlaceholderList)

namespace
{
// The shell's small icon of files with the extension, looked up once per extension (the
// lists are rebuilt each time their menu opens).
CSharedIcon SmallIconOfExtension(const CString& extension)
{
    static std::map<CString, CSharedIcon> cache;
    CString key = extension;
    key.MakeLower();
    auto found = cache.find(key);
    if (found == cache.end())
    {
        // By attributes only: the file need not exist.
        found = cache.emplace(key, CSharedIcon(CopyShellIcon(L"a" + extension, FILE_ATTRIBUTE_NORMAL, TRUE))).first;
    }
    return found->second;
}

CXTPControlNewFileItem* MakeItem(const CString& extension, CXTPControlNewFileItem::Mode mode, const CString& caption)
{
    auto* item = new CXTPControlNewFileItem(extension, mode);
    item->SetCaption(caption);
    if (CSharedIcon icon = SmallIconOfExtension(extension))
        item->SetCustomIcon(std::move(icon));
    return item;
}
}

CString NormalizeTypedExtension(const CString& typed)
{
    CString extension = typed;
    extension.Trim();
    extension.Remove(L'*');
    if (!extension.IsEmpty() && extension[0] != L'.')
        extension = L"." + extension;
    return extension;
}

// --- the item

void CXTPControlNewFileItem::OnExecute()
{
    CXTPControlButton::OnExecute();
    CString extension = m_strExtension;
    if (extension.IsEmpty())
    {
        CInputDialog dialog(AfxGetMainWnd());
        dialog.m_strPrompt = LoadStringById(IDS_ENTER_FILE_TYPE);
        if (dialog.DoModal() != IDOK)
            return;
        extension = NormalizeTypedExtension(dialog.m_strValue);
    }
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    CQuilvernDoc* target = nullptr;
    if (m_nMode == ChangeType)
        target = frame->GetActiveEditorDoc();
    else
    {
        target = dynamic_cast<CQuilvernDoc*>(app->OpenDocumentFile(nullptr));
        if (target)
            target->SetTitle(GetPathFileTitle(target->GetTitle()) + extension);
    }
    if (target)
        target->SetDocType(extension);
}

void CXTPControlNewFileItem::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlButton::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlNewFileItem*>(pControl))
    {
        m_strExtension = source->m_strExtension;
        m_nMode = source->m_nMode;
    }
}

// --- the lists

UINT CXTPControlNewFileList::GetItemId() const
{
    return ID_NEW_FILE_ITEM;
}

std::vector<CXTPControl*> CXTPControlNewFileList::MakeItems()
{
    std::vector<CXTPControl*> items;
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return items;
    for (const SNewFileType& type : ParseNewFileTypes(app->GetFileFilters()))
        items.push_back(MakeItem(type.extension, CXTPControlNewFileItem::NewFile, type.caption));
    CXTPControl* other = MakeItem(CString(), CXTPControlNewFileItem::NewFile, LoadStringById(IDS_OTHER_FILE_TYPE));
    other->SetBeginGroup(TRUE);
    items.push_back(other);
    return items;
}

UINT CXTPControlChangeTypeList::GetItemId() const
{
    return ID_CHANGE_TYPE_ITEM;
}

std::vector<CXTPControl*> CXTPControlChangeTypeList::MakeItems()
{
    std::vector<CXTPControl*> items;
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return items;
    // The active document's language is ticked.
    const auto* active = dynamic_cast<const CTextEditDoc*>(frame->GetActiveEditorDoc());
    const CSyntaxColoring* current = active ? active->m_pSyntaxColoring : nullptr;
    const CSyntaxList& list = frame->m_syntaxList;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const CSyntaxColoring* definition = list.GetAt(i);
        CString first = definition->m_strExtensions;
        const int comma = first.Find(L',');
        if (comma >= 0)
            first = first.Left(comma);
        CXTPControl* item = MakeItem(L"." + first, CXTPControlNewFileItem::ChangeType, definition->m_strDescription);
        item->SetTooltip(definition->m_strDescription);
        item->SetChecked(definition == current ? 1 : 0);
        items.push_back(item);
    }
    return items;
}
