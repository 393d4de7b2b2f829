// Hexadecimal view benchmark, in two parts.
// 1. A shown view of 800 x 600 pixels over a 1 KB file and over a sparse file of 4 GB - 1: a
//    keystroke at a random offset (overwrite, then insert; a caret Right and Down) and the
//    view's repaint; a line down, a page down, the thumb dropped on a random row and a wheel
//    notch, each with its repaint. The two files take turns in one view (1 KB, 4 GB, 1 KB,
//    ...; the view takes the other file's buffer between turns, untimed) and each figure is the
//    median of its file's samples, so that both sides of a ratio meet the same load on a
//    shared machine; the quartiles are printed beside it. The view is shown, not activated (a
//    hidden window keeps no region to repaint, so that its paint would be a whole page whatever
//    was invalidated): the repaint is the program's own, WM_PAINT clipped to what the
//    operation invalidated, through OnDraw into its off-screen band and onto the window. Each
//    operation paints what it left invalid before the clock stops (RedrawWindow with
//    RDW_UPDATENOW: no wait for a message).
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
#include <array>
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

// One file's side of the comparison: its buffer, its own random offsets, and whether a byte
// it typed waits to be undone.
struct SSide
{
    CBinaryBuffer buffer;
    std::mt19937 random;
    bool typed = false;

    UINT RandomOffset(UINT below) { return std::uniform_int_distribution<UINT>(0, below - 1)(random); }
};

// One operation's figures on one side: the median microseconds with its repaint, the
// quartiles around it, and the window-manager and graphics calls it made, in all and by
// function.
struct SOperation
{
    double micros = 0;
    double lowQuartile = 0;
    double highQuartile = 0;
    double calls = 0;
    std::vector<std::pair<std::string, std::uint64_t>> byName;
};

// The figure at fraction q (0 to 1) of the sorted samples.
double Quantile(std::vector<double> samples, double q)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5)];
}

// What one side's samples of an operation gathered.
struct SSamples
{
    std::vector<double> micros;
    std::vector<std::uint64_t> summed; // calls by function, over all samples

    SOperation Figures() const
    {
        SOperation figure;
        figure.micros = Median(micros);
        figure.lowQuartile = Quantile(micros, 0.25);
        figure.highQuartile = Quantile(micros, 0.75);
        const size_t n = micros.size();
        std::uint64_t calls = 0;
        for (size_t k = 0; k < summed.size(); ++k)
        {
            calls += summed[k];
            if (summed[k] > 0)
                figure.byName.emplace_back(g_calls.Names()[k], summed[k]);
        }
        figure.calls = n ? static_cast<double>(calls) / n : 0.0;
        std::sort(figure.byName.begin(), figure.byName.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        for (auto& entry : figure.byName)
            entry.second = n ? (entry.second + n / 2) / n : 0;
        return figure;
    }
};

// The two sides' figures of one operation: [0] the 1 KB file, [1] the 4 GB one.
using SSideFigures = std::array<SOperation, 2>;

// An operation timed on both files in turn, so that both meet the same load: the view takes
// the 1 KB file's buffer for a turn, then the 4 GB file's, then the 1 KB file's again, units
// turns each. A turn is perTurn operations (a typed byte is two keystrokes, each its own
// sample); before each, untimed, prepare(side, k) runs with k the operation's place in the
// turn, what it invalidated is painted and the queue is emptied; then the operation and its
// repaint are timed and their calls counted. A phase that passes its time limit stops early
// (its samples so far count) and says so.
SSideFigures Interleaved(const char* phase, int units, int perTurn, CHexEditView& view, std::array<SSide*, 2> sides,
                         const std::function<void(SSide&, int)>& prepare, const std::function<void()>& operation)
{
    Progress(phase);
    const double limit = 120;
    const Clock::time_point began = Clock::now();
    std::array<SSamples, 2> samples;
    for (SSamples& s : samples)
        s.summed.assign(g_calls.Names().size(), 0);
    std::vector<std::uint64_t> before;
    std::vector<std::uint64_t> after;
    for (int unit = 0; unit < units && SecondsSince(began) < limit; ++unit)
    {
        for (int s = 0; s < 2; ++s)
        {
            SSide& side = *sides[static_cast<size_t>(s)];
            view.AttachBuffer(&side.buffer);
            for (int k = 0; k < perTurn; ++k)
            {
                prepare(side, k);
                PaintNow(view);
                DrainMessages();
                g_calls.Snapshot(before);
                const double seconds = TimeOnce([&] {
                    operation();
                    PaintNow(view);
                });
                g_calls.Snapshot(after);
                samples[static_cast<size_t>(s)].micros.push_back(seconds * 1e6);
                for (size_t c = 0; c < after.size(); ++c)
                    samples[static_cast<size_t>(s)].summed[c] += after[c] - before[c];
            }
        }
    }
    if (SecondsSince(began) >= limit)
        std::fprintf(stderr, "hex_bench: %s stopped at its limit of %.0f s\n", phase, limit);
    const SSideFigures figures = {samples[0].Figures(), samples[1].Figures()};
    std::fprintf(stderr, "hex_bench: %s took %.1f s: %zu samples a file, medians %.0f / %.0f us\n", phase,
                 SecondsSince(began), samples[0].micros.size(), figures[0].micros, figures[1].micros);
    return figures;
}

struct SViewFigures
{
    SSideFigures overwrite;
    SSideFigures insert;
    SSideFigures caretRight;
    SSideFigures caretDown;
    // The same two keys with the view focused, as a user types: the system caret follows.
    SSideFigures overwriteFocused;
    SSideFigures caretRightFocused;
    SSideFigures lineDown;
    SSideFigures pageDown;
    SSideFigures thumb;
    SSideFigures wheel;
    SSideFigures wholePage; // OnDraw of the whole page into a memory DC, for comparison
    bool shown = false;
    bool focused = false;
};

SViewFigures MeasureView(SSide& small, SSide& large)
{
    SViewFigures figures;
    CHexEditView* view = MakeView(small.buffer, true);
    if (!view)
        return figures;
    figures.shown = KeepsUpdateRegion(*view);
    const std::array<SSide*, 2> sides = {&small, &large};
    // Turns of each file: each sample's page is painted whole before it, untimed, which costs
    // a shown window far more than the operation.
    const int units = 150;

    // Two keystrokes type a byte: the timed one is each nibble. The byte typed before is
    // undone first, so that every keystroke meets data with the same few edits (painting
    // many edited bytes costs more runs of colour, whatever the file's size).
    auto typeAt = [&](SSide& side, int k) {
        if (k == 0)
        {
            if (side.typed)
                side.buffer.Undo();
            side.typed = true;
            view->GoToOffset(side.RandomOffset(side.buffer.GetLength()));
            view->m_nCaretPane = CHexEditView::PaneHighNibble;
        }
    };
    auto undoTyped = [&] {
        for (SSide* side : sides)
        {
            if (side->typed)
                side->buffer.Undo();
            side->typed = false;
        }
    };
    auto keystroke = [&] { view->SendMessage(WM_CHAR, L'4'); };
    const int units2 = units / 2; // a turn of typing is two samples
    figures.overwrite = Interleaved("keystroke overwrite", units2, 2, *view, sides, typeAt, keystroke);
    undoTyped();

    // The length is kept off a row's end (4 GB - 1 - 4104 = 0xFFFFEFF7): an insert that begins
    // a row changes the scroll bar's range (one insert in 16, and the 1 KB file's inserts never
    // do), which would be timed on every keystroke here.
    if (large.buffer.GetLength() > 0xFFFFFFFFu - 4104)
        large.buffer.DeleteData(large.buffer.GetLength() - 4104, 4104);
    // Insert mode as the Insert key sets it, without its focus change (the view must not take
    // the activation).
    view->m_bInsertMode = TRUE;
    figures.insert = Interleaved("keystroke insert", units2, 2, *view, sides, typeAt, keystroke);
    view->m_bInsertMode = FALSE;
    undoTyped();

    // Caret keys from a random byte, eight rows below the page's top (Down on the page's last
    // row would scroll), in the low nibble (Right goes to the next byte).
    auto caretAt = [&](SSide& side, int) {
        const UINT offset = side.RandomOffset(side.buffer.GetLength() - 16);
        view->SetTopOffset(offset > 8 * 16 ? offset - 8 * 16 : 0);
        view->SetCaretOffset(offset);
        view->m_nCaretPane = CHexEditView::PaneLowNibble;
    };
    auto right = [&] { view->SendMessage(WM_KEYDOWN, VK_RIGHT); };
    figures.caretRight = Interleaved("caret right", units, 1, *view, sides, caretAt, right);
    figures.caretDown =
        Interleaved("caret down", units, 1, *view, sides, caretAt, [&] { view->SendMessage(WM_KEYDOWN, VK_DOWN); });

    // With the focus (the view's window activated: this process's own desktop window).
    view->SetActiveWindow();
    view->SetFocus();
    figures.focused = ::GetFocus() == view->m_hWnd;
    figures.overwriteFocused = Interleaved("keystroke overwrite, focused", units2, 2, *view, sides, typeAt, keystroke);
    undoTyped();
    figures.caretRightFocused = Interleaved("caret right, focused", units, 1, *view, sides, caretAt, right);

    // Each scroll starts from the top: a 1 KB file's page reaches its end after a few.
    auto fromTop = [&](SSide&, int) { view->SetTopOffset(0); };
    figures.lineDown = Interleaved("line down", units, 1, *view, sides, fromTop,
                                   [&] { view->SendMessage(WM_VSCROLL, SB_LINEDOWN); });
    figures.pageDown = Interleaved("page down", units, 1, *view, sides, fromTop,
                                   [&] { view->SendMessage(WM_VSCROLL, SB_PAGEDOWN); });
    figures.thumb = Interleaved(
        "thumb", units, 1, *view, sides,
        [&](SSide& side, int) {
            SCROLLINFO bar = {sizeof(bar)};
            view->GetScrollInfo(SB_VERT, &bar, SIF_RANGE);
            view->SetScrollPos(SB_VERT, static_cast<int>(side.RandomOffset(static_cast<UINT>(std::max(bar.nMax, 1)))));
        },
        [&] { view->SendMessage(WM_VSCROLL, SB_THUMBPOSITION); });
    figures.wheel = Interleaved("wheel", units, 1, *view, sides, fromTop, [&] {
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    });

    CRect client;
    view->GetClientRect(&client);
    CMemDC dc(nullptr, client.Width(), client.Height());
    figures.wholePage = Interleaved("whole page into memory", units, 1, *view, sides, [](SSide&, int) {},
                                    [&] { view->OnDraw(&dc); });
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

// The median of each file size, the ratio of the medians with its goal, the quartiles and the
// calls of each, and with byName the functions called most by the 4 GB file's operation.
void PrintSizes(const char* name, const SSideFigures& sizes, double goal, bool byName = false)
{
    const SOperation& small = sizes[0];
    const SOperation& large = sizes[1];
    char label[128];
    std::snprintf(label, sizeof(label), "%s_1kb", name);
    PrintFigure(label, small.micros, "us");
    std::snprintf(label, sizeof(label), "%s_4gb", name);
    PrintFigure(label, large.micros, "us");
    std::printf("%s_ratio_4gb_to_1kb: %.2f x (goal <= %.2f x)\n", name, large.micros / small.micros, goal);
    std::printf("%s_quartiles: 1kb %.0f-%.0f us, 4gb %.0f-%.0f us\n", name, small.lowQuartile, small.highQuartile,
                large.lowQuartile, large.highQuartile);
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
    SViewFigures figures;
    {
        SSide small;
        SSide large;
        small.random.seed(1);
        large.random.seed(2);
        if (small.buffer.LoadFromFile(smallPath, TRUE) && large.buffer.LoadFromFile(largePath, TRUE))
        {
            // The first view made pays for fonts and bitmaps once: a view is made and left
            // before the one measured.
            if (CHexEditView* warm = MakeView(small.buffer, true))
            {
                warm->DestroyWindow();
                DrainMessages();
            }
            figures = MeasureView(small, large);
        }
    }
    ::DeleteFileW(smallPath);
    ::DeleteFileW(largePath);
    if (figures.overwrite[0].micros <= 0 || figures.overwrite[1].micros <= 0)
    {
        std::printf("view: not run (no window can be made: no display driver)\n");
        return;
    }
    if (!figures.shown)
        std::printf("view_road: NOT the program's own (the shown window kept no update region: whole pages)\n");
    if (!figures.focused)
        std::printf("view_focus: NOT taken (the focused figures have no system caret)\n");
    std::printf("view_samples: the two files in turn, one view; medians of each file's samples\n");
    PrintSizes("keystroke_overwrite", figures.overwrite, 1.25, true);
    PrintSizes("keystroke_insert", figures.insert, 1.25, true);
    PrintSizes("caret_right", figures.caretRight, 1.25, true);
    PrintSizes("caret_down", figures.caretDown, 1.25);
    PrintSizes("keystroke_overwrite_focused", figures.overwriteFocused, 1.25, true);
    PrintSizes("caret_right_focused", figures.caretRightFocused, 1.25, true);
    double slowestKey = 0;
    for (const SSideFigures* key : {&figures.overwrite, &figures.insert, &figures.caretRight, &figures.caretDown,
                                    &figures.overwriteFocused, &figures.caretRightFocused})
        slowestKey = std::max({slowestKey, (*key)[0].micros, (*key)[1].micros});
    std::printf("keystroke_goal: %s (slowest median %.0f us; goal < 1000 us each)\n",
                slowestKey < 1000 ? "met" : "missed", slowestKey);
    PrintSizes("line_down", figures.lineDown, 1.25);
    PrintSizes("page_down", figures.pageDown, 1.25);
    PrintSizes("thumb_to_random_row", figures.thumb, 1.25);
    PrintSizes("wheel_notch", figures.wheel, 1.25);
    PrintFigure("whole_page_ondraw_to_memory_1kb", figures.wholePage[0].micros, "us");
    PrintFigure("whole_page_ondraw_to_memory_4gb", figures.wholePage[1].micros, "us");
    std::printf("whole_page_ondraw_to_memory_calls: %.1f calls\n", figures.wholePage[1].calls);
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
