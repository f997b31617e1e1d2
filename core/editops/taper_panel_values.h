// The taper fields of the option panel that the taper commands take by value,
// and the panel's via filter.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct PanelValues {
  int32_t smooth;         // non-zero: the taper runs along the whole segment
  int32_t taperLength;    // design units; 0 or less: one pad width
  int32_t numberingKind;  // 0 via numbers, otherwise defined-via numbers
  int32_t viaNo;          // above 0 with kind 0: only vias of that row
  int32_t defViaNo;       // above 0 with another kind: only rows of that defined via
  int32_t lineNo;         // above 0: only lines of that line-table row
  int32_t boxMode;        // 0 single, otherwise box
};

// Whether a via or pin of via-table row viaNo passes the panel's filter.
QNT_API bool TaperViaFilterPasses(DDMContext* ctx, const PanelValues& pv, int32_t viaNo);
