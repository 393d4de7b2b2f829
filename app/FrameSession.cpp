// The open-files session written when the program closes or Windows ends the session: every
// document with a path, where its first view was left, and which one was active.
#include "app/FrameSession.h"

#include "app/AppSettings.h"
#include "app/LastFileState.h"
#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"
#include "core/UrlParts.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "hexedit/HexEditView.h"

namespace
{
LastFileState StateOfFirstView(CDocument* doc)
{
    LastFileState state;
    CView* view = doc->GetViews().empty() ? nullptr : doc->GetViews().front();
    if (auto* textView = dynamic_cast<CTextEditView*>(view))
    {
        const CPoint caret = textView->GetCaretTextPos();
        state.nCaretChar = caret.x;
        state.nCaretLine = caret.y;
        // The first visible line, also when word wrap shows it on several rows.
        state.nTopLine = textView->GetPosition().topLine;
        state.nHorzPos = textView->GetFirstColumn();
        state.nKind = kLastFileText;
    }
    else if (auto* hexView = dynamic_cast<CHexEditView*>(view))
    {
        state.nCaretChar = static_cast<int32_t>(hexView->m_nCaretOffset);
        state.nTopLine = static_cast<int32_t>(hexView->m_nTopOffset);
        state.nHorzPos = hexView->m_hWnd ? ::GetScrollPos(hexView->m_hWnd, SB_HORZ) : 0;
        state.nKind = kLastFileBinary;
    }
    return state;
}
}

void CFrameSession::SaveSession()
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return;
    CRegKeyEx settings;
    if (settings.Create(HKEY_CURRENT_USER, app->m_strSettingsKey) != ERROR_SUCCESS)
        return;
    // Written anew every time: with the option off the list goes, so turning it on later
    // starts from nothing.
    settings.RecurseDeleteKey(L"LastFiles");
    if (!ReadSetting(AppSettings::OpenFilesOnInit, settings))
        return;
    CRegKeyEx lastFiles;
    if (lastFiles.Create(settings, L"LastFiles") != ERROR_SUCCESS)
        return;

    CMDIChildWnd* child = m_frame.MDIGetActive();
    CDocument* active = child ? dynamic_cast<CQuilvernDoc*>(child->GetActiveDocument()) : nullptr;
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
        {
            CDocument* doc = docTemplate->GetNextDoc(dpos);
            if (doc->GetPathName().IsEmpty())
                continue;
            // A URL's password stays in memory with its document, never in the registry.
            const CString name = RemoveUrlPassword(doc->GetPathName());
            // Remembered for the next start only, while the program ends: a value the
            // registry refuses leaves that file out of the next session (or opens it without
            // its place), which no message could mend now.
            if (doc == active)
                static_cast<void>(lastFiles.SetStringValue(L"", name));
            const LastFileState state = StateOfFirstView(doc);
            static_cast<void>(lastFiles.SetBinaryValue(name, &state, sizeof(state)));
        }
    }
}
