// The external tools, the main frame's side: their shortcuts for the active document, their
// commands (34001 + n), and the one-second poll that waits for a tool to end and reloads the
// document it worked on.
#include "app/FrameTools.h"

#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/DocumentList.h"
#include "app/QuilvernApp.h"
#include "app/ToolList.h"
#include "console/ToolDlg.h"
#include "console/ToolSettings.h"
#include "core/RegKeyEx.h"
#include "editor/document/QuilvernDoc.h"
#include "res/resource.h"

#include <vector>

namespace
{
const UINT kToolPollMs = 1000;

}

// Without sub the path ends at the tools key itself; with it, one level deeper at that tool's key.
BOOL OpenToolKey(CRegKeyEx& key, LPCWSTR sub)
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return FALSE;
    CString path = app->m_strSettingsKey + L"\\" + kToolsKeyName;
    if (sub)
        path += CString(L"\\") + sub;
    return key.Open(HKEY_CURRENT_USER, path, KEY_READ) == ERROR_SUCCESS;
}

CFrameTools::CFrameTools(CMainFrame& frame) : m_frame(frame), m_host(frame)
{
    // The tools receive a pointer to a member, so the host lives exactly as long as this object
    // and the destructor has to withdraw it.
    CToolHost::Install(&m_host);
}

CFrameTools::~CFrameTools()
{
    // A host installed by someone else in the meantime is left in place.
    if (&CToolHost::Current() == &m_host)
        CToolHost::Install(nullptr);
}

void CFrameTools::LoadToolsAccelerators()
{
    ReadToolsAccelerators();
    // The tools listed follow the same tools and document.
    CXTPControlToolList::InvalidateAll(TRUE);
}

void CFrameTools::ReadToolsAccelerators()
{
    // The old table goes first, so an early return or an empty list leaves no shortcuts rather
    // than those of the previous document.
    m_toolsAccelerators.Reset();
    CRegKeyEx tools;
    if (!OpenToolKey(tools, nullptr))
        return;
    CQuilvernDoc* active = m_frame.GetActiveEditorDoc();
    std::vector<ACCEL> entries;
    for (UINT tool = 0; ID_EXTERNAL_TOOL_FIRST + tool <= ID_EXTERNAL_TOOL_LAST; ++tool)
    {
        CRegKeyEx key;
        if (key.Open(tools, ToolKeyName(tool), KEY_READ) != ERROR_SUCCESS)
            break; // the tools are numbered without gaps
        if (ReadSettingText(ToolSettings::Description, key) == L"-")
            continue; // a separator of the tools menu
        CToolDlg record;
        record.Load(key, tool);
        // A tool without file types applies everywhere, even with no document open; one with file
        // types needs an active document that matches.
        if (!record.m_strFileTypes.IsEmpty() && !(active && active->MatchFileTypes(record.m_strFileTypes)))
            continue;
        if (LOWORD(record.m_dwHotKey) == 0)
            continue; // no shortcut
        ACCEL accel{};
        // The accelerator carries the tool's menu command, so tool 2 sends 34003 and OnToolCommand
        // turns it back into 2.
        record.GetAccel(accel, ID_EXTERNAL_TOOL_FIRST + tool);
        entries.push_back(accel);
    }
    if (!entries.empty())
        m_toolsAccelerators.Reset(::CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size())));
}

void CFrameTools::OnToolCommand(UINT nID)
{
    const UINT tool = nID - ID_EXTERNAL_TOOL_FIRST;
    CRegKeyEx key;
    if (!OpenToolKey(key, ToolKeyName(tool)))
        return;
    CToolDlg record;
    record.Load(key, tool);
    record.Run();
    // Only a tool with an entry in the process map after Run has an end to wait for.
    if (!g_mapToolProcesses.Lookup(tool))
        return;
    CQuilvernDoc* doc = m_frame.GetActiveEditorDoc();
    // The path is kept rather than the document pointer, because the document may be closed before
    // the tool ends.
    if (record.m_bLoadFileAfterRunning && doc && !doc->GetPathName().IsEmpty())
        m_mapToolDocs[tool] = doc->GetPathName();
    // The timer id is the command id, so running the tool again restarts its timer instead of
    // adding one. CFrameTimers keeps its auto-save ids out of this range.
    m_frame.SetTimer(nID, kToolPollMs, &CFrameTools::ToolProcessPollProc);
}

// All old timers stop before any new one starts, since old and new ids overlap. If tool 1 of 0, 1,
// 2 is removed, numbers maps 0 to 0 and 2 to 1: the path of 2 moves to 1, and timer 34002 runs if
// a process is listed under 1. The process map must therefore already use the new numbers.
void CFrameTools::ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers)
{
    for (UINT tool : before)
        m_frame.KillTimer(ID_EXTERNAL_TOOL_FIRST + tool);
    // A second map is filled because moving entries in place could overwrite one not yet moved, as
    // when two tools swap numbers. Paths of tools absent from numbers are dropped.
    std::map<UINT, CString> docs;
    for (const auto& [tool, path] : m_mapToolDocs)
        if (auto moved = numbers.find(tool); moved != numbers.end())
            docs[moved->second] = path;
    m_mapToolDocs = std::move(docs);
    for (const auto& [tool, number] : numbers)
        if (g_mapToolProcesses.Lookup(number))
            m_frame.SetTimer(ID_EXTERNAL_TOOL_FIRST + number, kToolPollMs, &CFrameTools::ToolProcessPollProc);
}

void CALLBACK CFrameTools::ToolProcessPollProc(HWND hWnd, UINT, UINT_PTR id, DWORD) noexcept
{
    // Windows calls this procedure directly, so no exception may leave it.
    try
    {
        auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd));
        if (!frame)
        {
            ::KillTimer(hWnd, id);
            return;
        }
        frame->GetTools().PollToolProcess(static_cast<UINT>(id - ID_EXTERNAL_TOOL_FIRST));
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
}

void CFrameTools::PollToolProcess(UINT tool)
{
    const UINT_PTR timer = ID_EXTERNAL_TOOL_FIRST + tool;
    HANDLE process = g_mapToolProcesses.Lookup(tool);
    // The process entry is already gone, so the timer and the remembered path are cleared without
    // a reload.
    if (!process)
    {
        m_frame.KillTimer(timer);
        m_mapToolDocs.erase(tool);
        return;
    }
    DWORD code = 0;
    if (::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE)
        return;
    // The entry, the timer and the path are all removed before the reload, so a poll that arrives
    // during it finds nothing left to do for this tool.
    g_mapToolProcesses.Remove(tool);
    m_frame.KillTimer(timer);

    auto found = m_mapToolDocs.find(tool);
    if (found == m_mapToolDocs.end())
        return;
    const CString path = found->second;
    m_mapToolDocs.erase(found);
    CQuilvernApp* app = GetQuilvernApp();
    for (CQuilvernDoc* doc : AllEditorDocuments(app))
    {
        // The open check comes first because an earlier reload may have let a document close. The
        // loop does not stop at the first match, so every open document with this path is
        // reloaded.
        if (!IsOpenDocument(app, doc) || doc->GetPathName().CompareNoCase(path) != 0)
            continue;
        // The tool's own change is not reported as another program's.
        m_frame.GetTimers().PauseFileChangeCheck();
        doc->Reload(TRUE);
        m_frame.GetTimers().ResumeFileChangeCheck();
    }
}
