// The syntax definitions as an end-to-end test sees them through the probe
// (app/Probe.h). Every report has one line per definition of the main frame's list:
//   syntax	index=0	file=cpp.syn	description=C/C++	extensions=c,cpp,h
// User-interface thread. Each main frame hands its list over when it is created and
// takes it back when it goes, so the probe never reads the list of a frame that is gone.
#pragma once

class CSyntaxList;

void RegisterSyntaxProbe(CSyntaxList& list);
// Without a list the probe writes no syntax lines.
void UnregisterSyntaxProbe(const CSyntaxList& list);
