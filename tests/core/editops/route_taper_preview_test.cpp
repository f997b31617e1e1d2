/*
 * Previews the tapers at the two ends of a picked segment, aimed at new points, and compares them
 * line by line with an outline worked out from the stored taper. The fixture lays out the string,
 * the selection and a taper at each end; Update makes or extends a preview buffer, Expected gives
 * the wanted lines and Items reads the actual ones. The buffer pointer runs through the calls:
 * each result replaces the pointer handed in, and TearDown ends what preview still holds. Further
 * tests cover failure statuses, heap refusals and trimming the last taper off again.
 */
#include "core/editops/route_taper_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/base/heap/heap_internal.h"
#include "core/nets/sig_lines.h"
#include "core/tables/work_list.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

using route_commit_test::kNet;

// Segment 1 (B to C) of A-B-C picked: 501 at B (first side), 502 at C
// (second side). Line row 3 takes an aperture of 1001: half width 500.
struct Preview : route_commit_test::CommitBoard {
  SigStringData* s = nullptr;
  SelectObj* sel = nullptr;
  SigPlaceTmp* preview = nullptr;
  // Starts at a value that no test expects, so a call that leaves its status unwritten is caught
  // by the first check.
  int status = 99;
  void SetUp() override {
    CommitBoard::SetUp();
    // Halving 1001 as an integer gives 500, the half width that Expected writes into its copy; the
    // two have to change together.
    SetAperture(202, 1001, 1001, 0, 0);
    tolva::test::SetLineAperture(ctx, 3, 202);
    s = Str({{0, 0}, {10000, 0}, {10000, 20000}});
    sel = Seg(s, 1);
    ASSERT_NE(Taper(s, 1, kTaperStsAtFirst, 2, 501), nullptr);
    ASSERT_NE(Taper(s, 2, kTaperStsAtSecond, 1, 502), nullptr);
  }
  void TearDown() override {
    // Tests that end the buffer themselves set preview to null, or it would be ended a second time
    // here.
    if (preview) DDM_SigPlace_TmpEnd(ctx, preview);
    CommitBoard::TearDown();
  }
  // Side 0 aims at (9000, 8000) and side 1 at (3000, 9000). When a buffer is extended, the caller
  // must go on with the returned pointer, not with 'in'.
  SigPlaceTmp* Update(int startEnd, int side, SigPlaceTmp* in = nullptr, SelectObj* on = nullptr) {
    return DDM_Makeup_SigTDUpdate(ctx, on ? on : sel, startEnd, side, 2, 3, 9000, 8000, 3000, 9000, 0, in, &status);
  }
  // The outline of the taper copy the preview should show.
  std::vector<std::array<int32_t, 4>> Expected(const SigTaper& t, FmtXY attach) {
    SigTaper copy = t;
    copy.level = 2;
    copy.lineNo = 3;
    copy.halfLineWidth = 500;
    copy.farX = attach.x;
    copy.farY = attach.y;
    DDMLHead* lines = DDM_SigTaper2ddml(ctx, &copy, nullptr);
    std::vector<std::array<int32_t, 4>> out;
    for (int32_t k = 0; k < DDM_GetDDMLDataNum(lines); ++k) {
      const auto& e = DDML_Records(lines)[k].fig.u.ends;
      out.push_back({e.x1, e.y1, e.x2, e.y2});
    }
    MemFree(nullptr, lines, nullptr);
    return out;
  }
  static std::vector<std::array<int32_t, 4>> Items(const SigPlaceTmp* b, int32_t from = 0) {
    std::vector<std::array<int32_t, 4>> out;
    for (int32_t k = from; k < b->count; ++k) {
      const auto& l = SigPlaceTmpItems(b)[k].u.line;
      out.push_back({l.x1, l.y1, l.x2, l.y2});
    }
    return out;
  }
};

TEST_F(Preview, EachSideAndStartEndPreviewsItsTaperReaimed) {
  struct Case {
    int startEnd, side;
    int32_t point;
    uint32_t mask;
    FmtXY attach;
  };
  // startEnd 1 pairs side 1 with point 1 and side 0 with point 2; startEnd 2 swaps them. startEnd
  // 0 with side 1 picks point 2, as startEnd 2 does.
  for (const Case& c : {Case{1, 1, 1, kTaperStsAtFirst, {3000, 9000}}, Case{1, 0, 2, kTaperStsAtSecond, {9000, 8000}},
                        Case{2, 1, 2, kTaperStsAtSecond, {3000, 9000}}, Case{2, 0, 1, kTaperStsAtFirst, {9000, 8000}},
                        Case{0, 1, 2, kTaperStsAtSecond, {3000, 9000}}}) {
    SCOPED_TRACE(c.startEnd * 10 + c.side);
    preview = Update(c.startEnd, c.side);
    ASSERT_EQ(status, 1);
    ASSERT_NE(preview, nullptr);
    const SigTaper t = TapersAt(s, c.point)[0];
    ASSERT_EQ(t.status & kTaperStsBothSides, c.mask);
    const auto want = Expected(t, c.attach);
    // Two empty lists would compare equal, so the wanted outline must have lines.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(Items(preview), want);
    for (int32_t k = 0; k < preview->count; ++k) {
      const SigPlaceTmpItem& it = SigPlaceTmpItems(preview)[k];
      EXPECT_EQ(it.level, 2);
      EXPECT_EQ(it.number, 3);
      EXPECT_EQ(it.sourcePoint & kTaperStsBothSides, c.mask);
    }
    EXPECT_EQ(WRK_GetData(ctx, preview->workSlot), preview);
    DDM_SigPlace_TmpEnd(ctx, preview);
    preview = nullptr;
  }
}

TEST_F(Preview, ASecondTaperIsAppendedBehindTheFirst) {
  preview = Update(1, 1);
  // The count before the append is where the second taper's items begin; it is saved because the
  // next call replaces preview.
  const int32_t first = preview->count;
  preview = Update(1, 0, preview);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Items(preview, first), Expected(TapersAt(s, 2)[0], {9000, 8000}));
  EXPECT_EQ(WRK_GetData(ctx, preview->workSlot), preview);
}

TEST_F(Preview, StatusesWithoutATaperOrRecord) {
  SigStringData* bare = Str({{0, 30000}, {5000, 30000}});
  preview = Update(1, 1, nullptr, Seg(bare, 0));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(preview, nullptr);
  preview = Update(1, 1, nullptr, Entry(MakeDAMPageNo(0, 0), 0, 0));
  EXPECT_EQ(status, kPreviewNoPage);
  // A separate selection is spoiled with a string index that finds nothing, which leaves sel
  // usable for the last check.
  SelectObj* far = Seg(s, 1);
  far->grp[0]->data[0].index = 40;
  preview = Update(1, 1, nullptr, far);
  EXPECT_EQ(status, kPreviewNoString);
  // A taper whose far end would lie inside its pad has no outline.
  preview = DDM_Makeup_SigTDUpdate(ctx, sel, 1, 1, 2, 3, 0, 0, 10100, 0, 0, nullptr, &status);
  EXPECT_EQ(status, kPreviewNoOutline);
  EXPECT_EQ(preview, nullptr);
}

// Refusals of the heap at each step give -5, -7 or -6 and leave no block.
TEST_F(Preview, HeapRefusalsGiveTheirStatusesAndLeaveNothingBehind) {
  SigPlaceTmp* given = DDM_SigPlace_TmpStart(ctx);
  std::set<int> seen;
  // Each round lets one more allocation through before refusing, so the failure moves step by step
  // through the call, both with no buffer and with one handed in.
  for (long n = 0; n < 12; ++n) {
    for (SigPlaceTmp* in : {static_cast<SigPlaceTmp*>(nullptr), given}) {
      const long live = MemTestLiveBlocks();
      MemTestFailAfter(n);
      SigPlaceTmp* out = Update(1, 1, in);
      MemTestFailAfter(-1);
      seen.insert(status);
      if (status < 0) {
        EXPECT_EQ(out, in);
        EXPECT_EQ(MemTestLiveBlocks(), live);
      } else if (in) {
        // Success may return another block, so given follows it; a zero count empties it for the
        // next round without freeing it.
        given = out;
        given->count = 0;
      } else {
        DDM_SigPlace_TmpEnd(ctx, out);
      }
    }
  }
  DDM_SigPlace_TmpEnd(ctx, given);
  EXPECT_TRUE(seen.count(kPreviewNoOutline));
  EXPECT_TRUE(seen.count(kPreviewNoBuffer));
  EXPECT_TRUE(seen.count(kPreviewNoRoom));
  EXPECT_TRUE(seen.count(1));
}

TEST_F(Preview, TrimmingTakesOffTheLastTapersLinesOnly) {
  preview = Update(1, 1);
  const int32_t first = preview->count;
  preview = Update(1, 0, preview);
  const int32_t both = preview->count;
  MarkPaints();
  preview = DDM_SigLineWorkData_LastTaperDelete(ctx, view, preview, 1);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->count, first);
  EXPECT_EQ(WRK_GetData(ctx, preview->workSlot), preview);
  const auto paints = NewPaints();
  ASSERT_EQ(paints.size(), size_t(both - first));
  for (const auto& p : paints) {
    EXPECT_EQ(p.wParam, kPageCodeSigString);
    EXPECT_TRUE(PaintedRec(p).fig.status & kPlaceItemErased);
  }
  // Without redraw nothing is painted; the last taper's removal ends the buffer.
  MarkPaints();
  const int32_t slot = preview->workSlot;
  EXPECT_EQ(DDM_SigLineWorkData_LastTaperDelete(ctx, view, preview, 0), nullptr);
  preview = nullptr;
  EXPECT_EQ(WRK_GetData(ctx, slot), nullptr);
  EXPECT_TRUE(NewPaints().empty());
}

TEST_F(Preview, TrimmingRemovesNothingBehindALineWithoutSide) {
  preview = Update(1, 1);
  const int32_t first = preview->count;
  Line({0, 0}, {100, 0});
  // This line carries no taper side, and as the last item it shields the taper's lines before it
  // from trimming.
  preview = DDM_SigPlace_TmpAppendItem(ctx, preview, &SigPlaceTmpItems(b)[0], view);
  preview = DDM_SigLineWorkData_LastTaperDelete(ctx, view, preview, 1);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->count, first + 1);
  EXPECT_EQ(DDM_SigLineWorkData_LastTaperDelete(ctx, view, nullptr, 1), nullptr);
}

}  // namespace
