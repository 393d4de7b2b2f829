/*
 * Provides the application object and the text readers shared by the localising tests. The
 * constructor writes a German and a French pack into a scratch folder before handing that folder
 * over, so a test can select either language at once.
 */
#include "LocTestSupport.h"

#include "SettingsTestIds.h"

#include <commctrl.h>

namespace loctest
{
namespace
{
const char kGermanPackText[] =
    "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\nHelpFile=Quilvern_de.chm\r\n"
    "[STRINGTABLE]\r\nID64932=Einstellungen\r\nID64933=Erste\r\nID64934=Name (de)\r\nID64935=Alter Tipp\r\n"
    "ID64936=Neuer Tipp\r\nID61712=Bitte eine ganze Zahl eingeben.\r\nID61714=Eine Zahl von %1 bis %2 eingeben.\r\n"
    "[DLG_64910]\r\nCAPTION=Titel\r\nID1615=Statischer Text\r\n"
    "[LOCNAMEDDIALOG]\r\nCAPTION=Benannt\r\nID1615=Benannter Text\r\n"
    "[DLG_64930]\r\nID1615=Erste Seite\r\n"
    "[DLG_64931]\r\nCAPTION=Zweite\r\nID1615=Seite zwei\r\n"
    "[MENU]\r\nPID57600=&Datei\r\nID64921=&Eintrag\r\n";

// Has fewer entries than the German pack on purpose of the lookups: it names no help file and
// lacks ID64935, but translates ID57345.
const char kFrenchPackText[] =
    "[INFO]\r\nLanguageID=1036\r\nLanguage=Francais\r\n"
    "[STRINGTABLE]\r\nID57345=Pret\r\nID64932=Parametres\r\nID64933=Premier\r\nID64934=Nom\r\nID64936=Nouvelle astuce\r\n"
    "[DLG_64910]\r\nCAPTION=Titre\r\nID1615=Texte statique\r\n"
    "[DLG_64930]\r\nID1615=Page un\r\n"
    "[DLG_64931]\r\nCAPTION=Deuxieme\r\nID1615=Page deux\r\n"
    "[MENU]\r\nPID57600=&Fichier\r\n";
}

LocTestApp::LocTestApp()
{
    ::InitCommonControls();
    ::CreateDirectoryW(m_dir / L"fr", nullptr);
    qvtest::WriteBytes(m_dir / L"German.lng", kGermanPackText);
    qvtest::WriteBytes(m_dir / L"fr\\French.lng", kFrenchPackText);
    SetLanguageFolder(m_dir.Path(), L"*.lng");
}

CString TextOf(HWND hwnd)
{
    // Zero-filled, so a missing window or control reads as an empty text. Longer texts are cut at
    // 255 characters.
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, _countof(text));
    return CString(text);
}

CString ItemTextOf(HWND hwnd, int controlId)
{
    return TextOf(::GetDlgItem(hwnd, controlId));
}
}
