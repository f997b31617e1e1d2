// The layer-structure view: the stack built from level rows (shared entries,
// negative copper levels by the "GBﾚﾍﾞﾙ表示" box, levels that never start an
// entry), its texts, and the view as the editor opens it (LevStructInfoDLG)
// with the editors it runs and the flags it hands back.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "dialogs/tables/layer_struct_dialog.h"
#include "dialogs/tables/level_env_dialog.h"
#include "dialogs/tables/level_env_row_dialog.h"
#include "dialogs/tables/level_table_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;
using zev::LayerStackEntry;
using zev::LayerStructDialog;

// Level rows in number order: (layer, usage, type, flags), named "L<k>".
std::vector<LevelRec> Rows(const std::vector<std::array<int, 4>>& shapes) {
  std::vector<LevelRec> rows;
  for (const auto& s : shapes) {
    LevelRec r{};
    r.number = int16_t(rows.size() + 1);
    r.layer = int16_t(s[0]);
    r.levelCode = uint32_t(s[1] | (s[2] << 4));
    r.flags = uint32_t(s[3]);
    r.colour = int16_t(10 + r.number);
    std::snprintf(r.name, sizeof r.name, "L%d", r.number);
    rows.push_back(r);
  }
  return rows;
}

std::vector<int> Levels(const LayerStackEntry& e) {
  return {e.slots[0].level, e.slots[1].level, e.slots[2].level, e.slots[3].level};
}

TEST(LayerStack, SurfaceLevelsShareEntriesOfTheirLayerUntilTheyAreFull) {
  // Silk 1 and 2 on layer 1 (top); paste 3-6 on layer 1 (top); resist 7 on layer 1 (bottom).
  const auto rows = Rows({{1, 5, 1, 0}, {1, 5, 1, 0}, {1, 4, 1, 0}, {1, 4, 1, 0}, {1, 4, 1, 0}, {1, 4, 1, 0}, {4, 3, 2, 0}});
  const zev::LayerStack s = zev::BuildLayerStack(rows.data(), int(rows.size()), false);
  ASSERT_EQ(s.top.size(), 3u);
  // Paste first, then silk.
  EXPECT_EQ(Levels(s.top[0]), (std::vector<int>{3, 4, 5, 0}));
  EXPECT_EQ(Levels(s.top[1]), (std::vector<int>{6, 0, 0, 0})) << "a fourth paste level starts a second entry";
  EXPECT_EQ(Levels(s.top[2]), (std::vector<int>{1, 2, 0, 0}));
  ASSERT_EQ(s.bottom.size(), 1u);
  EXPECT_EQ(s.bottom[0].layer, 4);
}

TEST(LayerStack, NegativeCopperLevelsFollowTheGbBoxAndSecondWiringAndAreaLevelsNeedACopperEntry) {
  const int kCheck = int(kLevFlagDrc);
  const auto rows = Rows({
      {3, 2, 0, 0},           // 1 wiring on 3
      {1, 2, 0, 0},           // 2 wiring on 1
      {2, 2, 0, 1 | kCheck},  // 3 negative, checked: the check level
      {2, 2, 0, 1},           // 4 negative, unchecked: the Gerber level
      {1, 15, 0, 0},          // 5 配線層２ on 1
      {1, 8, 0, 0},           // 6 エリア指定層 on 1
      {4, 15, 0, 0},          // 7 配線層２ without copper entry
      {4, 8, 0, 0},           // 8 エリア指定層 without copper entry
      {0, 6, 0, 0},           // 9 dimension
      {128, 14, 0, 0},        // 10 rats
      {0, 7, 0, 0},           // 11 outline
  });
  const zev::LayerStack off = zev::BuildLayerStack(rows.data(), int(rows.size()), false);
  ASSERT_EQ(off.copper.size(), 3u);
  EXPECT_EQ(off.copper[0].layer, 1) << "sorted by layer";
  EXPECT_EQ(Levels(off.copper[0]), (std::vector<int>{2, 5, 0, 6}));
  EXPECT_EQ(off.copper[0].slots[1].flag, 1);
  EXPECT_EQ(Levels(off.copper[1]), (std::vector<int>{3, 0, 0, 0}));
  EXPECT_EQ(off.copper[1].negative, 1);
  EXPECT_EQ(Levels(off.copper[2]), (std::vector<int>{1, 0, 0, 0}));
  const std::vector<std::string> t = zev::LayerStackTexts(off.copper[1], true);
  EXPECT_EQ(t, (std::vector<std::string>{"L2", "3 ", " L3", " N", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "}));
  EXPECT_EQ(zev::LayerStackTexts(off.copper[0], true)[6], " 2");
  EXPECT_EQ(zev::LayerStackTexts(off.copper[0], true)[11], " L6");

  const zev::LayerStack on = zev::BuildLayerStack(rows.data(), int(rows.size()), true);
  ASSERT_EQ(on.copper.size(), 3u);
  EXPECT_EQ(Levels(on.copper[1]), (std::vector<int>{4, 0, 0, 0})) << "the box set shows the unchecked negative level";

  ASSERT_EQ(off.outer.size(), 3u);
  EXPECT_EQ(off.outer[0].level, 11);
  EXPECT_EQ(off.outer[1].level, 10);
  EXPECT_EQ(off.outer[2].level, 9);
  EXPECT_EQ(zev::LayerOuterTexts(off.outer[1]), (std::vector<std::string>{"ﾗｯﾂ", "10 ", " L10"}));
}

class LayerStructDialogTest : public tolva::test::LevelDesignTest {
 protected:
  // Runs LevStructInfoDLG while act handles the view, then closes it.
  int Run(const std::function<void(LayerStructDialog*)>& act, int32_t* levelFlag, int32_t* envFlag) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<LayerStructDialog>();
      shown = dlg != nullptr;
      if (!dlg) return;
      act(dlg);
      Click(dlg, 1);
    });
    const int result = LevStructInfoDLG(store_, levelFlag, envFlag);
    EXPECT_TRUE(shown);
    return result;
  }
  // Clicks button id of the view while act handles the editor of type T.
  template <typename T>
  static void WithEditor(LayerStructDialog* view, int id, const std::function<void(T*)>& act) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      if (T* ed = OpenDialogOf<T>()) opened = true, act(ed);
    });
    Click(view, id);
    EXPECT_TRUE(opened);
  }
};

TEST_F(LayerStructDialogTest, TheLevelTableFlagFollowsItsLastRunAndTheEditorOpensAtItsPlace) {
  int32_t levelFlag = 0, envFlag = 0;
  EXPECT_EQ(Run(
                [&](LayerStructDialog* view) {
                  WithEditor<zev::LevelTableDialog>(view, zev::kLstLevelTable, [](zev::LevelTableDialog* ed) {
                    EXPECT_EQ(ed->pos(), QPoint(10, 20));
                    EXPECT_EQ(ed->TopRow(), 1);
                    Click(ed, 1);
                  });
                  WithEditor<zev::LevelTableDialog>(view, zev::kLstLevelTable, [](zev::LevelTableDialog* ed) {
                    Click(ed, 2);
                  });
                },
                &levelFlag, &envFlag),
            1);
  EXPECT_EQ(levelFlag, 0) << "OK, then cancel";
  EXPECT_EQ(envFlag, 0);
}

TEST_F(LayerStructDialogTest, AnEnvironmentChangeIsShownAndItsFlagOutlivesALaterCancel) {
  for (int k = 3; k <= PageLevelCount(); ++k) PageLevel(k)->levelCode = 1;  // figure levels
  int32_t levelFlag = 0, envFlag = 0;
  MsgBoxScript::AllowAll(plat::IDYES);  // 2004: layer 2 loses its last level
  Run(
      [&](LayerStructDialog* view) {
        ASSERT_EQ(view->List(zev::kLstCopper)->count(), 2);
        WithEditor<zev::LevelEnvDialog>(view, zev::kLstLevelEnv, [](zev::LevelEnvDialog* ed) {
          // Level 2 leaves layer 2 for layer 1.
          bool edited = false;
          QTimer::singleShot(0, [&] {
            if (auto* row = OpenDialogOf<zev::LevelEnvRowDialog>()) {
              edited = true;
              row->findChild<QComboBox*>(QString::number(zev::kLenRowLayer))->setCurrentIndex(1);
              Click(row, 1);
            }
          });
          ed->DoubleClickRow(1);
          EXPECT_TRUE(edited);
          Click(ed, 1);
        });
        EXPECT_EQ(view->List(zev::kLstCopper)->count(), 1) << "levels 1 and 2 now share layer 1";
        WithEditor<zev::LevelEnvDialog>(view, zev::kLstLevelEnv, [](zev::LevelEnvDialog* ed) { Click(ed, 2); });
      },
      &levelFlag, &envFlag);
  EXPECT_EQ(envFlag, 1) << "the via layers must still be rebuilt for the first run";
  EXPECT_EQ(levelFlag, 0);
  EXPECT_EQ(PageLevel(2)->layer, 1);
}

TEST_F(LayerStructDialogTest, LayoutAndTheGbBoxRebuildsTheCopperList) {
  LevelRec* neg = PageLevel(3);
  neg->layer = 3;
  neg->levelCode = 2;
  neg->flags = 1;  // negative, unchecked: shown only with the box set
  int32_t levelFlag = 5, envFlag = 0;
  EXPECT_EQ(Run(
                [&](LayerStructDialog* view) {
                  const int before = view->List(zev::kLstCopper)->count();
                  static_cast<QCheckBox*>(view->Control(zev::kLstGbLevels))->click();
                  EXPECT_EQ(view->List(zev::kLstCopper)->count(), before + 1);
                  tolva::test::ExpectCleanLayout(view);
                },
                &levelFlag, &envFlag),
            1);
  EXPECT_EQ(levelFlag, 5) << "no editor ran: as it came in";
}

}  // namespace
