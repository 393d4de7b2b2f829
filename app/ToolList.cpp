/*
 * Fills command bars with one button per external tool and reports those buttons to the probe. A
 * layout pass reaches OnCalcDynamicSize, which lets the base class rebuild only when a flag or
 * customise mode calls for it; MakeItems then reads the registry and creates the buttons. Every
 * list enters itself in a shared register for its lifetime, through which InvalidateAll and
 * AddToProbe find the lists. Laying out a bar can therefore change that register.
 */
#include "app/ToolList.h"

#include "app/FrameTools.h"
#include "app/MainFrame.h"
#include "app/Probe.h"
#include "app/QuilvernApp.h"
#include "console/ToolSettings.h"
#include "core/RegKeyEx.h"
#include "editor/document/QuilvernDoc.h"
#include "kit/CommandBar.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPControlToolItem, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPControlToolList, CXTPControlPlaceholderList)

namespace
{
// Every tools list in existence, in the order made.
std::vector<CXTPControlToolList*>& LiveToolLists()
{
    // Holds plain pointers and owns nothing: the constructor adds a list and the destructor takes
    // it out.
    static std::vector<CXTPControlToolList*> lists;
    return lists;
}

CQuilvernDoc* ActiveDocument()
{
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame && frame->m_hWnd ? frame->GetActiveEditorDoc() : nullptr;
}

// The icon's source, so that a rebuild sees a changed icon as a changed button.
CString IconSource(const CToolDlg& tool)
{
    CString source;
    source.Format(L"%s,%d|%s", tool.m_strIconFile.GetString(), tool.m_nIconIndex, tool.m_strCommand.GetString());
    return source;
}
}

// The base class knows nothing of the tool record, so it is copied here. A source of another class
// leaves the record as it was.
void CXTPControlToolItem::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlButton::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlToolItem*>(pControl))
        m_tool = source->m_tool;
}

CXTPControlToolList::CXTPControlToolList()
{
    LiveToolLists().push_back(this);
}

CXTPControlToolList::~CXTPControlToolList()
{
    auto& lists = LiveToolLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void CXTPControlToolList::InvalidateAll(BOOL bRebuild)
{
    // A copy: a rebuild may make and drop lists.
    const std::vector<CXTPControlToolList*> lists = LiveToolLists();
    for (CXTPControlToolList* list : lists)
    {
        auto& live = LiveToolLists();
        // An earlier rebuild may have destroyed this list. The pointer is only compared until it
        // is found among the live ones, and not followed before that.
        if (std::find(live.begin(), live.end(), list) == live.end())
            continue;
        list->m_bInvalidated = bRebuild;
        // A list without a bar, or with another id, is not laid out here; its flag waits for its
        // next layout.
        if (CXTPCommandBar* bar = list->GetParent(); bar && list->GetID() == ID_EXTERNAL_TOOLS_LIST)
            bar->RecalcLayout();
    }
}

void CXTPControlToolList::AddToProbe(CProbeReport& report)
{
    const std::vector<CXTPControlToolList*> lists = LiveToolLists();
    for (CXTPControlToolList* list : lists)
    {
        CXTPCommandBar* bar = list->GetParent();
        if (!bar || list->GetID() != ID_EXTERNAL_TOOLS_LIST)
            continue;
        // Brings the buttons up to date before they are read.
        bar->RecalcLayout();
        CXTPControls* controls = bar->GetControls();
        // The buttons stand after their list, so a list at index 2 is read from index 3. If
        // IndexOf gives -1, i starts at 0 and the test for 1 ends the loop at once.
        for (int i = controls->IndexOf(list) + 1; i >= 1 && i < controls->GetCount(); ++i)
        {
            CXTPControl* item = controls->GetAt(i);
            if (!list->IsItemId(item->GetID()))
                continue;
            CString id;
            id.Format(L"%u", item->GetID());
            report.AddLine(L"toolitem", {{L"bar", bar->GetTitle()},
                                         {L"id", id},
                                         {L"caption", item->GetCaption()},
                                         {L"shortcut", item->GetShortcutText()},
                                         {L"visible", item->IsVisible() ? L"1" : L"0"},
                                         {L"group", item->GetBeginGroup() ? L"1" : L"0"},
                                         {L"icon", item->GetCustomIcon() ? L"1" : L"0"}});
        }
    }
}

void CXTPControlToolList::OnCalcDynamicSize(DWORD dwMode)
{
    // Reading the tools and their icons is kept for when something changed.
    if (!m_bRebuildNeeded && !m_bInvalidated && !IsCustomizeMode())
        return;
    // The flags are cleared before the rebuild, so an invalidation that arrives during it is kept
    // for the next layout.
    m_bRebuildNeeded = FALSE;
    m_bInvalidated = FALSE;
    CXTPControlPlaceholderList::OnCalcDynamicSize(dwMode);
}

void CXTPControlToolList::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPlaceholderList::Copy(pControl, bRecursive);
    // Makes the copy read the tools itself at its next layout, even if this list was laid out
    // before.
    m_bRebuildNeeded = TRUE;
}

UINT CXTPControlToolList::GetItemId() const
{
    return ID_EXTERNAL_TOOL_FIRST;
}

// Both ends belong to the range, matching the loop in MakeItems. The list's own id, 34000, lies
// just below it.
BOOL CXTPControlToolList::IsItemId(UINT nId) const
{
    return nId >= ID_EXTERNAL_TOOL_FIRST && nId <= ID_EXTERNAL_TOOL_LAST;
}

// Reads the numbered tool keys in order and returns new buttons, or an empty vector when the tools
// key cannot be opened. A tool's number fixes its command id, so entries left out still use up
// their number: with tools 0 and 2 around an enabled separator 1, the ids are 34001 and 34003, and
// the second button begins a group.
std::vector<CXTPControl*> CXTPControlToolList::MakeItems()
{
    std::vector<CXTPControl*> items;
    CRegKeyEx tools;
    if (!OpenToolKey(tools))
        return items;
    CQuilvernDoc* active = ActiveDocument();
    BOOL bGroupPending = FALSE;
    for (UINT tool = 0; ID_EXTERNAL_TOOL_FIRST + tool <= ID_EXTERNAL_TOOL_LAST; ++tool)
    {
        CRegKeyEx key;
        if (key.Open(tools, ToolKeyName(tool), KEY_READ) != ERROR_SUCCESS)
            break; // the tools are numbered without gaps
        if (ReadSettingText(ToolSettings::Description, key) == L"-")
        {
            // The mark lasts past tools left out by their file types, and several separators in a
            // row begin just one group.
            if (ReadSetting(ToolSettings::Enabled, key) != 0)
                bGroupPending = TRUE;
            continue;
        }
        const CString fileTypes = ReadSettingText(ToolSettings::FileTypes, key);
        // An empty list of file types fits everything. A tool with file types is left out when
        // there is no active document.
        if (!fileTypes.IsEmpty() && !(active && active->MatchFileTypes(fileTypes)))
            continue;

        auto* item = new CXTPControlToolItem;
        item->m_tool.Load(key, tool);
        item->SetID(ID_EXTERNAL_TOOL_FIRST + tool);
        item->SetCaption(item->m_tool.m_strDescription);
        item->SetTooltip(item->m_tool.m_strDescription);
        // The first button also takes over the list's own group start, since the list itself is
        // hidden outside customise mode.
        item->SetBeginGroup(bGroupPending || (items.empty() && GetBeginGroup()));
        item->SetShortcutText(item->m_tool.GetHotKeyText());
        item->SetCustomIcon(item->m_tool.GetToolIcon(ToolIconSize::Small));
        item->SetParameter(IconSource(item->m_tool));
        item->SetVisible(item->m_tool.m_bEnabled);
        items.push_back(item);
        bGroupPending = FALSE;
    }
    return items;
}

void RegisterToolsProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&CXTPControlToolList::AddToProbe);
}
