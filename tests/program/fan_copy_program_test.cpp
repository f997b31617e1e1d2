// The fan copy ALL in the running program: chosen from the menu with a
// quarter turn three times, the board's figure via boxed and the centre
// clicked in the view; the turned copies read back from the design and seen
// on the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <set>
#include <utility>

#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/centred_board.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

std::multiset<std::pair<int32_t, int32_t>> LiveVias() {
  std::multiset<std::pair<int32_t, int32_t>> out;
  ForEachLive<FigViaKind>([&](int16_t, const QNFigRec& v) { out.insert({v.p.pos.x, v.p.pos.y}); });
  return out;
}

TEST(ProgramFanCopy, TheViaTurnedThreeQuartersAboutACentreFromTheMenu) {
  ASSERT_TRUE(MakeCentredBoard());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm / 2));
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 45);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout& l = *SelPanelLayoutOf(249);
  edit_panel::Set(p, l.angle, 90000);
  edit_panel::Set(p, l.count, 3);
  editor.Settle();
  const QImage shown = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(40332));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  editor.Click(editor.Pixel(kViaX - kMm / 2, kViaY - kMm / 2));
  editor.Click(editor.Pixel(kViaX + kMm / 2, kViaY + kMm / 2));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));  // the centre
  editor.Click(editor.Pixel(kViaX - 10 * kMm, kViaY));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));  // selecting again

  const int32_t cx = kViaX - 10 * kMm;
  EXPECT_EQ(LiveVias(), (std::multiset<std::pair<int32_t, int32_t>>{
                            {kViaX, kViaY}, {cx, kViaY + 10 * kMm}, {cx - 10 * kMm, kViaY}, {cx, kViaY - 10 * kMm}}));
  editor.Settle();
  EXPECT_GT(DifferentPixels(shown, editor.ViewImage()), 0) << "the copies are shown";
  editor.Click(editor.Pixel(cx, kViaY), true, true);  // finish: the command ends
  ASSERT_TRUE(editor.WaitIdle());
}

// By kind: the vias only, picked one by one (the panel's single mode) until
// the finish, then the centre: one copy turned a quarter about it.
TEST(ProgramFanCopy, AViaPickedByKindTurnedAQuarterFromTheMenu) {
  ASSERT_TRUE(MakeCentredBoard());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm / 2));
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 46);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout& l = *SelPanelLayoutOf(248);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, l.kinds + k, k == kSelVia);
  edit_panel::Set(p, l.mode, kSelSingle);
  edit_panel::Set(p, l.add, 1);
  edit_panel::Set(p, l.angle, 90000);
  edit_panel::Set(p, l.count, 1);

  constexpr const char* kPick = "扇複写の元になる図形を選択して下さい";
  const int32_t cx = kViaX - 10 * kMm;
  ASSERT_TRUE(editor.MenuId(40333));
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kPick, kViaX, kViaY},
                    {kPick, kViaX, kViaY, Press::kFinish},
                    {"中心を指定して下さい", cx, kViaY},
                    {kPick, cx, kViaY, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LiveVias(), (std::multiset<std::pair<int32_t, int32_t>>{{kViaX, kViaY}, {cx, kViaY + 10 * kMm}}));
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
