// Arc tapers over selected vias and pins: levels, filters, counting, error
// output and the status line; the line-end search; the deletion's narrowing.
#include "editor/figure/arc_taper_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "core/tables/via_table.h"
#include "editor/figure/arc_taper.h"
#include "platform/sjis.h"
#include "tests/editor/figure/arc_taper_fixture.h"
#include "tests/editor/shell/ui_standin.h"

namespace {

// Two separate selection bits, apart from the taper marks 0x200000 and 0x400000, so that an
// expected status can be written as kSel | mark.
constexpr uint32_t kSel = 2, kSel2 = 4;

// Runs the batch builders over selected vias and pins. A test places via records and lines with or
// without the selection bit, calls a builder with that bit as mask, and reads the outcome from the
// returned counts, from the taper mark in the stored line's status and from the arcs on the level.
// Lines are watched through the pointers that Store returned, so a mark set by the run shows up
// there directly.
struct ArcTaperRuns : tolva::test::ArcTaperFixture {
  static constexpr int16_t kErrorLevel = 4;

  void SetUp() override {
    ArcTaperFixture::SetUp();
    // Via row 5 has the 1 mm pad on levels 1 to 4 (level 3 is hidden).
    for (int32_t level = 1; level <= 4; ++level) {
      tables2_test::Put<int32_t>(Level(level), 12, level);
      Via(5)->apt[level] = kPadApt;
    }
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 200000);
  }
  void PutVia(int32_t x, int32_t y, uint32_t status) {
    QNFigRec v = ViaRec(x, y, status);
    ASSERT_NE(PDV_InsertNewData(&v, nullptr), nullptr);
    TZMC_TestTakeReports();
  }
  struct Counts {
    // Starting from -1 tells a count of 0 written by the run from one it left untouched.
    int32_t made = -1, failed = -1;
    bool operator==(const Counts&) const = default;
  };
  Counts RunVias(uint32_t mask) {
    Counts c;
    EXPECT_EQ(PdvArcTaperBuildAll(ctx, mask, &c.made, &c.failed), 1);
    return c;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace that
// holds Counts; without it a failed comparison would print the struct's raw bytes.
void PrintTo(const ArcTaperRuns::Counts& c, std::ostream* os) { *os << c.made << " made, " << c.failed << " failed"; }

TEST_F(ArcTaperRuns, ASelectedViaGetsItsTapersOnEachShownLevel) {
  tolva::test::UiStandIn ui;
  PutVia(0, 0, kSel);
  PutVia(1000000, 0, 0);  // not selected
  QNFigRec* lines[4];
  for (int16_t level = 1; level <= 3; ++level) lines[level] = Store(level, Line({0, 0}, {300000, 0}, kRow, kSel));
  QNFigRec* other = Store(1, Line({1000000, 0}, {1300000, 0}, kRow, kSel));
  // One taper each on levels 1 and 2; hidden level 3 adds neither a success nor a failure. The
  // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(RunVias(kSel), (Counts{2, 0}));
  for (int16_t level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const bool shown = level != 3;
    EXPECT_EQ(ArcsOn(level).size(), shown ? 4u : 0u);
    EXPECT_EQ(lines[level]->status, kSel | (shown ? 0x400000u : 0u));
  }
  EXPECT_EQ(other->status, kSel) << "its via is not selected";
  std::vector<std::string> status;
  for (const auto& c : ui.Calls(tolva::test::PortCall::kStatus)) status.push_back(c.text);
  EXPECT_EQ(status, (std::vector<std::string>{plat::ToSjis("実行中です"), ""}));
}

TEST_F(ArcTaperRuns, TheViaAndLineNumberSettingsFilter) {
  PutVia(0, 0, kSel);
  QNFigRec* a = Store(1, Line({0, 0}, {300000, 0}, kRow, kSel));
  QNFigRec* b = Store(1, Line({0, 0}, {-300000, 0}, kFreeRow, kSel));
  LineRow(kFreeRow)->width = kW;
  PdlSetArcTaperViaNo(cls, 6);
  EXPECT_EQ(RunVias(kSel), (Counts{0, 0})) << "another via number";
  PdlSetArcTaperViaNo(cls, 5);
  PdlSetArcTaperLineNo(cls, kFreeRow);
  // The via number now matches, so the line number alone decides: a in row 6 is passed over, b in
  // row 8 is tapered.
  EXPECT_EQ(RunVias(kSel), (Counts{1, 0}));
  EXPECT_EQ(a->status, kSel);
  EXPECT_EQ(b->status, kSel | 0x400000u);
}

TEST_F(ArcTaperRuns, FailuresAreCountedButALineWithBothEndsOnThePadIsNot) {
  PutVia(0, 0, kSel);
  Store(1, Line({-10000, 0}, {10000, 0}, kRow, kSel));  // both ends on the pad
  Store(1, Line({0, 0}, {0, 54000}, kRow, kSel));       // too short for a taper
  Store(1, Line({0, 0}, {300000, 0}, kRow, kSel));
  Store(1, Line({0, 0}, {-300000, 0}, kRow, 0));        // not selected
  Store(1, Line({200000, 0}, {300000, 0}, kRow, kSel));  // not reaching the pad
  // The start is about 46100 from the centre, so on the pad, but the axis at 45000 lies past the
  // shrunk radius of 40000 (50000 less half the line's 20000), which leaves one side to build.
  Store(2, Line({10000, 45000}, {400000, 45000}, kRow, kSel));  // room on one side only: made
  // Made are the 300000 line on level 1 and the line on level 2. The 54000 line is the one
  // failure, as a taper has to reach 55000 from the centre, the pad radius plus 5000. The
  // remaining three change neither count.
  EXPECT_EQ(RunVias(kSel), (Counts{2, 1}));
  EXPECT_TRUE(OnLevel(kErrorLevel).empty()) << "no error output";
}

TEST_F(ArcTaperRuns, ErrorOutputCopiesTheFailedLineAndThePadAndSkipsItsLevel) {
  PdlSetArcTaperErrOut(cls, 1);
  PdlSetArcTaperErrLevel(cls, kErrorLevel);
  PdlSetArcTaperErrLineNo(cls, 3);
  PutVia(0, 0, kSel);
  Store(1, Line({0, 0}, {0, 54000}, kRow, kSel));
  // The via has its pad on level 4 too, so this line would get a taper if the level were searched;
  // its unchanged status shows that it is not.
  QNFigRec* onErrorLevel = Store(kErrorLevel, Line({0, 0}, {300000, 0}, kRow, kSel));
  EXPECT_EQ(RunVias(kSel), (Counts{0, 1}));
  EXPECT_EQ(onErrorLevel->status, kSel) << "the error level is not searched";
  const std::vector<QNFigRec> out = OnLevel(kErrorLevel);
  // Record 0 is the line stored above. The run adds the copy of the failed line and then the pad's
  // outline, both in the error row 3.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].kind, kFigKindLine);
  EXPECT_EQ(out[1].tableNo, 3);
  EXPECT_EQ(out[1].u.ends.x1, 0);
  EXPECT_EQ(out[1].u.ends.y1, 0);
  EXPECT_EQ(out[1].u.ends.x2, 0);
  EXPECT_EQ(out[1].u.ends.y2, 54000);
  EXPECT_EQ(out[2].kind, kFigKindArcCcw);
  EXPECT_EQ(out[2].tableNo, 3);
  EXPECT_EQ(out[2].length, kR);
  EXPECT_EQ(out[2].p.centre.x, 0);
  EXPECT_EQ(out[2].u.ends.x1, out[2].u.ends.x2) << "a full circle";
  EXPECT_EQ(out[2].u.ends.y1, out[2].u.ends.y2);
}

TEST_F(ArcTaperRuns, AFlashListedAtTheViaCentreStandsForItsPad) {
  PutVia(0, 0, kSel);
  QNFigRec* line = Store(1, Line({0, 0}, {300000, 0}, kRow, kSel));
  QNFigRec* line2 = Store(2, Line({0, 0}, {300000, 0}, kRow, kSel));
  // Aperture 9 at the via's centre takes the place of the via row's sized aperture 8. A pad
  // without size counts neither as made nor as failed, so level 2 alone shows in the result.
  const QNFigRec noSize = Pad(0, 0, kNoSizeApt);
  ASSERT_NE(TmpList_Append(1, &noSize, nullptr), nullptr);
  EXPECT_EQ(RunVias(kSel), (Counts{1, 0})) << "level 1's pad has no size there";
  EXPECT_EQ(line->status, kSel);
  EXPECT_EQ(line2->status, kSel | 0x400000u);
}

TEST_F(ArcTaperRuns, SelectedPinsGetTheirTapersToo) {
  constexpr int32_t kPartKey = 31;
  DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + 2 * sizeof(QNFigRec)), 0, 0, 0, kPartKey,
                                nullptr);
  ASSERT_NE(pins, nullptr);
  auto* pin = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  pin[0] = ViaRec(0, 0, kSel);
  pin[1] = ViaRec(500000, 0, kSel);
  // The records were written straight into the page data, so no insert call has raised the page's
  // count.
  pins->cnt = 2;
  QNFigRec* line = Store(1, Line({0, 0}, {-300000, 0}, kRow, kSel));
  QNFigRec* line2 = Store(1, Line({500000, 0}, {800000, 0}, kRow, kSel));
  const QNFigRec noSize = Pad(500000, 0, kNoSizeApt);
  ASSERT_NE(TmpList2_Append(kPartKey, 1, &noSize, nullptr), nullptr);
  int32_t made = -1, failed = -1;
  EXPECT_EQ(PinArcTaperBuildAll(ctx, kSel, &made, &failed), 1);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(line->status, kSel | 0x400000u);
  EXPECT_EQ(line2->status, kSel) << "the part's listed flash has no size";
}

TEST_F(ArcTaperRuns, TheLineEndSearchEndsWhereTheLevelEndedAtItsStart) {
  Store(1, Line({0, 0}, {300000, 0}, kRow, kSel | kSel2));
  Store(1, Line({500, 500}, {300000, 0}, kRow, kSel));   // not all of the mask
  Store(2, Line({0, 0}, {300000, 0}, kRow, kSel | kSel2));  // another level
  Store(1, Line({-300000, 0}, {-1000, 1000}, kRow, kSel | kSel2));  // its end in the box
  const FmtXY c1{1000, 1000}, c2{-1000, -1000};
  DataPH* page = nullptr;
  QNFigRec* hit = PdlLineEndInBoxSearch(1, kSel | kSel2, 1, c1, c2, &page);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->u.ends.x1, 0);
  // Fits the mask, the level and the box, yet must not turn up: the end of the level was fixed
  // when the search began.
  Store(1, Line({0, 0}, {9000, 0}, kRow, kSel | kSel2));  // added meanwhile
  hit = PdlLineEndInBoxSearch(0, kSel | kSel2, 1, c1, c2, &page);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->u.ends.x1, -300000);
  EXPECT_EQ(PdlLineEndInBoxSearch(0, kSel | kSel2, 1, c1, c2, &page), nullptr);
  EXPECT_EQ(PdlLineEndInBoxSearch(0, kSel | kSel2, 1, c1, c2, &page), nullptr);

  EXPECT_EQ(PointInSegBox(c1, c2, {1000, -1000}), 1) << "borders count, corners in any order";
  EXPECT_EQ(PointInSegBox(c1, c2, {1001, 0}), 0);
}

TEST_F(ArcTaperRuns, TheDeletionKeepsTheTapersOfItsOwnDataInTheBox) {
  QNFigRec arc{};
  PdlArcTaperArc(&arc, kFigKindArcCcw, {0, 100}, {100, 0}, {0, 0}, 100, kRow, -1);
  const QNFigRec figureArc = arc;
  // Bit 0x2000 is the sole difference between the two arcs, so it decides which deletion code
  // keeps which.
  arc.status |= 0x2000;
  const QNFigRec signalArc = arc;
  QNFigRec* recs[] = {
      Store(1, figureArc),
      Store(1, signalArc),
      Store(1, Line({0, 0}, {300000, 0}, kRow, 0x400000)),  // tapered start in the box
      Store(1, Line({0, 0}, {300000, 0}, kRow, 0x200000)),  // tapered end outside it
      Store(2, Line({300000, 0}, {0, 0}, kRow, 0x200000)),  // tapered end in the box
      Store(1, Line({0, 0}, {300000, 0}, kRow, 0)),
  };
  QNFigRec* unmarked = Store(1, figureArc);
  // The lines go by the place of their marked end, whatever the code: a mark for an end at (0, 0)
  // keeps the line selected, while the mark for the end at (300000, 0) and the line without a mark
  // lose the selection.
  struct Case {
    int code;
    std::vector<bool> kept;
  } cases[] = {
      {kArcTaperDeleteFigure, {true, false, true, false, true, false}},
      {kArcTaperDeleteSignal, {false, true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The case before has cleared the bit on some records, so each case sets it anew.
    for (QNFigRec* r : recs) r->status |= kSel;
    int32_t expected = 0;
    for (bool k : c.kept) expected += k;
    EXPECT_EQ(ArcTaperDeleteBox({-1000, -1000}, {1000, 1000}, kSel, c.code), expected);
    for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ((recs[i]->status & kSel) != 0, c.kept[i]) << i;
    EXPECT_EQ(unmarked->status & kSel, 0u);
  }
}

}  // namespace
