// Resource ids of the messages that guard the user's text against damage: saving over a file
// whose undecodable bytes were replaced, saving characters the ANSI code page cannot hold,
// syntax patterns that give up on a line, and a large file that is still being read
// (res/TextIntegrity.rc).
#pragma once

#define IDS_SAVE_REPLACES_INVALID_UTF8 5960
#define IDS_SYNTAX_PATTERN_GAVE_UP 5961
#define IDS_SAVE_LOSES_CHARACTERS 5962
#define IDS_LOADING_FILE 5963
#define IDS_SAVE_INCOMPLETE_TEXT 5964
