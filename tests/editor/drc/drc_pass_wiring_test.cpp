// The wiring-layer pass on the routed fixture board: which steps write their
// phase lines for which shapes of the layer, fill sets paired once when the
// first one's level comes up, the cancel polls between steps, and the text
// steps (texts taking part, the mirrored part's swapped level, the per-net
// rule switch, the bar).
#include "editor/drc/drc_pass_wiring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/progress/progress.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_log.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

struct Port : ProgressPort {
  int polls = 0;
  int cancelFrom = 0;  // the poll from which the user has cancelled; 0 never
  int texts = 0;
  std::vector<int32_t> steps;
  void Text(const char*) override { ++texts; }
  void Pos(int32_t done, int32_t) override { steps.push_back(done); }
  // The poll is counted before cancelFrom is looked at, so polls also runs up when no cancel is
  // set; the test of the full step order relies on that for its count. With cancelFrom at 4, polls
  // 1 to 3 answer 0 and the fourth and later ones answer 1.
  int IsCancel() override { return ++polls >= cancelFrom && cancelFrom > 0 ? 1 : 0; }
};

// One phase line in DrcLog_ConnectCheck's argument order: the two shape kinds, then the two
// numbers logged with them. In the steps listed below, pins, VIAs and part shapes carry the via
// layer v, board lines and fills their wiring level.
struct Phase {
  int16_t a, b, na, nb;
};

// Phase-line kinds.
enum : int16_t { kVia = 1, kLine = 2, kFill = 3, kPartLine = 4, kPin = 5, kPartFill = 6 };

struct WiringPass : drc_test::ConvBoard {
  Port port;
  int16_t v = 0;  // via layer of level 1
  std::string dir;

  DrcShapeTables& T() { return DrcRun_State().shapes; }
  void SetUp() override {
    ConvBoard::SetUp();
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13;
    plat::FixClock(t);
    dir = tolva::test::TempDir();
    // Files of an earlier test are removed here, since Run() does not do it. A test that runs the
    // pass twice has to remove pass.drc itself in between, or the second report is compared
    // together with the first.
    std::remove((dir + "pass.drc").c_str());
    std::remove((dir + "want.drc").c_str());
    // The pass takes the via layer's index rather than the layer number. The fatal assertion keeps
    // the test body from running with an index of 0 or less.
    v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
    ASSERT_GT(v, 0);
  }
  void TearDown() override {
    plat::ReleaseClock();
    ConvBoard::TearDown();
  }
  // A file that does not exist reads as an empty string, so a pass that wrote nothing compares as
  // an empty report. Binary mode keeps the line ends as they were written.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run() { return DrcPass_Wiring(RunState(), &port, 0, 1, v, plat::WindowsPath(dir + "pass.drc").c_str()); }
  // The report the phase lines would make.
  std::string Want(const std::vector<Phase>& phases) {
    const std::string path = plat::WindowsPath(dir + "want.drc");
    std::remove((dir + "want.drc").c_str());
    for (const Phase& p : phases) DrcLog_ConnectCheck(p.a, p.b, p.na, p.nb, 0, 0, path.c_str());
    return Read(dir + "want.drc");
  }
  std::string Got() { return Read(dir + "pass.drc"); }

  // The pieces are left without edges: a piece that merely exists makes the fill steps write their
  // phase lines, while a set with 0 pieces brings none.
  static DrcFillSet Set(int32_t level, int pieces) {
    DrcFillSet s;
    s.level = level;
    s.pieces.resize(static_cast<size_t>(pieces));
    return s;
  }
  // One default record of a kind is enough to bring its steps into the report. The fill sets on
  // levels 1 and 3 double the steps that pair fills with another kind.
  void AllShapes() {
    T().pinPads.Append().part = 1;
    T().viaPads.Append();
    T().partLines.Append();
    T().lineItems.Append();
    T().partFillSet.pieces.resize(1);
    board.SetLevel(3, 1, 2);  // a second wiring level on layer 1
    T().layerFills.push_back(Set(1, 1));
    T().layerFills.push_back(Set(3, 1));
  }
  // The phase lines of every step with AllShapes.
  std::vector<Phase> AllSteps() const {
    // The order is part of what is tested, and the cancel test cuts this list by position, so a
    // new step must go in where the pass runs it. Two fill sets give three fill pairs, 1-1, 1-3
    // and 3-3, without a 3-1.
    return {{kPin, kPin, v, v},
            {kFill, kFill, 1, 1},
            {kFill, kFill, 1, 3},
            {kFill, kFill, 3, 3},
            {kPin, kPartLine, v, v},
            {kPin, kPartFill, v, v},
            {kPartFill, kPartFill, v, v},
            {kPartLine, kPartLine, v, v},
            {kPartLine, kPartFill, v, v},
            {kPin, kVia, v, v},
            {kVia, kPartFill, v, v},
            {kVia, kPartLine, v, v},
            {kPin, kFill, v, 1},
            {kPin, kFill, v, 3},
            {kPartLine, kFill, v, 1},
            {kPartLine, kFill, v, 3},
            {kPartFill, kFill, v, 1},
            {kPartFill, kFill, v, 3},
            {kPin, kLine, v, 1},
            {kPartLine, kLine, v, 1},
            {kPartFill, kLine, v, 1},
            {kLine, kFill, 1, 1},
            {kLine, kFill, 1, 3},
            {kLine, kLine, 1, 1},
            {kVia, kFill, v, 1},
            {kVia, kFill, v, 3},
            {kVia, kLine, v, 1},
    {kVia, kVia, v, v}};
  }
};

TEST_F(WiringPass, ALayerWithOnlyLinesRunsTheLineStepsAndTheStepsThatAlwaysRun) {
  T().lineItems.Append();
  T().layerFills.push_back(Set(1, 0));  // a set without pieces: no fill step
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want({{kPartFill, kPartFill, v, v}, {kLine, kLine, 1, 1}, {kVia, kVia, v, v}}));
}

TEST_F(WiringPass, EveryStepInItsOrderAndFillSetsPairedOnce) {
  AllShapes();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(AllSteps()));
  // The report has 28 phase lines but the pass polls 19 times, so some lines share a poll. A step
  // that gains or loses its own poll changes this number.
  EXPECT_EQ(port.polls, 19);
}

TEST_F(WiringPass, ACancelDuringThePartFillStepsIsNoticedAfterThePartLineStep) {
  AllShapes();
  port.cancelFrom = 4;  // after the pin-part line step's poll
  EXPECT_EQ(Run(), 0);
  const std::vector<Phase> all = AllSteps();
  // The first eight lines end with part lines against part lines. The two part-fill lines before
  // it, sixth and seventh, are still written although the port already answers that the user has
  // cancelled.
  EXPECT_EQ(Got(), Want({all.begin(), all.begin() + 8})) << "up to the part line step";
}

struct WiringTexts : WiringPass {
  void SetUp() override {
    WiringPass::SetUp();
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
    // The text steps need a clearance to measure against. This is the one the tests set, and
    // setting it to -1 further down makes the text step disappear.
    board.SetClearance(1, 18, 64, rt_board::kClearance);
  }
  // A height of 3200 over the glyph's 32 units gives 100 per unit, so its width of 20 becomes the
  // 2000 between the left and right corners.
  static TextRec Text(int32_t x) {
    TextRec t{};
    t.textLineNo = 1;
    t.x = x;
    t.height = 3200;
    t.count = 1;
    t.codes[0] = 'I';
    t.corner[0] = {x, 3200}, t.corner[1] = {x, 0}, t.corner[2] = {x + 2000, 3200}, t.corner[3] = {x + 2000, 0};
    return t;
  }
  void AddTexts(int16_t level, int n) {
    for (int i = 0; i < n; ++i) {
      TextRec t = Text(i * 10000);
      DataPH* page = nullptr;
      ASSERT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
    }
  }
  // A mirrored part with one text on 'level'.
  void MirroredPartText(int16_t level) {
    // The page is made for one record and its count is raised by hand as the text goes in. Each
    // call adds a further shape and part, so parts from earlier calls stay on the board.
    DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
    DataPH* texts = PDP_AllocNewDataArea_ShpTxt(level, shape->key[3].value, 1);
    PdpRecords<TextRec>(texts)[texts->cnt++] = Text(0);
    Place(shape, 1000000, 0, kPlaceMirrorX);
  }
  std::vector<Phase> AlwaysSteps() const { return {{kPartFill, kPartFill, v, v}, {kVia, kVia, v, v}}; }
  std::vector<Phase> With(Phase p) const {
    std::vector<Phase> out = AlwaysSteps();
    out.push_back(p);
    return out;
  }
};

TEST_F(WiringTexts, BoardTextsOfTheLayerAreCheckedAndFewerThanTwentyLeaveTheBarStill) {
  AddTexts(2, 3);  // layer 2: not this layer's
  AddTexts(1, 3);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(With({34, 27, v, 1})));
  EXPECT_EQ(port.texts, 2) << "the VIA step's progress text, then the text step's";
  EXPECT_TRUE(port.steps.empty());
}

TEST_F(WiringTexts, FortyTextsMoveTheBarEveryTwoTexts) {
  AddTexts(1, 40);
  EXPECT_EQ(Run(), 1);
  // Forty texts over a bar of 20 steps make one report for every second text, at positions 0 to
  // 19.
  ASSERT_EQ(port.steps.size(), 20u);
  EXPECT_EQ(port.steps.front(), 0);
  EXPECT_EQ(port.steps.back(), 19);
}

TEST_F(WiringTexts, AllTextClearancesUnsetSkipTheTextsUnlessNetRulesAreOn) {
  board.SetClearance(1, 18, 64, -1);
  AddTexts(1, 1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(AlwaysSteps()));
  std::remove((dir + "pass.drc").c_str());
  // The clearance is still -1 here, so the net rule switch alone brings the text step back.
  DrcRun_State().opt.signalTable = 1;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(With({34, 27, v, 1})));
}

TEST_F(WiringTexts, AMirroredPartsTextIsCheckedOnTheSwappedLevelOnly) {
  board.Levels()[1].pairLevel = 2;
  board.Levels()[2].pairLevel = 1;
  MirroredPartText(1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(AlwaysSteps())) << "its text on the current level itself";
  std::remove((dir + "pass.drc").c_str());
  // Mirroring swaps levels 1 and 2, so this text lands on the level being checked. The first part
  // is still placed, but its text has gone to level 2 and adds no line; the part text is logged as
  // kind 28 where a board text has 27.
  MirroredPartText(2);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want(With({34, 28, v, 1})));
}

}  // namespace
