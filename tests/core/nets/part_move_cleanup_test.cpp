/*
 * Checks the tidying of connections after a part has moved: strings with segments under the
 * minimum length are replaced by new ones, and rats that are too short are deleted. Run hands over
 * the connection entries with a restore switch. A forward run leaves its new strings in newCount
 * and newStrings, and a restore run with the same entries reads them to take the work back, so the
 * forward run must come first. Changes go to the sink, by default the one whose reports
 * TZMC_TestTakeReports collects.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/part_connect_internal.h"
#include "core/nets/part_move.h"
#include "tests/core/nets/part_move_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using Pnt = std::tuple<uint16_t, int32_t, int32_t>;

// newCount starts at -1 so that an expected 0 proves the call wrote it. The array of new strings
// is released in TearDown, and sink is a pointer so that a test can put its own recorder in place.
struct MoveCleanup : part_move_test::PartMoveDesign {
  int32_t newCount = -1;
  SigStringRef* newStrings = nullptr;
  EditSink* sink = &EditSink_Members();
  void TearDown() override {
    MemFree(nullptr, newStrings, nullptr);
    PartMoveDesign::TearDown();
  }
  // The links point into the two vectors, which live only until the call returns. The leading zero
  // and null mean that no figure lines are connected.
  int Run(int restore, std::vector<ConnectLineEntry> lines, std::vector<ConnectRatsEntry> rats = {}) {
    PartMoveLinks links{0, nullptr, int32_t(rats.size()), rats.data(), int32_t(lines.size()), lines.data()};
    return DDM_SymMove_0LengthLinDel(ctx, *sink, restore, &links, &newCount, &newStrings);
  }
  // A new string is known by page and offset alone; these two fields are enough for ConnectString
  // to find it.
  SigStringData* New(int32_t i) {
    ConnectLineEntry e{};
    e.page = newStrings[i].page, e.offset = newStrings[i].offset;
    return ConnectString(ctx, e);
  }
  // Leaves out element numbers and lengths, so that strings can be compared by shape alone.
  std::vector<Pnt> Points(const SigStringData* s) {
    std::vector<Pnt> out;
    for (int32_t k = 0; k < s->used; ++k) out.push_back({SigStringPoint(s, k)->kind, SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
    return out;
  }
};

TEST_F(MoveCleanup, AStringAtTwoPinsIsReplacedOnceWithoutItsShortSegments) {
  ENV_SetLineLenMin(env, 100);
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 50, 0}, {kSigPointLine, 1000, 0},
                      {kSigPointLine, 1000, 1000}});
  TZMC_TestTakeReports();
  // From 400 on, the new string takes 401 and its three points 402 to 404, which the checks below
  // rely on.
  TZMC_TestSetElementCounter(400);
  // The string is listed for both of its ends but must be rebuilt once. The step from 0 to 50 is
  // under 100, so the point at 50 goes and three points remain.
  ASSERT_EQ(Run(0, {LineEntry(5, 0, 0), LineEntry(5, 0, 3)}), 0);
  ASSERT_EQ(newCount, 1);
  SigStringData* old = StringOf(5);
  EXPECT_EQ(old->status & (kSigStsDeleted | kStringStsRebuilt), kSigStsDeleted | kStringStsRebuilt);
  SigStringData* fresh = New(0);
  ASSERT_NE(fresh, nullptr);
  const std::vector<Pnt> want = {
      {kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 1000}};
  EXPECT_EQ(Points(fresh), want);
  EXPECT_EQ(fresh->elementNo, 401);
  EXPECT_EQ(SigStringPoint(fresh, 2)->elementNo, 404);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  EXPECT_EQ(r[0].elementNo, old->elementNo);
  EXPECT_TRUE(r[0].payload.empty());
  EXPECT_EQ(r[1].operation, kTzmcRegister);
  EXPECT_EQ(r[1].subMode, 1);
  EXPECT_EQ(r[1].levelOrMode, 5);
  EXPECT_EQ(r[1].payload.size(), 54u + 26 * 3);

  // Taken back: the new string goes, the old one is live again.
  ASSERT_EQ(Run(1, {LineEntry(5, 0, 0), LineEntry(5, 0, 3)}), 0);
  EXPECT_TRUE(New(0)->status & kSigStsDeleted);
  EXPECT_FALSE(StringOf(5)->status & kSigStsDeleted);
  r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  // Unlike the deletion in the forward run, this one carries a payload: 54 + 26 * 3 = 132 bytes
  // for three points.
  EXPECT_EQ(r[0].payload.size(), 54u + 26 * 3);
  EXPECT_EQ(r[1].operation, kTzmcUpdate);
}

TEST_F(MoveCleanup, AStringReducedToOnePointIsDeletedAndNotReplaced) {
  ENV_SetLineLenMin(env, 100);
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 60, 0}});
  // The only segment is 60 long. Without its far point a single point would be left, which makes
  // no string, so the old one is deleted and nothing is stored in its place.
  ASSERT_EQ(Run(0, {LineEntry(5, 0, 1)}), 0);
  EXPECT_EQ(newCount, 0);
  EXPECT_TRUE(StringOf(5)->status & kSigStsDeleted);
}

TEST_F(MoveCleanup, ShortStepsThatAddUpKeepTheFarEnd) {
  ENV_SetLineLenMin(env, 100);
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 60, 0}, {kSigPointLine, 120, 0}});
  // Length counts from the last point kept: 60 is too short and drops the middle point, then 0 to
  // 120 is long enough. Measured between neighbours, both steps of 60 would go and the far end
  // would be lost.
  ASSERT_EQ(Run(0, {LineEntry(5, 0, 2)}), 0);
  ASSERT_EQ(newCount, 1);
  const std::vector<Pnt> want = {{kSigPointFirst, 0, 0}, {kSigPointLine, 120, 0}};
  EXPECT_EQ(Points(New(0)), want);
}

TEST_F(MoveCleanup, AFilletTooCloseToItsNeighbourBecomesAPlainCorner) {
  // Tangent points (500, 0) and (1000, 500): 500 from each neighbour.
  for (int32_t net : {5, 6}) {
    const int32_t minimum = net == 5 ? 100 : 600;
    ENV_SetLineLenMin(env, minimum);
    AddString(net, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 500}, {kSigPointLine, 1000, 1000}});
    ASSERT_EQ(Run(0, {LineEntry(net, 0, 0)}), 0);
    ASSERT_EQ(newCount, 1);
    EXPECT_EQ(SigStringPoint(New(0), 1)->kind, net == 5 ? kSigPointFillet : kSigPointLine) << minimum;
  }
}

TEST_F(MoveCleanup, ShortRatsAreDeletedAndLiveAgainOnRestore) {
  ENV_SetLineLenMin(env, 100);
  AddRats(5, 1, 1, {0, 0}, {50, 0});
  AddRats(5, 1, 1, {0, 0}, {500, 0});
  TZMC_TestTakeReports();
  ASSERT_EQ(Run(0, {}, {RatsEntry(5, 0, 1, 0), RatsEntry(5, 1, 1, 0)}), 0);
  EXPECT_TRUE(AllRats(5)[0]->status & kSigStsDeleted);
  EXPECT_FALSE(AllRats(5)[1]->status & kSigStsDeleted);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  EXPECT_EQ(r[0].dataCode, 0xA5020u);
  // Both rats are listed again, but only the one that was deleted is reported; the other was live
  // all along.
  ASSERT_EQ(Run(1, {}, {RatsEntry(5, 0, 1, 0), RatsEntry(5, 1, 1, 0)}), 0);
  EXPECT_FALSE(AllRats(5)[0]->status & kSigStsDeleted);
  r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
}

// The edit that moved the part tells the members: the clean-up tells its
// sink alone, in the order it deletes, stores and restores.
TEST_F(MoveCleanup, TheCleanUpAndItsRestoreTellTheirSinkAlone) {
  ENV_SetLineLenMin(env, 100);
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 50, 0}, {kSigPointLine, 1000, 0}});
  AddRats(5, 1, 1, {0, 0}, {50, 0});
  TZMC_TestTakeReports();
  TZMC_TestSetElementCounter(400);
  tolva::test::RecordingSink heard;
  // The recorder ends with the test body, before TearDown runs, so TearDown must not use the sink.
  sink = &heard;
  const std::vector<ConnectLineEntry> lines = {LineEntry(5, 0, 0)};
  const std::vector<ConnectRatsEntry> rats = {RatsEntry(5, 0, 1, 0)};
  ASSERT_EQ(Run(0, lines, rats), 0);
  ASSERT_EQ(newCount, 1);
  // The numbers can still be read after the run because deletion only flags the records.
  const int32_t old = StringOf(5)->elementNo, ratsNo = AllRats(5)[0]->elementNo;
  auto note = [](char kind, uint32_t code, int32_t subMode, int32_t level, int32_t elementNo) {
    char line[80];
    std::snprintf(line, sizeof line, "%c:%x:%d/%d:%d", kind, code, subMode, level, elementNo);
    return std::string(line);
  };
  // Rats come first, then the old string, then its replacement, which is told with element number
  // 0.
  const std::vector<std::string> cleaned = {note('d', kPageCodeRats, 0, 1, ratsNo),
                                            note('d', kPageCodeSigString, 0, 0, old),
                                            note('a', kPageCodeSigString, 1, 5, 0)};
  EXPECT_EQ(heard.told, cleaned);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());

  heard.told.clear();
  ASSERT_EQ(Run(1, lines, rats), 0);
  // The restore keeps the order of kinds: rats live again, the replacement deleted under its own
  // number, and the old string live again last.
  const std::vector<std::string> restored = {note('u', kPageCodeRats, 0, 1, ratsNo),
                                             note('d', kPageCodeSigString, 0, 0, New(0)->elementNo),
                                             note('u', kPageCodeSigString, 0, 0, old)};
  EXPECT_EQ(heard.told, restored);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(heard.shown.empty());
}

}  // namespace
