// Signal strings and signal tapers as check primitives (DRCLA) for the design
// rule check, the hatched-plane check, the chain lengths and the real-time
// check; the physical nets a check settled written back into strings and
// vias; and the defined vias of the part pins brought up to date before a
// check.
//
// A conversion appends behind the first *count entries of 'array' (a heap
// block, or null: *count is then set to 0 first), grows the block as it
// goes, raises *count by what it adds and returns the block, which may have
// moved. When the block cannot grow the conversion stops and returns what it
// built. The caller frees it with MemFree.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Kind of the chain form's entry for a fillet corner: from the point before
// the corner to where the next piece starts, its length the path's.
inline constexpr uint16_t kDrclaFilletChain = 322;
inline constexpr uint16_t kDrclaArcCcw = 1314;
// Status bit of the arc of a fillet corner.
inline constexpr uint32_t kDrclaFlagFilletArc = 0x20000;

// Every net: its strings of the level (0: every level) and its taper pages
// whose first taper lies exactly on that level.
QNT_API DRCLA* DDM_SigToDRCLA(DDMContext* ctx, int16_t level, DRCLA* array, int32_t* count);
// The same; taper outlines carry the physical net of the first live string
// that links their page (-1 when none).
QNT_API DRCLA* DDM_SigToDRCLA_forHat(DDMContext* ctx, int16_t level, DRCLA* array, int32_t* count);
// The strings of one net in the chain form: a fillet corner is one entry,
// and the tapers at the ends of straight runs and fillets are added.
QNT_API DRCLA* DDM_SigToDRCLA_NET(DDMContext* ctx, int16_t level, int32_t netNo, DRCLA* array, int32_t* count);
// The strings of every net but 'netNo' on exactly 'level': straight runs
// (of strings whose conversion switch is 0) and taper outlines only when
// they meet the box (left, top, right, bottom; top the larger y).
QNT_API DRCLA* DDM_SigToDRCLA_OtherNet(DDMContext* ctx, int16_t level, int32_t netNo, DRCLA* array, int32_t* count,
                                       int32_t left, int32_t top, int32_t right, int32_t bottom);

// Copies the physical net of entries first..last (inclusive) into their
// source strings; taper outline entries are passed over. Returns 1.
QNT_API int DDM_DrcRefrectToSigLine(DDMContext* ctx, DRCLA* array, int32_t first, int32_t last);
// Copies the net of every via entry with a source into that signal via.
// Returns 1.
QNT_API int DDM_DrcRefrectToSigVia(DDMContext* ctx, DDMLHead* vias);
// Recomputes the via rows of the pins of every live part from their defined
// vias: 2 when some pin's via row changed, else 0.
QNT_API int DDM_DrcMakePinDefVia(DDMContext* ctx);

// True when the box of the two points meets the box left, top, right,
// bottom (edges count).
bool DDM_RectOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left, int32_t top, int32_t right,
                     int32_t bottom);
