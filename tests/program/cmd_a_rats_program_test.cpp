// The rats display in the running program on the sample: a pin of an
// unrouted net picked after the menu item shows that net's rats, and the
// finish takes the display back; the view shows the design throughout.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "editor/shell/engine_env.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

using ProgramRatsDisplay = SampleBoardEditor;

TEST_F(ProgramRatsDisplay, APinOfAnUnroutedNetShowsItsRatsUntilTheFinish) {
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  const QImage first = editor->ViewImage();
  ASSERT_TRUE(editor->MenuId(40058));  // ラッツ表示
  ASSERT_TRUE(editor->WaitPrompt("ピン又は配線を指定してください")) << editor->Prompt();
  const FmtXY vcc = sample_board::PinPosition(sample_board::kParts[0], 3);  // U1.4, routed nowhere
  const QPoint pin = editor->Pixel(vcc.x, vcc.y);
  editor->MouseMove(pin);
  editor->Click(pin);
  ASSERT_TRUE(editor->WaitPrompt("ピン又は配線を指定してください")) << editor->Prompt();
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  const QImage shown = editor->ViewImage();
  EXPECT_EQ(DifferentPixels(shown, editor->DrawnDesign()), 0);
  EXPECT_GT(DifferentPixels(shown, first), 0) << "the net's rats shown";

  editor->Click(pin, true, true);  // the finish
  ASSERT_TRUE(editor->WaitIdle());
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

struct RatsLine {
  FmtXY a, b;
};

// VCC's rats lines.
std::vector<RatsLine> VccRats() {
  std::vector<RatsLine> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, 2))
    ForEachLiveRats(ctx, grp, [&](const Rats& r) { out.push_back({{r.x1, r.y1}, {r.x2, r.y2}}); });
  DDM_Close(ctx);
  return out;
}

bool Joins(const std::vector<RatsLine>& rats, FmtXY p, FmtXY q) {
  auto same = [](FmtXY u, FmtXY v) { return u.x == v.x && u.y == v.y; };
  for (const RatsLine& r : rats)
    if ((same(r.a, p) && same(r.b, q)) || (same(r.a, q) && same(r.b, p))) return true;
  return false;
}

// A rats line of VCC picked near one end; that end is set on the net's
// third pin.
TEST_F(ProgramRatsDisplay, ARatsLinesEndMovesOntoAnotherPinOfItsNet) {
  const std::vector<RatsLine> before = VccRats();
  ASSERT_FALSE(before.empty());
  const RatsLine r = before[0];
  // The net's pins: U1.4, R1.2 and J1.1; the one this line does not reach.
  const FmtXY pins[] = {sample_board::PinPosition(sample_board::kParts[0], 3),
                        sample_board::PinPosition(sample_board::kParts[1], 1),
                        sample_board::PinPosition(sample_board::kParts[2], 0)};
  FmtXY third{};
  for (FmtXY p : pins)
    if (!(p.x == r.a.x && p.y == r.a.y) && !(p.x == r.b.x && p.y == r.b.y)) third = p;
  // The end that stays is the one not yet joined to the third pin; the
  // line is picked nearer its other end, which moves.
  const bool keepA = !Joins(before, r.a, third);
  const FmtXY keep = keepA ? r.a : r.b, moving = keepA ? r.b : r.a;
  ASSERT_FALSE(Joins(before, keep, third));
  ASSERT_TRUE(editor->MenuId(40290));  // ラッツ移動
  ASSERT_TRUE(editor->WaitPrompt("ラッツを指定してください")) << editor->Prompt();
  const QPoint nearMoving = editor->Pixel(keep.x + (moving.x - keep.x) * 3 / 4, keep.y + (moving.y - keep.y) * 3 / 4);
  editor->MouseMove(nearMoving);
  editor->Click(nearMoving);
  ASSERT_TRUE(editor->WaitPrompt("移動先を指定して下さい")) << editor->Prompt();
  const QPoint to = editor->Pixel(third.x, third.y);
  editor->MouseMove(to);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt("ラッツを指定してください")) << editor->Prompt();
  editor->Click(to, true, true);  // the finish
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_TRUE(Joins(VccRats(), keep, third));
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

}  // namespace
