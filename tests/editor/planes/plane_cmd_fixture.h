// The plane design with the command thread under the scripted UI stand-in,
// for the plane commands: the option panels' slots, the live planes, the
// figure lines on a level, and the member client's reports in a form tests
// compare.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/option_panels.h"
#include "platform/sjis.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace plane_work_test {

// One report as the tests compare it: operation, data code, level or mode,
// element number, first value, and whether a payload came with it.
struct Sent {
  int op;
  uint32_t code;
  int32_t mode, elementNo, value;
  bool page;
  bool operator==(const Sent&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Sent& s) {
  return o << "{" << s.op << ", 0x" << std::hex << s.code << std::dec << ", " << s.mode << ", " << s.elementNo << ", "
           << s.value << ", " << s.page << "}";
}
inline constexpr Sent kFlush{3, 0, 0, 0, 0, false};

using XY = std::pair<int32_t, int32_t>;

struct PlaneCmdThread : tolva::test::CommandThread<PlaneDrcDesign> {
  char panelMarks[kPanelCount] = {};

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
  }
  static DataPH* Page(int16_t n) { return dam_GetDataInPage(kKindPlanes, n); }
  // The live plane pages, oldest first.
  static std::vector<DataPH*> Planes() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
      if (!(p->status & kPlanePageDeleted)) out.push_back(p);
    return out;
  }
  static std::vector<Sent> Reports() {
    std::vector<Sent> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      out.push_back({r.operation, r.dataCode, r.levelOrMode, r.elementNo, r.values[0], !r.payload.empty()});
    return out;
  }
  // The status line's text (UTF-8): the prompt of the request waiting.
  std::string Prompt() { return plat::FromSjis(ui->LastStatus()); }
  std::vector<tolva::test::PortCall> Beeps() { return ui->Calls(tolva::test::PortCall::kBeep); }
  std::vector<tolva::test::PortCall> Boxes() { return ui->Calls(tolva::test::PortCall::kViewMessageBox); }

  // A figure line or a full circle on the level (line number 1); its
  // element number.
  static int32_t Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec rec{};
    PDL_MakeNewQNLine(kFigKindLine, &rec, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &rec, &page), nullptr);
    return rec.elementNo;
  }
  static int32_t Circle(int16_t level, int32_t cx, int32_t cy, int32_t r) {
    QNFigRec rec{};
    FmtXY c{cx, cy}, s{cx + r, cy};
    int32_t radius = r;
    PDL_MakeNewQNArc(kFigKindArcCcw, &rec, 1, -1, -1, -1, kPdlArcGiven, &s, &s, nullptr, &c, &radius);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &rec, &page), nullptr);
    return rec.elementNo;
  }
  // The four sides of the square from (x, y), side d.
  static std::vector<int32_t> SquareLines(int16_t level, int32_t x, int32_t y, int32_t d) {
    return {Line(level, x, y, x + d, y), Line(level, x + d, y, x + d, y + d), Line(level, x + d, y + d, x, y + d),
            Line(level, x, y + d, x, y)};
  }
  // The live figure lines and arcs, by level then record order.
  static std::vector<QNFigRec> LiveFigures() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (!(r.status & kFigDeleted)) out.push_back(r);
      return true;
    });
    return out;
  }
};

}  // namespace plane_work_test
