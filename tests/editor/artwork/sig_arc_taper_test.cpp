// The work of the signal arc-taper runs: collecting segments and vias in a
// box, the candidates held by an edit batch with their lock notices, and the
// report of the strings a run changed.
#include "editor/artwork/sig_arc_taper_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "core/nets/element_lookup.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "tests/editor/artwork/sig_arc_taper_fixture.h"
#include "tests/editor/figure/arc_taper_fixture.h"

namespace {

constexpr FmtXY kNoMargin{1, 1};

struct SigArcTaperWorkTest : tolva::test::ArcTaperFixture {
  tolva::test::SigBoard board{nullptr};
  void SetUp() override {
    ArcTaperFixture::SetUp();
    board.ctx = ctx;
  }
  static std::vector<int32_t> Keys(const std::vector<DDMLRec>& recs) {
    std::vector<int32_t> out;
    for (const DDMLRec& r : recs) out.push_back(r.fig.elementNo);
    return out;
  }
};

// A segment is taken when an end lies in the box or it crosses the box; the
// status filter keeps tapered segments only; vias on the border count.
TEST_F(SigArcTaperWorkTest, SegmentsInOrAcrossTheBoxAndViasInsideAreCollected) {
  SigStringData* a = board.String(1, 1, {{0, 0}, {100000, 0}, {100000, 100000}}, kRow);
  board.String(1, 1, {{1000000, 1000000}, {1100000, 1000000}}, kRow);
  SigStringData* c = board.String(2, 1, {{-100000, 20000}, {200000, 20000}}, kRow);
  const int32_t a0 = SigStringPoint(a, 0)->elementNo, c0 = SigStringPoint(c, 0)->elementNo;
  const FmtXY lo{-10000, -10000}, hi{50000, 50000};

  std::vector<DDMLRec> lines;
  const auto list = board.Lines(1);
  EXPECT_EQ(SigArcTaperCollectLines(hi, lo, kNoMargin, list.head, &lines), 2);
  std::vector<int32_t> keys = Keys(lines);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int32_t>{a0, c0}));

  SigStringPoint(a, 0)->furtherMarks |= kSigPtTaperOnStartingSeg;
  const auto marked = board.Lines(1);
  lines.clear();
  EXPECT_EQ(SigArcTaperCollectLines(lo, hi, kNoMargin, marked.head, &lines, kFigTaperStart | kFigTaperEnd), 1);
  EXPECT_EQ(Keys(lines), (std::vector<int32_t>{a0}));

  const SigVia* border = board.Via(1, 5, {50000, 50000});
  const SigVia* corner = board.Via(2, 5, {-10000, -10000});
  board.Via(1, 5, {50001, 0});
  std::vector<DDMLRec> vias;
  const auto via = board.Vias();
  EXPECT_EQ(SigArcTaperCollectVias(hi, lo, via.head, &vias), 2);
  keys = Keys(vias);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int32_t>{border->elementNo, corner->elementNo}));
}

// Each string is locked once however many of its segments were collected,
// and the marks come off the very records even when their pages moved while
// the command waited.
TEST_F(SigArcTaperWorkTest, CandidateMarksGoOnAndComeOffOncePerString) {
  SigStringData* a = board.String(1, 1, {{0, 0}, {100000, 0}, {100000, 100000}}, kRow);
  SigStringData* c = board.String(2, 1, {{-100000, 20000}, {200000, 20000}}, kRow);
  board.Via(1, 5, {0, 0});
  SigArcTaperWork work;
  const auto lines = board.Lines(1);
  SigArcTaperCollectLines({-200000, -200000}, {200000, 200000}, kNoMargin, lines.head, &work.lines);
  ASSERT_EQ(work.lines.size(), 3u);
  const auto vias = board.Vias();
  SigArcTaperCollectVias({-1, -1}, {1, 1}, vias.head, &work.vias);
  ASSERT_EQ(work.vias.size(), 1u);
  const int32_t viaNo = work.vias[0].fig.elementNo;
  auto via = [&] { return DDM_SigViaCatch_tdm(ctx, viaNo); };

  TZMC_TestTakeReports();
  EditBatch held;
  EXPECT_TRUE(SigArcTaperHold(ctx, nullptr, held, work));
  EXPECT_TRUE(a->status & kSigArcTaperCandidate);
  EXPECT_TRUE(c->status & kSigArcTaperCandidate);
  EXPECT_TRUE(via()->status & kSigArcTaperCandidate);
  auto ops = [](const std::vector<TzmcReport>& reports) {
    std::vector<std::tuple<int, uint32_t, int32_t>> out;
    for (const TzmcReport& r : reports) out.emplace_back(r.operation, r.dataCode, r.elementNo);
    return out;
  };
  using Op = std::tuple<int, uint32_t, int32_t>;
  EXPECT_EQ(ops(TZMC_TestTakeReports()), (std::vector<Op>{{kTzmcLock, kPageCodeSigString, a->elementNo},
                                                          {kTzmcLock, kPageCodeSigString, c->elementNo},
                                                          {kTzmcUpdate, 0u, 0}}));

  for (int i = 0; i < 200; ++i) board.Via(1, 5, {i * 1000, 500000});  // the via page grows and moves
  TZMC_TestTakeReports();
  EXPECT_TRUE(held.Commit(ctx));
  EXPECT_FALSE(a->status & kSigArcTaperCandidate);
  EXPECT_FALSE(c->status & kSigArcTaperCandidate);
  EXPECT_FALSE(via()->status & kSigArcTaperCandidate);
  EXPECT_EQ(ops(TZMC_TestTakeReports()), (std::vector<Op>{{kTzmcUnlock, kPageCodeSigString, a->elementNo},
                                                          {kTzmcUnlock, kPageCodeSigString, c->elementNo},
                                                          {kTzmcUpdate, 0u, 0}}));
  EditBatch none;
  EXPECT_FALSE(SigArcTaperHold(ctx, nullptr, none, SigArcTaperWork{}));
  EXPECT_TRUE(none.Empty());
}

// A string a run changed is reported once at the end, however often it
// changed, before its release: its points in use, not its spare slots, and
// never more than the record holds.
TEST_F(SigArcTaperWorkTest, AChangedStringIsReportedOnceWithItsUsedBytes) {
  SigStringData* a = board.String(1, 1, {{0, 0}, {100000, 0}, {100000, 100000}}, kRow);
  SigArcTaperWork work;
  const auto lines = board.Lines(1);
  SigArcTaperCollectLines({-200000, -200000}, {200000, 200000}, kNoMargin, lines.head, &work.lines);
  ASSERT_EQ(work.lines.size(), 2u);
  EditBatch held;
  ASSERT_TRUE(SigArcTaperHold(ctx, nullptr, held, work));
  SigCandidateKind& told = held.Kind<SigCandidateKind>();
  for (const DDMLRec& l : work.lines) told.Changed(a, l.fig.elementNo, SigCandidateKind::Sent::kUsed);
  const std::vector<char> sent(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(a) + 54 + 26 * 3);
  TZMC_TestTakeReports();
  ASSERT_TRUE(held.Commit(ctx));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSigString);
  EXPECT_EQ(reports[0].elementNo, a->elementNo);
  ASSERT_EQ(reports[0].payload.size(), size_t(54 + 26 * 3));
  EXPECT_EQ(std::memcmp(reports[0].payload.data() + 8, sent.data() + 8, sent.size() - 8), 0)
      << "the record as it is, its status word aside (sent while still a candidate)";
  EXPECT_EQ(reports[1].operation, kTzmcUnlock);
  EXPECT_EQ(reports[2].dataCode, 0u);

  tolva::test::StringBuf over(5);
  over.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 1000, 0);
  over.head()->used = 9;  // more than the record holds
  EXPECT_EQ(SigCandidateKind::UsedBytes(*over.head()), 54 + 26 * 5);
}

}  // namespace
