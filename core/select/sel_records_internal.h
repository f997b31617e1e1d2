// Reaching the records that selection entries and the net scan name, and the
// fillet of a string corner, for the catches and getters of this folder.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"

struct SelectObj;
struct SelectGrpData;
struct NetGrpData;

// The data page an entry names, or null.
void* SelEntryPage(DDMContext* ctx, const SelectGrpData* e);
// The record an entry names in its data page (rats, via, pin reference,
// string or part pin, by the page's code; the record's kind must match),
// or null. *pageCode gets the page's code when the page exists.
void* SelEntryRecord(DDMContext* ctx, const SelectGrpData* e, uint32_t* pageCode);
// The net group an entry names as owner, or null.
NetGrpData* SelEntryNet(DDMContext* ctx, const SelectGrpData* e);
// The net group of a page number, or null.
NetGrpData* NetGroupOfPage(DDMContext* ctx, DAMPageNo no);

// Points in use of a string, bounded by its capacity and its length.
int32_t StringUsed(const void* string);
// Point i of a string, or null beyond the points in use.
const SigPoint* StringPointAt(const void* string, int32_t i);
SigPoint* StringPointAt(void* string, int32_t i);

// The fillet drawn at string point i (a fillet corner): centre, tangent point
// on the previous side and on the next side, and the turning direction
// (0 left, 1 right). False when it cannot be computed.
struct FilletGeom {
  FmtXY centre, prevTangent, nextTangent;
  int side;
  int32_t radius;
};
bool StringFillet(DDMContext* ctx, const void* string, int32_t i, FilletGeom* out);
