// The main frame's timers: the check for files changed by other programs (timer 0) with its
// remembered answers, and auto-save with the points where it must not write.
#include "AppTestSupport.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "hexedit/HexEditDoc.h"
#include "panes/QuickViewDoc.h"
#include "res/resource.h"
#include "SaveFilesDialogSupport.h"

#include <set>

namespace apptest
{
namespace
{
const wchar_t kRememberedKey[] = L"Software\\Brasmoor\\Quilvern\\PPMessageBox";

std::wstring TextOf(CTextEditDoc* doc)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    const int last = buffer->GetLineCount() - 1;
    CString text;
    buffer->GetText(0, 0, last, buffer->GetLineLength(last), text);
    return text.GetString();
}

using apptest::Type;

CString RememberedValueName(const CString& path)
{
    CString name = path;
    name.Replace(L'\\', L'/');
    return name + L"1850";
}

class FrameTimersTest : public ShellTest
{
protected:
    ~FrameTimersTest() override
    {
        CRegKeyEx key;
        if (key.Open(HKEY_CURRENT_USER, kRememberedKey) == ERROR_SUCCESS)
            for (const CString& path : remembered)
                key.DeleteValue(RememberedValueName(path));
    }
    CTextEditDoc* Open(const CString& path)
    {
        auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
        EXPECT_NE(nullptr, doc);
        return doc;
    }
    void FireTimer(UINT_PTR id) { Frame()->SendMessage(WM_TIMER, id, 0); }
    CString ChangePrompt(const CString& path)
    {
        CLocString text;
        text.Format(IDS_FILE_CHANGED_OUTSIDE, static_cast<LPCWSTR>(path));
        return text;
    }
    std::vector<CString> remembered;
};
}

TEST_F(FrameTimersTest, ChangedFileIsOfferedForReloadOnceEachChange)
{
    const CString path = MakeFile(L"a.txt", "old\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);

    // "DetectChanges" 0: nothing is compared (an unexpected box would fail the test).
    SetSetting(L"DetectChanges", 0);
    RewriteLater(path, "first change\r\n");
    FireTimer(0);
    EXPECT_TRUE(app.prompts.empty());

    // No keeps the text, and this change is not reported again.
    SetSetting(L"DetectChanges", 1);
    app.answers = {IDNO};
    FireTimer(0);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(std::wstring(ChangePrompt(path)), app.prompts[0].GetString());
    EXPECT_EQ(std::wstring(L"old"), TextOf(doc));
    FireTimer(0);
    EXPECT_EQ(1u, app.prompts.size());

    // The next change is offered again; Yes reloads.
    RewriteLater(path, "second change\r\n", 20);
    app.answers = {IDYES};
    FireTimer(0);
    EXPECT_EQ(2u, app.prompts.size());
    EXPECT_EQ(std::wstring(L"second change"), TextOf(doc));
    EXPECT_FALSE(doc->IsModified());
    FireTimer(0);
    EXPECT_EQ(2u, app.prompts.size());
}

TEST_F(FrameTimersTest, YesWithTheBoxTickedReloadsThatFileSilentlyFromThenOn)
{
    const CString path = MakeFile(L"ticked.txt", "old\r\n");
    const CString other = MakeFile(L"other.txt", "old\r\n");
    remembered = {path, other};
    CTextEditDoc* doc = Open(path);
    CTextEditDoc* otherDoc = Open(other);
    ASSERT_TRUE(doc && otherDoc);

    RewriteLater(path, "changed once\r\n");
    app.answers = {IDYES};
    app.ticks = {TRUE};
    FireTimer(0);
    EXPECT_EQ(6, ReadRegDword(HKEY_CURRENT_USER, kRememberedKey, RememberedValueName(path), 0));
    EXPECT_EQ(std::wstring(L"changed once"), TextOf(doc));

    RewriteLater(path, "changed twice\r\n", 20);
    FireTimer(0);
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(std::wstring(L"changed twice"), TextOf(doc));

    // The answer belongs to that path only.
    RewriteLater(other, "changed\r\n");
    app.answers = {IDNO};
    FireTimer(0);
    EXPECT_EQ(2u, app.prompts.size());
    EXPECT_EQ(std::wstring(L"old"), TextOf(otherDoc));
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, kRememberedKey, RememberedValueName(other), 0));
}

TEST_F(FrameTimersTest, ModifiedDocumentIsAskedAgainBeforeItsChangesAreDropped)
{
    const CString path = MakeFile(L"edited.txt", "old\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    Type(doc, L"mine ");
    RewriteLater(path, "theirs\r\n");

    // Yes to the reload, then No to losing the changes: the text stays, and so does quiet.
    app.answers = {IDYES, IDNO};
    FireTimer(0);
    ASSERT_EQ(2u, app.prompts.size());
    CString reloadQuestion;
    reloadQuestion.Format(static_cast<LPCWSTR>(LoadStringById(IDS_DOC_RELOAD_LOSES_CHANGES)),
                          static_cast<LPCWSTR>(path));
    EXPECT_EQ(std::wstring(reloadQuestion), app.prompts[1].GetString());
    EXPECT_EQ(std::wstring(L"mine old"), TextOf(doc));
    EXPECT_TRUE(doc->IsModified());
    FireTimer(0);
    EXPECT_EQ(2u, app.prompts.size());
}

TEST_F(FrameTimersTest, RecoveryCopiesAndDeletedFilesAreNeverReported)
{
    const CString recoveryFolder = GetRecoveryFolder();
    ASSERT_FALSE(recoveryFolder.IsEmpty());
    const CString copy = recoveryFolder + L"\\timer test copy.txt";
    ASSERT_TRUE(qvtest::WriteBytes(copy, "recovered\r\n"));
    ASSERT_NE(nullptr, Open(copy));
    const CString deleted = MakeFile(L"gone.txt", "text\r\n");
    ASSERT_NE(nullptr, Open(deleted));

    RewriteLater(copy, "changed\r\n");
    ASSERT_TRUE(::DeleteFileW(deleted));
    FireTimer(0);
    EXPECT_TRUE(app.prompts.empty());
    ::DeleteFileW(copy);
}

// --- auto-save

TEST_F(FrameTimersTest, AutoSaveTimerSavesWhatItsSettingsSay)
{
    const struct
    {
        DWORD textMinutes;
        DWORD binaryMinutes;
        bool textTimerRuns;
    } cases[] = {{0, 5, false}, {2, 0, true}, {1, 1, true}};
    for (const auto& c : cases)
    {
        SetSetting(L"AutoSaveFiles", c.textMinutes);
        SetSetting(L"AutoSaveBinaryFiles", c.binaryMinutes);
        const CString path = MakeFile(L"auto.txt", "old\r\n");
        CTextEditDoc* doc = Open(path);
        ASSERT_NE(nullptr, doc);
        const UINT id = doc->m_nAutoSaveTimerId;
        // A timer that runs can be killed; one that does not cannot.
        EXPECT_EQ(c.textTimerRuns, ::KillTimer(Frame()->m_hWnd, id) != 0) << c.textMinutes;

        // A tick saves the modified document to its file without a question.
        Type(doc, L"new ");
        FireTimer(id);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ("new old\r\n", qvtest::ReadBytes(path));
        doc->OnCloseDocument();
    }
}

TEST_F(FrameTimersTest, AutoSaveNeverWritesUntitledReadOnlyOrChangedFiles)
{
    // Untitled: never by the timer.
    auto* untitled = static_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    Type(untitled, L"keep me");
    FireTimer(untitled->m_nAutoSaveTimerId);
    EXPECT_TRUE(untitled->IsModified());
    EXPECT_TRUE(untitled->GetPathName().IsEmpty());

    // Another program changed the file: its text stays until the change is settled.
    const CString changed = MakeFile(L"changed.txt", "old\r\n");
    CTextEditDoc* doc = Open(changed);
    Type(doc, L"mine ");
    RewriteLater(changed, "theirs\r\n");
    FireTimer(doc->m_nAutoSaveTimerId);
    EXPECT_EQ("theirs\r\n", qvtest::ReadBytes(changed));
    EXPECT_TRUE(doc->IsModified());

    // A read-only file is left alone, without a question.
    const CString readOnly = MakeFile(L"readonly.txt", "old\r\n");
    CTextEditDoc* protectedDoc = Open(readOnly);
    Type(protectedDoc, L"mine ");
    ASSERT_TRUE(::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_READONLY));
    FireTimer(protectedDoc->m_nAutoSaveTimerId);
    EXPECT_TRUE(protectedDoc->IsModified());
    EXPECT_EQ("old\r\n", qvtest::ReadBytes(readOnly));
    ::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(FrameTimersTest, NewPeriodsApplyToRunningTimersAtOnce)
{
    SetSetting(L"AutoSaveFiles", 0);
    CTextEditDoc* doc = Open(MakeFile(L"a.txt", "text\r\n"));
    ASSERT_NE(nullptr, doc);
    const UINT id = doc->m_nAutoSaveTimerId;
    EXPECT_FALSE(::KillTimer(Frame()->m_hWnd, id));

    SetSetting(L"AutoSaveFiles", 3);
    Frame()->GetTimers().ResetAutoSaveTimers();
    EXPECT_TRUE(::KillTimer(Frame()->m_hWnd, id));
    Frame()->GetTimers().ResetAutoSaveTimers();
    SetSetting(L"AutoSaveFiles", 0);
    Frame()->GetTimers().ResetAutoSaveTimers();
    EXPECT_FALSE(::KillTimer(Frame()->m_hWnd, id));
}

TEST_F(FrameTimersTest, AutoSaveIdsStayInTheirRangeAcrossManyDocuments)
{
    const CString path = MakeFile(L"a.txt", "text\r\n");
    CTextEditDoc* kept = Open(MakeFile(L"kept.txt", "text\r\n"));
    ASSERT_NE(nullptr, kept);
    // A freed id is taken again, so the ids stay small however many documents come and go:
    // an allocator that counts up fails the last check by the third document, and one that
    // reuses ids can never reach the reserved ones. A hundred documents show it.
    std::set<UINT> seen;
    for (int i = 0; i < 100; ++i)
    {
        CTextEditDoc* doc = Open(path);
        ASSERT_NE(nullptr, doc);
        const UINT id = doc->m_nAutoSaveTimerId;
        EXPECT_GE(id, 6u);
        EXPECT_NE(1000u, id);
        EXPECT_FALSE(id >= 34001 && id <= 34099) << id;
        EXPECT_NE(kept->m_nAutoSaveTimerId, id);
        seen.insert(id);
        doc->OnCloseDocument();
    }
    // Freed ids are used again: the ids stay small.
    EXPECT_LE(seen.size(), 2u);
}

TEST_F(FrameTimersTest, EachDocumentHoldsOneAutoSaveTimerWhateverItShowsAndComparisonSidesNone)
{
    SetSetting(L"AutoSaveFiles", 1);
    const CString a = MakeFile(L"a.txt", "alpha\r\n");
    const CString b = MakeFile(L"b.txt", "beta\r\n");
    CTextEditDoc* doc = Open(MakeFile(L"kept.txt", "text\r\n"));
    ASSERT_NE(nullptr, doc);

    // The quick view shows one file after another, and then one that cannot be read.
    auto* quickView = dynamic_cast<CQuickViewDoc*>(app.m_pQuickViewDocTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, quickView);
    const UINT quickViewTimer = quickView->m_nAutoSaveTimerId;
    for (const CString& path : {a, b, a, dir / L"missing.txt"})
        quickView->ShowFile(path);
    EXPECT_EQ(quickViewTimer, quickView->m_nAutoSaveTimerId);

    // A comparison loads its sides, and loads them again.
    CDiffDoc* comparison = CDiffDoc::OpenNew(*app.m_pDiffDocTemplate, FALSE);
    ASSERT_NE(nullptr, comparison);
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(comparison->GetLeft()->OnOpenDocument(a));
        EXPECT_TRUE(comparison->GetRight()->OnOpenDocument(b));
    }
    EXPECT_EQ(0u, comparison->GetLeft()->m_nAutoSaveTimerId);
    EXPECT_EQ(0u, comparison->GetRight()->m_nAutoSaveTimerId);

    // The frame runs the two documents' timers and no other: a timer that runs can be killed.
    std::set<UINT> running;
    for (UINT id = 6; id < 1000; ++id)
        if (::KillTimer(Frame()->m_hWnd, id))
            running.insert(id);
    EXPECT_EQ((std::set<UINT>{doc->m_nAutoSaveTimerId, quickViewTimer}), running);
}
}
