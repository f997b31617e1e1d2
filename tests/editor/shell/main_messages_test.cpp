// The main window's own messages and its menu.
#include "editor/shell/main_messages.h"

#include <gtest/gtest.h>

#include <set>

#include "core/base/view/view_port_recording.h"
#include "editor/shell/main_menu.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/route_recorder.h"

namespace {

// Sends each message through MAIN_OnMessage and looks for its effect in the recorder of the part
// that should receive it. The paint message must carry both parameters through unchanged, the item
// as a pointer in the last one.
TEST(MainMessages, RelayedAndHandled) {
  tolva::test::RouteRecorder port;
  RecordingViewPort view;
  int view_tag = 0, modeless_tag = 0;
  VPT_Register(&view_tag, &view);
  const int item = 7;
  MAIN_OnMessage(MAIN_MSG_PAINT_RECORD, 0x20001, reinterpret_cast<intptr_t>(&item));
  ASSERT_EQ(view.Paints().size(), 1u);
  EXPECT_EQ(view.Paints()[0].wParam, 0x20001u);
  EXPECT_EQ(view.Paints()[0].item, &item);
  // The view port is a local, so its registration is withdrawn before it goes out of scope; the
  // list recorder below is withdrawn for the same reason.
  VPT_Register(&view_tag, nullptr);

  MAIN_OnMessage(MAIN_MSG_DESTROY_MODELESS, 0, reinterpret_cast<intptr_t>(&modeless_tag));
  EXPECT_EQ(port.Named("destroyWindow").size(), 1u);
  MAIN_OnMessage(MAIN_MSG_SYNCHRONISE, 12, 0);
  ASSERT_EQ(port.Named("sync").size(), 1u);
  EXPECT_EQ(port.Named("sync")[0].a, 12);
  tolva::test::ListRecorder list;
  SIDEMENU_SetListOps(&list);
  MAIN_OnMessage(MAIN_MSG_COMMAND_ENDED, 0, 0);
  // A selection of -1 means that no entry is selected.
  EXPECT_EQ(list.selections, std::vector<int>{-1}) << "the side menu drops its entry";
  SIDEMENU_SetListOps(nullptr);
}

TEST(MainMenu, FifteenSectionsWithEveryCommandOnce) {
  const std::vector<MainMenuSection> menu = MAIN_MenuModel();
  // Guards the indexed sections below; a shorter model would otherwise be read past its end.
  ASSERT_EQ(menu.size(), 15u);
  EXPECT_STREQ(menu[1].title, "ファイル");
  EXPECT_EQ(menu[1].items.back().id, 40445) << "the hidden file information item is under files";
  EXPECT_EQ(menu[2].items.front().id, 40256) << "tables begin with the level environment";
  EXPECT_EQ(menu[3].items.front().id, 40180) << "information begins with via data";
  // A multiset keeps repeats, so an id listed twice raises both the total and its own count, where
  // a set would hide it.
  std::multiset<int> ids;
  for (const MainMenuSection& s : menu)
    for (const MainMenuItem& i : s.items) ids.insert(i.id);
  EXPECT_EQ(ids.size(), 306u) << "every row after the engine rows and top-level modes";
  EXPECT_EQ(ids.count(40445), 1u);
  EXPECT_EQ(ids.count(40456), 1u) << "IDF input has an id of its own: choosing it never runs the output";
  EXPECT_EQ(ids.count(40458), 1u);
}

}  // namespace
