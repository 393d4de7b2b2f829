/*
 * Collects the open editor documents by walking the application's templates and each template's
 * documents, and tests membership against a freshly collected list. The vectors hold plain
 * pointers and own nothing.
 */
#include "app/DocumentList.h"

#include "editor/document/QuilvernDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"

#include <algorithm>

std::vector<CQuilvernDoc*> EditorDocumentsOf(CDocTemplate* docTemplate)
{
    std::vector<CQuilvernDoc*> docs;
    for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos;)
        if (auto* doc = dynamic_cast<CQuilvernDoc*>(docTemplate->GetNextDoc(pos)))
            docs.push_back(doc);
    return docs;
}

std::vector<CQuilvernDoc*> AllEditorDocuments(CWinApp* app)
{
    std::vector<CQuilvernDoc*> docs;
    for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos;)
    {
        std::vector<CQuilvernDoc*> ofTemplate = EditorDocumentsOf(app->GetNextDocTemplate(pos));
        docs.insert(docs.end(), ofTemplate.begin(), ofTemplate.end());
    }
    return docs;
}

bool IsOpenDocument(CWinApp* app, const CQuilvernDoc* doc)
{
    // Only pointer values are compared, so doc itself is not read and may already be destroyed; a
    // null doc is never found.
    const std::vector<CQuilvernDoc*> docs = AllEditorDocuments(app);
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
}
