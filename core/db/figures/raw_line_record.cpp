// A figure-line record filled from two points as given. Unlike the check's
// drcLineDataSet it never reorders the ends: the plane check's markers point
// from the first end it found.
#include "core/db/figures/raw_line_record.h"

#include <cstring>

#include "core/base/geometry/distance.h"

QNFigRec* drcLineDataSetRaw(QNFigRec* rec, int32_t a, int32_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::memset(rec, 0, sizeof *rec);
  rec->kind = kFigKindLine;
  rec->tableNo = b;
  rec->length = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
  rec->p.d.dx = static_cast<int32_t>(int64_t{x2} - x1);
  rec->p.d.dy = static_cast<int32_t>(int64_t{y2} - y1);
  rec->u.ends = {x1, y1, x2, y2};
  rec->phNet = -1;
  rec->lgNet = a;
  rec->taperPage = MakeDAMPageNo(0, 0);
  return rec;
}
