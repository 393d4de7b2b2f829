// Resource ids of the application shell: the document templates' menus, accelerators and
// strings, and the texts of the start-up and the crash report (res/App.rc).
#pragma once

// The templates share one id each for their menu, accelerators and document string; the
// main frame's is IDR_MAINFRAME (128). Quick view and comparison use the text one.
#define IDR_TEXT_DOC 129
#define IDR_BINARY_DOC 130

// The crash report.
#define IDS_CRASH_REPORT_SAVED 6120
#define IDS_CRASH_REPORT_NOT_SAVED 6121
