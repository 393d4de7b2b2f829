// Resource ids of the dialog building blocks (controls/). The program's own ids are in
// res/resource.h; these stay apart from them (bitmap 159, strings 5920 to 5939).
#pragma once

// The strip of button pictures shared by every dialog (31 pictures of 16 x 16 pixels,
// magenta transparent; see MakeButtonImages.py for what each shows).
#define IDB_BUTTON_IMAGES 159

#define IDS_FILE_SELECTION_TOO_LONG 5920
