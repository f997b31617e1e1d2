// The one-step undo of the plane edit work: every edit followed by its undo
// writes out the same page bytes, also at random states of a plane.
#include "editor/planes/plane_edit_undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "editor/planes/plane_corner_round.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_whole_ops.h"
#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace {

using namespace plane_work_test;

// Chamfer, fillet and the other edits run against the same two class sizes in each test. They are
// written after the base SetUp because Class() reads the plane class page that PZB_ModuleInit has
// to set up first.
struct PlaneEditUndo : PlaneEdit {
  void SetUp() override {
    PlaneEdit::SetUp();
    Class()->size8 = 100;
    Class()->size12 = 200;
  }
  // An outline with one rounded corner and two square voids, the second the
  // chain's tail. Outline records 0-8 (centre 5), void A 9-14, void B 15-20.
  DataPH* Sample() {
    // Record 3 is the sharp corner (3000, 0), 7 lies in the middle of the top side and 8 is the
    // last vertex. The arc around centre 5 is a quarter of radius 200 from (3000, 1800) to (2800,
    // 2000). The test cases name records by these indices, so a change of shape here must be
    // carried over to them.
    return Plane({{kPzbOutlineHead, 0, 0,
                   {{P, 0, 0}, {S, 0, 0}, {P, 3000, 0}, {P, 3000, 1800}, {CCW, 2800, 1800, 200}, {P, 2800, 2000},
                    {P, 1000, 2000}, {P, 0, 2000}}},
                  {kPzbIslandHead, 500, 500, Square(0, 0, 500)},
                  {kPzbIslandHead, 1500, 500, Square(0, 0, 500)}});
  }
  // The edits read their target from the shared work instead of taking it as an argument, so this
  // has to run right before them. Edits of a whole void pass 0 as the vertex.
  static void Current(int32_t f, int32_t v) { W().figure = f, W().vertex = v; }
  // The chain ends on the tail and every live record lies at or below the
  // highest index.
  static void ExpectSoundChain() {
    int32_t i = 0, top = 0;
    // Takes cnt - 1 steps from record 0, so 20 steps for the 21 records of the sample, and must
    // then stand on the tail. top lags one record behind; the last one joins it in the final
    // comparison.
    for (int32_t k = 1; k < W().copy->cnt; ++k) {
      top = std::max(top, i);
      i = W().links[i].next;
      ASSERT_EQ(W().links[i].marks & kPzbLinkDead, 0) << "dead record " << i << " in the chain";
    }
    EXPECT_EQ(i, W().tail);
    EXPECT_LE(std::max(top, i), W().highest);
  }
};

// With no plane loaded the undo has no page to give back and answers -1, and the empty copy stays
// empty.
TEST_F(PlaneEditUndo, RightAfterTheAllocationNothingChanges) {
  EXPECT_EQ(PzbEditUndo(PzbEditGet()), -1);
  EXPECT_EQ(W().copy->cnt, 0);
  EXPECT_EQ(W().page, -1);
}

TEST_F(PlaneEditUndo, EveryEditAndItsUndoGiveBackThePage) {
  struct Case {
    const char* what;
    int32_t code;
    std::function<int()> edit;
  };
  // Each lambda relies on the comma operator: Current runs first and the result of the edit is
  // returned. The last argument of a run counts both ends, so 6 to 8 is 3 vertices and 19 to 20 is
  // 2.
  const Case cases[] = {
      {"insert into a side", 42, [] { return Current(0, 3), PzbEditInsertVertex({3100, 900}); }},
      {"insert at the tail", 42, [] { return Current(15, 20), PzbEditInsertVertex({1400, 700}); }},
      {"delete a vertex", 43, [] { return Current(0, 7), PzbEditDeleteVertex(); }},
      {"delete the tail", 43, [] { return Current(15, 20), PzbEditDeleteVertex(); }},
      {"delete a run", 44, [] { return PzbEditDeleteRun(0, 6, 8, 3); }},
      {"delete a run at the tail", 44, [] { return PzbEditDeleteRun(15, 19, 20, 2); }},
      {"move a vertex", 45, [] { return Current(0, 7), PzbEditMoveVertex({1000, 2500}); }},
      {"chamfer", 46, [] { return Current(0, 3), PzbEditChamferCorner(PzbEditGet()); }},
      {"chamfer the tail", 46, [] { return Current(15, 20), PzbEditChamferCorner(PzbEditGet()); }},
      {"fillet the last vertex", 47, [] { return Current(0, 8), PzbEditFilletCorner(PzbEditGet()); }},
      {"take the arc out", 48, [] { return Current(0, 5), PzbEditRemoveArc(); }},
      {"delete a void", 22, [] { return Current(9, 0), PzbEditDeleteVoid(PzbEditGet()); }},
      {"delete the last void", 22, [] { return Current(15, 0), PzbEditDeleteVoid(PzbEditGet()); }},
      {"shift a void", 23, [] { return Current(9, 0), PzbEditShiftVoid(PzbEditGet(), 23, {100, 50}); }},
      {"shift the plane", 1, [] { return PzbEditShift(PzbEditGet(), 1, {100, -50}); }},
      {"mark deleted", 3, [] { return PzbEditMarkDeleted(PzbEditGet(), 3); }},
  };
  for (const Case& c : cases) {
    DataPH* p = Sample();
    Load(p);
    // Taken after Load, which already writes side lengths into the work; the baseline has to
    // contain them.
    const std::vector<unsigned char> before = Stored();
    const int32_t highest = W().highest;
    ASSERT_EQ(c.edit(), 1) << c.what;
    EXPECT_EQ(W().undo.code, c.code) << c.what;
    // Without this an edit that changed nothing would pass the undo comparison below.
    EXPECT_NE(Stored(), before) << c.what;
    EXPECT_EQ(PzbEditUndo(PzbEditGet()), PageNo(p)) << c.what;
    EXPECT_EQ(Stored(), before) << c.what;
    // Inserting or deleting a single vertex is exempt from getting the old highest index back; for
    // those codes only the bound in ExpectSoundChain applies.
    if (c.code != 42 && c.code != 43) {
      EXPECT_EQ(W().highest, highest) << c.what;
    }
    ExpectSoundChain();
    // The cleared code is what turns the second undo into a no-op that still returns the page
    // number.
    EXPECT_EQ(W().undo.code, 0) << c.what;
    EXPECT_EQ(PzbEditUndo(PzbEditGet()), PageNo(p)) << c.what;
    EXPECT_EQ(Stored(), before) << "a second undo does nothing: " << c.what;
    PzbEditRelease(PageNo(p), 0);
  }
}

// The release sets the work's page to -1 but leaves the copy and the undo record usable. The undo
// therefore still restores the bytes and returns the page the edit was made on, without taking
// hold of the plane again.
TEST_F(PlaneEditUndo, WithNoPlaneHeldTheRecordsPageStandsIn) {
  DataPH* p = Sample();
  Load(p);
  const std::vector<unsigned char> before = Stored();
  ASSERT_EQ(PzbEditShift(PzbEditGet(), kPzbUndoShift, {100, 100}), 1);
  ASSERT_EQ(PzbEditRelease(PageNo(p), 0), 1);
  EXPECT_EQ(PzbEditUndo(PzbEditGet()), PageNo(p));
  EXPECT_EQ(W().page, -1);
  std::vector<unsigned char> after = Stored();
  // The release cleared the held bits of the copy's status.
  reinterpret_cast<DataPH*>(after.data())->status |= kPzbEditHeldBits;
  EXPECT_EQ(after, before);
}

TEST_F(PlaneEditUndo, TheMakeUpCodeDeletesOneVertexBackEachTime) {
  Load(Plane({{kPzbOutlineHead, 0, 0,
               {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}, {P, 3000, 0}, {P, 3000, 1000}, {P, 2000, 1000},
                {P, 1000, 1000}, {P, 0, 1000}}}}));
  // The undo record is filled in by hand, pointing at the corner (1000, 1000), next to last in the
  // ring.
  W().undo.code = kPzbUndoMakeUp;
  W().undo.vertex = At(0, 1000, 1000);
  // The code stays set after each undo, unlike the other edits, so the next call goes on with the
  // vertex before: (1000, 1000), then (2000, 1000), then (3000, 1000).
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(PzbEditUndo(PzbEditGet()), 0);
    EXPECT_EQ(W().undo.code, kPzbUndoMakeUp);
  }
  EXPECT_EQ(Ring(0), (std::vector<RingRec>{{S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}, {P, 3000, 0}, {P, 0, 1000}}));
}

// The answer 0 means nothing was undone: both points stay in the figure and the undo code is kept.
TEST_F(PlaneEditUndo, AddingAPointIsNotUndoneHere) {
  PzbEditNew();
  ASSERT_EQ(PzbEditAddPoint({0, 0}), 1);
  ASSERT_EQ(PzbEditAddPoint({1000, 0}), 1);
  EXPECT_EQ(PzbEditUndo(PzbEditGet()), 0);
  EXPECT_EQ(R(0).head.n2, 2);
  EXPECT_EQ(W().undo.code, kPzbUndoAddPoint);
}

// Random edits of a plane; at every state an edit followed by its undo must
// write out what was there before. Edits that move a first vertex turn the
// ring, which the undo keeps: those are compared as closed shapes.
TEST_F(PlaneEditUndo, RandomEditsEachUndoneRestoreThePage) {
  // Fixed seeds make a failure repeatable, and the seed and step in the messages lead back to it.
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 rng(seed);
    DataPH* p = Sample();
    Load(p);
    // A run's undo recomputes the area, so the copy must hold a computed one before the first
    // snapshot is taken.
    PzbEditRecalcArea(0);
    // A plain remainder is used because mt19937 gives the same numbers with each standard library,
    // while the standard distributions need not. n must be above zero.
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    int undone = 0;
    for (int step = 0; step < 300; ++step) {
      const std::vector<int32_t> figures = Figures();
      const int32_t f = figures[static_cast<size_t>(pick(static_cast<int32_t>(figures.size())))];
      std::vector<int32_t> ring;
      // n2 also counts the opening P record, which is left out here, so the sample outline with 8
      // points gives 7 entries.
      for (int32_t v = PzbEditFirst(f), k = 1; k < R(f).head.n2; ++k, v = W().links[v].next) ring.push_back(v);
      // With 7 entries the position runs from 1 to 6. The ring needs at least two entries, or pick
      // would divide by zero.
      const int32_t pos = 1 + pick(static_cast<int32_t>(ring.size()) - 1);  // never the first vertex
      const int32_t v = ring[static_cast<size_t>(pos)];
      const FmtXY at = PzbEditAbs(f, v);
      // Each coordinate moves by -49 to 50. The braces fix the order of the two draws, x before y.
      const FmtXY to{at.x + 50 - pick(100), at.y + 50 - pick(100)};
      Current(f, v);
      const std::vector<unsigned char> before = Stored();
      int ok = 0;
      const int32_t op = pick(9);
      switch (op) {
        case 0: ok = PzbEditInsertVertex(to); break;
        case 1: ok = PzbIsCentre(R(v).pt.kind) ? 0 : PzbEditDeleteVertex(); break;  // arcs go by removal
        case 2: ok = PzbEditMoveVertex(to); break;
        case 3: ok = PzbEditChamferCorner(PzbEditGet()); break;
        case 4: ok = PzbEditFilletCorner(PzbEditGet()); break;
        case 5: ok = PzbIsCentre(R(v).pt.kind) ? PzbEditRemoveArc() : 0; break;
        case 6: {
          // The run is the vertex and its successor. At the end of the ring the clamp gives the
          // vertex itself, and the step then counts as refused.
          const int32_t last = ring[static_cast<size_t>(std::min<int32_t>(pos + 1, int32_t(ring.size()) - 1))];
          ok = last != v ? PzbEditDeleteRun(f, v, last, 2) : 0;
          break;
        }
        // A void is deleted only while another one remains: from three figures to two, after which
        // this operation always shifts.
        case 7: ok = f > 0 && figures.size() > 2 ? PzbEditDeleteVoid(PzbEditGet()) : PzbEditShiftVoid(PzbEditGet(), 23, {to.x - at.x, 7}); break;
        default: ok = PzbEditShift(PzbEditGet(), 1, {to.x - at.x, to.y - at.y}); break;
      }
      if (!ok) {
        ASSERT_EQ(Stored(), before) << "a refused edit changed the copy, seed " << seed << " step " << step;
        continue;
      }
      ExpectSoundChain();
      // About half of the successful edits are kept, so later steps start from ever more altered
      // planes.
      if (pick(2)) {
        // Kept: the plane moves on to a new state, its area computed again
        // as registering it would (a run's undo recomputes the area).
        PzbEditRecalcArea(0);
        continue;
      }
      ASSERT_GT(PzbEditUndo(PzbEditGet()), 0);
      {
        // d is the first differing byte, or the shorter size if one image is the beginning of the
        // other; it only serves the failure message.
        const std::vector<unsigned char> now = Stored();
        size_t d = 0;
        while (d < std::min(now.size(), before.size()) && now[d] == before[d]) ++d;
        ASSERT_EQ(now, before) << "seed " << seed << " step " << step << " op " << op << " f " << f << " v " << v
                               << " first diff " << d << " sizes " << now.size() << "/" << before.size();
      }
      ExpectSoundChain();
      ++undone;
    }
    // Guards against a seed where nearly all edits were refused or kept, which would test almost
    // no undo.
    EXPECT_GT(undone, 30) << seed;
    PzbEditRelease(PageNo(p), 0);
  }
}

}  // namespace
