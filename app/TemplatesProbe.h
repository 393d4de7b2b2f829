// The probe's lines of the code templates tree, one per item, depth first:
//   templateitem  path=C/C++\Loops\for  kind=template  image=2  expanded=0  selected=0  item=1234  tree=65620
// (path: the item's path with its file's Name, empty for the root; kind: root, file, folder
// or template; item and tree: the item's handle and the tree's window, which a test sends
// the tree's own messages with). Only when the tree's window exists. User-interface thread
// only.
#pragma once

class CProbeReport;
class CTemplatesView;

void AddTemplatesToProbe(CProbeReport& report, CTemplatesView& tree);
