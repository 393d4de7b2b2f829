// Resource ids of the test MDI shell (kept apart from the program's and other tests' ids).
#pragma once

#define IDR_SHELL_MAIN 31000
#define IDR_SHELL_TEXT 31001
#define IDR_SHELL_EDIT 31002
