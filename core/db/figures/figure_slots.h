// Figure-record slots: where a new figure line, arc or via record of a level
// goes, and the setters that fill one in place.
#pragma once
#include <cstdint>

#include "core/db/store/root_pages.h"
#include "core/qnt_api.h"

struct DDMLHead;
// Stores every line, arc and via of a line list as a figure record of its
// level (vias on level 0). A figure via takes the defined via of its via row,
// written into the entry too. Returns 1.
QNT_API int DDM_RegistQNFigList(DDMContext* ctx, DDMLHead* list);
// One entry of such a list: the stored record, or null (another kind, or no
// slot could be had).
struct DDMLRec;
QNT_API void* DDM_RegistQNFigEntry(DDMContext* ctx, DDMLRec& entry);
QNT_API DAMPageNo PDL_SetQNLineRec(DDMContext* ctx, uint32_t head, int32_t tableNo, int32_t x1, int32_t y1,
                                   int32_t x2, int32_t y2, int32_t physNet, int32_t logNet, int16_t pinNo,
                                   void* rec);
QNT_API DAMPageNo PDL_SetQNArcRec(DDMContext* ctx, uint32_t head, int32_t tableNo, int32_t cx, int32_t cy,
                                  int32_t r, int clockwise, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int32_t physNet, int32_t logNet, int16_t pinNo, void* rec);
QNT_API void PDL_SetQNViaRec(DDMContext* ctx, uint32_t head, int32_t tableNo, int32_t x, int32_t y,
                             const char* name, int32_t defViaNo, int32_t logNet, int16_t pinNo, void* rec);

// The slot for a new figure record of 'level' (level 0: figure vias): the
// first deleted record or the next free one of the level's newest figure
// page, else slot 0 of a new page. The page's count covers the slot. Null
// when no page can be made.
void* DDM_FigureRecordSlot(DDMContext* ctx, int32_t level);

// Stores a 60-byte figure record in the newest short figure page (kind 82) of
// 'level', or a new one (8192 bytes, 134 records). The stored copy, or null;
// *header gets its page.
QNT_API void* PDL_AppendQNRec(DDMContext* ctx, int16_t level, const void* record, DataPH** header);
