// What a part command's steps tell the other members and the view, for the
// program tests that drive the part commands on the sample board.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "platform/paths.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace tolva::program {

constexpr uint32_t kPartMarks = kPdpInUse | kPdpHeld;

// The first part record of an assign name, deleted or not.
inline SymbolRec* PartNamed(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && std::string(r->assignName) == assign) return r;
  return nullptr;
}

// How other records' element numbers are written.
enum class OtherElements {
  kNumbered,  // as their numbers
  kCounted,   // as "e" (or "0"), and a run of one line as the line and "*n"
};

// Each report: operation, data code, sub-mode, mode and element number (the
// command's part as P).
inline std::vector<std::string> PartTold(const std::vector<TzmcReport>& reports, int32_t part, OtherElements others) {
  std::vector<std::string> out;
  std::string last;
  int run = 0;
  auto flush = [&] {
    if (run) out.push_back(run > 1 ? last + "*" + std::to_string(run) : last);
  };
  for (const TzmcReport& r : reports) {
    const std::string e = r.elementNo == part                    ? "P"
                          : others == OtherElements::kNumbered ? std::to_string(r.elementNo)
                          : r.elementNo                        ? "e"
                                                               : "0";
    char line[96];
    std::snprintf(line, sizeof line, "%d:%x:%d/%d:%s", r.operation, r.dataCode, r.subMode, r.levelOrMode,
                  e.c_str());
    if (others == OtherElements::kCounted && line == last) {
      ++run;
      continue;
    }
    flush();
    last = line, run = 1;
  }
  flush();
  return out;
}

// The sample board open in the editor, one part's reports recorded and the
// view's repaints counted.
struct SamplePartSteps : ::testing::Test {
  // Opens the sample with `members` in the design and takes `assign` as the
  // command's part.
  void Open(const char* assign, OtherElements written, int members = 1) {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
    ASSERT_TRUE(ed().WaitIdle());
    name = assign;
    ASSERT_NE(PartNamed(assign), nullptr);
    part = PartNamed(assign)->elementNo;
    others = written;
    if (members != 1) TZMC_TestSetMemberList(members), memberList = members;
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  void TearDown() override {
    if (memberList != 1) TZMC_TestSetMemberList(1);
  }
  // Clicks answering the step; the reports taken.
  std::vector<std::string> Clicks(std::vector<QPoint> ps, int next, bool right = false) {
    port().Reset();
    for (QPoint p : ps) ed().Click(p, right);
    EXPECT_TRUE(ed().WaitRequest(next));
    ed().Settle();
    return Taken();
  }
  // The reports made since the last were taken.
  std::vector<std::string> Taken() { return PartTold(TZMC_TestTakeReports(), part, others); }
  std::vector<std::string> Click(QPoint p, int next, bool right = false) { return Clicks({p}, next, right); }
  // Whole-view repaints and whether a part of it was repainted.
  std::string Repaints() { return std::to_string(port().wholes.load()) + "/" + std::to_string(port().parts.load() > 0); }
  uint32_t Marks() { return PartNamed(name)->head & kPartMarks; }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  const char* name = "";
  int32_t part = 0;
  OtherElements others = OtherElements::kNumbered;
  int memberList = 1;
  QPoint at, to;
};

}  // namespace tolva::program
