// The edit option record read from the panels, and the panels' controls
// switched by the commands.
#include "editor/edit/edit_panels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "editor/edit/sel_panel_model.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"

namespace {

std::map<int, int> gEnabled;

struct EditPanels : ::testing::Test {
  std::unique_ptr<MainWndState> st = std::make_unique<MainWndState>();
  void SetUp() override {
    *st = MainWndState{};
    MAIN_SetState(st.get());
    gEnabled.clear();
    gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { gEnabled[id] = on; };
  }
  void TearDown() override {
    gSelPanelEnableControl = nullptr;
    ENGENV_SetConcurrentMode(0);
    MAIN_SetState(nullptr);
  }
};

TEST_F(EditPanels, ParamLoadReadsThePanelOfTheType) {
  SelKindFilter f{};
  EditParamLoad(st.get(), kEditCopyAll, f);  // cleared records read as the defaults
  EXPECT_EQ(f.method, kSelBox);
  EXPECT_EQ(f.copyCount, 1);
  for (int32_t k : f.kinds) EXPECT_EQ(k, 1);
  PanelRecord* p = PANEL_Record(st.get(), 50);
  const SelPanelLayout& l = *SelPanelLayoutOf(254);
  edit_panel::Set(p, l.kinds + kSelText, 1);
  edit_panel::Set(p, l.count, 4);
  edit_panel::Set(p, l.level, 1);
  edit_panel::Set(p, l.mode, kSelPolygon);
  edit_panel::Set(p, l.add, 1);
  EditParamLoad(st.get(), kEditCopyKind, f);
  EXPECT_EQ(f.editType, kEditCopyKind);
  EXPECT_EQ(f.kinds[kSelText], 1);
  EXPECT_EQ(f.kinds[kSelLine], 0);
  EXPECT_EQ(f.copyCount, 4);
  EXPECT_EQ(f.levelEdit, 1);
  EXPECT_EQ(f.method, kSelPolygon);
  EXPECT_EQ(f.addSelect, 1);
  EditParamLoad(st.get(), kEditDeleteKind, f);
  EXPECT_EQ(f.method, kSelSingle);
  EXPECT_EQ(f.copyCount, 0);
  EXPECT_EQ(f.levelEdit, 0);
}

TEST_F(EditPanels, EnableKeepsTheChainAndConcurrentRules) {
  SelKindFilter f{};
  f.editType = kEditMoveKind;
  f.method = kSelChain;
  f.kinds[kSelLine] = 1;
  EditPanelEnable(f, 1);
  EXPECT_EQ(gEnabled[1583], 1);  // figure lines
  EXPECT_EQ(gEnabled[1582], 0);  // the other kinds stay off in chain mode
  EXPECT_EQ(gEnabled[1624], 1);  // chain radio: figure lines are on
  EXPECT_EQ(gEnabled[1593], 1);
  f.kinds[kSelLine] = 0;
  f.method = kSelBox;
  EditPanelEnable(f, 1);
  EXPECT_EQ(gEnabled[1582], 1);
  EXPECT_EQ(gEnabled[1624], 0);
  EditPanelEnable(f, 0);
  EXPECT_EQ(gEnabled[1583], 0);
  EXPECT_EQ(gEnabled[1779], 0);

  // Concurrent design: copy by kind keeps parts off whenever it is enabled.
  ENGENV_SetConcurrentMode(1);
  f.editType = kEditCopyKind;
  f.kinds[kSelPart] = 1;
  PanelRecord* p = PANEL_Record(st.get(), 50);
  edit_panel::Set(p, SelPanelLayoutOf(254)->kinds + kSelPart, 1);
  EditPanelEnable(f, 1);
  EXPECT_EQ(gEnabled[1609], 0);
  EXPECT_EQ(f.kinds[kSelPart], 0);
  EXPECT_EQ(edit_panel::Get(p, SelPanelLayoutOf(254)->kinds + kSelPart), 0);

  // The ALL panels switch box, polygon and add-select only.
  gEnabled.clear();
  f = SelKindFilter{};
  f.editType = kEditCopyAll;
  EditPanelEnable(f, 0);
  EXPECT_EQ(gEnabled, (std::map<int, int>{{1628, 0}, {1629, 0}, {1630, 0}}));
}

}  // namespace
