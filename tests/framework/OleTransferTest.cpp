// Data sources and data objects inside the process, and drops on a registered view.
#include "ShellParts.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/ole/Ole.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>

TEST(OleDataTransfer, TextRoundTripsFromSourceToObject)
{
    ASSERT_TRUE(AfxOleInit());
    COleDataSource source;
    const CString text = L"Grüße, \x4E16\x754C\r\nline two";
    ASSERT_TRUE(source.CacheText(text));

    COleDataObject object;
    // With FALSE the object does not take over a reference, so the source must outlive it.
    object.Attach(source.GetDataObject(), FALSE);
    EXPECT_TRUE(object.IsDataAvailable(CF_UNICODETEXT));
    // One CacheText call offers both the Unicode and the narrow text format.
    EXPECT_TRUE(object.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(object.IsDataAvailable(CF_HDROP));
    EXPECT_EQ(nullptr, object.GetGlobalData(CF_BITMAP));
    CString received;
    ASSERT_TRUE(object.GetText(received));
    EXPECT_EQ(text, received);

    // Caching a format again replaces it; emptying removes all.
    source.CacheText(L"second");
    // The object reads through to the source's current data rather than a copy made at Attach, so
    // it sees the replacement, and later the emptying.
    ASSERT_TRUE(object.GetText(received));
    EXPECT_EQ(L"second", received);
    source.Empty();
    EXPECT_FALSE(object.IsDataAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(object.GetText(received));
}

TEST(OleDataTransfer, ObjectKeepsItsReferenceToTheData)
{
    ASSERT_TRUE(AfxOleInit());
    // Declared outside the block so that it outlives the source and has to rely on its own
    // reference.
    COleDataObject object;
    {
        COleDataSource source;
        source.CacheText(L"kept");
        IDataObject* data = source.GetDataObject();
        // GetDataObject gives the caller no reference of its own. One is added here because Attach
        // without FALSE makes the object release one later.
        data->AddRef();
        object.Attach(data); // takes over that reference
    }
    CString received;
    ASSERT_TRUE(object.GetText(received));
    EXPECT_EQ(L"kept", received);
}

namespace
{
// Gives each test a main frame with one new text document, and a drop target registered on that
// document's view.
class DropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        ShellAddTextTemplate(app);
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        app.OnFileNew();
        doc = dynamic_cast<CShellTextDoc*>(frame->GetActiveDocument());
        ASSERT_NE(nullptr, doc);
        view = frame->GetActiveView();
        ASSERT_TRUE(target.Register(view));
    }
    void TearDown() override
    {
        // Revoked while the view's window still exists. Some tests have already revoked the target
        // themselves, so a second Revoke must do no harm.
        target.Revoke();
        ShellDestroyMainFrame(app, frame);
    }
    // OLE passes drag positions in screen coordinates, so a point just inside the view is
    // converted.
    POINTL ScreenPoint() const
    {
        POINT p{5, 5};
        ::ClientToScreen(view->m_hWnd, &p);
        return {p.x, p.y};
    }

    qvtest::AnsweringApp app;
    CShellMainFrame* frame = nullptr;
    CShellTextDoc* doc = nullptr;
    CView* view = nullptr;
    COleDropTarget target;
};
}

TEST_F(DropTest, TextDroppedOnAViewReachesItsDocument)
{
    COleDataSource source;
    source.CacheText(L"dropped");
    IDropTarget* drop = target.GetDropTarget();
    ASSERT_NE(nullptr, drop);

    // The effect goes in as what the source allows and comes out as what the target chose: copy or
    // move in, copy out. It is set again before Drop because DragEnter has overwritten it.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, drop->DragEnter(source.GetDataObject(), MK_LBUTTON, ScreenPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The key state is 0 because the mouse button is up by the time of a drop.
    EXPECT_EQ(S_OK, drop->Drop(source.GetDataObject(), 0, ScreenPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    EXPECT_EQ(std::vector<CString>({L"dropped"}), doc->m_lines);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DropTest, DataWithoutTextOrAnOfferWithoutCopyIsRefused)
{
    COleDataSource empty;
    IDropTarget* drop = target.GetDropTarget();
    DWORD effect = DROPEFFECT_COPY;
    drop->DragEnter(empty.GetDataObject(), MK_LBUTTON, ScreenPoint(), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    drop->DragLeave();

    // The view only copies: a source that offers nothing but a move gets no drop.
    COleDataSource text;
    text.CacheText(L"x");
    effect = DROPEFFECT_MOVE;
    // There is no DragEnter before this, so Drop has to weigh the offered effects itself.
    drop->Drop(text.GetDataObject(), 0, ScreenPoint(), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(doc->m_lines.empty());
}

TEST_F(DropTest, RevokedTargetAnswersNothing)
{
    IDropTarget* drop = target.GetDropTarget();
    // Keeps the COM object alive after Revoke, as a drag still in progress would. A late call must
    // then answer S_OK with no effect and leave the document alone.
    drop->AddRef();
    target.Revoke();
    COleDataSource source;
    source.CacheText(L"late");
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, drop->Drop(source.GetDataObject(), 0, ScreenPoint(), &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(doc->m_lines.empty());
    drop->Release();
}

namespace
{
// Whether OLE holds a drop target for the window: a second registration is refused then.
bool HasOleDropTarget(HWND hWnd, IDropTarget* spare)
{
    // The probe is a registration of its own: if it succeeds, the window had no target, and it is
    // undone at once so the window is left as found. Failures for other reasons also count as no
    // target.
    const HRESULT result = ::RegisterDragDrop(hWnd, spare);
    if (SUCCEEDED(result))
        ::RevokeDragDrop(hWnd);
    return result == DRAGDROP_E_ALREADYREGISTERED;
}
}

TEST_F(DropTest, DeferredRegistrationsReachOleTogetherExceptThoseRevokedMeanwhile)
{
    IDropTarget* spare = target.GetDropTarget();
    // The probe needs a drop target of its own to offer, so this one is kept alive by a reference
    // beyond the Revoke that frees the view.
    spare->AddRef();
    target.Revoke();
    COleDropTarget kept, revoked;
    // The switch is static and so covers both targets: Register succeeds and the COM object
    // exists, but OLE has not been told yet.
    COleDropTarget::DeferRegistrations();
    ASSERT_TRUE(kept.Register(view));
    ASSERT_TRUE(revoked.Register(frame));
    EXPECT_NE(nullptr, kept.GetDropTarget());
    EXPECT_FALSE(HasOleDropTarget(view->m_hWnd, spare));
    // Revoking a registration that is still waiting must take it off the list, or the frame would
    // be registered below.
    revoked.Revoke();

    // Hands the waiting registrations to OLE and also ends the deferral, as the last registration
    // in this test shows.
    COleDropTarget::RegisterDeferred();
    EXPECT_TRUE(HasOleDropTarget(view->m_hWnd, spare));
    EXPECT_FALSE(HasOleDropTarget(frame->m_hWnd, spare));
    kept.Revoke();
    EXPECT_FALSE(HasOleDropTarget(view->m_hWnd, spare));
    // Later registrations go to OLE at once.
    ASSERT_TRUE(target.Register(view));
    EXPECT_TRUE(HasOleDropTarget(view->m_hWnd, spare));
    spare->Release();
}

namespace
{
// A target whose scroll hook answers what the test asks and counts what reaches it.
class ScrollingDropTarget : public COleDropTarget
{
public:
    DROPEFFECT scrollAnswer = DROPEFFECT_NONE;
    int scrollCalls = 0;
    int overCalls = 0;
    // Counts the call and gives the prepared answer. DROPEFFECT_NONE lets the drag go on to
    // OnDragOver; an answer with the scroll bit ends it here.
    DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint) override
    {
        ++scrollCalls;
        return scrollAnswer;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override
    {
        ++overCalls;
        return DROPEFFECT_COPY;
    }
};
}

TEST_F(DropTest, TheScrollHookComesFirstAndItsScrollAnswerEndsTheDragOver)
{
    // A window takes one drop target at a time, so the fixture's must go before this one can
    // register.
    target.Revoke();
    ScrollingDropTarget scrolling;
    ASSERT_TRUE(scrolling.Register(view));
    IDropTarget* drop = scrolling.GetDropTarget();
    COleDataSource source;
    source.CacheText(L"x");
    DWORD effect = DROPEFFECT_COPY;
    drop->DragEnter(source.GetDataObject(), MK_LBUTTON, ScreenPoint(), &effect);

    effect = DROPEFFECT_COPY;
    drop->DragOver(MK_LBUTTON, ScreenPoint(), &effect);
    EXPECT_EQ(1, scrolling.scrollCalls);
    EXPECT_EQ(1, scrolling.overCalls);
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);

    // The answer must come back whole, including the move, although the effect goes in as copy
    // alone. overCalls staying at 1 proves that OnDragOver was skipped.
    scrolling.scrollAnswer = DROPEFFECT_SCROLL | DROPEFFECT_MOVE;
    drop->DragOver(MK_LBUTTON, ScreenPoint(), &effect);
    EXPECT_EQ(2, scrolling.scrollCalls);
    EXPECT_EQ(1, scrolling.overCalls);
    EXPECT_EQ(DWORD(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), effect);
    drop->DragLeave();
    // This target is local and is gone before TearDown destroys the window, so it has to be
    // revoked here.
    scrolling.Revoke();
}

namespace
{
// A CF_HDROP block: the header, then the name bytes as given, starting at offset pFiles.
std::string DropBlock(const std::string& names, bool wide, DWORD pFiles = sizeof(DROPFILES))
{
    DROPFILES header{};
    header.pFiles = pFiles;
    header.fWide = wide;
    std::string block(reinterpret_cast<const char*>(&header), sizeof(header));
    // Pads with zeros up to pFiles when that lies beyond the header: sizeof(DROPFILES) + 1 adds
    // one byte. A smaller pFiles leaves the header whole, and the names still follow it.
    block.resize(std::max<size_t>(block.size(), pFiles));
    return block + names;
}

std::string Wide(const std::wstring& text)
{
    // Copies by length, so the nulls between the names survive; each character gives
    // sizeof(wchar_t) bytes.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}
}

TEST(OleDataTransfer, DroppedFileNamesAreReadWithinTheBlock)
{
    using namespace std::string_literals;
    // Each name ends with a null and an empty name ends the list. A block that breaks this yields
    // no names at all, not the ones read so far: one\0 followed by an unfinished tw gives an empty
    // list. The 4096 row is padded to its offset and then cut to four bytes past the header, so
    // the offset points outside the block.
    const struct
    {
        const char* what;
        std::string block;
        std::vector<CString> names;
    } cases[] = {
        {"wide", DropBlock(Wide(L"C:\\a.txt\0D:\\b c\\\x00E9.txt\0\0"s), true), {L"C:\\a.txt", L"D:\\b c\\\x00E9.txt"}},
        {"narrow", DropBlock("C:\\one\0C:\\two\0\0"s, false), {L"C:\\one", L"C:\\two"}},
        {"wide at an odd offset", DropBlock(Wide(L"C:\\x\0\0"s), true, sizeof(DROPFILES) + 1), {L"C:\\x"}},
        {"empty list", DropBlock("\0\0"s, false), {}},
        {"no ending null", DropBlock("C:\\one\0C:\\tw"s, false), {}},
        {"no empty name at the end", DropBlock(Wide(L"C:\\one\0"s), true), {}},
        {"offset past the end", DropBlock("C:\\one\0\0"s, false, 4096).substr(0, sizeof(DROPFILES) + 4), {}},
        {"offset inside the header", DropBlock("C:\\one\0\0"s, false, 4), {}},
        {"header cut short", std::string(6, '\0'), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, AfxReadDropFiles(c.block.data(), c.block.size())) << c.what;
}

TEST(OleDataTransfer, DataObjectGivesTheDroppedFileNames)
{
    ASSERT_TRUE(AfxOleInit());
    using namespace std::string_literals;
    // Puts a block on the source as a movable global handle, the form in which CF_HDROP data
    // travels. The handle is passed on to the source and is not freed here.
    auto offer = [](COleDataSource& source, const std::string& block) {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, block.size());
        ::memcpy(::GlobalLock(memory), block.data(), block.size());
        ::GlobalUnlock(memory);
        source.CacheGlobalData(CF_HDROP, memory);
    };
    COleDataSource source;
    offer(source, DropBlock(Wide(L"C:\\one\0C:\\two\0\0"s), true));
    COleDataObject object;
    object.Attach(source.GetDataObject(), FALSE);
    std::vector<CString> names;
    ASSERT_TRUE(object.GetFileNames(names));
    EXPECT_EQ((std::vector<CString>{L"C:\\one", L"C:\\two"}), names);

    // Replaces the first block with one that has no ending null. The call must fail and also clear
    // the two names left in the vector by the earlier success.
    offer(source, DropBlock(Wide(L"C:\\cut"s), true));
    EXPECT_FALSE(object.GetFileNames(names));
    EXPECT_TRUE(names.empty());
}
