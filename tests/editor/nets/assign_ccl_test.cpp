// The renumbering on a design: the side test's rows, renaming in sweep
// order, names already carried, "#" marks of the other side's parts,
// undecidable parts, names too long for an assign, the prefix table's limit,
// the log it writes and the dialog's rules.
#include "editor/nets/assign_ccl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file_internal.h"
#include "editor/nets/assign_log.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/nets/assign_ccl_board.h"
#include "tests/support/test_env.h"

namespace {

using ccl_board::kMm;
using ccl_board::PinPlan;

// Levels 1 and 2 a swap pair on layers 1 and 2; level 3 without a layer.
// Pads: via 5 on level 1, via 6 on 1 and 2, via 2000 on level 2.
struct FakePads : CclPadLookup {
  std::map<int32_t, std::vector<int16_t>> pads{{5, {1}}, {6, {1, 2}}, {2000, {2}}};
  bool Pad(int32_t v, int16_t level) const override {
    auto it = pads.find(v);
    return it != pads.end() && std::find(it->second.begin(), it->second.end(), level) != it->second.end();
  }
  int16_t Layer(int16_t level) const override { return level == 1 || level == 2 ? level : 0; }
  int16_t Swap(int16_t level) const override { return level == 1 ? 2 : level == 2 ? 1 : level; }
};

QNFigRec Pin(int32_t via, bool mirrored = false, int16_t pinNo = 1) {
  QNFigRec r{};
  r.tableNo = via;
  r.pinNo = pinNo;
  r.status = mirrored ? uint32_t(kFigMirrored) : 0u;
  return r;
}

TEST(AssignCclSide, ThePinsDecideTheSideRowByRow) {
  const FakePads pads;
  struct Case {
    const char* what;
    std::vector<QNFigRec> pins;
    int16_t L, O;
    int dip;
    CclSide want;
  } cases[] = {
      {"no level", {Pin(5)}, 0, 2, 1, kCclOtherSide},
      {"no pins", {}, 1, 2, 0, kCclUndecidable},
      {"a pad on this side only", {Pin(5)}, 1, 2, 0, kCclOnSide},
      {"a pad on the other side only", {Pin(5)}, 2, 1, 0, kCclOtherSide},
      {"through both sides, DIP off", {Pin(6)}, 1, 2, 0, kCclOtherSide},
      {"through both sides, DIP on", {Pin(6)}, 1, 2, 1, kCclOnSide},
      {"through, then a single-sided pin", {Pin(6), Pin(5, false, 2)}, 1, 2, 0, kCclOnSide},
      {"DIP off without an other side", {Pin(5)}, 1, 0, 0, kCclOtherSide},
      {"DIP off, other side without a layer", {Pin(5)}, 1, 3, 0, kCclOtherSide},
      {"mirrored pin: its pad on the swap level", {Pin(5, true)}, 2, 1, 0, kCclOnSide},
      {"mirrored pin seen from its own level", {Pin(5, true)}, 1, 2, 0, kCclOtherSide},
      {"via row of 1024 or more ignores the mirror", {Pin(2000, true)}, 2, 1, 0, kCclOnSide},
      {"deleted and unnumbered pins are passed over", {Pin(6), Pin(6)}, 1, 2, 0, kCclOtherSide},
  };
  cases[12].pins[0].status |= kFigDeleted;
  cases[12].pins[1].pinNo = -1;
  cases[12].pins.push_back(Pin(2000, false, 3));
  for (const Case& c : cases)
    EXPECT_EQ(CclPartOnSide(c.pins.data(), int32_t(c.pins.size()), c.L, c.O, c.dip, pads), c.want) << c.what;
}

TEST(AssignCclRules, TheDialogsChecksAndFieldsFollowTheirLimits) {
  CclSettings s;
  EXPECT_STREQ(CclRunError(s), "対象レベルが選択されていません");
  s.levelA = 1;
  EXPECT_STREQ(CclRunError(s), "片面のみ処理する場合は、ＤＩＰもオンにしてください");
  s.dipA = 1;
  EXPECT_EQ(CclRunError(s), nullptr);
  s.dipA = 0, s.levelB = 2;
  EXPECT_EQ(CclRunError(s), nullptr);
  EXPECT_EQ(CclCellFromMm(2.54), 254000);
  EXPECT_EQ(CclCellFromMm(0.0001), 10);
  EXPECT_EQ(CclCellFromMm(30000.0), INT32_MAX);  // 3e9 units: kept in range
  CclPrefixEntry e{};
  std::strcpy(e.prefix, "R");
  e.selected = 1;
  EXPECT_EQ(CclPrefixLine(e), std::string(15, ' ') + "R" + std::string(8, ' ') + "ON");
}

struct CclDesign : ::testing::Test {
  TzmcReportRecorder recorder;
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  std::string logPath;
  void SetUp() override {
    store = WPS_OpenInMemory(64u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_TRUE(ccl_board::Tables(ctx));
    logPath = tolva::test::TempDir() + "ccl.ACL";
    std::ofstream(logPath, std::ios::binary).flush();  // exists: no question
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  CclSettings SideA(int direction = 1) {
    CclSettings s;
    s.levelA = 1, s.dipA = 1, s.directionA = direction;
    s.cellWA = s.cellHA = 10 * kMm;
    return s;
  }
  CclResult Run(const CclSettings& s) {
    TextLog* log = CclLog_Open(nullptr, plat::WindowsPath(logPath), 0);
    EXPECT_NE(log, nullptr);
    std::vector<CclPrefixEntry> prefixes = CclPrefixCollect(nullptr);
    const CclResult r = CclRenumberRun(ctx, s, prefixes, log);
    AclLog_Close(log);
    return r;
  }
  std::string Log() {
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return plat::FromSjis(b.str());
  }
  static uint32_t Head(DataPH* part) { return static_cast<SymbolRec*>(DAM_GetPageData(part))->head; }
};

TEST_F(CclDesign, PartsAreRenamedInTheSweepOrderOfTheDirection) {
  // R5 top left, R9 top right, R2 bottom left, each in a cell of its own.
  ccl_board::Part(ctx, 1, "R5", 2 * kMm, 35 * kMm);
  ccl_board::Part(ctx, 2, "R9", 35 * kMm, 35 * kMm);
  ccl_board::Part(ctx, 3, "R2", 2 * kMm, 2 * kMm);
  TZMC_TestTakeReports();
  CclResult r = Run(SideA(1));
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_EQ(r.changed, 3);
  EXPECT_FALSE(r.marksRemain || r.undecidable);
  EXPECT_EQ(Log(), "R5,R1\r\nR9,R2\r\nR2,R3\r\n");
  // Each renamed part is reported as it is stored; the members' redraw
  // request that closes the run is the command's.
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  for (const TzmcReport& rep : reports) EXPECT_NE(rep.dataCode, 0u);
  // Direction 5: down the left column first. The top left part already
  // carries R1: it keeps it, uses the number and is not logged.
  r = Run(SideA(5));
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"R1", "R3", "R2"}));
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(Log(), "R3,R2\r\nR2,R3\r\n");
  EXPECT_EQ(CclReportText(r), "更新個数 = 2");
}

TEST_F(CclDesign, AnOtherSidePartThatWouldCollideIsMarkedAndReported) {
  ccl_board::Part(ctx, 1, "R7", 2 * kMm, 35 * kMm);
  ccl_board::Part(ctx, 2, "R3", 35 * kMm, 35 * kMm);
  // Side B: trailing blanks are not part of the name compared, and a part
  // that is not marked keeps its bytes.
  ccl_board::Part(ctx, 3, "R3  ", 2 * kMm, 2 * kMm, PinPlan{ccl_board::kBottomRow});
  ccl_board::Part(ctx, 4, "R9", 2 * kMm, 20 * kMm);
  ccl_board::Part(ctx, 5, "R8 ", 20 * kMm, 2 * kMm, PinPlan{ccl_board::kBottomRow});
  const CclResult r = Run(SideA(1));
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"R1", "R2", "R3#", "R3", "R8 "}));
  EXPECT_TRUE(r.marksRemain);
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(Log(), "R7,R1\r\nR3,R2\r\n#対象レベルの部品と重複します R3#  \r\nR9,R3\r\n");
  EXPECT_EQ(CclReportText(r),
            "更新個数 = 3\n　アサイン重複部品がありましたのでログファイルを確認してください\n （アサイン末尾に[＃]がついています）");
}

TEST_F(CclDesign, SideBGoesOnFromSideAsCountersAndDropsTheMarkItRenames) {
  ccl_board::Part(ctx, 1, "R7", 2 * kMm, 35 * kMm);
  ccl_board::Part(ctx, 2, "R3", 35 * kMm, 35 * kMm);
  DataPH* b = ccl_board::Part(ctx, 3, "R3", 2 * kMm, 2 * kMm, PinPlan{ccl_board::kBottomRow});
  ccl_board::Part(ctx, 4, "R9", 2 * kMm, 20 * kMm);
  ccl_board::Part(ctx, 5, "R8", 20 * kMm, 20 * kMm, PinPlan{ccl_board::kThroughRow});  // both sides, DIP off
  CclSettings s = SideA(1);
  s.dipA = 0, s.levelB = 2, s.cellWB = s.cellHB = 10 * kMm;
  const CclResult r = Run(s);
  // Side B goes on at R4 and renames the part marked R3# on side A; the
  // through-hole part lies on neither side with both DIP switches off.
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"R1", "R2", "R4", "R3", "R8"}));
  EXPECT_EQ(r.changed, 4);
  EXPECT_FALSE(r.marksRemain);
  EXPECT_EQ(Log(), "R7,R1\r\nR3,R2\r\n#対象レベルの部品と重複します R3#  \r\nR9,R3\r\nR3#,R4\r\n");
  EXPECT_EQ(Head(b) & kPdpCclProcessed, 0u);
  EXPECT_EQ(CclReportText(r), "更新個数 = 4");
}

TEST_F(CclDesign, APartWithoutNamedPinsIsUndecidableOnEachSideAndKeepsItsName) {
  ccl_board::Part(ctx, 1, "R4", 2 * kMm, 2 * kMm, PinPlan{ccl_board::kTopRow, false, false});
  ccl_board::Part(ctx, 2, "R8", 20 * kMm, 2 * kMm, PinPlan{}, 0);  // no pins at all
  ccl_board::Part(ctx, 3, "R6", 2 * kMm, 20 * kMm);
  CclSettings s = SideA(1);
  s.levelB = 2, s.cellWB = s.cellHB = 10 * kMm;
  const CclResult r = Run(s);
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"R4", "R8", "R1"}));
  EXPECT_TRUE(r.undecidable);
  // Side A: both undecidable; side B: the part without pins again (the other
  // lies on side A by its pads and has no pin to place it).
  EXPECT_EQ(Log(), "#配置レベルを認識できません R4\r\n#配置レベルを認識できません R8\r\nR6,R1\r\n"
                   "#配置レベルを認識できません R8\r\n");
  EXPECT_EQ(CclReportText(r),
            "更新個数 = 1\n　配置レベルを認識できない部品がありましたので、ログファイルを確認してください");
}

TEST_F(CclDesign, NamesOverSeventeenCharactersAreRefusedAndCounted) {
  ccl_board::Part(ctx, 1, "ABCDEFGHIJKLMNOP1", 2 * kMm, 35 * kMm);   // 16 letters: the new name fits
  ccl_board::Part(ctx, 2, "ABCDEFGHIJKLMNOP2", 35 * kMm, 35 * kMm);  // ...and then no longer
  CclSettings s = SideA(1);
  s.startNo = 9;
  const CclResult r = Run(s);
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"ABCDEFGHIJKLMNOP9", "ABCDEFGHIJKLMNOP2"}));
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(r.refused, 1);
  EXPECT_NE(Log().find("#アサインが１７文字を超えるため変更できません ABCDEFGHIJKLMNOP2 ABCDEFGHIJKLMNOP10"),
            std::string::npos);
  EXPECT_NE(CclReportText(r).find("変更できなかった部品 = 1"), std::string::npos);
}

TEST_F(CclDesign, AMarkThatWouldNotFitKeepsBothPartsNames) {
  ccl_board::Part(ctx, 1, "ABCDEFGHIJKLMNOP9", 2 * kMm, 2 * kMm, PinPlan{ccl_board::kBottomRow});  // side B
  ccl_board::Part(ctx, 2, "ABCDEFGHIJKLMNOP5", 2 * kMm, 35 * kMm);
  CclSettings s = SideA(1);
  s.startNo = 9;
  const CclResult r = Run(s);
  EXPECT_EQ(ccl_board::Assigns(), (std::vector<std::string>{"ABCDEFGHIJKLMNOP9", "ABCDEFGHIJKLMNOP5"}));
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(r.refused, 2);
}

TEST_F(CclDesign, ThePrefixTableHoldsAHundredSortedPrefixes) {
  EXPECT_TRUE(CclPrefixCollect(nullptr).empty());  // no assigned part
  ccl_board::Part(ctx, 1, "", 0, 0);
  ccl_board::Part(ctx, 2, "12", 0, 0);
  EXPECT_TRUE(CclPrefixCollect(nullptr).empty());
  for (int i = 0; i < 101; ++i) {
    const std::string name = std::string(1, char('A' + i / 26 % 26)) + char('A' + i % 26) + "1";
    ccl_board::Part(ctx, 10 + i, name.c_str(), 0, 0);
  }
  ccl_board::Part(ctx, 200, "AA7", 0, 0);  // a prefix already taken
  bool overflow = false;
  const std::vector<CclPrefixEntry> t = CclPrefixCollect(&overflow);
  EXPECT_TRUE(overflow);
  ASSERT_EQ(t.size(), 100u);
  EXPECT_STREQ(t.front().prefix, "AA");
  EXPECT_STREQ(t.back().prefix, "DV");
  EXPECT_EQ(t[5].selected, 1);
}

}  // namespace
