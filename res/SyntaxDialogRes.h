// Programming Language Configuration: the dialog that edits a syntax definition (dialog 217,
// res/SyntaxDialog.rc), its labels and its validation messages.
#pragma once

#define IDD_SYNTAX_COLORING 217
#define IDC_SYNTAX_TREE_FRAME 1096 // hidden: marks where the option tree goes

// Item labels. String 13, which the split Open button's prompt already holds, is not used for
// "Use regular expressions": that label has 5102.
#define IDS_SYNTAX_COMMENT_COLUMN 15
#define IDS_SYNTAX_ANYWHERE 16
#define IDS_SYNTAX_FILE 5044
#define IDS_SYNTAX_DESCRIPTION 5045
#define IDS_SYNTAX_EXTENSIONS 5046
#define IDS_SYNTAX_LINE_COMMENT 5047
#define IDS_SYNTAX_ALT_LINE_COMMENT 5048
#define IDS_SYNTAX_BLOCK_START 5049
#define IDS_SYNTAX_BLOCK_END 5050
#define IDS_SYNTAX_ALT_BLOCK_START 5051
#define IDS_SYNTAX_ALT_BLOCK_END 5052
#define IDS_SYNTAX_PREPROCESSOR 5053
#define IDS_SYNTAX_GROUP_GENERAL 5096
#define IDS_SYNTAX_GROUP_COMMENTS 5097
#define IDS_SYNTAX_GROUP_KEYWORDS 5098
#define IDS_SYNTAX_KEYWORDS_1 5099
#define IDS_SYNTAX_KEYWORDS_2 5100
#define IDS_SYNTAX_MATCH_CASE 5101
#define IDS_SYNTAX_USE_REGEXP 5102

// Validation messages, checked in this order.
#define IDS_SYNTAX_NO_FILE 5037
#define IDS_SYNTAX_NO_DESCRIPTION 5038
#define IDS_SYNTAX_NO_EXTENSIONS 5039
#define IDS_SYNTAX_NO_BLOCK_START 5040
#define IDS_SYNTAX_NO_BLOCK_END 5041
#define IDS_SYNTAX_NO_ALT_BLOCK_START 5042
#define IDS_SYNTAX_NO_ALT_BLOCK_END 5043
#define IDS_SYNTAX_BAD_FILE_NAME 5103
#define IDS_SYNTAX_FILE_EXISTS 5226
#define IDS_SYNTAX_TOO_LONG 5227
#define IDS_SYNTAX_CANNOT_STORE 5228
