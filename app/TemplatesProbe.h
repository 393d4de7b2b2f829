// The probe's lines of the code templates tree, one per item, depth first:
//   templateitem  path=C/C++\Loops\for  kind=template  image=2  expanded=0  selected=0
// (path: the item's path with its file's Name, empty for the root; kind: root, file, folder
// or template). Only when the tree's window exists. User-interface thread only.
#pragma once

class CProbeReport;
class CTemplatesView;

void AddTemplatesToProbe(CProbeReport& report, CTemplatesView& tree);
