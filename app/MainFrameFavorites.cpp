// The frame's favorites commands: the active document into the favorites, every open
// document into the favorites tree's target folder (the tree's own command), and the
// Favorites pane shown to organise them.
#include "app/MainFrame.h"

#include "editor/document/QuilvernDoc.h"
#include "panes/FavoritesView.h"
#include "res/resource.h"

void CMainFrame::OnAddToFavorites()
{
    CQuilvernDoc* doc = GetActiveEditorDoc();
    if (!doc || doc->GetPathName().IsEmpty())
        return;
    CFavoritesView& favorites = GetPanes().GetFavorites();
    favorites.AddFile(doc->GetPathName(), favorites.m_hWnd ? favorites.GetTargetItem() : nullptr, TRUE);
}

void CMainFrame::OnUpdateAddToFavorites(CCmdUI* pCmdUI)
{
    CQuilvernDoc* doc = GetActiveEditorDoc();
    pCmdUI->Enable(doc && !doc->GetPathName().IsEmpty());
}

void CMainFrame::OnAddAllToFavorites()
{
    CFavoritesView& favorites = GetPanes().GetFavorites();
    if (favorites.m_hWnd || favorites.CreateTree(this))
        favorites.PostMessage(WM_COMMAND, ID_FAVORITES_ADD_ALL, 0);
}

void CMainFrame::OnOrganizeFavorites()
{
    GetPanes().ShowPane(ID_PANE_FAVORITES);
}
