#include "app/MainFrame.h"

#include "app/Probe.h"
#include "app/QuilvernApp.h"
#include "core/TextFileRead.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WndMsgMap.h"
#include "hexedit/HexEditView.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace
{
UINT g_probeMessage = GetProbeMessage();
}

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // A command without an update handler stays enabled.
    m_bAutoMenuEnable = FALSE;
    LoadIntelliSenseOptions(g_IntelliSenseOptions);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!ReadAppSetting(L"MultipleInstances", 0) && HandOverToRunningInstance())
        return -1;
    g_bAutoDetectUTF8 = ReadAppSetting(L"AutoDetectUTF8", 1);
    return 0;
}

BOOL CMainFrame::HandOverToRunningInstance()
{
    // Every start runs as an instance of its own until the hand-over by DDE exists.
    return FALSE;
}

void CMainFrame::OnClose()
{
    // The documents that close with the frame must not open an untitled one in their place.
    const HWND self = m_hWnd;
    m_bClosing = TRUE;
    CMDIFrameWnd::OnClose();
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this)
        m_bClosing = FALSE; // the close was cancelled
}

void CMainFrame::ShowWithSavedPlacement(int nCmdShow)
{
    ShowWindow(nCmdShow);
}

UINT CMainFrame::AddAutoSaveTimer(BOOL)
{
    return ++m_nAutoSaveTimerCounter;
}

// --- lookups of the active child

CView* CMainFrame::GetActiveChildView()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CQuilvernDoc* CMainFrame::GetActiveEditorDoc()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<CQuilvernDoc*>(child->GetActiveDocument()) : nullptr;
}

CHexEditView* CMainFrame::GetActiveHexView()
{
    return dynamic_cast<CHexEditView*>(GetActiveChildView());
}

CTextEditView* CMainFrame::GetActiveTextView()
{
    return dynamic_cast<CTextEditView*>(GetActiveChildView());
}

// --- the probe

void CMainFrame::AddDocumentsToProbe(CProbeReport& report)
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return;
    CMDIChildWnd* child = MDIGetActive();
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        const CString templateName = app->GetTemplateName(docTemplate);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
        {
            CDocument* doc = docTemplate->GetNextDoc(dpos);
            CProbeReport::Fields fields = {{L"template", templateName}, {L"path", doc->GetPathName()}};
            CView* view = doc->GetViews().empty() ? nullptr : doc->GetViews().front();
            if (auto* textView = dynamic_cast<CTextEditView*>(view))
            {
                const CPoint caret = textView->GetCaretTextPos();
                CString line, column;
                line.Format(L"%d", static_cast<int>(caret.y));
                column.Format(L"%d", static_cast<int>(caret.x));
                fields.emplace_back(L"line", line);
                fields.emplace_back(L"column", column);
            }
            else if (auto* hexView = dynamic_cast<CHexEditView*>(view))
            {
                CString offset;
                offset.Format(L"%u", hexView->m_nCaretOffset);
                fields.emplace_back(L"offset", offset);
            }
            fields.emplace_back(L"modified", doc->IsModified() ? L"1" : L"0");
            fields.emplace_back(L"active", doc == active ? L"1" : L"0");
            report.AddLine(L"document", fields);
        }
    }
}

LRESULT CMainFrame::OnProbe(WPARAM, LPARAM)
{
    const CString path = GetProbeFile();
    if (path.IsEmpty())
        return 0;
    CProbeReport report;
    const CQuilvernApp* app = GetQuilvernApp();
    report.AddLine(L"application", {{L"started", app && app->m_bStartupDone ? L"1" : L"0"}});
    AddDocumentsToProbe(report);
    WriteProbeSections(report);
    return report.WriteTo(path) ? 1 : 0;
}
