// The fan of a signal taper (see core/db/figures/taper_fan_internal.h).
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_fan_internal.h"

// The values are matched to TaperFan by position, so a change in the order of its fields must be
// repeated here.
TaperFan SigTaperFan(const SigTaper* t, int32_t lgNet) {
  return TaperFan{{t->farX, t->farY}, {t->padX, t->padY}, {t->cx, t->cy}, t->halfLineWidth, t->halfPadWidth,
                  t->setting1, t->setting2, t->level, t->status, t->lineNo, lgNet, t, false};
}

namespace {

// The fan lines are added through the address of the local list head, so callers must go on with
// the returned head. A null taper returns the list unchanged.
DDMLHead* Fan(DDMContext* ctx, const SigTaper* t, DDMLHead* list, int32_t lgNet) {
  if (t) TaperFanLines(ctx, SigTaperFan(t, lgNet), &list);
  return list;
}

}  // namespace

int DDM_SigTaper2ddml_LineSet(DDMContext* ctx, const SigTaper* t, int32_t x, int32_t y, DDMLHead** list,
                              int32_t lgNet) {
  return t && list ? TaperFanLine(ctx, SigTaperFan(t, lgNet), x, y, list) : 0;
}

DDMLHead* DDM_SigTaper2ddml(DDMContext* ctx, const SigTaper* taper, DDMLHead* list) {
  return Fan(ctx, taper, list, -1);
}

DDMLHead* DDM_SigTaper2ddml_withLgnet(DDMContext* ctx, const SigTaper* taper, DDMLHead* list, int32_t lgNet) {
  return Fan(ctx, taper, list, lgNet);
}

DDMLHead* DDM_SigTaperPage2ddml(DDMContext* ctx, void* page) {
  DDMLHead* list = nullptr;
  if (!ctx || !page) return list;
  const int32_t count = SigPageCount(ctx, page);
  for (int32_t i = 0; i < count; ++i) {
    const auto* t = static_cast<const SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
    // A missing slot or a record of another kind ends the walk, whatever the page count says.
    if (!t || t->kind != kSigKindTaper) break;
    // A deleted taper is still drawn while its held bit is set.
    if ((t->status & kSigStsDeleted) && !(t->status & kSigStsHeld)) continue;
    // Each taper extends the list left by the one before; with none drawn the result stays null.
    list = Fan(ctx, t, list, -1);
  }
  return list;
}
