// The part class page (one per design: the next shape and part keys and the
// part-list columns) and the QN-form pages of one part found by its keys.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/qnt_api.h"

// At database initialisation: finds the part class page or makes it, and
// keeps it for PDP_Get_PdpClass. 1, or 0 when it could neither find nor make it.
QNT_API int PDP_ModuleInit(DDMContext* ctx);
// The part class page (its header; the 32 data bytes follow), cached in the
// context; null when the design has none.
QNT_API DataPH* DDM_Open_PdpClass(DDMContext* ctx);
// Makes the page with next keys 0, sort order 0, "ABS" and "ABSZRMH",
// registered in the table page list. Null when the store refuses.
QNT_API DataPH* PDP_CreatePdpClass(DDMContext* ctx);
// The part class page of the open design (set by PDP_ModuleInit), or null.
QNT_API DataPH* PDP_Get_PdpClass();

// The shape page whose key 4 is the part's shape key, or null.
QNT_API DataPH* PDP_GetSymUseShapeData(DataPH* part);
// The shape's pad page (kind 97, same key 4), or null.
QNT_API DataPH* PDP_GetShapeUseViaData(DataPH* shape);
// The part's pin page (kind 102, same key 4), or null.
QNT_API DataPH* PDP_GetCripSymUsePinData(DataPH* part);
// The box of the four body corners as {min x, max y, max x, min y}.
QNT_API LtrbRect* PDP_GetSymbolRect(LtrbRect* out, DataPH* part);
// The same box from the first four corners of a part page.
QNT_API LtrbRect* PDP_GetSymbolPlaceRect(LtrbRect* out, const SymPlace* place);
