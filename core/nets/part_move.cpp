/*
 * Moves a placed part with its pins and the connections dragged along, and tells an EditSink about
 * the changes. MovePartRecords takes the old origin from the part page, then moves the symbol
 * record, the part page and the pin pages. DDM_MoveSymbol applies the transform it gets back to
 * the figure lines, rats and string points in the links. DDM_MoveSymbol_TaperCheck tries the same
 * transform on copies of the tapers and writes nothing, so it can be asked before the move.
 */
#include "core/nets/part_move.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/concurrent/mem_blocks.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_connect_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// The note only points at the payload, so the payload has to stay alive until Changed returns.
void Report(EditSink& sink, uint32_t code, int32_t subMode, int32_t level, int32_t elementNo, int32_t v1,
            int32_t bytes, const void* payload) {
  EditNote n;
  n.code = code;
  n.subMode = subMode;
  n.level = level;
  n.elementNo = elementNo;
  n.v1 = v1;
  n.bytes = bytes;
  n.payload = payload;
  sink.Changed(n);
}

void MoveCorners(int32_t* xy, int32_t n, const PartMoveXf& xf) {
  for (int32_t k = 0; k < n; ++k) {
    int32_t& x = xy[2 * k];
    int32_t& y = xy[2 * k + 1];
    // An unset corner keeps its marker.
    if (x == kSymNoCoord && y == kSymNoCoord) continue;
    xf.Apply(x, y);
  }
}

void MoveSymbolRecord(EditSink& sink, DataPH* symPage, const PartMoveXf& xf) {
  SymbolRec& s = *PdpRecords<SymbolRec>(symPage);
  // The record's corners turn about the record's own origin, not the part page's. The origin is
  // copied first because the corners need the old one.
  PartMoveXf own = xf;
  own.ox = s.x, own.oy = s.y;
  MoveCorners(s.body, 4, own);
  MoveCorners(s.padArea, 4, own);
  // The origin is the centre of the turn, so it is only shifted.
  s.x += xf.dx, s.y += xf.dy;
  s.placement = xf.to;
  ReportSymbolRecord(sink, symPage, 0, 0);
}

void MovePartPage(EditSink& sink, SymPlace* place, const PartMoveXf& xf) {
  PartMoveXf own = xf;
  own.ox = place->originX, own.oy = place->originY;
  MoveCorners(&place->corners[0][0], kSymCorners, own);
  place->originX += xf.dx, place->originY += xf.dy;
  place->placement = xf.to;
  int32_t* area = DAM_GetPageHeader(place)->area;
  // The box starts inside out so that the first corner replaces all four values. Corners from (10,
  // 20) to (40, 60) end as 10, 20, 40, 60.
  area[0] = area[1] = INT32_MAX;
  area[2] = area[3] = INT32_MIN;
  for (int k = 0; k < 4; ++k) {
    area[0] = std::min(area[0], place->corners[k][0]), area[1] = std::min(area[1], place->corners[k][1]);
    area[2] = std::max(area[2], place->corners[k][0]), area[3] = std::max(area[3], place->corners[k][1]);
  }
  ReportPartPage(sink, place, 1, 0);
}

void MovePinFigures(DDMContext* ctx, EditSink& sink, void* page, const PartMoveXf& xf) {
  for (int32_t i = 0, n = PinRecCount(ctx, page); i < n; ++i) {
    auto& r = *reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
    xf.Apply(r.p.pos.x, r.p.pos.y);
    // The mirror bit is set from the new placement instead of being toggled, so moving again with
    // the same placement leaves it right.
    r.status = (xf.to & kPlaceMirrorX) ? (r.status | kPdpMirrorX) : (r.status & ~kPdpMirrorX);
    Report(sink, kPageCodeSymPinRec, 0, 0, r.elementNo, 0, kPinRecBytes, &r);
  }
}

void MovePartPins(DDMContext* ctx, EditSink& sink, void* page, const PartMoveXf& xf) {
  int32_t area[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k) {
    // A missing pin slot ends the walk, and the box then covers the pins seen so far.
    SymPin* pin = SymPinAt(page, k);
    if (!pin) break;
    xf.Apply(pin->x, pin->y);
    pin->status = (xf.to & kPlaceMirrorX) ? (pin->status | kSymPinSwapped) : (pin->status & ~kSymPinSwapped);
    area[0] = std::min(area[0], pin->x), area[1] = std::min(area[1], pin->y);
    area[2] = std::max(area[2], pin->x), area[3] = std::max(area[3], pin->y);
    Report(sink, kPageCodeSymPin, 0, 0, pin->elementNo, 0, kSymPinBytes, pin);
  }
  // The box of the pin positions lies in the first 16 bytes of the page's data and is written only
  // when the page has that many.
  if (SigPageDataBytes(page) >= int64_t(sizeof area)) std::memcpy(page, area, sizeof area);
}

void MoveRats(DDMContext* ctx, EditSink& sink, const ConnectRatsEntry& e, const PartMoveXf& xf) {
  Rats* r = ConnectRats(ctx, e);
  if (!r) return;
  // Only the ends on the part move. The length is then taken from the final coordinates, whether
  // one end moved or both.
  if (e.end1OnPart) xf.Apply(r->x1, r->y1);
  if (e.end2OnPart) xf.Apply(r->x2, r->y2);
  r->len = Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2);
  Report(sink, kPageCodeRats, 0, 1, r->elementNo, 0, kRatsBytes, r);
}

}  // namespace

void ReportSymbolRecord(EditSink& sink, const DataPH* symPage, int32_t subMode, int32_t v1) {
  Report(sink, kPageCodeSymbol, subMode, 0, PdpRecords<SymbolRec>(const_cast<DataPH*>(symPage))->elementNo, v1,
         kSymbolReportBytes, symPage);
}

void ReportPartPage(EditSink& sink, const SymPlace* place, int32_t subMode, int32_t v1, int32_t bytes) {
  // A negative length asks for the whole page: 200 bytes of head plus 4 for each list slot, so a
  // capacity of 10 gives 240.
  if (bytes < 0) bytes = 4 * std::max(place->capacity, 0) + 200;
  // The report's length is fixed by the receivers; what the page lacks is zero.
  std::vector<unsigned char> copy(size_t(bytes), 0);
  const int64_t have = SigPageDataBytes(place);
  // Copying stops at the shorter of the page and the report, so a short page is not read past its
  // end.
  std::memcpy(copy.data(), place, size_t(std::min<int64_t>(have, bytes)));
  Report(sink, kPageCodeSymbol, subMode, 0, place->elementNo, v1, bytes, copy.data());
}

// For callers without a sink of their own: the report goes straight to the members.
void ReportSymbolRecord(const DataPH* symPage, int32_t subMode, int32_t v1) {
  MemberSink members;
  ReportSymbolRecord(members, symPage, subMode, v1);
}

void ReportPartPage(const SymPlace* place, int32_t subMode, int32_t v1, int32_t bytes) {
  MemberSink members;
  ReportPartPage(members, place, subMode, v1, bytes);
}

// The fourth key of the symbol page leads to the part page. The result is null when there is no
// symbol page.
SymPlace* PartPageOfSymbol(DDMContext* ctx, const DataPH* symPage) {
  return symPage ? DDM_GetSymPlace_Key(ctx, nullptr, symPage->key[3].value) : nullptr;
}

// Packs the transform as blocks numbered 1 to 4: old origin, move vector, old placement, new
// placement. The caller releases the set, and null means it could not be created.
MemBlocks* DDM_MoveSymbol_MoveParams(int32_t ox, int32_t oy, int32_t dx, int32_t dy, PlaceFlags from, PlaceFlags to) {
  MemBlocks* s = MBLK_Create(nullptr, 0);
  if (!s) return nullptr;
  const int32_t origin[2] = {ox, oy}, d[2] = {dx, dy};
  MBLK_StoreMemBlock(s, origin, sizeof origin, 1, 0);
  MBLK_StoreMemBlock(s, d, sizeof d, 2, 0);
  MBLK_StoreMemBlock(s, &from, sizeof from, 3, 0);
  MBLK_StoreMemBlock(s, &to, sizeof to, 4, 0);
  return s;
}

// Returns 0 before the first write when the part page is missing, so a refused move leaves the
// part whole.
int MovePartRecords(DDMContext* ctx, EditSink& sink, DataPH* symPage, const PartMoveXf& xfIn, PartMoveXf* used) {
  SymPlace* place = PartPageOfSymbol(ctx, symPage);
  if (!place) return 0;
  PartMoveXf xf = xfIn;
  // The origin given by the caller is replaced by the part page's. It is copied now because
  // MovePartPage overwrites it, while the pins and the connections still need the old one.
  xf.ox = place->originX, xf.oy = place->originY;
  if (used) *used = xf;
  MoveSymbolRecord(sink, symPage, xf);
  MovePartPage(sink, place, xf);
  // The page list is read up to its count, but no further than the slots the part page really
  // holds.
  for (int32_t i = 0; i < place->count && i < SymListRoom(place); ++i) {
    DAMPageNo no = SymPageAt(place, i);
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    // Pages of other kinds in the list stay as they are.
    if (code == kPageCodeSymPinRec) MovePinFigures(ctx, sink, page, xf);
    else if (code == kPageCodeSymPin) MovePartPins(ctx, sink, page, xf);
  }
  return 1;
}

void MoveConnectedString(DDMContext* ctx, EditSink& sink, const ConnectLineEntry& e, const PartMoveXf& xf) {
  SigStringData* s = ConnectString(ctx, e);
  const int32_t k = e.pointIndex;
  if (!s || k < 0 || k >= s->used) return;
  if (MemBlocks* params = DDM_MoveSymbol_MoveParams(xf.ox, xf.oy, xf.dx, xf.dy, xf.from, xf.to)) {
    // This report goes out before the point changes. It carries the move's parameters instead of
    // the record, with the point index in the level field, so a receiver can work out the move
    // itself.
    Report(sink, kPageCodeSigString, 1, k, s->elementNo, 0, MBLK_GetSize(params), MBLK_GetBlock(params));
    MBLK_Release(params);
  }
  SigPoint* p = SigStringPoint(s, k);
  xf.Apply(p->x, p->y);
  const bool last = k == s->used - 1;
  p->value = last ? 0 : Distance_Pnt_to_Pnt(p->x, p->y, SigStringPoint(s, k + 1)->x, SigStringPoint(s, k + 1)->y);
  // Tapers on the segments at this point have an end here, and that end must follow the point.
  ForEachDraggedTaper(ctx, s, k, [&](SigTaper& t, bool padEnd) { MoveTaperEnd(t, padEnd, xf); });
}

// The pad end takes the point (cx, cy) along with it, while the far end moves alone.
void MoveTaperEnd(SigTaper& t, bool padEnd, const PartMoveXf& xf) {
  if (padEnd) {
    xf.Apply(t.padX, t.padY);
    xf.Apply(t.cx, t.cy);
  } else {
    xf.Apply(t.farX, t.farY);
  }
}

namespace {

// The origin is left at 0, 0 and has to be filled from the part page before the transform is
// applied. A move from (100, 200) to (150, 180) gives the vector (50, -20), and a missing
// placement counts as 0.
PartMoveXf MoveXf(int32_t oldX, int32_t oldY, int32_t newX, int32_t newY, const PdpPlacement* oldPlace,
                  const PdpPlacement* newPlace) {
  return {0, 0, newX - oldX, newY - oldY, oldPlace ? PDP_PlacementWord(*oldPlace) : 0,
          newPlace ? PDP_PlacementWord(*newPlace) : 0};
}

}  // namespace

int DDM_MoveSymbol_TaperCheck(DDMContext* ctx, SelectObj*, int32_t oldX, int32_t oldY, int32_t newX, int32_t newY,
                              const PdpPlacement* oldPlace, const PdpPlacement* newPlace, DataPH* symPage,
                              const PartMoveLinks* links) {
  SymPlace* place = ctx ? PartPageOfSymbol(ctx, symPage) : nullptr;
  if (!place) return 0;
  PartMoveXf xf = MoveXf(oldX, oldY, newX, newY, oldPlace, newPlace);
  // The part has not moved yet, so the page still gives the old origin that the real move will
  // use.
  xf.ox = place->originX, xf.oy = place->originY;
  bool whole = true;
  for (int32_t i = 0; whole && links && links->lines && i < links->lineCount; ++i) {
    SigStringData* s = ConnectString(ctx, links->lines[i]);
    const int32_t k = links->lines[i].pointIndex;
    if (!s || k < 0 || k >= s->used) continue;
    ForEachDraggedTaper(ctx, s, k, [&](SigTaper& t, bool padEnd) {
      // The trial works on a copy, so the stored taper keeps its shape whatever the answer is.
      SigTaper trial = t;
      MoveTaperEnd(trial, padEnd, xf);
      // After the first taper that fails, the remaining ones are no longer checked and the result
      // is 0.
      whole = whole && DDM_SigTaper_FillCheck(ctx, &trial) == 1;
    });
  }
  return whole ? 1 : 0;
}

int DDM_MoveSymbol(DDMContext* ctx, EditSink& sink, int32_t oldX, int32_t oldY, int32_t newX, int32_t newY,
                   const PdpPlacement* oldPlace, const PdpPlacement* newPlace, DataPH* symPage,
                   const PartMoveLinks* links) {
  if (!ctx || !symPage) return 0;
  PartMoveXf xf = MoveXf(oldX, oldY, newX, newY, oldPlace, newPlace);
  // The same transform goes in and comes out. MovePartRecords copies its input before it writes
  // the result, so this works, and afterwards xf holds the old origin, which the part page no
  // longer has.
  if (!MovePartRecords(ctx, sink, symPage, xf, &xf)) return 0;
  if (!links) return 1;
  // Each of the three lists may be null and is then skipped, and entries whose record no longer
  // resolves are passed over.
  for (int32_t i = 0; links->figs && i < links->figCount; ++i) MoveConnectedFigLine(ctx, sink, links->figs[i], xf);
  for (int32_t i = 0; links->rats && i < links->ratsCount; ++i) MoveRats(ctx, sink, links->rats[i], xf);
  for (int32_t i = 0; links->lines && i < links->lineCount; ++i)
    MoveConnectedString(ctx, sink, links->lines[i], xf);
  return 1;
}

int DDM_ChangeSym_place(DDMContext* ctx, DataPH** symPage, int32_t newX, int32_t newY, PlaceFlags newWord) {
  if (!ctx || !symPage || !*symPage) return 0;
  const SymbolRec& s = *PdpRecords<SymbolRec>(*symPage);
  // The vector and the old placement are copied out here, before the move rewrites the record that
  // s refers to. A record at (500, 300) sent to (520, 300) gives the vector (20, 0).
  PartMoveXf xf{0, 0, newX - s.x, newY - s.y, s.placement, newWord};
  // The placement change has no batch: its reports go to the members at once.
  MemberSink members;
  return MovePartRecords(ctx, members, *symPage, xf, nullptr);
}
