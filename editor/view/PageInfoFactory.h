// Where text views get their print engine: the program installs a factory at start-up (the
// print area's engine); without one a view prints through the plain stand-in CViewPageInfo.
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>

class CTextEditView;
class ICrystalPageInfo;

using PageInfoFactory = std::function<std::unique_ptr<ICrystalPageInfo>(CTextEditView&)>;

// Installs the factory (an empty one removes it).
void SetPageInfoFactory(PageInfoFactory factory);
// A new print engine for the view from the installed factory; null without one.
std::unique_ptr<ICrystalPageInfo> MakeInstalledPageInfo(CTextEditView& view);
