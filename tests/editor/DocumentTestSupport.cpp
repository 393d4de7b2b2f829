/*
 * Builds the surroundings of a document test and gives it shortcuts for working on documents. The
 * constructor fills in the host and installs it, then registers the template; NewDoc and OpenDoc
 * add their documents to that template, which is how IsOpen and the destructor find them again.
 * Type and TextOf go straight to the document's text buffer, so they need no view.
 */
#include "DocumentTestSupport.h"

#include "core/RegKeyEx.h"

namespace doctest
{
PromptApp::PromptApp()
{
    // Answers are used up from the front: with IDYES and IDNO queued, the first prompt gets IDYES
    // and the second IDNO.
    onPrompt = [this](const CString& prompt) {
        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected message box: " << CStringA(prompt).GetString();
            return IDCANCEL;
        }
        int answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

DocumentTest::DocumentTest()
{
    host.settingsKey = reg.Path();
    host.stateFolder = dir.Path();
    host.cppSyntax.m_strExtensions = L"cpp,h";
    CDocumentHost::Install(&host);
    textTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(CTextEditDoc), nullptr, nullptr);
    app.AddDocTemplate(textTemplate);
}

DocumentTest::~DocumentTest()
{
    // Close what the test left open, quietly, before the views go.
    host.closing = TRUE;
    POSITION pos = textTemplate->GetFirstDocPosition();
    // Closing a document takes it out of the template's list, so the pointers are collected first
    // and the walk is over before the first one closes. The host stays installed until the last is
    // closed.
    std::vector<CDocument*> docs;
    while (pos)
        docs.push_back(textTemplate->GetNextDoc(pos));
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
    CDocumentHost::Install(nullptr);
}

CTextEditDoc* DocumentTest::NewDoc()
{
    auto* doc = new CTextEditDoc;
    textTemplate->AddDocument(doc);
    doc->SetTitle(L"Untitled"); // the framework's default title comes first
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

CTextEditDoc* DocumentTest::OpenDoc(const CString& path)
{
    auto* doc = new CTextEditDoc;
    textTemplate->AddDocument(doc);
    if (!doc->OnOpenDocument(path))
    {
        // After a failed open the document is still this function's to delete.
        delete doc;
        return nullptr;
    }
    doc->SetPathName(path);
    return doc;
}

void DocumentTest::SetSetting(LPCWSTR name, DWORD value)
{
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path(), name, value));
}

void DocumentTest::SetSetting(LPCWSTR name, LPCWSTR value)
{
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), name, value));
}

void DocumentTest::Type(CTextEditDoc* doc, LPCWSTR text)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    int line = buffer->GetLineCount() - 1;
    int endLine = 0, endChar = 0;
    buffer->InsertText(nullptr, line, buffer->GetLineLength(line), text, endLine, endChar);
}

std::wstring DocumentTest::TextOf(CTextEditDoc* doc)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    int last = buffer->GetLineCount() - 1;
    CString text;
    buffer->GetText(0, 0, last, buffer->GetLineLength(last), text, L"\n");
    return text.GetString();
}

BOOL DocumentTest::IsOpen(CDocument* doc) const
{
    // Pointers are compared and doc is not dereferenced, so a test may ask about a document that
    // has already been deleted.
    POSITION pos = textTemplate->GetFirstDocPosition();
    while (pos)
        if (textTemplate->GetNextDoc(pos) == doc)
            return TRUE;
    return FALSE;
}
}
