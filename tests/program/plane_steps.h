// What the plane commands' program tests share: the board's plane (level 1,
// (35, 5) to (55, 20) mm with an island at (42, 9) to (48, 15) mm) given
// element number 900, and the steps that pick it and record what each step
// reports to the other members, marks and repaints.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace tolva::program::plane_steps {

inline constexpr const char* kPickPlane = "塗り込みを指定して下さい";
inline constexpr const char* kSure = "よろしいですか？[Y|N]";
inline constexpr uint32_t kMarks = kPlanePageInUse | kPlanePageHeld;
inline constexpr int32_t kNo = 900;

inline bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, 7, "VCC", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0);
  if (!p || p->cnt <= 0) return false;
  static_cast<PzbRec*>(DAM_GetPageData(p))[0].head.elementNo = kNo;
  return true;
}

inline PzbRec* Records(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p)); }

// Every plane page with the element number, deleted ones too, newest first.
inline std::vector<DataPH*> PlanesOf(int32_t no) {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (p->cnt > 0 && Records(p)[0].head.elementNo == no) out.push_back(p);
  return out;
}

// The board's plane, live or deleted (the newest page holding it).
inline DataPH* Plane() {
  for (DataPH* p : PlanesOf(kNo))
    if (!(p->status & kPlanePageDeleted)) return p;
  const std::vector<DataPH*> all = PlanesOf(kNo);
  return all.empty() ? nullptr : all.front();
}

inline int LivePlanes() {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    n += !(p->status & kPlanePageDeleted);
  return n;
}

struct PlaneSteps : ::testing::Test {
  // The design the program opens: the board with its plane.
  using DesignFn = bool (*)(DDMContext*);
  virtual DesignFn Design() const { return Board; }

  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Design()));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    ASSERT_NE(Plane(), nullptr);
    tolva::test::MsgBoxScript::AllowAll(plat::IDYES);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  // The plane picked on its lower side; the command's next request waits.
  void Pick(int next) {
    TZMC_TestTakeReports();
    port().Reset();
    at = ed().Pixel(40 * kMm, 5 * kMm);
    ed().Click(at);
    ASSERT_TRUE(ed().WaitRequest(next));
  }
  // Picked again: locked as the first pick was.
  void PickAgain(int next) {
    Pick(next);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  }
  // What a step reported; the repaints it made (parts, wholes).
  std::vector<std::string> Reports() { return Sequence(TZMC_TestTakeReports()); }
  void ExpectRepaints(int parts, int wholes) {
    EXPECT_EQ(port().parts.load(), parts) << "parts of the view repainted";
    EXPECT_EQ(port().wholes.load(), wholes) << "the whole view repainted";
  }
  uint32_t Marks() { return Plane() ? Plane()->status & kMarks : 0xFFFFu; }
  int32_t Left() { return Plane() ? Plane()->area[0] : -1; }
  void RightClick(const char* prompt) {
    port().Reset();
    ed().Click(at, true);
    ASSERT_TRUE(ed().WaitPrompt(prompt));
  }
  void Finish() {
    port().Reset();
    ed().Click(at, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  QPoint at;
  const std::string e = std::to_string(kNo);
};

}  // namespace tolva::program::plane_steps
