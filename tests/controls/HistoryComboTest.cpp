// The two history combo boxes, the dialog's and the toolbar's, against one table of cases:
// the rules they share and the few points where they differ, read back from the registry.
#include "ControlsTestRes.h"
#include "ControlsTestSupport.h"

#include "controls/ControlHistoryCombo.h"
#include "controls/HistoryCombo.h"

#include "core/RegKeyEx.h"

#include "framework/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ctltest::ControlsTestApp;

namespace
{
// The combos receive this bare name, while Entry and Store turn it into a key path with
// app.SectionPath. Both ways have to end at the same registry key, or the cases would check values
// that the combos do not use.
const wchar_t kSection[] = L"FindHistory";
// Numbered values are the prefix plus an index, with Find0 at the top of the list. The prefix
// alone, Find, holds the remembered current text. The cases spell these names out, so a new prefix
// means changing them too.
const wchar_t kPrefix[] = L"Find";

// One combo under test, whichever class.
class ComboUnderTest
{
public:
    virtual ~ComboUnderTest() = default;
    virtual const char* Name() const = 0;
    // Picks the expected value where the two classes differ on purpose, so that one table can
    // serve both.
    virtual bool IsBarCombo() const = 0;
    // Passes on the answer of LoadHistory. In the table that is the remembered text when
    // saveCurrent is TRUE, the last numbered value read when it is FALSE, and an empty string
    // without a section.
    virtual CString Load(LPCWSTR section, LPCWSTR prefix, BOOL saveCurrent, LPCWSTR currentKey = nullptr) = 0;
    // Returns the index of the new entry: 0 once a history is loaded, since new texts go on top,
    // and the next free position before that.
    virtual int Add(LPCWSTR text) = 0;
    virtual void Save(BOOL addCurrent) = 0;
    virtual std::vector<CString> Items() const = 0;
    virtual void Delete(int index) = 0;
    virtual CString Text() const = 0;
    virtual void SetText(LPCWSTR text) = 0;
    virtual int Selection() const = 0;
};

class DialogCombo : public ComboUnderTest
{
public:
    DialogCombo()
    {
        // The dialog comes first because SubclassDlgItem looks for an existing child window. The
        // combo is therefore made from the template and not by its own Create, which the last test
        // of the file covers.
        m_dialog.Create(IDD_CT_COMBOS, nullptr);
        m_combo.SubclassDlgItem(IDC_CT_DROPDOWN, &m_dialog);
    }
    ~DialogCombo() override
    {
        // Detached while the window still exists, so that the combo object is out of the way when
        // the dialog destroys its children.
        m_combo.UnsubclassWindow();
        m_dialog.DestroyWindow();
    }
    const char* Name() const override { return "dialog combo"; }
    bool IsBarCombo() const override { return false; }
    CString Load(LPCWSTR section, LPCWSTR prefix, BOOL saveCurrent, LPCWSTR currentKey = nullptr) override
    {
        return m_combo.LoadHistory(section, prefix, saveCurrent, currentKey);
    }
    int Add(LPCWSTR text) override { return m_combo.AddString(text); }
    void Save(BOOL addCurrent) override { m_combo.SaveHistory(addCurrent); }
    std::vector<CString> Items() const override
    {
        std::vector<CString> items;
        for (int i = 0; i < m_combo.GetCount(); ++i)
            items.push_back(m_combo.GetLBText(i));
        return items;
    }
    void Delete(int index) override { m_combo.DeleteString(static_cast<UINT>(index)); }
    CString Text() const override { return m_combo.GetWindowText(); }
    void SetText(LPCWSTR text) override { m_combo.SetWindowText(text); }
    int Selection() const override { return m_combo.GetCurSel(); }

private:
    CDialog m_dialog;
    CHistoryCombo m_combo;
};

class BarCombo : public ComboUnderTest
{
public:
    // Takes over one reference without adding its own: that of the new object, or the one Clone
    // handed out in the copy test. The destructor gives it back through InternalRelease, because
    // the control is reference counted and must not be deleted directly.
    explicit BarCombo(CXTPControlHistoryCombo* combo = new CXTPControlHistoryCombo) : m_combo(combo) {}
    ~BarCombo() override { m_combo->InternalRelease(); }
    const char* Name() const override { return "toolbar combo"; }
    bool IsBarCombo() const override { return true; }
    // The default for currentKey is repeated because default arguments follow the static type. The
    // table calls through ComboUnderTest, but the toolbar tests below call Load on a BarCombo
    // directly.
    CString Load(LPCWSTR section, LPCWSTR prefix, BOOL saveCurrent, LPCWSTR currentKey = nullptr) override
    {
        return m_combo->LoadHistory(section, prefix, saveCurrent, currentKey);
    }
    int Add(LPCWSTR text) override { return m_combo->AddString(text); }
    void Save(BOOL addCurrent) override { m_combo->SaveHistory(addCurrent); }
    std::vector<CString> Items() const override
    {
        std::vector<CString> items;
        for (int i = 0; i < m_combo->GetCount(); ++i)
            items.push_back(m_combo->GetItemText(i));
        return items;
    }
    void Delete(int index) override { m_combo->DeleteItem(index); }
    CString Text() const override { return m_combo->GetEditText(); }
    void SetText(LPCWSTR text) override { m_combo->SetEditText(text); }
    int Selection() const override { return m_combo->GetCurSel(); }
    // For calls that the shared interface does not offer, such as SetComboStyle and Clone. The
    // wrapper keeps its reference, so callers must not release the pointer.
    CXTPControlHistoryCombo* Control() const { return m_combo; }

private:
    CXTPControlHistoryCombo* m_combo;
};

std::unique_ptr<ComboUnderTest> MakeCombo(bool bar)
{
    if (bar)
        return std::make_unique<BarCombo>();
    return std::make_unique<DialogCombo>();
}

CString Entry(const ControlsTestApp& app, LPCWSTR name)
{
    return ReadRegString(HKEY_CURRENT_USER, app.SectionPath(kSection), name, L"<none>");
}

// Adds to what is stored already: a second call within a case leaves the earlier values in place
// unless it names them again. The function returns void because ASSERT_TRUE does not compile in a
// function with a result.
void Store(const ControlsTestApp& app, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values)
{
    for (const auto& value : values)
        ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, app.SectionPath(kSection), value.first, value.second));
}

void StoreNumbered(const ControlsTestApp& app, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CString name, text;
        name.Format(L"Find%d", i);
        text.Format(L"text %d", i);
        ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, app.SectionPath(kSection), name, text));
    }
}

using Items = std::vector<CString>;

// The body is a plain function pointer, so its lambda can capture nothing and gets the combo and
// the app as arguments. A failed ASSERT ends only that lambda, and the loop in the test goes on
// with the next run.
struct Case
{
    const char* name;
    void (*run)(ComboUnderTest& combo, ControlsTestApp& app);
};

const Case kCases[] = {
    {"at most ten entries: the eleventh text drops the oldest",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         combo.Load(kSection, kPrefix, FALSE);
         // Adds t0 to t10, each at index 0. Ten fit, so adding t10 pushes out t0 and leaves t10 at
         // the top and t1 at the bottom, which Save then writes as Find0 and Find9.
         for (int i = 0; i < 11; ++i)
         {
             CString text;
             text.Format(L"t%d", i);
             EXPECT_EQ(0, combo.Add(text));
         }
         const Items items = combo.Items();
         ASSERT_EQ(10u, items.size());
         EXPECT_EQ(L"t10", items.front());
         EXPECT_EQ(L"t1", items.back());
         combo.Save(FALSE);
         EXPECT_EQ(L"t10", Entry(app, L"Find0"));
         EXPECT_EQ(L"t1", Entry(app, L"Find9"));
         EXPECT_EQ(L"<none>", Entry(app, L"Find10"));
     }},
    {"a text used again moves to the top, an entry differing in case gives way",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         Store(app, {{L"Find0", L"alpha"}, {L"Find1", L"Beta"}, {L"Find2", L"gamma"}});
         combo.Load(kSection, kPrefix, FALSE);
         EXPECT_EQ((Items{L"alpha", L"Beta", L"gamma"}), combo.Items());
         // Matches the stored "Beta" when case is ignored. That entry goes and the new spelling
         // takes the top, so the list keeps three entries instead of growing to four.
         combo.Add(L"beta");
         EXPECT_EQ((Items{L"beta", L"alpha", L"gamma"}), combo.Items());
         EXPECT_EQ(0, combo.Selection());
         EXPECT_EQ(L"beta", combo.Text());
         combo.Add(L"GAMMA");
         EXPECT_EQ((Items{L"GAMMA", L"beta", L"alpha"}), combo.Items());
     }},
    {"a gap ends the list when loading and the removal of stale values when saving",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         Store(app, {{L"Find0", L"zero"}, {L"Find1", L"one"}, {L"Find3", L"three"}});
         combo.Load(kSection, kPrefix, FALSE);
         EXPECT_EQ((Items{L"zero", L"one"}), combo.Items());
         // Writes Find0 and Find1, then clears leftovers from Find2 upwards until a value is
         // missing. Find2 is missing already, so the clearing ends there and Find3 survives.
         combo.Save(FALSE);
         EXPECT_EQ(L"zero", Entry(app, L"Find0"));
         EXPECT_EQ(L"one", Entry(app, L"Find1"));
         EXPECT_EQ(L"<none>", Entry(app, L"Find2"));
         EXPECT_EQ(L"three", Entry(app, L"Find3"));
     }},
    {"ten stored and four saved: entries four to nine go",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         StoreNumbered(app, 10);
         EXPECT_EQ(L"text 9", combo.Load(kSection, kPrefix, FALSE)); // the last value read
         ASSERT_EQ(10u, combo.Items().size());
         // Counts down so that the indices still to be deleted do not shift. "text 0" to "text 3"
         // remain.
         for (int i = 9; i >= 4; --i)
             combo.Delete(i);
         combo.Save(FALSE);
         EXPECT_EQ(L"text 3", Entry(app, L"Find3"));
         for (const wchar_t* gone : {L"Find4", L"Find7", L"Find9"})
             EXPECT_EQ(L"<none>", Entry(app, gone)) << gone;
     }},
    {"spaces around an added text: the toolbar combo trims them, the dialog combo keeps them",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         combo.Load(kSection, kPrefix, TRUE);
         combo.Add(L"  padded  ");
         EXPECT_EQ(combo.IsBarCombo() ? L"padded" : L"  padded  ", combo.Items().front());
         // What is added as the current text is trimmed by both.
         combo.SetText(L"\t typed ");
         // Adds the edit text as the newest entry and also stores it under Find, because the
         // history was loaded with saveCurrent TRUE. The padded text moves down to Find1.
         combo.Save(TRUE);
         EXPECT_EQ(L"typed", Entry(app, L"Find0"));
         EXPECT_EQ(L"typed", Entry(app, L"Find"));
         EXPECT_EQ(combo.IsBarCombo() ? L"padded" : L"  padded  ", Entry(app, L"Find1"));
     }},
    {"before LoadHistory adds are plain and nothing is written",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         combo.Add(L"first");
         // Without a loaded history the text is appended, hence index 1, and its spaces stay even
         // in the toolbar combo, which trims them once a history is loaded.
         EXPECT_EQ(1, combo.Add(L"  second "));
         EXPECT_EQ((Items{L"first", L"  second "}), combo.Items());
         combo.Save(TRUE);
         EXPECT_EQ(L"<none>", Entry(app, L"Find0"));
         CRegKeyEx section;
         // Checks the key and not just its values: Save must not even create an empty section.
         EXPECT_NE(ERROR_SUCCESS, section.Open(HKEY_CURRENT_USER, app.SectionPath(kSection), KEY_READ));
         // A history without a section is no history either.
         EXPECT_EQ(L"", combo.Load(L"", kPrefix, TRUE));
         EXPECT_EQ(L"", combo.Load(nullptr, kPrefix, TRUE));
         combo.Save(TRUE);
         EXPECT_EQ(L"<none>", Entry(app, L"Find0"));
     }},
    {"the remembered text is selected when it is in the list",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         Store(app, {{L"Find0", L"a"}, {L"Find1", L"b"}, {L"Find", L"B"}});
         EXPECT_EQ(L"B", combo.Load(kSection, kPrefix, TRUE));
         // The list holds "b" and the remembered text is "B". The search ignores case and selects
         // index 1, while Load still answers the spelling that was stored.
         EXPECT_EQ(1, combo.Selection());
         // Under a key of its own, else under "Last" when there is no prefix either.
         Store(app, {{L"Mine", L"a"}});
         // The key is the full value name and gets no prefix. "Mine" holds "a", so the selection
         // moves from index 1 to 0.
         EXPECT_EQ(L"a", combo.Load(kSection, kPrefix, TRUE, L"Mine"));
         EXPECT_EQ(0, combo.Selection());
         // With an empty prefix the numbered values are called just 0, 1 and so on, and the
         // current text needs a name of its own.
         Store(app, {{L"0", L"x"}, {L"Last", L"x"}});
         EXPECT_EQ(L"x", combo.Load(kSection, L"", TRUE));
     }},
    {"a remembered text no longer in the list",
     [](ComboUnderTest& combo, ControlsTestApp& app) {
         Store(app, {{L"Find0", L"a"}, {L"Find1", L"b"}, {L"Find", L"gone"}});
         combo.SetText(L"typed");
         EXPECT_EQ(L"gone", combo.Load(kSection, kPrefix, TRUE));
         EXPECT_EQ((Items{L"a", L"b"}), combo.Items());
         // The drop-down shows it; the toolbar combo leaves its edit text alone.
         EXPECT_EQ(combo.IsBarCombo() ? L"typed" : L"gone", combo.Text());
     }},
};
}

TEST(HistoryCombo, BothClassesFollowTheSameRules)
{
    for (const Case& c : kCases)
    {
        for (bool bar : {false, true})
        {
            // Several cases expect values to be absent, so no run may see what an earlier one
            // stored; hence a new app for each pair of case and class. It is declared before the
            // combo and so outlives it.
            ControlsTestApp app;
            std::unique_ptr<ComboUnderTest> combo = MakeCombo(bar);
            SCOPED_TRACE(std::string(combo->Name()) + ": " + c.name);
            c.run(*combo, app);
        }
    }
}

TEST(HistoryCombo, AToolbarComboWithComboStyleBitTwoAnswersItsEditText)
{
    ControlsTestApp app;
    Store(app, {{L"Find0", L"a"}, {L"Find", L"gone"}});
    BarCombo combo;
    // The value 3 has bit two set (1 + 2). Load then answers the edit text "typed", where the last
    // case of the table, without this style, gets the remembered "gone".
    combo.Control()->SetComboStyle(3);
    combo.SetText(L"typed");
    EXPECT_EQ(L"typed", combo.Load(kSection, kPrefix, TRUE));
    EXPECT_EQ(L"typed", combo.Text());
}

TEST(HistoryCombo, AToolbarComboCopiedByTheKitIsAPlainCombo)
{
    ControlsTestApp app;
    Store(app, {{L"Find0", L"a"}, {L"Find1", L"b"}});
    BarCombo original;
    original.Load(kSection, kPrefix, FALSE);
    CXTPControl* copy = original.Control()->Clone();
    auto* historyCopy = dynamic_cast<CXTPControlHistoryCombo*>(copy);
    ASSERT_NE(nullptr, historyCopy);
    // The copy has the items but not the tie to the registry section. Its Add therefore appends at
    // index 2 with the spaces kept, and its Save writes nothing, so Find2 stays missing.
    BarCombo clone(historyCopy);
    EXPECT_EQ((Items{L"a", L"b"}), clone.Items());
    EXPECT_EQ(2, clone.Add(L" c "));
    EXPECT_EQ((Items{L"a", L"b", L" c "}), clone.Items());
    clone.Save(TRUE);
    EXPECT_EQ(L"<none>", Entry(app, L"Find2"));
    EXPECT_EQ(L"a", Entry(app, L"Find0"));
}

TEST(HistoryCombo, AComboMadeByTheClassIsNeverSortedUnlessAllowed)
{
    ControlsTestApp app;
    CDialog parent;
    ASSERT_TRUE(parent.Create(IDD_CT_COMBOS, nullptr));
    CHistoryCombo unsorted, sorted(TRUE);
    // Both combos are created with the same style, so the constructor argument alone decides
    // whether CBS_SORT remains.
    const DWORD style = WS_CHILD | CBS_DROPDOWN | CBS_SORT;
    ASSERT_TRUE(unsorted.Create(style, CRect(0, 0, 100, 100), &parent, 100));
    ASSERT_TRUE(sorted.Create(style, CRect(0, 0, 100, 100), &parent, 101));
    EXPECT_FALSE(unsorted.GetStyle() & CBS_SORT);
    EXPECT_TRUE(sorted.GetStyle() & CBS_SORT);
    // The section is empty; the load only switches the history on. Without it the second text
    // would be appended at index 1 instead of going on top.
    unsorted.LoadHistory(kSection, kPrefix, FALSE);
    unsorted.AddString(L"b");
    unsorted.AddString(L"a");
    EXPECT_EQ(L"a", unsorted.GetLBText(0));
    // Destroys both child windows as well, while all three C++ objects still exist.
    parent.DestroyWindow();
}
