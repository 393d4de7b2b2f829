#include "app/SyntaxProbe.h"

#include "app/Probe.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxList.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"

namespace
{
void AddSyntaxLines(const CSyntaxList& list, CProbeReport& report)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const CSyntaxColoring* definition = list.GetAt(i);
        CString index;
        index.Format(L"%d", i);
        report.AddLine(L"syntax", {{L"index", index},
                                   {L"file", definition->m_strFileName},
                                   {L"description", definition->m_strDescription},
                                   {L"extensions", definition->m_strExtensions}});
    }
}

void ReselectSyntaxOfTextDocuments()
{
    CWinApp* app = AfxGetApp();
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            if (auto* doc = dynamic_cast<CTextEditDoc*>(docTemplate->GetNextDoc(dpos)))
                doc->SelectSyntaxColoring();
    }
}

void EditDefinition(CSyntaxList& list, WPARAM index)
{
    if (index >= static_cast<WPARAM>(list.GetCount()))
        return;
    CSyntaxColoring* definition = list.GetAt(static_cast<int>(index));
    if (definition->DoModal() != IDOK)
        return;
    definition->SaveToFile();
    ReselectSyntaxOfTextDocuments();
}
}

namespace
{
CSyntaxList* g_probedList = nullptr;
}

void RegisterSyntaxProbe(CSyntaxList& list)
{
    g_probedList = &list;
    // One section and one opener for the program's life; they read the list handed over last.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection([](CProbeReport& report) {
        if (g_probedList)
            AddSyntaxLines(*g_probedList, report);
    });
    AddProbeOpener(L"QuilvernProbeSyntaxDialog", [](WPARAM wParam, LPARAM) {
        if (g_probedList)
            EditDefinition(*g_probedList, wParam);
    });
}

void UnregisterSyntaxProbe(const CSyntaxList& list)
{
    if (g_probedList == &list)
        g_probedList = nullptr;
}
