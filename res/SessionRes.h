// Resource ids of the open-files session and the crash-recovery copies (res/Session.rc).
#pragma once

// Asked at start-up when a crashed run left recovery copies behind.
#define IDS_RECOVERY_OPEN_BACKUPS 5231
