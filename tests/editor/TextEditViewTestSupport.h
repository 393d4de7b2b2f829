// Fixture of the program's text view tests: views made by a multiple-document template
// (the text document, the editor's child frame, the text view) inside the test shell's MDI
// main frame, over a scratch settings key and folder, with prompts answered by the test, the
// shipped syntax definitions, and a text-view host that records what the view asks of the
// shell and of the find dialog (the stand-ins behind it do the rest).
#pragma once

#include "DocumentTestSupport.h"
#include "ShellParts.h"
#include "editor/view/TextEditView.h"
#include "editor/view/TextViewHost.h"
#include "framework/win/CmdUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tevtest
{
// The text view with its protected parts in reach and its dialogs answered by the tests.
class CTestTextEditView : public CTextEditView
{
    DECLARE_DYNCREATE(CTestTextEditView)
public:
    using CTextEditView::m_bAutoPopup;
    using CTextEditView::m_bHasFocus;
    using CTextEditView::m_bOverwrite;
    using CTextEditView::m_bShowSpaces;
    using CTextEditView::m_bShowTabs;
    using CTextEditView::m_lfFont;
    using CTextEditView::m_nAutoWrapWidth;
    using CTextEditView::m_nTopRow;
    using CTextEditView::m_pageInfo;
    using CTextEditView::OnChar;

    // What the dialogs answer: a wrap width (nullopt-like: cancel when false), a line number
    // (0 cancels); what the statistics were asked for.
    static std::function<BOOL(int&)> s_askWrap;
    static std::function<int(int, int)> s_askLine;
    static std::vector<int> s_statistics;
    static __time64_t s_now; // 0: the clock
    static int s_timeSettingsRuns;

    BOOL AskAutoWrapWidth(int& width) override { return s_askWrap ? s_askWrap(width) : FALSE; }
    int AskLineNumber(int currentLine, int lineCount) override { return s_askLine ? s_askLine(currentLine, lineCount) : 0; }
    void RunStatistics(int nSelection) override { s_statistics.push_back(nSelection); }
    __time64_t GetTimeNow() override { return s_now ? s_now : CTextEditView::GetTimeNow(); }
    void RunTimeSettings() override { ++s_timeSettingsRuns; }
    void ClickStatusPane(int index);

    // The editing and column commands' dialogs (unset: Cancel).
    static std::function<BOOL(UINT, CString&)> s_askColumnCount;
    static std::function<BOOL(CString&)> s_askColumnText;
    static std::function<BOOL(SSequence&)> s_askSequence;
    static std::function<BOOL(CString&)> s_askFile;
    static std::function<INT_PTR(CXTColorDialog&)> s_runColorDialog;
    BOOL AskColumnCount(UINT prompt, CString& text) override { return s_askColumnCount && s_askColumnCount(prompt, text); }
    BOOL AskColumnText(CString& text) override { return s_askColumnText && s_askColumnText(text); }
    BOOL AskSequence(SSequence& sequence) override { return s_askSequence && s_askSequence(sequence); }
    BOOL AskInsertFilePath(CString& path) override { return s_askFile && s_askFile(path); }
    INT_PTR RunColorDialog(CXTColorDialog& dialog) override
    {
        return s_runColorDialog ? s_runColorDialog(dialog) : IDCANCEL;
    }
};

// A print engine that takes the view's printing and does nothing with it; a test may run
// something while its print job runs.
class NullPageInfo : public ICrystalPageInfo
{
public:
    inline static std::function<void(NullPageInfo&)> s_duringPrint;
    BOOL DoPreparePrinting(CPrintInfo*) override { return FALSE; }
    void OnBeginPrinting(CDC*, CPrintInfo*) override {}
    void OnPrepareDC(CDC*, CPrintInfo*) override {}
    void OnEndPrinting(CDC*, CPrintInfo*) override {}
    void OnFilePrint(CView&, BOOL) override
    {
        if (s_duringPrint)
            s_duringPrint(*this);
    }
    void OnFilePrintPreview(CView&) override {}
    void PageSetup() override {}
    void PrintPage(CDC*, CPrintInfo*, CView&) override {}
};

// A template file held in memory: its types and templates set by the test.
class ListTemplateFile : public CCodeTemplateFile
{
public:
    CString m_strFileTypes;
    std::vector<std::unique_ptr<CCodeTemplate>> m_templates;

    CCodeTemplate* Add(LPCTSTR shortcut, LPCTSTR body)
    {
        m_templates.push_back(std::make_unique<CCodeTemplate>(shortcut, body));
        return m_templates.back().get();
    }
    std::vector<CCodeTemplate*> GetCodeTemplates() const override
    {
        std::vector<CCodeTemplate*> all;
        for (const auto& item : m_templates)
            all.push_back(item.get());
        return all;
    }
    BOOL MatchesFileType(LPCTSTR path) const override { return CodeTemplateTypesMatch(m_strFileTypes, path); }
    CCodeTemplate* FindTemplateByShortcut(LPCTSTR text) const override
    {
        for (const auto& item : m_templates)
            if (text && *text && item->m_strShortcut == text)
                return item.get();
        return nullptr;
    }
};

class RecordingHost : public CTextViewHost
{
public:
    // The template files the views see, in order; a test that replaces them moves the
    // generation on, as a reload does.
    std::vector<std::unique_ptr<ListTemplateFile>> templateFiles;
    unsigned templatesGeneration = 1;
    int GetTemplateFileCount() override { return static_cast<int>(templateFiles.size()); }
    CCodeTemplateFile* GetTemplateFile(int i) override
    {
        return i >= 0 && i < GetTemplateFileCount() ? templateFiles[i].get() : nullptr;
    }
    unsigned GetTemplatesGeneration() override { return templatesGeneration; }

    std::map<int, UINT> panes; // status pane index -> id
    std::vector<UINT> shownPanes;
    std::vector<BOOL> findRecordingAtSearch; // the recording switch at each search
    std::vector<BOOL> findBackward;
    BOOL searchBarVisible = FALSE;
    int transparencyPercent = -1;

    UINT GetStatusPaneId(int index) override { return panes.count(index) ? panes[index] : 0; }
    void ShowPane(UINT id) override { shownPanes.push_back(id); }
    BOOL IsSearchBarVisible() override { return searchBarVisible; }
    void ShowSearchBar() override { searchBarVisible = TRUE; }
    void SetFindBoxFocused(BOOL focused) { m_bFindBoxFocused = focused; }
    BOOL FindNext(FindDirection direction) override
    {
        findRecordingAtSearch.push_back(GetFindRecording());
        findBackward.push_back(direction == FindDirection::Backward);
        return CTextViewHost::FindNext(direction);
    }
    void SetWindowTransparency(HWND hWnd, int percent) override
    {
        transparencyPercent = percent;
        CTextViewHost::SetWindowTransparency(hWnd, percent);
    }
    std::unique_ptr<ICrystalPageInfo> CreatePageInfo(CTextEditView&) override
    {
        return std::make_unique<NullPageInfo>();
    }
};

// The document host of these tests: the shipped definitions choose by extension.
class ViewDocHost : public doctest::TestDocHost
{
public:
    CSyntaxColoring* FindSyntaxColoring(const CString& name) override;
};

class TextEditViewTest : public testing::Test
{
protected:
    TextEditViewTest();
    ~TextEditViewTest() override;

    // Writes the bytes to a file of that name in the scratch folder and opens it in a new
    // view; the view (nullptr on failure).
    CTestTextEditView* Open(const wchar_t* name, const std::string& bytes);
    // A second window on the document of view.
    CTestTextEditView* NewWindow(CTestTextEditView* view);
    CTextEditDoc* DocOf(CTestTextEditView* v) const { return static_cast<CTextEditDoc*>(v->GetDocument()); }
    // A command sent to the view; its update state as the view's handlers set it.
    void Command(UINT id, CWnd* target = nullptr);
    CTestCmdUI Update(UINT id, CCmdTarget* target = nullptr);
    // Characters typed into the view one WM_CHAR each.
    void Type(const wchar_t* text);
    void SetSetting(LPCWSTR name, DWORD value);
    void SetBinarySetting(LPCWSTR name, const void* bytes, ULONG count);
    // The lines of the view's buffer joined with "\n".
    std::wstring Text() const;
    void Pump();

    doctest::PromptApp app;
    qvtest::ScratchRegKey reg;
    qvtest::ScratchDir dir;
    ViewDocHost docHost;
    RecordingHost host;
    CShellMainFrame* frame = nullptr;
    CMultiDocTemplate* textTemplate = nullptr;
    CTestTextEditView* view = nullptr;
};
}
