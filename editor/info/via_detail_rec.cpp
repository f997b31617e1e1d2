/*
 * Builds a figure via record from a work item, with its net as the physical net.
 */
#include "editor/info/via_detail_rec.h"

#include <cstring>

void ViaDetail_MakeViaRec(DDMContext*, const WorkItem* item, QNFigRec* out) {
  // Fields not set below must read as 0.
  std::memset(out, 0, sizeof *out);
  out->kind = kFigKindVia;
  out->status = item->flags;
  out->tableNo = item->number;
  const FmtXY at = WorkItemPoint(item, kWorkItemViaAt);
  out->p.pos.x = at.x, out->p.pos.y = at.y;
  out->phNet = item->net;
  // Here -1, not the cleared 0, stands for no logical net and no pin.
  out->lgNet = -1;
  out->pinNo = -1;
}
