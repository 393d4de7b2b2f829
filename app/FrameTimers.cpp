// The main frame's periodic work on its window timers: the check for files changed by other
// programs (timer 0) and each document's auto-save timer. The end of Ctrl+Tab cycling (timer
// 1000) is the frame's own (MainFrameWindowCommands.cpp); the tools' process polls have a
// timer procedure of their own (FrameTools.cpp).
#include "app/FrameTimers.h"

#include "app/FrameTools.h"
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/DocumentList.h"
#include "app/QuilvernApp.h"
#include "app/UrlService.h"
#include "core/FileTimes.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "htmltext/PPMessageBox.h"
#include "res/resource.h"

#include <set>

namespace
{
const UINT kFileChangePeriodMs = 5000;
const UINT kStatusClockPeriodMs = 1000;
const UINT kFirstAutoSaveTimer = 6;
// The question's flags: Yes and No, the information icon and the check box.
const DWORD kFileChangedFlags = PPMB_DONOTSHOWAGAIN | MB_YESNO | MB_ICONINFORMATION;
const DWORD kFileChangedValueId = 1850;

BOOL IsReservedTimer(UINT id)
{
    return id == CMainFrame::kCtrlTabTimer || (id >= ID_EXTERNAL_TOOL_FIRST && id <= ID_EXTERNAL_TOOL_LAST);
}

// The file's last-write time as the documents keep it; FALSE when it cannot be read.
BOOL ReadLastWrite(const CString& path, __time64_t& time)
{
    CTime lastWrite;
    if (!GetFileTimes(path, nullptr, nullptr, &lastWrite))
        return FALSE;
    time = lastWrite.GetTime();
    return TRUE;
}

BOOL ContainsNoCase(CString text, CString part)
{
    text.MakeLower();
    part.MakeLower();
    return text.Find(part) >= 0;
}

BOOL IsToolDocument(const std::map<UINT, CString>& toolDocs, const CString& path)
{
    for (const auto& entry : toolDocs)
        if (entry.second.CompareNoCase(path) == 0)
            return TRUE;
    return FALSE;
}

BOOL IsLocalFilePath(const CString& path)
{
    return GetUrlServiceType(path) == UrlKind::Local;
}

UINT MinutesToMs(int minutes)
{
    return static_cast<UINT>(minutes) * 60000u;
}
}

void CFrameTimers::Start()
{
    ResumeFileChangeCheck();
    m_frame.SetTimer(kStatusClockTimer, kStatusClockPeriodMs, nullptr);
}

void CFrameTimers::PauseFileChangeCheck()
{
    m_frame.KillTimer(kFileChangeTimer);
}

void CFrameTimers::ResumeFileChangeCheck()
{
    m_frame.SetTimer(kFileChangeTimer, kFileChangePeriodMs, nullptr);
}

BOOL CFrameTimers::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFileChangeTimer)
        CheckFileChanges();
    else if (nIDEvent == kStatusClockTimer)
    {
        // Only the status bar: its panes' texts change only when the minute does.
        CStatusBarEx& bar = m_frame.GetStatusBar();
        if (bar.m_hWnd)
            bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    else if (nIDEvent >= kFirstAutoSaveTimer && !IsReservedTimer(static_cast<UINT>(nIDEvent)))
        AutoSave(static_cast<UINT>(nIDEvent));
    else
        return FALSE;
    return TRUE;
}

// --- the file-change check

void CFrameTimers::CheckFileChanges()
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app || !ReadSetting(AppSettings::DetectChanges))
        return;
    // No second check starts while this one waits for the user.
    PauseFileChangeCheck();

    const CString recoveryFolder = GetRecoveryFolder();
    for (CQuilvernDoc* doc : EditorDocumentsOf(app->m_pTextDocTemplate))
    {
        // A question may have let another document close meanwhile.
        if (!IsOpenDocument(app, doc))
            continue;
        const CString path = doc->GetPathName();
        if (path.IsEmpty() || doc->m_timeFileWrite == 0)
            continue;
        // Copies opened from the recovery folder are never compared.
        if (!recoveryFolder.IsEmpty() && ContainsNoCase(path, recoveryFolder))
            continue;
        // A running tool reloads its document itself when it ends.
        if (IsToolDocument(m_frame.GetTools().GetToolDocs(), path))
            continue;
        __time64_t onDisk = 0;
        if (!ReadLastWrite(path, onDisk) || onDisk == doc->m_timeFileWrite)
            continue;

        CLocString text;
        text.Format(IDS_FILE_CHANGED_OUTSIDE, static_cast<LPCWSTR>(path));
        CString valuePrefix = path;
        valuePrefix.Replace(L'\\', L'/');
        const CString company = LoadStringById(IDS_COMPANY_NAME);
        const CString application = LoadStringById(AFX_IDS_APP_TITLE);
        const CString checkText = LoadStringById(IDS_DONT_ASK_FOR_THIS_FILE);
        CPPMessageBoxArgs box;
        PPMessageBoxParams& params = box.GetParams();
        params.valuePrefix = valuePrefix;
        params.valueId = kFileChangedValueId;
        params.company = company;
        params.application = application;
        params.checkBoxText = checkText;
        const int answer = ShowPPMessageBox(m_frame.m_hWnd, text, application, kFileChangedFlags, &params);
        if (!IsOpenDocument(app, doc))
            continue;
        if (answer == IDYES)
            doc->Reload(TRUE);
        else
            doc->m_timeFileWrite = onDisk; // this change is not reported again
    }
    if (!m_frame.IsIconic())
        m_frame.m_bWasMaximized = m_frame.IsZoomed();
    ResumeFileChangeCheck();
}

// --- auto-save

UINT CFrameTimers::AddAutoSaveTimer(BOOL binary)
{
    std::set<UINT> held;
    if (CQuilvernApp* app = GetQuilvernApp())
        for (CQuilvernDoc* doc : AllEditorDocuments(app))
            held.insert(doc->m_nAutoSaveTimerId);
    UINT id = kFirstAutoSaveTimer;
    while (held.count(id) || IsReservedTimer(id))
        ++id;
    const int minutes = ReadSetting(binary ? AppSettings::AutoSaveBinaryFiles : AppSettings::AutoSaveFiles);
    if (minutes > 0 && m_frame.m_hWnd)
        m_frame.SetTimer(id, MinutesToMs(minutes), nullptr);
    return id;
}

void CFrameTimers::KillAutoSaveTimer(UINT id)
{
    if (id >= kFirstAutoSaveTimer && !IsReservedTimer(id) && m_frame.m_hWnd)
        m_frame.KillTimer(id);
}

void CFrameTimers::ResetAutoSaveTimers()
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app || !m_frame.m_hWnd)
        return;
    const int textMinutes = ReadSetting(AppSettings::AutoSaveFiles);
    const int binaryMinutes = ReadSetting(AppSettings::AutoSaveBinaryFiles);
    const struct
    {
        CDocTemplate* docTemplate;
        int minutes;
    } kinds[] = {{app->m_pTextDocTemplate, textMinutes}, {app->m_pHexDocTemplate, binaryMinutes}};
    for (const auto& kind : kinds)
    {
        for (CQuilvernDoc* doc : EditorDocumentsOf(kind.docTemplate))
        {
            const UINT id = doc->m_nAutoSaveTimerId;
            if (id < kFirstAutoSaveTimer || IsReservedTimer(id))
                continue;
            if (kind.minutes <= 0)
                m_frame.KillTimer(id);
            else
                m_frame.SetTimer(id, MinutesToMs(kind.minutes), nullptr); // also restarts the period
        }
    }
}

void CFrameTimers::AutoSave(UINT id)
{
    CQuilvernApp* app = GetQuilvernApp();
    CQuilvernDoc* doc = nullptr;
    for (CQuilvernDoc* candidate : app ? AllEditorDocuments(app) : std::vector<CQuilvernDoc*>())
        if (candidate->m_nAutoSaveTimerId == id)
            doc = candidate;
    if (!doc)
    {
        m_frame.KillTimer(id);
        return;
    }
    // Untitled documents are never saved by the timer; nor is a document that is being
    // saved already (its save may be showing a question).
    const CString path = doc->GetPathName();
    if (path.IsEmpty() || !doc->IsModified() || doc->IsSaving())
        return;
    // The timer never asks: a read-only document or file waits for the user's own save,
    // and so do files on servers, whose time cannot be compared.
    if (doc->IsReadOnly() || !IsLocalFilePath(path))
        return;
    const DWORD attributes = GetPathAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return;
    // Another program changed the file since the document read it: its text is not
    // overwritten until the change check or the user settles which text wins.
    __time64_t onDisk = 0;
    if (attributes != INVALID_FILE_ATTRIBUTES && ReadLastWrite(path, onDisk) && onDisk != doc->m_timeFileWrite)
        return;
    doc->SaveUnattended(path);
}
