/*
 * Exercises the growing containers: vertices in a contour, contours in a region, regions in a set.
 * Appending can move or free the container, so its result replaces the old pointer; a container
 * owns what was appended, and freeing the outermost frees the rest. Each vertex stores the edge
 * that leaves it, with a midpoint and box that go stale until an update, which is why many cases
 * look at derived data before and after one. The plain-path and failing-allocation switches
 * outlive a call, so each test that sets one puts it back.
 */
#include "core/void/heiro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/void/bool_switch.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

TEST(Heiro, NewContourHasSixteenSlotsAndTheEmptyBox) {
  for (int32_t asked : {0, -5}) {
    Heiro* h = MakeFmtHeiro(asked, kHeiroHole);
    ASSERT_NE(h, nullptr);
    // Zero and negative requests both fall back to 16 slots.
    EXPECT_EQ(h->capacity, 16);
    EXPECT_EQ(h->count, 0);
    EXPECT_EQ(h->role, kHeiroHole);
    // The minimums start above the maximums, so the box holds no point and the first edge merged
    // into it sets all four sides.
    EXPECT_EQ(h->box.minx, 150000000);
    EXPECT_EQ(h->box.miny, 150000000);
    EXPECT_EQ(h->box.maxx, -150000000);
    EXPECT_EQ(h->box.maxy, -150000000);
    HeiroFree(h);
  }
}

TEST(Heiro, ContainersDoubleWhenFull) {
  LeakCheck leaks;
  Heiro* h = nullptr;
  // The first append, on null, makes the contour; the seventeenth finds its 16 slots full and
  // doubles them to 32.
  for (int i = 0; i < 17; ++i) h = HeiroAppend(h, MakeHeiroVertex(i, 0, kHeiroLine, 0, 0, 0));
  EXPECT_EQ(h->capacity, 32);
  EXPECT_EQ(h->count, 17);
  EXPECT_EQ((*h)[16].x, 16);
  HeiroFree(h);

  Nuri* r = nullptr;
  for (int i = 0; i < 5; ++i) r = NuriAppend(r, Rect(0, 0, 10, 10), kHeiroHole);
  EXPECT_EQ(r->capacity, 8);
  EXPECT_EQ(r->count, 5);

  Nuris* s = nullptr;
  // Each slot gets its own copy, so r still belongs to the test and is freed apart from the set.
  for (int i = 0; i < 3; ++i) s = NurisAppend(s, NuriDup(r));
  EXPECT_EQ(s->capacity, 4);
  EXPECT_EQ(s->count, 3);
  NuriFree(r);
  NurisFree(s);
}

TEST(Heiro, AppendClearsWorkingWordsInsertKeepsThem) {
  HeiroVertex v = MakeHeiroVertex(5, 6, kHeiroLine, 0, 0, 0);
  v.mark = 9;
  v.split = 1;
  v.spare = 7;
  Heiro* h = HeiroAppend(nullptr, v);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->role, kHeiroOutline);
  // Append resets mark and split but leaves spare alone, so a caller cannot pass working state in
  // through those two.
  EXPECT_EQ((*h)[0].mark, 0);
  EXPECT_EQ((*h)[0].split, 0);
  EXPECT_EQ((*h)[0].spare, 7);
  h = HeiroAppend(h, MakeHeiroVertex(100, 6, kHeiroLine, 0, 0, 0));
  h = HeiroInsert(h, v, 1);
  ASSERT_EQ(h->count, 3);
  EXPECT_EQ((*h)[1].mark, 9);
  EXPECT_EQ((*h)[1].split, 1);
  EXPECT_EQ((*h)[2].x, 100);
  // The inserted vertex and its predecessor are updated.
  EXPECT_EQ((*h)[0].midX, 5);
  // Edge 1 now runs from x 5 to x 100, and 105 / 2 truncates to 52. Edge 0 had to be redone as
  // well, because its end moved from x 100 to x 5.
  EXPECT_EQ((*h)[1].midX, (5 + 100) / 2);
  HeiroFree(h);
}

TEST(Heiro, DerivedDataWaitsForTheUpdateAndCoversArcs) {
  Heiro* h = nullptr;
  h = HeiroAppend(h, MakeHeiroVertex(1000, 0, kHeiroArcCcw, 0, 0, 1000));
  h = HeiroAppend(h, MakeHeiroVertex(-1000, 0, kHeiroLine, 0, 0, 0));
  // Append alone computes nothing: midpoint and boxes keep their starting values until
  // HeiroUpdateBox.
  EXPECT_EQ((*h)[0].midX, 0);
  EXPECT_EQ((*h)[0].edgeBox.maxy, 0);
  EXPECT_EQ(h->box.minx, 150000000);
  HeiroUpdateBox(h);
  const MinMaxRect& b = (*h)[0].edgeBox;
  EXPECT_EQ(b.minx, -1000);
  EXPECT_EQ(b.miny, 0);
  EXPECT_EQ(b.maxx, 1000);
  // The half circle from (1000, 0) to (-1000, 0) passes through (0, 1000), so its box must reach
  // above both end points, which lie at y 0.
  EXPECT_EQ(b.maxy, 1000);
  EXPECT_EQ(h->box.maxy, 1000);
  // Moving a vertex inward never narrows the box.
  (*h)[0].x = 500;
  (*h)[0].radius = 500;
  (*h)[1].x = -500;
  HeiroUpdateBox(h);
  // The arc now spans only -500 to 500, but the update merges into the old box. HeiroDup is the
  // way to an exact one.
  EXPECT_EQ(h->box.minx, -1000);
  EXPECT_EQ(h->box.maxx, 1000);
  EXPECT_EQ(h->box.maxy, 1000);
  HeiroFree(h);
}

TEST(Heiro, EdgeMidPoints) {
  struct Case {
    int32_t kind;
    Pt want;
  } cases[] = {{kHeiroArcCcw, {707, 707}}, {kHeiroArcCw, {-707, -707}}, {kHeiroLine, {500, 500}}, {7, {0, 0}}};
  // From (1000, 0) to (0, 1000) the counterclockwise arc is a quarter turn with its middle at 45
  // degrees, 1000 * 0.7071 = 707. Clockwise it takes the other three quarters, with the middle at
  // 225 degrees. An unknown kind such as 7 yields (0, 0).
  for (const Case& c : cases) {
    Heiro* h = Contour({{1000, 0, c.kind, 0, 0, 1000}, {0, 1000}});
    FmtXY m = HeiroEdgeMidPoint(h, 0);
    EXPECT_EQ((Pt{m.x, m.y}), c.want) << c.kind;
    HeiroFree(h);
  }
  Heiro* full = Circle(0, 0, 1000);
  FmtXY m = HeiroEdgeMidPoint(full, 0);
  EXPECT_EQ((Pt{m.x, m.y}), (Pt{-1000, 0}));
  HeiroFree(full);
}

TEST(Heiro, ReverseRunsTheOtherWay) {
  Heiro* sq = Rect(0, 0, 10, 10);
  HeiroReverse(sq);
  EXPECT_EQ(Points(sq), (std::vector<Pt>{{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
  HeiroFree(sq);

  // A first counterclockwise arc becomes the clockwise edge leaving the
  // second-last vertex, with its centre and radius.
  Heiro* h = Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {0, 1000}, {0, 0}});
  HeiroReverse(h);
  EXPECT_EQ(Points(h), (std::vector<Pt>{{0, 0}, {0, 1000}, {1000, 0}}));
  EXPECT_EQ(Kinds(h), (std::vector<int32_t>{kHeiroLine, kHeiroArcCw, kHeiroLine}));
  EXPECT_EQ((*h)[1].radius, 1000);
  EXPECT_EQ((*h)[1].cx, 0);
  // The same midpoint as before reversing shows that the direction was flipped along with the
  // ends; an unflipped kind would give (-707, -707).
  FmtXY m = HeiroEdgeMidPoint(h, 1);
  EXPECT_EQ((Pt{m.x, m.y}), (Pt{707, 707}));
  HeiroFree(h);
  EXPECT_EQ(ReverseArcKind(kHeiroArcCcw), kHeiroArcCw);
  EXPECT_EQ(ReverseArcKind(kHeiroArcCw), kHeiroArcCcw);
  EXPECT_EQ(ReverseArcKind(0), kHeiroLine);
}

TEST(Heiro, DuplicatesCarryEveryFieldAndAnExactBox) {
  LeakCheck leaks;
  Heiro* h = Contour({{0, 0}, {1000, 0, kHeiroArcCcw, 1000, 500, 500}, {1000, 1000}}, kHeiroHole);
  (*h)[1].work3 = 2.5;
  (*h)[1].srcX = 42;
  (*h)[2].mark = 8;
  // Far too wide on purpose: the copy must work its box out from the edges. The arc about (1000,
  // 500) with radius 500 bulges to x 1500, past every vertex.
  h->box = MinMaxRect{-9999, -9999, 9999, 9999};
  Heiro* d = HeiroDup(h);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->role, kHeiroHole);
  EXPECT_EQ((*d)[1].work3, 2.5);
  EXPECT_EQ((*d)[1].srcX, 42);
  EXPECT_EQ((*d)[2].mark, 8);
  EXPECT_EQ(d->box.minx, 0);
  EXPECT_EQ(d->box.maxx, 1500);
  // This variant copies h into a new region and set, so h is still freed separately below.
  Nuris* s = NurisAppendHeiroDup(nullptr, h);
  Nuris* copy = NurisDup(s);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((*(*copy)[0])[0]->count, 3);
  NurisFree(copy);
  NurisFree(s);
  HeiroFree(d);
  HeiroFree(h);
}

TEST(Heiro, ACopyTakesOverDerivedDataOnlyWhileItIsCurrent) {
  LeakCheck leaks;
  // Ways of leaving derived data behind the vertices after a full update.
  struct Case {
    const char* name;
    void (*change)(Heiro*);
  } cases[] = {
      {"unchanged", [](Heiro*) {}},
      {"a vertex moved", [](Heiro* h) { (*h)[2].x += 300; }},
      {"an arc's centre moved", [](Heiro* h) { (*h)[1].cx -= 100; }},
      {"a midpoint overwritten", [](Heiro* h) { (*h)[0].midX = 7; }},
      {"an edge box overwritten", [](Heiro* h) { (*h)[3].edgeBox = MinMaxRect{0, 0, 1, 1}; }},
      {"a vertex updated alone", [](Heiro* h) {
         (*h)[2].y += 50;
         // Edge 1 ends at vertex 2, so its derived data depends on the moved point too, though
         // only vertex 2 is updated here.
         HeiroUpdateVertex(h, 2);
       }},
  };
  for (const Case& c : cases) {
    Heiro* h = Contour({{0, 0}, {1000, 0, kHeiroArcCcw, 1000, 500, 500}, {1000, 1000}, {0, 1000}});
    c.change(h);
    // The plain path gives the reference values; the fast copy must match them whether or not the
    // source's derived data is current.
    VoidBoolSetPlain(true);
    Heiro* plain = HeiroDup(h);
    VoidBoolSetPlain(false);
    Heiro* fast = HeiroDup(h);
    ASSERT_TRUE(plain && fast) << c.name;
    for (int32_t i = 0; i < h->count; ++i) {
      EXPECT_EQ((*fast)[i].midX, (*plain)[i].midX) << c.name << " " << i;
      EXPECT_EQ((*fast)[i].midY, (*plain)[i].midY) << c.name << " " << i;
      EXPECT_EQ(std::memcmp(&(*fast)[i].edgeBox, &(*plain)[i].edgeBox, sizeof(MinMaxRect)), 0) << c.name << " " << i;
    }
    EXPECT_EQ(std::memcmp(&fast->box, &plain->box, sizeof(MinMaxRect)), 0) << c.name;
    HeiroFree(fast);
    HeiroFree(plain);
    HeiroFree(h);
  }
}

TEST(Heiro, DuplicatingNullShowsTheFunctionsName) {
  for (const char* name : {"HeiroDup", "NuriDup", "NurisDup"}) tolva::test::MsgBoxScript::Expect(name);
  EXPECT_EQ(HeiroDup(nullptr), nullptr);
  EXPECT_EQ(NuriDup(nullptr), nullptr);
  EXPECT_EQ(NurisDup(nullptr), nullptr);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].text, "HeiroDup");
  // Masked, since the type may carry other flags beside the icon.
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].type & plat::MB_ICONSTOP, unsigned(plat::MB_ICONSTOP));
  Heiro* empty = MakeFmtHeiro(4, 1);
  // A contour without vertices has no copy either, so a null result does not by itself mean that
  // memory ran out.
  EXPECT_EQ(HeiroDup(empty), nullptr);
  HeiroFree(empty);
  EXPECT_EQ(HeiroFree(nullptr), 0);
  EXPECT_EQ(NuriFree(nullptr), 0);
  EXPECT_EQ(NurisFree(nullptr), 0);
}

// Every allocation of a growing operation fails in turn: the failure frees
// what the operation made, the container included, and the element refused
// stays the caller's.
TEST(Heiro, FailuresFreeWhatTheyMadeAndLeaveTheElementToTheCaller) {
  LeakCheck leaks;
  tolva::test::MsgBoxScript::AllowAll();
  {
    Heiro* h = nullptr;
    // Sixteen vertices fill the first block, so the next append has to allocate.
    for (int i = 0; i < 16; ++i) h = HeiroAppend(h, MakeHeiroVertex(i, 0, 1, 0, 0, 0));
    // The argument is the number of allocations let through before they fail. They go on failing,
    // as the second call below shows, until -1 ends it.
    MemTestFailAfter(0);
    EXPECT_EQ(HeiroAppend(h, MakeHeiroVertex(0, 0, 1, 0, 0, 0)), nullptr);  // h released
    EXPECT_EQ(MakeFmtHeiro(4, 1), nullptr);
    MemTestFailAfter(-1);
  }
  {
    Nuri* r = nullptr;
    for (int i = 0; i < 4; ++i) r = NuriAppend(r, Rect(0, 0, 10, 10), 0);
    Heiro* extra = Rect(0, 0, 5, 5);
    MemTestFailAfter(0);
    EXPECT_EQ(NuriAppend(r, extra, 0), nullptr);
    MemTestFailAfter(-1);
    HeiroFree(extra);
  }
  {
    Nuris* s = nullptr;
    for (int i = 0; i < 2; ++i) s = NurisAppendHeiro(s, Rect(0, 0, 10, 10));
    Heiro* extra = Rect(0, 0, 5, 5);
    MemTestFailAfter(1);  // the new region is made, the set cannot grow
    EXPECT_EQ(NurisAppendHeiro(s, extra), nullptr);
    MemTestFailAfter(-1);
    HeiroFree(extra);
  }
  // Copies fail at every step without leaking.
  Nuris* s = NurisAppendHeiro(nullptr, Rect(0, 0, 10, 10));
  (*s)[0] = NuriAppend((*s)[0], Rect(2, 2, 4, 4), 0);
  // A small n stops a copy partway, a larger one may let it finish. Both outcomes go through the
  // same free, which accepts null, and the leak check catches whatever a partial copy left behind.
  for (long n = 0; n < 8; ++n) {
    MemTestFailAfter(n);
    Nuris* copy = NurisDup(s);
    MemTestFailAfter(-1);
    NurisFree(copy);
    MemTestFailAfter(n);
    Nuris* appended = NurisAppendNuriDup(nullptr, (*s)[0]);
    MemTestFailAfter(-1);
    NurisFree(appended);
    MemTestFailAfter(n);
    Nuri* r = NuriAppendHeiroDup(nullptr, (*(*s)[0])[0], 1);
    MemTestFailAfter(-1);
    NuriFree(r);
  }
  NurisFree(s);
}

TEST(Heiro, OverrunCheckAndCsvDump) {
  Nuri* r = Region({Rect(0, 0, 100000, 100000)});
  Nuris* s = NurisAppend(nullptr, r);
  EXPECT_EQ(NurisOverrunCheck(s), 0);
  (*r)[0]->count = (*r)[0]->capacity + 1;
  // The count stands one above the capacity. The set holds r itself, not a copy, so its own check
  // sees the damage too.
  EXPECT_EQ(NuriOverrunCheck(r), 1);
  EXPECT_EQ(NurisOverrunCheck(s), 1);
  (*r)[0]->count = 4;
  std::string path = tolva::test::TempDir() + "dump.csv";
  // The true count of 4 is back by now; the dump and the final free must not run past the real
  // vertices.
  ASSERT_EQ(HeiroDumpCsv((*r)[0], "square", path.c_str()), 0);
  Heiro* arc = Contour({{100000, 0, kHeiroArcCcw, 0, 0, 100000}});
  // The second dump adds to the same file, so the square's rows stay at its start.
  ASSERT_EQ(HeiroDumpCsv(arc, nullptr, path.c_str()), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string csv = text.str();
  // Coordinates are divided by 100000, and a line's midpoint gets a row between its ends: 0, then
  // 0.5. Searching backwards from position 0 matches only at the very start.
  EXPECT_EQ(csv.rfind("square\r\nx,hei1,1cp,hei2,2cp\r\n  0.00000,  0.00000\r\n  0.50000,  0.00000\r\n", 0), 0u);
  // A single arc vertex closes on itself as a full circle. Its start and the opposite point go in
  // the hei2 column, its centre one column further, in 2cp.
  EXPECT_NE(csv.find("  1.00000,,,  0.00000\r\n -1.00000,,,  0.00000\r\n  0.00000,,,,  0.00000\r\n\r\n"),
            std::string::npos)
      << csv;
  HeiroFree(arc);
  NurisFree(s);
}

}  // namespace
