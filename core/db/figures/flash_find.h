// Finding the flash standing exactly at a point, among the free flashes of a
// level or a part's flashes of a level, and clearing status bits over a
// whole kind of figure-record pages.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// The first free flash of the level, newest page first, whose centre is the
// point and that is not deleted, selected or highlighted; *page gets its
// page. With visibleOnly a level that is not displayed has none. Null when
// none.
QNT_API QNFigRec* PdfFindAtPoint(int visibleOnly, FmtXY point, int16_t level, DataPH** page);
QNT_API QNFigRec* PdvArcTaperOnce(FmtXY point, int16_t level, DataPH** page);
// The same over the part key's flash pages of the level.
QNT_API QNFigRec* PdfPartFindAtPoint(int visibleOnly, FmtXY point, int32_t partKey, int16_t level, DataPH** page);
QNT_API QNFigRec* PinArcTaperOnce(FmtXY point, int32_t partKey, int16_t level, DataPH** page);

// Clears the bits in the status of every record of every page of the kind.
// Only the kinds of figure-record pages (figure lines, figure vias, free and
// part flashes) have records of a known size; other kinds are left alone.
QNT_API void DamClearStatus(int kind, uint32_t bits);
