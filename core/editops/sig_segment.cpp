/*
 * Turns a string and a point index into two end points: the point's kind decides where the start
 * comes from, the next-point lookup gives the end, and a false return leaves end unwritten.
 */
#include "core/editops/sig_segment.h"

#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/select/sel_records_internal.h"

bool SigSegmentFrom(DDMContext* ctx, const void* string, int32_t i, FmtXY* start, FmtXY* end) {
  const SigPoint* p = StringPointAt(string, i);
  if (!p) return false;
  if (SigPointIsStraight(p->kind)) {
    *start = {p->x, p->y};
  } else if (p->kind == kSigPointFillet) {
    FilletGeom f{};
    if (!StringFillet(ctx, string, i, &f)) return false;
    *start = f.nextTangent;
  } else {
    return false;
  }
  *end = SIG_GetNextPoint(ctx, string, i);
  return true;
}
