// Resource ids of the messages that guard the user's text against damage: saving over a file
// whose undecodable bytes were replaced, saving characters the ANSI code page cannot hold,
// and syntax patterns that give up on a line
// (res/TextIntegrity.rc).
#pragma once

#define IDS_SAVE_REPLACES_INVALID_UTF8 5960
#define IDS_SYNTAX_PATTERN_GAVE_UP 5961
#define IDS_SAVE_LOSES_CHARACTERS 5962
