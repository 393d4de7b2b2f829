// The file dialog's titles in the interface language and its multiple selection of many
// long names (driven through the dialog's hook), and the folder picker's root and initial
// folder.
#include "ControlsTestSupport.h"

#include "controls/FileDialogEx.h"
#include "controls/FolderDialog.h"

#include "framework/res/FrameworkRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using ctltest::After;
using ctltest::ControlsTestApp;

namespace
{
const int kFileNameBox = 1148; // the name box (cmb13) of the explorer-style dialog

void PressOk(HWND explorer)
{
    ::SendMessageW(explorer, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(explorer, IDOK)));
}

void PressCancel(HWND explorer)
{
    ::PostMessageW(explorer, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(explorer, IDCANCEL)));
}

// The file dialog with a test step once it is shown; the explorer window is given to it.
class DrivenFileDialog : public CFileDialogEx
{
public:
    using CFileDialogEx::CFileDialogEx;
    std::function<void(DrivenFileDialog&, HWND)> onShown;
    int shownCount = 0;
    ~DrivenFileDialog() override
    {
        for (UINT_PTR id : m_safety)
            ctltest::Cancel(id);
    }

protected:
    void OnInitDone() override
    {
        CFileDialogEx::OnInitDone();
        ++shownCount;
        HWND explorer = m_hWndExplorer;
        // A failing step leaves no dialog open for ever.
        m_safety.push_back(After(60000, [explorer] { PressCancel(explorer); }));
        After(50, [this, explorer] {
            if (onShown)
                onShown(*this, explorer);
        });
    }
private:
    std::vector<UINT_PTR> m_safety;
};

// Many files with long names; their names and the text the name box takes for all of them.
struct LongNames
{
    explicit LongNames(const qvtest::ScratchDir& dir, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            CString name;
            // Long names, as long as the folder of the test leaves room for (260 in all).
            name.Format(L"%03d-", i);
            name += CString(L'n', 206);
            name += L".txt";
            qvtest::WriteBytes(dir / name, "x");
            names.push_back(name);
            spec += L"\"" + name + L"\" ";
        }
    }
    std::vector<CString> names;
    CString spec;
};

// Runs fn with the first shown window of the class of this thread, looking every 100 ms for
// five seconds.
void WhenShown(LPCWSTR className, std::function<void(HWND)> fn, int triesLeft = static_cast<int>(qvtest::Patient(50)))
{
    After(100, [=] {
        if (HWND found = ctltest::FindThreadWindow(className))
            fn(found);
        else if (triesLeft > 0)
            WhenShown(className, fn, triesLeft - 1);
    });
}

CString LongPathOf(const CString& path)
{
    wchar_t buffer[MAX_PATH] = {};
    ::GetLongPathNameW(path, buffer, MAX_PATH);
    return buffer;
}
}

TEST(FileDialogEx, ADialogWithoutTitleIsCalledOpenOrSaveAsInTheInterfaceLanguage)
{
    ControlsTestApp app;
    EXPECT_EQ(L"Open", CFileDialogEx(TRUE).GetTitle());
    EXPECT_EQ(L"Save As", CFileDialogEx(FALSE).GetTitle());
    CFileDialogEx given(TRUE, nullptr, nullptr, 0, nullptr, nullptr, L"Insert File");
    EXPECT_EQ(L"Insert File", given.GetTitle());
    EXPECT_STREQ(L"Insert File", given.m_ofn.lpstrTitle);

    ASSERT_TRUE(app.SetLanguage(1031));
    EXPECT_EQ(L"Speichern unter", CFileDialogEx(FALSE).GetTitle());
    DrivenFileDialog open(TRUE);
    CString shownTitle;
    open.onShown = [&](DrivenFileDialog&, HWND explorer) {
        wchar_t text[64] = {};
        ::GetWindowTextW(explorer, text, 64);
        shownTitle = text;
        PressCancel(explorer);
    };
    EXPECT_EQ(IDCANCEL, open.DoModal());
    EXPECT_EQ(L"\u00d6ffnen", shownTitle);
    EXPECT_EQ(L"Insert File", CFileDialogEx(TRUE, nullptr, nullptr, 0, nullptr, nullptr, L"Insert File").GetTitle());
}

TEST(FileDialogEx, MultipleSelectionStartsLargeAndDropsTheInitialName)
{
    CFileDialogEx multi(TRUE, nullptr, L"start.txt", OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    EXPECT_EQ(CFileDialogEx::kMultiSelectChars, multi.GetBufferChars());
    EXPECT_STREQ(L"", multi.m_ofn.lpstrFile);
    CFileDialogEx single(TRUE, nullptr, L"start.txt");
    EXPECT_STREQ(L"start.txt", single.m_ofn.lpstrFile);
}

TEST(FileDialogEx, ManyLongNamesComeBackWhetherTypedOrSelected)
{
    for (bool selectInList : {false, true})
    {
        SCOPED_TRACE(selectInList ? "selected in the list" : "typed into the name box");
        ControlsTestApp app;
        qvtest::ScratchDir dir;
        const LongNames files(dir, 160);
        ASSERT_GT(files.spec.GetLength(), static_cast<int>(CFileDialogEx::kMultiSelectChars));
        DrivenFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER);
        dlg.m_ofn.lpstrInitialDir = dir.Path();
        dlg.onShown = [&](DrivenFileDialog&, HWND explorer) {
            if (selectInList)
            {
                HWND view = ::FindWindowExW(::FindWindowExW(explorer, nullptr, L"SHELLDLL_DefView", nullptr), nullptr,
                                            L"SysListView32", nullptr);
                ASSERT_NE(nullptr, view);
                // The folder's items come into the list a moment after the dialog shows.
                const int count = static_cast<int>(files.names.size());
                ASSERT_TRUE(qvtest::WaitUntil([&] { return ::SendMessageW(view, LVM_GETITEMCOUNT, 0, 0) >= count; },
                                              10000, true));
                LVITEMW all{};
                all.stateMask = LVIS_SELECTED;
                all.state = LVIS_SELECTED;
                ::SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
                ctltest::Pump();
            }
            else
                ::SendMessageW(explorer, CDM_SETCONTROLTEXT, kFileNameBox, reinterpret_cast<LPARAM>(files.spec.GetString()));
            PressOk(explorer);
        };
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_GT(dlg.GetBufferChars(), CFileDialogEx::kMultiSelectChars);
        const std::vector<CString> paths = dlg.GetPathNames();
        ASSERT_EQ(files.names.size(), paths.size());
        std::vector<CString> chosen;
        for (const CString& path : paths)
            chosen.push_back(path.Mid(path.ReverseFind(L'\\') + 1));
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(files.names, chosen);
        EXPECT_EQ(LongPathOf(dir.Path()), LongPathOf(paths.front().Left(paths.front().ReverseFind(L'\\'))));
        EXPECT_TRUE(app.prompts.empty());
    }
}

TEST(FolderDialog, ARootTheShellCannotParseGivesCancelWithoutAWindow)
{
    ControlsTestApp app;
    ::OleInitialize(nullptr);
    bool windowSeen = false;
    UINT_PTR safety = After(2000, [&] {
        HWND browser = ctltest::FindThreadWindow(L"#32770");
        windowSeen = browser != nullptr;
        if (browser)
            PressCancel(browser);
    });
    CFolderDialog dlg(L"Select folder:", L"Q:\\no\\such\\<folder>", nullptr);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ctltest::Cancel(safety);
    EXPECT_FALSE(windowSeen);
    ::OleUninitialize();
}

TEST(FolderDialog, TheBrowserOpensOnTheInitialFolder)
{
    ControlsTestApp app;
    ::OleInitialize(nullptr);
    // A folder the browse tree lists (it leaves hidden folders such as the user's Temp out).
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    CFolderDialog dlg(static_cast<LPCTSTR>(nullptr));
    dlg.SetInitialFolder(system);
    EXPECT_EQ(L"", dlg.GetTitle());
    bool found = false;
    WhenShown(L"#32770", [&](HWND browser) {
        found = true;
        ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(browser, IDOK)));
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(found);
    EXPECT_EQ(CString(system).MakeLower(), LongPathOf(dlg.GetFolderPath()).MakeLower());
    ::OleUninitialize();
}
