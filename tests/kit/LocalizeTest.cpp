// A language pack re-texts the bars: menu captions from "ID<id>" and "PID<first command>"
// of its section "MENU", tooltips and descriptions from its string table, key names too.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/MenuBar.h"

#include "framework/res/FrameworkRes.h"

using kittest::KitShellTest;

TEST_F(KitShellTest, PackEntriesReTextMenusTooltipsAndKeyNames)
{
    ASSERT_TRUE(app->SetLanguage(1031));
    app->ApplyLanguage();

    CXTPMenuBar* menuBar = Bars()->GetActiveMenuBar();
    EXPECT_EQ(L"&Datei", menuBar->GetControl(0)->GetCaption());
    EXPECT_EQ(L"&Bearbeiten", menuBar->GetControl(1)->GetCaption());
    EXPECT_EQ(L"F&ormat", menuBar->GetControl(2)->GetCaption()); // no entry: the built-in text
    wchar_t top[64] = {};
    ::GetMenuStringW(::GetMenu(frame->m_hWnd), 0, top, 64, MF_BYPOSITION);
    EXPECT_STREQ(L"&Datei", top);

    CXTPCommandBar* file = kittest::MenuPopup(Bars(), L"&Datei");
    CXTPCommandBar* edit = kittest::MenuPopup(Bars(), L"&Bearbeiten");
    ASSERT_TRUE(file && edit);
    kittest::OpenMenu(frame, file);
    kittest::OpenMenu(frame, edit);
    EXPECT_EQ(L"&Speichern\tStrg+S", kittest::ItemText(file, ID_FILE_SAVE));
    EXPECT_EQ(L"&Ausschneiden\tStrg+X", kittest::ItemText(edit, ID_KS_CUT));
    EXPECT_EQ(L"&Copy\tStrg+C", kittest::ItemText(edit, ID_KS_COPY));

    EXPECT_EQ(L"Weitersuchen (F3)", kittest::TooltipOf(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT));
    EXPECT_EQ(L"Sucht weiter", kittest::Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT)->GetDescription());
    EXPECT_EQ(L"Cut (Strg+X)", kittest::TooltipOf(Bar(IDS_KS_STANDARD_BAR), ID_KS_CUT));
}
