// Acting on the marked set of the selection engine (editor/edit/sel_mark.h):
// the work-area check, copies, moves with their level step, and delete; each
// records its way back in the command's edit batch. Only the kinds switched
// on in the filter take part.
#pragma once
#include <cstdint>

#include "core/editops/edit_batch.h"
#include "editor/edit/sel_mark.h"

// 1 when every marked element shifted by n * (dx, dy), n = 1..count, stays in
// the work area; 0 at the first that leaves it.
int SelAreaCheck(DDMContext* ctx, int32_t dx, int32_t dy, const SelKindFilter& filter, int32_t count);
// count copies of every marked element, copy n at n * (dx, dy), on 'level'
// when the level-edit switch is on (else each on its source's level); the
// copies carry the new-data mark and are released. Their removal is
// recorded in the batch, for its take back. The number of source figure
// lines copied.
int32_t SelCopyMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, int32_t count,
                      const SelKindFilter& filter, int16_t level, EditBatch& batch);
// Moves every marked element by (dx, dy); with the level-edit switch the
// lines, texts and planes then go onto 'level' (edit types 3-6), the old
// records deleted. The way back is recorded in the batch, for its take back.
void SelMoveMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, const SelKindFilter& filter,
                   int16_t level, EditBatch& batch);
// Deletes every element carrying the selection mark; their restore is
// recorded in the batch, for its take back.
void SelDeleteMarked(DDMContext* ctx, plat::Hwnd view, EditBatch& batch);
