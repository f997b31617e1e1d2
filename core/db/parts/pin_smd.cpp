// The surface-mount test of a part's pins.
#include "core/db/parts/pin_smd.h"

#include "core/db/parts/part_records.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/store/page_lists.h"

// Walks the part's pin pages and stops at the first live record that has both the pin number and a
// mask bit, so of several records with one number a single marked one is enough.
int IsThisSMDPin(int32_t pinNo, uint32_t mask, int32_t partKey) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 4, partKey); p; p = dam_NextPage(p, kKindPartPins, 4, partKey)) {
    const int32_t n = PdpRecCount(p, static_cast<int32_t>(sizeof(SymPinRec)));
    if (n <= 0) return 0;
    const SymPinRec* r = PdpRecords<SymPinRec>(p);
    for (int32_t i = 0; i < n; ++i) {
      if (r[i].status & kFigDeleted) continue;
      if (r[i].pinNo == pinNo && (r[i].status & mask)) return 1;
    }
  }
  return 0;
}
