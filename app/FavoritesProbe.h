// The probe's lines of the favorites and recent-files trees and of their command-bar lists:
//   treeitem  pane=33066  depth=1  text=Binary Files  path=  image=0
//   listitem  list=34400  text=a.txt  tooltip=C:\a.txt  kind=0
// (depth 0 is the root; path is a file's path, empty for folders; kind is the generated
// item's: 0 open, 1 open in the hexadecimal editor, 2 Add File Here, 3 Open All Favorites,
// -1 a folder popup). The lists' lines are the items their menus would show now (the trees
// are made and loaded for them, as a menu does). User-interface thread only.
#pragma once

class CFavoritesView;
class CProbeReport;

void AddFavoritesToProbe(CProbeReport& report, CFavoritesView& favorites, CFavoritesView& recentFiles);
