// Resolving the entries of the connection lists at use, and the point
// transform of a part move.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/part_connect.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"

// The named record when the page still holds it, else null.
NetGrpData* ConnectGroup(DDMContext* ctx, DAMPageNo no);
Rats* ConnectRats(DDMContext* ctx, const ConnectRatsEntry& e);
SigStringData* ConnectString(DDMContext* ctx, const ConnectLineEntry& e);
QNFigRec* ConnectFigLine(DDMContext* ctx, const ConnectFigLineEntry& e);

// The transform of every point a part move moves: about the part's old
// origin from the old to the new placement, then by the move vector.
struct PartMoveXf {
  int32_t ox, oy, dx, dy;
  PlaceFlags from, to;
  FmtXY operator()(int32_t x, int32_t y) const;
  void Apply(int32_t& x, int32_t& y) const {
    const FmtXY p = (*this)(x, y);
    x = p.x, y = p.y;
  }
};
