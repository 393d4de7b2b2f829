// String ids of the core tests' own string table (SettingsTest.rc).
#pragma once

#define IDS_TEST_REG_KEY 64901   // "Software\QuilvernTests\ById"
#define IDS_TEST_FORMAT 64902    // "Line %d of %s"
#define IDS_TEST_MESSAGE 64903   // "Copied %1 to %2."
#define IDS_TEST_PLAIN 64904     // "Close"
#define IDS_TEST_MISSING 64999   // deliberately not in any string table
