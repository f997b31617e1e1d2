// The read commands through the command thread: copies at every click, the
// undo of the last one, the commit reports, the panel's rotation and
// defined-VIA choice, a fresh placement each run, the close rule, the read by
// symbol's finish, and read HD from a chosen file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/read_part_cmds.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet.h"
#include "keyin/quillet_param.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;

// Plays the user of the read commands: a menu code starts a command on the command thread, and
// clicks, keys and panel answers are fed to it one at a time. After an input the test waits for
// the request the command raises next, known by its kind and a number such as these, and looks at
// the design's pages only then. Skipping a wait would let the test read pages while the command is
// still changing them. Commits reads the reports sent in the meantime.
constexpr int kPosition = 15, kBackQ = 24, kFile = 47, kPart = 48;

struct ReadPartCmds : parts_test::PlacedParts {
  DataPH* shape = nullptr;
  QuilletParam param{};
  void SetUp() override {
    PlacedParts::SetUp();
    QuilletInitialize(nullptr, &param, nullptr);
    shape = Shape("RDS", 4 * kMm, 2 * kMm);
    PartSettings& s = PART_Settings();
    // Values a former run could have left behind, so the tests can see that a new run puts angle
    // and mirror back to 0.
    s.placeAngle = 45.0, s.placeMirror = 1, s.defViaConv = 0;  // a run starts without them
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    quillet::ClearScript();
    // Called with nulls so that no pointer to param is left behind once the fixture is gone.
    QuilletInitialize(nullptr, nullptr, nullptr);
    PlacedParts::TearDown();
  }
  // Live figure lines: the shape's outline gives four per copy.
  std::vector<QNFigRec> Lines() {
    std::vector<QNFigRec> out;
    // The records follow the page header directly, and a deleted one stays on its page with a
    // mark, so it has to be skipped here.
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i)
        if (const QNFigRec& r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i];
            !FigIsDeleted(r))
          out.push_back(r);
    return out;
  }
  std::vector<QNFigRec> Vias() {
    std::vector<QNFigRec> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigVias, 0, 0); p; p = dam_NextPage(p, kKindFigVias, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i)
        if (const QNFigRec& r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i];
            !FigIsDeleted(r))
          out.push_back(r);
    return out;
  }
  static int Commits() {
    int n = 0;
    // Taking the reports empties the list, so the count covers the time since the last call and a
    // second call would start from zero.
    for (const TzmcReport& r : TZMC_TestTakeReports())
      n += r.operation == kTzmcUpdate && r.dataCode == kReadCommitCode && r.subMode == kReadCommitSubMode;
    return n;
  }
  void PickPart() {
    ui->MenuRaw(40179);
    Wait(DIN_REQ_POINT, kPart);
    // The parts picked in these tests stand at the origin, so this click meets them.
    ui->Points({{0, 0}});
    Wait(DIN_REQ_POINT, kPosition);
  }
  void ClickAt(int32_t x, int32_t y) {
    ui->Points({{x, y}});
    Wait(DIN_REQ_POINT, kPosition);
  }
};

TEST_F(ReadPartCmds, EachClickCopiesAndBackWithYesRemovesOnlyTheLastCopy) {
  DataPH* part = Place(shape, "P", 0, 0);
  PickPart();
  EXPECT_NE(Rec(part).head & kPdpHeld, 0u);
  EXPECT_DOUBLE_EQ(PART_Settings().placeAngle.load(), 0.0) << "a new run starts at rotation 0";
  EXPECT_EQ(PART_Settings().placeMirror.load(), 0);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "ｼﾝﾎﾞﾙ名:RDSの配置位置を指定して下さい");
  for (int k = 1; k <= 3; ++k) ClickAt(10 * kMm * k, 0);
  EXPECT_EQ(Lines().size(), 12u);
  EXPECT_EQ(Vias().size(), 6u) << "the pins as VIAs";
  // Copies 1 and 2 were committed by clicks 2 and 3; the third is still pending, which is what
  // lets Back remove it.
  EXPECT_EQ(Commits(), 2) << "each click commits the copy before it";
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(Lines().size(), 8u) << "only the third copy goes";
  // The copies kept stand at 10 and 20 mm and reach 2 mm to the right, so 22 mm at most; the third
  // reached 32 mm.
  for (const QNFigRec& l : Lines()) EXPECT_LT(std::max(l.u.ends.x1, l.u.ends.x2), 25 * kMm);
  ui->Back();  // nothing pending: the shape is left
  Wait(DIN_REQ_POINT, kPart);
  EXPECT_EQ(Rec(part).head & kPdpHeld, 0u);
  EXPECT_EQ(Lines().size(), 8u);
}

TEST_F(ReadPartCmds, NoToTheQuestionKeepsTheCopyAndCommitsIt) {
  Place(shape, "P", 0, 0);
  PickPart();
  ClickAt(10 * kMm, 0);
  // Drops the reports so far, so the one commit counted below is due to the answer no.
  Commits();
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Commits(), 1);
  ui->Back();
  Wait(DIN_REQ_POINT, kPart);  // nothing pending any more: the shape is left
}

TEST_F(ReadPartCmds, ThePanelTurnsTheOutlineAtOnceAndTheNextCopyOnly) {
  Place(shape, "P", 0, 0);
  PickPart();
  ClickAt(10 * kMm, 0);
  auto xs = [](const RubberList* band) {
    std::vector<int32_t> out;
    for (int32_t i = 0; band && i < band->stepCount; ++i) {
      RubberStep s;
      std::memcpy(&s, RubberListSteps(band) + i, sizeof s);
      out.push_back(s.x);
    }
    return out;
  };
  const std::vector<int32_t> before = xs(DIN_TopRequest()->rubber);
  PART_Settings().placeAngle = 90.0;
  PART_Settings().defViaConv = 1;
  // The answer tells the waiting command that the panel changed, and it asks for the position
  // again with the outline rebuilt.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_NE(xs(DIN_TopRequest()->rubber), before) << "the outline turned";
  ClickAt(30 * kMm, 0);
  // The 4 x 2 mm outline: lying at the first copy, standing at the second.
  int32_t reach[2] = {0, 0};  // the highest y of each copy
  for (const QNFigRec& l : Lines()) {
    // The copies stand at 10 and 30 mm, so 20 mm tells them apart. Lying, the outline reaches 1 mm
    // above y 0; turned by 90 degrees it reaches 2 mm.
    const int k = l.u.ends.x1 > 20 * kMm ? 1 : 0;
    reach[k] = std::max({reach[k], l.u.ends.y1, l.u.ends.y2});
  }
  EXPECT_EQ(reach[0], kMm);
  EXPECT_EQ(reach[1], 2 * kMm);
  bool sourceKept = false;
  for (const QNFigRec& v : Vias()) sourceKept = sourceKept || (v.p.pos.y != 0 && v.lgNet == 5);
  EXPECT_TRUE(sourceKept) << "the defined-VIA choice reached the copy";
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused at the position";
  ui->Space();
  Wait(DIN_REQ_POINT, kPart);
  EXPECT_EQ(ui->CloseCurrent(false, &running), 1) << "agreed while choosing";
}

TEST_F(ReadPartCmds, BySymbolFinishRightAfterChoosingEndsAndAfterACopyAsksTheNext) {
  // The answer is queued before the menu code is sent, since the command asks for the symbol when
  // it starts.
  quillet::ScriptAnswer({{"RDS"}});
  ui->MenuRaw(40391);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "RDSの配置位置を指定して下さい");
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  // One answer starts this run and the other serves the question after its copy; with the run
  // before, that makes 3 prompts.
  quillet::ScriptAnswer({{"RDS"}});
  quillet::ScriptAnswer({{"RDS"}});
  ui->MenuRaw(40391);
  Wait(DIN_REQ_POINT, kPosition);
  ClickAt(0, 0);
  ui->Space();  // a copy was made: the next symbol is asked
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 3u);
  EXPECT_EQ(Lines().size(), 4u);
  quillet::ScriptAnswer({{"NONE"}});
  ui->Back();  // nothing pending: the next symbol, which has no shape
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(ReadPartCmds, ReadHdCopiesTheChosenFileWithoutKeepingItsShape) {
  ui->MenuRaw(40116);
  Wait(DIN_REQ_PART_FILE, kFile);
  ui->Pick([](void* record) {
    auto* path = static_cast<EnvPathFile*>(record);
    std::strncpy(path->folder, plat::WindowsPath(tolva::test::TempDir()).c_str(), sizeof path->folder - 1);
    std::strncpy(path->file, "RDS", sizeof path->file - 1);
  });
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "RDS の展開配置位置を指定してください");
  ClickAt(5 * kMm, 5 * kMm);
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(PDP_SameShapeUseCheck(kReadHdShapeName, nullptr), nullptr) << "the copy's shape is gone again";
  ui->Space();  // the file is asked again
  Wait(DIN_REQ_PART_FILE, kFile);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
