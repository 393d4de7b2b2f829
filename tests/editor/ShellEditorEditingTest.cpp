// End to end through the test MDI shell's editor mode: a UTF-8 file with LF line ends is
// edited by keys and characters posted to the view and pumped through the shell's message
// loop (accelerators first, as in the program), the lines and the Edit menu's Undo item are
// read back after each step, and Ctrl+S writes the file, compared byte for byte.
#include "ShellEditorTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/win/Menu.h"
#include "res/resource.h"

#include <string>

namespace
{
class ShellEditingTest : public ShellEditorTest
{
protected:
    const wchar_t* FixturePath() const override { return path.GetString(); }
    void SetUp() override
    {
        // UTF-8 without byte-order mark, LF line ends, a final line end.
        path = scratch / L"edit.c";
        ASSERT_TRUE(qvtest::WriteBytes(path, "int main()\n{\n\treturn 0; // \xC3\xA9t\xC3\xA9\n}\n"));
        ShellEditorTest::SetUp();
    }

    // A character as the keyboard's translation delivers it.
    void Char(wchar_t c)
    {
        view->PostMessage(WM_CHAR, c, 1);
        Pump();
    }
    void Chars(const wchar_t* text)
    {
        for (; *text; ++text)
            Char(*text);
    }
    std::wstring Line(int line) const
    {
        const CCrystalTextBuffer* buffer = doc->GetTextBuffer();
        return std::wstring(buffer->GetLineText(line), static_cast<size_t>(buffer->GetLineLength(line)));
    }
    // The text of an item of the Edit menu once the menu has been opened.
    CString EditMenuItem(UINT id)
    {
        HMENU bar = ::GetMenu(frame->m_hWnd);
        HMENU edit = ::GetSubMenu(bar, 1);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        wchar_t text[128] = {};
        ::GetMenuStringW(edit, id, text, 128, MF_BYCOMMAND);
        return text;
    }
    bool EditMenuItemEnabled(UINT id)
    {
        HMENU edit = ::GetSubMenu(::GetMenu(frame->m_hWnd), 1);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        return !(::GetMenuState(edit, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }

    qvtest::ScratchDir scratch;
    CString path;
};
}

TEST_F(ShellEditingTest, KeysEditUndoRedoAndSaveTheFileAsItCame)
{
    ASSERT_EQ(4, view->GetLineCount());
    EXPECT_EQ(L"\treturn 0; // \x00E9t\x00E9", Line(2));
    EXPECT_EQ(CString(L"&Undo\tCtrl+Z"), EditMenuItem(ID_EDIT_UNDO));
    EXPECT_FALSE(EditMenuItemEnabled(ID_EDIT_UNDO));

    // Enter at the end of the indented line: the new line takes its tab.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_END);
    Key(VK_RETURN);
    ASSERT_EQ(5, view->GetLineCount());
    EXPECT_EQ(L"\t", Line(3));
    EXPECT_EQ(CPoint(1, 3), view->GetCaretTextPos());
    EXPECT_EQ(CString(L"&Undo <Autoindent>\tCtrl+Z"), EditMenuItem(ID_EDIT_UNDO));
    EXPECT_TRUE(EditMenuItemEnabled(ID_EDIT_UNDO));

    Chars(L"x++;");
    EXPECT_EQ(L"\tx++;", Line(3));
    EXPECT_EQ(CString(L"&Undo <Typing>\tCtrl+Z"), EditMenuItem(ID_EDIT_UNDO));

    // Tab at the start of the text (Home goes there first), then Backspace takes it back.
    Key(VK_HOME);
    Key(VK_TAB);
    EXPECT_EQ(L"\t\tx++;", Line(3));
    EXPECT_EQ(CPoint(2, 3), view->GetCaretTextPos());
    Key(VK_BACK);
    EXPECT_EQ(L"\tx++;", Line(3));
    EXPECT_EQ(CString(L"&Undo <Delete>\tCtrl+Z"), EditMenuItem(ID_EDIT_UNDO));

    // Delete takes the character after the caret.
    Key(VK_DELETE);
    EXPECT_EQ(L"\t++;", Line(3));

    // Ctrl+Z twice, Ctrl+Y once.
    Key('Z', false, true);
    EXPECT_EQ(L"\tx++;", Line(3));
    Key('Z', false, true);
    EXPECT_EQ(L"\t\tx++;", Line(3));
    EXPECT_EQ(CString(L"&Redo <Delete>\tCtrl+Y"), EditMenuItem(ID_EDIT_REDO));
    Key('Y', false, true);
    EXPECT_EQ(L"\tx++;", Line(3));
    EXPECT_TRUE(doc->IsModified());

    // Ctrl+S writes UTF-8 without a byte-order mark and keeps the LF line ends.
    Key('S', false, true);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ("int main()\n{\n\treturn 0; // \xC3\xA9t\xC3\xA9\n\tx++;\n}\n", qvtest::ReadBytes(path));
}
