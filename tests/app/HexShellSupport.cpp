/*
 * Gives tests binary documents, made from bytes written to a file or by the New Binary File
 * command, and reads their data back. A failed open is recorded as a test failure but still
 * returns nullptr, so callers must check the pointer, above all before DataOf, which dereferences
 * it.
 */
#include "HexShellSupport.h"

#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "framework/docview/DocTemplate.h"
#include "framework/base/FileFind.h"
#include "res/resource.h"

namespace apptest
{
std::string BinaryBytes(size_t n)
{
    std::string bytes(n, '\0');
    // Offsets 0, 7 and 14 hold zero and offset 8 holds 'I'; the pattern repeats every 182 bytes,
    // the least common multiple of 7 and 26.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = i % 7 == 0 ? '\0' : static_cast<char>('A' + i % 26);
    return bytes;
}

CHexEditDoc* HexShellTest::OpenBinaryPath(const CString& path)
{
    auto* doc = dynamic_cast<CHexEditDoc*>(app.OpenDocumentFileAsBinary(path));
    EXPECT_NE(nullptr, doc) << CStringA(path).GetString();
    return doc;
}

CHexEditDoc* HexShellTest::OpenBinary(const wchar_t* name, const std::string& bytes)
{
    return OpenBinaryPath(MakeFile(name, bytes));
}

CHexEditView* HexShellTest::ViewOf(CDocument* doc)
{
    return doc && !doc->GetViews().empty() ? dynamic_cast<CHexEditView*>(doc->GetViews().front()) : nullptr;
}

CHexEditDoc* HexShellTest::NewBinary(const wchar_t* answer)
{
    const std::vector<CDocument*> before = DocumentsOf(app.m_pHexDocTemplate);
    const CString text = answer ? answer : L"";
    const BOOL cancel = answer == nullptr;
    // The answer must be arranged before the command is sent, since SendMessage returns only once
    // the command has been handled.
    WhenDialogShows(AfxGetAppName(), [text, cancel](HWND dialog) {
        if (cancel)
        {
            ClickButton(dialog, IDCANCEL);
            return;
        }
        ::SetDlgItemTextW(dialog, IDC_INPUT_VALUE, text);
        ClickButton(dialog, IDOK);
    });
    SendCommand(ID_FILE_NEW_BINARY);
    // The new document is the one absent from the earlier snapshot; after a cancel there is none.
    for (CDocument* doc : DocumentsOf(app.m_pHexDocTemplate))
        if (std::find(before.begin(), before.end(), doc) == before.end())
            return dynamic_cast<CHexEditDoc*>(doc);
    return nullptr;
}

std::string HexShellTest::DataOf(CHexEditDoc* doc)
{
    CBinaryBuffer* buffer = doc->GetBuffer();
    std::string data;
    for (UINT offset = 0; offset < buffer->GetLength();)
    {
        UINT count = buffer->GetLength() - offset;
        const BYTE* bytes = buffer->GetData(offset, count);
        // Without this stop a read that yields nothing would loop forever; the data comes back
        // short instead.
        if (!bytes || !count)
            break;
        data.append(reinterpret_cast<const char*>(bytes), count);
        offset += count;
    }
    return data;
}

int HexShellTest::CountTempFiles(const wchar_t* prefix, CString folder)
{
    if (folder.IsEmpty())
        folder = GetTempFolder();
    AddBackslash(folder);
    int n = 0;
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileW(folder + prefix + L"*", &data));
    // FindFirstFileW has already delivered the first match, so counting precedes the next search;
    // matching directories count too.
    if (find)
        do
            ++n;
        while (::FindNextFileW(find.Get(), &data));
    return n;
}

void HexShellTest::SetHexSetting(const wchar_t* name, DWORD value)
{
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\HexEdit", name, value));
}
}
