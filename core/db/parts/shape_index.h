// The shape index (one FmtSymShape per shape, one ShapeInfo per part type,
// listed in the shape-library root) and the lookups of shapes, part types and
// placed parts by name or key. Names are compared with trailing blanks cut:
// shape names without regard to letter case, part-type names exactly.
#pragma once
#include <cstdint>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/qnt_api.h"

// ---- Index and information pages (page data pointers) ----------------------
// A new index page for the name with room for 'capacity' page numbers (0 means
// 64) and an element number from the member client; null when not made.
QNT_API FmtSymShape* DDM_CreateShapeIndexPage(DDMContext* ctx, const char* name, int32_t capacity);
// Appends the element page's number, doubling the page first when full. The
// index page (it may have moved), or null when it could not grow.
QNT_API FmtSymShape* DDM_ShapeIndexAddPage(DDMContext* ctx, FmtSymShape* index, void* elementPage);
// Doubles the capacity under the database lock; the page keeps its number.
QNT_API FmtSymShape* DDM_ShapeIndexGrow(DDMContext* ctx, FmtSymShape* index);
// A new part-type page of n empty pin rows whose first link names the index page.
QNT_API ShapeInfo* DDM_CreateShapeInfoPage(DDMContext* ctx, FmtSymShape* index, int32_t n);
// Re-sizes the page to n pin rows (new rows empty) under the database lock.
QNT_API ShapeInfo* DDM_ShapeInfoSetPinCount(DDMContext* ctx, ShapeInfo* info, int32_t n);
// The page numbers an index page really holds (its count within its bytes).
QNT_API int32_t DDM_ShapeIndexCount(const FmtSymShape* index);

// ---- Lookups (null or 0 when nothing matches) -------------------------------
QNT_API FmtSymShape* DDM_GetSymShape_name(DDMContext* ctx, const char* name);
QNT_API DAMPageNo DDM_GetSymShapePageNo_name(DDMContext* ctx, const char* name);
QNT_API FmtSymShape* DDM_GetSymShape_ShpKey(DDMContext* ctx, int32_t key);
QNT_API FmtSymShape* DDM_GetSymShapePage_ShpKey(DDMContext* ctx, DAMPageNo* pageNo, int32_t key);
QNT_API ShapeInfo* DDM_GetSLIBShapeInfo_name(DDMContext* ctx, const char* name);
QNT_API SymPlace* DDM_GetSymPlace_Key(DDMContext* ctx, DAMPageNo* pageNo, int32_t key);
QNT_API SymPlace* DDM_GetSymSymPlace_groupQN(DDMContext* ctx, int32_t key);

// Entry i of the shape list (0) or symbol list (1) of the shape-library root,
// 0 beyond it; and the list's count.
QNT_API DAMPageNo DDM_SLIB_GetEntry(DDMContext* ctx, int list, int32_t i);
QNT_API int32_t DDM_SLIB_GetCount(DDMContext* ctx, int list);
// Sets entry i of the list (nothing for an entry the list does not hold).
QNT_API void DDM_SLIB_SetEntry(DDMContext* ctx, int list, int32_t i, DAMPageNo no);
