// Whole-plane and void operations of the plane edit work: shift, mark
// deleted, repeat check and repeated copies with their undo, void shift and
// delete, and marking a page deleted.
#include "editor/planes/plane_whole_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/db/planes/plane_payload.h"
#include "editor/planes/plane_edit_undo.h"
#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace {

using namespace plane_work_test;

// Fixture whose sample has twelve records: the outline in 0 to 5 and the void in 6 to 11. The
// tests use these indexes directly.
struct PlaneWholeOps : PlaneEdit {
  // A square 0..1000 with a square void at (200, 200), the void the tail.
  DataPH* Sample() {
    return Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 1000)}, {kPzbIslandHead, 200, 200, Square(0, 0, 200)}});
  }
  static std::vector<int16_t> PlanePages() {
    std::vector<int16_t> out;
    // Walks the plane pages in store order, so a test can tell exactly which pages are left.
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      out.push_back(dam_GetPageNo(p));
    return out;
  }
};

TEST_F(PlaneWholeOps, AShiftMovesEveryOriginAndNoPointRecord) {
  Load(Sample());
  // The copy is saved as bytes, header first and records after it, so that untouched records can
  // be compared bit for bit.
  const std::vector<unsigned char> before = Stored();
  ASSERT_EQ(PzbEditShift(PzbEditGet(), kPzbUndoShift, {123, -45}), 1);
  const std::vector<unsigned char> after = Stored();
  const auto* a = reinterpret_cast<const PzbRec*>(before.data() + kDataPHBytes);
  const auto* b = reinterpret_cast<const PzbRec*>(after.data() + kDataPHBytes);
  // Points are relative to the origin in their figure's head, so changing the heads at 0 and 6
  // moves the whole plane.
  for (int32_t i = 0; i < W().copy->cnt; ++i) {
    if (PzbIsHead(a[i].head.kind)) {
      EXPECT_EQ(b[i].head.ox, a[i].head.ox + 123) << i;
      EXPECT_EQ(b[i].head.oy, a[i].head.oy - 45) << i;
    } else {
      EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(PzbRec)), 0) << i;
    }
  }
  const auto* ha = reinterpret_cast<const DataPH*>(before.data());
  const auto* hb = reinterpret_cast<const DataPH*>(after.data());
  // The header's area has to move with the origins: entry 0 is an x bound and entry 3 a y bound.
  EXPECT_EQ(hb->area[0], ha->area[0] + 123);
  EXPECT_EQ(hb->area[3], ha->area[3] - 45);
  EXPECT_EQ(W().undo.code, kPzbUndoShift);
  // The undo step keeps the displacement, which is what is needed to shift back.
  EXPECT_EQ(W().undo.position.x, 123);
}

TEST_F(PlaneWholeOps, RepeatCheckCountsTheCopiesInsideTheWorkArea) {
  Load(Sample());  // area 0..1000
  struct Case {
    int32_t dx, dy, count, copies;
  };
  // The whole area must fit, not just its origin: with a step of 150,000,000 the right edge would
  // be at 150,001,000, so no copy is allowed. At 40,000,000 the third copy ends at 120,001,000 and
  // still fits.
  const Case cases[] = {
      {1000, 0, 5, 5},
      {40000000, 0, 5, 3},  // the fourth copy reaches 160,000,000
      {150000000, 0, 5, 0},
      {0, -150000001, 2, 0},
      {0, 0, 0, 0},
  };
  // Both points are offset by 7 to show that their difference counts and not their position.
  for (const Case& c : cases)
    EXPECT_EQ(PzbEditRepeatCheck(PzbEditGet(), 7, 7, 7 + c.dx, 7 + c.dy, c.count), c.copies) << c.dx << ", " << c.dy;
}

TEST_F(PlaneWholeOps, RepeatCopiesAreShiftedAndNumberedAndLeftToTheEditToAnnounce) {
  DataPH* src = Sample();
  Load(src);
  const std::vector<unsigned char> source = Stored();
  TZMC_TestTakeReports();
  ASSERT_EQ(PzbEditRepeatCopy(PzbEditGet(), kPzbUndoRepeatCopy, {2000, 500}, 3), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the command's edit batch announces them";
  // The list is copied out because later edit calls work on the same undo record.
  const std::vector<int16_t> made = W().undo.pages;
  ASSERT_EQ(made.size(), 3u);
  std::set<int32_t> numbers;
  for (int32_t i = 1; i <= 3; ++i) {
    const DataPH* p = dam_GetDataInPage(kKindPlanes, made[size_t(i - 1)]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status & kPzbEditHeldBits, 0u);
    EXPECT_EQ(p->cnt, W().copy->cnt);
    // Copy i lies i whole steps from the source: the third has its corner at (6000, 1500) and its
    // void's origin at (6200, 1700).
    EXPECT_EQ(p->area[0], i * 2000);
    EXPECT_EQ(p->area[1], i * 500);
    EXPECT_EQ(dam_Get_key_of_DataPH(p, 1), 2);
    const PzbRec* r = Recs(p);
    EXPECT_EQ(r[0].head.ox, i * 2000);
    EXPECT_EQ(r[6].head.ox, 200 + i * 2000);
    EXPECT_EQ(r[6].head.oy, 200 + i * 500);
    // Record 3 is an outline vertex. Being relative to its head, it must equal the source's byte
    // for byte.
    EXPECT_EQ(std::memcmp(&r[3], source.data() + kDataPHBytes + 3 * sizeof(PzbRec), sizeof(PzbRec)), 0);
    numbers.insert(r[0].head.elementNo);
  }
  // A set of three means no number was given twice, and the next check keeps the source's own
  // number out of it.
  EXPECT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers.count(Recs(src)[0].head.elementNo), 0u);
  EXPECT_EQ(W().undo.first, made.front());
  EXPECT_EQ(W().undo.last, made.back());

  // The step back deletes exactly the copies.
  ASSERT_EQ(PzbEditUndo(PzbEditGet()), PageNo(src));
  // The source page must survive the step back, which also returns its number.
  EXPECT_EQ(PlanePages(), std::vector<int16_t>{PageNo(src)});

  // No copies asked: done, nothing made.
  EXPECT_EQ(PzbEditRepeatCopy(PzbEditGet(), kPzbUndoRepeatCopy, {2000, 500}, 0), 1);
  EXPECT_EQ(PlanePages().size(), 1u);
}

TEST_F(PlaneWholeOps, CopiesMadeBeforeAnAppendFailsCanBeTakenBack) {
  DataPH* src = Sample();
  const int16_t srcNo = PageNo(src);
  Load(src);
  // Plane pages up to serial 32765: two more can be appended, then none.
  int16_t serial = 0;
  while (serial < 32765) ASSERT_NE(dam_AppendPage(kKindPlanes, kDataPHBytes, 1, 0, 0, 0, &serial), nullptr);
  TZMC_TestTakeReports();
  tolva::test::MsgBoxScript::AllowAll();

  // Five copies are asked for and two fit. The call reports failure, yet its undo record must list
  // the two pages made, or they could not be removed.
  EXPECT_EQ(PzbEditRepeatCopy(PzbEditGet(), kPzbUndoRepeatCopy, {2000, 0}, 5), 0);
  const std::vector<int16_t> made = W().undo.pages;
  // 32767 is the largest value an int16_t page number can hold.
  EXPECT_EQ(made, (std::vector<int16_t>{32766, 32767}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the command's edit batch announces the copies made";
  EXPECT_EQ(W().undo.code, kPzbUndoRepeatCopy);
  ASSERT_EQ(PzbEditUndo(PzbEditGet()), srcNo);
  for (int16_t no : made) EXPECT_EQ(dam_GetDataInPage(kKindPlanes, no), nullptr) << no;
  EXPECT_NE(dam_GetDataInPage(kKindPlanes, srcNo), nullptr);
}

TEST_F(PlaneWholeOps, VoidShiftAndDelete) {
  Load(Sample());
  W().figure = 0;
  // Figure 0 is the outline's head, and both void operations refuse it.
  EXPECT_EQ(PzbEditShiftVoid(PzbEditGet(), 23, {10, 10}), 0) << "the outline is no void";
  EXPECT_EQ(PzbEditDeleteVoid(PzbEditGet()), 0);

  W().figure = 6;
  ASSERT_EQ(PzbEditShiftVoid(PzbEditGet(), 23, {10, -20}), 1);
  // The void's origin goes from (200, 200) to (210, 180), while the outline's head stays at 0.
  EXPECT_EQ(R(6).head.ox, 210);
  EXPECT_EQ(R(6).head.oy, 180);
  EXPECT_EQ(R(0).head.ox, 0);

  // The last void of the plane: the outline's last vertex becomes the tail.
  ASSERT_EQ(PzbEditDeleteVoid(PzbEditGet()), 1);
  EXPECT_EQ(W().tail, 5);
  EXPECT_EQ(W().copy->cnt, 6);
  // The six void records are unlinked by marking them dead in place. Stored() then yields the
  // header and the six live records.
  for (int32_t i = 6; i <= 11; ++i) EXPECT_EQ(W().links[i].marks, kPzbLinkDead) << i;
  EXPECT_EQ(Stored().size(), kDataPHBytes + 6 * sizeof(PzbRec));
  EXPECT_EQ(W().undo.code, kPzbUndoVoidDelete);
}

TEST_F(PlaneWholeOps, MarkingDeleted) {
  DataPH* p = Sample();
  Load(p);
  ASSERT_EQ(PzbEditMarkDeleted(PzbEditGet(), kPzbUndoMarkDeleted), 1);
  // The mark goes on the working copy first, so the stored page is unchanged until registration.
  EXPECT_TRUE(W().copy->status & kPlanePageDeleted);
  EXPECT_FALSE(p->status & kPlanePageDeleted) << "the registration writes it";
  // Code 0 takes the mark off the copy again.
  ASSERT_EQ(PzbEditMarkDeleted(PzbEditGet(), 0), 1);
  EXPECT_FALSE(W().copy->status & kPlanePageDeleted);

  TZMC_TestTakeReports();
  // This call works on the stored page directly, without the edit copy, and leaves the reporting
  // to its caller.
  EXPECT_EQ(PzbMarkPageDeleted(p), 1);
  EXPECT_TRUE(p->status & kPlanePageDeleted);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

}  // namespace
