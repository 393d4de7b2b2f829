// The real program printing to a real printer: a PDF queue of a cupsd that tests/app/
// print-rig.sh starts, Wine's default printer there. The tests open a file, print it with
// Print Direct or answer the real print dialog, and read the pages back from the text the rig
// makes of each finished PDF (pages end with a form feed) and from its picture of the first
// page, which the print preview's picture is held against. Outside the rig they are skipped.
#include "EndToEndSupport.h"
#include "PagePicture.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "framework/base/Handle.h"
#include "framework/res/FrameworkPrintRes.h"
#include "framework/res/FrameworkRes.h"
#include "print/PrinterSettings.h"

#include <commdlg.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The print dialog's own controls and the program's three choices in its template.
constexpr int kFromPage = 1152;
constexpr int kToPage = 1153;
constexpr int kAllPages = 1056;
constexpr int kSelection = 1057;
constexpr int kAdvancedGroup = 1407;
constexpr int kReverse = 1289;
constexpr int kPrintWhich = 1287;

// "Zeile 1: größer Straße" ... as UTF-8, one line each.
std::string AccentedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Zeile " + std::to_string(i) + ": gr\xC3\xB6\xC3\x9F" "er Stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9\r\n";
    return text;
}

CString PrinterWindowText(HWND window)
{
    wchar_t text[256] = {};
    ::SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

class RealPrinterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char unixOut[MAX_PATH] = {};
        if (!::GetEnvironmentVariableA("QV_PRINT_RIG_OUT", unixOut, MAX_PATH))
            GTEST_SKIP() << "needs the printer of tests/app/print-rig.sh (ctest -R print_rig)";
        m_out = L"Z:";
        m_out += CString(unixOut);
        m_out.Replace(L'/', L'\\');
        ClearOutput();
        qvtest::ClearProgramState();
        // Line numbers, and the time of printing in the header.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\PrintSettings", 0,
                                                   nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
        const DWORD options = 0x4 | 0x100;
        ::RegSetValueExW(key, L"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&options), sizeof(options));
        ::RegCloseKey(key);
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey);
        ::DeleteFileW(GetPrinterSettingsPath(GetAppDataFolderOfUser(nullptr)));
    }

    void ClearOutput()
    {
        WIN32_FIND_DATAW found;
        HANDLE find = ::FindFirstFileW(m_out + L"\\*", &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileW(m_out + L"\\" + found.cFileName);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }

    // The rig's text of the next printed document's PDF (its picture of the first page has
    // the same name ending in ".pgm"); empty when none arrived in time.
    CString WaitForPrintedText(DWORD timeoutMs = 120000)
    {
        CString textFile;
        qvtest::WaitFor(
            [&] {
                WIN32_FIND_DATAW found;
                HANDLE find = ::FindFirstFileW(m_out + L"\\*.txt", &found);
                if (find == INVALID_HANDLE_VALUE)
                    return false;
                textFile = m_out + L"\\" + found.cFileName;
                ::FindClose(find);
                return true;
            },
            timeoutMs);
        return textFile;
    }

    // The pages of the next printed document, read from the rig's text of its PDF; empty
    // when none arrived in time.
    std::vector<std::wstring> WaitForPrintedPages(DWORD timeoutMs = 120000)
    {
        const CString textFile = WaitForPrintedText(timeoutMs);
        std::vector<std::wstring> pages;
        if (textFile.IsEmpty())
            return pages;
        const std::string bytes = qvtest::ReadBytes(textFile);
        std::wstring text(bytes.size(), L'\0');
        text.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                              text.data(), static_cast<int>(text.size()))));
        size_t start = 0;
        for (size_t feed; (feed = text.find(L'\f', start)) != std::wstring::npos; start = feed + 1)
            pages.push_back(text.substr(start, feed - start));
        return pages;
    }

    // Starts the program on a file of that many accented lines and waits for it.
    HWND StartOn(int lines)
    {
        if (!qvtest::WriteBytes(m_dir / L"report.txt", AccentedLines(lines)))
            return nullptr;
        return m_program.Start(L"report.txt", m_dir.Path()) ? m_program.WaitUntilStarted() : nullptr;
    }

    // Posts Print (the dialog) and waits for it.
    HWND OpenPrintDialog(HWND main)
    {
        ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT, 0);
        return qvtest::WaitForDialogOf(m_program.ProcessId(), L"Print", 30000);
    }

    static void ChoosePrintWhich(HWND dialog, int index)
    {
        HWND list = ::GetDlgItem(dialog, kPrintWhich);
        ::SendMessageW(list, CB_SETCURSEL, index, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPrintWhich, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }

    CString m_out;
    qvtest::ScratchDir m_dir;
    qvtest::QuilvernProcess m_program;
};

// A page's footer number ("- 2 -"), or 0 without one. The program prints hyphen-minus, but
// Wine's PostScript driver names the glyph it shares with the soft hyphen "uni00AD" (and
// that of the blank "uni00A0"), so the PDF's text gives soft hyphens there.
int FooterNumber(const std::wstring& page)
{
    static const std::wregex footer(L"[-\u00AD] (\\d+) [-\u00AD]");
    std::wsmatch match;
    return std::regex_search(page, match, footer) ? std::stoi(match[1].str()) : 0;
}

std::vector<int> FooterNumbers(const std::vector<std::wstring>& pages)
{
    std::vector<int> numbers;
    for (const std::wstring& page : pages)
        numbers.push_back(FooterNumber(page));
    return numbers;
}

// Whether the page shows line n with its number in front.
bool ShowsNumberedLine(const std::wstring& page, int n)
{
    const std::wregex line(L"(^|\\s)" + std::to_wstring(n) + L"\\s+Zeile " + std::to_wstring(n) + L":");
    return std::regex_search(page, line);
}

TEST_F(RealPrinterTest, PrintDirectPrintsEveryPageWithHeaderFooterNumbersAndAccents)
{
    HWND main = StartOn(150);
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    const std::vector<std::wstring> pages = WaitForPrintedPages();
    ASSERT_EQ(3u, pages.size());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), FooterNumbers(pages));
    for (const std::wstring& page : pages)
        EXPECT_NE(std::wstring::npos, page.find(L"report.txt")) << "the header names the file";
    EXPECT_TRUE(ShowsNumberedLine(pages[0], 1));
    EXPECT_TRUE(ShowsNumberedLine(pages[2], 150));
    EXPECT_NE(std::wstring::npos, pages[0].find(L"Zeile 1: größer Straße été"));
    // No dialog was shown.
    EXPECT_EQ(nullptr, qvtest::FindDialogOf(m_program.ProcessId(), L"Print"));
}

TEST_F(RealPrinterTest, PrintDirectOfABinaryFilePrintsItsRowsWithOffsetsAndBytesInHexadecimal)
{
    // Control bytes make the file open as binary: 16 bytes a row, offsets in decimal.
    std::string data = "\x01\x02\x03";
    for (int i = 0; data.size() < 40; ++i)
        data += static_cast<char>('A' + i);
    ASSERT_TRUE(qvtest::WriteBytes(m_dir / L"data.bin", data));
    ASSERT_TRUE(m_program.Start(L"data.bin", m_dir.Path()));
    HWND main = m_program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    const std::vector<std::wstring> pages = WaitForPrintedPages();
    ASSERT_EQ(1u, pages.size());
    const std::wstring& page = pages[0];
    EXPECT_NE(std::wstring::npos, page.find(L"data.bin")) << "the header names the file";
    for (LPCWSTR offset : {L"00000000", L"00000016", L"00000032"})
        EXPECT_NE(std::wstring::npos, page.find(offset)) << offset << " in:\n" << page;
    EXPECT_EQ(std::wstring::npos, page.find(L"00000048"));
    EXPECT_NE(std::wstring::npos, page.find(L"01 02 03 41 42 43")) << page;
    EXPECT_NE(std::wstring::npos, page.find(L"...ABC")) << page;
}

TEST_F(RealPrinterTest, PrintDialogOpensOnThePageCountAndPrintsOnlyOddPages)
{
    HWND main = StartOn(150);
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenPrintDialog(main);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"1", PrinterWindowText(::GetDlgItem(dialog, kFromPage)));
    EXPECT_EQ(L"3", PrinterWindowText(::GetDlgItem(dialog, kToPage)));
    EXPECT_EQ(L"Advanced Options:", PrinterWindowText(::GetDlgItem(dialog, kAdvancedGroup)));
    ASSERT_EQ(3, ::SendDlgItemMessageW(dialog, kPrintWhich, CB_GETCOUNT, 0, 0));
    const wchar_t* const entries[] = {L"All pages in range", L"Only odd pages", L"Only even pages"};
    for (int i = 0; i < 3; ++i)
    {
        wchar_t entry[64] = {};
        ::SendDlgItemMessageW(dialog, kPrintWhich, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entries[i], entry);
    }
    ChoosePrintWhich(dialog, 1); // "Only odd pages"
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ((std::vector<int>{1, 3}), FooterNumbers(WaitForPrintedPages()));
}

// Printed to a file that exists and is larger than the job: the file holds the job alone,
// not the job followed by the tail of what was there.
TEST_F(RealPrinterTest, PrintToFileReplacesALargerFileWhole)
{
    constexpr int kPrintToFile = 1040;
    const CString target = m_dir / L"report.prn";
    ASSERT_TRUE(qvtest::WriteBytes(target, std::string(4 << 20, 'x')));
    HWND main = StartOn(20);
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenPrintDialog(main);
    ASSERT_NE(nullptr, dialog);
    ::SendDlgItemMessageW(dialog, kPrintToFile, BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // The file dialog closes once its replace question is answered.
    bool named = false;
    std::thread answer([&] { named = qvtest::AnswerFileDialog(m_program.ProcessId(), L"Print to File", target, true, 60000); });
    HWND question = nullptr;
    const bool asked = qvtest::WaitFor([&] { return !qvtest::MessageBoxText(m_program.ProcessId(), &question).IsEmpty(); });
    if (asked)
        ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    answer.join();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(named);
    std::string printed;
    EXPECT_TRUE(qvtest::WaitFor([&] {
        printed = qvtest::ReadBytes(target);
        return printed.size() < (4u << 20) && printed.rfind("%%EOF") != std::string::npos;
    }));
    EXPECT_EQ(0u, printed.find("%!PS")) << printed.substr(0, 40);
    EXPECT_EQ(std::string::npos, printed.find("xxxx"));
}

TEST_F(RealPrinterTest, PrintDialogOfMorePagesThanItsFieldsHoldOpensOnTheLargestItTakes)
{
    // The top margin takes nearly all the paper: one line a page, 70000 pages.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\PrintSettings", 0,
                                               nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    const wchar_t margin[] = L"27cm";
    ::RegSetValueExW(key, L"MarginTop", 0, REG_SZ, reinterpret_cast<const BYTE*>(margin), sizeof(margin));
    ::RegCloseKey(key);
    std::string text;
    for (int i = 0; i < 70000; ++i)
        text += "x\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(m_dir / L"long.txt", text));
    ASSERT_TRUE(m_program.Start(L"long.txt", m_dir.Path()));
    HWND main = m_program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenPrintDialog(main);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"1", PrinterWindowText(::GetDlgItem(dialog, kFromPage)));
    EXPECT_EQ(L"65534", PrinterWindowText(::GetDlgItem(dialog, kToPage)));
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));
}

TEST_F(RealPrinterTest, EvenPagesInReverseAndACancelledDialogThatChangesNothing)
{
    HWND main = StartOn(300);
    ASSERT_NE(nullptr, main);
    // A cancelled choice of odd pages is forgotten.
    HWND dialog = OpenPrintDialog(main);
    ASSERT_NE(nullptr, dialog);
    ChoosePrintWhich(dialog, 1);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));

    dialog = OpenPrintDialog(main);
    ASSERT_NE(nullptr, dialog);
    ASSERT_EQ(L"5", PrinterWindowText(::GetDlgItem(dialog, kToPage)));
    ChoosePrintWhich(dialog, 2); // "Only even pages"
    ::SendDlgItemMessageW(dialog, kReverse, BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ((std::vector<int>{4, 2}), FooterNumbers(WaitForPrintedPages()));
}

// Printing the selection prints the lines (rows) it covers: a selection that ends at the
// start of a line, as Shift+Down leaves it, does not print that line.
TEST_F(RealPrinterTest, SelectionPrintsOnlyTheSelectedLinesOrRows)
{
    struct Case
    {
        const wchar_t* file;
        std::string content;
        int downs;      // from the top, before the selection starts
        int shiftDowns; // then with Shift
        bool shiftEnd;  // then Shift+End
        const wchar_t* caretField;
        const wchar_t* caretValue;
        std::vector<std::wstring> shown;
        std::vector<std::wstring> absent;
    };
    std::string bytes;
    for (int i = 0; i < 128; ++i)
        bytes += static_cast<char>(i);
    std::vector<Case> cases = {
        // Lines 10 to 20: from the start of line 10 to the end of line 20.
        {L"report.txt", AccentedLines(150), 9, 10, true, L"line", L"19", {}, {L"Zeile 9:", L"Zeile 21:"}},
        // Lines 17 to 26: the selection ends at the start of line 27.
        {L"report.txt", AccentedLines(150), 16, 10, false, L"line", L"26", {}, {L"Zeile 16:", L"Zeile 27:"}},
        // Bytes 16 to 79: rows 16 to 64, the selection ends at the start of row 80.
        {L"data.bin", bytes, 1, 4, false, L"selection", L"16-80", {L"00000016", L"00000064"},
         {L"00000000", L"00000080"}},
    };
    for (int n = 10; n <= 20; ++n)
        cases[0].shown.push_back(std::to_wstring(n));
    for (int n = 17; n <= 26; ++n)
        cases[1].shown.push_back(std::to_wstring(n));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.file).GetString() << " from " << c.downs << " by " << c.shiftDowns);
        ClearOutput();
        ASSERT_TRUE(qvtest::WriteBytes(m_dir / c.file, c.content));
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(c.file, m_dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        qvtest::PressKeys(main, {VK_CONTROL, VK_HOME});
        for (int i = 0; i < c.downs; ++i)
            qvtest::PressKeys(main, {VK_DOWN});
        for (int i = 0; i < c.shiftDowns; ++i)
            qvtest::PressKeys(main, {VK_SHIFT, VK_DOWN});
        if (c.shiftEnd)
            qvtest::PressKeys(main, {VK_SHIFT, VK_END});
        // The keys arrive after posted messages: the probe's caret or selection says they were taken.
        ASSERT_TRUE(qvtest::WaitForDocument(program, m_dir / c.file, c.caretField, c.caretValue));
        ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT, 0);
        HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Print", 30000);
        ASSERT_NE(nullptr, dialog);
        ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, kSelection)));
        ::SendDlgItemMessageW(dialog, kAllPages, BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendDlgItemMessageW(dialog, kSelection, BM_SETCHECK, BST_CHECKED, 0);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        const std::vector<std::wstring> pages = WaitForPrintedPages();
        ASSERT_EQ(1u, pages.size());
        for (const std::wstring& shown : c.shown)
        {
            if (c.caretField == std::wstring(L"line"))
                EXPECT_TRUE(ShowsNumberedLine(pages[0], std::stoi(shown))) << shown << " in:\n" << pages[0];
            else
                EXPECT_NE(std::wstring::npos, pages[0].find(shown)) << shown << " in:\n" << pages[0];
        }
        for (const std::wstring& absent : c.absent)
            EXPECT_EQ(std::wstring::npos, pages[0].find(absent)) << absent << " in:\n" << pages[0];
        program.Close();
        EXPECT_EQ(0, program.WaitForExit());
    }
}

// The header prints whole between the margins, its rule runs along the top of the body from
// the left margin to the right one, over the first row, and the margins on paper are the 1 cm
// they are set to on either side.
TEST_F(RealPrinterTest, TheHeaderAndItsRuleSpanTheMarginsOverTheFirstRow)
{
    HWND main = StartOn(3);
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    const std::vector<std::wstring> pages = WaitForPrintedPages();
    ASSERT_EQ(1u, pages.size());
    // The header's time, right-aligned at the margin, prints whole.
    const std::wstring header = pages[0].substr(0, pages[0].find(L'\n'));
    EXPECT_TRUE(std::regex_search(header, std::wregex(L"\\d:\\d\\d(:\\d\\d)? [AP]M\\s*$"))) << header;
    const CString printed = WaitForPrintedText();
    qvtest::PagePicture paper;
    ASSERT_TRUE(paper.Read(printed.Left(printed.GetLength() - 4) + L".pgm"));
    // The queue's paper is A4 and all of it is printable.
    const double margin = 10.0 / 210.0;
    const double pixel = 1.0 / paper.Width();
    const qvtest::PageFractions rule = paper.LongestInkRun({0, 0, 1, 0.2});
    ASSERT_FALSE(rule.IsEmpty());
    EXPECT_NEAR(margin, rule.left, 2 * pixel) << "left end of the rule";
    EXPECT_NEAR(1 - margin, rule.right, 2 * pixel) << "right end of the rule";
    EXPECT_NEAR(rule.left, 1 - rule.right, 1.5 * pixel) << "the margins are alike";
}

TEST_F(RealPrinterTest, PrintSetupShowsTheQueueAndCancelKeepsIt)
{
    HWND main = StartOn(3);
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    HWND dialog = qvtest::WaitForDialogOf(m_program.ProcessId(), L"Print Setup", 30000);
    ASSERT_NE(nullptr, dialog);
    // The printer list shows the queue.
    bool shown = false;
    for (HWND box = nullptr; !shown && (box = ::FindWindowExW(dialog, box, L"ComboBox", nullptr)) != nullptr;)
        shown = PrinterWindowText(box) == L"qvpdf";
    EXPECT_TRUE(shown);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));
    // The program goes on printing on it.
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_EQ(1u, WaitForPrintedPages().size());
}
}

namespace
{
// The probe's line of the print preview, once it has the field's value.
bool WaitForPreview(qvtest::QuilvernProcess& program, const wchar_t* field, const wchar_t* value)
{
    return qvtest::WaitForReport(
        program, [&](const qvtest::ProbeReport& report) { return report.Find(L"preview", field, value) != nullptr; },
        30000);
}

void MiddleClickAtScreen(POINT point)
{
    ::SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

TEST_F(RealPrinterTest, PreviewShowsTwoPagesOfTheJobAndAMiddleClickOnTheTabOrEscEndsIt)
{
    HWND main = StartOn(300);
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(WaitForPreview(m_program, L"shown", L"1"));
    ::PostMessageW(main, WM_COMMAND, 33116 /* Two Pages */, 0);
    ASSERT_TRUE(WaitForPreview(m_program, L"pages", L"2"));
    const qvtest::ProbeReport report = m_program.Probe();
    const qvtest::ProbeRecord* preview = report.Find(L"preview", L"shown", L"1");
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(CString(L"5"), preview->Get(L"last")) << "the pages the printer gets";
    EXPECT_EQ(CString(L"1"), preview->Get(L"page"));
    EXPECT_EQ(CString(L"0"), preview->Get(L"zoom"));

    // The tab's middle click closes what the window shows: the preview, then the document.
    const qvtest::ProbeRecord* tab = report.Find(L"tab", L"active", L"1");
    ASSERT_NE(nullptr, tab);
    RECT rect{};
    ASSERT_EQ(4, swscanf(tab->Get(L"rect").GetString(), L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right,
                         &rect.bottom));
    MiddleClickAtScreen(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    ASSERT_TRUE(WaitForPreview(m_program, L"shown", L"0"));
    EXPECT_EQ(1u, m_program.Probe().OfKind(L"document").size()) << "the document stays open";

    // Esc closes the preview as its Close button does; the document stays.
    ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(WaitForPreview(m_program, L"shown", L"1"));
    qvtest::PressKeys(main, {VK_ESCAPE});
    ASSERT_TRUE(WaitForPreview(m_program, L"shown", L"0"));
    EXPECT_EQ(1u, m_program.Probe().OfKind(L"document").size()) << "the document stays open";
}
}

namespace
{
// What the preview shows at a zoom: its client area as painted, the paper of its first page
// set as the picture's page.
struct PreviewShot
{
    int zoom = 0;
    qvtest::PagePicture picture;
};

// Draws the preview as the screen shows it now; false when no picture came.
bool TakePreviewShot(qvtest::QuilvernProcess& program, PreviewShot& shot)
{
    const CString file = program.ProbeFile() + L"-preview.pgm";
    ::DeleteFileW(file);
    static const UINT shotMessage = ::RegisterWindowMessageW(L"QuilvernProbePreviewShot");
    if (::SendMessageW(program.MainWindow(), shotMessage, 0, 0) != 1 ||
        !qvtest::WaitFor([&] { return ::GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES; }, 30000) ||
        !shot.picture.Read(file))
        return false;
    const qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* preview = report.Find(L"preview", L"shown", L"1");
    CRect paper;
    if (!preview || swscanf(preview->Get(L"paper").GetString(), L"%ld,%ld,%ld,%ld", &paper.left, &paper.top,
                            &paper.right, &paper.bottom) != 4 || paper.IsRectEmpty())
        return false;
    shot.zoom = _wtoi(preview->Get(L"zoom"));
    shot.picture.SetPage(paper);
    return true;
}

// The default printer of the prefix in landscape, stored as the program's printer.
bool StoreLandscapePrinter()
{
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgW(&dialog) || !dialog.hDevMode || !dialog.hDevNames)
        return false;
    CGlobalHandle mode(dialog.hDevMode);
    CGlobalHandle names(dialog.hDevNames);
    auto* devMode = static_cast<DEVMODEW*>(::GlobalLock(mode.Get()));
    if (!devMode)
        return false;
    devMode->dmFields |= DM_ORIENTATION;
    devMode->dmOrientation = DMORIENT_LANDSCAPE;
    ::GlobalUnlock(mode.Get());
    const std::vector<BYTE> bytes = PrinterSettingsFileBytes(mode.Get(), names.Get());
    return qvtest::WriteBytes(GetPrinterSettingsPath(GetAppDataFolderOfUser(nullptr)),
                              std::string(bytes.begin(), bytes.end()));
}

// "00 01 02 ..." bytes with control characters: the program opens the file as binary.
std::string BinaryBytes(size_t count)
{
    std::string data;
    for (size_t i = 0; i < count; ++i)
        data += static_cast<char>(i % 251);
    return data;
}

TEST_F(RealPrinterTest, PreviewShowsThePageAsItPrintsAtEveryZoom)
{
    struct Case
    {
        const wchar_t* file;
        std::string content;
        DWORD options;
        bool landscape;
    };
    const Case cases[] = {
        {L"report.txt", AccentedLines(150), 0x4 | 0x100, false},
        {L"data.bin", BinaryBytes(4000), 0x4, false},
        // Two pages on each landscape sheet.
        {L"wide.txt", AccentedLines(150), 0x4 | 0x100 | 0x2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CStringA(c.file).GetString());
        ClearOutput();
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\PrintSettings", 0,
                                                   nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
        ::RegSetValueExW(key, L"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.options), sizeof(c.options));
        ::RegCloseKey(key);
        ::DeleteFileW(GetPrinterSettingsPath(GetAppDataFolderOfUser(nullptr)));
        if (c.landscape)
        {
            ASSERT_TRUE(StoreLandscapePrinter());
        }
        ASSERT_TRUE(qvtest::WriteBytes(m_dir / c.file, c.content));
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(CString(L"\"") + c.file + L"\"", m_dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);

        // The preview at the whole page, at 1:1 and at 4:1, each with the pages' contents.
        ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        ASSERT_TRUE(WaitForPreview(program, L"shown", L"1"));
        std::vector<PreviewShot> shots;
        int reached = 0;
        for (int zoom : {0, 2, 5})
        {
            for (; reached < zoom; ++reached)
                ::PostMessageW(main, WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
            ASSERT_TRUE(WaitForPreview(program, L"zoom", std::to_wstring(zoom).c_str()));
            ASSERT_TRUE(WaitForPreview(program, L"pending", L"0"));
            shots.emplace_back();
            ASSERT_TRUE(TakePreviewShot(program, shots.back()));
            ASSERT_EQ(zoom, shots.back().zoom);
        }
        ::PostMessageW(main, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        ASSERT_TRUE(WaitForPreview(program, L"shown", L"0"));

        // The same page on paper.
        ::PostMessageW(main, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        CString printed = WaitForPrintedText();
        ASSERT_FALSE(printed.IsEmpty());
        printed = printed.Left(printed.GetLength() - 4) + L".pgm";
        qvtest::PagePicture paper;
        ASSERT_TRUE(paper.Read(printed));
        EXPECT_EQ(c.landscape, paper.Width() > paper.Height()) << "the paper's orientation";

        for (const PreviewShot& shot : shots)
            EXPECT_TRUE(qvtest::ShowsLikePaper(shot.picture, paper)) << "zoom " << shot.zoom;
        program.Close();
        EXPECT_EQ(0, program.WaitForExit());
    }
}
}
