// The signal string and via pages of the net groups with the box around
// their data, so that a search confined to an area converts only the pages
// near it (each page as DDM_SigPageToDDML and DDM_SigViaPageToDDMV convert
// it, in the order DDM_SigToDDML and DDM_SigToDDMV walk them).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct SelectObj;

struct SigPageBox {
  const NetGrpData* grp;
  void* page;
  int64_t x1, y1, x2, y2;  // inclusive; x1 > x2 when the page holds nothing
};

// The string pages of the net groups the selection's first group names, in
// DDM_SigToDDML's order, each with the box around its strings' points, the
// full circle of every arc and halfWidth(the string's line-table row)
// around each string. Valid until the design changes.
QNT_API std::vector<SigPageBox> DDM_SigStringPageBoxes(DDMContext* ctx, SelectObj* sel,
                                                       const std::function<int32_t(int32_t lineNo)>& halfWidth);
// The via pages of the same groups, in DDM_SigToDDMV's order, each with the
// box around its live vias' centres.
QNT_API std::vector<SigPageBox> DDM_SigViaPageBoxes(DDMContext* ctx, SelectObj* sel);
