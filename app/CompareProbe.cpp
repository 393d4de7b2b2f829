/*
 * Adds a probe section that walks the documents of the comparison template and writes a line for
 * each comparison view it finds.
 */
#include "app/CompareProbe.h"

#include "app/Probe.h"
#include "app/QuilvernApp.h"
#include "compare/DiffView.h"
#include "framework/docview/DocTemplate.h"

void RegisterCompareProbe()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The application and its windows are looked up anew at each report, so nothing here holds a
    // pointer to a closed window.
    AddProbeSection([](CProbeReport& report) {
        CQuilvernApp* app = GetQuilvernApp();
        CDocTemplate* diffTemplate = app ? app->m_pDiffDocTemplate : nullptr;
        for (POSITION pos = diffTemplate ? diffTemplate->GetFirstDocPosition() : nullptr; pos;)
            for (CView* view : diffTemplate->GetNextDoc(pos)->GetViews())
                if (auto* form = dynamic_cast<CDiffView*>(view))
                    report.AddLine(L"comparison", form->DescribeForProbe());
    });
}
