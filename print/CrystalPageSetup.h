// The page setup sheet of a view's print engine (File > Page Setup): Layout (the page
// lengths, the printer, a small picture of the page), Content (fonts and options), Header
// Text and Footer Text (the two lines of each band, edited as three aligned parts with their
// fonts). The pages edit the sheet's own copies of the engine and its printer; the engine
// takes them back only on OK (CCrystalPageInfo::PageSetup). Every push button is a themed
// one; Help (the command or F1) opens the program's help at the active page. User-interface
// thread only; a length that does not parse keeps the sheet open on its field with a message.
#pragma once

#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/controls/Controls.h"
#include "print/HeaderFooterLine.h"
#include "print/PrintSettings.h"
#include "print/PrinterSettings.h"

#include <memory>

class CCrystalPageInfo;
class CDataExchange;

// An edit field of a length: it takes only Backspace and the characters a length is written
// with (digits, blank, ".", ",", c, m, i, n, p, t and the double quote, any case).
class CMarginEdit : public CEdit
{
    DECLARE_MESSAGE_MAP()
public:
    static bool IsAccepted(UINT ch);

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

// The page picture: its parent page draws it whenever it paints.
class CCrystalPagePreview : public CStatic
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CCrystalPageSetup;

// What every page of the sheet shares: the sheet's engine copy and printer.
class CCrystalPageSetupPage : public CLocPropertyPage
{
    DECLARE_MESSAGE_MAP()
public:
    using CLocPropertyPage::CLocPropertyPage;
    CCrystalPageInfo* m_pInfo = nullptr;
    CPrinterSettings* m_pPrinter = nullptr;
    CCrystalPageSetup* m_pSheet = nullptr;

    // The help context of the page: its template's resource help id.
    DWORD GetHelpContext() const;

protected:
    // A message through the engine that opened the sheet.
    int Say(UINT idPrompt);
    // The sheet's help command reaches the active page: it opens the program's help there.
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    // Themes a push button of the page, with picture n of the shared strip (-1: none).
    static void SetUpButton(CXButton& button, CWnd* page, int id, int picture = -1);
};

class CCrystalPageLayout : public CCrystalPageSetupPage
{
    DECLARE_MESSAGE_MAP()
public:
    CCrystalPageLayout();
    BOOL m_bDefaultPrinter = FALSE;
    // The paper of the application's printer in twips (12240 x 15840 without one).
    CSize m_paper{12240, 15840};

    // Draws the page picture into r (screen pixels): the paper with its fold and shadow, and
    // grey lines over its text area (the paper less the four typed margins).
    void DrawPreview(CDC& dc, const CRect& r);
    // The paper and its text area in r for the paper size and margins in twips.
    static void PreviewAreas(const CRect& r, CSize paper, const CRect& marginsTwips, CRect& sheet, CRect& text);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPrinter();
    void OnMarginChanged();

    CMarginEdit m_edits[9];
    CCrystalPagePreview m_picture;
    CXButton m_printerButton;
};

class CCrystalPageContents : public CCrystalPageSetupPage
{
    DECLARE_MESSAGE_MAP()
public:
    CCrystalPageContents();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFont(UINT id);

    CXButton m_fontButtons[2];
};

class CCrystalPageHeadFoot : public CCrystalPageSetupPage
{
    DECLARE_MESSAGE_MAP()
public:
    // The two lines the page edits (taken from the engine's header or footer lines).
    CString m_line[2];
    // The shown line: 0 or 1.
    int m_shownLine = 0;
    SHeaderFooterParts m_parts;

    // Both lines back to their defaults; the shown line shows them.
    virtual void ResetLines() = 0;
    // The shown line into the three parts and back.
    void LoadShownLine();
    void StoreShownLine();
    // Inserts a code of a menu item at the selection of a field.
    static LPCWSTR CodeOfCommand(UINT id);

protected:
    CCrystalPageHeadFoot(DWORD disableBit, DWORD separatorBit);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLine(UINT id);
    void OnDefaults();
    void OnCodes(UINT id);
    void OnFontLeft();
    void OnFontCentre();
    void OnFontRight();
    void OnTimeSource(UINT id);
    void ShowCodes(int popup, int button, int field);

    DWORD m_disableBit;
    DWORD m_separatorBit;
    // Defaults, the five code menus and the three part fonts.
    CXButton m_buttons[9];
};

class CCrystalPageHeader : public CCrystalPageHeadFoot
{
public:
    CCrystalPageHeader();
    void ResetLines() override;
};

class CCrystalPageFooter : public CCrystalPageHeadFoot
{
public:
    CCrystalPageFooter();
    void ResetLines() override;
    BOOL Localize() override;
};

// Chooses a part's font in the font dialog; FALSE when cancelled.
BOOL ChoosePartFont(HeaderFooterPart& part, CWnd* owner);

// The Help command (also F1) of the sheet.
constexpr UINT kPageSetupHelpCommand = 57670;

class CCrystalPageSetup : public CLocPropertySheet
{
    DECLARE_MESSAGE_MAP()
public:
    // Pages on copies of owner and its printer.
    explicit CCrystalPageSetup(CCrystalPageInfo& owner, CWnd* parent);
    ~CCrystalPageSetup() override;

    CCrystalPageInfo& m_owner;
    std::unique_ptr<CCrystalPageInfo> m_info;
    CPrinterSettings m_printer;
    CCrystalPageLayout m_layout;
    CCrystalPageContents m_contents;
    CCrystalPageHeader m_header;
    CCrystalPageFooter m_footer;

    // The pages' header and footer lines into settings.
    void TakeLines(SPrintSettings& settings) const;

    BOOL OnInitDialog() override;

    CXButton m_okButton;
    CXButton m_cancelButton;

protected:
    // Help goes to the active page, which knows what it is about.
    void OnHelp();
    LRESULT OnHelpKey(WPARAM, LPARAM);
};
