// Modifying documents and answering the "Documents not saved" dialog from a test: its
// tree's texts and check states, and the wait for the dialog's own ticking of every item.
#pragma once

#include "framework/base/String.h"

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

class CTextEditDoc;

namespace apptest
{
// Types the text at the start of the document (it becomes modified).
void Type(CTextEditDoc* doc, const wchar_t* text);

// The caption of the dialog.
extern const wchar_t kSaveFilesCaption[];

CString ItemText(HWND tree, HTREEITEM item);
// The tree as "root[x]: child[x] child[ ]" with the check states.
CString DescribeTree(HWND dialog);
// Pumps the dialog's messages until its items are ticked (the dialog's first timer tick).
void WaitForTicks(HWND dialog);
// The document item with that text, or nullptr.
HTREEITEM FindChild(HWND tree, const wchar_t* text);
// Waits for the ticks, unticks the named documents and clicks OK.
void UntickAndConfirm(HWND dialog, std::initializer_list<const wchar_t*> unticked);
}
