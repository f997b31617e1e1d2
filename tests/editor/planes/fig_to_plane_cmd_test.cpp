// The figure-to-plane command through the command thread: closed chains of
// figure lines picked as the outline and voids, the plane made from them (or
// refused by the plane check), the plane-line messages, the level rule, and
// the steps back.
#include "editor/planes/fig_to_plane_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/db/planes/plane_payload.h"
#include "core/tables/system_table.h"
#include "editor/planes/plane_create_cmd.h"
#include "editor/planes/plane_marked.h"
#include "tests/editor/planes/plane_cmd_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;

constexpr int kPromptOutline = 49, kPromptVoid = 11, kPromptConfirm = 8, kRoot = 1;
constexpr int kFigToPlane = 40186;
constexpr const char* kNotClosed = "選択したラインは閉図形ではありません。";

struct FigToPlaneCmd : PlaneCmdThread {
  std::vector<int32_t> outline;

  void SetUp() override {
    PlaneCmdThread::SetUp();
    outline = SquareLines(2, 0, 0, 10000);
    TZMC_TestTakeReports();
  }
  void Start() {
    ui->MenuRaw(kFigToPlane);
    Wait(DIN_REQ_POINT, kPromptOutline);
  }
  void PickOutline() {
    ui->Points({{5000, 0}});
    Wait(DIN_REQ_POINT, kPromptVoid);
  }
  void FinishAndAnswer(bool yes) {
    ui->Space();
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    ui->Click(yes);
    Wait(DIN_REQ_POINT, yes ? kPromptOutline : kPromptVoid);
  }
  static uint32_t HeldBits(int32_t elementNo) {
    for (const QNFigRec& r : LiveFigures())
      if (r.elementNo == elementNo) return r.status & (kFigHeld | kFigInUse);
    return ~0u;
  }
  static Sent Figure(int op, int32_t no) { return {op, kPageCodeFigLinePage, 0, no, 0, false}; }
};

TEST_F(FigToPlaneCmd, AnOutlineAndARoundVoidBecomeOnePlaneAndTheLinesGo) {
  const int32_t circle = Circle(2, 5000, 5000, 1000);
  TZMC_TestTakeReports();
  Start();
  PickOutline();
  EXPECT_EQ(HeldBits(outline[2]), kFigHeld) << "the whole chain is highlighted";
  std::vector<Sent> locks;
  for (int32_t no : outline) locks.push_back(Figure(4, no));
  locks.push_back(kFlush);
  EXPECT_EQ(Reports(), locks);
  ui->Points({{6000, 5000}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  TZMC_TestTakeReports();
  FinishAndAnswer(true);

  ASSERT_EQ(Planes().size(), 1u);
  DataPH* p = Planes()[0];
  EXPECT_EQ(dam_Get_key_of_DataPH(p, 1), 2);
  const PzbRec* r = Recs(p);
  ASSERT_EQ(r[0].head.n, 5) << "closing record and four corners";
  ASSERT_EQ(r[6].head.kind, kPzbIslandHead);
  EXPECT_EQ(r[6].head.n, 3) << "one full circle: closing record, its start, its centre";
  EXPECT_TRUE(LiveFigures().empty());

  const auto sent = TZMC_TestTakeReports();
  ASSERT_EQ(sent.size(), 7u) << "five deletes, the plane, the redraw request";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ((std::pair{sent[i].operation, sent[i].dataCode}), (std::pair{2, kPageCodeFigLinePage}));
  EXPECT_EQ(sent[0].elementNo, circle) << "the voids' lines go first";
  // Announced as every new plane is: the page from its header on, padded to
  // the plane report's fixed length; the members take the element number
  // from it.
  const TzmcReport& reg = sent[5];
  EXPECT_EQ((std::pair{reg.operation, reg.dataCode}), (std::pair{1, kPageCodePlanePage}));
  EXPECT_EQ(reg.payload.size(), size_t(kPzbReportBytes));
  EXPECT_EQ(PzbElementNo(p), PzbElementNo(reinterpret_cast<const DataPH*>(reg.payload.data())));
  EXPECT_EQ(std::memcmp(reg.payload.data(), p, size_t(kDataPHBytes) + 40u * size_t(p->cnt)), 0);
  EXPECT_GT(PzbElementNo(p), 0);
  EXPECT_EQ((std::pair{sent[6].operation, sent[6].dataCode}), (std::pair{3, 0u}));
}

TEST_F(FigToPlaneCmd, PlaneLineFaultsAreToldOnceAtTheOutline) {
  // Without an aperture and without a width only the width is told; with an
  // aperture that is square and has no D-code, the shape comes first.
  struct Case {
    int32_t aperture;
    const char* text;
  } cases[] = {{0, "ライン幅の設定がありません."}, {6, "端点形状が○ではありません."}};
  SetAperture(6, 400, 400, 1);
  SetDcode(6, 0);
  SetPlaneLineWidth(1, 0);
  SYS_SetPlaneDrc_OnOff(ctx, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SetPlaneLineAperture(1, k.aperture);
    ui->ClearCalls();
    Start();
    MsgBoxScript::Expect(k.text);
    PickOutline();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "閉図形塗り込み化");
    EXPECT_EQ(Beeps().size(), 1u);
    ui->Back();
    Wait(DIN_REQ_POINT, kPromptOutline);
    ui->Back();
    Wait(DIN_REQ_NONE, kRoot);
  }
  SetPlaneLineAperture(1, 0);
  Start();
  MsgBoxScript::Expect("ライン幅の設定がありません.");
  PickOutline();
  FinishAndAnswer(true);
  EXPECT_EQ(Planes().size(), 1u) << "the plane is made all the same";
  SetPlaneLineAperture(1, 5);
  SetPlaneLineWidth(1, 1000);
  EXPECT_EQ(PzbFigToPlaneLineCheck(ctx), 0);
}

TEST_F(FigToPlaneCmd, AChainOnAnotherLevelOrOpenIsNotTaken) {
  SquareLines(3, 2000, 2000, 1000);
  Line(2, 6000, 6000, 7000, 6000);  // open
  Start();
  PickOutline();
  TZMC_TestTakeReports();
  for (XY at : {XY{2500, 2000}, XY{6500, 6000}}) {
    SCOPED_TRACE(at.first);
    ui->ClearCalls();
    MsgBoxScript::Expect(kNotClosed);
    ui->Points({{at.first, at.second}});
    Wait(DIN_REQ_POINT, kPromptVoid);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "塗り込み化");
  }
  EXPECT_TRUE(Reports().empty()) << "nothing locked";
  FinishAndAnswer(true);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Recs(Planes()[0])[0].head.n + 1, Planes()[0]->cnt) << "no void";
}

TEST_F(FigToPlaneCmd, AChainPickedAlreadyIsNotTakenAgain) {
  const int32_t circle = Circle(2, 20000, 5000, 1000);
  TZMC_TestTakeReports();
  Start();
  ui->Points({{21000, 5000}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(Reports(), (std::vector<Sent>{Figure(4, circle), kFlush}));
  ui->ClearCalls();
  ui->Points({{21000, 5000}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  // A held line is not caught again: a beep, nothing held twice.
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Beeps().size(), 1u);
  FinishAndAnswer(true);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Recs(Planes()[0])[0].head.n + 1, Planes()[0]->cnt) << "the circle alone, no void";
}

TEST_F(FigToPlaneCmd, NoKeepsTheChainsAndBackTakesThemOutOneByOne) {
  const auto inner = SquareLines(2, 2000, 2000, 1000);
  Start();
  EXPECT_EQ(Prompt(), "外形を指定して下さい");
  PickOutline();
  EXPECT_EQ(Prompt(), "ボイドを指定して下さい");
  ui->Points({{2500, 2000}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Space();
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  EXPECT_EQ(Prompt(), "よろしいですか？[Y|N]");
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(HeldBits(outline[0]), kFigHeld);
  EXPECT_EQ(HeldBits(inner[0]), kFigHeld);
  EXPECT_TRUE(Planes().empty());
  TZMC_TestTakeReports();

  ui->Back();
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(HeldBits(inner[0]), 0u);
  EXPECT_EQ(HeldBits(outline[0]), kFigHeld);
  // Given up as it was held, the last line first.
  std::vector<Sent> unlocks;
  for (auto no = inner.rbegin(); no != inner.rend(); ++no) unlocks.push_back(Figure(5, *no));
  unlocks.push_back(kFlush);
  EXPECT_EQ(Reports(), unlocks);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptOutline);
  EXPECT_EQ(HeldBits(outline[0]), 0u);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_EQ(LiveFigures().size(), 8u);
}

TEST_F(FigToPlaneCmd, APlaneTheCheckRefusesGoesUntoldAndTheLinesStayFree) {
  // A void crossing the outline's right side.
  const auto crossing = SquareLines(2, 9000, 4000, 2000);
  TZMC_TestTakeReports();
  Start();
  PickOutline();
  ui->Points({{10000 + 1000, 4000}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  TZMC_TestTakeReports();
  MsgBoxScript::AllowAll();
  FinishAndAnswer(true);
  EXPECT_TRUE(Planes().empty());
  EXPECT_EQ(LiveFigures().size(), 8u);
  for (int32_t no : {outline[0], crossing[0]}) EXPECT_EQ(HeldBits(no), 0u);
  // The check's own marker comes and goes; the members never heard of the
  // refused plane, so nothing of it is told: every line is unlocked, the
  // void's first, then the redraw request.
  auto sent = Reports();
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const Sent& s) { return s.code == kPageCodePlanePage; }));
  ASSERT_GE(sent.size(), 9u);
  sent.erase(sent.begin(), sent.end() - 9);
  std::vector<Sent> unlocks;
  for (const std::vector<int32_t>* lines : std::vector<const std::vector<int32_t>*>{&crossing, &outline})
    for (auto no = lines->rbegin(); no != lines->rend(); ++no) unlocks.push_back(Figure(5, *no));
  unlocks.push_back(kFlush);
  EXPECT_EQ(sent, unlocks);
}

}  // namespace
}  // namespace plane_work_test
