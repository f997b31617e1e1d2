// 連続配線 in the running program on the sample board: SIG3's rats line from
// U1.3 to J1.3 routed by a pick on each pin; the route that ended on the pin
// waits, drawn as the view's redraw draws it, and the finish registers it.
// The rats line is a record of its own and stays until ラッツ発生, which then
// finds the net connected and leaves it no rats line.
#include <gtest/gtest.h>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/string_record_walk_internal.h"
#include "editor/shell/engine_env.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

constexpr int32_t kSig3 = 5;

int Sig3Rats() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (NetGrpData* grp = NetGrpFind(ctx, kSig3)) ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n; });
  DDM_Close(ctx);
  return n;
}

int Sig3Strings() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    n += grp.netNo == kSig3 && s->kind == kSigKindString && !(s->status & kSigStsDeleted);
    return false;
  });
  DDM_Close(ctx);
  return n;
}

using ProgramContinuousSample = SampleBoardEditor;

TEST_F(ProgramContinuousSample, ARatsLineRoutedPinToPinIsGoneAfterTheRatsAreMadeAgain) {
  ASSERT_EQ(Sig3Rats(), 1);
  const FmtXY from = sample_board::PinPosition(sample_board::kParts[0], 2);
  const FmtXY to = sample_board::PinPosition(sample_board::kParts[2], 2);
  constexpr const char* kRoute = "連続線を入力して下さい";
  ASSERT_TRUE(editor->Menu("連続配線"));
  QPoint last;
  ASSERT_TRUE(Play(*editor, {{kRoute, from.x, from.y}, {kRoute, to.x, to.y}}, &last));
  // The route ended on the pin waits, drawn, for the next start or the
  // finish that registers it.
  ASSERT_TRUE(editor->WaitPrompt(kRoute));
  EXPECT_EQ(Sig3Strings(), 0);
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0) << "the pending route";
  ASSERT_TRUE(Play(*editor, {{kRoute, to.x, to.y, Press::kFinish}}, &last));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(Sig3Strings(), 1);
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);

  ASSERT_TRUE(editor->MenuId(40372));  // ラッツ発生
  ASSERT_TRUE(Play(*editor, {{"よろしいですか？[Y|N]", to.x, to.y}}, &last));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(Sig3Rats(), 0);
  EXPECT_EQ(Sig3Strings(), 1);
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

}  // namespace
