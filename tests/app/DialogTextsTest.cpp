// Every text of every dialog of the program shows whole: each dialog resource of the built
// quilvern.exe is created hidden, and each static, push button, check box, radio button and
// group box it holds is measured at the font the dialog gives it. A one-line text must fit
// its control's width (less the box or the margins the control draws beside it); a static
// that may wrap must fit its height once wrapped at its width. The room the text takes must
// stay inside the dialog and clear of the other controls shown (a group box counts with its
// caption line only). Controls whose classes only the program registers are left out of the
// created dialog; they show no resource text. Prompts the program puts into the input dialog
// while it runs are held to its prompt's box the same way. Texts the program is bound to show word for
// word (messages and labels that users and language packs know) are checked as they stand.
#include "QuilvernProcess.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"
#include "res/CommandControlsRes.h"
#include "res/ConsoleRes.h"
#include "res/EditCommandsRes.h"
#include "res/FavoritesPaneRes.h"
#include "res/FtpRes.h"
#include "res/OptionsAppearanceRes.h"
#include "res/TemplatesRes.h"
#include "res/resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Narrow(const std::wstring& text)
{
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring ResourceName(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : std::wstring(name);
}

BOOL CALLBACK AddDialogName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(ResourceName(name));
    return TRUE;
}

LPCWSTR AsResourceName(const std::wstring& name)
{
    return (!name.empty() && iswdigit(name[0])) ? MAKEINTRESOURCEW(std::stoul(name)) : name.c_str();
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A copy of a dialog template that is created hidden and keeps going past controls of
// classes this process does not know.
std::vector<BYTE> HiddenCopy(const void* resource, DWORD size)
{
    std::vector<BYTE> copy(static_cast<const BYTE*>(resource), static_cast<const BYTE*>(resource) + size);
    const bool extended = size >= 4 && reinterpret_cast<const WORD*>(copy.data())[1] == 0xFFFF;
    const size_t styleAt = extended ? 12 : 0;
    DWORD style = 0;
    std::memcpy(&style, copy.data() + styleAt, sizeof(style));
    style = (style & ~WS_VISIBLE) | DS_NOFAILCREATE;
    std::memcpy(copy.data() + styleAt, &style, sizeof(style));
    return copy;
}

std::wstring ClassOf(HWND control)
{
    wchar_t name[64] = {};
    ::GetClassNameW(control, name, static_cast<int>(std::size(name)));
    return name;
}

std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What one control needs: the room its text takes, the room the control gives it, and where
// in the dialog the text shows (a group box's caption line only).
struct Fit
{
    bool measured = false;
    SIZE needs{};
    SIZE has{};
    RECT ink{};
};

enum class Align
{
    Left,
    Center,
    Right
};

RECT InkOf(HWND control, LONG textWidth, LONG textHeight, Align align, bool captionOnly)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    const LONG width = std::min<LONG>(textWidth, rect.right - rect.left);
    if (align == Align::Right)
        rect.left = rect.right - width;
    else if (align == Align::Center)
        rect.left += (rect.right - rect.left - width) / 2;
    rect.right = rect.left + width;
    if (captionOnly)
        rect.bottom = rect.top + textHeight;
    return rect;
}

Fit MeasureControl(HWND control)
{
    Fit fit;
    const std::wstring text = TextOf(control);
    if (text.empty())
        return fit;
    const std::wstring className = ClassOf(control);
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    ::GetClientRect(control, &client);
    UINT format = DT_CALCRECT | DT_EXPANDTABS;
    LONG reserved = 0; // room the control keeps for itself beside the text
    bool wraps = false;
    Align align = Align::Left;
    bool captionOnly = false;
    if (_wcsicmp(className.c_str(), L"Static") == 0)
    {
        const LONG kind = style & SS_TYPEMASK;
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE)
            return fit;
        if (style & SS_ELLIPSISMASK)
            return fit; // shortens itself on purpose
        wraps = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
        align = kind == SS_CENTER ? Align::Center : kind == SS_RIGHT ? Align::Right : Align::Left;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
    }
    else if (_wcsicmp(className.c_str(), L"Button") == 0)
    {
        const LONG kind = style & BS_TYPEMASK;
        switch (kind)
        {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            reserved = 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);
            align = Align::Center;
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            reserved = ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
            align = (style & BS_CENTER) == BS_CENTER ? Align::Center
                    : (style & BS_CENTER) == BS_RIGHT ? Align::Right
                                                      : Align::Left;
            break;
        case BS_GROUPBOX:
            reserved = 2 * 8;
            captionOnly = true;
            break;
        default:
            return fit; // drawn by its owner
        }
        wraps = (style & BS_MULTILINE) != 0;
    }
    else
        return fit;

    const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    CClientDCHandle dc(control);
    CSelectObject selection(dc.Get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    RECT needed{0, 0, client.right - reserved, 0};
    ::DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed,
                format | (wraps ? DT_WORDBREAK : DT_SINGLELINE));

    fit.measured = true;
    fit.needs = {needed.right - needed.left + reserved, wraps ? needed.bottom - needed.top : 0};
    fit.has = {client.right, wraps ? client.bottom : 0};
    fit.ink = InkOf(control, fit.needs.cx, needed.bottom - needed.top, align, captionOnly);
    return fit;
}

// The controls the dialog shows and the room each takes from the others: a group box only
// its caption line, as it holds the controls inside its frame.
struct Shown
{
    HWND control = nullptr;
    RECT area{};
};

std::vector<Shown> ShownControls(HWND dialog)
{
    std::vector<Shown> shown;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT))
    {
        const LONG style = ::GetWindowLongW(control, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        Shown item{control, {}};
        ::GetWindowRect(control, &item.area);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&item.area), 2);
        if (_wcsicmp(ClassOf(control).c_str(), L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX)
        {
            const Fit caption = MeasureControl(control);
            if (!caption.measured)
                continue;
            item.area = caption.ink;
        }
        if (!::IsRectEmpty(&item.area))
            shown.push_back(item);
    }
    return shown;
}

// The dialog resource created hidden under host; null when it cannot be.
CWindowHandle CreateHidden(HMODULE program, const std::wstring& name, HWND host)
{
    const HRSRC found = ::FindResourceW(program, AsResourceName(name), RT_DIALOG);
    if (!found)
        return CWindowHandle();
    const void* resource = ::LockResource(::LoadResource(program, found));
    std::vector<BYTE> copy = HiddenCopy(resource, ::SizeofResource(program, found));
    return CWindowHandle(::CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), host,
                                                      QuietDialogProc, 0));
}

CModuleHandle LoadProgram()
{
    return CModuleHandle(::LoadLibraryExW(qvtest::QuilvernProcess::ProgramPath(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// A hidden window that stands in for the frame: the parent of pages, the owner of the rest.
CWindowHandle MakeHiddenHost()
{
    return CWindowHandle(
        ::CreateWindowExW(0, L"Static", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr));
}
}

TEST(DialogTextsTest, EveryTextOfEveryDialogOfTheProgramFitsItsControl)
{
    const CModuleHandle program = LoadProgram();
    ASSERT_TRUE(program) << Narrow(qvtest::QuilvernProcess::ProgramPath().GetString());
    std::vector<std::wstring> dialogs;
    ::EnumResourceNamesW(program.Get(), RT_DIALOG, AddDialogName, reinterpret_cast<LONG_PTR>(&dialogs));
    EXPECT_GT(dialogs.size(), 40u);

    const CWindowHandle host = MakeHiddenHost();
    ASSERT_TRUE(host);
    std::vector<std::string> faults;
    size_t measured = 0;
    for (const std::wstring& name : dialogs)
    {
        const CWindowHandle dialog = CreateHidden(program.Get(), name, host.Get());
        if (!dialog)
        {
            faults.push_back("dialog " + Narrow(name) + " could not be created");
            continue;
        }
        const std::vector<Shown> shown = ShownControls(dialog.Get());
        RECT dialogArea{};
        ::GetClientRect(dialog.Get(), &dialogArea);
        for (const Shown& item : shown)
        {
            const Fit fit = MeasureControl(item.control);
            if (!fit.measured)
                continue;
            ++measured;
            const std::string what = "dialog " + Narrow(name) + " control " +
                                     std::to_string(::GetDlgCtrlID(item.control)) + " \"" +
                                     Narrow(TextOf(item.control)) + "\"";
            if (fit.needs.cx > fit.has.cx || fit.needs.cy > fit.has.cy)
            {
                std::ostringstream fault;
                fault << what << " needs " << fit.needs.cx << "x" << fit.needs.cy << " px, has " << fit.has.cx << "x"
                      << fit.has.cy;
                faults.push_back(fault.str());
            }
            RECT inside{};
            if (!::IntersectRect(&inside, &fit.ink, &dialogArea) || !::EqualRect(&inside, &fit.ink))
                faults.push_back(what + " runs past the edge of its dialog");
            for (const Shown& other : shown)
                if (other.control != item.control && ::IntersectRect(&inside, &fit.ink, &other.area))
                    faults.push_back(what + " is covered by control " +
                                     std::to_string(::GetDlgCtrlID(other.control)) + " \"" +
                                     Narrow(TextOf(other.control)) + "\"");
        }
    }
    EXPECT_GT(measured, 300u);
    std::ostringstream report;
    for (const std::string& fault : faults)
        report << fault << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report.str();
}

TEST(DialogTextsTest, EveryPromptOfTheInputDialogFitsItsBox)
{
    const CModuleHandle program = LoadProgram();
    ASSERT_TRUE(program);
    const CWindowHandle host = MakeHiddenHost();
    const CWindowHandle dialog = CreateHidden(program.Get(), std::to_wstring(IDD_INPUT_DIALOG), host.Get());
    ASSERT_TRUE(dialog);
    const HWND prompt = ::GetDlgItem(dialog.Get(), IDC_INPUT_PROMPT);
    ASSERT_TRUE(prompt);
    for (UINT id : {IDS_COLUMN_COPY_PROMPT, IDS_COLUMN_CUT_PROMPT, IDS_COLUMN_DELETE_PROMPT, IDS_COLUMN_FILL_PROMPT,
                    IDS_TOOL_ENTER_PARAMETERS, IDS_FTP_ENTER_PASSWORD, IDS_ENTER_NEW_NAME, IDS_ENTER_FOLDER_NAME,
                    IDS_TEMPLATE_PROMPT_TEXT, IDS_ENTER_FILE_TYPE, IDS_HEX_NEW_FILE_SIZE})
    {
        const wchar_t* text = nullptr;
        const int length = ::LoadStringW(program.Get(), id, reinterpret_cast<LPWSTR>(&text), 0);
        ASSERT_GT(length, 0) << "string " << id;
        ::SetWindowTextW(prompt, std::wstring(text, static_cast<size_t>(length)).c_str());
        const Fit fit = MeasureControl(prompt);
        ASSERT_TRUE(fit.measured);
        EXPECT_LE(fit.needs.cx, fit.has.cx) << "string " << id;
        EXPECT_LE(fit.needs.cy, fit.has.cy) << "string " << id;
    }
}

TEST(DialogTextsTest, ShowsTheTextsItIsBoundToWordForWord)
{
    const CModuleHandle program = LoadProgram();
    ASSERT_TRUE(program);
    struct StringCase
    {
        UINT id;
        const wchar_t* text;
    };
    for (const StringCase& item : {StringCase{IDS_TOOL_PANE_BUSY, L"A process it is running in Input/Output View %d. "
                                                                  L"Do you want to close this process?"}})
    {
        const wchar_t* text = nullptr;
        const int length = ::LoadStringW(program.Get(), item.id, reinterpret_cast<LPWSTR>(&text), 0);
        EXPECT_EQ(std::wstring(text ? text : L"", static_cast<size_t>(length)), item.text) << "string " << item.id;
    }

    struct LabelCase
    {
        UINT dialog;
        const wchar_t* text;
    };
    const CWindowHandle host = MakeHiddenHost();
    for (const LabelCase& item : {LabelCase{IDD_PAGE_APPEARANCE, L"Visual Theme:"},
                                  LabelCase{IDD_PAGE_APPEARANCE, L"Tabs Theme:"},
                                  LabelCase{IDD_PAGE_APPEARANCE, L"Panes Theme:"},
                                  LabelCase{IDD_PAGE_APPEARANCE, L"Buttons Theme:"}})
    {
        const CWindowHandle dialog = CreateHidden(program.Get(), std::to_wstring(item.dialog), host.Get());
        ASSERT_TRUE(dialog) << item.dialog;
        bool found = false;
        for (HWND control = ::GetWindow(dialog.Get(), GW_CHILD); control && !found;
             control = ::GetWindow(control, GW_HWNDNEXT))
            found = TextOf(control) == item.text;
        EXPECT_TRUE(found) << "dialog " << item.dialog << " lacks \"" << Narrow(item.text) << "\"";
    }
}
