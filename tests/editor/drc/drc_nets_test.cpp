// The physical net table: the connection cases one by one, and the linked
// groups against the plain form that relabels every entry of both groups at
// each merge, on random merge sequences.
#include "editor/drc/drc_nets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_page.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_shapes.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// The plain form: a merge gives every entry of both groups the lower group and
// the combined state.
struct RelabelTable {
  // An entry's index is its net number. After each call all entries of a group share one group
  // number, the lowest index among them, and one state.
  std::vector<DrcPhysNetEntry> e;

  // A negative pin number starts as a net without a pin (state 1) instead of a lone pin (state 2),
  // but keeps its logical net.
  int32_t AddPin(int16_t pinNo, int32_t logicalNet) {
    e.push_back({pinNo < 0 ? kDrcNetNoPin : kDrcNetOnePin, static_cast<int32_t>(e.size()), logicalNet});
    return static_cast<int32_t>(e.size()) - 1;
  }
  int32_t New(uint16_t state) {
    e.push_back({state, static_cast<int32_t>(e.size()), -1});
    return static_cast<int32_t>(e.size()) - 1;
  }
  // Only a lone pin changes, from state 2 to 4. No other entry needs relabelling, because each
  // merge ends in state 1, 4 or 8 and so an entry in state 2 is alone in its group.
  void Touch(int32_t n) {
    if (e[n].state == kDrcNetOnePin) e[n].state = kDrcNetPinCopper;
  }
  void Relabel(int32_t gone, int32_t kept) {
    // Groups and state are copied first, since the loop overwrites the very entries they come
    // from.
    const int32_t g1 = e[gone].group, g2 = e[kept].group;
    const uint16_t s = e[kept].state;
    // The kept group is rewritten as well, because its members must take the combined state.
    for (DrcPhysNetEntry& x : e)
      if (x.group == g1 || x.group == g2) x.group = g2, x.state = s;
  }
  // State 8 is left out on purpose: Merge deals with it before asking.
  static bool HasPin(uint16_t s) { return s == kDrcNetOnePin || s == kDrcNetPinCopper; }
  // Combines the states, then lets the lower group survive. For lone pins 2 and 0 the state
  // becomes 8, group 0 is lower, entries 0 and 2 both get group 0 with state 8, and both numbers
  // come back as 0.
  void Merge(int32_t* a, int32_t* b) {
    DrcPhysNetEntry &A = e[*a], &B = e[*b];
    // Numbers already in one group are left as they are, even when they differ.
    if (A.group == B.group) return;
    uint16_t s = kDrcNetNoPin;
    // Two or more pins outrank everything, whatever the other side holds.
    if (A.state == kDrcNetPins || B.state == kDrcNetPins) {
      s = kDrcNetPins;
    } else if (HasPin(A.state)) {
      s = HasPin(B.state) ? kDrcNetPins : kDrcNetPinCopper;
    } else if (HasPin(B.state)) {
      s = kDrcNetPinCopper;
    }
    // The groups decide, but the caller gets the number it passed for the surviving side, which
    // need not be the group's own. With number 5 in group 5 and number 2 in group 0, both become
    // 2.
    if (B.group < A.group) {
      // The state has to be set before Relabel, which reads it from the kept entry.
      B.state = s;
      Relabel(*a, *b);
      *a = *b;
    } else {
      A.state = s;
      Relabel(*b, *a);
      *b = *a;
    }
  }
  void Connect(int32_t* a, int32_t* b) {
    // Equal numbers are one net already, so nothing happens unless both are -1; then a new net
    // without a pin is made for the two shapes.
    if (*a == *b) {
      if (*a == -1) *a = *b = New(kDrcNetNoPin);
    } else if (*a < 0) {
      // The side without a net takes the other's number. No group changes, but a lone pin now
      // counts as having copper.
      if (*b >= 0) *a = *b, Touch(*b);
    } else if (*b < 0) {
      *b = *a, Touch(*a);
    } else {
      Merge(a, b);
    }
  }
};

// The table is global, so it is emptied on both sides of each test.
struct Nets : ::testing::Test {
  void SetUp() override { DrcNet_Reset(); }
  void TearDown() override { DrcNet_Reset(); }
};

TEST_F(Nets, ConnectionCases) {
  struct Case {
    const char* what;
    std::vector<int16_t> pins;  // pin numbers of the initial numbering
    int32_t a, b;               // the pair's numbers before
    int32_t wantA, wantB;       // after DrcNet_Connect
    // The length counts too: it shows whether the connection added an entry.
    std::vector<uint16_t> states;
    std::vector<int32_t> groups;
  };
  const Case cases[] = {
      {"two shapes without nets get one new net above the pins", {3, 4}, -1, -1, 2, 2, {2, 2, 1}, {0, 1, 2}},
      {"a line without a net takes a lone pin's number", {3, 4}, -1, 1, 1, 1, {2, 4}, {0, 1}},
      {"either order", {3, 4}, 0, -1, 0, 0, {4, 2}, {0, 1}},
      {"an unnumbered pin is not touched", {-1}, -1, 0, 0, 0, {1}, {0}},
      {"two numbered pins: state 8, the lower group survives", {3, 4, 5}, 2, 0, 0, 0, {8, 2, 8}, {0, 1, 0}},
      {"a numbered pin and an unnumbered one", {-1, 4}, 0, 1, 0, 0, {4, 4}, {0, 0}},
      {"two unnumbered pins", {-1, -1}, 1, 0, 0, 0, {1, 1}, {0, 0}},
      {"one number with itself", {3}, 0, 0, 0, 0, {2}, {0}},
  };
  for (const Case& c : cases) {
    DrcNet_Reset();
    // Logical nets 100, 101 and so on make each pin recognisable after a merge.
    for (size_t i = 0; i < c.pins.size(); ++i) DrcNet_AddPin(c.pins[i], static_cast<int32_t>(100 + i));
    int32_t a = c.a, b = c.b;
    DrcNet_Connect(&a, &b);
    EXPECT_EQ(a, c.wantA) << c.what;
    EXPECT_EQ(b, c.wantB) << c.what;
    // Merges link groups rather than relabel entries, so the fields of the entries may be read
    // directly only after flattening.
    DrcNet_Flatten();
    ASSERT_EQ(DrcNet_Table().entries.size(), c.states.size()) << c.what;
    for (size_t i = 0; i < c.states.size(); ++i) {
      EXPECT_EQ(DrcNet_Table().entries[i].state, c.states[i]) << c.what << " entry " << i;
      EXPECT_EQ(DrcNet_Table().entries[i].group, c.groups[i]) << c.what << " entry " << i;
      // Merging never touches the logical nets, and an entry made by the check has none.
      EXPECT_EQ(DrcNet_Table().entries[i].logicalNet, i < c.pins.size() ? int32_t(100 + i) : -1) << c.what;
    }
    // The bound covers the pins alone: in the first case there are three entries, but with two
    // pins it stays 1.
    EXPECT_EQ(DrcNet_PinNetMax(), static_cast<int32_t>(c.pins.size()) - 1) << c.what;
  }
}

TEST_F(Nets, NumbersOfOneGroupStayAsTheyAre) {
  for (int16_t p : {1, 2, 3}) DrcNet_AddPin(p, -1);
  int32_t a = 0, b = 2;
  DrcNet_Connect(&a, &b);
  ASSERT_EQ(b, 0);
  a = 2, b = 0;  // a shape that kept its pin net meets one that took the merged number
  DrcNet_Connect(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  // Entry 2 reports the state of its group, while entry 1 took no part and is still a lone pin.
  EXPECT_EQ(DrcNet_State(2), kDrcNetPins);
  EXPECT_EQ(DrcNet_State(1), kDrcNetOnePin);
}

TEST_F(Nets, CompareAndPinNets) {
  for (int16_t p : {1, 2, 3}) DrcNet_AddPin(p, -1);
  int32_t a = 0, b = 2;
  DrcNet_Connect(&a, &b);
  const int32_t made = DrcNet_New(kDrcNetNoPin);
  struct Case {
    int32_t a, b;
    int want;
  } const compares[] = {{-1, -1, 1}, {-1, 0, 1}, {1, -1, 1}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0}, {0, 1, 2}, {1, made, 2}};
  // The comparison goes by group, not by number: 0 and 2 were joined and give 0, 0 and 1 give 2,
  // and a -1 on either side gives 1.
  for (const Case& c : compares) EXPECT_EQ(DrcNet_Compare(c.a, c.b), c.want) << c.a << ", " << c.b;
  EXPECT_EQ(DrcNet_IsPinNet(-1), 0);
  EXPECT_EQ(DrcNet_IsPinNet(0), 1);
  EXPECT_EQ(DrcNet_IsPinNet(2), 1);
  EXPECT_EQ(DrcNet_IsPinNet(made), 0);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(DrcNet_Count(), 3);
}

// Numbers that name no entry (left in a record by an earlier run) are no net.
TEST_F(Nets, NumbersBeyondTheTableAreNoNet) {
  DrcNet_AddPin(1, -1);
  // The table has one entry, so 7 is treated like -1. Two shapes without a net then share a new
  // one, number 1.
  int32_t a = 7, b = -1;
  DrcNet_Connect(&a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(DrcNet_State(1), kDrcNetNoPin);
  // The comparison does not treat 7 like -1, which would give 1; it counts as a different net.
  EXPECT_EQ(DrcNet_Compare(7, 0), 2);
  EXPECT_EQ(DrcNet_Group(7), -1);
}

// Grows past the 240,000 entries of a fixed table.
TEST_F(Nets, TableGrowsWithoutBound) {
  for (int i = 0; i < 250000; ++i) DrcNet_New(kDrcNetNoPin);
  int32_t a = 249999, b = 0;
  // Joins the last entry to the first, so the lookup must work across the whole grown table.
  DrcNet_Connect(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(DrcNet_Group(249999), 0);
}

TEST_F(Nets, LinkedGroupsGiveTheRelabelledTable) {
  // A fixed seed repeats the same sequences in each run, so a failure can be reproduced.
  std::mt19937 rng(20261215);
  for (int seq = 0; seq < 10000; ++seq) {
    DrcNet_Reset();
    RelabelTable ref;
    const int pins = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < pins; ++i) {
      // About one pin in four has no pin number, which mixes states 1 and 2 from the start.
      const int16_t pinNo = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? int16_t(-1) : int16_t(i);
      const int32_t logical = std::uniform_int_distribution<int32_t>(-1, 5)(rng);
      ASSERT_EQ(DrcNet_AddPin(pinNo, logical), ref.AddPin(pinNo, logical));
    }
    const int steps = std::uniform_int_distribution<int>(1, 40)(rng);
    std::string trace;
    for (int step = 0; step < steps; ++step) {
      // Taken before the operation, so an entry made in this step is not picked until the next
      // one. On an empty table pick can only give -1.
      const int32_t count = static_cast<int32_t>(ref.e.size());
      auto pick = [&] { return std::uniform_int_distribution<int32_t>(-1, count - 1)(rng); };
      // Of ten draws one makes a net, one touches a number and the rest connect. A touch drawn on
      // an empty table becomes a connection.
      const int op = std::uniform_int_distribution<int>(0, 9)(rng);
      if (op == 0) {
        ASSERT_EQ(DrcNet_New(kDrcNetNoPin), ref.New(kDrcNetNoPin));
        trace += " new";
      } else if (op == 1 && count > 0) {
        const int32_t n = pick();
        // The plain form indexes without a check, so -1 must be kept from it; the real table gets
        // -1 as well and has to ignore it.
        if (n >= 0) ref.Touch(n);
        DrcNet_Touch(n);
        trace += " touch " + std::to_string(n);
      } else {
        // Each form needs its own copies, because both write the surviving numbers back. Comparing
        // these also checks which number was kept, not just the grouping.
        int32_t a = pick(), b = pick(), ra = a, rb = b;
        trace += " connect " + std::to_string(a) + " " + std::to_string(b);
        DrcNet_Connect(&a, &b);
        ref.Connect(&ra, &rb);
        ASSERT_EQ(a, ra) << trace;
        ASSERT_EQ(b, rb) << trace;
      }
      // Reading a number's group and state needs no flattening.
      const int32_t n = pick();
      if (n >= 0) {
        ASSERT_EQ(DrcNet_Group(n), ref.e[n].group) << trace;
        ASSERT_EQ(DrcNet_State(n), ref.e[n].state) << trace;
      }
    }
    // Done once at the end, so that the reads during the sequence saw linked groups.
    DrcNet_Flatten();
    const std::vector<DrcPhysNetEntry>& got = DrcNet_Table().entries;
    ASSERT_EQ(got.size(), ref.e.size()) << trace;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].group, ref.e[i].group) << trace << " entry " << i;
      ASSERT_EQ(got[i].state, ref.e[i].state) << trace << " entry " << i;
      ASSERT_EQ(got[i].logicalNet, ref.e[i].logicalNet) << trace << " entry " << i;
    }
  }
}

// After a merge a shape that carried a pin net keeps it; one with no net or
// a number made by the check takes the merged number, and so does its design
// record, except the records of part pins, part copper and signal lines.
struct WriteBack : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    DrcNet_Reset();
    for (int16_t p : {1, 2}) DrcNet_AddPin(p, -1);  // pin nets 0 and 1
    DrcNet_New(kDrcNetNoPin);                       // 2, made by the check
  }
  void TearDown() override {
    DrcNet_Reset();
    MemoryStore::TearDown();
  }
};

TEST_F(WriteBack, ShapesAndTheirRecords) {
  enum Shape { kPad, kLine, kFill };
  struct Case {
    const char* what;
    Shape shape;
    int16_t kind;
    // The merged number is 1. Shapes on pin nets 0 and 1 keep theirs, while -1 and the made number
    // 2 are replaced by it.
    int32_t before;
    int32_t wantShape, wantRecord;  // the record starts at -5
  } const cases[] = {
      {"pin pad with its pin net", kPad, kDrcElemPin, 0, 0, -5},
      {"pin pad with a made number", kPad, kDrcElemPin, 2, 1, -5},
      {"VIA without a net", kPad, kDrcElemVia, -1, 1, 1},
      {"VIA with a made number", kPad, kDrcElemVia, 2, 1, 1},
      {"VIA on a pin net", kPad, kDrcElemVia, 1, 1, -5},
      {"figure line without a net", kLine, kDrcElemLine, -1, 1, 1},
      {"signal line", kLine, kDrcElemSignalLine, -1, 1, -5},
      {"part line on its pin net", kLine, kDrcElemPartLine, 0, 0, -5},
      {"fill without a net", kFill, kDrcElemFill, -1, 1, 1},
      {"part fill", kFill, kDrcElemPartFill, 2, 1, -5},
      {"fill on a pin net", kFill, kDrcElemFill, 0, 0, -5},
  };
  for (const Case& c : cases) {
    QNFigRec rec{};
    // -5 is no number the write-back could produce, so a record still holding it was not written.
    rec.phNet = -5;
    DataPH* plane = PZB_AllocNewDataArea(1, -5, 3, 0, nullptr);
    ASSERT_NE(plane, nullptr);
    PzbHead& head = static_cast<PzbRec*>(DAM_GetPageData(plane))->head;
    head.phNet = -5;
    DrcFlashRec pad{};
    pad.net = c.before, pad.source = &rec;
    DRCLA line{};
    line.net = c.before, line.source = &rec;
    DrcFillPiece fill;
    fill.source = plane;
    // Two pieces, of which the first carries the net; the second starts at 0 and must still be 0
    // afterwards.
    fill.prims.assign(2, DRCLA{});
    fill.prims[0].net = c.before;
    int32_t shapeNet = 0, recordNet = 0;
    switch (c.shape) {
      case kPad:
        DrcNet_WriteBackPad(&pad, c.kind, 1);
        shapeNet = pad.net, recordNet = rec.phNet;
        break;
      case kLine:
        DrcNet_WriteBackLine(&line, c.kind, 1);
        shapeNet = line.net, recordNet = rec.phNet;
        break;
      case kFill:
        DrcNet_WriteBackFill(&fill, c.kind, 1);
        shapeNet = fill.prims[0].net, recordNet = head.phNet;
        EXPECT_EQ(fill.prims[1].net, 0) << c.what;
        break;
    }
    EXPECT_EQ(shapeNet, c.wantShape) << c.what;
    EXPECT_EQ(recordNet, c.wantRecord) << c.what;
  }
}

}  // namespace
