// Resource ids of the framework's printing: the texts of a print job and its progress dialog.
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
