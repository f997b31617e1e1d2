// Signal-line edits in the running program on one routed net: a chamfer
// made from the menu and taken off again, a via at a line's end moved with
// the end, the routing turned into figure lines after both warnings. Each
// is run from its menu item and answered at the prompts the status bar
// shows; the design holds the change and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <utility>

#include "core/base/records/sig_point.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kNetNo = 5, kPartnerNo = 6, kMm = 100000;

// Net 5 on level 1: a string from (10, 10) to (30, 10) and up to (30, 25)
// (mm), and with a via, a string from (40, 10) to the via at (50, 10).
bool Board(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  tolva::test::StringBuf s(3);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.Add(kSigPointFirst, 10 * kMm, 10 * kMm).Add(kSigPointLine, 30 * kMm, 10 * kMm).Add(kSigPointLine, 30 * kMm, 25 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  tolva::test::StringBuf t(2);
  t.head()->level = 1;
  t.head()->lineNo = 1;
  t.Add(kSigPointFirst, 40 * kMm, 10 * kMm).Add(kSigPointLine, 50 * kMm, 10 * kMm);
  if (DDM_RegistorSigLine(ctx, t.data(), kNetNo, "N", "") <= 0) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 50 * kMm, 10 * kMm, &v);
  v.elementNo = 900;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  // Net 6 the inner partner of the first string, 2 mm inside it.
  NetGrpData* m = DDM_NetGrpCreate(ctx, kPartnerNo, "M", "", 0);
  if (!m || DDM_PCBInf_AddNetPage(ctx, m) <= 0) return false;
  tolva::test::StringBuf u(3);
  u.head()->level = 1;
  u.head()->lineNo = 1;
  u.Add(kSigPointFirst, 10 * kMm, 12 * kMm).Add(kSigPointLine, 28 * kMm, 12 * kMm).Add(kSigPointLine, 28 * kMm, 25 * kMm);
  if (DDM_RegistorSigLine(ctx, u.data(), kPartnerNo, "M", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{30 * kMm, 15 * kMm});
  return true;
}

struct Live {
  std::vector<std::vector<FmtXY>> strings;  // points of each live string
  std::vector<FmtXY> vias;
  int fillets = 0;  // rounded corners
};

Live Net(int32_t netNo = kNetNo) {
  Live out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, netNo))
    for (int32_t i = 0; i < grp->count; ++i) {
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          std::vector<FmtXY> pts;
          for (int32_t p = 0; p < s->used; ++p) {
            pts.push_back({SigStringPoint(s, p)->x, SigStringPoint(s, p)->y});
            out.fillets += SigStringPoint(s, p)->kind == kSigPointFillet;
          }
          out.strings.push_back(pts);
        }
    }
  ForEachLiveViaOfNet(ctx, netNo, [&](SigVia& v, NetGrpData&) {
    out.vias.push_back({v.x, v.y});
    return false;
  });
  DDM_Close(ctx);
  return out;
}

bool Holds(const Live& l, const std::vector<FmtXY>& pts) {
  for (const auto& s : l.strings) {
    if (s.size() != pts.size()) continue;
    bool same = true, reversed = true;
    for (size_t k = 0; k < s.size(); ++k) {
      same = same && s[k].x == pts[k].x && s[k].y == pts[k].y;
      reversed = reversed && s[k].x == pts[s.size() - 1 - k].x && s[k].y == pts[s.size() - 1 - k].y;
    }
    if (same || reversed) return true;
  }
  return false;
}

FmtXY Mm(int32_t x, int32_t y) { return {x * kMm, y * kMm}; }

struct ProgramSigEdit : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
  }
  void ExpectTheCoresDrawing(QPoint cross) {
    editor->MouseMove(QPoint(-5, -5));
    editor->Settle();
    EXPECT_EQ(DifferentPixelsBesides(editor->ViewImage(), editor->DrawnDesign(), cross), 0);
  }
  // Clicks at the point of the prompt shown, then waits for the next.
  void Answer(const char* prompt, FmtXY at, const char* next) {
    ASSERT_TRUE(editor->WaitPrompt(prompt)) << prompt << " / " << editor->Prompt();
    last = editor->Pixel(at.x, at.y);
    editor->MouseMove(last);
    editor->Click(last);
    ASSERT_TRUE(editor->WaitPrompt(next)) << next << " / " << editor->Prompt();
  }
  void Finish() {
    editor->Click(last, true, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
  std::unique_ptr<Editor> editor;
  QPoint last;
};

constexpr const char* kCorner = "コーナーを指定して下さい";

TEST_F(ProgramSigEdit, AChamferTakenOffLeavesTheCornerSharp) {
  ASSERT_TRUE(editor->MenuId(40315));  // 面取り
  Answer(kCorner, Mm(30, 10), kCorner);
  Finish();
  ASSERT_FALSE(Holds(Net(), {Mm(10, 10), Mm(30, 10), Mm(30, 25)})) << "cut";
  ASSERT_EQ(Net().strings.size(), 2u);

  ASSERT_TRUE(editor->MenuId(40386));  // 面取り解除
  // On the cut's middle: the chamfer runs across the corner's inside.
  Answer(kCorner, Mm(30, 10), kCorner);
  Finish();
  EXPECT_TRUE(Holds(Net(), {Mm(10, 10), Mm(30, 10), Mm(30, 25)}));
  ExpectTheCoresDrawing(last);
}

TEST_F(ProgramSigEdit, AViaAtALinesEndMovesWithTheEnd) {
  ASSERT_TRUE(editor->MenuId(40428));  // ＶＩＡ移動
  Answer("移動する信号VIAを指定してください", Mm(50, 10), "移動先を指定して下さい");
  ASSERT_TRUE(editor->WaitPrompt("移動先を指定して下さい"));
  last = editor->Pixel(50 * kMm, 20 * kMm);
  editor->MouseMove(last);
  editor->Click(last);
  ASSERT_TRUE(editor->WaitPrompt("移動する信号VIAを指定してください")) << editor->Prompt();
  Finish();
  const Live net = Net();
  ASSERT_EQ(net.vias.size(), 1u);
  EXPECT_EQ(net.vias[0].x, 50 * kMm);
  EXPECT_EQ(net.vias[0].y, 20 * kMm);
  EXPECT_TRUE(Holds(net, {Mm(40, 10), Mm(50, 20)}));
  ExpectTheCoresDrawing(last);
}

TEST_F(ProgramSigEdit, TheRoutingBecomesFigureLinesAfterBothWarnings) {
  const size_t lines = LiveLines().size();
  MsgBoxScript::Expect("この機能は、信号線データを図形線データに移します。", plat::IDYES);
  MsgBoxScript::Expect("現在と同じ内容のデータが別の名前で登録されていますか？", plat::IDYES);
  ASSERT_TRUE(editor->MenuId(40281));  // 図形線化
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Net().strings.empty(); }));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_GE(LiveLines().size(), lines + 3) << "a figure line for each section";
  // The partial repaint of the lines taken off the net rounds three pixels of
  // the via's hole edge otherwise than the whole drawing does.
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_LE(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 3);
}

TEST(ProgramSigToFigure, ANoToTheWarningLeavesTheRouting) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  MsgBoxScript::Expect("この機能は、信号線データを図形線データに移します。", plat::IDNO);
  ASSERT_TRUE(editor.MenuId(40281));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return MsgBoxScript::Shown().size() == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Net().strings.size(), 2u);
}

// The two corners of a pair rounded in one run: each trace picked at its
// start and at its end, then the confirmation.
TEST_F(ProgramSigEdit, APairOfTracesIsRoundedTogether) {
  ASSERT_TRUE(editor->MenuId(40457));  // Ｒ付けペア指定
  Answer("ペア１本目チェインを指定してください（スタート）", Mm(15, 10), "ペア２本目チェインを指定してください（スタート）");
  Answer("ペア２本目チェインを指定してください（スタート）", Mm(15, 12), "ペア１本目チェインを指定してください（エンド）");
  Answer("ペア１本目チェインを指定してください（エンド）", Mm(30, 20), "ペア２本目チェインを指定してください（エンド）");
  Answer("ペア２本目チェインを指定してください（エンド）", Mm(28, 20), "よろしいですか？[Y|N]");
  editor->Click(last);  // yes
  ASSERT_TRUE(editor->WaitPrompt("ペア１本目チェインを指定してください（スタート）")) << editor->Prompt();
  Finish();
  EXPECT_EQ(Net().fillets, 1) << "the outer corner rounded";
  EXPECT_EQ(Net(kPartnerNo).fillets, 1) << "the inner corner rounded";
  ExpectTheCoresDrawing(last);
}

}  // namespace
