/*
 * Exercises the grid dialogs' model functions without any window, on a grid block built in memory.
 * An edit struct is filled from the block by its Init call, changed through Choose and Edit calls
 * on its own copy, and written back by its Ok call. The sub-grid point edit is the exception: it
 * takes the block itself and stores into it at once. Where a function would open an input box, the
 * tests pass scripted callbacks that give prepared answers and record the range asked for.
 */
#include "editor/shell/grid_dialog_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <memory>

#include "editor/shell/editor_strings.h"

namespace {

// A grid block: group 0 has input grid 3 in slot 0 (active) and none else.
std::unique_ptr<GrdObject> Block() {
  auto g = std::make_unique<GrdObject>();
  std::memset(g.get(), 0, sizeof *g);
  // Zero is a valid input grid number, so clearing the block is not enough: each slot has to be
  // marked empty explicitly.
  for (auto& gr : g->groups)
    for (auto& s : gr.slots) s = kGrdEmptySlot;
  g->groups[0].slots[0] = 3;
  g->inp[3].pitchX = g->inp[3].pitchY = 2540;
  // Input grid 3 refers to display grid 2, so edits of input grid 3 show their flags in dsp[2],
  // and slot texts take their name from there.
  g->inp[3].dspGrid = 2;
  std::strcpy(g->dsp[2].name, "fine");
  return g;
}

// Scripted boxes: each point answer is {result, x, y}; the ranges asked are kept.
struct Boxes {
  std::deque<std::array<int32_t, 3>> points;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  GridBoxes Get() {
    GridBoxes b;
    b.point = [this](int32_t* x, int32_t* y, int32_t lo, int32_t hi) {
      // The range is kept before the script is looked at, so an ask without a prepared answer
      // still counts. Such an ask gets 0 and x and y stay untouched.
      ranges.push_back({lo, hi});
      if (points.empty()) return 0;
      auto [r, px, py] = points.front();
      points.pop_front();
      *x = px;
      *y = py;
      return static_cast<int>(r);
    };
    b.text = [](char* text, int max_bytes) {
      // Together with the terminator this writes max_bytes + 2 bytes, so the caller's buffer must
      // have room for them.
      std::memset(text, 'n', static_cast<size_t>(max_bytes) + 1);  // a box that writes one byte too many
      text[max_bytes + 1] = 0;
      return 1;
    };
    return b;
  }
};

TEST(GridDialogs, TheActiveSlotCannotBeEmptiedNorAnEmptySlotMadeActive) {
  auto g = Block();
  GroupEdit e;
  GROUPEDIT_Init(&e, g.get(), 0);
  // Choice 0 stands for no grid and the grids count from 1, so choice 5 below stores input grid 4.
  // Slot 0 is refused here because it is the active one.
  EXPECT_EQ(GROUPEDIT_ChooseSlot(&e, 0, 0), EDS_GRID_NO_EMPTY_ACTIVE);
  EXPECT_EQ(e.copy.slots[0], 3);
  EXPECT_STREQ(EDT_LoadString(EDS_GRID_NO_EMPTY_ACTIVE), "入力グリッドに選択されているところは「設定なし」にできません");
  EXPECT_EQ(GROUPEDIT_ChooseActive(&e, 2), EDS_GRID_EMPTY_SLOT);
  EXPECT_EQ(e.copy.activeSlot, 0);
  EXPECT_STREQ(EDT_LoadString(EDS_GRID_EMPTY_SLOT), "入力グリッドの設定の無いところは選択できません");
  EXPECT_FALSE(e.changed);
  EXPECT_EQ(GROUPEDIT_ChooseSlot(&e, 2, 5), 0);  // input grid 4 into slot 2
  // Works only now that slot 2 is filled; moving the active slot away is also what lets slot 0 be
  // emptied next.
  EXPECT_EQ(GROUPEDIT_ChooseActive(&e, 2), 0);
  EXPECT_EQ(GROUPEDIT_ChooseSlot(&e, 0, 0), 0) << "slot 0 is no longer the active one";
  EXPECT_EQ(GROUPEDIT_Ok(&e), 1);
  EXPECT_EQ(g->groups[0].slots[2], 4);
  EXPECT_EQ(g->groups[0].slots[0], kGrdEmptySlot);
}

TEST(GridDialogs, FieldsAskTheirBoxesForTheirRanges) {
  auto g = Block();
  Boxes boxes;
  InpGridEdit in;
  INPEDIT_Init(&in, g.get(), 3);
  boxes.points.push_back({1, 5000000, 100});
  INPEDIT_EditPitch(&in, boxes.Get());
  EXPECT_EQ(boxes.ranges.back(), std::make_pair(100, 5000000));
  EXPECT_EQ(in.copy.pitchX, 5000000);

  // A sub-grid point: x = 0 passes; below the minimum the box opens again.
  boxes.points.push_back({1, 50, 2000});
  boxes.points.push_back({1, 0, 2000});
  // The minimum of 1000 cannot be the box's lower limit, since 0 must remain enterable: the box is
  // offered 0 to 900000. The answer x = 50 is neither 0 nor at least 1000, so the box is asked
  // again and x = 0 is taken.
  EXPECT_EQ(DSPGRID_EditSubPoint(g.get(), 2, 1, 1000, 900000, boxes.Get()), 1);
  EXPECT_EQ(boxes.ranges.back(), std::make_pair(0, 900000));
  // One ask for the pitch and two for the sub-grid point.
  EXPECT_EQ(boxes.ranges.size(), 3u);
  EXPECT_EQ(g->dsp[2].sub[1].x, 0);
  EXPECT_EQ(g->dsp[2].sub[1].y, 2000);
  // Any values would do here: result 2 is not an acceptance, so the point keeps what it had.
  boxes.points.push_back({2, 3000, 3000});
  EXPECT_EQ(DSPGRID_EditSubPoint(g.get(), 2, 1, 1000, 900000, boxes.Get()), 0);
  EXPECT_EQ(g->dsp[2].sub[1].x, 0);
}

TEST(GridDialogs, TheInputGridEditSetsTheFlagsOnOkEvenUnchanged) {
  auto g = Block();
  g->dsp[2].style = 0;
  InpGridEdit in;
  INPEDIT_Init(&in, g.get(), 3);
  in.autoSub = true;
  // The return value 0 says that nothing changed, yet the style is written: 11 with autoSub and 1
  // without it. The second Init reads autoSub back from that style.
  EXPECT_EQ(INPEDIT_Ok(&in), 0);
  EXPECT_EQ(g->dsp[2].style, 11);
  INPEDIT_Init(&in, g.get(), 3);
  EXPECT_TRUE(in.autoSub);
  in.autoSub = false;
  INPEDIT_Ok(&in);
  EXPECT_EQ(g->dsp[2].style, 1);
}

TEST(GridDialogs, TheNameKeepsItsTerminator) {
  auto g = Block();
  Boxes boxes;
  GridEdit e;
  GRIDEDIT_Init(&e, g.get(), 2);
  GRIDEDIT_EditName(&e, boxes.Get());
  // The length is bounded by the field, so a lost terminator would give the field's full size
  // instead of a read past its end.
  EXPECT_EQ(strnlen(e.copy.name, sizeof e.copy.name), 15u);
  EXPECT_EQ(GRIDEDIT_Ok(&e), 1);
  EXPECT_EQ(g->dsp[2].name[15], 0);
}

TEST(GridDialogs, CancelAfterConfirmedSubDialogsLeavesTheBlockAsItWas) {
  auto g = Block();
  const auto before = *g;
  GridSettings s;
  GRIDDLG_Init(&s, *g, 2.0, 3.0, false);
  GroupEdit e;
  // The sub-dialogs work on s.work, not on the block, so their own Ok calls reach only the main
  // dialog's copy. The block changes at GRIDDLG_Ok.
  GROUPEDIT_Init(&e, &s.work, 0);
  GROUPEDIT_ChooseAbsGroup(&e, 5);
  GROUPEDIT_Ok(&e);
  GridEdit ge;
  GRIDEDIT_Init(&ge, &s.work, 2);
  Boxes boxes;
  boxes.points.push_back({1, 7, 7});
  GRIDEDIT_EditPitch(&ge, 1, 9, boxes.Get());
  GRIDEDIT_Ok(&ge);
  // Cancel: nothing is written back.
  EXPECT_EQ(std::memcmp(g.get(), &before, sizeof before), 0);
  double main = 0, sub = 0;
  GRIDDLG_Ok(s, g.get(), &main, &sub);
  EXPECT_EQ(g->groups[0].absGroup, 5);
  EXPECT_EQ(g->dsp[2].pitchX, 7);
  EXPECT_EQ(main, 2.0);
}

TEST(GridDialogs, RowTexts) {
  auto g = Block();
  // Slot 0 holds input grid 3, shown counted from 1 as 4, followed by the name of its display grid
  // 2.
  EXPECT_EQ(GRIDDLG_SlotText(*g, 0, 0), " [ 4](fine)");
  EXPECT_EQ(GRIDDLG_SlotText(*g, 0, 1), "  設定なし");
  // Lengths are divided by 100000: 2540 gives 0.02540. Pitches show five decimals, origins three,
  // so -150000 gives -1.500.
  EXPECT_EQ(GRIDDLG_PitchText(2540, 100000), "0.02540,1.00000");
  EXPECT_EQ(GRIDDLG_InpGridChoice(*g, 3), "4(0.02540,0.02540)");
  EXPECT_EQ(GRIDDLG_OriginText(-150000, 0), "(-1.500,0.000)");
}

}  // namespace
