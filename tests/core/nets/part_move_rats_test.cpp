/*
 * Checks the remaking of rats after a part has moved, and the deleting and restoring of listed
 * rats. Moved places a part and enters its symbol page as the one moved object; Opti then remakes
 * the rats of its nets on the given levels. The lists of added and deleted rats come back through
 * the fixture's pointers. Deletion only flags a rats, so AllRats still shows it while RatsOf gives
 * the live ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/part_move.h"
#include "core/nets/rats_remake.h"
#include "tests/core/nets/part_move_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using rats_test::Seg;
using Segs = std::vector<Seg>;

struct MoveRats : part_move_test::PartMoveDesign {
  RatsHitList* added = nullptr;
  RatsHitList* deleted = nullptr;
  PdpObjList* moved = nullptr;
  void SetUp() override {
    PartMoveDesign::SetUp();
    ViaPad(1, 1, 1);
    SetLevel(2, 2, 14);  // the rats level
    // Zeroed, with room for one entry behind the header, so the count is 0 until Moved sets it. It
    // comes from calloc and needs std::free, unlike the two result lists.
    moved = static_cast<PdpObjList*>(std::calloc(1, sizeof(PdpObjList) + sizeof(PdpObj)));
  }
  void TearDown() override {
    MemFree(nullptr, added, nullptr);
    MemFree(nullptr, deleted, nullptr);
    std::free(moved);
    PartMoveDesign::TearDown();
  }
  int Opti(std::vector<int16_t> levels) {
    return DDM_MoveSymbol_RatsOpti(ctx, view, moved, &added, &deleted, levels.data(), int32_t(levels.size()));
  }
  void Moved(std::initializer_list<select_test::PinPlan> pins) {
    SymPlace* part = AddPart(pins);
    moved->count = 1;
    moved->entries[0].part = SymbolOf(part, 3);
  }
};

TEST_F(MoveRats, TheNetsOfTheMovedPartGetFreshRatsOnTheirBusiestLevel) {
  Moved({{1, 1000, 0, 5, 0}});
  AddPart({{1, 0, 0, 5, 0}, {1, 5000, 0, 5, 0}});
  AddRats(5, 2, 7, {0, 0}, {5000, 0});
  // The end at (40, 60) lies 72.1 from the pin at (0, 0), within the limit although not on it.
  AddRats(5, 2, 7, {5000, 0}, {40, 60});  // both ends within 100 of a pin
  AddRats(5, 2, 7, {0, 0}, {3000, 0});    // one end on nothing: stays
  TZMC_TestTakeReports();
  const size_t paints = port.Paints().size();
  ASSERT_EQ(Opti({2}), 1);
  ASSERT_NE(deleted, nullptr);
  ASSERT_EQ(deleted->count, 2);
  EXPECT_EQ(RatsHitEntries(deleted)[1].ratsIndex, 1);
  auto all = AllRats(5);
  EXPECT_TRUE(all[0]->status & kSigStsDeleted);
  EXPECT_EQ(all[0]->endFlags, 1);  // listed, no longer to delete
  EXPECT_FALSE(all[2]->status & kSigStsDeleted);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->count, 2);
  // Three pins need two rats: 1000 to 0 and 5000 to 1000, with the moved pin in the middle. The
  // rats ending at 3000 is still there beside them.
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 3000, 0}, {1000, 0, 0, 0}, {5000, 0, 1000, 0}}));
  for (const Rats* r : AllRats(5))
    if (!(r->status & kSigStsDeleted)) {
      EXPECT_EQ(r->lineNo, 7);
    }
  EXPECT_EQ(port.Paints().size(), paints + 4);  // two taken away, two added
}

TEST_F(MoveRats, NothingHappensWithoutLevelsOrOnAnotherLevel) {
  Moved({{1, 1000, 0, 5, 0}});
  AddPart({{1, 0, 0, 5, 0}});
  AddRats(5, 2, 7, {0, 0}, {1000, 0});
  // Without levels the call succeeds and leaves the list null; with a level that holds no rats of
  // the net it succeeds with an empty list. Code that reads the result has to expect both.
  EXPECT_EQ(Opti({}), 1);
  EXPECT_EQ(added, nullptr);
  EXPECT_EQ(Opti({3}), 1);
  EXPECT_FALSE(AllRats(5)[0]->status & kSigStsDeleted);
  EXPECT_EQ(added->count, 0);
}

TEST_F(MoveRats, APartWithoutPinsOrNetsEndsWithZero) {
  Moved({{1, 1000, 0, 0, 0}});
  // The level is valid here, so the 0 comes from the part, whose only pin has net 0.
  EXPECT_EQ(Opti({2}), 0);
}

// The move's edit tells the members: the rats are told to its sink alone.
TEST_F(MoveRats, DeleteAndRestoreFollowTheMaskTellTheSinkAndPaintEachRats) {
  AddRats(5, 2, 7, {0, 0}, {1000, 0});
  AddRats(5, 2, 7, {0, 0}, {2000, 0});
  AllRats(5)[1]->endFlags = 2;
  const DAMPageNo grp = No(Net(5));
  const DAMPageNo page = RatsEntry(5, 0, 0, 0).page;
  std::vector<RatsHit> list = {{grp, 5, page, 0, 0, 0}, {grp, 5, page, 1, 0, 0}};
  TZMC_TestTakeReports();
  const size_t paints = port.Paints().size();
  tolva::test::RecordingSink sink;
  // With mask 2 only the second rats qualifies, through the endFlags set above; the first is
  // listed but left alone.
  ASSERT_EQ(DDM_MoveSym_RatsDel(ctx, sink, view, 2, list.data(), 1, 2, 1), 1);
  EXPECT_FALSE(AllRats(5)[0]->status & kSigStsDeleted);
  EXPECT_TRUE(AllRats(5)[1]->status & kSigStsDeleted);
  ASSERT_EQ(port.Paints().size(), paints + 1);
  EXPECT_EQ(port.Paints().back().wParam, 0xA5020u);
  // Restoring with mask 0 takes every listed rats. The first was never deleted and is still told
  // to the sink as changed, hence two "u" lines.
  ASSERT_EQ(DDM_MoveSym_RatsDel(ctx, sink, view, 2, list.data(), 0, 0, 0), 1);
  EXPECT_FALSE(AllRats(5)[1]->status & kSigStsDeleted);
  const std::string first = std::to_string(AllRats(5)[0]->elementNo), second = std::to_string(AllRats(5)[1]->elementNo);
  EXPECT_EQ(sink.told, (std::vector<std::string>{"d:a5020:0/1:" + second, "u:a5020:0/1:" + first,
                                                 "u:a5020:0/1:" + second}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // The -1 shows that a null list also resets the count to 0.
  int32_t n = -1;
  EXPECT_EQ(DDM_SymMoveGetAddRatsData(nullptr, &n), nullptr);
  EXPECT_EQ(n, 0);
}

}  // namespace
