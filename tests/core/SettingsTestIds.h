// String ids of the core tests' own string table (SettingsTest.rc).
#pragma once

#define IDS_TEST_REG_KEY 64901   // "Software\QuilvernTests\ById"
#define IDS_TEST_FORMAT 64902    // "Line %d of %s"
#define IDS_TEST_MESSAGE 64903   // "Copied %1 to %2."
#define IDS_TEST_PLAIN 64904     // "Close"
#define IDS_TEST_MISSING 64999   // deliberately not in any string table

// A dialog and a menu for the localisation of windows by a pack.
#define IDD_TEST_LOCALIZE 64910
#define IDC_TEST_STATIC 1615
#define IDC_TEST_BUTTON 1616
#define IDC_TEST_EDIT 1617
#define IDC_TEST_COMBO 64911      // its string: "Decimal;Hexadecimal"
#define IDC_TEST_LIST 64912
#define IDR_TEST_MENU 64920
#define ID_TEST_NEW 57600
#define ID_TEST_ITEM 64921

// The localising window bases: pages of a sheet, a named dialog, texts by id.
#define IDD_TEST_PAGE1 64930
#define IDD_TEST_PAGE2 64931
#define IDS_TEST_SHEET 64932         // "Settings"
#define IDS_TEST_PAGE_CAPTION 64933  // "First"
#define IDS_TEST_HEADING 64934       // "Name"
#define IDS_TEST_TIP_OLD 64935       // "Old tip"
#define IDS_TEST_TIP_NEW 64936       // "New tip"
#define IDS_TEST_SIZE 64937          // "Size"
