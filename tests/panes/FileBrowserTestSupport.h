// What the file browser's tests share: the browser over a scratch folder (three files and a
// folder), message pumping, dropped-file data as another program offers it, a drop through
// a window's registered target, and the answers a test gives to the shell's own questions.
#pragma once

#include "PanesTestSupport.h"

#include "framework/ole/Ole.h"
#include "panes/BrowserView.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"

#include <functional>
#include <string>
#include <vector>

namespace panestest
{
// Dispatches this thread's messages for ms milliseconds.
void Pump(DWORD ms);
// Pumps until done answers true; false after qvtest::Patient(ms).
bool WaitUntil(const std::function<bool()>& done, DWORD ms);

// Whether the target's update handler enables the command (FALSE when none answers).
BOOL IsCommandEnabled(CCmdTarget& target, UINT nID);

using qvtest::MakeDropFiles;

// Drags data onto a registered drop target as the drag loop does: enter, over, drop at a
// point of the window's client area with the keys held; the effect the target answered to
// the drop (DROPEFFECT_NONE when it refused), and the one it answered while hovering.
struct SDropResult
{
    DWORD hover = DROPEFFECT_NONE;
    DWORD dropped = DROPEFFECT_NONE;
};
SDropResult DropOn(COleDropTarget& target, CWnd& window, IDataObject* data, CPoint client, DWORD keys);

// Answers the shell's questions (its dialogs on this thread) while it lives: each one is
// recorded with its text and closed with the answer (IDYES, IDNO, IDOK, IDCANCEL...).
class CShellQuestions
{
public:
    explicit CShellQuestions(UINT answer);
    ~CShellQuestions();
    CShellQuestions(const CShellQuestions&) = delete;
    CShellQuestions& operator=(const CShellQuestions&) = delete;

    // The texts of the questions answered so far.
    std::vector<CString> asked;

private:
    void Look();
    UINT m_answer;
    UINT_PTR m_timer = 0;
};

// The Unix trash's info folder the shell uses for this run (XDG_DATA_HOME, which the test
// run points into the build folder) as a Windows path; empty when the variable is not set.
CString TrashInfoFolder();
// Whether a file of that folder and name went to that trash.
bool WentToTrash(const CString& trashInfo, const CString& folderName, const CString& fileName);

class FileBrowserTest : public PanesTest
{
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        qvtest::WriteBytes(dir / L"b.txt", "bb");
        qvtest::WriteBytes(dir / L"a.c", "a");
        qvtest::WriteBytes(dir / L"c.txt", std::string(1024, 'c'));
        ::CreateDirectoryW(dir / L"sub", nullptr);
    }
    void TearDown() override
    {
        delete browser;
        browser = nullptr;
        PanesTest::TearDown();
    }
    void MakeBrowser()
    {
        browser = new CBrowserView;
        ASSERT_TRUE(browser->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 460), &parent));
        ASSERT_TRUE(WaitUntil([&] { return Tree()->IsFilled() != FALSE; }, 10000));
    }
    CShellTreeCtrl* Tree() { return browser->GetTree(); }
    CShellListCtrl* List() { return browser->GetList(); }
    CString Folder()
    {
        CString folder;
        Tree()->GetSelectedFolderPath(folder);
        return folder;
    }
    std::vector<CString> Rows()
    {
        std::vector<CString> rows;
        for (int i = 0; i < List()->GetItemCount(); ++i)
            rows.push_back(List()->GetRowText(i, 0));
        return rows;
    }
    void GoToScratch()
    {
        Tree()->GoToFolder(dir.Path());
        ASSERT_EQ(0, Folder().CompareNoCase(dir.Path()));
    }

    qvtest::ScratchDir dir;
    CBrowserView* browser = nullptr;
};
}
