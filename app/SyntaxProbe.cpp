/*
 * Writes one probe line per syntax definition of the list registered last. The probe section is
 * added once and reads the list through a global pointer, so registering another list only changes
 * that pointer.
 */
#include "app/SyntaxProbe.h"

#include "app/Probe.h"
#include "editor/syntax/SyntaxList.h"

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

CSyntaxList* g_probedList = nullptr;
}

void RegisterSyntaxProbe(CSyntaxList& list)
{
    g_probedList = &list;
    // One section for the program's life; it reads the list handed over last.
    static bool registered = false;
    // A second section would write every definition twice.
    if (registered)
        return;
    registered = true;
    AddProbeSection([](CProbeReport& report) {
        if (g_probedList)
            AddSyntaxLines(*g_probedList, report);
    });
}

void UnregisterSyntaxProbe(const CSyntaxList& list)
{
    // Only the list in use is withdrawn: if list B was registered after A, unregistering A leaves
    // B reported.
    if (g_probedList == &list)
        g_probedList = nullptr;
}
