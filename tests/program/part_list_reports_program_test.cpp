// The placed parts list's lock and side buttons in the running program on
// the sample board's R1: what they report to the other members and how the
// view is repainted, the part's record as they leave it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/placed_parts_list.h"
#include "platform/paths.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

SymbolRec* R1() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && std::string(r->assignName) == "R1") return r;
  return nullptr;
}

TEST(ProgramPartListReports, LockMarkAndReleaseReportThePartUpdatedOnceEach) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor ed;
  ASSERT_TRUE(ed.Started());
  ASSERT_TRUE(ed.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_TRUE(ed.WaitIdle());
  ASSERT_NE(R1(), nullptr);
  const std::string e = std::to_string(R1()->elementNo);
  PlacedParts_Memory() = {};
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  // Operation, code, mode and element of each report, with the part's lock
  // bit and side as the payload carried them.
  std::vector<std::vector<std::string>> told;
  std::vector<int> repaints;
  std::vector<std::pair<uint32_t, int16_t>> records;
  auto take = [&] {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      char line[64];
      std::snprintf(line, sizeof line, "%d:%x:%d/%d:%s", r.operation, r.dataCode, r.subMode, r.levelOrMode,
                    std::to_string(r.elementNo) == e ? "P" : std::to_string(r.elementNo).c_str());
      out.push_back(line);
    }
    told.push_back(out);
    repaints.push_back(port.wholes.load() * 100 + (port.parts.load() > 0));
    records.push_back({R1()->head & kPartLocked, R1()->side});
    port.Reset();
  };
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->windowTitle() != QStringLiteral("配置部品リスト")) return;
    done = true;
    d->findChild<QAbstractButton*>("1043")->click();
    auto* list = d->findChild<QListWidget*>("1758");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(QStringLiteral("R1 "))) list->setCurrentRow(i);
    TZMC_TestTakeReports();
    port.Reset();
    for (const char* id : {"1749", "1896", "1775", "1897"}) {
      d->findChild<QAbstractButton*>(id)->click();
      take();
    }
    d->findChild<QAbstractButton*>("2")->click();
  });
  poll.start(10);
  ASSERT_TRUE(ed.Menu("ｼﾝﾎﾞﾙﾘｽﾄ選択"));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return done; }));
  EXPECT_TRUE(ed.WaitIdle());
  poll.stop();
  // Each button tells the part updated with its record, once; nothing is
  // repainted (the flags change nothing drawn).
  ASSERT_EQ(told.size(), 4u);
  for (size_t k = 0; k < told.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(told[k], std::vector<std::string>{"3:64090:0/1:P"});
    EXPECT_EQ(repaints[k], 0);
  }
  EXPECT_EQ(records, (std::vector<std::pair<uint32_t, int16_t>>{
                         {kPartLocked, kSideNormal}, {kPartLocked, kSideMark}, {0, kSideMark}, {0, kSideNormal}}));
}

}  // namespace
