// The connection a route replaces: the rats line or string segment that the
// first entry of a line or rats catch names, with its net group.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

struct RoutePick {
  const SelectGrpData* entry = nullptr;  // null: no selection
  NetGrpData* net = nullptr;
  void* page = nullptr;   // null: the page is missing
  uint32_t code = 0;      // the page's code
  Rats* rats = nullptr;   // a rats page's record
  SigStringData* string = nullptr;  // a string page's record
  int32_t point = 0;      // the segment's first point
};

inline RoutePick RoutePickOf(DDMContext* ctx, const SelectObj* sel) {
  RoutePick p;
  if (!ctx || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return p;
  p.entry = &sel->grp[0]->data[0];
  p.net = SelEntryNet(ctx, p.entry);
  p.page = SelEntryPage(ctx, p.entry);
  p.point = p.entry->pointIndex;
  if (!p.page) return p;
  uint32_t code = 0;
  void* rec = SelEntryRecord(ctx, p.entry, &code);
  p.code = code;
  if (code == kPageCodeRats) p.rats = static_cast<Rats*>(rec);
  if (code == kPageCodeSigString) {
    auto* s = static_cast<SigStringData*>(rec);
    if (s && p.point >= 0 && p.point + 1 < StringUsed(s)) p.string = s;
  }
  return p;
}

// The two ends of the picked connection; false when there is no record.
inline bool RoutePickEnds(const RoutePick& p, FmtXY* first, FmtXY* second) {
  if (p.rats) {
    *first = {p.rats->x1, p.rats->y1};
    *second = {p.rats->x2, p.rats->y2};
    return true;
  }
  if (!p.string) return false;
  const SigPoint* a = SigStringPoint(p.string, p.point);
  const SigPoint* b = SigStringPoint(p.string, p.point + 1);
  *first = {a->x, a->y};
  *second = {b->x, b->y};
  return true;
}
