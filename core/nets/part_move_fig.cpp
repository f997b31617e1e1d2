#include <cstdint>

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/nets/part_move_internal.h"

void MoveConnectedFigLine(DDMContext* ctx, const ConnectFigLineEntry& e, const PartMoveXf& xf) {
  QNFigRec* line = ConnectFigLine(ctx, e);
  if (!line) return;
  auto& w = line->u.ends;
  if (e.startMoves) xf.Apply(w.x1, w.y1);
  if (e.endMoves) xf.Apply(w.x2, w.y2);
  if (e.startMoves || e.endMoves) {
    line->length = Distance_Pnt_to_Pnt(w.x1, w.y1, w.x2, w.y2);
    line->p.d.dx = w.x2 - w.x1;
    line->p.d.dy = w.y2 - w.y1;
  }
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeFigLinePage, 0, 0, 0, 1, 0, 0, sizeof(QNFigRec), line);
}
