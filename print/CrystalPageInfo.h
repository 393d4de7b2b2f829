// CCrystalPageInfo: the print engine of one view. It owns the view's print settings (read
// from the profile and "printset.dat" when it is made), paginates, draws pages (header and
// footer lines with their & codes, line numbers, wrapped rows, syntax colours, one or two
// pages per sheet) and runs the print job with its progress dialog and cancellation.
//
// It reads the view through an IPrintSource (the text view's adapter for a CTextEditView)
// and drives the printer through an IPrintDevice, so a job can run on a recording device.
// Pagination, page drawing and the job follow the view's printing protocol: DoPreparePrinting
// (count before the dialog, the dialog), OnBeginPrinting, OnPrepareDC / PrintPage per page,
// OnEndPrinting.
//
// The document may change while the job pumps messages: at every page the engine takes the
// buffer's current line count, so a changed document prints other rows but is never read
// past its end. Every way out of a job enables the main window again and destroys the
// progress dialog. Failures reach the user as the program's messages ("Could not start
// print job.", no printer installed). User-interface thread only.
#pragma once

#include "editor/syntax/ColourRun.h"
#include "editor/syntax/LineParseState.h"
#include "editor/view/PageInfo.h"
#include "framework/base/Object.h"
#include "framework/base/Time.h"
#include "framework/gdi/Gdi.h"
#include "print/PageGeometry.h"
#include "print/PrintSettings.h"
#include "print/PrinterSettings.h"

#include <memory>
#include <climits>
#include <optional>
#include <vector>

class CView;
class CWnd;
class CCrystalPageSetup;
class CCrystalPrintDialog;
class CPrintingDialogEx;
class CPreviewPrintDevice;
class IPrintDevice;
struct CPrintPreviewState;
struct CRuntimeClass;
class IPrintSource;

// Set by the progress dialog's Cancel; cleared before each job.
extern bool g_bUserAbort;
// The abort procedure of print jobs: FALSE once the user cancelled or the program quits.
BOOL CALLBACK PrintAbortProc(HDC dc, int error) noexcept;

class CCrystalPageInfo : public CObject, public ICrystalPageInfo
{
    DECLARE_DYNAMIC(CCrystalPageInfo)
public:
    // Reads "PrintSettings" below settingsRoot and the printer from printerSettingsPath
    // (the default printer, flagged, when that fails).
    CCrystalPageInfo(LPCWSTR settingsRoot, LPCWSTR printerSettingsPath);
    ~CCrystalPageInfo() override;

    // --- settings
    SPrintSettings m_settings;
    CPrinterSettings m_printer;
    BOOL m_bDefaultPrinter = FALSE;
    CString m_timeFormat = L"%X";
    CString m_dateFormat = L"%x";
    virtual BOOL LoadSettings(LPCWSTR settingsRoot);
    virtual BOOL SaveSettings(LPCWSTR settingsRoot);
    // Every settings field, the formats and the job's font and range.
    void CopyFrom(const CCrystalPageInfo& other);

    // --- ICrystalPageInfo
    BOOL DoPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnFilePrint(CView& view, BOOL direct) override;
    // The print preview of the view in its frame (61705 "Command failed." when it cannot
    // be shown).
    void OnFilePrintPreview(CView& view) override;
    // The page setup sheet on copies of the settings and printer; on OK they become the
    // engine's, the printer is stored in (or, with "Restart with default printer", removed
    // from) the printer file and the settings are written to the profile.
    void PageSetup() override;
    void PrintPage(CDC* pDC, CPrintInfo* pInfo, CView& view) override;

    // --- the engine
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The view to print and its source (tests attach a source without a view).
    void Attach(CView* view, std::unique_ptr<IPrintSource> source);
    // Runs a prepared job (after the dialog) on device: progress dialog, pages, end.
    // FALSE when it did not start, was cancelled or a page failed.
    BOOL RunJob(IPrintDevice& device, CPrintInfo& info, const CString& docName, const CString& output,
                const CString& printerName, const CString& outputLabel);
    // The name of a job for a document title: at most 31 characters.
    static CString JobName(const CString& title) { return title.Left(31); }
    // Draws the page info.m_nCurPage (info.m_rectDraw is the page rectangle in twips).
    void PrintPageOn(CDC& dc, CPrintInfo& info);
    // Fills the page array for the page rectangle in info.m_rectDraw.
    void Paginate(CDC& dc, CPrintInfo& info);

    // --- print preview (CrystalPageInfoPreview.cpp)
    // Shows the preview of pPrintView in its frame (or the main window's when it has none
    // or it is minimised): a view of pPreviewViewClass (a CCrystalPreviewViewEx) in the
    // print view's place with the toolbar nIDResource; FALSE when it failed, the frame then
    // as it was.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, const CRuntimeClass* pPreviewViewClass);
    // Paginates the view for a preview on the preview device (made here); FALSE without
    // pages. info gets the page count.
    BOOL BeginPreview(CView* view, CPrintInfo& info);
    // Paginates again when the document's lines changed; TRUE when it did.
    BOOL FollowPreviewDocument(CPrintInfo& info);
    // The page (from 1) recorded against the preview device; the caller owns it. Null past
    // the last page or without a preview.
    HENHMETAFILE RecordPreviewPage(CPrintInfo& info, UINT page);
    void EndPreview(CPrintInfo& info);
    CPreviewPrintDevice* GetPreviewDevice() const { return m_previewDevice.get(); }

    // The print dialog's choices of the last Print command.
    PrintWhich m_printWhich = PrintWhich::All;
    BOOL m_bReverse = FALSE;
    BOOL m_bSwapMargins = FALSE;

    // --- job state, read by tests and the preview
    const std::vector<UINT>& GetPages() const { return m_pages; }
    int GetFirstLine() const { return m_firstLine; }
    UINT GetEndRow() const { return m_endRow; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetCharWidth() const { return m_charWidth; }
    const CString& GetDocumentPath() const { return m_docPath; }
    CPrintingDialogEx* GetProgressDialog() const { return m_progress.get(); }

protected:
    // Seams of the job: the source of a view, the device of a printer DC, the dialog and
    // messages. Tests stand in for them.
    virtual std::unique_ptr<IPrintSource> MakeSource(CView& view);
    virtual std::unique_ptr<IPrintDevice> MakeDevice(HDC printerDC);
    virtual std::unique_ptr<CCrystalPrintDialog> MakePrintDialog(DWORD flags);
    virtual int ShowMessage(UINT idPrompt);
    virtual int ShowMessageText(const CString& text);
    // The device a preview measures and records on: the application's printer, or fixed
    // metrics (A4 at 600 dpi) when there is none.
    virtual std::unique_ptr<CPreviewPrintDevice> MakePreviewDevice();
    // Runs the page setup sheet; IDOK when confirmed.
    virtual INT_PTR RunPageSetup(CCrystalPageSetup& sheet);
    // Pumps waiting messages; FALSE when the program is quitting.
    virtual BOOL PumpMessages();

public:
    // What the abort procedure calls.
    BOOL PumpWaiting() { return PumpMessages(); }
    // What the page setup sheet's pages say goes through the engine's messages.
    int Say(UINT idPrompt) { return ShowMessage(idPrompt); }

protected:

    // --- drawing (CrystalPageInfoDraw.cpp)
    virtual LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count);
    virtual void DrawLineText(CDC& dc, const CRect& rect, int line, BOOL syntax, BOOL colour);
    virtual void DrawLineNumber(CDC& dc, const CRect& rect, int line, BOOL colour);
    // Draws one plain string at the top of rect, moves the top below it; TRUE when it no
    // longer fits. Nothing in printing calls it.
    virtual BOOL PrintLine(CDC& dc, CRect& rect, LPCWSTR text);

private:
    friend class CPrintingDialogEx;
    void PrintBody(CDC& dc, const CRect& rect, UINT pageNumber);
    void DrawRow(CDC& dc, const CRect& rect, UINT row);
    void DrawTextRun(CDC& dc, const CRect& rect, int& x, int line, int start, int count);
    void DrawHeaderFooterLine(CDC& dc, int& top, const CRect& band, LPCWSTR line);
    void DrawHeaderFooterPart(CDC& dc, const CString& part, UINT align, LOGFONTW& font, COLORREF& colour,
                              int top, const CRect& band, int& lowest, bool& drawn);
    CString ExpandCode(wchar_t code);
    // Measures line height and character width in the plain font when not measured yet.
    void Measure(CDC& dc);
    CFont* GetPrintFont(CDC& dc, bool bold, bool italic);
    int GutterWidth();
    bool IsNumbered() const { return (m_settings.Options & PrintLineNumbers) != 0; }
    bool IsWrapping() const { return (m_settings.Options & PrintWrapLines) != 0; }
    // Numbers or offsets print left of the text.
    bool PrintsGutter() const;
    // The source's lines all have one length: rows and pages are arithmetic.
    bool IsUniform() const;
    int UniformRows(int length) const;
    // Takes the source's current line count: the caches follow it.
    void FollowLineCount();
    int RowsOfLine(int line);
    // The line of a row and the row's index within it; false past the last line.
    bool LineOfRow(UINT row, int& line, int& index);
    LineParseState ParseStateAt(int line);
    void ClearFonts();
    int DeviceColours(CDC& dc) const;
    void SetPageText(UINT page);
    void EndJobUi();

    CString m_settingsRoot;
    CString m_printerPath;
    CView* m_view = nullptr;
    std::unique_ptr<IPrintSource> m_source;
    IPrintDevice* m_device = nullptr; // during RunJob
    CString m_docPath;
    std::optional<CTime> m_jobTime;
    int m_firstLine = 0;
    int m_lastLine = -1;
    UINT m_endRow = 0;
    LOGFONTW m_printFont{};
    std::unique_ptr<CFont> m_headerFont;
    std::unique_ptr<CFont> m_fonts[8];
    std::vector<LineParseState> m_parseStates;
    // The colouring of the line drawn last, reused by its next rows (-1: none).
    std::vector<SColourRun> m_lineRuns;
    int m_runsLine = -1;
    int m_runsLength = 0;
    int m_runCount = 0;
    // While a wrapped row is drawn: its left edge (nothing left of it is drawn); else INT_MIN.
    int m_visibleLeft = INT_MIN;
    std::vector<int> m_rowCounts;  // per line, -1 not counted yet (wrapping only)
    std::vector<UINT> m_rowStarts; // prefix sums of m_rowCounts, when complete
    int m_knownLines = 0;
    int m_charWidth = -1;
    int m_lineHeight = -1;
    int m_textWidth = 0; // width of a row's text when wrapping
    std::vector<UINT> m_pages;
    UINT m_pageCount = 0;  // the print dialog's last page (sheets)
    UINT m_pageNumber = 0; // the page being drawn, for &P
    std::unique_ptr<CPrintingDialogEx> m_progress;
    CCrystalPrintDialog* m_dialog = nullptr; // while OnPreparePrinting runs
    bool m_selectionOnly = false; // the dialog returned the selection range
    bool m_printToFile = false;
    std::unique_ptr<CPreviewPrintDevice> m_previewDevice; // while a preview shows
    int m_previewLines = -1;                              // the line count it paginated
};
