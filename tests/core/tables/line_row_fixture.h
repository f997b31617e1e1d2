// Pointing a line-table row of a test design at an aperture.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/tables/line_table.h"

namespace tolva::test {

// Row lineNo of the design's line table takes its width from the aperture.
inline void SetLineAperture(DDMContext* ctx, int32_t lineNo, int32_t aperture) {
  auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                         size_t(lineNo) * sizeof(ZLinTbl));
  row->aptNo = aperture;
}

}  // namespace tolva::test
