// What the file panes' tests share: a panes host over a scratch settings key that records
// the messages and files and answers the questions, a visible parent window, trees with a
// clock of the test's, and registry readers.
#pragma once

#include "TestSupport.h"
#include "core/ScratchRegKey.h"
#include "panes/FavoritesView.h"
#include "panes/PanesHost.h"
#include "panes/RecentsView.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace panestest
{
class RecordingPanesHost : public CPanesHost
{
public:
    CString settingsKey;
    CWnd* mainWindow = nullptr;
    std::vector<CString> messages;
    int messageAnswer = IDOK;
    // AskText answers with this text, or cancels when askAnswers is false.
    CString textAnswer;
    bool askAnswers = true;
    std::vector<CString> prompts;
    std::vector<std::pair<CString, BOOL>> opened;
    CString activePath;
    std::vector<CString> openPaths;
    CQuickViewDoc* quickView = nullptr;
    int changes = 0;

    CString GetSettingsKey() override { return settingsKey; }
    CDocument* OpenFile(const CString& path, BOOL binary) override
    {
        opened.emplace_back(path, binary);
        return nullptr;
    }
    CString GetActiveDocumentPath() override { return activePath; }
    std::vector<CString> GetOpenDocumentPaths() override { return openPaths; }
    CQuickViewDoc* GetActiveQuickView() override { return quickView; }
    CWnd* GetMainWindow() override { return mainWindow; }
    int ShowMessage(const CString& text, UINT) override
    {
        messages.push_back(text);
        return messageAnswer;
    }
    BOOL AskText(const CString& prompt, CString& text) override
    {
        prompts.push_back(prompt);
        text = textAnswer;
        return askAnswers;
    }
    void OnFavoritesChanged() override { ++changes; }
    // Message boxes with a caption of their own: "caption|text".
    std::vector<CString> boxes;
    int ShowMessageBox(const CString& text, const CString& caption, UINT) override
    {
        boxes.push_back(caption + L"|" + text);
        return IDOK;
    }
    std::vector<CString> favorites;
    void AddFavorite(const CString& path) override { favorites.push_back(path); }
    // The folder the folder-browse dialog answers; empty: Cancel. The title it was given.
    CString browseAnswer;
    UINT browseTitle = 0;
    BOOL BrowseForFolder(CWnd*, CString& folder, UINT nIDTitle) override
    {
        browseTitle = nIDTitle;
        folder = browseAnswer;
        return !folder.IsEmpty();
    }
};

// The clock of the tests: each call one second later than the last.
inline int g_clock = 1000;

class TestFavoritesView : public CFavoritesView
{
public:
    TestFavoritesView() : CFavoritesView(IDB_FAVORITES_TREE, IDS_FAVORITES_KEY, IDS_FAVORITES_ROOT, FALSE) {}
    using CFavoritesView::m_hRemembered;
    using CFavoritesView::OnNewFolder;

protected:
    int Now() const override { return ++g_clock; }
};

class TestRecentsView : public CRecentsView
{
protected:
    int Now() const override { return ++g_clock; }
};

class PanesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::InitCommonControls();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500, nullptr, nullptr));
        host.settingsKey = reg.Path();
        host.mainWindow = &parent;
        CPanesHost::Install(&host);
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CPanesHost::Install(nullptr);
    }

    // The registry key of the settings plus sub.
    CString Key(const wchar_t* sub) const { return reg.Path() + L"\\" + sub; }
    // The value names of a key, sorted; empty when the key is missing.
    std::vector<CString> ValueNames(const wchar_t* sub) const;
    std::vector<CString> SubKeyNames(const wchar_t* sub) const;
    bool KeyExists(const wchar_t* sub) const;
    // The children's captions of an item, in tree order.
    static std::vector<CString> Captions(const CTreeCtrl& tree, HTREEITEM parentItem);
    // A visible tree filling the parent window.
    void ShowTree(CWnd& tree);

    qvtest::ScratchRegKey reg;
    RecordingPanesHost host;
    CWnd parent;
};
}
