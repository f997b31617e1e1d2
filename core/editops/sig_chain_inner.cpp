// The inner part of a caught chain (see the header).
//
// NOTES ON THE DESIGN
// (1) The list keeps each copied entry's words as the chain had them, so a
//     caller may hand it to the selection getters and deleters unchanged.
// (2) Nothing is half made: a missing record or a refused block frees what
//     was built and answers none.
#include "core/editops/sig_chain_inner.h"

#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {
constexpr char kCaption[] = "DDM_SigChainInnerList";
}  // namespace

SigPoint* DDM_SigChainInnerList(DDMContext* ctx, const SelectObj* chain, SelectObj** list, int32_t* count) {
  if (list) *list = nullptr;
  if (count) *count = 0;
  if (!list || !count || !chain || chain->grpNum < 1 || !chain->grp[0]) return nullptr;
  const SelectGrp& g = *chain->grp[0];
  std::vector<SigPoint> points;
  SelectObj* inner = nullptr;
  auto fail = [&] {
    DDM_SelectObjFree(ctx, inner);
    return nullptr;
  };
  for (int32_t i = 1; i + 1 < g.count; ++i) {
    const SelectGrpData& e = g.data[i];
    if (!SelEntryPage(ctx, &e)) return fail();
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &e, &code);
    if (code != kPageCodeRats && code != kPageCodeSigString) continue;
    if (!rec) return fail();
    SigPoint p{};
    if (code == kPageCodeRats) {
      const auto* r = static_cast<const Rats*>(rec);
      p.kind = kSigPointFirst;
      p.x = r->x1;
      p.y = r->y1;
      p.elementNo = r->elementNo;
    } else {
      const SigPoint* at = StringPointAt(rec, e.pointIndex);
      if (!at) return fail();
      p = *at;
    }
    SelectObj* grown = DDM_SelectObj_GrowGrp(ctx, inner, 0);
    if (!grown) return fail();
    inner = grown;
    inner->grp[0]->data[inner->grp[0]->count++] = e;
    points.push_back(p);
  }
  if (points.empty()) return fail();
  auto* out = static_cast<SigPoint*>(MemAlloc(nullptr, points.size() * sizeof(SigPoint), kCaption));
  if (!out) return fail();
  for (size_t k = 0; k < points.size(); ++k) out[k] = points[k];
  *list = inner;
  *count = int32_t(points.size());
  return out;
}
