/*
 * Builds a figure-via record from a work item and answers questions about a via number from the
 * via and hole tables. Each look-up opens its own context on the work store, goes from via row to
 * drill to hole row, and closes the context on return. A missing store, row or drill yields zeros.
 */
#include "editor/common/via_detail_rec.h"

#include <cstring>

#include "core/tables/hole_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"

void ViaDetail_MakeViaRec(DDMContext*, const WorkItem* item, QNFigRec* out) {
  // Cleared first, so the fields not set below read as 0.
  std::memset(out, 0, sizeof *out);
  out->kind = kFigKindVia;
  out->status = item->flags;
  out->tableNo = item->number;
  const FmtXY at = WorkItemPoint(item, kWorkItemViaAt);
  out->p.pos.x = at.x, out->p.pos.y = at.y;
  out->phNet = item->net;
  out->lgNet = -1;
  out->pinNo = -1;
}

// Without a work store ctx is null; the look-ups test for that before opening a table.
ElemWorkContext::ElemWorkContext() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
ElemWorkContext::~ElemWorkContext() {
  if (ctx) DDM_Close(ctx);
}

namespace {

// The hole row of the via's drill, or null.
const HoleTblRec* HoleOf(DDMContext* ctx, int32_t viaNo) {
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  return drill != 0 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
}

}  // namespace

ViaHoleSize SigVia_GetHoleSize(int32_t viaNo) {
  ElemWorkContext c;
  ViaHoleSize s;
  // The sizes are copied out while c is still open, since the row comes from its tables.
  if (const HoleTblRec* h = HoleOf(c.ctx, viaNo)) s = {h->sizeX, h->sizeY};
  return s;
}

void SigVia_GetHoleLayers(int32_t viaNo, int16_t* first, int16_t* last) {
  ElemWorkContext c;
  *first = *last = 0;
  if (const HoleTblRec* h = HoleOf(c.ctx, viaNo)) {
    *first = static_cast<int16_t>(THL_GetFromLayer(c.ctx, h));
    *last = static_cast<int16_t>(THL_GetToLayer(c.ctx, h));
  }
}

int32_t SigVia_GetDefViaNo(int32_t viaNo) {
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  return row ? TVT_Get_DefViaNo(row) : 0;
}
