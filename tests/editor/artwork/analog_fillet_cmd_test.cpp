// The analog fillet through the command thread: bundles of different sizes
// joined pair by pair, the refusals that leave every line as it was, and
// the confirmation answered No.
#include "editor/artwork/analog_fillet_cmd.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Runs the fillet command through its prompts: two strokes, each given as a start and an end
// point, pick two bundles, and the command joins them pair by pair. A stroke takes the lines it
// crosses, so it has to run across its bundle. The tests then compare line ends, lengths, status
// bits and message boxes, both while the confirmation waits and after the command is back at its
// first prompt.
constexpr int kMenu = 40082, kS1 = 126, kE1 = 127, kS2 = 128, kE2 = 129, kConfirm = 8;
// Expected in two outcomes: with bundles of 3 and 5 the command goes on to the confirmation, with
// a parallel pair it stops and changes nothing.
constexpr char kSizes[] = "指定した束線のなかに交差しない線が含まれています。|フィレット";

struct AnalogFilletCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
  }
  struct Seg {
    FmtXY a, b;
  };
  // The numbers come back in the order of segs, so index i in a test names the i-th line stored.
  std::vector<int32_t> Store(const std::vector<Seg>& segs) {
    std::vector<int32_t> out;
    for (const Seg& s : segs) out.push_back(Line(1, s.a, s.b));
    return out;
  }
  // Both strokes; waits for the confirmation or for step 1 again.
  void Strokes(Seg one, Seg two, bool confirm) {
    ui->MenuRaw(kMenu);
    // The command runs on its own thread, so each point is sent only after the prompt it answers
    // has come up.
    for (auto [seg, prompts] : {std::pair{one, std::pair{kS1, kE1}}, std::pair{two, std::pair{kS2, kE2}}}) {
      Wait(DIN_REQ_POINT, prompts.first);
      ui->Points({{seg.a.x, seg.a.y}});
      Wait(DIN_REQ_POINT, prompts.second);
      ui->Points({{seg.b.x, seg.b.y}});
    }
    if (confirm) Wait(DIN_REQ_CLICK, kConfirm);
    else Wait(DIN_REQ_POINT, kS1);
  }
  // Compares the direction too: a line with its ends swapped fails, as does a number that is not
  // found.
  bool Ends(int32_t no, FmtXY a, FmtXY b) {
    const QNFigRec* r = Find(no);
    return r && r->u.ends.x1 == a.x && r->u.ends.y1 == a.y && r->u.ends.x2 == b.x && r->u.ends.y2 == b.y;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
};

// Three lines along x, five along y: three corners made, two lines left.
TEST_F(AnalogFilletCmd, BundlesOfThreeAndFiveJoinThreePairs) {
  const auto h = Store({{{0, 0}, {500000, 0}}, {{0, 100000}, {500000, 100000}}, {{0, 200000}, {500000, 200000}}});
  std::vector<Seg> verticals;
  for (int i = 0; i < 5; ++i) verticals.push_back({{1000000 + i * 100000, 600000}, {1000000 + i * 100000, 1000000}});
  const auto v = Store(verticals);
  // The first stroke, at x = 250000, crosses y = 0, 100000 and 200000; the second, at y = 800000,
  // runs from x = 950000 to 1450000 and crosses all five verticals.
  Strokes({{250000, -50000}, {250000, 250000}}, {{950000, 800000}, {1450000, 800000}}, true);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kSizes});
  // The corners are already in the stored lines while the confirmation waits. For i = 1 the
  // horizontal grows from x = 500000 to 1100000 and the vertical's lower end drops from y = 600000
  // to 100000.
  for (int i = 0; i < 3; ++i) {
    const int32_t x = 1000000 + i * 100000, y = i * 100000;
    EXPECT_TRUE(Ends(h[i], {0, y}, {x, y})) << i;
    EXPECT_TRUE(Ends(v[i], {x, y}, {x, 1000000})) << i;
    EXPECT_EQ(Find(h[i])->length, x);
  }
  EXPECT_TRUE(Ends(v[3], {1300000, 600000}, {1300000, 1000000}));
  ui->Click(true);
  Wait(DIN_REQ_POINT, kS1);
  EXPECT_TRUE(Ends(h[0], {0, 0}, {1000000, 0}));
  // No line may stay marked after Yes, including the two that found no partner.
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & (kFigHeld | kFigInUse), 0u);
}

TEST_F(AnalogFilletCmd, NoRestoresEveryLineAndCloseWaitsForTheAnswer) {
  const auto h = Store({{{0, 0}, {500000, 0}}, {{0, 100000}, {500000, 100000}}});
  const auto v = Store({{{1000000, 600000}, {1000000, 1000000}}, {{1100000, 600000}, {1100000, 1000000}}});
  Strokes({{250000, -50000}, {250000, 150000}}, {{950000, 800000}, {1150000, 800000}}, true);
  // Two lines against two leave none over, so no notice appears.
  EXPECT_TRUE(Boxes().empty());
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0);  // refused at the confirmation
  ui->Click(false);
  Wait(DIN_REQ_POINT, kS1);
  EXPECT_TRUE(Ends(h[0], {0, 0}, {500000, 0}));
  EXPECT_TRUE(Ends(h[1], {0, 100000}, {500000, 100000}));
  EXPECT_TRUE(Ends(v[0], {1000000, 600000}, {1000000, 1000000}));
  EXPECT_TRUE(Ends(v[1], {1100000, 600000}, {1100000, 1000000}));
  // The length is changed along with the ends before the answer, so No has to restore it as well.
  EXPECT_EQ(Find(h[0])->length, 500000);
}

// Each refusal leaves every line as it was, whatever the other pairs.
TEST_F(AnalogFilletCmd, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::vector<Seg> lines;
    Seg one, two;
    std::vector<FmtXY> vias;
    const char* text;
  };
  const std::vector<Seg> two = {{{0, 0}, {500000, 0}}, {{0, 100000}, {500000, 100000}}};
  auto with = [&](std::vector<Seg> more) {
    std::vector<Seg> all = two;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // In the parallel case the second stroke slants so that it crosses both the vertical at x =
  // 1000000 and the horizontal at y = 700000. One pair could be joined, yet the horizontal one
  // stops the whole command.
  const Case cases[] = {
      {"a parallel pair", with({{{1000000, 600000}, {1000000, 1000000}}, {{1100000, 700000}, {1500000, 700000}}}),
       {{250000, -50000}, {250000, 150000}}, {{950000, 800000}, {1300000, 650000}}, {}, kSizes},
      {"no pair crosses", with({{{0, 600000}, {500000, 600000}}, {{0, 700000}, {500000, 700000}}}),
       {{250000, -50000}, {250000, 150000}}, {{250000, 550000}, {250000, 750000}}, {},
       "指定した束線は交差しません。|フィレット"},
      // The first line's end nearer the crossing at x = 499950 is its right
      // end: what is left of it is 950 long.
      {"a line would become too short",
       {{{499000, 0}, {500800, 0}},
        {{0, 100000}, {500000, 100000}},
        {{499950, 600000}, {499950, 1000000}},
        {{1100000, 600000}, {1100000, 1000000}}},
       {{499500, -50000}, {499500, 150000}}, {{450000, 800000}, {1150000, 800000}}, {},
       "ライン長が指定値未満になるものがあります。|フィレット"},
      {"a VIA at a moving end", with({{{1000000, 600000}, {1000000, 1000000}}, {{1100000, 600000}, {1100000, 1000000}}}),
       {{250000, -50000}, {250000, 150000}}, {{950000, 800000}, {1150000, 800000}}, {{1100000, 600000}},
       "指定した束線にＶＩＡ、ＰＩＮが接続されています。|フィレット"},
  };
  // The second line falls 100000 over 500000 in x, so it reaches y = 0 at x = 149000000 + 5000000
  // = 154000000, which the command refuses.
  const Case edge = {"a crossing beyond the work area",
                     {{{149000000, 0}, {149500000, 0}}, {{149000000, 1000000}, {149500000, 900000}}},
                     {{149200000, -50000}, {149200000, 50000}},
                     {{149200000, 900000}, {149200000, 1000000}},
                     {},
                     "作業エリアを超えました。強制終了します。|フィレット"};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(edge);
  for (const Case& c : all) {
    // Marks the lines of the previous case as deleted, so this case's strokes cannot pick them up.
    for (const Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;
    ui->ClearCalls();
    const auto nos = Store(c.lines);
    for (FmtXY p : c.vias) ViaAt(p);
    Strokes(c.one, c.two, false);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.text}) << c.what;
    for (size_t i = 0; i < nos.size(); ++i) {
      EXPECT_TRUE(Ends(nos[i], c.lines[i].a, c.lines[i].b)) << c.what << " line " << i;
      EXPECT_EQ(Find(nos[i])->status & (kFigHeld | kFigInUse), 0u) << c.what << " line " << i;
    }
    // Leaves the command at its first prompt, so the next case can start it from the menu again.
    ui->Space();
    Wait(DIN_REQ_NONE, 1);
  }
}

}  // namespace
