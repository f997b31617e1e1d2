// Catches that answer one pick or one box with the vias and signal lines to
// work on: a figure via under the cursor, the signal vias in a box, one
// string segment under the cursor, every string segment in or across a box
// (a rounded corner always whole).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct QNFigRec;
struct SelCondition;
struct SelectGrpData;
struct SelectObj;

// What DDM_QnViaCatch_Single hands back (freed by the caller with MemFree).
struct QnViaCatchBlock {
  int32_t one;   // 1
  int32_t zero;  // 0
  QNFigRec* via;
};

// The next live figure via after the condition's cursor whose pad on a via
// display level holds the point. The number filter: 0 any, -1 defined-via
// number 0 or below, else that defined-via number. Null when none.
QNT_API QnViaCatchBlock* DDM_QnViaCatch_Single(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
// Every live signal via whose pad meets the box on a via display level (the
// pad taken as the square of half side = its outer width) and that passes
// DDM_SigViaCatch_CheckSameViaNo. Vias of locked nets set *locked instead.
// Null when none.
QNT_API SelectObj* DDM_SigViaCatch_Box(DDMContext* ctx, SelCondition* cond, int32_t x1, int32_t y1, int32_t x2,
                                       int32_t y2, int defViaFlag, int32_t* locked);
// 1 when the number filter is 0, or equals the entry's via number (with
// defViaFlag: the defined-via number of its via row); 0 otherwise and when
// the entry's page cannot be had.
QNT_API int DDM_SigViaCatch_CheckSameViaNo(DDMContext* ctx, const SelCondition* cond, const SelectGrpData* entry,
                                           int defViaFlag);
// The next segment after the cursor of a shown, live string of the number
// filter under the point (within the radius for hairlines, on the drawn body
// otherwise). A hit in a locked net beeps, sets *locked and passes over the
// rest of that page.
QNT_API SelectObj* DDM_SigLineCatch_Single(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                           int32_t ry, int32_t* locked);
// Every segment of shown, live strings of the number filter in or across the
// box, each once. Locked nets set *locked instead. Null when none.
QNT_API SelectObj* DDM_SigLineCatch_Box(DDMContext* ctx, SelCondition* cond, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2, int32_t marginX, int32_t marginY, int32_t* locked);
