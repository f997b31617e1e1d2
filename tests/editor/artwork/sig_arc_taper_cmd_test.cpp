// The signal arc-taper box commands: their runs over signal vias and pins,
// the point marks and string reports they leave, and what they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/db/store/page_lists.h"
#include "core/nets/sig_point_index.h"
#include "core/nets/sig_status.h"
#include "core/tables/level_table.h"
#include "editor/artwork/sig_arc_taper_cmd.h"
#include "editor/figure/taper_arc_panels.h"
#include "tests/editor/artwork/arc_taper_cmd_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

constexpr int kViaBox = 40308, kPinBox = 40311, kBox = 55, kConfirm = 8;

struct SigArcTaperCmd : tolva::test::ArcTaperCmdFixture {
  // One box run answered yes; the result box's text.
  std::string Run(FmtXY a, FmtXY b) {
    ui->Box({a.x, a.y}, {b.x, b.y});
    Wait(DIN_REQ_CLICK, kConfirm);
    MsgBoxScript::AllowAll();
    ui->Click(true);
    Wait(DIN_REQ_BOX, kBox);
    return MsgBoxScript::Shown().empty() ? "" : MsgBoxScript::Shown().back().text;
  }
  static std::string Counts(int made, int errors) {
    return "テーパー発生数　　" + std::to_string(made) + "\nエラー発生数　　　" + std::to_string(errors);
  }
  static std::vector<TzmcReport> Strings(const std::vector<TzmcReport>& reports, int op) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& r : reports)
      if (r.operation == op && r.dataCode == kPageCodeSigString) out.push_back(r);
    return out;
  }
};

// Without a signal via in the nets the box gets the message and stays.
TEST_F(SigArcTaperCmd, NoSignalViaInTheNetsIsSaid) {
  board.String(1, 1, {{0, 0}, {300000, 0}}, 5);
  ui->MenuRaw(kViaBox);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(main->activePanel, kArcTaperViaPanelNo);
  MsgBoxScript::Expect("指定されたエリアに対象となる信号Ｖｉａがありませんでした");
  ui->Box({-100000, -100000}, {400000, 100000});
  Wait(DIN_REQ_BOX, kBox);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, " 指定されたエリアに対象となる信号Ｖｉａがありませんでした ");
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "信号ＡＣテーパー");
  EXPECT_EQ(BeepKinds(), (std::vector<unsigned>{plat::MB_ICONERROR}));
  ui->Space();
  Ended();
}

// A segment starting in the via gets its taper and its start point the mark
// 0x0400; one ending in it marks the next point 0x0200. Each change goes out
// as the string's used bytes, the candidates are locked and unlocked, and a
// second run over the same box makes nothing.
TEST_F(SigArcTaperCmd, TaperedEndsAreMarkedOnTheirPointsAndNotTaperedTwice) {
  SigStringData* out = board.String(1, 1, {{0, 0}, {300000, 0}, {300000, 300000}}, 5);
  SigStringData* in = board.String(2, 2, {{-300000, 0}, {0, 0}}, 5);
  board.Via(1, 5, {0, 0});
  ui->MenuRaw(kViaBox);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-100000, -100000}, {100000, 100000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(out->status & kSigArcTaperCandidate);
  EXPECT_TRUE(in->status & kSigArcTaperCandidate);
  TZMC_TestTakeReports();
  MsgBoxScript::AllowAll();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(MsgBoxScript::Shown().back().text, Counts(2, 0));

  EXPECT_EQ(SigStringPoint(out, 0)->furtherMarks, kSigPtTaperOnStartingSeg);
  EXPECT_EQ(SigStringPoint(out, 1)->furtherMarks, 0);
  EXPECT_EQ(SigStringPoint(in, 0)->furtherMarks, 0);
  EXPECT_EQ(SigStringPoint(in, 1)->furtherMarks, kSigPtTaperOnEndingSeg);
  EXPECT_FALSE(out->status & kSigArcTaperCandidate);
  for (int16_t level : {1, 2}) {
    SCOPED_TRACE(level);
    const auto pieces = Pieces(level);
    EXPECT_FALSE(pieces.empty());
    for (const QNFigRec& p : pieces) EXPECT_TRUE(p.status & kFigAcTaperOnSignal);
  }
  const auto reports = TZMC_TestTakeReports();
  const auto updates = Strings(reports, kTzmcUpdate);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].elementNo, out->elementNo);
  EXPECT_EQ(updates[0].payload.size(), size_t(54 + 26 * 3));
  EXPECT_EQ(updates[1].payload.size(), size_t(54 + 26 * 2));
  EXPECT_EQ(Strings(reports, kTzmcUnlock).size(), 2u);
  for (const TzmcReport& r : reports)
    EXPECT_FALSE(r.dataCode == kPageCodeFigLinePage && r.operation == kTzmcUpdate)
        << "a signal segment is no figure line";

  const size_t pieces = Lines().size();
  EXPECT_EQ(Run({-100000, -100000}, {100000, 100000}), Counts(0, 0));
  EXPECT_EQ(Lines().size(), pieces);
  ui->Space();
  Ended();
}

// A segment with both ends in the via's pad fails without counting; with
// numbering by defined vias, a via whose row has no defined-via number is
// passed over by a via filter.
TEST_F(SigArcTaperCmd, BothEndsInOnePadAndDefinedViaFilter) {
  board.String(1, 1, {{-10000, 0}, {10000, 0}}, 5);
  board.Via(1, 5, {0, 0});
  ui->MenuRaw(kViaBox);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Run({-100000, -100000}, {100000, 100000}), Counts(0, 0));
  EXPECT_TRUE(Pieces(1).empty());

  board.String(1, 1, {{0, 0}, {0, 300000}}, 5);
  static_cast<PdlClass*>(DAM_GetPageData(cls))->taperValue20 = 1;
  PdlSetArcTaperViaNo(cls, 5);
  TVT_Set_DefViaNo(Via(5), 0);
  EXPECT_EQ(Run({-100000, -100000}, {100000, 100000}), Counts(0, 0));
  TVT_Set_DefViaNo(Via(5), 5);
  EXPECT_EQ(Run({-100000, -100000}, {100000, 100000}), Counts(1, 0));
  ui->Space();
  Ended();
}

// The run itself passes over a level hidden from display, whatever was
// collected on it.
TEST_F(SigArcTaperCmd, AHiddenLevelGetsNoTaper) {
  tables2_test::Put<int32_t>(Level(3), 12, 1);  // level 3 (hidden) on via layer 1
  SigStringData* s = board.String(1, 3, {{0, 0}, {300000, 0}}, 5);
  board.Via(1, 5, {0, 0});
  SigArcTaperWork work;
  const auto lines = board.Lines(3);
  SigArcTaperCollectLines({-100000, -100000}, {100000, 100000}, {1, 1}, lines.head, &work.lines);
  ASSERT_EQ(work.lines.size(), 1u);
  const auto vias = board.Vias();
  SigArcTaperCollectVias({-100000, -100000}, {100000, 100000}, vias.head, &work.vias);
  int32_t made = -1, errors = -1;
  SigCandidateKind told;  // never ended: the run's string reports are not looked at here
  SigViaArcTaperBuildAll(ctx, &work, told, &made, &errors);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(SigStringPoint(s, 0)->furtherMarks, 0);
  EXPECT_TRUE(Pieces(3).empty());
  tables2_test::Put<uint16_t>(Level(3), 16, 0);  // shown: the same work tapers
  SigViaArcTaperBuildAll(ctx, &work, told, &made, &errors);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(Pieces(3).empty());
}

// Pins holding the mask give their flashes; a taper with room on one side
// only is built and marks its end for pins as for vias, so the next run
// leaves it.
TEST_F(SigArcTaperCmd, APinRunMarksAOneSidedTaperSoTheNextRunLeavesIt) {
  constexpr uint32_t kMask = 2;
  DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + 2 * sizeof(QNFigRec)), 0, 0, 0, 31, nullptr);
  ASSERT_NE(pins, nullptr);
  auto* pin = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  pin[0] = ViaRec(0, 0, kMask);
  pin[1] = ViaRec(0, 2000000, 0);  // not marked
  pins->cnt = 2;
  SigStringData* s = board.String(1, 1, {{400000, 45000}, {10000, 45000}}, 5);
  SigStringData* other = board.String(1, 1, {{0, 2000000}, {300000, 2000000}}, 5);
  auto run = [&] {
    SigArcTaperWork work;
    const auto lines = board.Lines(1);
    SigArcTaperCollectLines({-3000000, -3000000}, {3000000, 3000000}, {1, 1}, lines.head, &work.lines);
    int32_t made = -1, errors = -1;
    SigCandidateKind told;
    SigPinArcTaperBuildAll(ctx, kMask, &work, told, &made, &errors);
    return std::pair{made, errors};
  };
  EXPECT_EQ(run(), (std::pair{1, 0}));
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks, kSigPtTaperOnEndingSeg);
  EXPECT_EQ(SigStringPoint(other, 0)->furtherMarks, 0) << "its pin holds no mask";
  const size_t pieces = Pieces(1).size();
  EXPECT_GT(pieces, 0u);
  EXPECT_EQ(run(), (std::pair{0, 0}));
  EXPECT_EQ(Pieces(1).size(), pieces);
}

// Over vias spread on both sides of the origin, every segment starting at
// a via's centre is tapered there and marked, and no other point is: the
// run's search of ends near a flash misses none and takes none too many.
TEST_F(SigArcTaperCmd, EverySegmentStartingInAViaAndNoOtherIsTapered) {
  std::mt19937 rng(3);
  auto coord = [&] { return int32_t(rng() % 4000000) - 2000000; };
  std::vector<SigStringData*> atVias, elsewhere;
  // Vias 2 mm or more from each other and from the far ends of the
  // segments that start at them.
  std::vector<std::pair<FmtXY, FmtXY>> radial;
  auto apart = [](FmtXY p, FmtXY q) { return std::hypot(double(p.x - q.x), double(p.y - q.y)) >= 4 * kR; };
  while (radial.size() < 40) {
    const FmtXY c{coord(), coord()};
    const double a = (rng() % 360) * 3.141592653589793 / 180;
    const FmtXY far{c.x + int32_t(300000 * std::cos(a)), c.y + int32_t(300000 * std::sin(a))};
    bool ok = true;
    for (const auto& [c2, far2] : radial) ok &= apart(c, c2) && apart(c, far2) && apart(far, c2);
    if (ok) radial.push_back({c, far});
  }
  for (int i = 0; i < 40; ++i) board.Via(1 + i % 3, 5, radial[size_t(i)].first);
  for (int i = 0; i < 40; ++i)
    atVias.push_back(board.String(1 + i % 3, 1, {radial[size_t(i)].first, radial[size_t(i)].second}, 5));
  for (int i = 0; i < 40; ++i) {
    const FmtXY a{coord(), coord()}, b{a.x + 200000, a.y + 100000};
    bool near = false;
    for (const SigStringData* s : atVias)
      for (const FmtXY p : {a, b}) {
        const SigPoint* v = SigStringPoint(s, 0);
        near |= std::hypot(double(p.x - v->x), double(p.y - v->y)) < 2 * kR;
      }
    if (!near) elsewhere.push_back(board.String(4, 1, {a, b}, 5));
  }
  SigArcTaperWork work;
  const auto lines = board.Lines(1);
  SigArcTaperCollectLines({-3000000, -3000000}, {3000000, 3000000}, {1, 1}, lines.head, &work.lines);
  const auto vias = board.Vias();
  SigArcTaperCollectVias({-3000000, -3000000}, {3000000, 3000000}, vias.head, &work.vias);
  int32_t made = -1, errors = -1;
  SigCandidateKind told;
  SigViaArcTaperBuildAll(ctx, &work, told, &made, &errors);
  EXPECT_EQ(made, int32_t(atVias.size()));
  EXPECT_EQ(errors, 0);
  for (const SigStringData* s : atVias) {
    EXPECT_EQ(SigStringPoint(s, 0)->furtherMarks, kSigPtTaperOnStartingSeg);
    EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks, 0);
  }
  for (const SigStringData* s : elsewhere)
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(SigStringPoint(s, i)->furtherMarks, 0);
}

// The pin box command marks and highlights the pins in the box, tapers the
// segments ending in them and takes the highlight off again.
TEST_F(SigArcTaperCmd, ThePinBoxCommandTapersAtThePinsInTheBox) {
  DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec)), 0, 0, 0, 31, nullptr);
  ASSERT_NE(pins, nullptr);
  static_cast<QNFigRec*>(DAM_GetPageData(pins))[0] = ViaRec(0, 0, 0);
  pins->cnt = 1;
  const int16_t serial = dam_GetPageNo(pins);
  auto pin = [&] { return static_cast<QNFigRec*>(DAM_GetPageData(dam_GetDataInPage(kKindPartPins, serial)))[0]; };
  SigStringData* s = board.String(1, 1, {{0, 0}, {300000, 0}}, 5);
  ui->MenuRaw(kPinBox);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(main->activePanel, kArcTaperViaPanelNo);
  ui->Box({-100000, -100000}, {100000, 100000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(pin().status & kFigHeld);
  EXPECT_TRUE(s->status & kSigArcTaperCandidate);
  MsgBoxScript::AllowAll();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(MsgBoxScript::Shown().back().text, Counts(1, 0));
  EXPECT_FALSE(pin().status & kFigHeld);
  EXPECT_FALSE(s->status & kSigArcTaperCandidate);
  EXPECT_EQ(SigStringPoint(s, 0)->furtherMarks, kSigPtTaperOnStartingSeg);
  ui->Space();
  Ended();
}

}  // namespace
