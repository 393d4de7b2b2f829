// The syntax definitions as an end-to-end test sees and edits them through the probe
// (app/Probe.h). Every report has one line per definition of the main frame's list:
//   syntax	index=0	file=cpp.syn	description=C/C++	extensions=c,cpp,h
// The opener "QuilvernProbeSyntaxDialog" (wParam: the index in the list) does what the
// options page's Properties button will: the definition's dialog, and on OK the file saved
// and each open text document's definition chosen again. An index outside the list does
// nothing. User-interface thread; registered once when the main frame is created.
#pragma once

class CSyntaxList;

// The list must outlive the probe's use of it (the main frame's own list).
void RegisterSyntaxProbe(CSyntaxList& list);
