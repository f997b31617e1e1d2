// The Gerber input's D-code mapping: the entries of the use table that
// selections and counted elements leave.
#include "editor/plot/gb_in_dcodes.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/plot/gb_in_interp.h"
#include "tests/editor/plot/gb_in_fixture.h"

namespace {

using gbin_test::GbInFixture;

// Drives the input's single steps (begin a file, select a D-code, make a line or a via) without
// parsing text, and compares the resulting use table with expected rows. The steps share the run
// state and the table. Entries() flushes the pending counts before it copies the rows, so it comes
// after the last step. In the expected rows kind 1 is a line entry and kind 2 a via entry.
struct Entry {
  int32_t number;
  int16_t dcode;
  int32_t count;
  int16_t kind;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Entry& e) {
  return o << "{#" << e.number << " D" << e.dcode << " x" << e.count << " k" << e.kind << "}";
}

struct GbInDcodes : GbInFixture {
  GbInDcodeUse use;
  GbInEob eob{};
  void SetUp() override {
    GbInFixture::SetUp();
    File("d.gbr", "");
    run.out.gbFileIndex = 0;
    // Index 0 is the set File() has just registered; its content is empty because the tests call
    // the steps themselves.
    ASSERT_EQ(GbInFileBegin(run, &p, &use, &eob), 1);
  }
  std::vector<Entry> Entries() {
    GbInFlushCounts(run, &p, &use);
    std::vector<Entry> out;
    for (int32_t i = 0; i <= use.last; ++i)
      out.push_back({use.entries[i].number, use.entries[i].dcode, use.entries[i].count, use.entries[i].kind});
    return out;
  }
  void Line() { GbInMakeLine(run, &p, &use, {0, 0}, {1000, 0}, 1); }
  void Flash() { GbInMakeVia(run, &p, &use, {0, 0}, 1); }
};

TEST_F(GbInDcodes, TheSameDcodeTwiceAddsNothing) {
  GbInSelectDcode(run, &p, &use, 10);
  Line();
  GbInSelectDcode(run, &p, &use, 10);
  Line();
  EXPECT_EQ(Entries(), (std::vector<Entry>{{1, 10, 2, 1}, {0, 10, 0, 2}}));
}

// The via entry is shared as well, so D12 leaves no row of its own.
TEST_F(GbInDcodes, TwoDcodesOfOneLineRowShareTheFirstOnesEntry) {
  p.apertureTbl->rows[4].number = 1;  // D12 now names line row 1's aperture too
  GbInSelectDcode(run, &p, &use, 10);
  Line();
  GbInSelectDcode(run, &p, &use, 12);
  Line();
  EXPECT_EQ(Entries(), (std::vector<Entry>{{1, 10, 2, 1}, {0, 10, 0, 2}}));
}

TEST_F(GbInDcodes, LinesAndFlashesOfOneDcodeGiveOneEntryOfEachKind) {
  p.viaTbl->rows[1].aptNo[1] = 1;  // via 7 takes D10's aperture
  GbInSelectDcode(run, &p, &use, 10);
  Line();
  Flash();
  Flash();
  EXPECT_EQ(Entries(), (std::vector<Entry>{{1, 10, 1, 1}, {7, 10, 2, 2}}));
}

// D20's aperture belongs to no line row, so its line entry keeps number 0 and count 0.
TEST_F(GbInDcodes, ViaOmitMakesNoViaEntry) {
  p.cur.viaOmit = 1;
  GbInSelectDcode(run, &p, &use, 20);
  Flash();
  EXPECT_EQ(Entries(), (std::vector<Entry>{{0, 20, 0, 1}}));
}

// Aperture 9999 of D12 is in no line row, so the three draws count under the default line, and the
// entry shows that line's D11, not D12.
TEST_F(GbInDcodes, AnUnregisteredDcodeCountsUnderTheDefaultLine) {
  const int32_t def = GbInDefaultLine();
  tolva::test::SetLineAperture(ctx, def, 2);  // the default line's aperture carries D11
  GbInSelectDcode(run, &p, &use, 12);
  Line();
  Line();
  Line();
  GbInSelectDcode(run, &p, &use, 10);
  const std::vector<Entry> e = Entries();
  ASSERT_GE(e.size(), 1u);
  EXPECT_EQ(e[0], (Entry{def, 11, 3, 1}));
}

}  // namespace
