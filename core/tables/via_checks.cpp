// Checks and clean-up of the via table's generated rows: whether a hole's
// layer span may change, freeing generated rows nothing uses, and clearing
// the unused aperture word 0.
//
// NOTES ON THE DESIGN
//
// (1) The loops over generated rows run from 1024 up to and including the
//     highest row, which is as much a generated row as the others.
// (2) The use count reads the pin figures of every part on the root's part
//     list, the signal vias of every net and the figure vias of every level
//     page: a row any of them names stays.
#include <cstring>
#include <vector>

#include "core/db/store/root_pages.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_record_walk_internal.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"

namespace {

constexpr uint32_t kFigDeleted = 0x80000000u;

}  // namespace

int DDM_TVT_NewFTCheck(DDMContext* ctx, int32_t drill, int32_t first, int32_t last) {
  if (first <= 0 || last <= 0) return 1;
  void* t = DDM_Open_ViaTable(ctx);
  if (!t) return 1;
  const ViaLayerRec* layers = VT_Head(t)->layers;
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = kViaFirstGenerated; k <= VT_Last(t); ++k) {
    if (rows[k].setMode != kViaSetGenerated || rows[k].drlNo != drill) continue;
    for (int32_t i = 1; i < kViaLayerRows; ++i) {
      const ViaLayerRec& l = layers[i];
      if (l.layer <= 0 || (l.layer >= first && l.layer <= last) || (l.levelCode & 0xF) == 14) continue;
      uint32_t kind = ViaAptKind(rows[k].apt[i]);
      if (kind == 2 || kind == 4) return 0;
    }
  }
  return 1;
}

int DDM_TVT_ViaUseCheck(DDMContext* ctx) {
  void* t = DDM_Open_ViaTable(ctx);
  if (!t || VT_Last(t) < kViaFirstGenerated) return 1;
  int32_t last = VT_Last(t);
  std::vector<int32_t> uses(size_t(last - kViaFirstGenerated + 1), 0);
  auto count = [&](int32_t viaNo) {
    if (viaNo >= kViaFirstGenerated && viaNo <= last) ++uses[size_t(viaNo - kViaFirstGenerated)];
  };
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t r = 0; char* rec = PinRecAt(ctx, page, r); ++r) {
        uint32_t status;
        int32_t viaNo;
        std::memcpy(&status, rec + kPinRecStatus, 4);
        std::memcpy(&viaNo, rec + kPinRecViaNo, 4);
        if (!(status & kPinRecDeleted)) count(viaNo);
      }
    });
  }
  TBL_ForEachLiveSigVia(ctx, [&](SigVia* via, int32_t) { count(via->viaNo); });
  TBL_ForEachLevelRecord(ctx, kPageCodeFigVias, kFigRecBytes, [&](DataPH*, char* rec) {
    uint32_t status;
    int32_t viaNo;
    std::memcpy(&status, rec, 4);
    std::memcpy(&viaNo, rec + 6, 4);
    if (!(status & kFigDeleted)) count(viaNo);
  });
  t = DDM_Open_ViaTable(ctx);
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = kViaFirstGenerated; k <= last; ++k) {
    if (rows[k].setMode != kViaSetGenerated || uses[size_t(k - kViaFirstGenerated)] != 0) continue;
    std::memset(&rows[k], 0, sizeof rows[k]);
    rows[k].viaNo = k;
  }
  return 1;
}

int DDM_TVT_AptNo0_Clear(DDMContext* ctx) {
  void* t = DDM_Open_ViaTable(ctx);
  if (!t) return 1;
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = 0; k <= VT_Last(t); ++k) rows[k].apt[0] = 0;
  return 1;
}
