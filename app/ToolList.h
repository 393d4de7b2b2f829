// The external tools in the command bars: CXTPControlToolList ("External Tools List",
// 34000) stands in the Tools menus for the tools. Outside customise mode it hides itself
// and places one CXTPControlToolItem per tool right after itself (caption, shortcut text,
// icon), only the tools whose file types fit the active document; a separator entry that
// is ticked makes the next tool shown begin a group; a tool that is not enabled keeps its
// place and command but its button is hidden. Choosing a button sends the tool's command,
// 34001 + n, to the frame. The list reads the tools when it is first laid out and again
// after InvalidateAll (the tools, the active document or the bars changed), and always while
// the bars are customised. A missing "Tools" key gives no buttons; the first missing number
// ends the list. User-interface thread only; reference counted like every control.
#pragma once

#include "kit/PlaceholderList.h"

#include "console/ToolDlg.h"

class CProbeReport;

class CXTPControlToolItem : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlToolItem)
public:
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

    // The tool, loaded from its key; it keeps its icons (the button holds copies).
    CToolDlg m_tool;
};

class CXTPControlToolList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlToolList)
public:
    CXTPControlToolList();
    ~CXTPControlToolList() override;

    // Marks every tools list to be read again; those placed on a bar as 34000 are rebuilt
    // at once.
    static void InvalidateAll(BOOL bRebuild);
    // One "toolitem" line per tool button of the lists placed on bars as 34000 (each laid
    // out first): bar, command, caption, shortcut, visible, group, icon.
    static void AddToProbe(CProbeReport& report);

    void OnCalcDynamicSize(DWORD dwMode) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    UINT GetItemId() const override;
    BOOL IsItemId(UINT nId) const override;
    // The frame enables a tool's button (not while a tool that runs once is running).
    BOOL ItemsKeepTheirState() const override { return FALSE; }
    std::vector<CXTPControl*> MakeItems() override;

private:
    BOOL m_bRebuildNeeded = TRUE;
    BOOL m_bInvalidated = FALSE;
};

// Adds the tools lists' lines to every probe report (once).
void RegisterToolsProbe();
