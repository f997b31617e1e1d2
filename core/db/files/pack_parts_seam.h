// What the pack needs of the part module: placed parts take the current
// data of their symbol records before the design is packed. Until that
// module is in this tree the parts keep the copies they have; the seam then
// becomes one call of DDM_SymPlaceUpdateFromQN.
#pragma once
#include "core/db/store/design_context.h"

int PackRefreshPartCopies(DDMContext* ctx);
