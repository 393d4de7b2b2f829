// CPPMessageBoxTemplate: one HTML message box, built on an empty in-memory dialog template.
// It creates and places the buttons, the check box and its label by code and paints the three
// HTML areas (header, message, folding more-information area) over a background rendered
// once. One object per call, on the caller's stack (RunPPMessageBox); it owns its font, its
// background picture and its drawers. The box never outgrows the work area of its monitor:
// the HTML areas are clipped, the buttons and the check box stay inside. User-interface thread.
#pragma once

#include "framework/base/Handle.h"
#include "htmltext/PPHtmlDrawer.h"
#include "htmltext/PPMessageBox.h"

#include <utility>
#include <vector>

class CPPMessageBoxTemplate
{
public:
    explicit CPPMessageBoxTemplate(const PPMessageBoxParams& params);
    virtual ~CPPMessageBoxTemplate();
    CPPMessageBoxTemplate(const CPPMessageBoxTemplate&) = delete;
    CPPMessageBoxTemplate& operator=(const CPPMessageBoxTemplate&) = delete;

    // The dialog's result: the id of the button that ended it, -1 when the system could not
    // make the dialog, 2 when the template's memory could not be had.
    int DoModal();
    // Whether the check box was ticked when the box ended.
    BOOL IsChecked() const { return m_checked; }

private:
    static INT_PTR CALLBACK PPMessageBoxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog();
    SIZE CreateControls();
    void DestroyControls();
    void PlaceControls();
    void OnTimer();
    void OnCommand(int id);
    void ToggleMoreInfo();
    void Paint(HDC hdc);
    void BuildBackground(HDC reference, const CRect& picture);
    void DrawSeparator(HDC hdc, const CRect& rect, int style, const CString& title, int alignment);
    CString GetButtonText(DWORD id) const;
    CString LoadText(LPCWSTR textOrId) const;
    HWND CreateButton(int id, const CString& text, DWORD style);
    void EnableClose(BOOL enable);
    int DefaultButtonId() const;
    // The areas' tops: header, message, controls, more information (client coordinates).
    int MessageTop() const { return m_headerHeight; }
    int ControlsTop() const { return m_headerHeight + m_messageHeight; }

    PPMessageBoxParams m_params;
    HWND m_hwnd = nullptr;
    std::vector<std::pair<int, HWND>> m_buttons;
    HWND m_checkBox = nullptr;
    HWND m_checkLabel = nullptr;
    BOOL m_checked = FALSE;
    CGdiHandle m_font;
    HICON m_icon = nullptr;

    int m_gap = 5;
    int m_margin = 14;
    int m_checkIndent = 10;
    int m_checkSize = 14;
    int m_buttonSpacing = 11;
    int m_verticalSpacing = 11;

    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_headerHeight = 0;
    int m_messageHeight = 0;
    int m_controlsHeight = 0;
    int m_moreHeight = 0;
    int m_width = 0;

    int m_defaultIndex = 0;
    CString m_defaultText;
    CString m_caption;
    CString m_countdownFormat;
    CString m_headerText;
    CString m_messageText;
    CString m_moreText;
    CString m_headerTitle;
    CString m_controlsTitle;
    CString m_moreTitle;
    CString m_moreButtonText;
    CString m_lessButtonText;
    BOOL m_cancelAllowed = FALSE;
    BOOL m_unfolded = FALSE;
    int m_counter = 0;

    CPPHtmlDrawer m_headerDrawer;
    CPPHtmlDrawer m_messageDrawer;
    CPPHtmlDrawer m_moreDrawer;
    CGdiHandle m_background;
    CSize m_backgroundSize;
};
