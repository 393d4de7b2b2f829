/*
 * Gives the templates code a closed setting to run in: settings go to a registry key of the test's
 * own, questions are answered from data the test set beforehand, and keys are sent straight to the
 * focused window. The application object must exist before settings are used, and the host serves
 * the code under test from its constructor to its destructor. As a modal dialog blocks its caller,
 * a test arms a timer first; the timer finds the window by its caption from inside the modal loop
 * and acts on it.
 */
#include "TemplatesTestSupport.h"

#include "core/RegKeyEx.h"
#include "templates/TemplateVarsDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace tpltest
{
namespace
{
struct SFind
{
    LPCWSTR caption;
    HWND found;
};

// Returning TRUE goes on to the next window; FALSE ends the enumeration at the first match. A
// title is read up to 255 characters, so a longer caption would never match.
BOOL CALLBACK FindProc(HWND hwnd, LPARAM lParam) noexcept
{
    auto* find = reinterpret_cast<SFind*>(lParam);
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    if (!::IsWindowVisible(hwnd) || lstrcmpW(text, find->caption) != 0)
        return TRUE;
    find->found = hwnd;
    return FALSE;
}
}

TestApp::TestApp()
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run side by side apart, the counter the objects
    // within one: the second in process 1200 uses templates-1200-2. The key is deleted first, in
    // case a run with the same id ended without its destructor.
    m_settingsKey.Format(L"Software\\QuilvernTests\\templates-%lu-%d", ::GetCurrentProcessId(), ++counter);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
    SetSettingsKey(m_settingsKey);
    ::InitCommonControls();
}

TestApp::~TestApp()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
}

int TestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    // No box is shown, since it would halt the run until someone closed it.
    prompts.push_back(lpszPrompt);
    return IDOK;
}

TestHost::TestHost(const CString& templatesFolder) : folder(templatesFolder)
{
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 5;
    // Counted from Sunday as 0, so 2 is Tuesday, the weekday of 5 March 2024. Nothing derives it
    // from the date, so both must be changed together.
    now.wDayOfWeek = 2;
    now.wHour = 14;
    now.wMinute = 7;
    now.wSecond = 9;
    CTemplatesHost::Install(this);
}

TestHost::~TestHost()
{
    // The host is installed by address, so it has to be taken out before the object ends.
    CTemplatesHost::Install(nullptr);
}

INT_PTR TestHost::AskTemplateVariables(const CTemplateFile* file, const CString& templateName,
                                       const std::vector<CString>& declarations, std::vector<CString>& values)
{
    if (!askVariables)
        return CTemplatesHost::AskTemplateVariables(file, templateName, declarations, values);
    // Recorded only when the test answers; with the real dialog the list stays as it is.
    askedVariables.push_back(declarations);
    // One empty value for each declaration, so that the function can assign by index.
    values.assign(declarations.size(), CString());
    return askVariables(declarations, values);
}

BOOL TestHost::AskOpenTemplateFiles(const CString&, std::vector<CString>& paths)
{
    paths = openPaths;
    return !paths.empty();
}

BOOL TestHost::AskNewTemplateFile(CString& path)
{
    path = newPath;
    return !path.IsEmpty();
}

BOOL TestHost::AskSaveTemplateFileAs(CString& path)
{
    path = saveAsPath;
    return !path.IsEmpty();
}

int TestHost::ShowMessage(const CString& text, UINT)
{
    messages.push_back(text);
    // With answers holding just IDNO, the first box gets IDNO and the second IDYES.
    if (answers.empty())
        return IDYES;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

BOOL TestHost::AskText(const CString&, CString& text)
{
    text = typedText;
    return !text.IsEmpty();
}

BOOL TestHost::EditFileProperties(STemplateFileProperties& properties, BOOL)
{
    return editProperties ? editProperties(properties) : FALSE;
}

namespace
{
CString FilesKey(const TestApp& app)
{
    return app.SettingsKey() + L"\\CodeTemplates\\Files";
}
}

void ListTemplateFiles(const TestApp& app, std::initializer_list<CString> paths)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, FilesKey(app));
    // The old key was deleted first: a shorter list would otherwise leave higher numbers of the
    // earlier one behind.
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, FilesKey(app)));
    int n = 0;
    for (const CString& path : paths)
    {
        CString name;
        name.Format(L"Template%d", n++);
        EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(name, path));
    }
}

std::vector<CString> ListedTemplateFiles(const TestApp& app)
{
    std::vector<CString> paths;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, FilesKey(app), KEY_READ) != ERROR_SUCCESS)
        return paths;
    for (int n = 0;; ++n)
    {
        CString name, value;
        name.Format(L"Template%d", n);
        // The first number not found ends the list, so entries after a gap are not returned.
        if (key.QueryString(name, value) != ERROR_SUCCESS)
            return paths;
        paths.push_back(value);
    }
}

std::string Bom(const std::string& utf8)
{
    return "\xEF\xBB\xBF" + utf8;
}

void WriteFile(const CString& path, const std::string& utf8)
{
    qvtest::WriteBytes(path, utf8);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

HWND FindDialog(LPCWSTR caption)
{
    SFind find{caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindProc, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

void WhenShown(LPCWSTR caption, std::function<void(HWND)> act, int tries)
{
    // Copied, because the timer runs after this call has returned and the caller's text may be
    // gone by then.
    const CString text = caption;
    After(30, [text, act, tries] {
        if (HWND dialog = FindDialog(text))
            act(dialog);
        else if (tries > 0)
            WhenShown(text, act, tries - 1);
    });
}

void PressKey(UINT vk)
{
    // Delivered at once to the window with the focus, the character of Enter after the key
    // to the same window, as the message loop's translation would.
    HWND focus = ::GetFocus();
    ::SendMessageW(focus, WM_KEYDOWN, vk, 1);
    // The key may have closed the dialog and destroyed the window, so the handle is checked again
    // before each further message.
    if (vk == VK_RETURN && ::IsWindow(focus))
        ::SendMessageW(focus, WM_CHAR, L'\r', 1);
    if (::IsWindow(focus))
        ::SendMessageW(focus, WM_KEYUP, vk, 0xC0000001);
}

void TypeText(const wchar_t* text)
{
    // The focus is read anew for every character, so if one of them moves it, the next follows.
    for (; *text; ++text)
        ::SendMessageW(::GetFocus(), WM_CHAR, *text, 1);
}
}
