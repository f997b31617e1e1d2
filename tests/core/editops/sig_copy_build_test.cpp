// Building one chain copy and registering it as signal or figure data.
#include "core/editops/sig_copy_build.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

// Net 1: pins at (0, 0) and (30000, 0) and one string of three segments
// between them on level 1. Copies go 50000 up.
struct CopyBuild : CopyBoard {
  // Chain 0 of this object is the source of every build here. SetUp makes it from the string's
  // three segments with no vias, so a test that wants a via has to add one to data itself.
  SigCopyChainObj* obj = nullptr;
  SigCopyBuilt built;
  SigCopyNewData data;
  uint32_t result = 0;
  // RegistCopy gets these two list heads by address and hangs its new entries on them. They start
  // null, which lets a test read a null afterwards as "nothing was listed".
  SelectObj* strings = nullptr;
  SelectObj* vias = nullptr;
  void SetUp() override {
    CopyBoard::SetUp();
    Pin(1, 0, 0);
    Pin(1, 30000, 0);
    AddString(1, 1, 1,
              {{kSigPointFirst, 0, 0}, {kSigPointLine, 10000, 0}, {kSigPointLine, 20000, 0}, {kSigPointLine, 30000, 0}});
    SelectObj* lines = nullptr;
    // Each call takes the list so far and hands it back, starting from null. The three segments of
    // string 0 thus end up in one list rather than in three.
    for (int32_t i = 0; i < 3; ++i) lines = LineEntry(lines, 1, 0, i);
    obj = Chains(lines, nullptr);
    ASSERT_NE(obj, nullptr);
  }
  void TearDown() override {
    // The lists are freed with ctx, so this comes before the base fixture is torn down.
    DDM_SelectObjFree(ctx, strings);
    DDM_SelectObjFree(ctx, vias);
    CopyBoard::TearDown();
  }
  // Builds the k-th copy of chain 0, which lies k times the offset away: k = 1 lands at y = 50000
  // and k = 2 at y = 100000. Both data and result are cleared first, so a test may build twice and
  // see just the strings and bits of the last build.
  int Build(int32_t k = 1) {
    data = {};
    result = 0;
    return DDM_SigLineCopy_BuildCopy(view, ctx, obj, 0, k, {0, 50000}, &built, &data, &result);
  }
  // The (x1, x2) of each new string.
  std::vector<std::pair<int32_t, int32_t>> Spans() {
    std::vector<std::pair<int32_t, int32_t>> out;
    // Points 0 and 1 are enough because each built string has two points. Only x is kept, since
    // the chain and its copies run level and differ in y alone.
    for (auto& s : data.strings) out.push_back({SigStringPoint(s.head(), 0)->x, SigStringPoint(s.head(), 1)->x});
    return out;
  }
  using Spans_ = std::vector<std::pair<int32_t, int32_t>>;
};

// Both destination pins carry net 4, so the copy changes from net 1 to net 4 and keeps all three
// segments. The registration must then give the same record to the list and to the members.
TEST_F(CopyBuild, EachSegmentBecomesATwoPointStringRegisteredWithItsElementNumbers) {
  Pin(4, 0, 50000);
  Pin(4, 30000, 50000);
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(built.net, 4);
  EXPECT_EQ(built.start, (FmtXY{0, 50000}));
  EXPECT_EQ(built.end, (FmtXY{30000, 50000}));
  EXPECT_EQ(Spans(), (Spans_{{0, 10000}, {10000, 20000}, {20000, 30000}}));
  EXPECT_EQ(result, 0u);
  // Taking the reports here throws away those of the setup, so that the count of three below
  // covers the registration alone.
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_SigLineCopy_RegistCopy(view, ctx, built.net, &data, &strings, &vias, kSigCopyIntoPinNet), 1);
  ASSERT_EQ(Count(strings), 3);
  EXPECT_EQ(vias, nullptr);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  // A string takes one element number and its points take the next two. With n for the first
  // string, its points have n + 1 and n + 2, and the second string starts at n + 3, hence the step
  // of 3 at the end of the loop.
  int32_t next = reports[0].elementNo;
  for (int32_t i = 0; i < 3; ++i) {
    const auto& r = reports[size_t(i)];
    EXPECT_EQ(route_board::Head(r), (route_board::ReportHead{kTzmcRegister, kPageCodeSigString, 1, 4, next, 0, 0, 0}));
    // For two points this is 26 + 80 = 106 bytes, so the report carries the record at its true
    // length and not a fixed-size buffer.
    ASSERT_EQ(r.payload.size(), size_t((2 - 1) * 26 + 80));
    const auto* s = static_cast<const SigStringData*>(Record(strings, i));
    // Comparing the bytes with the registered record shows that the report goes out with the final
    // element numbers already filled in.
    EXPECT_EQ(std::memcmp(r.payload.data(), s, r.payload.size()), 0);
    EXPECT_EQ(NetOf(strings, i), 4);
    EXPECT_EQ(strings->grp[0]->data[i].flags, 4);
    EXPECT_EQ(SigStringPoint(s, 0)->elementNo, next + 1);
    EXPECT_EQ(SigStringPoint(s, 1)->elementNo, next + 2);
    EXPECT_EQ(SigStringPoint(s, 0)->kind, kSigPointFirst);
    EXPECT_EQ(SigStringPoint(s, 1)->kind, kSigPointLine);
    next += 3;
  }
}

// The end pin alone supplies the net. The segment that would touch the pin of net 0 is left out,
// so the copy starts at x = 10000 instead of 0. No result bit is raised for this, unlike the case
// of two differing nets.
TEST_F(CopyBuild, AStartPinWithoutANetDropsTheFirstSegment) {
  Pin(0, 0, 50000);
  Pin(4, 30000, 50000);
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(built.net, 4);
  EXPECT_EQ(Spans(), (Spans_{{10000, 20000}, {20000, 30000}}));
  EXPECT_EQ(built.start, (FmtXY{10000, 50000}));
  EXPECT_EQ(result, 0u);
}

// The start pin's net wins, so the segment that would reach the pin of net 5 is the one to go and
// the copy ends at x = 20000. The build still returns 1; only the result bit tells the caller that
// something was dropped.
TEST_F(CopyBuild, PinsOfDifferentNetsDropTheLastSegment) {
  Pin(4, 0, 50000);
  Pin(5, 30000, 50000);
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(built.net, 4);
  EXPECT_EQ(Spans(), (Spans_{{0, 10000}, {10000, 20000}}));
  EXPECT_EQ(built.end, (FmtXY{20000, 50000}));
  EXPECT_EQ(result, kSigCopyPinNetsDiffer);
}

TEST_F(CopyBuild, ASegmentOnADestinationTraceIsLeftOut) {
  Pin(4, 0, 50000);
  Pin(4, 30000, 50000);
  // The trace runs from right to left while the copied segment runs from left to right, so the
  // match must not depend on the order of the ends. It covers just the middle segment, and the
  // outer two remain as separate strings.
  Line(4, 1, {20000, 50000}, {10000, 50000});
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Spans(), (Spans_{{0, 10000}, {20000, 30000}}));
  EXPECT_EQ(result, kSigCopyOverlap);
  ASSERT_EQ(Build(2), 1);  // nothing at the second copy's place
  EXPECT_EQ(Spans().size(), 3u);
}

// Both tapers sit on the first source segment, one at each end. The copy must get tapers of its
// own, moved with the segment and linked from the new string's points.
TEST_F(CopyBuild, TapersAtBothEndsGoIntoNewTaperPages) {
  Pin(4, 0, 50000);
  Pin(4, 30000, 50000);
  ASSERT_NE(AddTaper(1, NthString(1, 0), 0, kTaperStsAtFirst), nullptr);
  ASSERT_NE(AddTaper(1, NthString(1, 0), 1, kTaperStsAtSecond), nullptr);
  ASSERT_EQ(Build(), 1);
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_SigLineCopy_RegistCopy(view, ctx, built.net, &data, &strings, &vias, kSigCopyIntoPinNet), 1);
  auto* s = static_cast<SigStringData*>(Record(strings, 0));
  const SigTaper* start = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 0), kTaperStsAtFirst);
  const SigTaper* end = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 1), kTaperStsAtSecond);
  ASSERT_TRUE(start && end);
  // If the copy shared the source's taper page, a later change to one trace's taper would reach
  // the other.
  EXPECT_NE(SigStringPoint(s, 0)->taperPage, SigStringPoint(NthString(1, 0), 0)->taperPage);
  // For the taper at the first point the pad side is x = 0 and the far side x = 10000. Only y has
  // changed from the source, by the offset of 50000.
  EXPECT_EQ(std::vector<int32_t>({start->farX, start->farY, start->padX, start->padY, start->cx, start->cy}),
            std::vector<int32_t>({10000, 50000, 0, 50000, 0, 50000}));
  // At the second point the roles swap: the pad side is x = 10000 and the far side x = 0.
  EXPECT_EQ(std::vector<int32_t>({end->farX, end->padX, end->padY}), std::vector<int32_t>({0, 10000, 50000}));
  // The second string starts at x = 10000 too, where the first string's end taper sits. It must
  // not pick up that link, because the taper belongs to the first segment.
  EXPECT_TRUE(IsPagenoEmpty(SigStringPoint(static_cast<SigStringData*>(Record(strings, 1)), 0)->taperPage));
  int tapers = 0;
  for (const auto& r : TZMC_TestTakeReports())
    if (r.dataCode == kPageCodeSigTaper) {
      ++tapers;
      EXPECT_EQ(r.operation, kTzmcRegister);
      EXPECT_EQ(r.levelOrMode, 4);
      EXPECT_EQ(r.payload.size(), size_t(kSigTaperBytes));
    }
  EXPECT_EQ(tapers, 2);
}

TEST_F(CopyBuild, TheFigureModeMakesMarkedFigureLinesViasAndTapersAndNoListEntries) {
  ASSERT_NE(AddTaper(1, NthString(1, 0), 0, kTaperStsAtFirst), nullptr);
  ASSERT_NE(AddTaper(1, NthString(1, 0), 1, kTaperStsAtSecond), nullptr);
  // There are no pins at the destination here, and the build still succeeds. The registration
  // below is therefore given -1 in place of a net.
  ASSERT_EQ(Build(), 1);
  SigCopyNewVia v;
  v.record.viaNo = 1;
  v.record.x = 5, v.record.y = 6;
  data.vias.push_back(v);
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_SigLineCopy_RegistCopy(view, ctx, -1, &data, &strings, &vias, kSigCopyAsFigure), 1);
  EXPECT_EQ(strings, nullptr);
  EXPECT_EQ(vias, nullptr);
  std::vector<QNFigRec> lines, figVias;
  std::vector<TzmcReport> tapers;
  for (const auto& r : TZMC_TestTakeReports()) {
    if (r.dataCode == kPageCodeFigTaper) tapers.push_back(r);
    // Figure lines and vias are picked out by the exact size of their payload. The size check also
    // has to come before the memcpy, which reads a whole QNFigRec.
    if (r.payload.size() != sizeof(QNFigRec) || r.operation != kTzmcRegister) continue;
    QNFigRec f;
    std::memcpy(&f, r.payload.data(), sizeof f);
    (f.kind == kFigKindVia ? figVias : lines).push_back(f);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].status, kSigCopyFigureMark | kFigTaperAtFirst | kFigTaperAtSecond);
  EXPECT_EQ(lines[1].status, kSigCopyFigureMark);
  EXPECT_EQ(std::vector<int32_t>({lines[1].u.ends.x1, lines[1].u.ends.y1, lines[1].u.ends.x2}),
            std::vector<int32_t>({10000, 50000, 20000}));
  ASSERT_EQ(figVias.size(), 1u);
  EXPECT_EQ(figVias[0].status, kSigCopyFigureMark);
  EXPECT_EQ(figVias[0].p.pos.x, 5);
  ASSERT_EQ(tapers.size(), 2u);
  // Receivers empty the line's taper link on value 1: only the first says so.
  EXPECT_EQ(route_board::Head(tapers[0]),
            (route_board::ReportHead{kTzmcRegister, kPageCodeFigTaper, 0, 1, lines[0].elementNo, 1, 0, 0}));
  EXPECT_EQ(tapers[1].values[0], 0);
  FigTaperRec t;
  // The signal taper's far side becomes point a (x = 10000), and its pad side becomes both point b
  // and the pad point (x = 0).
  std::memcpy(&t, tapers[0].payload.data(), sizeof t);
  EXPECT_EQ(std::vector<int32_t>({t.size, t.kind, int32_t(t.status), t.ax, t.bx, t.padX}),
            std::vector<int32_t>({kFigTaperBytes, kFigTaperKind, int32_t(kFigTaperAtFirst), 10000, 0, 0}));
}

}  // namespace
