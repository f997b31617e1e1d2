// Table edits carried to the other members: what one member's table editor
// changed, reported by TzcTableChanges and applied by another member, gives
// that member the same tables (each designer's own bytes kept), and updates
// that do not fit its tables change nothing.
#include <cstring>
#include <functional>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/table_changes.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/table_page_find.h"
#include "core/display/draw_tools.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"
#include "tests/core/concurrent/apply/apply_fixture.h"

namespace {

using apply_test::Update;
using apply_test::Values;

// Runs both members of an exchange in one design. ReportsOf snapshots the table pages, lets an
// edit run, collects what TzcTableChanges reports and puts the old bytes back, so the same design
// can then play the receiver. Apply turns each report into an update and sends it through the
// fixture, after which the tests compare page bytes, table notices and message boxes. The last two
// tests skip the editor and send hand-written updates, one for misfits and one for the hold on the
// tables.
constexpr uint32_t kLine = 0x2080, kSizes = 0x2040, kRules = 0x20B0, kSystem = 0x2000;

struct ApplyTableBytes : apply_test::ApplyFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    ApplyFixture::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    // Has to sit between SYS_ModuleInit, which the system table needs, and TRL_ModuleInit, so that
    // the limit is in place when the rule table is set up.
    DDM_Open_SystemTable(ctx)->maxRule = 100;  // a rule table longer than a packet
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TLL_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TRL_ModuleInit(ctx, 0), 1);
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ASSERT_NE(env, nullptr);
    if (!SYS_GetPalette(env->paletteToken)) env->paletteToken = SYS_CreatePalette(ctx);
    // Drops whatever the setup itself reported, so the first ReportsOf returns its own edit's
    // reports only.
    TZMC_TestTakeReports();
  }
  unsigned char* Data(uint32_t code) { return static_cast<unsigned char*>(DDM_FindTablePage(ctx, code)); }
  // pageSize counts the page header too; offsets in these tests start after it, at the first data
  // byte.
  uint32_t Size(uint32_t code) { return DAM_GetPageHeader(Data(code))->pageSize - kDataPHBytes; }
  std::vector<unsigned char> Bytes(uint32_t code) { return {Data(code), Data(code) + Size(code)}; }
  // Writes as many bytes as the vector holds without checking the page, so pass only a vector
  // taken from Bytes of the same table.
  void Put(uint32_t code, const std::vector<unsigned char>& bytes) { std::memcpy(Data(code), bytes.data(), bytes.size()); }
  // The reports of what 'edit' changes, the tables put back as they were.
  std::vector<TzmcReport> ReportsOf(const std::function<void()>& edit) {
    // Only these four tables are put back. An edit that also changes something else, such as the
    // display palette, leaves that changed, and the test must undo it.
    const std::vector<unsigned char> line = Bytes(kLine), sizes = Bytes(kSizes), rules = Bytes(kRules),
                                     system = Bytes(kSystem);
    const TzcTableChanges before(ctx);
    edit();
    // Must run before the Put calls: once the old bytes are back there is no difference left to
    // report.
    EXPECT_GE(before.Report(client, ctx), 0);
    Put(kLine, line);
    Put(kSizes, sizes);
    Put(kRules, rules);
    Put(kSystem, system);
    return TZMC_TestTakeReports();
  }
  using apply_test::ApplyFixture::Apply;
  // elementNo carries the table code. The values after it start with the offset in the page data
  // and the sender's table size, the same order the hand-written updates below use.
  void Apply(const TzmcReport& r) {
    apply_test::ApplyFixture::Apply(Update(r.operation, r.dataCode, r.subMode, int16_t(r.levelOrMode),
                                           {r.elementNo, r.values[0], r.values[1], r.values[2]}, r.payload.data(),
                                           int32_t(r.payload.size())));
  }
  // The table notices posted, taken.
  std::vector<uintptr_t> TakeTableNotices() {
    std::vector<uintptr_t> out;
    for (const TzcNotice& n : notices)
      if (n.message == kTzcMsgTablesNotice) out.push_back(n.wparam);
    // Notices of other kinds are dropped here too, so each call starts from an empty list.
    notices.clear();
    return out;
  }
};

// The line row case changes byte 12 + 72 * 3 + 34 = 262. Offsets 40 and 9000 give two reports,
// while 100 and 110 are near enough to share one.
TEST_F(ApplyTableBytes, WhatOneEditorChangedReachesTheSameTablesOfAnother) {
  struct Case {
    const char* what;
    uint32_t code;
    std::vector<std::pair<uint32_t, uint8_t>> bytes;  // offset in the page data, new value
    size_t reports;
  } cases[] = {
      {"a line row's colour", kLine, {{12 + 72 * 3 + 34, 9}}, 1},
      {"two rows far apart: one report each", kRules, {{40, 1}, {9000, 2}}, 2},
      {"bytes close together go as one", kSizes, {{100, 7}, {110, 7}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> want = Bytes(c.code);
    for (auto [at, v] : c.bytes) want[at] = v;
    const std::vector<TzmcReport> reports = ReportsOf([&] { Put(c.code, want); });
    ASSERT_EQ(reports.size(), c.reports);
    // Proves that ReportsOf restored the table; otherwise the comparison after Apply would hold
    // even if the updates did nothing.
    ASSERT_NE(Bytes(c.code), want);
    for (const TzmcReport& r : reports) {
      EXPECT_EQ(r.dataCode, kTzcTableBytesCode);
      EXPECT_EQ(r.elementNo, int32_t(c.code));
      Apply(r);
    }
    EXPECT_EQ(Bytes(c.code), want);
    // One notice is expected for each applied report, not for each table, so the rule table case
    // yields its code twice.
    EXPECT_EQ(TakeTableNotices(), std::vector<uintptr_t>(c.reports, c.code));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::pair<std::string, std::string>>{}));
  }
}

// The receiver has row 2 active and the sender picks row 7. The colour at 12 + 72 * 5 + 34 = 406
// must arrive while the receiver's row 2 stays.
TEST_F(ApplyTableBytes, EachDesignersActiveLineRowStaysHis) {
  void* lines = DDM_Open_LineLineTable(ctx);
  ASSERT_EQ(tLL_SetActiveLTblNo(lines, 2), 1);
  std::vector<unsigned char> theirs = Bytes(kLine);
  theirs[12 + 72 * 5 + 34] = 4;  // a colour
  // The other designer chose another active row and a colour.
  const std::vector<TzmcReport> reports = ReportsOf([&] {
    Put(kLine, theirs);
    tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 7);
  });
  ASSERT_EQ(reports.size(), 1u) << "the active row is not reported";
  // A report that covers the active row (one from a member that sends the
  // head with it) leaves it too.
  std::vector<unsigned char> head(theirs.begin(), theirs.begin() + 40);
  // Writes 7 as a little-endian 32-bit number at offset 12, so the 40 bytes sent from offset 0
  // carry the other designer's row. They end well before 406 and cannot supply the colour checked
  // below.
  std::memcpy(head.data() + 12, "\x07\0\0\0", 4);
  for (const TzmcReport& r : reports) Apply(r);
  Apply(Update(kTzmcUpdate, kTzcTableBytesCode, 0, 0, {int32_t(kLine), 0, int32_t(Size(kLine))}, head.data(), 40));
  EXPECT_EQ(TLL_GetActiveLTblNo(DDM_Open_LineLineTable(ctx)), 2);
  EXPECT_EQ(Data(kLine)[12 + 72 * 5 + 34], 4);
}

TEST_F(ApplyTableBytes, APaletteColourReachesTheDisplayPalette) {
  const uint32_t rgb = 0x123456;
  const std::vector<TzmcReport> reports =
      ReportsOf([&] { ASSERT_EQ(DDM_SetRealRGB(ctx, 0x01000000u | 40, rgb, 40), 1); });
  ASSERT_EQ(reports.size(), 1u);
  // ReportsOf restored the system table but not the display palette, which still shows the new
  // colour. Without this reset the check after Apply would pass with no update applied.
  DDM_SetRealRGB(ctx, 0x01000000u | 40, 0, 40);  // the display palette as it was
  ASSERT_NE(DDM_GetRealRGB(ctx, 0x01000000u | 40), rgb);
  Apply(reports[0]);
  EXPECT_EQ(DDM_GetRealRGB(ctx, 0x01000000u | 40), rgb);
  EXPECT_EQ(DDM_Open_SystemTable(ctx)->palette[40].colour, rgb);
}

TEST_F(ApplyTableBytes, AChangeLongerThanAPacketGoesInWholePieces) {
  std::vector<unsigned char> want = Bytes(kRules);
  ASSERT_GT(want.size(), 130000u);
  // Neighbouring bytes differ (1, 8, 15 and so on, modulo 256), so a piece written a few bytes off
  // its place would show in the final comparison.
  for (size_t i = 0; i < 130000; ++i) want[i] = static_cast<unsigned char>(i * 7 + 1);
  const std::vector<TzmcReport> reports = ReportsOf([&] { Put(kRules, want); });
  ASSERT_EQ(reports.size(), 3u);
  // A payload shares the packet body with the update head, so the head's bytes come off the limit.
  for (const TzmcReport& r : reports) EXPECT_LE(r.payload.size(), kTzmMaxBody - kTzmUpdateHeadBytes);
  for (const TzmcReport& r : reports) Apply(r);
  EXPECT_EQ(Bytes(kRules), want);
}

// Each case sends table code, offset and the sender's table size with four bytes of 0xEE. In the
// case past the end, offset size - 2 plus 4 bytes runs two bytes over; the size case claims one
// 72-byte row too many.
TEST_F(ApplyTableBytes, UpdatesThatDoNotFitTheTablesChangeNothing) {
  const std::vector<unsigned char> four(4, 0xEE);
  const auto size = [&](uint32_t code) { return int32_t(Size(code)); };
  struct Case {
    const char* what;
    Values v;
    int32_t bytes;
  } cases[] = {
      {"a table nobody carries", {0x2030, 0, 4096}, 4},
      {"a table this design does not have", {0x2090, 0, 4096}, 4},
      {"a table of another size", {int32_t(kLine), 0, size(kLine) + 72}, 4},
      {"past the table's end", {int32_t(kLine), size(kLine) - 2, size(kLine)}, 4},
      {"a negative offset", {int32_t(kLine), -4, size(kLine)}, 4},
      {"system table bytes outside the palette", {int32_t(kSystem), 0, size(kSystem)}, 4},
  };
  const std::vector<unsigned char> line = Bytes(kLine), system = Bytes(kSystem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apply(Update(kTzmcUpdate, kTzcTableBytesCode, 0, 0, c.v, four.data(), c.bytes));
    EXPECT_EQ(Bytes(kLine), line);
    EXPECT_EQ(Bytes(kSystem), system);
    // A refused update must not announce a table change either.
    EXPECT_TRUE(TakeTableNotices().empty());
  }
}

// The steps build on each other. The result is a flag, not a count: it stays 1 with members 2 and
// 3 both editing, and falls to 0 only when the second of them releases.
TEST_F(ApplyTableBytes, TheTablesAreHeldWhileAnyOtherMembersEditorIsOpen) {
  struct Step {
    int operation;
    int16_t permit;
    int held;
  } steps[] = {
      {kTzmcLock, client->permitNo.load(), 0},  // this member's own lock back: the manager's grant
      {kTzmcUnlock, client->permitNo.load(), 0},
      {kTzmcLock, 2, 1},    // member 2 opens a table editor
      {kTzmcLock, 3, 1},    // and member 3
      {kTzmcUnlock, 2, 1},  // member 2 closes; 3 still edits
      {kTzmcUnlock, 3, 0},
      {kTzmcUnlock, 3, 0},  // a second release (the manager's for a lost member) is harmless
  };
  for (const Step& s : steps) {
    // The first value is the hold key instead of a table code and there is no payload; the permit
    // number tells whose lock it is.
    Apply(Update(s.operation, kTzcTableBytesCode, 0, 0, {kTzcTablesHoldKey}, nullptr, 0, s.permit));
    EXPECT_EQ(TZMC_TablesHeldByOther(), s.held) << s.operation << " by " << s.permit;
  }
  Apply(Update(kTzmcLock, kTzcTableBytesCode, 0, 0, {kTzcTablesHoldKey}, nullptr, 0, 4));
  // Member 4 sends no unlock here, so clearing must release its hold by itself.
  TZMC_ClearForeignHolds(client);  // the link to the others ended
  EXPECT_EQ(TZMC_TablesHeldByOther(), 0);
}

}  // namespace
