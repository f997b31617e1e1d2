// Part pages as the core library makes and walks them.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"

struct SelCondition;
struct SelectObj;

// A new part page (capacity 0 means 64): flags, name and reserved words 0,
// every corner coordinate 0x80000000, the two shape page numbers, an empty
// list. Null when the store refuses.
SymPlace* DDM_SymPlaceCreate(DDMContext* ctx, void* shapeInfo, void* shapeIndex, int32_t capacity);
// Doubles the page list under the database lock; the part page's new address
// (its number stays), or null (the page unchanged).
SymPlace* DDM_SymGrowPageList(DDMContext* ctx, SymPlace* part);
// Appends the page's number to the part's list (growing it when full); the
// part page's possibly new address, or null when it could not grow (the part
// page is then unchanged at its old address).
SymPlace* DDM_SymAddPageNo(DDMContext* ctx, SymPlace* part, void* page);
// The first live part whose assign name equals 'name' (trailing blanks cut
// from both, case ignored). The caller's buffer loses its trailing blanks,
// and a name beginning with a blank is emptied and finds nothing.
SymPlace* DDM_GetSymFromName(DDMContext* ctx, char* name);
// The next live part of the root's placed-part list after the cursor (word 0
// the next index; current page the part last visited); null at the end.
SymPlace* DDM_SelCond_NextSym(DDMContext* ctx, SelCondition* cond);
// The first page of the part's list with that page code, or null.
void* DDM_SymGetPageByCode(DDMContext* ctx, SymPlace* part, uint32_t pageCode);

// The part alone as entry 0 {0, part page, 0}, or null when no live part
// agrees with the assign name in at most 17 bytes.
SelectObj* DDM_GetSymSelFromAssign(DDMContext* ctx, const char* assign);
// The first (or every) pin of that name of the part named by entry 0 of a
// part list, owner = the part page and index 0.
SelectObj* DDM_GetSymPinSel(DDMContext* ctx, SelectObj* partList, const char* pinName);
SelectObj* DDM_GetSymPinSelAll(DDMContext* ctx, SelectObj* partList, const char* pinName);
// The same for a part at hand, without a part list.
SelectObj* DDM_GetSymPinSelOfPart(DDMContext* ctx, SymPlace* part, const char* pinName, bool all);

// Clears the bits in every SymPin of the part; the number of pins visited.
int32_t DDM_OneSymPinStsClear(DDMContext* ctx, SymPlace* part, uint32_t bits);
// Bit 31 of every 60-byte record's status (set for a non-zero flag, else
// cleared); bit 0 of every variable-length record's status. Both return 1.
int DDM_PageRecDelFlagSet(DDMContext* ctx, void* page, int flag);
int DDM_PageVarRecFlagSet(DDMContext* ctx, void* page, int flag);
