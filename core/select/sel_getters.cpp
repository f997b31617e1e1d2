// Getters of selected data.
//
// NOTES ON THE DESIGN
//
// (1) Indexes are always checked against the list (also where callers are
//     trusted to pass valid ones), and a record is read only when its page's
//     code and its kind agree with the getter: a stale entry reads as none.
#include "core/select/sel_getters.h"

#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/line_table.h"

namespace {

// The record of entry (g, c) when its page has the code, else null.
template <typename T>
T* Rec(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, uint32_t code) {
  uint32_t got = 0;
  // SelEntryRecord leaves the page code alone when the page cannot be had, so the 0 set above
  // stays and matches no getter's code.
  void* r = SelEntryRecord(ctx, SelEntry(sel, g, c), &got);
  // The code is compared before the cast because the cast itself checks nothing: a via record
  // asked for as a rats line would otherwise be read with the wrong layout.
  return r && got == code ? static_cast<T*>(r) : nullptr;
}

// The string point the entry names.
const SigPoint* SelPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, const void** string = nullptr) {
  // The string is handed out before the point index is tested, so a caller can get a string
  // together with a null point.
  const void* s = Rec<const void>(ctx, sel, g, c, kPageCodeSigString);
  if (string) *string = s;
  // A string that was found proves that the entry exists, so the entry is used here without a null
  // test.
  return s ? StringPointAt(s, SelEntry(sel, g, c)->pointIndex) : nullptr;
}

FmtXY Pos(const SigPoint* p) { return FmtXY{p->x, p->y}; }

// Which pair of ends LinPoint gives for a string segment; a rats line has only its two stored ends
// and ignores the choice.
enum class Ends { Stored, Drawn, Piece };

// Gives 0 only when the page cannot be had. A result of 1 does not prove that p1 and p2 were
// written, so callers that need to know must preset them.
int LinPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2, Ends how) {
  uint32_t code = 0;
  const SelectGrpData* e = SelEntry(sel, g, c);
  if (!SelEntryPage(ctx, e)) return 0;
  void* rec = SelEntryRecord(ctx, e, &code);
  // The page is there but the entry names no valid record in it, which counts as 1 with the ends
  // untouched.
  if (!rec) return 1;
  if (code == kPageCodeRats) {
    const auto* r = static_cast<const Rats*>(rec);
    *p1 = FmtXY{r->x1, r->y1};
    *p2 = FmtXY{r->x2, r->y2};
    return 1;
  }
  if (code != kPageCodeSigString) return 1;
  const int32_t p = e->pointIndex;
  const SigPoint* at = StringPointAt(rec, p);
  if (!at) return 1;
  switch (how) {
    case Ends::Stored:
      // The last point starts no stored segment: in a string of 3 points, p = 2 asks for point 3,
      // gets null and leaves both ends as they were.
      if (const SigPoint* next = StringPointAt(rec, p + 1)) {
        *p1 = Pos(at);
        *p2 = Pos(next);
      }
      return 1;
    case Ends::Drawn: {
      FilletGeom f;
      // For a corner the two ends are those of the arc itself, so the line between them is the
      // arc's chord; the straight run after the corner is what Ends::Piece gives.
      if (at->kind == kSigPointFillet) {
        if (StringFillet(ctx, rec, p, &f)) {
          *p1 = f.prevTangent;
          *p2 = f.nextTangent;
        }
      } else {
        *p1 = Pos(at);
        *p2 = SIG_GetNextPoint(ctx, rec, p);
      }
      return 1;
    }
    case Ends::Piece:
      // The result is dropped on purpose of the shared rule: a fillet that cannot be computed
      // still gives 1, with the ends untouched.
      DDM_SigString_GetSegmentPoints(ctx, rec, p, p1, p2);
      return 1;
  }
  return 1;
}

int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// Length of a fillet's arc, counted in its turning direction.
double FilletArcLength(const FilletGeom& f) {
  // Both angles are taken at the arc's centre, towards the tangent points where the arc begins and
  // ends.
  const double a1 = GetAngle(f.centre.x, f.centre.y, f.prevTangent.x, f.prevTangent.y);
  const double a2 = GetAngle(f.centre.x, f.centre.y, f.nextTangent.x, f.nextTangent.y);
  // The order of the angles picks which of the two arcs between them is measured. A right turn
  // runs the other way round, so its angles are swapped.
  return f.side == 0 ? GetArcDistance(f.radius, a1, a2) : GetArcDistance(f.radius, a2, a1);
}

// The part pin a pin-reference entry names (bounded indexes).
const SymPin* RefPin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  // Two steps, from the entry to the pin reference and from there to the part pin; either may fail
  // and then gives null.
  const auto* ref = Rec<const PinRef>(ctx, sel, g, c, kPageCodePinRef);
  return ref ? DDM_GetSymPinRec(ctx, *ref) : nullptr;
}

}  // namespace

FmtXY DDM_GetSelViaPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const auto* v = Rec<const SigVia>(ctx, sel, g, c, kPageCodeSigVia);
  // The point (0, 0) can also be a real position, so it does not by itself show that the entry was
  // stale.
  return v ? FmtXY{v->x, v->y} : FmtXY{0, 0};
}

FmtXY DDM_GetSelSymPinPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const auto* pin = Rec<const SymPin>(ctx, sel, g, c, kPageCodeSymPin);
  return pin ? FmtXY{pin->x, pin->y} : FmtXY{0, 0};
}

FmtXY DDM_GetSelStringPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SigPoint* p = SelPoint(ctx, sel, g, c);
  return p ? Pos(p) : FmtXY{0, 0};
}

int16_t DDM_GetSelStringPointType(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SigPoint* p = SelPoint(ctx, sel, g, c);
  return p ? static_cast<int16_t>(p->kind) : 0;
}

int32_t DDM_GetSelFilletR(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SigPoint* p = SelPoint(ctx, sel, g, c);
  // The value is given whatever the point's kind; DDM_GetSelStringPointType tells whether it
  // belongs to a fillet corner.
  return p ? p->value : 0;
}

int DDM_GetSelSigLinPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2) {
  return LinPoint(ctx, sel, g, c, p1, p2, Ends::Stored);
}

int DDM_GetSelSigLinPoint2(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2) {
  return LinPoint(ctx, sel, g, c, p1, p2, Ends::Drawn);
}

int DDM_GetSelSigLinPoint3(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2) {
  return LinPoint(ctx, sel, g, c, p1, p2, Ends::Piece);
}

int DDM_GetSelSigLinPoint4(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2,
                           int32_t* length) {
  *length = 0;
  // Tested apart from the point, since SelPoint gives null both for a missing page (result 0) and
  // for a page without such a string point (result 1, length 0).
  if (!SelEntryPage(ctx, SelEntry(sel, g, c))) return 0;
  const void* s = nullptr;
  const SigPoint* at = SelPoint(ctx, sel, g, c, &s);
  if (!at) return 1;
  const int32_t p = SelEntry(sel, g, c)->pointIndex;
  const SigPoint* next = StringPointAt(s, p + 1);
  FilletGeom f;
  // A straight point before a corner takes the corner's arc into its piece. With 300 of straight
  // run and a quarter arc of radius 100 (about 157.08) the length is 457. Here p1 is the far end,
  // behind the arc, and p2 the near one; the other two cases run forwards.
  if (SigPointIsStraight(at->kind) && next && next->kind == kSigPointFillet) {
    // Without a fillet nothing is written to the ends and the length stays 0, though the result is
    // 1.
    if (!StringFillet(ctx, s, p + 1, &f)) return 1;
    const FmtXY before = SIG_GetPrevPoint(ctx, s, p + 1);
    *p1 = f.nextTangent;
    *p2 = before;
    *length = static_cast<int32_t>(std::lround(Dist(before, f.prevTangent) + FilletArcLength(f)));
  } else if (at->kind == kSigPointFillet) {
    // Only the straight run after the corner counts here, because the arc belongs to the piece of
    // a straight point before it; adding up both pieces counts the arc once.
    if (!StringFillet(ctx, s, p, &f)) return 1;
    *p1 = f.nextTangent;
    *p2 = SIG_GetNextPoint(ctx, s, p);
    *length = Dist(*p1, *p2);
  } else {
    *p1 = Pos(at);
    *p2 = SIG_GetNextPoint_forLinChain(ctx, s, p);
    *length = Dist(*p1, *p2);
  }
  return 1;
}

int32_t DDM_GetSelRatsLgpin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const auto* r = Rec<const Rats>(ctx, sel, g, c, kPageCodeRats);
  return r ? r->lgpin : 0;
}

int16_t DDM_GetSelLineLevel(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  // Each attempt checks the page code for itself, so a string entry fails the rats test and falls
  // through to the next line.
  if (const auto* r = Rec<const Rats>(ctx, sel, g, c, kPageCodeRats)) return r->level;
  if (const auto* s = Rec<const SigStringData>(ctx, sel, g, c, kPageCodeSigString)) return s->level;
  return 0;
}

int32_t DDM_GetSelLineLineNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  // Entries that are no rats line go on to the string getter, which gives 0 for anything but a
  // string.
  if (const auto* r = Rec<const Rats>(ctx, sel, g, c, kPageCodeRats)) return r->lineNo;
  return DDM_GetSelStringLineNo(ctx, sel, g, c);
}

int32_t DDM_GetSelStringLineNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const auto* s = Rec<const SigStringData>(ctx, sel, g, c, kPageCodeSigString);
  return s ? s->lineNo : 0;
}

int32_t DDM_GetSelStringWidth(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const int32_t lineNo = DDM_GetSelStringLineNo(ctx, sel, g, c);
  // Line number 0 also stands for a stale entry or another kind of page, so the line table is not
  // asked for it.
  return lineNo == 0 ? 0 : TLL_Get_ZLinWidth(TLL_Of(ctx), lineNo);
}

int32_t DDM_GetSelViaViano(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const auto* v = Rec<const SigVia>(ctx, sel, g, c, kPageCodeSigVia);
  return v ? v->viaNo : 0;
}

int32_t DDM_GetSelPinRefViano(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SymPin* pin = RefPin(ctx, sel, g, c);
  return pin ? pin->viaNo : 0;
}

int DDM_GetSelPinRefMrr(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  const SymPin* pin = RefPin(ctx, sel, g, c);
  // The flag test is reached only with a pin at hand, and a set bit is turned into exactly 1.
  return pin && (pin->status & kSymPinSwapped) ? 1 : 0;
}

uint32_t DDM_GetSelDataPagCode(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  // Only the page is looked up, not the record, so a code other than 0 does not show that the
  // entry's index is still valid.
  void* page = SelEntryPage(ctx, SelEntry(sel, g, c));
  return page ? DAM_GetPageCode(page) : 0;
}

int DDM_SigString_GetSegmentPoints(DDMContext* ctx, const void* string, int32_t p, FmtXY* start, FmtXY* end) {
  const SigPoint* at = StringPointAt(string, p);
  // All refusals come before the first write, so after a 0 both outputs hold what they held
  // before.
  if (!at || !start || !end) return 0;
  if (at->kind == kSigPointFillet) {
    FilletGeom f;
    if (!StringFillet(ctx, string, p, &f)) return 0;
    *start = f.nextTangent;
  } else {
    *start = Pos(at);
  }
  *end = SIG_GetNextPoint(ctx, string, p);
  return 1;
}
