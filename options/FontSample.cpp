/*
 * Keeps one chosen font and shows it on a sample label. Show turns the current LOGFONTW into a GDI
 * font that this object, not the label, owns. Choosing only changes the stored description, so the
 * label keeps its old look until Show runs again.
 */
#include "options/FontSample.h"

#include "framework/dialogs/CommonDialogs.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/Wnd.h"

namespace
{
CFontSample::Chooser& TestChooser()
{
    static CFontSample::Chooser chooser;
    return chooser;
}
}

LOGFONTW ReadFontValue(const SSetting& setting, const CRegKeyEx& key, const LOGFONTW& fallback)
{
    LOGFONTW font{};
    if (ReadSettingBytes(setting, key, &font) != static_cast<int>(sizeof(font)))
        return fallback;
    // A face name that fills the field has no terminator: it keeps 31 characters.
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return font;
}

void CFontSample::SetChooser(Chooser chooser)
{
    TestChooser() = std::move(chooser);
}

CString CFontSample::Describe(const LOGFONTW& font, int dpiY)
{
    CString text;
    // MulDiv rounds to the nearest whole number: a height of -13 at 96 dpi gives -9.75, so -10,
    // and the text says 10.
    text.Format(L"%s, %d", font.lfFaceName, -::MulDiv(font.lfHeight, 72, dpiY > 0 ? dpiY : 96));
    return text;
}

void CFontSample::Show(CWnd* label)
{
    if (!label || !label->m_hWnd)
        return;
    const CClientDCHandle dc(label->m_hWnd);
    const int dpiY = dc.Get() ? ::GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
    // The label lets go of the old font before it is deleted.
    CFont font;
    font.CreateFontIndirect(&m_font);
    label->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
    m_labelFont.DeleteObject();
    // Moves the handle out of the local CFont, whose destructor would otherwise delete the font
    // the label now draws with.
    m_labelFont.Attach(font.Detach());
    label->SetWindowText(Describe(m_font, dpiY));
    label->Invalidate();
}

BOOL CFontSample::Choose(CWnd* parent)
{
    // The dialog edits a copy, so cancelling leaves m_font as it was.
    LOGFONTW font = m_font;
    BOOL chosen = FALSE;
    if (TestChooser())
    {
        chosen = TestChooser()(font, kDialogFlags);
    }
    else
    {
        CFontDialog dialog(&font, kDialogFlags, nullptr, parent);
        chosen = dialog.DoModal() == IDOK;
        if (chosen)
            dialog.GetCurrentFont(&font);
    }
    if (chosen)
        m_font = font;
    return chosen;
}
