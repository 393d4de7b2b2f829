// Snapshots of the open editor documents, for loops that save, reload, ask or close while
// they walk (any of which may close or open documents): take the list first, then check
// with IsOpenDocument before touching a document after a question. User-interface thread.
#pragma once

#include <vector>

class CDocTemplate;
class CQuilvernDoc;
class CWinApp;

// The editor documents of the template, in its order (none for a null template).
std::vector<CQuilvernDoc*> EditorDocumentsOf(CDocTemplate* docTemplate);
// Those of every template, template by template.
std::vector<CQuilvernDoc*> AllEditorDocuments(CWinApp* app);
// The document is still open in one of the application's templates.
bool IsOpenDocument(CWinApp* app, const CQuilvernDoc* doc);
