// Base sizes for the output benchmarks on the seeded ten-times board: 30-32
// for its three line widths and, when asked, 33 for its fill line.
#pragma once
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "tests/core/void/passes/void_board.h"

namespace bench {

inline void TenBoardBaseSizes(void_passes_test::VoidDesign& b, bool fillLine) {
  const int32_t widths[] = {20000, 25000, 30000};
  for (int k = 0; k < 3; ++k) {
    b.SetAperture(30 + k, widths[k], widths[k]);
    reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(b.ctx)) + kDataPHBytes + 16 +
                               size_t(k + 1) * sizeof(ZLinTbl))->aptNo = 30 + k;
  }
  if (!fillLine) return;
  b.SetAperture(33, void_passes_test::kPlaneWidth, void_passes_test::kPlaneWidth);
  reinterpret_cast<PlnLinTbl*>(static_cast<char*>(DDM_Open_PlaneLineTable(b.ctx)) + kDataPHBytes + 16 +
                               sizeof(PlnLinTbl))->aptNo = 33;
}

}  // namespace bench
