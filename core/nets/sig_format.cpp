// Building signal records before they are registered. A formatter fills every
// field of its record in one call and computes what follows from the
// geometry: segment lengths, the rats length, the string's rectangle.
//
// NOTES ON THE DESIGN
// (1) Only the formatter of new strings draws element numbers, the string's
//     first and then one per point slot; rebuilt strings keep the element
//     numbers of their points and of the buffer they are built into.
// (2) A string's rectangle follows the drawn trace: a fillet corner adds its
//     arc between the tangent points, a chamfer its two cut points, each with
//     the legs from its neighbours; the stored corner point itself adds
//     nothing, nor does a corner that does not fit on its legs.
#include "core/nets/sig_format.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"

namespace {

int32_t NewElementNo() {
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  return no;
}

void WriteHead(void* out, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin, int32_t capacity,
               int32_t used) {
  auto* s = static_cast<SigStringData*>(out);
  s->length = static_cast<uint16_t>(SigStringBytes(capacity));
  s->kind = kSigKindString;
  s->status = 0;
  s->lineNo = lineNo;
  s->level = level;
  s->physNet = physNet;
  s->lgpin = lgpin;
  s->convSwitch = 0;
  s->capacity = capacity;
  s->used = used;
}

void WriteRect(DDMContext* ctx, void* out) {
  MinMaxRect r;
  DDM_GetStringMinMax(&r, ctx, out);
  auto* s = static_cast<SigStringData*>(out);
  s->minx = r.minx;
  s->miny = r.miny;
  s->maxx = r.maxx;
  s->maxy = r.maxy;
}

int32_t LengthToNext(const SigPoint* points, int32_t i, int32_t used) {
  if (i >= used - 1) return 0;
  return Distance_Pnt_to_Pnt(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

// The rebuild shared by the three formatters of edited strings: straight and
// fillet points get their marks from 'keep' (their source marks AND the mask).
void Rebuild(DDMContext*, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin, int32_t capacity,
             int32_t used, const SigPoint* points, uint16_t mask, void* out) {
  WriteHead(out, lineNo, level, physNet, lgpin, capacity, used);
  for (int32_t i = 0; i < capacity; ++i) {
    SigPoint* p = SigStringPoint(out, i);
    std::memcpy(p, &points[i], sizeof *p);
    if (p->kind == kSigPointFirst || p->kind == kSigPointLine) {
      p->marks = static_cast<uint16_t>(p->marks & mask);
      p->value = LengthToNext(points, i, used);
    } else if (p->kind == kSigPointFillet) {
      p->marks = static_cast<uint16_t>(p->marks & mask);
    }
  }
}

void Extend(MinMaxRect* r, FmtXY mn, FmtXY mx) {
  r->minx = std::min(r->minx, mn.x);
  r->miny = std::min(r->miny, mn.y);
  r->maxx = std::max(r->maxx, mx.x);
  r->maxy = std::max(r->maxy, mx.y);
}

}  // namespace

int DDM_MakeFmtSigLine(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                       int32_t capacity, int32_t used, const FmtXY* points, void* out) {
  WriteHead(out, lineNo, level, physNet, lgpin, capacity, used);
  static_cast<SigStringData*>(out)->elementNo = NewElementNo();
  for (int32_t i = 0; i < capacity; ++i) {
    SigPoint* p = SigStringPoint(out, i);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->marks = 0;
    p->furtherMarks = 0;
    p->x = points[i].x;
    p->y = points[i].y;
    p->value = i < used - 1 ? Distance_Pnt_to_Pnt(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y) : 0;
    p->taperPage = MakeDAMPageNo(0, 0);
    p->elementNo = NewElementNo();
  }
  WriteRect(ctx, out);
  return 1;
}

int DDM_MakeFmtSigLine2(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                        int32_t capacity, int32_t used, const SigPoint* points, void* out) {
  Rebuild(ctx, lineNo, level, physNet, lgpin, capacity, used, points, 0, out);
  WriteRect(ctx, out);
  return 1;
}

int DDM_MakeFmtSigLine3(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                        int32_t capacity, int32_t used, const SigPoint* points, uint16_t mask, void* out) {
  Rebuild(ctx, lineNo, level, physNet, lgpin, capacity, used, points, mask, out);
  WriteRect(ctx, out);
  return 1;
}

int DDM_MakeFmtSigLine4(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                        int32_t capacity, int32_t used, const SigPoint* points, void* out) {
  Rebuild(ctx, lineNo, level, physNet, lgpin, capacity, used, points, 0, out);
  for (int32_t i = 0; i < capacity; ++i) {
    SigPoint* p = SigStringPoint(out, i);
    p->taperPage = MakeDAMPageNo(0, 0);
    if (i < used) p->furtherMarks = static_cast<uint16_t>(p->furtherMarks & ~(kSigPtTaperOnEndingSeg | kSigPtTaperOnStartingSeg));
  }
  WriteRect(ctx, out);
  return 1;
}

void DDM_MakeFmtSigVia(DDMContext*, int32_t viaNo, int32_t physNet, int32_t lgpin, int32_t x, int32_t y, void* out) {
  SigVia v{};
  v.length = kSigViaBytes;
  v.kind = kSigKindVia;
  v.viaNo = viaNo;
  v.physNet = physNet;
  v.lgpin = lgpin;
  v.x = x;
  v.y = y;
  std::memcpy(out, &v, sizeof v);
}

int DDM_MakeFmtRats(DDMContext*, int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    int32_t end1, int32_t end2, void* out) {
  auto* r = static_cast<Rats*>(out);
  r->length = kRatsBytes;
  r->kind = kSigKindRats;
  r->status = 0;
  r->lineNo = lineNo;
  r->level = level;
  r->lgpin = end2 < end1 ? end2 : end1;
  r->endFlags = 0;
  r->x1 = x1;
  r->y1 = y1;
  r->x2 = x2;
  r->y2 = y2;
  r->len = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
  return kRatsBytes;
}

void* DDM_MakeFmtPinRef(void* out, DDMContext*, DAMPageNo partPage, int32_t pinIndex, int32_t physNet) {
  PinRef ref{kPinRefBytes, kSigKindPinRef, 0, physNet, 0, 0, 0, partPage, pinIndex};
  std::memcpy(out, &ref, sizeof ref);
  return out;
}

void DDM_MakeFmtSigTaper(DDMContext*, int16_t level, int32_t lineNo, int32_t setting1, int32_t setting2,
                         int32_t reserved22, int32_t farX, int32_t farY, int32_t padX, int32_t padY, int32_t x3,
                         int32_t y3, int32_t reserved50, int32_t halfLineWidth, int32_t cx, int32_t cy,
                         int32_t halfPadWidth, uint32_t status, void* out) {
  auto* t = static_cast<SigTaper*>(out);
  t->length = kSigTaperBytes;
  t->kind = kSigKindTaper;
  t->status = status;
  t->level = level;
  t->lineNo = lineNo;
  t->setting1 = setting1;
  t->setting2 = setting2;
  t->reserved22 = reserved22;
  t->farX = farX;
  t->farY = farY;
  t->padX = padX;
  t->padY = padY;
  t->x3 = x3;
  t->y3 = y3;
  t->reserved50 = reserved50;
  t->halfLineWidth = halfLineWidth;
  t->cx = cx;
  t->cy = cy;
  t->halfPadWidth = halfPadWidth;
}

MinMaxRect* DDM_GetStringMinMax(MinMaxRect* out, DDMContext* ctx, const void* string) {
  *out = MinMaxRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const auto* head = static_cast<const SigStringData*>(string);
  int32_t used = head->used, capacity = head->capacity;  // packed fields: read by value
  if (used > capacity) used = capacity;
  for (int32_t i = 1; i < used; ++i) {
    const SigPoint* pt = SigStringPoint(string, i);
    FmtXY mn{}, mx{};
    if (pt->kind == kSigPointFirst || pt->kind == kSigPointLine) {
      FmtXY p = SIG_GetPrevPoint(ctx, string, i);
      Lin_MinMaxPointGet(p.x, p.y, pt->x, pt->y, &mn, &mx);
    } else if (pt->kind == kSigPointFillet || pt->kind == kSigPointChamfer) {
      FmtXY p = SIG_GetPrevPoint(ctx, string, i), n = SIG_GetNextPoint(ctx, string, i);
      FmtXY t1{}, t2{};
      if (pt->kind == kSigPointFillet) {
        FmtXY centre{};
        int side = 0;
        if (!calc_Fillet(pt->x, pt->y, p.x, p.y, n.x, n.y, pt->value, &centre, &t1, &t2, &side, nullptr)) continue;
        // Arcs run counterclockwise: a right turn's arc runs from t2 to t1.
        if (side != 0) std::swap(t1, t2);
        Arc_MinMaxPointGet(t1.x, t1.y, t2.x, t2.y, centre.x, centre.y, pt->value, &mn, &mx);
      } else {
        if (!calc_Chamfer(pt->x, pt->y, p.x, p.y, n.x, n.y, pt->value, &t1, &t2, nullptr)) continue;
        Lin_MinMaxPointGet(t1.x, t1.y, t2.x, t2.y, &mn, &mx);
      }
      // The straight legs from the neighbours to the corner's drawn ends.
      Extend(out, p, p);
      Extend(out, n, n);
    } else {
      continue;
    }
    Extend(out, mn, mx);
  }
  return out;
}
