/*
 * Turns a routing item or a rats into a line-list block of exactly one record, in storage the
 * caller provides. The block is first reset to a blank record, then filled from the source.
 */
#include "core/nets/sig_temp_lines.h"

#include "core/db/figures/line_list_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_place_item.h"

namespace {

DDMLRec* Only(DDMLBlock<1>* out) {
  out->recs[0] = DDMLRec{};
  out->head.capacity = out->head.count = 1;
  return &out->recs[0];
}

}  // namespace

int DDM_SigPlace_TempToDDMLine(DDMContext*, const SigPlaceTmpItem* item, DDMLBlock<1>* out) {
  if (!item || !out) return 1;
  if (item->type == kPlaceItemLine || item->type == kPlaceItemRats) {
    // The reset happens inside each branch, so an item of another type leaves the caller's block
    // as it was.
    DDMLRec* rec = Only(out);
    rec->level = item->level;
    DdmlSetLine(rec, item->number, -1, -1, FmtXY{item->u.line.x1, item->u.line.y1},
                FmtXY{item->u.line.x2, item->u.line.y2});
    rec->fig.status = item->flags;
  } else if (item->type == kPlaceItemVia) {
    DdmlSetVia(Only(out), item->flags, item->number, FmtXY{item->u.via.x, item->u.via.y}, -1, -1);
  }
  // Also 1 when nothing was written, so the result does not tell whether out was filled.
  return 1;
}

DDMLBlock<1>* DDM_SigTempLineToDDML(DDMContext*, const Rats* rats, DDMLBlock<1>* out) {
  if (!rats || !out) return out;
  DDMLRec* rec = Only(out);
  rec->level = rats->level;
  DdmlSetLine(rec, rats->lineNo, -1, -1, FmtXY{rats->x1, rats->y1}, FmtXY{rats->x2, rats->y2});
  rec->fig.status = rats->status;
  return out;
}
