#include "editor/frame/ChildFrame.h"

#include "editor/document/DocumentHost.h"
#include "editor/document/QuilvernDoc.h"

#include "core/LocString.h"
#include "core/UrlParts.h"
#include "editor/EditorSettings.h"
#include "framework/docview/Document.h"
#include "framework/gdi/Gdi.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/KitMessages.h"
#include "res/ReadOnlyRes.h"
#include "res/resource.h"

#include <wininet.h>

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_MESSAGE(WM_TAB_GET_ICON, OnTabGetIcon)
    ON_MESSAGE(WM_TAB_GET_TEXT, OnTabGetText)
    ON_MESSAGE(WM_TAB_GET_TOOLTIP, OnTabGetTooltip)
END_MESSAGE_MAP()

namespace
{
const COLORREF kStateIconMask = RGB(255, 0, 255);

// An ftp, http or https URL as scheme, host, port and object; anything else (a local or UNC
// path, another scheme) unchanged. The user name and password are left out; the port stays
// unless it is the scheme's own (two servers on one host are two places).
CString UrlWithoutCredentials(const CString& path)
{
    CUrlParts parts;
    if (!CrackUrl(path, parts))
        return path;
    CString scheme;
    WORD defaultPort = 0;
    switch (parts.nScheme)
    {
    case INTERNET_SCHEME_FTP:
        scheme = L"ftp://";
        defaultPort = INTERNET_DEFAULT_FTP_PORT;
        break;
    case INTERNET_SCHEME_HTTP:
        scheme = L"http://";
        defaultPort = INTERNET_DEFAULT_HTTP_PORT;
        break;
    case INTERNET_SCHEME_HTTPS:
        scheme = L"https://";
        defaultPort = INTERNET_DEFAULT_HTTPS_PORT;
        break;
    default: return RemoveUrlPassword(path);
    }
    CString host = parts.strHost;
    if (parts.nPort != 0 && parts.nPort != defaultPort)
        host.AppendFormat(L":%u", static_cast<unsigned>(parts.nPort));
    return scheme + host + parts.strObject;
}

// The frame's picture says the document is read-only (text or hexadecimal).
bool IsReadOnlyStateIcon(int index)
{
    return index == CChildFrame::kStateIconTextReadOnly || index == CChildFrame::kStateIconHexReadOnly;
}

CString WithReadOnlyMark(const CString& text)
{
    CString marked;
    marked.Format(LoadStringById(IDS_CAPTION_READ_ONLY), text.GetString());
    return marked;
}

void SetTextWhenDifferent(CWnd* wnd, const CString& text)
{
    if (wnd && wnd->m_hWnd && wnd->GetWindowText() != text)
        wnd->SetWindowText(text);
}
}

HICON LoadStateIcon(int index)
{
    return IconFromBitmapStrip(IDB_DOC_STATE_ICONS, index, kStateIconMask, TRUE);
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // As large as a window can be: the tab client places the frame inside its group.
    cs.x = 0;
    cs.y = 0;
    cs.cx = 0x7FFF;
    cs.cy = 0x7FFF;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // A second window of a document (New Window) shows the picture of the one it copies.
    CCreateContext* context = GetCreateContext(lpcs);
    if (auto* other = dynamic_cast<CChildFrame*>(context ? context->m_pCurrentFrame : nullptr))
        m_nStateIcon = other->m_nStateIcon;
    // The icon belongs to this window alone: the window class is shared by every frame, and
    // a class icon would outlive this frame's copy of it.
    m_icon.Replace(LoadStateIcon(m_nStateIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon.GetHandle()));
    SetTimer(kRecoveryTimer, kRecoveryPeriodMs, nullptr);
    return 0;
}

BOOL CChildFrame::PreTranslateMessage(MSG* pMsg)
{
    // The keyboard move of the system menu never starts: the tab client places the frame.
    if (pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_MOVE)
        return TRUE;
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CChildFrame::SetStateIcon(int index)
{
    if (index == m_nStateIcon)
        return;
    // The window gets the new icon before the old one is destroyed.
    CIcon fresh(LoadStateIcon(index));
    const bool markChanged = IsReadOnlyStateIcon(index) != IsReadOnlyStateIcon(m_nStateIcon);
    m_nStateIcon = index;
    if (m_hWnd)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(fresh.GetHandle()));
    m_icon.Replace(fresh.Detach());
    if (markChanged && m_hWnd)
        OnUpdateFrameTitle(TRUE);
    if (CMDIFrameWnd* frame = m_hWnd ? GetMDIFrame() : nullptr)
        frame->RecalcLayout();
}

LRESULT CChildFrame::OnTabGetIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_icon.GetHandle());
}

LRESULT CChildFrame::OnTabGetText(WPARAM, LPARAM)
{
    // One answer for every frame, valid until the next question: the tab client copies it.
    static CString text;
    CDocument* doc = GetActiveDocument();
    const CString title = doc ? doc->GetTitle() : GetTitle();
    if (m_nWindow > 0)
        text.Format(L"%s:%d", title.GetString(), m_nWindow);
    else
        text = title;
    if (IsReadOnlyStateIcon(m_nStateIcon))
        text = WithReadOnlyMark(text);
    return reinterpret_cast<LRESULT>(text.GetString());
}

LRESULT CChildFrame::OnTabGetTooltip(WPARAM, LPARAM)
{
    static CString text;
    CDocument* doc = GetActiveDocument();
    text = doc ? GetDocumentDisplayName(doc) : GetTitle();
    return reinterpret_cast<LRESULT>(text.GetString());
}

CString CChildFrame::GetDocumentDisplayName(CDocument* pDoc)
{
    CDocument* doc = pDoc ? pDoc : GetActiveDocument();
    if (!doc)
        return CString();
    const CString& path = doc->GetPathName();
    if (path.IsEmpty())
        return doc->GetTitle();
    return UrlWithoutCredentials(path);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_bAddToTitle || !bAddToTitle)
        return;
    CString text;
    if (CDocument* doc = GetActiveDocument())
    {
        m_strTitle = doc->GetTitle();
        CString shown = ReadDocSetting(EditorSettings::ShowFilePath) ? GetDocumentDisplayName(doc) : CString();
        if (shown.IsEmpty())
            shown = m_strTitle;
        text = shown.Left(kMaxCaptionText);
    }
    else
    {
        text = m_strTitle.Left(kMaxCaptionText);
    }
    if (m_nWindow > 0)
    {
        CString suffix;
        suffix.Format(L":%d", m_nWindow);
        // A text cut to the limit goes without the number.
        if (text.GetLength() + suffix.GetLength() <= kMaxCaptionText)
        {
            text += suffix;
            m_strTitle += suffix;
        }
    }
    if (IsReadOnlyStateIcon(m_nStateIcon) && !text.IsEmpty())
        text = WithReadOnlyMark(text);
    m_strCaptionName = text;
    SetTextWhenDifferent(this, m_strTitle);
    // The main window names the active document, whichever frame changed its title.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        SetTextWhenDifferent(AfxGetMainWnd(), GetMainCaption());
    else if (frame->MDIGetActive() == this)
        frame->OnUpdateFrameTitle(TRUE);
}

CString CChildFrame::GetMainCaption() const
{
    const CString product = LoadStringById(AFX_IDS_APP_TITLE);
    if (m_strCaptionName.IsEmpty())
        return product;
    CString caption;
    caption.Format(L"%s - [%s]", product.GetString(), m_strCaptionName.GetString());
    return caption;
}

void CChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    SetTimer(kIdlePromptTimer, kIdlePromptDelayMs, nullptr);
}

void CChildFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kIdlePromptTimer)
    {
        KillTimer(kIdlePromptTimer);
        // Posted: the text must stay valid until the main window reads it.
        static CString ready;
        ready = LoadStringById(AFX_IDS_IDLEMESSAGE);
        if (CWnd* mainWnd = AfxGetMainWnd(); mainWnd && mainWnd->m_hWnd)
            mainWnd->PostMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(ready.GetString()));
    }
    else if (auto* doc = dynamic_cast<CQuilvernDoc*>(GetActiveDocument()))
    {
        doc->WriteRecoveryCopy();
    }
    Default();
}

void CChildFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    if (bActivate && pActivateWnd == this)
        CDocumentHost::Current().OnChildFrameActivated(this);
}
