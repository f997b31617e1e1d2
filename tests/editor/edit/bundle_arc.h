// A counterclockwise figure arc for the bundle tests.
#pragma once
#include <gtest/gtest.h>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"

namespace tolva::test {

// From 'from' to 'to' about the centre, radius r, on the level; its element
// number.
inline int32_t AddArc(int16_t level, FmtXY centre, int32_t r, FmtXY from, FmtXY to) {
  QNFigRec a{};
  a.kind = kFigKindArcCcw;
  a.tableNo = 1;
  a.length = r;
  a.p.centre = {centre.x, centre.y};
  a.u.ends = {from.x, from.y, to.x, to.y};
  DataPH* page = nullptr;
  EXPECT_NE(PDL_InsertNewData(level, &a, &page), nullptr);
  return a.elementNo;
}

}  // namespace tolva::test
