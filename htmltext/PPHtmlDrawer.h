// CPPHtmlDrawer: measures and draws short rich texts written in the program's small HTML-like
// markup (colours, fonts, headings, alignment, tab stops, rules, pictures, strings of the
// string table, links and tables) with GDI. Tips, balloons and message boxes own one each.
//
// Use: PrepareOutput measures a text once (the measure pass) and keeps its layout;
// DrawPreparedOutput draws it into a rectangle any number of times (the draw pass), recording
// where its links lie. The owner forwards the mouse: OnSetCursor tracks the hovered link and
// asks the owner to repaint when it changes (the repaint callback, wParam the hovered link
// number, -2 for none); OnLButtonDown follows a link: a URL goes to OpenLinkUrl
// (HtmlUrlOpener.h: web and mail addresses only), a message link to the hyperlink callback
// (wParam a pointer to its text, valid during the call). OnTimer advances animated pictures.
//
// Pictures: "idres" names a resource of the program, "file" a local file (a network path is
// ignored), "iddll" a resource of a module named by "srcdll" that must be a plain file name in
// the program's folder and is only ever mapped as data, "handle" a bitmap or icon the owner
// registered for its text with AddImageHandle (any other handle takes no room).
//
// Bounds: HtmlBounds (PPHtmlTypes.h) holds any markup to a bounded size, depth and time.
// Ownership: the drawer owns its fonts (cached, see HtmlFontCache.h), its layout records and
// its CPPDrawManager; the device contexts and registered handles stay the owner's. Threads: the
// owner's user-interface thread only; callbacks are sent synchronously. Failures: none
// reported; what cannot be read or loaded is skipped and takes no room.
#pragma once

#include "core/PPDrawManager.h"
#include "htmltext/HtmlFontCache.h"
#include "htmltext/PPHtmlTypes.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CPPHtmlDrawer
{
public:
    CPPHtmlDrawer();
    virtual ~CPPHtmlDrawer();
    CPPHtmlDrawer(const CPPHtmlDrawer&) = delete;
    CPPHtmlDrawer& operator=(const CPPHtmlDrawer&) = delete;

    // --- owners
    void SetCallbackRepaint(HWND window, UINT message, LPARAM lParam);
    void SetCallbackHyperlink(HWND window, UINT message, LPARAM lParam);
    CPPDrawManager* GetDrawManager() { return &m_drawManager; }
    // Line number line (from 0) of the string id's text through the language pack, cut at
    // line feeds; empty when there is no such line (or for id 0).
    CString GetStringFromResource(UINT id, int line) const;
    // The measure pass: the size the text needs (0 x 0 for a text that shows nothing).
    void PrepareOutput(HDC hdc, const CString& text, LPSIZE size);
    void PrepareOutput(HDC hdc, LPCWSTR text, LPSIZE size) { PrepareOutput(hdc, CString(text), size); }
    // The draw pass of the prepared text into the rectangle.
    void DrawPreparedOutput(HDC hdc, LPCRECT rect);
    // Hover tracking; TRUE when it set the link cursor. Points are in the drawing's coordinates.
    BOOL OnSetCursor(POINT point);
    void OnLButtonDown(POINT point);
    // TRUE when an animated picture changed its frame and the owner must draw again.
    BOOL OnTimer();

    // A bitmap or icon the owner's text may draw with "handle="; the owner keeps it alive
    // while the text is shown and removes it (or clears all) when it goes.
    void AddImageHandle(HANDLE handle) { m_imageHandles.insert(reinterpret_cast<UINT_PTR>(handle)); }
    void RemoveImageHandle(HANDLE handle) { m_imageHandles.erase(reinterpret_cast<UINT_PTR>(handle)); }
    void ClearImageHandles() { m_imageHandles.clear(); }

    // --- what the last passes found (the probe, tests)
    // With the log on, every draw pass records each piece it places.
    void EnableDrawLog(bool enable) { m_bDrawLog = enable; }
    const std::vector<PPHtmlDrawLogEntry>& GetDrawLog() const { return m_drawLog; }
    const std::vector<PPHtmlLink>& GetLinks() const { return m_links; }
    const std::vector<PPHtmlLine>& GetLines() const { return m_lines; }
    const std::vector<PPHtmlTable>& GetTables() const { return m_tables; }
    const std::vector<PPHtmlAnimation>& GetAnimations() const { return m_animations; }
    int GetHoveredLink() const { return m_nHoverLink; }
    // The index of the first hot area holding the point (edges included), or -1.
    int FindLinkAt(POINT point) const;

    // --- the markup's values (also used by the passes)
    // Pixels of a length: "%" of the default, "px", "ex", "em", "in", "cm", "mm", "pt", "pc",
    // else a C number; with fontSize, the bare numbers 1-7 are the HTML font sizes.
    int GetLengthUnit(std::wstring_view text, int defaultValue, bool fontSize = false) const;
    COLORREF GetStyleColor(std::wstring_view text, COLORREF defaultValue) const;
    COLORREF GetColorByName(std::wstring_view name, COLORREF defaultValue) const;
    int GetStyleBkgndEffect(std::wstring_view text, int defaultValue) const;
    void ApplyCssDeclarations(std::wstring_view declarations, PPHtmlStyle& style) const;
    // One property (lower case) of a declaration.
    void ApplyCssProperty(std::wstring_view name, std::wstring_view value, PPHtmlStyle& style) const;
    void SelectNewHtmlStyle(std::wstring_view selector, PPHtmlStyle& style) const;
    // Empties the style sheet and reads it from the text (null: the built-in sheet).
    void SetCssStyles(LPCWSTR text = nullptr);
    void SetDefaultStyle() { m_style = PPHtmlStyle(); }
    const PPHtmlStyle& GetCurrentStyle() const { return m_style; }
    // Applies the attributes of "table" (isTable), "tr" or "td"; answers the spans (1-256).
    SIZE AnalyseCellParam(std::wstring_view attributes, PPHtmlStyle& style, bool isTable) const;
    void AnalyseImageParam(std::wstring_view attributes, PPHtmlImage& image) const;
    static int TabSize() { return 32; }

private:
    enum class Pass
    {
        Measure,
        Draw,
    };

    // --- passes (PPHtmlDrawer.cpp)
    void ReplaceSpecChars();
    SIZE DrawHtml(const CRect& rect);
    void BeginContext();
    void EndContext();
    void UpdateContext();
    // Puts the style's font into the device context before text is measured or drawn: styles
    // that change and change back between two pieces of text cost nothing.
    void EnsureFont();
    bool IsDrawing() const { return m_pass == Pass::Draw; }
    // The extent of a text piece in the style's font; the draw pass takes the measure pass's.
    SIZE PieceExtent(const std::wstring& text);

    // --- styles (PPHtmlDrawerStyles.cpp)
    // Saves the current style labelled with the label (false when the stack is full and
    // fullStackSkips); restores the top when its label matches (true when it did).
    bool StoreStyle(std::wstring_view label, bool fullStackSkips);
    bool RestoreStyle(std::wstring_view label);
    void ApplyFontAttributes(std::wstring_view attributes);
    // "transparent" or nothing: text on no background; a colour: text on that colour.
    void ApplyTextBackground(std::wstring_view value, PPHtmlStyle& style) const;
    DWORD ImageEffects(std::wstring_view letters) const;

    // --- text runs, lines and objects (PPHtmlDrawerText.cpp)
    SIZE DrawHtmlString(std::wstring_view run, const CRect& rect);
    void HandleTag(std::wstring_view tag);
    void DrawTextPiece(std::wstring text);
    int InitNewLine(int x);
    void NewLine(int count);
    int VerticalAlignText(int y, int height);
    int VerticalAlignImage(int y, int height);
    void Tabulation(int count);
    void DrawRule(std::wstring_view attributes);
    void LogPiece(PPHtmlDrawLogEntry::Kind kind, const CString& text, const CRect& area, COLORREF colour);
    void StoreHyperlinkArea(int left, int top, int right, int bottom);

    // --- pictures and strings (PPHtmlDrawerImages.cpp)
    void DrawImageTag(int kind, std::wstring_view attributes);
    void DrawStringTag(std::wstring_view attributes);
    CString GetStringFromDll(UINT id, const CString& module) const;

    // --- links (PPHtmlDrawerLinks.cpp)
    void JumpToHyperlink(int index);
    void SendRepaint();

    // --- tables (PPHtmlDrawerTables.cpp)
    SIZE DrawHtmlTable(std::wstring_view table, const CRect& rect);
    // columnSums and rowSums: running sums of the column widths and row heights.
    void DrawHtmlTableRow(std::wstring_view row, const CRect& inner, PPHtmlTable& table, int rowIndex,
                          const std::vector<long long>& columnSums, const std::vector<long long>& rowSums);
    void DrawHtmlTableCell(std::wstring_view cell, const CRect& rect, PPHtmlCell& record);
    void DrawBackgroundImage(const CRect& rect, const CString& picture);
    SIZE GetTableSize(std::wstring_view table) const;

    // The stored, preprocessed text and the pass over it.
    std::wstring m_text;
    Pass m_pass = Pass::Measure;
    HDC m_hDC = nullptr;
    CRect m_rect;                 // the rectangle of the text run being laid out

    // Style.
    PPHtmlStyle m_style;
    std::vector<PPHtmlStyle> m_styleStack;
    // Selector (lower case) -> its properties, lower-cased and cut apart.
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>, std::less<>> m_styleSheet;
    COLORREF m_systemColours[28] = {};
    TEXTMETRICW m_tm = {};
    CHtmlFontCache m_fonts;
    unsigned m_nPassId = 0;
    HGDIOBJ m_oldFont = nullptr;
    int m_oldBkMode = 0;
    COLORREF m_oldTextColour = 0;
    COLORREF m_oldBkColour = 0;
    HFONT m_wantFont = nullptr;   // the current style's font
    unsigned m_wantFontId = 0;    // and its cache id (a handle value may come back)
    HFONT m_dcFont = nullptr;     // what the pass last put into the device context
    int m_dcBkMode = 0;
    COLORREF m_dcTextColour = 0;
    COLORREF m_dcBkColour = 0;

    // Layout of the current run.
    int m_x = 0;
    int m_y = 0;
    int m_lineStartX = 0;
    int m_runWidest = 0;
    PPHtmlLine m_line;            // the line being measured, or the record being drawn
    int m_remainingWidth = 0;     // draw pass: natural width left on the line
    int m_remainingSpaces = 0;
    // Draw pass: the room the line leaves its percentage rules beside what it measured (each
    // rule measured one pixel), and the percentages of the rules drawn on it so far.
    long long m_ruleRoom = 0;
    long long m_rulePercentDrawn = 0;

    // Layout records.
    std::vector<PPHtmlLine> m_lines;
    int m_nLine = 0;
    std::vector<PPHtmlLink> m_links;
    int m_nLink = -1;
    int m_nHoverLink = -2;
    std::vector<PPHtmlAnimation> m_animations;
    int m_nAnimation = -1;
    std::vector<PPHtmlTable> m_tables;
    int m_nTable = -1;
    int m_nTableDepth = 0;

    PPHtmlCallback m_callbackRepaint;
    PPHtmlCallback m_callbackHyperlink;
    CPPDrawManager m_drawManager;
    HCURSOR m_linkCursor = nullptr;
    bool m_ownsLinkCursor = false;
    std::set<UINT_PTR> m_imageHandles;

    // Each text piece's extent as the measure pass found it, in reading order, for the draw
    // passes; and the device's visible part in a draw pass (text outside it is not drawn).
    struct StoredExtent
    {
        unsigned font;
        size_t length;
        SIZE size;
    };
    std::vector<StoredExtent> m_pieceExtents;
    size_t m_nPiece = 0;
    CRect m_clip;

    bool m_bDrawLog = false;
    std::vector<PPHtmlDrawLogEntry> m_drawLog;

    // Image shadows: offsets, blur, darkness 50 % (grey 128).
    static constexpr int kShadowDx = 4;
    static constexpr int kShadowDy = 4;
    static constexpr int kShadowBlur = 7;
    static constexpr bool kShadowGradient = true;
    static constexpr COLORREF kShadowColour = RGB(128, 128, 128);
};
