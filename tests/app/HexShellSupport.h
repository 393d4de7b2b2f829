// Fixture of the binary documents' tests on the program's real templates: binary files opened
// in hidden frames, their views, the size question of New Binary File answered, and counts of
// the temporary copies the switches and the mail leave in the temporary folder.
#pragma once

#include "AppTestSupport.h"

#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"

#include <string>

namespace apptest
{
class HexShellTest : public ShellTest
{
protected:
    // A file of those bytes opened in the hexadecimal editor.
    CHexEditDoc* OpenBinary(const wchar_t* name, const std::string& bytes);
    CHexEditDoc* OpenBinaryPath(const CString& path);
    static CHexEditView* ViewOf(CDocument* doc);
    // Runs New Binary File (33259) with the size question answered by text (nullptr:
    // cancelled); the new document or nullptr.
    CHexEditDoc* NewBinary(const wchar_t* answer);
    void SendCommand(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    // The buffer's data, read through its window.
    static std::string DataOf(CHexEditDoc* doc);
    // Files whose names start with prefix in folder (by default the system's temporary folder,
    // which other test programs share: counts there are only compared before and after).
    static int CountTempFiles(const wchar_t* prefix, CString folder = CString());
    void SetHexSetting(const wchar_t* name, DWORD value);
};

// n bytes that look binary (a zero every so often) and tell their offsets apart.
std::string BinaryBytes(size_t n);
}
