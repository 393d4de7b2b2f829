// CCrystalPageInfo: settings, the preparation of a job (the count before the dialog, the
// dialog) and the job itself with its progress dialog.
#include "print/CrystalPageInfo.h"

#include "editor/view/TextEditView.h"
#include "core/SystemErrorText.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/PrintDialog.h"
#include "framework/docview/Document.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkPrintRes.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "print/CrystalPageSetup.h"
#include "print/CrystalPrintDialog.h"
#include "print/HexViewPrintSource.h"
#include "print/PrintDevice.h"
#include "print/PrintSource.h"
#include "print/PrintingDialogEx.h"
#include "print/PrinterSettings.h"
#include "print/TextViewPrintSource.h"
#include "res/PageSetupRes.h"
#include "res/PrintRes.h"

#include <algorithm>

// Prepares print jobs, runs them page by page and applies the page setup. OnFilePrint attaches a
// source for the view, lets OnPreparePrinting count the pages and show the dialog, and hands the
// resulting device to RunJob. The count and the job both pass through OnBeginPrinting, OnPrepareDC
// and OnEndPrinting, and so share the line range, page array and fonts, which each pass sets up
// anew. While a job runs, g_runningJob and g_bUserAbort connect it to the abort procedure and the
// progress dialog.
IMPLEMENT_DYNAMIC(CCrystalPageInfo, CObject)

bool g_bUserAbort = false;

namespace
{
// The one job's engine the abort procedure pumps for.
CCrystalPageInfo* g_runningJob = nullptr;

CString DevNamesString(HGLOBAL devNames, WORD DEVNAMES::*offset)
{
    CString text;
    if (const auto* names = devNames ? static_cast<const DEVNAMES*>(::GlobalLock(devNames)) : nullptr)
    {
        // DEVNAMES offsets count characters from the start of the block. The text is copied before
        // the unlock; without a block the result is empty.
        text = reinterpret_cast<LPCWSTR>(names) + names->*offset;
        ::GlobalUnlock(devNames);
    }
    return text;
}

// The last page number the print dialog shows.
constexpr UINT kLastDialogPage = 0xFFFE;

// The page of a device in twips: top 0, bottom negative.
CRect PageTwips(IPrintDevice& device)
{
    const CSize twips = device.PageTwips();
    // A Letter page of 8.5 by 11 inches, at 1440 twips per inch, gives (0, 0, 12240, -15840);
    // moving down the page means subtracting.
    return CRect(0, 0, twips.cx, -twips.cy);
}

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}
}

BOOL CALLBACK PrintAbortProc(HDC, int) noexcept
{
    // GDI calls this procedure, so no exception may leave it; one that is caught cancels the job.
    try
    {
        if (g_bUserAbort)
            return FALSE;
        if (g_runningJob && !g_runningJob->PumpWaiting())
            return FALSE;
        // Pumping may just have delivered the click on Cancel, so the flag is read a second time.
        return !g_bUserAbort;
    }
    catch (...)
    {
        return FALSE;
    }
}

CCrystalPageInfo::CCrystalPageInfo(LPCWSTR settingsRoot, LPCWSTR printerSettingsPath)
    : m_settingsRoot(settingsRoot ? settingsRoot : L""), m_printerPath(printerSettingsPath ? printerSettingsPath : L"")
{
    // During construction this virtual call reaches this class's own version, even if a derived
    // class overrides it.
    LoadSettings(settingsRoot);
    try
    {
        // A missing path, an error code and an exception all lead to the default printer with the
        // flag set.
        if (printerSettingsPath && *printerSettingsPath && m_printer.Load(printerSettingsPath) == ERROR_SUCCESS)
            m_printer.SelectIntoApp();
        else
        {
            m_printer.UseDefaultPrinter();
            m_bDefaultPrinter = TRUE;
        }
    }
    catch (CException* e)
    {
        e->Delete();
        m_printer.UseDefaultPrinter();
        m_bDefaultPrinter = TRUE;
    }
}

CCrystalPageInfo::~CCrystalPageInfo()
{
    // Keeps the abort procedure from calling an engine that no longer exists.
    if (g_runningJob == this)
        g_runningJob = nullptr;
}

BOOL CCrystalPageInfo::LoadSettings(LPCWSTR settingsRoot)
{
    m_settings.Load(settingsRoot);
    return TRUE;
}

BOOL CCrystalPageInfo::SaveSettings(LPCWSTR settingsRoot)
{
    return m_settings.Save(settingsRoot);
}

// The view, source, device, page array and both storage paths stay as they are, so taking over
// another engine's settings does not change what is printed or where settings are stored.
void CCrystalPageInfo::CopyFrom(const CCrystalPageInfo& other)
{
    m_settings = other.m_settings;
    m_timeFormat = other.m_timeFormat;
    m_dateFormat = other.m_dateFormat;
    m_bDefaultPrinter = other.m_bDefaultPrinter;
    m_printer.CopyFrom(other.m_printer);
    m_printFont = other.m_printFont;
    m_firstLine = other.m_firstLine;
    m_lastLine = other.m_lastLine;
}

void CCrystalPageInfo::Attach(CView* view, std::unique_ptr<IPrintSource> source)
{
    m_view = view;
    m_source = std::move(source);
    // No source has -1 lines, so the count left by the former source cannot pass for the new
    // one's.
    m_knownLines = -1;
    FollowLineCount();
}

std::unique_ptr<IPrintSource> CCrystalPageInfo::MakeSource(CView& view)
{
    // The text source is tried first; a null result means the view is taken as a hex view.
    if (std::unique_ptr<IPrintSource> text = MakeTextViewPrintSource(view))
        return text;
    return MakeHexViewPrintSource(view);
}

std::unique_ptr<IPrintDevice> CCrystalPageInfo::MakeDevice(HDC printerDC)
{
    return std::make_unique<CPrinterDevice>(printerDC);
}

std::unique_ptr<CCrystalPrintDialog> CCrystalPageInfo::MakePrintDialog(DWORD flags)
{
    return std::make_unique<CCrystalPrintDialog>(flags);
}

int CCrystalPageInfo::ShowMessage(UINT idPrompt)
{
    return AfxMessageBox(idPrompt);
}

BOOL CCrystalPageInfo::PumpMessages()
{
    MSG msg;
    // Empties the queue without waiting, so the job goes on as soon as no message is left.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // The quit message has already been removed here, so it is posted again for the
        // application's own loop; FALSE makes the running job stop.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        // Gives the progress dialog its keyboard handling. A message it accepts is already
        // processed and must not be dispatched again.
        if (m_progress && m_progress->m_hWnd && ::IsDialogMessageW(m_progress->m_hWnd, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

// --- preparing a job

BOOL CCrystalPageInfo::OnPreparePrinting(CPrintInfo* pInfo)
{
    DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    int first = 0;
    int last = 0;
    // Selected lines enable the dialog's selection choice and preset it.
    if (m_source && m_source->GetSelectedLines(first, last))
        flags = (flags & ~PD_NOSELECTION) | PD_SELECTION;
    // Clearing PD_HIDEPRINTTOFILE makes the dialog show its print-to-file box, whose state is read
    // below into m_printToFile.
    flags &= ~(PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    flags |= PD_COLLATE;
    std::unique_ptr<CCrystalPrintDialog> dialog = MakePrintDialog(flags);
    dialog->m_pd.nCopies = 1;
    // A borrowed pointer through which DoPreparePrinting reaches the choices. pInfo owns the
    // dialog, so the pointer is cleared before returning.
    m_dialog = dialog.get();
    delete pInfo->m_pPD;
    pInfo->m_pPD = dialog.release();
    const BOOL prepared = DoPreparePrinting(pInfo);
    // A direct job shows no dialog, so its flags express no choice and both members become false.
    m_selectionOnly = prepared && !pInfo->m_bDirect && (m_dialog->m_pd.Flags & PD_SELECTION);
    m_printToFile = prepared && !pInfo->m_bDirect && (m_dialog->m_pd.Flags & PD_PRINTTOFILE);
    m_dialog = nullptr;
    return prepared;
}

BOOL CCrystalPageInfo::DoPreparePrinting(CPrintInfo* pInfo)
{
    CCrystalPrintDialog* dialog = m_dialog;
    if (dialog && !pInfo->m_bDirect && !pInfo->m_bPreview)
    {
        // The page count of the whole document on the application's printer.
        CDC dc;
        if (CWinApp* app = AfxGetApp(); app && app->CreatePrinterDC(dc))
        {
            CPrinterDevice device(dc.Detach());
            CDC counting;
            // The DC belongs to device, and counting only borrows it. A CDC deletes a handle it
            // still holds, hence the Detach below.
            counting.Attach(device.GetDC());
            CPrintInfo count;
            // A selection left from an earlier job would otherwise shorten the count.
            m_selectionOnly = false;
            OnBeginPrinting(&counting, &count);
            m_firstLine = 0;
            m_lastLine = m_knownLines - 1;
            OnPrepareDC(&counting, &count);
            count.m_rectDraw = PageTwips(device);
            Paginate(counting, count);
            OnEndPrinting(&counting, &count);
            counting.Detach();
            // The dialog's page fields hold up to 65534 (65535 leaves them empty); a longer
            // document still prints to its last page when all pages are printed.
            const UINT pages = std::max<UINT>(1, count.GetMaxPage());
            dialog->m_pd.nMinPage = 1;
            dialog->m_pd.nFromPage = 1;
            // With 70000 pages the dialog shows 65534 as the last page, while pInfo receives the
            // full 70000.
            dialog->m_pd.nToPage = static_cast<WORD>(std::min<UINT>(pages, kLastDialogPage));
            pInfo->SetMaxPage(pages);
        }
    }
    const BOOL prepared = AfxDoPreparePrinting(pInfo);
    if (!prepared)
        return FALSE;
    if (dialog && !pInfo->m_bDirect && !pInfo->m_bPreview)
    {
        // The clamp keeps the cast within 0 to 2, whatever the dialog returned.
        m_printWhich = static_cast<PrintWhich>(std::clamp(dialog->m_nPrintWhich, 0, 2));
        m_bReverse = dialog->m_bReverse;
        m_bSwapMargins = dialog->m_bSwapMargins;
    }
    else
    {
        // Without a dialog the choices of an earlier job must not carry over.
        m_printWhich = PrintWhich::All;
        m_bReverse = m_bSwapMargins = FALSE;
    }
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return pInfo->m_hPrinterDC != nullptr || pInfo->m_bPreview;
}

// --- the steps of a job

void CCrystalPageInfo::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Sizes are measured again for each pass, since the count and the job use different DCs.
    m_charWidth = m_lineHeight = -1;
    FollowLineCount();
    int first = 0;
    int last = m_knownLines - 1;
    if (!(m_selectionOnly && m_source && m_source->GetSelectedLines(first, last)))
    {
        // The failed call may have changed both values, so the whole document is set again.
        first = 0;
        last = m_knownLines - 1;
    }
    // With 100 lines, a range of 20 to 150 becomes 20 to 99. An empty document gives 0 and -1, a
    // range whose end lies before its start.
    m_firstLine = std::clamp(first, 0, std::max(0, m_knownLines - 1));
    m_lastLine = std::min(last, m_knownLines - 1);
    m_pages.clear();
    ClearFonts();
    // Parse states and the colouring of the last drawn line are dropped, because the text may have
    // changed since they were made.
    std::fill(m_parseStates.begin(), m_parseStates.end(), static_cast<LineParseState>(-1));
    m_runsLine = -1;
    m_docPath = m_source ? m_source->GetPathName() : CString();
    if (m_docPath.IsEmpty() && m_source)
        m_docPath = m_source->GetTitle();
    pInfo->m_lpUserData = this;

    // The date and time of &D and &T: now, or the last write of the document's file.
    m_jobTime = CTime::GetCurrentTime();
    const CString path = m_source ? m_source->GetPathName() : CString();
    if (!(m_settings.Options & PrintSystemTime) && !path.IsEmpty())
    {
        // Full sharing lets the file be opened while another program is using it. If opening or
        // reading the time fails, the current time set above stays.
        CFileHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        FILETIME written{};
        if (file && ::GetFileTime(file.Get(), nullptr, nullptr, &written))
        {
            const CTime fileTime(written);
            // A year before 1900 is replaced by the zero time, the start of 1970 in UTC.
            m_jobTime = fileTime.GetYear() >= 1900 ? fileTime : CTime(0);
        }
    }

    // The orientation follows the application's current device mode and replaces the stored
    // option.
    if (DevModeIsLandscape(AfxGetApp() ? AfxGetApp()->m_hDevMode : nullptr))
        m_settings.Options |= PrintLandscape;
    else
        m_settings.Options &= ~PrintLandscape;
    m_printFont = m_settings.CurrentFont();
    m_headerFont = std::make_unique<CFont>();
    LOGFONTW base = m_printFont;
    if (m_headerFont->CreateFontIndirect(&base))
        SetTwipsMapping(*pDC);
    else
        m_headerFont.reset();
}

void CCrystalPageInfo::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Until the page array is filled, this page limit alone decides whether the job continues.
    pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= pInfo->GetMaxPage();
    if (pInfo->m_bContinuePrinting && !m_pages.empty())
    {
        // Odd, even or reversed pages: the job ends with the last page that has a body.
        const UINT count = static_cast<UINT>(m_pages.size());
        const bool twoUp = m_settings.IsTwoUp();
        // With two pages per sheet, sheet 3 carries pages 5 and 6, and the test uses page 5.
        const UINT physical = twoUp ? 2 * pInfo->m_nCurPage - 1 : pInfo->m_nCurPage;
        const UINT logical = LogicalPage(physical, count, m_printWhich, m_bReverse != FALSE);
        pInfo->m_bContinuePrinting = logical >= 1 && logical <= count;
    }
    SetTwipsMapping(*pDC);
}

void CCrystalPageInfo::OnEndPrinting(CDC*, CPrintInfo*)
{
    // This also ends the counting pass, so the job starts without pages and paginates for its own
    // DC.
    m_pages.clear();
    m_jobTime.reset();
    m_headerFont.reset();
    ClearFonts();
}

void CCrystalPageInfo::SetPageText(UINT page)
{
    // The dialog may be absent or have no window; printing then goes on without the page text.
    if (!m_progress || !m_progress->m_hWnd)
        return;
    CString format;
    format.LoadString(AFX_IDS_PRINTPAGENUM);
    CString text;
    text.Format(format, page);
    ::SetDlgItemTextW(m_progress->m_hWnd, AFX_IDC_PRINT_PAGENUM, text);
}

void CCrystalPageInfo::EndJobUi()
{
    if (m_progress)
    {
        if (m_progress->m_hWnd)
            m_progress->DestroyWindow();
        m_progress.reset();
    }
}

void CCrystalPageInfo::OnFilePrint(CView& view, BOOL direct)
{
    Attach(&view, MakeSource(view));
    PRINTDLGW defaults{};
    CWinApp* app = AfxGetApp();
    // Only the presence of a printer matters here; the returned defaults are not used further.
    if (!app || !app->GetPrinterDeviceDefaults(&defaults))
    {
        ShowMessage(IDS_NO_PRINTER);
        return;
    }
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return;
    std::unique_ptr<IPrintDevice> device = MakeDevice(info.m_hPrinterDC);
    // The device now holds the DC, so info gives up its copy of the handle.
    info.m_hPrinterDC = nullptr;

    CString output;
    if (m_printToFile)
    {
        CString ext, name, filter, title;
        ext.LoadString(AFX_IDS_PRINTDEFAULTEXT);
        name.LoadString(AFX_IDS_PRINTDEFAULT);
        filter.LoadString(AFX_IDS_PRINTFILTER);
        title.LoadString(AFX_IDS_PRINTCAPTION);
        CFileDialog save(FALSE, ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter, &view);
        save.m_ofn.lpstrTitle = title;
        if (save.DoModal() != IDOK)
            return;
        output = save.GetPathName();
    }

    CDocument* doc = view.GetDocument();
    CString docName = doc ? doc->GetTitle() : CString();
    // A view without a document takes the job name from its frame's caption.
    if (!doc && view.GetParentFrame())
        view.GetParentFrame()->GetWindowText(docName);
    docName = JobName(docName);
    CString label, labelFormat;
    if (!output.IsEmpty())
    {
        labelFormat.LoadString(AFX_IDS_PRINTTOPORT);
        // The label shows the bare file name: C:\Out\list.prn becomes list.prn.
        const int slash = output.ReverseFind(L'\\');
        label = labelFormat;
        label.Replace(L"%1", slash >= 0 ? output.Mid(slash + 1) : output);
    }
    else
    {
        labelFormat.LoadString(AFX_IDS_PRINTONPORT);
        label = labelFormat;
        label.Replace(L"%1", DevNamesString(app->m_hDevNames, &DEVNAMES::wOutputOffset));
    }
    // A job printed to a file goes to a new file beside it that takes its place once the job
    // is complete: the printer's driver writes over an existing file without shortening it,
    // and a failed or cancelled job leaves the old file as it was.
    std::unique_ptr<CAtomicFileWriter> file;
    try
    {
        if (!output.IsEmpty())
            file = std::make_unique<CAtomicFileWriter>(output);
        // RunJob stands first in the condition so that it also runs without a file. Commit follows
        // only when a file was chosen and the job completed.
        if (RunJob(*device, info, docName, file ? file->GetTempPath() : output,
                   DevNamesString(app->m_hDevNames, &DEVNAMES::wDeviceOffset), label) &&
            file)
            file->Commit();
    }
    catch (CFileException& e)
    {
        wchar_t text[512] = {};
        e.GetErrorMessage(text, _countof(text));
        ShowMessageText(text);
    }
}

BOOL CCrystalPageInfo::RunJob(IPrintDevice& device, CPrintInfo& info, const CString& docName, const CString& output,
                              const CString& printerName, const CString& outputLabel)
{
    m_device = &device;
    // The engine that was registered before is kept, and finish puts it back when this job ends.
    CCrystalPageInfo* const outer = g_runningJob;
    g_runningJob = this;
    CDC dc;
    dc.Attach(device.GetDC());
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);
    device.SetAbortProc(&PrintAbortProc);
    // The main window waits for the job; it gets the activation and the keyboard back before
    // the progress dialog goes, which a Cancel has hidden already.
    CModalOwnerLock mainWindow(MainWindow());
    m_progress = std::make_unique<CPrintingDialogEx>(m_view);
    // Cleared before the dialog is shown, so a Cancel from an earlier job does not stop this one.
    g_bUserAbort = false;
    if (m_progress->Create(AFX_IDD_PRINTDLG, m_view))
    {
        ::SetDlgItemTextW(m_progress->m_hWnd, AFX_IDC_PRINT_DOCNAME, docName);
        ::SetDlgItemTextW(m_progress->m_hWnd, AFX_IDC_PRINT_PRINTERNAME, printerName);
        ::SetDlgItemTextW(m_progress->m_hWnd, AFX_IDC_PRINT_PORTNAME, outputLabel);
        m_progress->ShowWindow(SW_SHOW);
        m_progress->UpdateWindow();
    }
    // Has to run once on each way out below. It frees the main window before the progress dialog
    // is destroyed, and detaches dc because the device owns the handle. A new early return must
    // call it too.
    auto finish = [&]() {
        mainWindow.Release(m_progress ? m_progress->m_hWnd : nullptr);
        OnEndPrinting(&dc, &info);
        EndJobUi();
        dc.Detach();
        m_device = nullptr;
        g_runningJob = outer;
    };
    if (device.StartDoc(docName, output) <= 0)
    {
        // Comes before the message, so the main window is usable again and the progress dialog is
        // gone when the text appears.
        finish();
        ShowMessage(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }

    UINT from = std::clamp(info.GetFromPage(), info.GetMinPage(), info.GetMaxPage());
    UINT to = std::clamp(info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
    // From page 5 to page 2 gives a step of -1 and prints 5, 4, 3, 2.
    const int step = from > to ? -1 : 1;
    // Read from the raw field, because the clamp above can turn a zero into a valid page number.
    const bool toLastPage = info.m_nToPage == 0 && step > 0;
    bool aborted = false;
    for (UINT page = from;; page = static_cast<UINT>(static_cast<int>(page) + step))
    {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, &info);
        // Leaving here counts as a normal end, so the document is closed and not aborted.
        if (!info.m_bContinuePrinting)
            break;
        SetPageText(page);
        info.m_rectDraw = PageTwips(device);
        if (device.StartPage() <= 0)
        {
            aborted = true;
            break;
        }
        // The DC is fetched again after StartPage instead of being assumed unchanged, and
        // OnPrepareDC sets the twips mapping on whichever handle comes back.
        dc.Detach();
        dc.Attach(device.GetDC());
        OnPrepareDC(&dc, &info);
        PrintPageOn(dc, info);
        // The flag is tested on both sides of the pump, since pumping may deliver the Cancel. A
        // failed EndPage skips the pump altogether.
        if (device.EndPage() <= 0 || g_bUserAbort || !PumpMessages() || g_bUserAbort)
        {
            aborted = true;
            break;
        }
        dc.Detach();
        dc.Attach(device.GetDC());
        // Paginated on the first page: the range ends with the document, and a job of all
        // pages runs to its last page however many there are.
        to = toLastPage ? info.GetMaxPage() : std::min(to, info.GetMaxPage());
        // Counting down stops at page 1, before the unsigned number could reach 0. If the document
        // shrinks to 12 pages while page 15 prints, the equality is missed and OnPrepareDC ends
        // the job at page 16.
        if (page == to || (step < 0 && page <= 1))
            break;
    }
    if (aborted)
        device.AbortDoc();
    else
        device.EndDoc();
    finish();
    return !aborted;
}

INT_PTR CCrystalPageInfo::RunPageSetup(CCrystalPageSetup& sheet)
{
    return sheet.DoModal();
}

int CCrystalPageInfo::ShowMessageText(const CString& text)
{
    return AfxMessageBox(text);
}

void CCrystalPageInfo::PageSetup()
{
    CCrystalPageSetup sheet(*this, AfxGetMainWnd());
    if (RunPageSetup(sheet) != IDOK)
        return;
    // This replaces the settings, the printer and the default-printer flag as a whole, so the
    // sheet's own lines, printer and choice have to be taken afterwards or they would be
    // overwritten.
    CopyFrom(*sheet.m_info);
    sheet.TakeLines(m_settings);
    m_printer.CopyFrom(sheet.m_printer);
    m_printer.SelectIntoApp();
    m_bDefaultPrinter = sheet.m_layout.m_bDefaultPrinter;
    if (!m_printerPath.IsEmpty())
    {
        // With the file gone, the next engine made for this path finds no stored printer and falls
        // back to the default one.
        if (m_bDefaultPrinter)
            ::DeleteFileW(m_printerPath);
        else if (const DWORD error = m_printer.Save(m_printerPath); error != ERROR_SUCCESS)
        {
            // The printer stays in use; the settings below are written all the same.
            CString format, text;
            format.LoadString(IDS_PRINTER_NOT_STORED);
            text = format;
            text.Replace(L"%1", m_printerPath);
            text.Replace(L"%2", SystemErrorText(error));
            ShowMessageText(text);
        }
    }
    SaveSettings(m_settingsRoot);
}
