// Fixture of the find pane's tests: the results-pane fixture (test frame, editor template,
// a results list, scratch folder) with a find host that answers and records every message,
// and helpers that open documents and read their text.
#pragma once

#include "ResultTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/CrystalEditView.h"
#include "search/FindHost.h"
#include "search/FindSearch.h"

#include <string>
#include <vector>

namespace findtest
{
class RecordingFindHost : public CFindHost
{
public:
    std::vector<CString> messages;
    CSearchResultView* list = nullptr;
    CDocument* active = nullptr;
    int finishedNotices = 0;
    int shownLists = 0;
    int hidden = 0;
    int closed = 0;
    CString findBox;

    CDocument* GetActiveEditorDoc() override { return active; }
    // Documents of other kinds open on files, after the editor template's own.
    std::vector<SOpenFileDocument> otherDocuments;
    std::vector<SOpenFileDocument> GetOpenFileDocuments() override
    {
        std::vector<SOpenFileDocument> docs = CFindHost::GetOpenFileDocuments();
        docs.insert(docs.end(), otherDocuments.begin(), otherDocuments.end());
        return docs;
    }
    CSearchResultView* GetResultList(int) override { return list; }
    void ShowResultList(int) override { ++shownLists; }
    void PutIntoFindBox(const CString& text) override { findBox = text; }
    void ActivateView(CView&) override {}
    int ShowMessage(const CString& text, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }
    void ShowSearchFinished() override
    {
        ++finishedNotices;
        messages.push_back(L"The search has finished.");
    }
    void HideFindPane(BOOL close) override { ++(close ? closed : hidden); }
    int inFilesHidden = 0;
    int inFilesClosed = 0;
    void HideFindInFilesPane(BOOL close) override { ++(close ? inFilesClosed : inFilesHidden); }
    void RedrawMainWindow() override {}
    CString LastMessage() const { return messages.empty() ? CString() : messages.back(); }
};

class FindTest : public resulttest::ResultPaneTest
{
protected:
    void SetUp() override
    {
        resulttest::ResultPaneTest::SetUp();
        host.list = pane.get();
        CFindHost::Install(&host);
    }
    void TearDown() override
    {
        CFindHost::Install(nullptr);
        resulttest::ResultPaneTest::TearDown();
    }
    // A document holding the text (lines joined by CR LF), made active.
    CTextEditDoc* OpenText(const wchar_t* name, const std::wstring& text)
    {
        CTextEditDoc* doc = Open(MakeTextFile(name, text));
        host.active = doc;
        return doc;
    }
    static CCrystalEditView& ViewOf(CDocument* doc)
    {
        return *dynamic_cast<CCrystalEditView*>(doc->GetViews().front());
    }
    static std::wstring TextOf(CTextEditDoc* doc)
    {
        CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
        const int last = buffer.GetLineCount() - 1;
        CString text;
        buffer.GetText(0, 0, last, buffer.GetLineLength(last), text, L"\r\n");
        return text.Str();
    }
    SFindRequest Request(const wchar_t* find, const wchar_t* replace = L"", DWORD flags = 0,
                         SearchScope scope = ScopeActiveDocument)
    {
        SFindRequest request;
        request.findText = find;
        request.replaceText = replace;
        request.flags = flags;
        request.scope = scope;
        return request;
    }
    int RowCount() const { return pane->GetModel().GetRowCount(); }

    RecordingFindHost host;
    CFindSearch search;
};

// Focuses the box, adds an earlier text, and for Esc and then Enter opens its list and presses
// the key through the pane (press); each key must close the list.
template <typename Press>
void ExpectEscAndEnterCloseTheOpenList(HWND combo, Press press)
{
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"earlier"));
    ::SetFocus(combo);
    for (UINT key : {VK_ESCAPE, VK_RETURN})
    {
        ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_TRUE(::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        press(key);
        EXPECT_FALSE(::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the key closed the list: " << key;
        ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}
}
