#include "KitTestSupport.h"

#include "kit/CommandBars.h"

#include <atomic>

namespace kittest
{
namespace
{
const char kGerman[] =
    "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
    "[STRINGTABLE]\r\nID57603=Speichert das Dokument\\nSpeichern\r\nID31221=Sucht weiter\\nWeitersuchen\r\n"
    "ID35100=Strg\r\n"
    "[MENU]\r\nPID57600=&Datei\r\nID57603=&Speichern\\tStrg+S\r\nPID31206=&Bearbeiten\r\nID31203=&Ausschneiden\r\n";
}

KitTestApp::KitTestApp()
{
    static std::atomic<int> counter{0};
    m_settingsKey.Format(L"Software\\QuilvernTests\\kit-%lu-%d", ::GetCurrentProcessId(), ++counter);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
    SetSettingsKey(m_settingsKey);
    ::InitCommonControls();
    ::CreateDirectoryW(m_dir / L"lang", nullptr);
    qvtest::WriteBytes(m_dir / L"lang\\German.lng", kGerman);
    SetLanguageFolder(m_dir / L"lang", L"*.lng");
}

KitTestApp::~KitTestApp()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
}

int KitTestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    prompts.push_back(lpszPrompt);
    return IDOK;
}

void IdleUpdate(CWnd* pWnd)
{
    pWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PostKeys(CWnd* pWnd, std::initializer_list<UINT> keys)
{
    for (UINT key : keys)
        pWnd->PostMessage(WM_KEYDOWN, key, 0);
}

void PostChar(CWnd* pWnd, wchar_t ch)
{
    pWnd->PostMessage(WM_CHAR, ch, 0);
}

void KitShellTest::SetUp()
{
    kitshell::Events().clear();
    app = std::make_unique<KitTestApp>();
    KitShellAddTemplate(*app);
    MakeFrame();
}

void KitShellTest::TearDown()
{
    DestroyFrame();
    app.reset();
    kitshell::Events().clear();
}

void KitShellTest::MakeFrame()
{
    frame = KitShellCreateFrame(*app, app->StateFile());
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 900, 600);
    frame->ShowWindow(SW_SHOW);
    app->OnFileNew();
    Pump();
    frame->RecalcLayout();
}

void KitShellTest::DestroyFrame()
{
    if (frame)
        ShellDestroyMainFrame(*app, frame);
    frame = nullptr;
}

CKitShellView* KitShellTest::ActiveView() const
{
    return dynamic_cast<CKitShellView*>(frame->GetActiveView());
}

CRect KitShellTest::RectInFrame(HWND hWnd) const
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    frame->ScreenToClient(&rect);
    return rect;
}
}
