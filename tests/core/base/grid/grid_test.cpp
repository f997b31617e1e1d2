/*
 * Checks the grid object: its stored layout, the lookup of the current grids, origin shifts,
 * rounding to the lattice, and the answers for damaged or absent data. A lookup runs from the
 * current group through its active slot to an input grid, and from there to a display grid. The
 * tests break each of these links in turn and expect -1, null or zero instead of a read outside
 * the tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_internal.h"

namespace {

// The stored image of a new grid object, written field by field at the
// offsets of the design file so the test does not lean on the struct.
std::vector<uint8_t> ExpectedCreationImage() {
  // The parts fill the image exactly: 6 bytes of header, 8 groups of 26, 16 input grids of 14 and
  // 16 display grids of 90 make 1878.
  std::vector<uint8_t> b(1878, 0);
  // Low byte first. A slot value of -1 becomes FF FF.
  auto i16 = [&](size_t off, int v) { b[off] = v & 0xFF, b[off + 1] = (v >> 8) & 0xFF; };
  auto i32 = [&](size_t off, int v) { i16(off, v & 0xFFFF), i16(off + 2, (v >> 16) & 0xFFFF); };
  i16(0, 1878);
  i16(2, 11);
  const int abs_group[8] = {0, 0, 0, 3, 4, 5, 6, 7};
  // An index into the five slots of the same group, not a grid number: group 3 has 4, and its slot
  // 4 holds input grid 4.
  const int active[8] = {0, 2, 1, 4, 2, 3, 2, 4};
  const int slots[8][5] = {{0, 1, 3, -1, -1}, {0, 2, 4, -1, -1}, {5, 6, 7, -1, -1}, {0, 1, 2, 3, 4},
                           {0, 1, 2, 3, 4},   {0, 1, 2, 3, 4},   {0, 1, 2, 3, 4},   {0, 1, 2, 3, 4}};
  for (int g = 0; g < 8; ++g) {
    size_t o = 6 + 26 * g;
    i16(o, g);
    i16(o + 10, 1);
    i16(o + 12, abs_group[g]);
    i16(o + 14, active[g]);
    for (int s = 0; s < 5; ++s) i16(o + 16 + 2 * s, slots[g][s]);
  }
  const int pitch[16] = {254000, 127000, 63500, 50800, 31750, 100000, 50000, 10000,
                         254000, 254000, 254000, 254000, 254000, 254000, 254000, 254000};
  for (int n = 0; n < 16; ++n) {
    size_t o = 214 + 14 * n;
    i16(o, n);
    i32(o + 2, pitch[n]);
    i32(o + 6, pitch[n]);
    i16(o + 10, 1);
    i16(o + 12, n);
  }
  struct Dsp {
    std::string name;
    int pitch;
    std::vector<std::pair<int, int>> sub;
  };
  // Escaped bytes keep the stored name independent of the source file's encoding.
  const std::string grid = "\x83\x4F\x83\x8A\x83\x62\x83\x68";  // グリッド
  std::vector<Dsp> dsp = {
      {"2540A", 254000, {}},
      {"2540B", 254000, {{127000, 127000}}},
      {"2540D", 254000, {{63500, 127000}, {127000, 63500}, {127000, 127000}, {127000, 190500}, {190500, 127000}}},
      {"2540C", 254000, {{101600, 101600}, {152400, 101600}, {101600, 152400}, {152400, 152400}}},
      {"2540E", 254000, {{95250, 127000}, {127000, 95250}, {127000, 127000}, {158750, 127000}, {127000, 158750}}},
      {"1000", 100000, {}},
      {"500", 50000, {}},
      {"100", 10000, {}},
      {grid + "\x82\x58", 254000, {{127000, 127000}}},
  };
  // Seven more entries bring the nine above to 16.
  for (int n = 10; n <= 16; ++n) dsp.push_back({grid + std::to_string(n), 254000, {{127000, 127000}}});
  for (int n = 0; n < 16; ++n) {
    size_t o = 438 + 90 * n;
    i32(o, dsp[n].pitch);
    i32(o + 4, dsp[n].pitch);
    i16(o + 8, 1);
    // Sub-points start at byte 10 with 8 bytes each, which leaves room for eight before the name
    // at 74; unused ones stay zero.
    for (size_t s = 0; s < dsp[n].sub.size(); ++s) {
      i32(o + 10 + 8 * s, dsp[n].sub[s].first);
      i32(o + 14 + 8 * s, dsp[n].sub[s].second);
    }
    // Copies no terminator; the zero fill supplies it.
    std::memcpy(&b[o + 74], dsp[n].name.data(), dsp[n].name.size());
  }
  return b;
}

TEST(GridObject, CreationValuesAreByteExact) {
  GrdObject obj;
  // A filler other than zero exposes bytes that the initialiser leaves unwritten.
  std::memset(&obj, 0xCD, sizeof obj);
  GRD_InitObject(&obj);
  std::vector<uint8_t> want = ExpectedCreationImage();
  const auto* got = reinterpret_cast<const uint8_t*>(&obj);
  // Stops at the first difference, whose index can be looked up in the offsets above.
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;
}

// Initialises obj_ before each test, so damage done in one does not reach the next.
class Grid : public ::testing::Test {
 protected:
  void SetUp() override { GRD_InitObject(&obj_); }
  GrdObject obj_;
};

TEST_F(Grid, FreshDesignWorksInGroupAWithGrid0) {
  EXPECT_EQ(GRD_GetCurrentGridGroupChar(&obj_), 'A');
  EXPECT_EQ(GRD_GetCurrentCrrInpGridNo(&obj_), 0);
  EXPECT_EQ(GRD_GetCurrentInpGridNo(&obj_), 0);
  EXPECT_EQ(GRD_GetCurrentInpPitch(&obj_).x, 254000);
  EXPECT_EQ(GRD_GetCurrentDspGridNo(&obj_), 0);
  EXPECT_STREQ(GRD_GetCurrentDspGridName(&obj_), "2540A");
  EXPECT_EQ(GRD_GetCurrentDspAutoSub(&obj_), 0);
}

TEST_F(Grid, GroupsFollowTheirActiveSlots) {
  ASSERT_EQ(GRD_SetCurrentGridGroupNo(&obj_, 3), 1);  // D: slot 4 holds input grid 4
  EXPECT_EQ(GRD_GetCurrentGridGroupChar(&obj_), 'D');
  EXPECT_EQ(GRD_GetCurrentInpGridNo(&obj_), 4);
  EXPECT_EQ(GRD_GetCurrentInpPitch(&obj_).y, 31750);
  EXPECT_STREQ(GRD_GetCurrentDspGridName(&obj_), "2540E");
  FmtXY sub[8];
  ASSERT_EQ(GRD_GetCurrentDspSubPoints(&obj_, sub), 5);
  EXPECT_EQ(sub[4].x, 127000);
  EXPECT_EQ(sub[4].y, 158750);
  obj_.dsp[4].style = 11;
  EXPECT_EQ(GRD_GetCurrentDspAutoSub(&obj_), 1);
  // Groups run from 0 to 7; a refused number leaves the current one in place.
  EXPECT_EQ(GRD_SetCurrentGridGroupNo(&obj_, 8), 0);
  EXPECT_EQ(GRD_GetCurrentGridGroupNo(&obj_), 3);
}

TEST_F(Grid, OriginsAndLogicalPoints) {
  // Setting an origin returns the one it replaces.
  FmtXY old = GRD_SetGenten(&obj_, 0, 1000, 2000);
  EXPECT_EQ(old.x, 0);
  old = GRD_SetGenten(&obj_, 0, 1500, -500);
  EXPECT_EQ(old.x, 1000);
  EXPECT_EQ(old.y, 2000);
  GRD_SetGenten(&obj_, 3, 7, 8);
  // Group 0 now takes group 3's origin as its absolute one, while its own stays (1500, -500).
  obj_.groups[0].absGroup = 3;
  EXPECT_EQ(GRD_GetCurrentAbsGenten(&obj_).x, 7);
  EXPECT_EQ(GRD_GetCurrentGenten(&obj_).y, -500);
  // Logical is the point minus the current origin: 2000 - 1500 and 0 - (-500).
  FmtXY l = GRD_Conv2LogicalPoint(&obj_, 2000, 0);
  EXPECT_EQ(l.x, 500);
  EXPECT_EQ(l.y, 500);
  FmtXY a = GRD_Conv2AbsolutePoint(&obj_, 500, 500);
  EXPECT_EQ(a.x, 2000);
  EXPECT_EQ(a.y, 0);
  int32_t box[4];
  GRD_Conv2LogicalRect(&obj_, box, 0, 0, 1500, -500);
  EXPECT_EQ(box[0], -1500);
  EXPECT_EQ(box[1], 500);
  EXPECT_EQ(box[2], 0);
  EXPECT_EQ(box[3], 0);
}

// The lattice is measured from the origin: 180000 - 50000 is 0.51 of a pitch, so the result is
// 50000 + 254000. In the last row 8455 pitches make 2147570000, past the 32-bit limit, so 8454 are
// used.
TEST_F(Grid, RoundInGridAnchorsAtTheOrigin) {
  struct Case {
    int32_t ox, pitch, x, want;
  } cases[] = {
      {50000, 254000, 180000, 304000},  // 130000 / 254000 is above one half
      {50000, 254000, 177000, 304000},  // exactly one half rounds away from zero
      {50000, 254000, 176000, 50000},
      {0, 254000, -127000, -254000},   // negative halves away from zero too
      {0, 254000, -126999, 0},
      {0, 254000, 2147483000, 2147316000},  // the nearest lattice point lies beyond the range
  };
  for (const Case& c : cases) {
    GRD_SetGenten(&obj_, 0, c.ox, 0);
    obj_.inp[0].pitchX = obj_.inp[0].pitchY = c.pitch;
    FmtXY r = GRD_RoundInGrid(&obj_, c.x, 0);
    EXPECT_EQ(r.x, c.want) << c.x;
    EXPECT_EQ(r.y, 0);
  }
}

TEST_F(Grid, BrokenValuesFromADesignNeverDivideOrIndexOut) {
  obj_.inp[0].pitchX = 0;  // a pitch of 0 leaves its axis as it is
  obj_.inp[0].pitchY = -5;
  FmtXY r = GRD_RoundInGrid(&obj_, 123, 456);
  EXPECT_EQ(r.x, 123);
  EXPECT_EQ(r.y, 456);

  // A fresh object for each kind of damage keeps the effects apart.
  GRD_InitObject(&obj_);
  obj_.groups[0].slots[0] = 16;  // active slot names no input grid
  EXPECT_EQ(GRD_GetCurrentInpGridNo(&obj_), -1);
  EXPECT_EQ(GRD_GetCurrentDspGridNo(&obj_), -1);
  EXPECT_EQ(GRD_GetCurrentInpPitch(&obj_).x, 0);
  EXPECT_EQ(GRD_RoundInGrid(&obj_, 123, 456).x, 123);

  GRD_InitObject(&obj_);
  obj_.inp[0].dspGrid = -3;
  EXPECT_EQ(GRD_GetCurrentDspGridName(&obj_), nullptr);
  EXPECT_EQ(GRD_GetCurrentDspSubPoints(&obj_, nullptr), -1);

  GRD_InitObject(&obj_);
  obj_.currentGroup = 12;
  // Has no effect until currentGroup becomes 1 below; slots run from 0 to 4.
  obj_.groups[1].activeSlot = 7;
  EXPECT_EQ(GRD_GetCurrentGridGroupChar(&obj_), '@');
  EXPECT_EQ(GRD_GetCurrentCrrInpGridNo(&obj_), -1);
  EXPECT_EQ(GRD_GetCurrentGenten(&obj_).x, 0);
  obj_.currentGroup = 1;
  EXPECT_EQ(GRD_GetCurrentInpGridNo(&obj_), -1);
  EXPECT_EQ(GRD_GetInpGridGroup(&obj_, 8), nullptr);
  EXPECT_EQ(GRD_GetInpGrid(&obj_, 16), nullptr);
  EXPECT_EQ(GRD_GetDspGrid(&obj_, -1), nullptr);
}

TEST_F(Grid, NamesAreKeptTerminated) {
  // Sixteen letters fill the name and leave no terminator, so strlen needs the last byte set to
  // zero first, which leaves 15.
  std::memset(obj_.dsp[0].name, 'N', sizeof obj_.dsp[0].name);
  GRD_TerminateNames(&obj_);
  EXPECT_EQ(std::strlen(GRD_GetCurrentDspGridName(&obj_)), 15u);
}

TEST(GridFallbacks, WithoutAnObject) {
  EXPECT_EQ(GRD_GetCurrentGridGroupNo(nullptr), -1);
  EXPECT_EQ(GRD_SetCurrentGridGroupNo(nullptr, 1), 0);
  EXPECT_EQ(GRD_GetInpGridGroup(nullptr, 0), nullptr);
  EXPECT_EQ(GRD_GetInpGrid(nullptr, 0), nullptr);
  EXPECT_EQ(GRD_GetDspGrid(nullptr, 0), nullptr);
  EXPECT_EQ(GRD_GetCurrentGridGroupChar(nullptr), '@');
  EXPECT_EQ(GRD_GetCurrentCrrInpGridNo(nullptr), -1);
  EXPECT_EQ(GRD_GetCurrentInpGridNo(nullptr), -1);
  EXPECT_EQ(GRD_GetCurrentDspGridNo(nullptr), -1);
  EXPECT_EQ(GRD_GetCurrentDspGridName(nullptr), nullptr);
  EXPECT_EQ(GRD_GetCurrentDspSubPoints(nullptr, nullptr), -1);
  EXPECT_EQ(GRD_GetCurrentDspAutoSub(nullptr), 0);
  // The ones show that the rectangle is cleared.
  int32_t box[4] = {1, 1, 1, 1};
  GRD_Conv2LogicalRect(nullptr, box, 5, 6, 7, 8);
  for (int32_t v : box) EXPECT_EQ(v, 0);
  // Without an object even the conversions and the rounding give (0, 0), not the point passed in.
  const FmtXY points[] = {GRD_GetGenten(nullptr, 0),
                          GRD_SetGenten(nullptr, 0, 9, 9),
                          GRD_GetCurrentGenten(nullptr),
                          GRD_GetCurrentAbsGenten(nullptr),
                          GRD_GetCurrentInpPitch(nullptr),
                          GRD_GetCurrentDspPitch(nullptr),
                          GRD_Conv2LogicalPoint(nullptr, 5, 6),
                          GRD_Conv2AbsolutePoint(nullptr, 5, 6),
                          GRD_RoundInGrid(nullptr, 5, 6)};
  for (const FmtXY& p : points) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
}

// Setters and getters take no grid object, so the limits live outside it and outlast the test.
TEST(GridLimits, AreStoredForTheDrawing) {
  SetDspMainGrdLimit(2.0);
  SetDspSubGrdLimit(3.0);
  EXPECT_EQ(GRD_GetDspMainGrdLimit(), 2.0);
  EXPECT_EQ(GRD_GetDspSubGrdLimit(), 3.0);
}

}  // namespace
