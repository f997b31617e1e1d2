// The figure commands' test design for command-step benchmarks: 20,000 lines
// 10 mm long over levels 1-8 on a 20 x 2 mm grid from (0, 10) mm up, and
// 2,000 vias on a 2 mm grid from (0, -10) mm down, beside the records a
// benchmark adds for its steps; corners cut 1 mm along each line.
#pragma once
#include <cstdint>

#include "bench/command_steps.h"
#include "core/concurrent/member_client_internal.h"
#include "editor/figure/fig_class.h"
#include "tests/editor/figure/fig_command_fixture.h"

namespace bench {

struct FigCommandBoard : Steps<tolva::test::FigCommandFixture> {
  static constexpr int32_t kMm = 100000;

  FigCommandBoard() {
    if (!Ok()) return;
    for (int i = 0; i < 20000; ++i) {
      const int32_t x = (i % 100) * 20 * kMm, y = (10 + 2 * (i / 100)) * kMm;
      Line(static_cast<int16_t>(1 + i % 8), {x, y}, {x + 10 * kMm, y});
    }
    for (int i = 0; i < 2000; ++i) ViaAt({(i % 100) * 2 * kMm, -(10 + 2 * (i / 100)) * kMm});
    PdlSetChamferLen(PDL_Get_PdlClass(), kMm);
    PdlSetFilletR(PDL_Get_PdlClass(), kMm);
    TZMC_TestTakeReports();
  }
  void Quiet() { Forget(&dc); }
};

}  // namespace bench
