// Hexadecimal view benchmark, in two parts.
// 1. A shown view of 800 x 600 pixels over a 1 KB file and over a sparse file of 4 GB - 1: a
//    keystroke at a random offset (overwrite, then insert; a caret Right and Down) and the
//    view's repaint; a line down, a page down, the thumb dropped on a random row and a wheel
//    notch, each with its repaint. The view is shown, not activated (a hidden window keeps no
//    region to repaint, so that its paint would be a whole page whatever was invalidated): the
//    repaint is the program's own, WM_PAINT clipped to what the operation invalidated, through
//    OnDraw into its off-screen band and onto the window. Each operation paints what it left
//    invalid before the clock stops (RedrawWindow with RDW_UPDATENOW: no wait for a message).
//    The typed key and the caret Right are timed again with the view focused (its window
//    activated), as a user types: the system caret then follows each key. Each operation's
//    calls into the window manager and the graphics layer are counted (BenchWindowCalls.h),
//    with the functions called most for the keys.
//    Each 4 GB figure is printed beside the 1 KB one (goal: within 1.25x), the keystrokes
//    beside their goal of 1 ms, and a whole page drawn through OnDraw into a memory DC for
//    comparison. A file of 4 GB - 1 has no room for an inserted byte, so its insert figure is
//    taken after 4104 bytes were deleted at its end.
// 2. A generated file of 1 GB (not sparse; the size in MB may be given as the first argument)
//    with its patterns near the end, searched through the view's FindInRange (the road of
//    Find Next): plain, case-folded, whole word and a regular expression, in MB/s beside
//    "LC_ALL=C grep -c -a" with -F, -i -F, -w -F and -P on the same file, run in turn with it
//    (the goal is set for the plain search only: within 2x of grep's time). Then Find All of a 4-byte pattern
//    that recurs every 8 KB, its rows recorded in a find-results list as the find pane does.
// Prints "name: value unit" lines.
#include "bench/BenchApp.h"
#include "bench/BenchFigures.h"
#include "bench/BenchFindHost.h"
#include "bench/BenchUnixTools.h"
#include "bench/BenchWindowCalls.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/File.h"
#include "framework/docview/Document.h"
#include "framework/gdi/Gdi.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditView.h"
#include "search/FindHost.h"
#include "search/FindSearch.h"
#include "search/HexFindTarget.h"
#include "search/SearchResultView.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace bench;

namespace
{
CWindowCallCounter g_calls;

// A view over the buffer, the caret in the hexadecimal pane; shown without being activated
// (nothing takes the focus from the desktop: no system caret, no activation messages) when
// shown is set, else hidden.
CHexEditView* MakeView(CBinaryBuffer& buffer, bool shown)
{
    auto* view = new CHexEditView;
    const DWORD exStyle = shown ? WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW : 0;
    if (!view->CreateEx(exStyle, nullptr, L"hex_bench", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 800, 600, nullptr,
                        nullptr))
    {
        delete view;
        return nullptr;
    }
    view->AttachBuffer(&buffer);
    view->m_nCaretPane = CHexEditView::PaneHighNibble;
    if (shown)
    {
        view->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        view->UpdateWindow();
    }
    return view;
}

// Paints what the window has invalid, at once and without waiting for a message.
void PaintNow(CHexEditView& view)
{
    ::RedrawWindow(view.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
}

// Takes out of the thread's queue what showing and scrolling the window posted, without
// waiting for anything (a bounded number of messages).
void DrainMessages()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Whether a shown window keeps what is invalidated until it is painted (it must, for the
// figures to be the program's own road).
bool KeepsUpdateRegion(CHexEditView& view)
{
    const CRect corner(0, 0, 10, 10);
    view.InvalidateRect(&corner, FALSE);
    const bool kept = ::GetUpdateRect(view.m_hWnd, nullptr, FALSE) != FALSE;
    PaintNow(view);
    return kept;
}

// Progress on stderr (the figures go to stdout), so that a slow phase shows where it is.
void Progress(const char* phase)
{
    std::fprintf(stderr, "hex_bench: %s\n", phase);
    std::fflush(stderr);
}

// One operation's figures: microseconds with its repaint, and the window-manager and graphics
// calls it made, in all and by function (summed over the operations).
struct SOperation
{
    double micros = 0;
    double calls = 0;
    std::vector<std::pair<std::string, std::uint64_t>> byName;
};

// Microseconds of one operation with its repaint: the median of 5 rounds of the mean over
// repeats; its calls counted over all of them. prepare runs before each operation, untimed,
// and what it invalidated is painted before the clock starts. A phase that passes its time
// limit stops early (its rounds so far count) and says so.
SOperation PerOperation(const char* phase, int repeats, const std::function<void(int)>& prepare,
                        const std::function<void()>& operation, CHexEditView& view)
{
    Progress(phase);
    const double limit = 120;
    const Clock::time_point began = Clock::now();
    std::vector<double> rounds;
    double preparing = 0, painting = 0, draining = 0;
    int operations = 0;
    std::vector<std::uint64_t> summed(g_calls.Names().size());
    std::vector<std::uint64_t> before;
    std::vector<std::uint64_t> after;
    for (int round = 0; round < 5 && SecondsSince(began) < limit; ++round)
    {
        double total = 0;
        int done = 0;
        for (; done < repeats && SecondsSince(began) < limit; ++done)
        {
            preparing += TimeOnce([&] { prepare(done); });
            painting += TimeOnce([&] { PaintNow(view); });
            draining += TimeOnce([] { DrainMessages(); });
            g_calls.Snapshot(before);
            total += TimeOnce([&] {
                operation();
                PaintNow(view);
            });
            g_calls.Snapshot(after);
            for (size_t k = 0; k < summed.size(); ++k)
                summed[k] += after[k] - before[k];
        }
        if (done > 0)
            rounds.push_back(total * 1e6 / done);
        operations += done;
    }
    if (SecondsSince(began) >= limit)
        std::fprintf(stderr, "hex_bench: %s stopped at its limit of %.0f s\n", phase, limit);
    const double perOperation = operations ? 1e6 / operations : 0.0;
    std::fprintf(stderr,
                 "hex_bench: %s took %.1f s: %.0f us an operation; untimed: %.0f us preparing, %.0f us painting "
                 "what that invalidated, %.0f us taking messages\n",
                 phase, SecondsSince(began), Median(rounds), preparing * perOperation, painting * perOperation,
                 draining * perOperation);
    SOperation figure;
    figure.micros = Median(rounds);
    std::uint64_t calls = 0;
    for (size_t k = 0; k < summed.size(); ++k)
    {
        calls += summed[k];
        if (summed[k] > 0)
            figure.byName.emplace_back(g_calls.Names()[k], summed[k]);
    }
    figure.calls = operations ? static_cast<double>(calls) / operations : 0.0;
    std::sort(figure.byName.begin(), figure.byName.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (auto& entry : figure.byName)
        entry.second = operations ? (entry.second + operations / 2) / operations : 0;
    return figure;
}

struct SViewFigures
{
    SOperation overwrite;
    SOperation insert;
    SOperation caretRight;
    SOperation caretDown;
    // The same two keys with the view focused, as a user types: the system caret follows.
    SOperation overwriteFocused;
    SOperation caretRightFocused;
    SOperation lineDown;
    SOperation pageDown;
    SOperation thumb;
    SOperation wheel;
    SOperation wholePage; // OnDraw of the whole page into a memory DC, for comparison
    bool shown = false;
    bool focused = false;
};

SViewFigures MeasureView(CBinaryBuffer& buffer, unsigned seed)
{
    SViewFigures figures;
    CHexEditView* view = MakeView(buffer, true);
    if (!view)
        return figures;
    figures.shown = KeepsUpdateRegion(*view);
    std::mt19937 random(seed);
    auto randomOffset = [&](UINT below) { return std::uniform_int_distribution<UINT>(0, below - 1)(random); };
    // Fewer than a hidden view's: each random offset's page is painted whole before its
    // keystroke, which costs a shown window far more than the keystroke.
    const int repeats = 40;

    // Two keystrokes type a byte: the timed one is each nibble. The byte typed before is
    // undone first, so that every keystroke meets data with the same few edits (painting
    // many edited bytes costs more runs of colour, whatever the file's size).
    bool typed = false;
    auto typeAt = [&](int i) {
        if (i % 2 == 0)
        {
            if (typed)
                buffer.Undo();
            typed = true;
            view->GoToOffset(randomOffset(buffer.GetLength()));
            view->m_nCaretPane = CHexEditView::PaneHighNibble;
        }
    };
    auto keystroke = [&] { view->SendMessage(WM_CHAR, L'4'); };
    figures.overwrite = PerOperation("keystroke overwrite", repeats, typeAt, keystroke, *view);

    if (typed)
        buffer.Undo();
    typed = false;
    // The length is kept off a row's end (4 GB - 1 - 4104 = 0xFFFFEFF7): an insert that begins
    // a row changes the scroll bar's range (one insert in 16, and the 1 KB file's inserts never
    // do), which would be timed on every keystroke here.
    if (buffer.GetLength() > 0xFFFFFFFFu - 4104)
        buffer.DeleteData(buffer.GetLength() - 4104, 4104);
    // Insert mode as the Insert key sets it, without its focus change (the view must not take
    // the activation).
    view->m_bInsertMode = TRUE;
    figures.insert = PerOperation("keystroke insert", repeats, typeAt, keystroke, *view);
    view->m_bInsertMode = FALSE;
    if (typed)
        buffer.Undo();

    // Caret keys from a random byte, eight rows below the page's top (Down on the page's last
    // row would scroll), in the low nibble (Right goes to the next byte).
    auto caretAt = [&](int) {
        const UINT offset = randomOffset(buffer.GetLength() - 16);
        view->SetTopOffset(offset > 8 * 16 ? offset - 8 * 16 : 0);
        view->SetCaretOffset(offset);
        view->m_nCaretPane = CHexEditView::PaneLowNibble;
    };
    figures.caretRight =
        PerOperation("caret right", repeats, caretAt, [&] { view->SendMessage(WM_KEYDOWN, VK_RIGHT); }, *view);
    figures.caretDown =
        PerOperation("caret down", repeats, caretAt, [&] { view->SendMessage(WM_KEYDOWN, VK_DOWN); }, *view);

    // With the focus (the view's window activated: this process's own desktop window).
    view->SetActiveWindow();
    view->SetFocus();
    figures.focused = ::GetFocus() == view->m_hWnd;
    figures.overwriteFocused = PerOperation("keystroke overwrite, focused", repeats, typeAt, keystroke, *view);
    if (typed)
        buffer.Undo();
    typed = false;
    figures.caretRightFocused = PerOperation(
        "caret right, focused", repeats, caretAt, [&] { view->SendMessage(WM_KEYDOWN, VK_RIGHT); }, *view);

    // Each scroll starts from the top: a 1 KB file's page reaches its end after a few.
    auto fromTop = [&](int) { view->SetTopOffset(0); };
    figures.lineDown =
        PerOperation("line down", repeats, fromTop, [&] { view->SendMessage(WM_VSCROLL, SB_LINEDOWN); }, *view);
    figures.pageDown =
        PerOperation("page down", repeats, fromTop, [&] { view->SendMessage(WM_VSCROLL, SB_PAGEDOWN); }, *view);
    SCROLLINFO bar = {sizeof(bar)};
    view->GetScrollInfo(SB_VERT, &bar, SIF_RANGE);
    const int barMax = std::max(bar.nMax, 1);
    figures.thumb = PerOperation(
        "thumb", repeats,
        [&](int) { view->SetScrollPos(SB_VERT, static_cast<int>(randomOffset(static_cast<UINT>(barMax)))); },
        [&] { view->SendMessage(WM_VSCROLL, SB_THUMBPOSITION); }, *view);
    figures.wheel = PerOperation(
        "wheel", repeats, fromTop,
        [&] { view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0); }, *view);

    CRect client;
    view->GetClientRect(&client);
    CMemDC dc(nullptr, client.Width(), client.Height());
    figures.wholePage =
        PerOperation("whole page into memory", repeats, [](int) {}, [&] { view->OnDraw(&dc); }, *view);
    view->DestroyWindow();
    DrainMessages();
    return figures;
}

bool MakeSparseFile(const CString& path, ULONGLONG size)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        DWORD returned = 0;
        ::DeviceIoControl(file.m_hFile, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        file.SetLength(size);
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

bool MakeFile(const CString& path, const std::string& bytes)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

// The figure of each file size, the ratio with its goal, the calls of each, and with byName
// the functions called most by the 4 GB file's operation.
void PrintSizes(const char* name, const SOperation& small, const SOperation& large, double goal, bool byName = false)
{
    char label[128];
    std::snprintf(label, sizeof(label), "%s_1kb", name);
    PrintFigure(label, small.micros, "us");
    std::snprintf(label, sizeof(label), "%s_4gb", name);
    PrintFigure(label, large.micros, "us");
    std::printf("%s_ratio_4gb_to_1kb: %.2f x (goal <= %.2f x)\n", name, large.micros / small.micros, goal);
    std::printf("%s_calls_1kb: %.1f calls\n%s_calls_4gb: %.1f calls\n", name, small.calls, name, large.calls);
    if (byName)
    {
        std::printf("%s_calls_by_function_4gb:", name);
        size_t shown = 0;
        for (const auto& [function, count] : large.byName)
        {
            if (count == 0 || ++shown > 16)
                break;
            std::printf(" %s %llu,", function.c_str(), static_cast<unsigned long long>(count));
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

void ViewPart(const CString& folder)
{
    const CString smallPath = folder + L"hex_bench_1kb.bin";
    const CString largePath = folder + L"hex_bench_4gb.bin";
    std::string bytes(1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    if (!MakeFile(smallPath, bytes) || !MakeSparseFile(largePath, 0xFFFFFFFFull))
    {
        std::printf("view: not run (the files cannot be made)\n");
        return;
    }
    SViewFigures small, large;
    // The first view made pays for fonts and bitmaps once: a round of it is left out.
    for (int round = 0; round < 2; ++round)
    {
        CBinaryBuffer buffer;
        if (buffer.LoadFromFile(smallPath, TRUE))
            small = MeasureView(buffer, 1);
    }
    {
        CBinaryBuffer buffer;
        if (buffer.LoadFromFile(largePath, TRUE))
            large = MeasureView(buffer, 2);
    }
    ::DeleteFileW(smallPath);
    ::DeleteFileW(largePath);
    if (small.overwrite.micros <= 0 || large.overwrite.micros <= 0)
    {
        std::printf("view: not run (no window can be made: no display driver)\n");
        return;
    }
    if (!small.shown || !large.shown)
        std::printf("view_road: NOT the program's own (the shown window kept no update region: whole pages)\n");
    if (!small.focused || !large.focused)
        std::printf("view_focus: NOT taken (the focused figures have no system caret)\n");
    PrintSizes("keystroke_overwrite", small.overwrite, large.overwrite, 1.25, true);
    PrintSizes("keystroke_insert", small.insert, large.insert, 1.25, true);
    PrintSizes("caret_right", small.caretRight, large.caretRight, 1.25, true);
    PrintSizes("caret_down", small.caretDown, large.caretDown, 1.25);
    PrintSizes("keystroke_overwrite_focused", small.overwriteFocused, large.overwriteFocused, 1.25, true);
    PrintSizes("caret_right_focused", small.caretRightFocused, large.caretRightFocused, 1.25, true);
    const double slowestKey =
        std::max({small.overwrite.micros, small.insert.micros, large.overwrite.micros, large.insert.micros,
                  small.caretRight.micros, large.caretRight.micros, small.caretDown.micros, large.caretDown.micros,
                  small.overwriteFocused.micros, large.overwriteFocused.micros, small.caretRightFocused.micros,
                  large.caretRightFocused.micros});
    std::printf("keystroke_goal: %s (slowest %.0f us; goal < 1000 us each)\n", slowestKey < 1000 ? "met" : "missed",
                slowestKey);
    PrintSizes("line_down", small.lineDown, large.lineDown, 1.25);
    PrintSizes("page_down", small.pageDown, large.pageDown, 1.25);
    PrintSizes("thumb_to_random_row", small.thumb, large.thumb, 1.25);
    PrintSizes("wheel_notch", small.wheel, large.wheel, 1.25);
    PrintFigure("whole_page_ondraw_to_memory_1kb", small.wholePage.micros, "us");
    PrintFigure("whole_page_ondraw_to_memory_4gb", large.wholePage.micros, "us");
    std::printf("whole_page_ondraw_to_memory_calls: %.1f calls\n", large.wholePage.calls);
}

// --- byte search

const char kPlain[] = "qvNeedle16bytes!";
const char kFolded[] = "QVFOLDEDNEEDLE";
const char kWord[] = "qvword";
const char kCommon[] = "\x7FQV\x01";

// size bytes of pseudo-random data (no byte 'q' or 'Q', so that the patterns occur only
// where they are put) with kCommon every 8 KB and the other patterns in the last 64 KB.
bool MakeSearchFile(const CString& path, UINT size)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        std::vector<BYTE> block(1u << 20);
        unsigned state = 2026;
        for (UINT written = 0; written < size;)
        {
            const UINT n = std::min<UINT>(static_cast<UINT>(block.size()), size - written);
            for (UINT i = 0; i < n; ++i)
            {
                state = state * 1103515245u + 12345u;
                BYTE b = static_cast<BYTE>(state >> 24);
                if (b == 'q' || b == 'Q')
                    b = '.';
                block[i] = b;
            }
            for (UINT at = (8192 - written % 8192) % 8192; at + 4 <= n; at += 8192)
                std::memcpy(&block[at], kCommon, 4);
            if (written + n == size)
            {
                std::memcpy(&block[n - 60000], kPlain, 16);
                std::memcpy(&block[n - 40000], "qvfoldedneedle", 14);
                std::memcpy(&block[n - 20000], "xqvwordx qvword2 (qvword) ", 26);
                std::memcpy(&block[n - 10000], "qvNumber12345", 13);
            }
            file.Write(block.data(), n);
            written += n;
        }
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

void SearchPart(const CString& folder, UINT megabytes)
{
    const CString path = folder + L"hex_bench_search.bin";
    const UINT size = megabytes * 1024u * 1024u;
    if (!MakeSearchFile(path, size))
    {
        std::printf("search: not run (the file cannot be made)\n");
        return;
    }
    const std::string file = UnixPath(std::wstring(path.GetString()));
    const std::wstring timing = std::wstring(path.GetString()) + L".ms";
    auto grep = [&](const std::string& options, const std::string& pattern) {
        return [&, options, pattern] {
            return file.empty() ? -1
                                : RunTimedUnixCommand("LC_ALL=C grep -c -a " + options + " '" + pattern + "' '" + file +
                                                          "' > /dev/null",
                                                      timing) /
                                      1000.0;
        };
    };
    // The peers run first, before the buffer holds the data (see MedianPair).
    struct SCase
    {
        const char* name;
        std::string grepOptions;
        std::string grepPattern;
        std::wstring pattern;
        unsigned flags;
        double goal;
        int runs;
        double peer = -1;
    };
    std::vector<SCase> cases = {
        {"search_plain", "-F", kPlain, L"", SearchMatchCase, 2.0, 3},
        {"search_case_folded", "-i -F", kFolded, L"", 0, 0, 3},
        {"search_whole_word", "-w -F", kWord, L"", SearchMatchCase | SearchWholeWord, 0, 3},
        {"search_regexp", "-P", "qvNumber[0-9]+", L"qvNumber[0-9]+", SearchMatchCase | SearchRegExp, 0, 1},
    };
    for (SCase& c : cases)
    {
        std::vector<double> peer;
        for (int run = 0; run < c.runs; ++run)
            peer.push_back(grep(c.grepOptions, c.grepPattern)());
        c.peer = Median(peer);
    }

    {
        CBinaryBuffer buffer;
        if (!buffer.LoadFromFile(path, TRUE))
        {
            std::printf("search: not run (the file cannot be opened)\n");
            ::DeleteFileW(path);
            return;
        }
        CHexEditView* view = MakeView(buffer, false);
        if (!view)
        {
            std::printf("search: not run (no window can be made: no display driver)\n");
            ::DeleteFileW(path);
            return;
        }
        PrintFigure("search_file_size", megabytes, "MB");
        for (SCase& c : cases)
        {
            std::string bytes = c.grepPattern;
            const void* text = bytes.data();
            UINT count = static_cast<UINT>(bytes.size());
            if (c.flags & SearchRegExp)
            {
                text = c.pattern.c_str();
                count = static_cast<UINT>(c.pattern.size());
            }
            UINT start = 0, length = 0;
            BOOL found = FALSE;
            std::vector<double> ours;
            for (int run = 0; run < c.runs; ++run)
                ours.push_back(TimeOnce([&] {
                    found = view->FindInRange(text, count, 0, 0, buffer.GetLength(), c.flags, FALSE, start, length);
                }));
            const SPair pair{Median(ours), c.peer};
            std::printf("%s_found_at: %u (%s)\n", c.name, start, found ? "found" : "NOT FOUND");
            if (c.goal > 0)
                PrintBeside(c.name, "grep", pair, c.goal);
            else
            {
                PrintFigure(c.name, pair.ours, "s");
                if (pair.peer > 0)
                {
                    std::printf("%s_grep: %.3f s\n%s_ratio_to_grep: %.2f x\n", c.name, pair.peer, c.name,
                                pair.ours / pair.peer);
                    std::fflush(stdout);
                }
            }
            char label[128];
            std::snprintf(label, sizeof(label), "%s_speed", c.name);
            PrintFigure(label, megabytes / pair.ours, "MB/s");
            if (pair.peer > 0)
            {
                std::snprintf(label, sizeof(label), "%s_speed_grep", c.name);
                PrintFigure(label, megabytes / pair.peer, "MB/s");
            }
        }

        // Find All of the common pattern, its rows recorded as the find pane records them.
        RegisterHexFindTarget();
        BenchDoc doc;
        doc.AddView(view);
        CWnd parent;
        parent.CreateEx(0, L"STATIC", L"hex_bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
        CSearchResultView list(0);
        if (list.Create(&parent, 0, WS_CHILD | WS_VISIBLE))
        {
            BenchHost host;
            host.doc = &doc;
            host.list = &list;
            CFindSearch search(&host);
            SFindRequest find;
            find.findText = CString(L"\x7FQV\x01");
            find.flags = SearchMatchCase;
            search.SetRequest(find);
            const double seconds = TimeOnce([&] { search.FindAll(); });
            std::printf("find_all_common_4_bytes_rows: %d rows\n", list.GetModel().GetRowCount());
            PrintFigure("find_all_common_4_bytes", seconds, "s");
            PrintFigure("find_all_common_4_bytes_speed", megabytes / seconds, "MB/s");
            list.DestroyWindow();
        }
        parent.DestroyWindow();
        doc.RemoveView(view);
        view->DestroyWindow();
    }
    ::DeleteFileW(path);
}
}

int main(int argc, char** argv)
{
    g_calls.Install(); // before any window is made
    CBenchApp app;
    const UINT megabytes = static_cast<UINT>(argc > 1 ? std::atoi(argv[1]) : 1024);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const CString folder(temp);
    ViewPart(folder);
    if (megabytes > 0 && megabytes < 4096)
        SearchPart(folder, megabytes);
    return 0;
}
