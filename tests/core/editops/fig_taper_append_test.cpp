/*
 * Exercises the making of a single taper where a line or arc meets a pad. A test resolves its
 * line, builds a loose pad record, calls the append or make-one function, then checks three
 * results: the stored taper, the reports sent, and what was painted or told to the sink. Taking
 * the reports also empties them, so tests take them just before the call whose reports they count.
 */
#include "core/editops/fig_taper_append.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper_ends.h"
#include "tests/core/editops/fig_taper_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// A line of row 1 (10000 wide) on level 1 from (0, 0) to (500000, 0);
// round pads: aperture 4 60000 wide, aperture 5 as wide as the line.
struct FigTaperAppend : fig_taper_test::FigTaperDesign {
  At at{};
  // Told to the members and drawn on the test's view at once, as without a
  // batch.
  MemberSink drawn;
  // The base fixture comes first, since the apertures and the line go into its design. Taking the
  // reports last leaves a test with only those of its own calls.
  void SetUp() override {
    FigTaperDesign::SetUp();
    drawn = MemberSink(view);
    SetAperture(4, 60000, 60000);
    SetAperture(5, 10000, 10000);
    at = AddLine(1, 0, 0, 500000, 0);
    TZMC_TestTakeReports();
  }
  // The pad is a plain value handed over by address and is never inserted in the design; aperture
  // 4 makes it 60000 wide unless told otherwise.
  static QNFigRec Pad(int32_t x, int32_t y, int32_t aperture = 4) {
    QNFigRec f{};
    f.kind = kFigKindFlash;
    f.tableNo = aperture;
    f.p.pos = {x, y};
    return f;
  }
  int Append(const QNFigRec& pad) {
    return DDM_FigTaperAppendSingle(ctx, drawn, 0, 0, 0, 0, 0, 0, 0, 1, Line(at), &pad);
  }
};

TEST_F(FigTaperAppend, OneTaperPerEndAndReportedForItsLine) {
  ASSERT_EQ(Append(Pad(0, 0)), 1);
  const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, Line(at), kFigTaperAtFirst);
  ASSERT_NE(t, nullptr);
  // Half widths: the 10000 line gives 5000 and the 60000 pad 30000. The point (ax, bx) checks
  // below show that a taper at the first end stores the line's far x, 500000, in ax.
  EXPECT_EQ(t->halfLineWidth, 5000);
  EXPECT_EQ(t->halfPadWidth, 30000);
  EXPECT_EQ(t->ax, 500000);
  EXPECT_EQ(t->bx, 0);
  EXPECT_NE(t->elementNo, 0);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigTaper);
  EXPECT_EQ(reports[0].levelOrMode, 1);
  // The report carries the element number of the line, not the one given to the taper.
  EXPECT_EQ(reports[0].elementNo, Line(at)->elementNo);
  EXPECT_EQ(paintCodes, std::vector<uint32_t>{kPageCodeFigTaper});
  EXPECT_EQ(Append(Pad(0, 0)), 0);  // a repeat at that end
  ASSERT_EQ(Append(Pad(500000, 0)), 1);
  EXPECT_NE(DDM_FigTaper_GetTaperData(ctx, Line(at), kFigTaperAtSecond), nullptr);
  // Tapers of both ends hang on the line's one taper page, so the count there is 2.
  EXPECT_EQ(FigTaperPageCount(ctx, DAM_GetPage(dam(), Line(at)->taperPage)), 2);
}

TEST_F(FigTaperAppend, RefusedJunctionsMakeNoTaper) {
  // A missing line gives 1, the same value as a taper made, so the result alone does not prove a
  // new taper.
  EXPECT_EQ(DDM_FigTaperAppendSingle(ctx, drawn, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, nullptr), 1);  // no line
  EXPECT_EQ(Append(Pad(250000, 0)), 0);                                                         // neither end
  EXPECT_EQ(Append(Pad(0, 0, 5)), 0);                                                           // as wide as the line
  Line(at)->status |= kFigAcTaper;
  EXPECT_EQ(Append(Pad(0, 0)), 0);
  // Plain assignment drops the kFigAcTaper set above; with only the first end's mark left, the
  // second end can still be tapered.
  Line(at)->status = kFigTaperStart;
  EXPECT_EQ(Append(Pad(0, 0)), 0);  // the first end's arc-taper mark
  EXPECT_EQ(Append(Pad(500000, 0)), 1);
  // The line runs from x 1000 to 11000, while the pad at 5000 reaches from -25000 to 35000 and so
  // covers both ends.
  const At shortLine = AddLine(1, 1000, 100000, 11000, 100000);
  const QNFigRec pad = Pad(5000, 100000);
  EXPECT_EQ(DDM_FigTaperAppendSingle(ctx, drawn, 0, 0, 0, 0, 0, 0, 0, 1, Line(shortLine), &pad), 0);  // both ends
  EXPECT_EQ(Line(at)->taperPage == 0, false);
}

TEST_F(FigTaperAppend, ArcTapersTakeTheirFormFromKindAndEnd) {
  struct Case {
    int16_t kind;
    int atFirst;
    int32_t form;
  };
  // The form depends on turn and end together: clockwise gives 1 at the first end and 2 at the
  // second, and counter-clockwise swaps them.
  const Case cases[] = {{kFigKindArcCw, 1, 1}, {kFigKindArcCw, 0, 2}, {kFigKindArcCcw, 1, 2}, {kFigKindArcCcw, 0, 1}};
  for (const Case& c : cases) {
    // A new straight line is rewritten in place as a quarter circle about the origin; for an arc,
    // length holds the radius, here 500000.
    QNFigRec* arc = Line(AddLine(1, 500000, 0, 0, 500000));
    arc->kind = c.kind;
    arc->p.centre = {0, 0};
    arc->length = 500000;
    arc->status = kFigArcMode2or11;
    const QNFigRec pad = Pad(c.atFirst ? 500000 : 0, c.atFirst ? 0 : 500000);
    const FigTaperLineRef ref{1, -1, arc};
    TZMC_TestTakeReports();
    const FigTaperRec* t = DDM_FigTaperMakeOne(ctx, drawn, 0, 0, &ref, &pad, c.atFirst);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lineForm, c.form) << c.kind << ' ' << c.atFirst;
    EXPECT_EQ(t->radius, 500000);
    // Making the taper clears this flag in the arc itself, and the second report then carries the
    // whole changed arc record.
    EXPECT_EQ(arc->status & kFigArcMode2or11, 0u);
    const auto reports = TZMC_TestTakeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].operation, kTzmcUpdate);
    EXPECT_EQ(reports[1].dataCode, kPageCodeFigLinePage);
    EXPECT_EQ(reports[1].payload.size(), sizeof(QNFigRec));
  }
}

// The taper command hands its batch the new taper: the member client hears
// nothing and nothing is painted by the mutator; the sink hears the taper
// added (then its arc changed) and is shown where the taper stands.
TEST_F(FigTaperAppend, ANewTaperIsToldToItsSinkAlone) {
  QNFigRec* arc = Line(AddLine(1, 500000, 100000, 0, 600000));
  arc->kind = kFigKindArcCw;
  arc->p.centre = {0, 100000};
  arc->length = 500000;
  arc->status = kFigArcMode2or11;
  TZMC_TestTakeReports();
  paintCodes.clear();
  tolva::test::RecordingSink sink;
  const QNFigRec pad = Pad(500000, 100000);
  ASSERT_EQ(DDM_FigTaperAppendSingle(ctx, sink, 0, 0, 0, 0, 0, 0, 0, 1, arc, &pad), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(paintCodes.empty());
  char added[32], changed[32];
  // Both expected entries end in the arc's element number, including the one for the taper.
  std::snprintf(added, sizeof added, "a:%x:0/1:%d", unsigned(kPageCodeFigTaper), arc->elementNo);
  std::snprintf(changed, sizeof changed, "u:%x:0/0:%d", unsigned(kPageCodeFigLinePage), arc->elementNo);
  EXPECT_EQ(sink.told, (std::vector<std::string>{added, changed}));
  const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, arc, kFigTaperAtFirst);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_LE(sink.shown[0].x1, t->padX - t->halfPadWidth);
  EXPECT_GE(sink.shown[0].x2, t->padX + t->halfPadWidth);
}

}  // namespace
