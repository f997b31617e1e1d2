// The signal pass: net by net, the strings, vias with their holes and
// signal tapers of every net.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/void/bool_switch.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_pass_strings.h"
#include "core/void/passes/void_passes.h"
#include "platform/sjis.h"

Nuris* AutoVoidSignalPass(DDMContext* ctx, Nuris* s, int16_t level, const VoidSettings* vs, VoidWork* w) {
  const MinMaxRect area = w->planeArea;
  int32_t n = NetListCount(ctx);
  const int32_t reach = std::max({VoidDistance(w, vs->lineClearance, kVoidLineFactor),
                                  VoidDistance(w, vs->viaClearance, kVoidPadFactor),
                                  VoidDistance(w, vs->holeClearance, kVoidPadFactor)});
  VoidNetReach index;
  const VoidNetReach* known = !VoidBoolPlain() && VoidNetIndexReach(ctx, level, area, reach, &index) ? &index : nullptr;
  const bool told = w->progress != nullptr;
  // The shapes of every net are gathered and cut out together at the end:
  // the clearance shapes of neighbouring tracks and vias touch and unite
  // into a few meshes, and each cut of a plane crossed by many tracks
  // indexes the plane's whole outline and places its holes again. Steps,
  // texts and cancel checks still come page by page.
  VoidAccumulator acc(w, VoidAccumulator::Order::kByPlace);
  for (int32_t j = 0; j < n && s; ++j) {
    // Unannounced, a net with no page to walk only has its step and cancel
    // checks, which tell and ask nobody: the net is not read, and the nets
    // up to the next one to walk are stepped over at once (a fill reaches
    // few of a large board's nets).
    if (known && !told && !known->AnyWalk(j)) {
      const int32_t next = std::min(n, known->NextWalk(j));
      w->progressCounter += next - j;
      j = next - 1;
      continue;
    }
    VoidStep(w);
    NetGrpData* grp = NetListGroup(ctx, j);
    if (!grp) continue;
    if (VoidTextShown(w)) {
      std::string name = plat::FromSjis(std::string(grp->netName, strnlen(grp->netName, sizeof grp->netName)));
      VoidText(w, kIdsVoidSignalNet, name.c_str(), j + 1, n);
    }
    s = VoidCancelCheck(w, s);
    const int32_t net = grp->netNo;
    int32_t pages = grp->count < NetGrpListRoom(grp) ? grp->count : NetGrpListRoom(grp);
    for (int32_t k = 0; k < pages && s; ++k) {
      // A page none of whose data can reach the fill cuts nothing: only its
      // cancel check is made.
      if (known && !known->Walk(j, k)) {
        if (known->Live(j, k)) s = VoidCancelCheck(w, s);
        continue;
      }
      DAMPageNo no = NetGrpPageAt(grp, k);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      switch (DAM_GetPageCode(page)) {
        case kPageCodeSigString:
          if (vs->lineClearance >= 0 && !VoidSpared(w, net, kVoidSpareLines))
            VoidSigStringShapes(ctx, acc, VoidDistance(w, vs->lineClearance, kVoidLineFactor), area, level, grp, page);
          break;
        case kPageCodeSigVia:
          if (vs->viaClearance >= 0 && !VoidSpared(w, net, kVoidSpareVias))
            VoidSigViaPadShapes(ctx, acc, VoidDistance(w, vs->viaClearance, kVoidPadFactor), area, level, page);
          if (vs->holeClearance >= 0 && !VoidSpared(w, net, kVoidSpareHoles))
            VoidSigViaHoleShapes(ctx, acc, VoidDistance(w, vs->holeClearance, kVoidPadFactor), area, level, page);
          break;
        case kPageCodeSigTaper:
          if (vs->lineClearance >= 0 && !VoidSpared(w, net, kVoidSpareLines))
            VoidTaperShapes(ctx, acc, VoidDistance(w, vs->lineClearance, kVoidLineFactor), area, level, page, false,
                            VoidSameLevel);
          break;
        default:
          break;
      }
      s = VoidCancelCheck(w, s);
    }
  }
  if (s && !acc.Empty()) s = VoidMerge(ctx, w, acc.SubtractFrom(ctx, s));
  return s;
}
