// String ids of the core tests' own string table (SettingsTest.rc).
#pragma once

#define IDS_TEST_REG_KEY 64901   // "Software\QuilvernTests\ById"
#define IDS_TEST_MISSING 64999   // deliberately not in any string table
