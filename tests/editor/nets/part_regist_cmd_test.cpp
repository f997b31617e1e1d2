// Part registration through the command thread: a box of drawing data
// written as a part file and taken off the board, with its reports; the
// limits, the empty box, a failed write and a terminate at the origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/text_record.h"
#include "editor/nets/part_regist_cmd.h"
#include "editor/shell/din_request.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

constexpr int kBox = 61, kOrigin = 62;

struct PartRegist : tolva::test::FigCommandFixture {
  void StartAndBox(FmtXY a, FmtXY b) {
    ui->MenuRaw(40115);
    Wait(DIN_REQ_BOX, kBox);
    ui->Points({{a.x, a.y}, {b.x, b.y}});
  }
  std::string Target(const char* name) { return plat::WindowsPath(tolva::test::TempDir()) + name; }
  // The holds, releases and deletions reported for the page code; *flushed: the last report was
  // a flush.
  static std::vector<int> OpsOf(uint32_t code, bool* flushed) {
    std::vector<int> ops;
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    for (const TzmcReport& r : reports)
      if (r.dataCode == code && r.operation != kTzmcUpdate) ops.push_back(r.operation);
    *flushed = !reports.empty() && reports.back().dataCode == 0 && reports.back().operation == kTzmcUpdate;
    return ops;
  }
};

TEST_F(PartRegist, ABoxOfDataIsWrittenThenDeletedAndTheBoxIsAskedAgain) {
  const int32_t via = ViaAt({1000, 1000}), line = Line(1, {0, 0}, {3000, 0});
  const int32_t outside = ViaAt({90000, 0});
  TZMC_TestTakeReports();
  MsgBoxScript::Expect("部品高さ");  // the summary: OK
  StartAndBox({-500, -500}, {5000, 2000});
  Wait(DIN_REQ_POINT, kOrigin);
  EXPECT_NE(Find(via)->status & kFigHeld, 0u);
  EXPECT_EQ(Find(outside)->status & kFigHeld, 0u);
  FileDialogScript::Answer(Target("NEWPART.chi"));
  ui->Points({{0, 0}});
  Wait(DIN_REQ_BOX, kBox);
  std::string written;
  EXPECT_TRUE(plat::os::ReadWholeFile(tolva::test::TempDir() + "NEWPART.chi", &written));
  EXPECT_FALSE(written.empty());
  EXPECT_NE(Find(via)->status & kFigDeleted, 0u);
  EXPECT_NE(Find(line)->status & kFigDeleted, 0u);
  EXPECT_EQ(Find(outside)->status & (kFigDeleted | kFigHeld), 0u);
  bool flushed = false;
  // Held, then deleted: the delete takes the place of the let-go.
  EXPECT_EQ(OpsOf(kPageCodeFigViaPage, &flushed), (std::vector<int>{kTzmcLock, kTzmcDelete}));
  EXPECT_TRUE(flushed);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartRegist, AFailedWriteKeepsTheDataHeldAndTheOriginAsked) {
  const int32_t via = ViaAt({1000, 1000});
  MsgBoxScript::Expect("部品高さ");
  StartAndBox({0, 0}, {2000, 2000});
  Wait(DIN_REQ_POINT, kOrigin);
  MsgBoxScript::AllowAll();
  FileDialogScript::Answer(Target("no-such-folder\\P.chi"));
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kOrigin);
  EXPECT_EQ(Find(via)->status & kFigDeleted, 0u);
  EXPECT_NE(Find(via)->status & kFigHeld, 0u);
  // Terminating at the origin lets the data go and returns to the box.
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Find(via)->status & (kFigDeleted | kFigHeld), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartRegist, AnEmptyBoxIsIgnoredAndACancelledSummaryLetsTheDataGo) {
  const int32_t via = ViaAt({1000, 1000});
  StartAndBox({50000, 50000}, {60000, 60000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  MsgBoxScript::Expect("部品高さ", plat::IDCANCEL);
  ui->Points({{0, 0}, {2000, 2000}});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Find(via)->status & kFigHeld, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartRegist, ThirtyTwoThousandViasAreTakenOneMoreIsRefused) {
  for (int32_t i = 0; i < kPartRegistMax; ++i) ViaAt({(i % 200) * 100, (i / 200) * 100});
  MsgBoxScript::Expect("部品高さ", plat::IDCANCEL);
  StartAndBox({-50, -50}, {20000, 20000});
  Wait(DIN_REQ_BOX, kBox);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  ViaAt({100, 100});
  MsgBoxScript::Expect("ＶＩＡデータが32000を超えたので処理を中止します");
  ui->Points({{-50, -50}, {20000, 20000}});
  Wait(DIN_REQ_BOX, kBox);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "部品登録");
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST(PartRegistHelpers, PathJoinPutsOneBackslashBetween) {
  char out[260];
  PathJoin("c:\\tolva\\parts", "R1.CHI", out);
  EXPECT_STREQ(out, "c:\\tolva\\parts\\R1.CHI");
}

}  // namespace
