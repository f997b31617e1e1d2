// The verification run after a board of the earlier product was imported:
// one-point signal strings are marked deleted and every string is reported,
// data pages listed under a level get that level as key 1, and the chains of
// planes, shapes and parts are rebuilt.
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"

namespace {

// Every string of every signal-string page listed in a net group: one-point
// strings are marked deleted (bit 0) and every string is reported once.
void VerifySignalStrings(DDMContext* ctx) {
  for (int32_t i = 0, nets = NetListCount(ctx); i < nets; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp) continue;
    for (int32_t k = 0; k < grp->count; ++k) {
      void* page = NetGrpDataPage(ctx, grp, k, kPageCodeSigString);
      if (!page) continue;
      for (int32_t n = 0; void* rec = DDM_GetSigStringData(ctx, page, n); ++n) {
        auto* str = static_cast<SigStringData*>(rec);
        int32_t points = str->used;
        if (points <= 1) str->status |= 1u;
        int64_t length = static_cast<int16_t>(str->length);
        int64_t payload = kSigStringHeadBytes + int64_t{kSigPointBytes} * (points > 0 ? points : 0);
        if (payload > length) payload = length;  // never report bytes beyond the record
        TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSigString, 0, 0, str->elementNo, 0, 0, 0,
                        static_cast<int32_t>(payload), rec);
      }
    }
  }
}

void SetLevelKeys(DDMContext* ctx, PCBInfData* root) {
  for (int32_t i = 0; i < root->lists[2].count; ++i) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, i)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t j = 0; j < lp->count; ++j) {
      void* page = DAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, j));
      uint32_t code = page ? DAM_GetPageCode(page) : 0;
      if (code == 0x24010 || code == 0x34020 || code == 0x44030) DAM_GetPageHeader(page)->key[0].value = lp->level;
    }
  }
}

}  // namespace

int DDM_DataVerify(DDMContext* ctx) {
  if (!ctx) return 0;
  if (PCBInfData* root = DDM_Open_PCBInfData(ctx)) {
    VerifySignalStrings(ctx);
    SetLevelKeys(ctx, root);
  }
  return DAM_RebuildChains(ctx->dam);
}
