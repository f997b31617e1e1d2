// Steps of the routing edits in the running program on the sample design:
// what each step tells the other members, how the signal data is marked,
// what the view repaints, for the program tests that pin a routing command's
// reports step by step.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/nets/string_record_walk_internal.h"
#include "editor/shell/engine_env.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sample_board_editor.h"

namespace tolva::program {

inline constexpr int32_t kSampleMm = sample_board::kUnitsPerMm;
inline constexpr uint16_t kSegInUse = 0x2, kSegShown = 0x4;

// The in-use and highlight marks of each segment of a net's live strings,
// string by string in list order.
inline std::vector<std::vector<uint16_t>> SegmentMarks(int32_t net) {
  std::vector<std::vector<uint16_t>> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    if (grp.netNo != net || s->kind != kSigKindString || (s->status & kSigStsDeleted)) return false;
    std::vector<uint16_t> marks;
    for (int32_t j = 0; j + 1 < s->used; ++j) marks.push_back(SigStringPoint(s, j)->marks & (kSegInUse | kSegShown));
    out.push_back(std::move(marks));
    return false;
  });
  DDM_Close(ctx);
  return out;
}

// Whether any segment of the net's live strings is marked.
inline bool AnyMarked(int32_t net) {
  for (const std::vector<uint16_t>& s : SegmentMarks(net))
    for (uint16_t m : s)
      if (m) return true;
  return false;
}

// Every live string carries its net as its physical net, as the net check
// leaves them. False when the design is not open.
inline bool StringsCarryTheirNets() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  ForEachNetString(ctx, [](NetGrpData& grp, SigStringData* s) {
    s->physNet = grp.netNo;
    return false;
  });
  DDM_Close(ctx);
  return true;
}

// Net 5 on level 1: one string (element 1) from (10, 10) by a corner at
// (30, 10) to (30, 25) mm.
inline bool CornerBoard(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, route_program::kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  tolva::test::StringBuf s(3);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.head()->elementNo = 1;
  constexpr int32_t mm = route_program::kMm;
  s.Add(kSigPointFirst, 10 * mm, 10 * mm).Add(kSigPointLine, 30 * mm, 10 * mm).Add(kSigPointLine, 30 * mm, 25 * mm);
  if (DDM_RegistorSigLine(ctx, s.data(), route_program::kNetNo, "N", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * mm, 15 * mm});
  return true;
}

// Pins at 10 and 40 mm on y = 10 mm and a three-segment string of net 5
// (element 1) between them on level 1.
inline bool TwoPinStringBoard(DDMContext* ctx) {
  constexpr int32_t mm = route_program::kMm;
  if (!route_program::RouteTwoLevels(ctx, 4)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, route_program::kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!route_program::Pin(ctx, {10 * mm, 10 * mm}) || !route_program::Pin(ctx, {40 * mm, 10 * mm})) return false;
  if (!route_program::RowString(ctx, 4)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{25 * mm, 10 * mm});
  return true;
}

// The design open (the sample design, or a work file the board makes), the
// element numbers of new records fixed, the member reports recorded, the view's invalidations counted, input on a
// 1 mm grid.
struct SigEditSteps : SampleBoardEditor {
  void SetUp() override {
    if (board) {
      ASSERT_TRUE(MakeWorkFile(board));
      editor = std::make_unique<Editor>();
      ASSERT_TRUE(editor->Started());
    } else {
      SampleBoardEditor::SetUp();
    }
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kSampleMm));
    // Records the edits store anew take their numbers from here on, the
    // same in every run of the tests.
    TZMC_TestSetElementCounter(100);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  void TearDown() override {
    counting.reset();
    recorder.reset();
    SampleBoardEditor::TearDown();
  }
  bool (*board)(DDMContext*) = nullptr;  // none: the sample design
  Editor& ed() { return *editor; }
  CountingPort& port() { return *counting; }
  QPoint At(double xMm, double yMm) {
    return ed().Pixel(static_cast<int32_t>(xMm * kSampleMm), static_cast<int32_t>(yMm * kSampleMm));
  }
  void Start(int menu, int request) {
    ASSERT_TRUE(ed().MenuId(menu));
    ASSERT_TRUE(ed().WaitRequest(request));
    TZMC_TestTakeReports();
    port().Reset();
  }
  void ClickAndWait(QPoint p, int request, bool right = false) {
    ed().Click(p, right);
    ASSERT_TRUE(ed().WaitRequest(request));
  }
  void Finish(QPoint p) {
    ed().Click(p, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }
  // The reports since the last take.
  static std::vector<std::string> Seq() { return Sequence(TZMC_TestTakeReports()); }
  // The last n of them.
  static std::vector<std::string> Last(const std::vector<std::string>& all, size_t n) {
    return all.size() < n ? all : std::vector<std::string>(all.end() - std::ptrdiff_t(n), all.end());
  }

  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
};

}  // namespace tolva::program
