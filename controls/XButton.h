// CXButton: the push button of the program's dialogs: the kit's button (CXTButton) whose
// look follows the user's button-theme setting and which can show a picture of the shared
// strip of button pictures (bitmap 159). The same two services are offered as static
// helpers for kit buttons that are not CXButton objects (the kit's own dialogs).
//
// The setting "ButtonTheme" (the settings key itself, default 1) is read once per button,
// at construction: 0 the kit's standard look, 1 its Office 2003 look, 2 the standard look
// drawn with the system's visual style; other values leave the kit button as it was.
// The shared pictures are one CDpiImageListPair made on first use and kept until the
// program ends (FreeSharedPictures); the icons handed out belong to it, buttons never
// destroy them. User-interface thread only; nothing throws.
#pragma once

#include "kit/Button.h"

class CDpiImageListPair;

class CXButton : public CXTButton
{
    DECLARE_DYNCREATE(CXButton)
    DECLARE_MESSAGE_MAP()
public:
    CXButton();
    ~CXButton() override;

    // The look of the setting value (the table above) on any kit button; repaints it.
    static void SetTheme(CXTButton* pButton, int nValue);
    void SetTheme(int nValue) { SetTheme(this, nValue); }
    // Reads "ButtonTheme" again and applies it to a kit button.
    static void ApplyThemeSetting(CXTButton* pButton);
    // The setting "ButtonTheme" (1 when missing).
    static int GetThemeSetting();

    // Picture n of the shared strip at the size for the button's display; FALSE when the
    // strip has no such picture (the button then shows none).
    BOOL SetIconByIndex(int nIndex);
    // Picture n of the shared strip for a window's display, its size in *pSize; NULL when
    // there is no such picture. Owned by the shared list.
    static HICON GetSharedIcon(int nIndex, CSize* pSize, CWnd* pWnd);

    // The shared pictures, made on first use; null only when the list cannot be made.
    static CDpiImageListPair* GetSharedPictures();
    // Whether the shared pictures exist yet.
    static BOOL HasSharedPictures();
    // Destroys the shared pictures (at the end of the program; tests start afresh with it).
    static void FreeSharedPictures();

    static const wchar_t kThemeEntry[]; // "ButtonTheme"

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
