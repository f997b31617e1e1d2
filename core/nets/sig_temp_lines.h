// Line-list records of data under construction: routing-buffer items and
// single rats, for painting them at once.
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/qnt_api.h"

struct Rats;
struct SigPlaceTmpItem;

// A line or rats item into a line, a via item into a via (nets -1, no
// source); 1. Other item types leave the block untouched.
QNT_API int DDM_SigPlace_TempToDDMLine(DDMContext* ctx, const SigPlaceTmpItem* item, DDMLBlock<1>* out);
// The rats as one line (its level, status and line number; nets -1); the block.
QNT_API DDMLBlock<1>* DDM_SigTempLineToDDML(DDMContext* ctx, const Rats* rats, DDMLBlock<1>* out);
