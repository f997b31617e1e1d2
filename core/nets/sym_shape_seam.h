// What the part pins read of the parts module's shape lookups. Until that
// module is in this tree, the part page of a part record page is found here
// by its key: the live part of the root's list whose symbol number equals key
// 4 of the record page. It becomes one call of DDM_GetSymSymPlace_groupQN.
#pragma once
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"

SymPlace* SymSeamPartOfRecordPage(DDMContext* ctx, const DataPH* partRecordPage);
