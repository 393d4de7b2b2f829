// The test shell's showcase of the dialog building blocks (option /showcase): beside the
// shell's frame, a "Find and Replace" window with a task panel of three groups (one without
// caption holding buttons in the three button looks, one collapsed, one special), the
// "Progress" window of the progress bars (KitShellProgress.h), and the editor's Insert
// Customized Date dialog with its history dropped down. Not part of the product;
// user-interface thread only.
#pragma once

class CWnd;

// Opens the task-panel window now and the date dialog once the message loop runs.
void KitShellShowcase(CWnd* pFrame);
