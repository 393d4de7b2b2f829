// Shared by the benchmarks that run the find pane's searches: a plain document to hold a view,
// and a find host that hands the searches that document and a results list and keeps the last
// message instead of showing it.
#pragma once

#include "framework/docview/Document.h"
#include "search/FindHost.h"
#include "search/SearchResultView.h"

class BenchDoc : public CDocument
{
};

class BenchHost : public CFindHost
{
public:
    CDocument* doc = nullptr;
    CSearchResultView* list = nullptr;
    CDocument* GetActiveEditorDoc() override { return doc; }
    CSearchResultView* GetResultList(int) override { return list; }
    void ShowResultList(int) override {}
    void ActivateView(CView&) override {}
    int ShowMessage(const CString& text, UINT) override
    {
        lastMessage = text;
        return IDOK;
    }
    CString lastMessage;
};
