// What a find or replace in files tells the user: every run leaves a group of its own, one
// that finds nothing says so, a cancelled one ends with a row saying it was; a file the run
// cannot read or change stops nothing and is listed with its reason, counted apart.
#include "FindInFilesTestSupport.h"

#include "framework/base/Handle.h"

#include <set>

using fiftest::FindInFilesTest;

namespace
{
const CSearchResultModel::SGroup* NewestGroup(const CSearchResultView& pane)
{
    const auto& groups = pane.GetModel().GetGroups();
    return groups.empty() ? nullptr : groups.front().get();
}

struct SRunCase
{
    const wchar_t* find;
    FindInFilesMode mode;
    int tripAt;              // the monitor stops the run at this check (0: never)
    const wchar_t* message;  // the message after the run, or null for none
    const wchar_t* caption;  // the newest group's caption
    const wchar_t* note;     // the start of the run's note row, or null for none
};

// One pane, one run after another: earlier rows never stand for a later run's.
TEST_F(FindInFilesTest, EveryRunLeavesItsOwnGroupAndOneThatFindsNothingSaysSo)
{
    Put(L"a.txt", "one needle\r\n");
    const SRunCase cases[] = {
        {L"needle", FindInFilesMode::Find, 0, nullptr, L"Search of \"needle\" (1)", nullptr},
        {L"absent", FindInFilesMode::Find, 0, L"Cannot find the file.", L"Search of \"absent\" (0)", nullptr},
        {L"missing", FindInFilesMode::Replace, 0, L"Cannot find the file.", L"Search of \"missing\" (0)", nullptr},
        {L"needle", FindInFilesMode::Find, 1, nullptr, L"Search of \"needle\" (0) - cancelled",
         L"Cancelled: the files after this point were not searched."},
        {L"one", FindInFilesMode::Replace, 1, nullptr, L"Search of \"one\" (0) - cancelled",
         L"Cancelled: the files after this point were not searched nor changed."},
    };
    for (const SRunCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.find).GetString() << " trip " << c.tripAt);
        host.messages.clear();
        monitor.tripAt = c.tripAt;
        monitor.checks = 0;
        ASSERT_TRUE(Run(Request(c.find, L"x"), c.mode));
        EXPECT_EQ(c.message ? 1u : 0u, host.messages.size());
        EXPECT_EQ(CString(c.message ? c.message : L""), host.LastMessage());
        const CSearchResultModel::SGroup* group = NewestGroup(*pane);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(CString(c.find), group->key);
        EXPECT_EQ(CString(c.caption), group->caption);
        const bool noted = group->rows.size() == 1 && group->rows.begin()->item.kind == SearchResultKind::Note;
        EXPECT_EQ(c.note != nullptr, noted);
        if (noted)
        {
            EXPECT_EQ(CString(c.note ? c.note : L""), group->rows.begin()->line.Str());
            EXPECT_EQ(tree, group->PathOf(*group->rows.begin()));
        }
    }
    EXPECT_EQ("one needle\r\n", Bytes(L"a.txt")) << "the cancelled replace wrote nothing";
    EXPECT_EQ(4u, pane->GetModel().GetGroups().size()) << "a group per search text";
}

enum class Obstacle
{
    ReadOnly,      // the read-only attribute
    NoSharing,     // another program holds the file open and shares it with nobody
};

struct SLeftCase
{
    const char* name;
    FindInFilesMode mode;
    Obstacle obstacle;
    const wchar_t* note; // the start of the file's note row
    const wchar_t* remark;
};

// The file in the way is listed once with its reason and counted apart; the run goes on to
// the next file, and no box stops it on the way. A replace names the file in its one message
// at the end; a find that found something has nothing to say.
TEST_F(FindInFilesTest, AFileTheRunCannotReadOrChangeIsListedWithItsReasonAndTheRunGoesOn)
{
    const SLeftCase cases[] = {
        {"find, locked", FindInFilesMode::Find, Obstacle::NoSharing, L"Not searched: It could not be opened (",
         L" - 1 file not searched"},
        {"replace, locked", FindInFilesMode::Replace, Obstacle::NoSharing, L"Not changed: It could not be opened (",
         L" - 1 file not changed"},
        {"replace, read-only", FindInFilesMode::Replace, Obstacle::ReadOnly, L"Not changed: The file is read-only.",
         L" - 1 file not changed"},
    };
    for (const SLeftCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        pane->OnClearAll();
        host.messages.clear();
        host.shownLists = 0;
        bufferHost.messages.clear();
        const CString blocked = Put(L"a.txt", "needle\n");
        Put(L"b.txt", "needle\n");
        CFileHandle holder;
        if (c.obstacle == Obstacle::ReadOnly)
            ASSERT_TRUE(::SetFileAttributesW(blocked, FILE_ATTRIBUTE_READONLY));
        else
            holder = CFileHandle(
                ::CreateFileW(blocked, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(c.obstacle == Obstacle::ReadOnly || holder);

        ASSERT_TRUE(Run(Request(L"needle", L"pin"), c.mode));
        holder.Reset();
        ::SetFileAttributesW(blocked, FILE_ATTRIBUTE_NORMAL);

        EXPECT_TRUE(bufferHost.messages.empty()) << "no box per file";
        EXPECT_EQ("needle\n", Bytes(L"a.txt"));
        EXPECT_EQ(c.mode == FindInFilesMode::Find ? "needle\n" : "pin\n", Bytes(L"b.txt")) << "the run went on";
        EXPECT_EQ((std::multiset<std::wstring>{L"b.txt"}), RowFiles());
        const std::vector<fiftest::SRowText> notes = Notes();
        ASSERT_EQ(1u, notes.size());
        EXPECT_EQ(blocked, notes[0].path);
        EXPECT_EQ(0, notes[0].line.Find(c.note)) << CStringA(notes[0].line).GetString();
        EXPECT_TRUE(notes[0].replaced.IsEmpty());
        const CSearchResultModel::SGroup* group = NewestGroup(*pane);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(CString(L"Search of \"needle\" (1)") + c.remark, group->caption);
        EXPECT_EQ(1, host.shownLists);
        if (c.mode == FindInFilesMode::Find)
        {
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        ASSERT_EQ(1u, host.messages.size());
        const CString reason = notes[0].line.Mid(CString(L"Not changed: ").GetLength());
        EXPECT_NE(-1, host.LastMessage().Find(blocked + L": " + reason)) << CStringA(host.LastMessage()).GetString();
    }
}
}
