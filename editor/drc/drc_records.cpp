// The level's conflict list and the append operations of the design rule
// check.
//
// A conflict record holds a copy of the pair record and two marker shapes.
// The markers are built while the append runs, from the records the sides
// name at that moment, so the report never reads a check shape of a level
// whose tables are gone; the shape pointers of text strokes, whose arrays are
// freed with each text, are not kept at all. The list is a vector: it grows
// geometrically and has no limit of its own (the run's error array has).
#include "editor/drc/drc_records.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {


constexpr int32_t kPadMarkRadius = 50000;    // 0.5 mm
constexpr int32_t kPartMarkRadius = 100000;  // 1 mm

// How one side's marker is made.
enum class Mark { None, Copy, Via, Pin, FigureLine, Part };

// The appends differ in the kinds they draw from the design records.
enum class Family { Plain, Copper, Area, SameNetFill, Continuity };

bool In(int16_t kind, std::initializer_list<int16_t> kinds) {
  for (int16_t k : kinds)
    if (k == kind) return true;
  return false;
}

Mark MarkOf(Family f, bool first, int16_t kind) {
  switch (f) {
    case Family::Plain:
      if (In(kind, {kDrcElemVia, kDrcElemResistVia})) return Mark::Via;
      if (In(kind, {kDrcElemLine, kDrcElemResistLine, kDrcElemSilkLine})) return Mark::FigureLine;
      if (In(kind, {kDrcElemPin, kDrcElemResistPin})) return Mark::Pin;
      return Mark::Copy;
    case Family::Copper:
      if (kind == kDrcElemVia) return Mark::Via;
      if (kind == kDrcElemLine) return Mark::FigureLine;
      if (kind == kDrcElemPin) return Mark::Pin;
      return Mark::Copy;
    case Family::Area:
      if (In(kind, {kDrcElemVia, kDrcElemNetVia})) return Mark::Via;
      if (kind == kDrcElemLine) return Mark::FigureLine;
      if (kind == kDrcElemPin) return Mark::Pin;
      if (kind == (first ? kDrcElemHeightArea : kDrcElemPartOutline)) return Mark::Part;
      return Mark::Copy;
    case Family::SameNetFill:
      return kind == kDrcElemSameNetFill ? Mark::Copy : Mark::None;
    case Family::Continuity:
      if (first) return kind == kDrcElemPin ? Mark::Pin : kind == kDrcElemNetVia ? Mark::Via : Mark::None;
      return kind == kDrcElemFill ? Mark::Copy : Mark::None;
  }
  return Mark::None;
}

DrcMarkShape Circle(uint32_t flags, int32_t cx, int32_t cy, int32_t r) {
  return {flags | kDrclaFlagArc, cx + r, cy, cx + r, cy, cx, cy, r};
}

DrcMarkShape Copied(const void* shape) {
  if (!shape) return {};
  const DRCLA& p = *static_cast<const DRCLA*>(shape);
  return {p.flags, p.x1, p.y1, p.x2, p.y2, p.dx, p.dy, p.length};
}

DrcMarkShape PadCircle(const void* shape) {
  if (!shape) return {};
  const DrcFlashRec& pad = *static_cast<const DrcFlashRec*>(shape);
  return Circle(pad.flags, pad.x, pad.y, kPadMarkRadius);
}

// A VIA record (figure VIA, or the figure-form record of a signal VIA entry);
// the pad record when the side names none.
DrcMarkShape ViaCircle(const void* shape, const void* source) {
  if (!source) return PadCircle(shape);
  const QNFigRec& via = *static_cast<const QNFigRec*>(source);
  return Circle(via.status, via.p.pos.x, via.p.pos.y, kPadMarkRadius);
}

DrcMarkShape FigureLine(const void* shape, const void* source) {
  if (!source) return Copied(shape);
  const QNFigRec& r = *static_cast<const QNFigRec*>(source);
  if (r.kind == kFigKindArcCw || r.kind == kFigKindArcCcw) {
    DrcMarkShape m{r.status | kDrclaFlagArc, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2,
                   r.p.centre.x, r.p.centre.y, r.length};
    if (r.kind == kFigKindArcCw) std::swap(m.x1, m.x2), std::swap(m.y1, m.y2);
    return m;
  }
  DrcMarkShape m{r.status, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2,
                 std::abs(r.p.d.dx), std::abs(r.p.d.dy), r.length};
  if (m.x1 > m.x2 || (m.x1 == m.x2 && m.y1 > m.y2)) std::swap(m.x1, m.x2), std::swap(m.y1, m.y2);
  return m;
}

// The placed part page an outline side names.
DrcMarkShape PartCircle(const void* partPage) {
  const void* data = partPage ? DAM_GetPageData(static_cast<const DataPH*>(partPage)) : nullptr;
  if (!data) return {};
  const SymbolRec& part = *static_cast<const SymbolRec*>(data);
  return Circle(part.head, part.x, part.y, kPartMarkRadius);
}

DrcMarkShape MarkerOf(Family f, bool first, const DrcPairRec& p) {
  const int16_t kind = first ? p.kindA : p.kindB;
  const void* shape = first ? p.prim_a : p.prim_b;
  const void* source = first ? p.source_a : p.source_b;
  switch (MarkOf(f, first, kind)) {
    case Mark::None: return {};
    case Mark::Copy: return Copied(shape);
    case Mark::Via: return ViaCircle(shape, source);
    case Mark::Pin: return PadCircle(shape);
    case Mark::FigureLine: return FigureLine(shape, source);
    case Mark::Part: return PartCircle(p.source_b);  // the height check's part is its second side
  }
  return {};
}

bool IsTextStroke(int16_t kind) {
  return In(kind, {kDrcElemSilkTextLine, kDrcElemPartSilkText, kDrcElemText, kDrcElemPartText});
}

void Append(Family f, const DrcPairRec& p) {
  DrcErrRec rec{p, MarkerOf(f, true, p), MarkerOf(f, false, p)};
  if (IsTextStroke(p.kindA)) rec.pair.prim_a = nullptr;
  if (IsTextStroke(p.kindB)) rec.pair.prim_b = nullptr;
  DrcErr_LevelList().recs.push_back(rec);
}

// The pin number a pin, part line or part fill side carries: the pin or
// figure record's, or the plane's of a part fill; -1 none.
int16_t SidePinNo(int16_t kind, const void* source) {
  if (!source) return -1;
  if (kind == kDrcElemPartFill) {
    const void* data = DAM_GetPageData(static_cast<const DataPH*>(source));
    return data ? static_cast<const PzbRec*>(data)->head.pinNo : int16_t(-1);
  }
  return static_cast<const QNFigRec*>(source)->pinNo;
}

// A class-7 pair of a part pin and copper of the same part (either order),
// both with a set net; the pin numbers of the pin and of the copper.
bool PinOnOwnCopper(const DrcPairRec& p, int16_t* pinNo, int16_t* copperNo) {
  if (p.errorClass != kDrcMisconnect || p.attrA == 0 || p.attrA != p.attrB || p.netA < 0 || p.netB < 0)
    return false;
  const bool copperB = p.kindB == kDrcElemPartLine || p.kindB == kDrcElemPartFill;
  const bool copperA = p.kindA == kDrcElemPartLine || p.kindA == kDrcElemPartFill;
  if (p.kindA == kDrcElemPin && copperB) {
    *pinNo = SidePinNo(p.kindA, p.source_a), *copperNo = SidePinNo(p.kindB, p.source_b);
    return true;
  }
  if (p.kindB == kDrcElemPin && copperA) {
    *pinNo = SidePinNo(p.kindB, p.source_b), *copperNo = SidePinNo(p.kindA, p.source_a);
    return true;
  }
  return false;
}

int AddOrMerge(DrcPairRec* p, bool sameNet) {
  int16_t pin = -1, copper = -1;
  if (PinOnOwnCopper(*p, &pin, &copper) && pin >= 0 && copper >= 0) {
    if (p->netA != p->netB && pin != copper) p->errorClass = kDrcContact;
    if (sameNet && p->netA == p->netB && pin == copper) return 0;
  }
  if (p->errorClass == kDrcNone) return 0;
  int merged = 0;
  if (p->errorClass == kDrcMisconnect) {
    const bool shorted = DrcErr_IsShort(*p);
    if (p->netA < 0 || p->netA != p->netB) {
      DrcNet_Connect(&p->netA, &p->netB);
      merged = 1;
      if (!shorted) return merged;
    } else if (!sameNet && !shorted) {
      return 0;
    }
  }
  Append(Family::Copper, *p);
  return merged;
}

int AddUnless(Family f, DrcPairRec* p, int16_t skipped) {
  if (p->errorClass != kDrcNone && p->errorClass != skipped) Append(f, *p);
  return 0;
}


}  // namespace

DrcLevelErrList& DrcErr_LevelList() { return DrcRun_State().levelErrors; }

bool DrcErr_IsShort(const DrcPairRec& p) {
  return p.logicalNetA > 0 && p.logicalNetB > 0 && p.logicalNetA != p.logicalNetB;
}

DrcPairNets DrcErr_PairNets(const DrcPairRec& p) {
  if (p.logicalNetA > 0 && p.logicalNetB > 0) return p.logicalNetA == p.logicalNetB ? DrcPairNets::kOne : DrcPairNets::kTwo;
  return DrcNet_Compare(p.netA, p.netB) == 0 ? DrcPairNets::kOne : DrcPairNets::kTwo;
}

void DrcErr_ResetLevelList() { DrcErr_LevelList() = DrcLevelErrList{}; }

int DrcErr_AddOrMerge(DrcPairRec* pair) { return AddOrMerge(pair, false); }

int DrcErr_AddOrMergeSameNet(DrcPairRec* pair) { return AddOrMerge(pair, true); }

int DrcErr_AddArea(DrcPairRec* pair) { return AddUnless(Family::Area, pair, kDrcNone); }

int DrcErr_AddSameNetFill(DrcPairRec* pair) { return AddUnless(Family::SameNetFill, pair, kDrcMisconnect); }

int DrcErr_AddContinuity(DrcPairRec* pair) { return AddUnless(Family::Continuity, pair, kDrcNone); }

int DrcErr_Add(DrcPairRec* pair) { return AddUnless(Family::Plain, pair, kDrcNone); }
