// The routing-tool export's output-level panel without its window: the list
// it builds, the levels it offers per kind, what a selection chooses, and
// its procedure driven through a recording set of controls.
#include "editor/exchange/dsn_level_panel_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/editor/exchange/dsn_structure_fixture.h"

namespace {

// The controls as the procedure left them.
struct Controls : PanelControls {
  std::map<int, std::string> texts;
  std::map<int, bool> checks;
  std::map<int, bool> enabled;
  std::vector<std::string> lines;
  std::vector<bool> selected;
  void SetText(int id, const std::string& t) override { texts[id] = t; }
  void SetCheck(int id, bool on) override { checks[id] = on; }
  bool Checked(int id) const override { return checks.count(id) && checks.at(id); }
  void Enable(int id, bool on) override { enabled[id] = on; }
  void SetList(int, const std::vector<std::string>& l, const std::vector<bool>& s) override {
    lines = l;
    selected = s;
  }
  std::vector<bool> ListSelection(int) const override { return selected; }
  void FocusTo(int) override {}
  plat::Hwnd Window() override { return nullptr; }
  int CheckedKind() const {
    int kind = 0;
    for (int k = 1; k <= 6; ++k)
      if (Checked(SpectraKindRadio(k))) kind = kind ? -1 : k;  // -1: two radios on
    return kind;
  }
};

struct SpectraPanel : dsn_test::StructureDesign {
  // Levels 1-4 in use: 1 and 2 on layers 1 and 2 of 2 in use, 3 without a
  // layer but with DB-conversion number 5, 4 a level of another level type.
  void SetUp() override {
    StructureDesign::SetUp();
    DataPH* t = TLV_Get_TlvClass();
    reinterpret_cast<LevelTableHead*>(DAM_GetPageData(t))->levelUseNum = 4;
    TLV_Set_Layer_UseNum(t, 2);
    for (int16_t k = 1; k <= 4; ++k) {
      Level(k)->layer = k <= 2 ? k : 0;
      Level(k)->dbConvNo = k == 3 ? 5 : 0;
      Level(k)->levelCode = k == 4 ? 0x12 : 0x02;
      std::snprintf(Level(k)->name, sizeof Level(k)->name, "LV%d", k);
    }
    SpectraLevels_Set({});
  }
  static DataPH* T() { return TLV_Get_TlvClass(); }
};

TEST_F(SpectraPanel, TheNewListHasEveryLevelUnchosenAsSignal) {
  const DsnLevelList l = SpectraLevelListBuild(T());
  ASSERT_EQ(l.count, 4);
  ASSERT_EQ(l.entries.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l.entries[size_t(i)].level, i + 1);
    EXPECT_EQ(l.entries[size_t(i)].kind, kDsnSignal);
    EXPECT_FALSE(l.entries[size_t(i)].chosen());
  }
  EXPECT_EQ(l.dbConv, 0);
  // A layer above the layers in use asks for DB conversion; the rats layer does not.
  Level(3)->layer = 128;
  EXPECT_EQ(SpectraLevelListBuild(T()).dbConv, 0);
  Level(3)->layer = 3;
  EXPECT_EQ(SpectraLevelListBuild(T()).dbConv, 1);
}

TEST_F(SpectraPanel, TheOfferedLevelsFollowTheKindAndTheDbFlag) {
  DsnLevelList l = SpectraLevelListBuild(T());
  const struct {
    int kind;
    int16_t dbConv;
    std::vector<int16_t> levels;
  } cases[] = {
      {kDsnSignal, 0, {1, 2}},        // layers 1..2
      {kDsnPower, 0, {1, 2}},
      {kDsnSignal, 1, {3}},           // a DB-conversion number
      {kDsnBoardOutline, 0, {1, 2, 3}},  // level type 0
      {kDsnViaKeepout, 1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    l.dbConv = c.dbConv;
    EXPECT_EQ(SpectraLevelRowsFor(T(), l, c.kind).levels, c.levels) << c.kind << "/" << c.dbConv;
  }
  l.dbConv = 0;
  const SpectraLevelRows rows = SpectraLevelRowsFor(T(), l, kDsnSignal);
  EXPECT_EQ(rows.lines[0], "  1 LV1                             ");
}

TEST_F(SpectraPanel, ASelectionChoosesForTheKindAndReleasesOnlyThatKind) {
  DsnLevelList l = SpectraLevelListBuild(T());
  SpectraLevelRows board = SpectraLevelRowsFor(T(), l, kDsnBoardOutline);
  SpectraLevelSelect(l, board, {false, false, true}, kDsnBoardOutline);
  EXPECT_EQ(l.entries[2].kind, kDsnBoardOutline);
  EXPECT_TRUE(l.entries[2].chosen());
  SpectraLevelRows signal = SpectraLevelRowsFor(T(), l, kDsnSignal);
  SpectraLevelSelect(l, signal, {true, false}, kDsnSignal);
  EXPECT_TRUE(l.entries[0].chosen());
  EXPECT_EQ(SpectraLevelRowsFor(T(), l, kDsnSignal).selected, (std::vector<bool>{true, false}));
  // Unselecting every Signal line leaves the board-outline level chosen.
  SpectraLevelSelect(l, signal, {false, false}, kDsnSignal);
  EXPECT_FALSE(l.entries[0].chosen());
  EXPECT_TRUE(l.entries[2].chosen());
  // A level moved to another kind leaves the first.
  SpectraLevelSelect(l, SpectraLevelRowsFor(T(), l, kDsnViaKeepout), {false, false, true}, kDsnViaKeepout);
  EXPECT_EQ(l.entries[2].kind, kDsnViaKeepout);
  EXPECT_EQ(SpectraLevelRowsFor(T(), l, kDsnBoardOutline).selected, (std::vector<bool>{false, false, false}));
}

TEST_F(SpectraPanel, TheProcedureKeepsTheListTheExportCopies) {
  Controls c;
  std::unique_ptr<PanelProc> proc = SpectraLevelPanelProc(nullptr);
  proc->Create(c);
  EXPECT_EQ(SpectraLevels_Copy().count, 4);
  proc->Shown(c, true);
  EXPECT_EQ(c.CheckedKind(), kDsnSignal);
  EXPECT_EQ(c.texts[kSpectraLayerCount], " 2");
  EXPECT_FALSE(c.Checked(kSpectraDbConvBox));
  ASSERT_EQ(c.lines.size(), 2u);

  c.selected = {false, true};
  proc->Command(c, kSpectraLevelList, kPanelSelChanged);
  EXPECT_TRUE(SpectraLevels_Copy().entries[1].chosen());

  proc->Command(c, kSpectraBoardOutlineRadio, kPanelClicked);
  EXPECT_EQ(c.CheckedKind(), kDsnBoardOutline);
  EXPECT_EQ(SpectraLevels_Kind(), kDsnBoardOutline);
  EXPECT_EQ(c.lines.size(), 3u);

  // DB変換 switches the flag (and answers a waiting export, none here) and
  // refills the list under the current kind.
  proc->Command(c, kSpectraDbConvBox, kPanelClicked);
  EXPECT_EQ(SpectraLevels_Copy().dbConv, 1);
  EXPECT_TRUE(c.Checked(kSpectraDbConvBox));
  proc->Command(c, kSpectraSignalRadio, kPanelClicked);
  EXPECT_EQ(c.lines.size(), 1u);  // only level 3 has a DB-conversion number

  // Showing again starts at Signal and keeps the choices and the flag.
  proc->Shown(c, true);
  EXPECT_EQ(c.CheckedKind(), kDsnSignal);
  EXPECT_EQ(SpectraLevels_Copy().dbConv, 1);
  EXPECT_TRUE(SpectraLevels_Copy().entries[1].chosen());
}

}  // namespace
