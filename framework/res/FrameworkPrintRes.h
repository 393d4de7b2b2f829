// Resource ids of the framework's printing: the texts of a print job and its progress dialog,
// and the print preview's commands, texts, cursor and bar.
#pragma once

#define AFX_IDS_PRINTONPORT 61504       // "on %1"
#define AFX_IDS_PRINTPAGENUM 61507      // "Page %u"
#define AFX_IDS_PREVIEWPAGEDESC 61508   // "Page %u\nPages %u-%u\n"
#define AFX_IDS_PRINTDEFAULTEXT 61509   // "prn"
#define AFX_IDS_PRINTDEFAULT 61510      // "Output.prn"
#define AFX_IDS_PRINTFILTER 61511
#define AFX_IDS_PRINTCAPTION 61512      // "Print to File"
#define AFX_IDS_PRINTTOPORT 61513       // "to %1"
#define AFX_IDD_PRINTDLG 30722
#define AFX_IDC_PRINT_DOCNAME 201
#define AFX_IDC_PRINT_PRINTERNAME 202
#define AFX_IDC_PRINT_PORTNAME 203
#define AFX_IDC_PRINT_PAGENUM 204

// The print preview
#define AFX_IDS_ONEPAGE 61505           // "&One Page"
#define AFX_IDS_TWOPAGE 61506           // "&Two Page"
#define AFX_IDC_MAGNIFY 30978           // the cursor over a page that a click enlarges
#define AFX_IDD_PREVIEW_TOOLBAR 30723   // the preview's dialog bar (made and kept hidden)
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_ID_PREVIEW_CLOSE 0xE300     // 58112
#define AFX_ID_PREVIEW_NUMPAGE 0xE301   // 58113: one page or two
#define AFX_ID_PREVIEW_NEXT 0xE302      // 58114
#define AFX_ID_PREVIEW_PREV 0xE303      // 58115
#define AFX_ID_PREVIEW_PRINT 0xE304     // 58116
#define AFX_ID_PREVIEW_ZOOMIN 0xE305    // 58117
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306   // 58118
