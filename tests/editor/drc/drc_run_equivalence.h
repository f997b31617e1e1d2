// Whole runs of the design rule check in several modes on one design, and
// what each run leaves to compare: the conflict list of every layer as it
// is handed to the error array, the error array and the physical net table
// before the error report, the report, the net files and every change the
// run made to the design's pages.
//
// Each run gets a fresh copy of the design (built again by the caller's
// function), since a run changes it: pins get their physical nets, and a
// clean run with net comparison turns the wiring into signal lines.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/concurrent/member_client.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/work_file_internal.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_threads.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/seeded_board.h"
#include "tests/support/test_env.h"

namespace drc_test {

// How a run finds its pairs. kIndexed is the reference the others are
// compared with. The threaded modes split every loop into small blocks, so
// that small designs take the workers' path too.
enum class DrcRunMode { kIndexed, kLiteral, kOneThread, kThreaded, kThreadedLiteral };
inline constexpr DrcRunMode kDrcRunModes[] = {DrcRunMode::kIndexed, DrcRunMode::kLiteral, DrcRunMode::kOneThread,
                                              DrcRunMode::kThreaded, DrcRunMode::kThreadedLiteral};

inline const char* DrcRunMode_Name(DrcRunMode m) {
  switch (m) {
    case DrcRunMode::kIndexed: return "indexed";
    case DrcRunMode::kLiteral: return "literal";
    case DrcRunMode::kOneThread: return "one thread";
    case DrcRunMode::kThreaded: return "threaded";
    case DrcRunMode::kThreadedLiteral: return "threaded literal";
  }
  return "?";
}
// Puts the program's own settings back.
inline void DrcRunMode_Reset() {
  DrcIndex_SetLiteral(0);
  DrcThreads_Set(0);
  DrcThreads_SetSplit({});
}
// Puts the mode in force for the next run.
inline void DrcRunMode_Apply(DrcRunMode m) {
  DrcRunMode_Reset();
  DrcIndex_SetLiteral(m == DrcRunMode::kLiteral || m == DrcRunMode::kThreadedLiteral ? 1 : 0);
  if (m == DrcRunMode::kOneThread) DrcThreads_Set(1);
  if (m == DrcRunMode::kThreaded || m == DrcRunMode::kThreadedLiteral) {
    DrcThreads_Set(4);
    DrcThreads_SetSplit({1, 64});
  }
}

struct DrcRunResult {
  int32_t result = -1, errorTotal = -1;
  std::vector<std::string> levelLists;  // one per phase line "[レベル内エラー出力(n)]"
  std::string errors, nets, report, netFile, idxFile, pinFile;
  std::string design;  // what the run changed in the design
};

namespace run_equivalence_detail {

template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A record pointer as something two fresh copies of one design share: its
// offset in the design's store, or whether it was set at all (the check's
// own shapes are on the heap and gone when the layer is done).
inline void PutPointer(std::string* out, const void* p, WPSHandle store) {
  Put(out, p == nullptr ? uint32_t{0} : store && WPS_StoreOf(p) == store ? WPS_Offset(store, p) : uint32_t{1});
}

inline std::string Records(const std::vector<DrcErrRec>& recs, WPSHandle store) {
  std::string s;
  for (const DrcErrRec& r : recs) {
    const DrcPairRec& p = r.pair;
    Put(&s, p.attrA), Put(&s, p.kindA), Put(&s, p.netA), Put(&s, p.logicalNetA), Put(&s, p.attrB), Put(&s, p.kindB);
    Put(&s, p.netB), Put(&s, p.logicalNetB), Put(&s, p.errorClass), Put(&s, p.level), Put(&s, p.distance);
    Put(&s, p.ax), Put(&s, p.ay), Put(&s, p.bx), Put(&s, p.by), Put(&s, p.clearance), Put(&s, p.tolerance);
    Put(&s, p.spare[0]), Put(&s, p.spare[1]);
    PutPointer(&s, p.prim_a, nullptr), PutPointer(&s, p.prim_b, nullptr);
    PutPointer(&s, p.source_a, store), PutPointer(&s, p.source_b, store);
    for (const DrcMarkShape& m : {r.markA, r.markB}) {
      Put(&s, m.flags), Put(&s, m.x1), Put(&s, m.y1), Put(&s, m.x2), Put(&s, m.y2);
      Put(&s, m.g1), Put(&s, m.g2), Put(&s, m.g3);
    }
  }
  return s;
}

inline std::string NetTable() {
  std::string s;
  const DrcPhysNetTbl& t = DrcNet_Table();
  for (const DrcPhysNetEntry& e : t.entries) Put(&s, e.state), Put(&s, e.group), Put(&s, e.logicalNet);
  Put(&s, t.pinNetMax), Put(&s, t.flat);
  return s;
}

// The run's window: takes the snapshots when the phase lines arrive, never
// cancels.
struct CapturingPort : ProgressPort {
  DrcRunResult* out = nullptr;
  WPSHandle store = nullptr;
  void Text(const char* utf8) override {
    const std::string line = utf8 ? utf8 : "";
    if (line.rfind("[レベル内エラー出力(", 0) == 0) out->levelLists.push_back(Records(DrcErr_LevelList().recs, store));
    if (line.rfind("[ＤＲＣエラー出力]", 0) == 0) {
      out->errors = Records(DrcErr_Array().recs, store);
      out->nets = NetTable();
    }
  }
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return 0; }
};

inline CapturingPort* g_port = nullptr;
inline ProgressPort* Start(plat::Hwnd, const char*, int) { return g_port; }
inline void End() {}
inline bool GoOn(plat::Hwnd, const std::string&) { return true; }
inline void Stopped(plat::Hwnd) {}
inline constexpr DrcRunUi kUi{&Start, &End, &GoOn, &Stopped};

// A design in memory, initialised as a new design is, for the seeded board.
struct Design : void_passes_test::VoidDesign {
  void TestBody() override {}
};

// What the run changed in the design: pages added (whole) and removed, and
// every changed byte of the others with its place. Two fresh copies of a
// design differ in a few in-process tokens (the palette's, for one), which
// the run does not touch.
inline std::string StoreChanges(const tolva::test::StoreImage& before, const tolva::test::StoreImage& after) {
  std::string s;
  auto bytes = [](const tolva::test::PageImage& page) {
    return std::string(reinterpret_cast<const char*>(&page.head), sizeof page.head) + page.data;
  };
  for (const auto& [no, page] : after) {
    const auto it = before.find(no);
    const std::string now = bytes(page);
    if (it == before.end()) {
      s += '+', Put(&s, no), s += now;
      continue;
    }
    const std::string was = bytes(it->second);
    if (was == now) continue;
    s += '*', Put(&s, no), Put(&s, now.size());
    for (size_t i = 0; i < now.size(); ++i)
      if (i >= was.size() || was[i] != now[i]) Put(&s, i), s += now[i];
  }
  for (const auto& [no, page] : before)
    if (!after.count(no)) s += '-', Put(&s, no);
  return s;
}

}  // namespace run_equivalence_detail

// One run of the check in 'mode' over a fresh design that 'build' fills
// (the design is initialised first and registered as the work store), with
// the report and the three net files in the test's folder.
inline DrcRunResult DrcRun_InMode(DrcRunMode mode, uint32_t flags, uint32_t storeBytes,
                                  const std::function<void(void_passes_test::VoidDesign&)>& build) {
  using namespace run_equivalence_detail;
  DrcRunResult out;
  auto d = std::make_unique<Design>();
  d->storeBytes = storeBytes;
  // Element numbers restart, so that the records the run makes (error
  // marks, signal lines) are numbered alike in every run.
  TZMC_ReqInitElementNo(TZMC_GetClient(), 0);
  d->SetUp();
  DDM_Initialize(d->ctx, nullptr);
  build(*d);
  DRCParam* p = DDM_Open_DRCParam(d->ctx);
  const std::string dir = tolva::test::TempDir();
  const char* names[] = {"run.drc", "run.net", "run.idx", "run.pin"};
  std::memset(p->outputs, 0, sizeof p->outputs);
  for (int i = kDrcOutErrors; i <= kDrcOutEmptyPins; ++i) {
    p->outputs[i].on = 1;
    std::strcpy(p->outputs[i].path, plat::WindowsPath(dir + names[i]).c_str());
  }
  p->flags = flags;
  ENGENV_SetWorkStore(d->store);
  CapturingPort port;
  port.out = &out;
  port.store = d->store;
  g_port = &port;
  DrcRun_SetUi(&kUi);
  std::tm t{};  // the report's phase lines carry the time
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13;
  plat::FixClock(t);
  tolva::test::MsgBoxScript::AllowAll();
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(d->store);
  DrcRunMode_Apply(mode);
  out.result = DrcRun_Execute(nullptr, p, &out.errorTotal, nullptr, nullptr);
  DrcRunMode_Reset();
  DrcRun_SetUi(nullptr);
  g_port = nullptr;
  out.report = tolva::test::ReadFileBytes(dir + names[0]);
  out.netFile = tolva::test::ReadFileBytes(dir + names[1]);
  out.idxFile = tolva::test::ReadFileBytes(dir + names[2]);
  out.pinFile = tolva::test::ReadFileBytes(dir + names[3]);
  for (const char* name : names) std::remove((dir + name).c_str());
  out.design = StoreChanges(before, tolva::test::SnapshotStore(d->store));
  ENGENV_SetWorkStore(nullptr);
  d->TearDown();
  return out;
}

// Every part of two runs' results equal; 'what' names the case.
inline void DrcRun_ExpectSame(const DrcRunResult& a, const DrcRunResult& b, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.errorTotal, b.errorTotal);
  ASSERT_EQ(a.levelLists.size(), b.levelLists.size());
  for (size_t i = 0; i < a.levelLists.size(); ++i) EXPECT_TRUE(a.levelLists[i] == b.levelLists[i]) << "layer list " << i;
  EXPECT_TRUE(a.errors == b.errors) << "error array";
  EXPECT_TRUE(a.nets == b.nets) << "physical net table";
  EXPECT_EQ(a.report, b.report);
  EXPECT_TRUE(a.netFile == b.netFile) << "net file";
  EXPECT_TRUE(a.idxFile == b.idxFile) << "index file";
  EXPECT_TRUE(a.pinFile == b.pinFile) << "pin file";
  EXPECT_TRUE(a.design == b.design) << "design records";
}

}  // namespace drc_test
