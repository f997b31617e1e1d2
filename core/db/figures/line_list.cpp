/*
 * Keeps growable lists of plain line, arc and via records, each list a single heap block of a head
 * and its records. Builders get a slot from the append, which creates or doubles the block as
 * needed, and then fill its figure part with one of the setters. Because an append can move the
 * block, record pointers taken earlier must not be used after it.
 */
#include "core/db/figures/line_list.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/ac_taper_lines.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"

namespace {

plat::Hwnd Owner(DDMContext* ctx) { return ctx ? ctx->owner : nullptr; }

size_t ListBytes(int32_t capacity) { return sizeof(DDMLHead) + sizeof(DDMLRec) * size_t(capacity); }

}  // namespace

DDMLHead* DDML_Create(DDMContext* ctx) {
  auto* list = static_cast<DDMLHead*>(MemAlloc(Owner(ctx), ListBytes(kDdmlFirstCapacity), "DDML_Create"));
  if (list) list->capacity = kDdmlFirstCapacity;
  return list;
}

// *list must be null or a heap block: a full one goes to MemReAlloc, which a caller-owned
// DDMLBlock must never reach.
DDMLRec* DDML_Append(DDMContext* ctx, DDMLHead** list) {
  if (!*list && !(*list = DDML_Create(ctx))) return nullptr;
  DDMLHead* l = *list;
  if (l->count >= l->capacity) {
    // Capacity runs 10, 20, 40 and so on; a head with capacity 0 starts at 10, since doubling it
    // would give no room.
    const int32_t grown = l->capacity > 0 ? l->capacity * 2 : kDdmlFirstCapacity;
    auto* moved = static_cast<DDMLHead*>(MemReAlloc(Owner(ctx), l, ListBytes(grown), "DDML_Append"));
    // Neither *list nor its capacity has been touched yet, so the caller still holds the old list.
    if (!moved) return nullptr;
    moved->capacity = grown;
    *list = l = moved;
  }
  DDMLRec* rec = DDML_Records(l) + l->count++;
  *rec = DDMLRec{};
  return rec;
}

int32_t DDM_GetDDMLDataNum(const DDMLHead* list) { return list ? list->count : 0; }

QNFigRec* DDM_GetDDMLLineInfo(DDMContext*, DDMLHead* list, int32_t index, int16_t* level) {
  if (!list || index < 0 || index >= list->count) return nullptr;
  DDMLRec* rec = DDML_Records(list) + index;
  if (level) *level = rec->level;
  return &rec->fig;
}

void DdmlSetLine(DDMLRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, FmtXY a, FmtXY b) {
  PDL_MakeNewQNLine(kFigKindLine, &rec->fig, tableNo, phNet, lgNet, -1, a.x, a.y, b.x, b.y);
}

void DdmlSetArc(DDMLRec* rec, int16_t kind, int32_t tableNo, int32_t phNet, int32_t lgNet, FmtXY a, FmtXY b,
                FmtXY centre, int32_t radius) {
  QNFigRec& f = rec->fig;
  // The reset wipes the whole figure part, so a caller sets status after this call, not before.
  f = QNFigRec{};
  f.kind = kind;
  f.tableNo = tableNo;
  // An arc keeps its radius in the length field, where the arc division also reads it.
  f.length = radius;
  f.p.centre = {centre.x, centre.y};
  f.u.ends = {a.x, a.y, b.x, b.y};
  f.phNet = phNet;
  f.lgNet = lgNet;
  f.pinNo = -1;
}

// Status is a parameter here because the reset would clear one set earlier.
void DdmlSetVia(DDMLRec* rec, uint32_t status, int32_t viaNo, FmtXY pos, int32_t phNet, int32_t lgNet) {
  QNFigRec& f = rec->fig;
  f = QNFigRec{};
  f.status = status;
  f.kind = kFigKindVia;
  f.tableNo = viaNo;
  f.p.pos = {pos.x, pos.y};
  f.phNet = phNet;
  f.lgNet = lgNet;
  f.pinNo = -1;
}

int32_t DdmlMinLineLength(DDMContext* ctx) {
  EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  return env ? ENV_GetLineLenMin(env) : 0;
}

// Records of other kinds keep their net, and a null list counts as 0 records.
void DDM_DDML_ClearLinks(DDMContext*, DDMLHead* list) {
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    DDMLRec& r = DDML_Records(list)[i];
    QNFigRec& f = r.fig;
    if (f.kind != kFigKindLine && f.kind != kFigKindArcCw && f.kind != kFigKindArcCcw && f.kind != kFigKindVia)
      continue;
    f.lgNet = -1;
    if (f.kind != kFigKindLine) continue;
    // A status of 0x600000 holds both flags and gives two calls with the same arguments; 0x200000
    // gives one.
    for (uint32_t bit : {kDdmlTaperAtStart, kDdmlTaperAtEnd})
      if (f.status & bit) PDL_ACT_ACTaperOnLine(f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, 0, r.level);
  }
}
