// Free flashes (per level) and part flashes (per part and level): appending a
// flash record to the newest page of its key, with new pages and, for part
// flashes, pages grown by doubling.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

constexpr int32_t kFreeFlashPageBytes = 8192;
constexpr int32_t kPartFlashFirstPageBytes = 256;

// The stored record, with its page in *page; null when no page could be made
// (nothing stored then).
QNT_API QNFigRec* TmpList_Append(int16_t level, const QNFigRec* rec, DataPH** page);
// The next free slot of the newest free-flash page of the level, or the first
// of a new page; null when none can be made.
QNT_API QNFigRec* TmpList_FreeSlot(int16_t level, DataPH** page);
QNT_API DataPH* TmpList_NewPage(int16_t level);

QNT_API QNFigRec* TmpList2_Append(int32_t partKey, int16_t level, const QNFigRec* rec, DataPH** page);
// The next slot of the part's newest page when it is of the level (grown when
// full), else the first slot of a new page of the level.
QNT_API QNFigRec* TmpList2_FreeSlot(int32_t partKey, int16_t level, DataPH** page);
QNT_API DataPH* TmpList2_NewPage(int32_t partKey, int16_t level);
// A page of twice the size (or more) holding the full page's status, count,
// area and records; the old page is deleted. Null when it cannot be made.
QNT_API DataPH* TmpList2_Grow(int32_t partKey, int16_t level, DataPH* full, int16_t serial);
