// Selection entries of signal strings: whether two entries name the same
// element or the same string, and the marking of entries that repeat a
// string named before them.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;
struct SelectGrpData;

// Bit 31 of an entry's kind word: the entry repeats a string named before it.
inline constexpr uint32_t kSelRepeatedString = 0x80000000u;

// 1 when both entries exist and name the same page, record, point and the
// two words after it; else 0.
QNT_API int DDM_SelectObj_SameCheck(const SelectGrpData* a, const SelectGrpData* b);
// 1 when both entries exist and name the same page and record; else 0.
QNT_API int DDM_SelectObj_SameStringCheck(const SelectGrpData* a, const SelectGrpData* b);
// Clears bit 31 of every entry's kind word, then sets it on every entry of
// kind word 0 that names the page and record of an entry before it in walk
// order (groups in order, entries in order). 1.
QNT_API int DDM_SigLine_SelDupStringChk(DDMContext* ctx, SelectObj* sel);
