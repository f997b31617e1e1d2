/*
 * Checks how tapers read from a board file are attached to a line or arc, and how a stored taper
 * is turned into the lines or arcs of its fan. Attaching the first one allocates a page and writes
 * its number into the figure's record; the second goes to the same page, which then is full.
 * Readers start from that page number. Lists built from a taper are freed by the caller.
 */
#include <gtest/gtest.h>

#include "core/db/figures/fig_taper.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/file_records.h"
#include "tests/core/db/store/memory_store.h"

namespace {

struct FileTaper : tolva::test::MemoryStore {
  // Flag 0x10 marks a taper at the figure's second end; tx and ty give its point, from which the
  // length of 5000 is corrected on straight lines.
  static FilTaperRec Taper(bool atEnd, int32_t tx, int32_t ty) {
    FilTaperRec t{};
    t.flags = atEnd ? 0x10 : 0;
    t.length = 5000;
    t.tx = tx;
    t.ty = ty;
    t.padWord = 700;
    t.level = 2;
    return t;
  }
};

TEST_F(FileTaper, StraightLineTapersCorrectTheirLengthAndShareTheLinesPage) {
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 0, 100000);
  const FilTaperRec start = Taper(false, 0, 97000), end = Taper(true, 0, 3000);
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0, &start, &line), 1);
  ASSERT_NE(line.taperPage, 0u);
  const DAMPageNo page = line.taperPage;
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0, &end, &line), 1);
  EXPECT_EQ(line.taperPage, page);
  void* data = DAM_GetPage(dam(), page);
  ASSERT_EQ(FigTaperPageCount(ctx, data), 2);
  const FigTaperRec* a = FigTaperPageRecord(data, 0);
  const FigTaperRec* b = FigTaperPageRecord(data, 1);
  // The point lies 3000 short of the far end at 100000, so 5000 becomes 2000; for the other taper
  // the 3000 is added, giving 8000.
  EXPECT_EQ(a->length, 2000);
  EXPECT_EQ(a->status, kFigTaperAtFirst);
  EXPECT_EQ(a->ay, 100000);  // A the far end, B the pad end
  EXPECT_EQ(a->by, 0);
  EXPECT_EQ(a->padY, 97000);
  EXPECT_EQ(a->halfPadWidth, 700);
  EXPECT_EQ(a->level, 2);
  EXPECT_EQ(a->lineForm, kFigTaperStraight);
  EXPECT_EQ(b->length, 8000);
  EXPECT_EQ(b->status, kFigTaperAtSecond);
  EXPECT_EQ(b->ay, 0);
  EXPECT_EQ(b->by, 100000);

  // The starting -1 shows that count is written; below, page 0 means no tapers and must give a
  // count of 0.
  int32_t count = -1;
  EXPECT_EQ(drcLineTaperData(ctx, line, &count), data);
  EXPECT_EQ(count, 2);
  QNFigRec bare = line;
  bare.taperPage = 0;
  EXPECT_EQ(drcLineTaperData(ctx, bare, &count), nullptr);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(DDM_QNTaperToFigTaper(ctx, 0, &start, &line), 0);  // the page is full
  EXPECT_EQ(FigTaperPageCount(ctx, data), 2);
  EXPECT_EQ(FigTaperPageRecord(data, 0)->length, 2000);
}

// Board files give any points: a taper point at the other end of the range
// corrects the length by a wrapped difference instead of overflowing.
TEST_F(FileTaper, ATaperPointAcrossTheWholeRangeWrapsTheCorrection) {
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 2000000000, 0, -2000000000);
  // Each taper's point lies at its own end, the whole range from the far one.
  const FilTaperRec start = Taper(false, 0, 2000000000), end = Taper(true, 0, -2000000000);
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0, &start, &line), 1);
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0, &end, &line), 1);
  void* data = DAM_GetPage(dam(), line.taperPage);
  ASSERT_EQ(FigTaperPageCount(ctx, data), 2);
  // Wrapped to 32 bits this is 294972296, the same for both ends.
  const int32_t wrapped = static_cast<int32_t>(5000 - int64_t{4000000000});
  EXPECT_EQ(FigTaperPageRecord(data, 0)->length, wrapped);
  EXPECT_EQ(FigTaperPageRecord(data, 1)->length, wrapped);
}

TEST_F(FileTaper, ArcTapersKeepTheirLengthAndTakeTheArcsForm) {
  QNFigRec arc{};
  // The arc is filled by hand; its length field is the radius, which the taper takes over as 10000
  // while keeping its own length of 5000.
  arc.kind = kFigKindArcCcw;
  arc.length = 10000;
  arc.u.ends = {10000, 0, 0, 10000};
  const FilTaperRec start = Taper(false, 0, 0), end = Taper(true, 0, 0);
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0x80, &start, &arc), 1);
  ASSERT_EQ(DDM_QNTaperToFigTaper(ctx, 0x80, &end, &arc), 1);
  void* data = DAM_GetPage(dam(), arc.taperPage);
  EXPECT_EQ(FigTaperPageRecord(data, 0)->lineForm, kFigTaperArcCcw);
  EXPECT_EQ(FigTaperPageRecord(data, 1)->lineForm, kFigTaperArcCw);
  EXPECT_EQ(FigTaperPageRecord(data, 0)->length, 5000);
  EXPECT_EQ(FigTaperPageRecord(data, 0)->radius, 10000);
}

TEST_F(FileTaper, FigureTaperFansRunFromTheTipAndRoundTheirStep) {
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 2, 0, 0, kFigTaperStraight, 500000, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 30000,
                      kFigTaperAtFirst, &t);
  DDMLHead* list = DDM_FigTaper2ddml(ctx, &t, nullptr);
  ASSERT_EQ(DDM_GetDDMLDataNum(list), 2);
  const QNFigRec& l = DDML_Records(list)[0].fig;
  // The slanted line runs from the tip on the axis to the pad end, 20000 to the side: half pad
  // width 30000 less half width 10000.
  EXPECT_EQ(l.u.ends.x1, 60000);  // from the tip
  EXPECT_EQ(l.u.ends.y1, 0);
  EXPECT_EQ(l.u.ends.x2, 0);
  EXPECT_EQ(l.u.ends.y2, -20000);
  EXPECT_EQ(l.lgNet, -1);
  MemFree(nullptr, list, nullptr);

  // An arc base whose pad radius equals the half width adds nothing; another
  // line form, or a base of radius 0, neither.
  FigTaperRec arc{};
  DDM_MakeFmtFigTaper(ctx, 1, 2, 0, 0, kFigTaperArcCw, 0, 100000, 100000, 0, 0, 0, 100000, 10000, 100000, 0,
                      10000, kFigTaperAtFirst, &arc);
  EXPECT_EQ(DDM_FigTaper2ddml(ctx, &arc, nullptr), nullptr);
  // Now the pad is wider than the line, so two arcs come out, with radii 90000 and 110000 in their
  // length fields.
  arc.halfPadWidth = 30000;
  DDMLHead* arcs = DDM_FigTaper2ddml(ctx, &arc, nullptr);
  ASSERT_EQ(DDM_GetDDMLDataNum(arcs), 2);
  EXPECT_EQ(DDML_Records(arcs)[0].fig.length, 100000 - 10000);
  EXPECT_EQ(DDML_Records(arcs)[1].fig.length, 100000 + 10000);
  MemFree(nullptr, arcs, nullptr);
  arc.radius = 0;
  EXPECT_EQ(DDM_FigTaper2ddml(ctx, &arc, nullptr), nullptr);
  // This same taper gave two lines above, so only the unknown form stops it.
  t.lineForm = 4;
  EXPECT_EQ(DDM_FigTaper2ddml(ctx, &t, nullptr), nullptr);
}

}  // namespace
