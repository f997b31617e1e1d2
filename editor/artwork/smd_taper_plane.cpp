// SMD arc tapers on plane pads (see smd_taper_plane.h).
//
// NOTES ON THE DESIGN
// (0) A pad's outline is converted into a buffer sized from the pad plane's
//     record count, so a pad of any size fits; the BOX runs convert the
//     marked pads once per run.
#include "editor/artwork/smd_taper_plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/check/drc_records.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_geometry.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/base/geometry/rotation.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/pin_smd.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/parts/part_marked.h"
#include "editor/planes/silk_cut_geometry.h"
#include "editor/shell/engine_env.h"

// ---- Pads -----------------------------------------------------------------------

namespace {

// Outline sizes its edge buffer by this count and SmdPlanePadsInBox recognises a pad shape by it,
// so it must never exceed what the page holds.
int32_t PzbCount(const DataPH* p) {
  const int64_t room = (int64_t{dam_Get_PageSize_of_DataPH(p)} - int64_t{sizeof(DataPH)}) / int64_t{sizeof(PzbRec)};
  return static_cast<int32_t>(std::clamp<int64_t>(dam_Get_cnt_of_DataPH(p), 0, std::max<int64_t>(room, 0)));
}

// The outline of the pad plane placed by the part; false when it cannot be
// converted.
bool Outline(DDMContext* ctx, const DataPH* page, const SymbolRec& part, SmdPlanePad* out) {
  const int32_t n = PzbCount(page);
  // Record 0 is the head, read just below, so an empty page has to be turned away first.
  if (n < 1) return false;
  const PzbHead& head = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(page)))[0].head;
  // One edge per record, head included, is the capacity passed to the conversion.
  std::vector<DrcPolyEdge> poly(static_cast<size_t>(n));
  DrcPolyHead ph{};
  int32_t outerLast = 0;
  // The outline is first turned into plain edges. The indices it returns are inclusive and are
  // checked before they are used as sizes and loop bounds.
  if (!drcPlnConvertPZBtoQN(nullptr, page, kPolyKindPad, out->level, &ph, poly.data(), n, &outerLast, 1, head.lineNo) ||
      ph.last < 0 || outerLast < 0 || outerLast > ph.last)
    return false;
  out->edges.assign(static_cast<size_t>(ph.last) + 1, DRCLA{});
  DRCLA* edges = out->edges.data();
  int32_t bad[4];
  const PlaceFlags word = part.placement;
  // The second conversion places the edges by the part's position, rotation and mirroring, so
  // everything in the pad is in design coordinates from here on.
  if (!drcPlnConvertPZBtodrc(ctx, nullptr, &ph, poly.data(), 0, ph.last, out->level, 0, part.x, part.y,
                             PlaceRotation(word), word & kPlaceMirrorX, edges, 1, &bad[0], &bad[1], &bad[2], &bad[3]))
    return false;
  out->last = ph.last;
  out->poly.clear();
  // Only the outer outline goes into the polygon; edges after outerLast stay in the edge list,
  // which the inside test uses as a whole.
  for (int32_t i = 0; i <= outerLast; ++i) {
    const DRCLA& e = edges[i];
    // An edge whose ends were exchanged in the conversion starts at its second point. Undoing that
    // here keeps the polygon's points in running order.
    const bool swapped = e.flags & kDrclaFlagEndsExchanged;
    out->poly.push_back(swapped ? FmtXY{e.x2, e.y2} : FmtXY{e.x1, e.y1});
  }
  const DRCLA& lastEdge = edges[outerLast];
  // The end of the last edge is added too, so a closed outline of four edges gives five points,
  // the last equal to the first. SmdPolygonEdgeCross leaves the repeated point out.
  out->poly.push_back(lastEdge.flags & kDrclaFlagEndsExchanged ? FmtXY{lastEdge.x1, lastEdge.y1}
                                                               : FmtXY{lastEdge.x2, lastEdge.y2});
  void* planeLines = TPL_Get_TplClass();
  out->outlineWidth = planeLines ? TPL_GetLineWidth(planeLines, head.lineNo) : 0;
  out->pinNo = head.pinNo;
  return true;
}

// fn(part serial, part record, page, level) over the live pad planes of the
// live parts; fn answers false to end that part's pads.
template <typename Fn>
void ForEachPadPlane(bool markedOnly, Fn fn) {
  DataPH* levels = TLV_Get_TlvClass();
  for (int16_t serial : PdpLivePartSerials()) {
    DataPH* part = PdpPartBySerial(serial);
    if (!part) continue;
    const SymbolRec& s = *PdpSymRecord(part);
    if (markedOnly && !(s.head & kSmdPartMark)) continue;
    const int32_t shapeKey = s.shapeKey;
    for (DataPH* p = dam_PrevPage(nullptr, kKindShapePlane, 4, shapeKey); p;
         p = dam_PrevPage(p, kKindShapePlane, 4, shapeKey)) {
      if (dam_Get_status_of_DataPH(p) & kShapePlaneDeleted) continue;
      int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
      if ((s.placement & kPlaceMirrorX) && levels) level = TLV_GetSwapLevel(levels, level);
      // Ends the pages of this part only; the walk goes on with the next part, so a caller that
      // wants to stop altogether has to keep answering false.
      if (!fn(serial, part, p, level)) break;
    }
  }
}

// Opens a context on the work store for the length of one call and closes it on each way out. It
// must not be copied, since both copies would close the same context.
struct OwnContext {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  ~OwnContext() {
    if (ctx) DDM_Close(ctx);
  }
};

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }

}  // namespace

// A pad without converted edges contains no point.
bool SmdPlanePad::Inside(FmtXY p) const { return last >= 0 && Plane_inside_check(p.x, p.y, last, edges.data()); }

std::vector<SmdPlanePad> SmdPlanePads(bool markedOnly) {
  OwnContext own;
  std::vector<SmdPlanePad> out;
  ForEachPadPlane(markedOnly, [&](int16_t serial, DataPH* part, DataPH* page, int16_t level) {
    SmdPlanePad pad;
    pad.level = level;
    pad.partSerial = serial;
    pad.partKey = PdpPartKey(part);
    // A pad that cannot be converted ends the pads of this part, while those already collected
    // stay in the list.
    if (!Outline(own.ctx, page, *PdpSymRecord(part), &pad)) return false;
    if (pad.pinNo < 0) return true;
    // The pin number is known only after the conversion, so the mark is tested here and not before
    // it.
    if (markedOnly && !IsThisSMDPin(pad.pinNo, kSmdPinMark, pad.partKey)) return true;
    out.push_back(std::move(pad));
    return true;
  });
  return out;
}

int SmdPolygonEdgeCross(const SmdTrace& t, const std::vector<FmtXY>& poly, FmtXY* cross, int32_t* edgeLength) {
  const QNFigRec& r = t.rec;
  // The repeated closing point is left out, since it would make an edge of length zero; the modulo
  // below closes the polygon instead. An open list is closed in the same way.
  const size_t n = poly.size() > 1 && poly.front().x == poly.back().x && poly.front().y == poly.back().y
                       ? poly.size() - 1
                       : poly.size();
  for (size_t i = 0; i < n; ++i) {
    const FmtXY a = poly[i], b = poly[(i + 1) % n];
    FmtXY k{};
    if (LineLineCrossPointCalc(a.x, a.y, b.x, b.y, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, &k) != 1)
      continue;
    // The crossing is computed for the unlimited lines, so it must be shown to lie on both the
    // edge and the trace.
    if (OnLinePointCheck(k.x, k.y, a.x, a.y, b.x, b.y) != 0 ||
        OnLinePointCheck(k.x, k.y, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2) != 0)
      continue;
    *cross = k;
    *edgeLength = dtol(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
    return static_cast<int>(i);
  }
  return -1;
}

bool SmdPlanePadAtPoint(int redraw, int16_t level, FmtXY point, const SmdTrace& t, SmdPlaneHit* hit) {
  if (redraw) PdpRedrawMarkedParts();
  OwnContext own;
  bool found = false, taken = false;
  ForEachPadPlane(false, [&](int16_t serial, DataPH* part, DataPH* page, int16_t padLevel) {
    // Answering false ends only one part's pads, so once a pad has been found each later part is
    // left at its first page by this test.
    if (found || padLevel != level) return !found;
    SmdPlanePad pad;
    pad.level = padLevel;
    pad.partSerial = serial;
    pad.partKey = PdpPartKey(part);
    if (!Outline(own.ctx, page, *PdpSymRecord(part), &pad)) return false;
    if (pad.pinNo < 0 || !pad.Inside(point)) return true;
    // Set before the trace is tested: the first pad holding the point decides, and no other is
    // tried when the trace does not suit it. taken records whether it did.
    found = true;
    hit->edge = SmdPolygonEdgeCross(t, pad.poly, &hit->cross, &hit->sideLength);
    if (hit->edge < 0) return false;
    if (pad.Inside(Start(t.rec))) hit->end = 0;
    else if (pad.Inside(End(t.rec))) hit->end = 1;
    else return false;
    if (SmdTraceEndTapered(t, hit->end)) return false;
    // Marks are set only when the pad takes the trace, and before the pad is moved into the hit.
    SmdMarkPad(pad.partSerial, pad.partKey, pad.pinNo, kSmdPartMark);
    hit->pad = std::move(pad);
    taken = true;
    return false;
  });
  return taken;
}

int32_t SmdPlanePadsInBox(FmtXY corner1, FmtXY corner2) {
  const int32_t box[4] = {std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
                          std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)};
  int32_t n = 0;
  ForEachPadPlane(false, [&](int16_t serial, DataPH* part, DataPH* page, int16_t) {
    // Six records are the head, one more record and four corner points, which are read from index
    // 2 on. Pads with another number of records are passed over.
    if (PzbCount(page) != 6) return true;
    const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(page));
    if (recs[0].head.kind != kPzbOutlineHead || recs[0].head.pinNo < 0) return true;
    const SymbolRec& s = *PdpSymRecord(part);
    FmtXY corners[4];
    for (int i = 0; i < 4; ++i) {
      const PzbPoint& pt = recs[2 + i].pt;
      // The points are relative to the head's origin, which has to be added before the turn; the
      // part's position is added after it.
      const FmtXY m = MrrAndRotAtGenten(pt.x + recs[0].head.ox, pt.y + recs[0].head.oy, s.placement);
      corners[i] = {m.x + s.x, m.y + s.y};
    }
    if (!SilkCut_AnyPointInBox(box, corners)) return true;
    SmdMarkPad(serial, PdpPartKey(part), recs[0].head.pinNo, kSmdPartMark);
    ++n;
    return true;
  });
  return n;
}

// ---- Strokes --------------------------------------------------------------------

int SmdPlaneStrokeFan(const SmdTrace& t, const SmdPlaneHit& hit, int32_t d, int32_t taperLength, int16_t level,
                      int signalMark, int* code) {
  const QNFigRec& r = t.rec;
  const int dir = Get_AngleCode16(r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2);
  const size_t n = hit.pad.poly.size();
  // Built only to get the direction code of the crossed edge.
  DRCLA edge{};
  edge.kind = kDrclaLine;
  const FmtXY ea = hit.pad.poly[static_cast<size_t>(hit.edge) % n], eb = hit.pad.poly[(static_cast<size_t>(hit.edge) + 1) % n];
  edge.x1 = ea.x, edge.y1 = ea.y, edge.x2 = eb.x, edge.y2 = eb.y;
  edge.dx = eb.x - ea.x, edge.dy = eb.y - ea.y;
  const int ec = drcLine_angle_code(edge);
  // Along an axis the crossing moves half the outline's width into the pad.
  FmtXY p = hit.cross;
  // With the start in the pad the trace runs out of it, so inward is against its direction; with
  // the end in the pad it runs inward. For an outline width of 200, direction 0 and end 0, p.x
  // goes down by 100.
  const int32_t half = hit.pad.outlineWidth / 2, into = hit.end == 0 ? -half : half;
  if (dir == 0) p.x += into;
  if (dir == 8) p.x -= into;
  if (dir == 4) p.y += into;
  if (dir == 12) p.y -= into;
  const FmtXY far = hit.end == 0 ? End(r) : Start(r);
  const double g = std::hypot(double(far.x) - p.x, double(far.y) - p.y);
  const double alpha = GetAngle(p.x, p.y, far.x, far.y);
  // The apex stays on the trace: a length beyond the far end is cut to the distance from p.
  const int32_t a = g < double(taperLength) ? static_cast<int32_t>(g) : taperLength;
  FmtXY apex;
  switch (dir) {
    case 0: apex = {p.x + a, p.y}; break;
    case 4: apex = {p.x, p.y + a}; break;
    case 8: apex = {p.x - a, p.y}; break;
    case 12: apex = {p.x, p.y - a}; break;
    // Off the axes the apex is set at distance a along the angle from p towards the trace's far
    // end.
    default: apex = XYDistAngle(p.x, p.y, a, alpha);
  }
  // The directions in which the two halves spread from p, in degrees. They are square to the trace
  // unless the edge has a direction of its own to follow: a trace going right through an upright
  // edge uses 90 and -90, and an edge of code 2 or 10 uses 225 and 45 whatever the trace's
  // direction.
  double first = alpha + 90, second = alpha - 90;
  if ((ec == 0 || ec == 8) && dir == 12) first = 180, second = 0;
  else if ((ec == 0 || ec == 8) && dir == 4) first = 360, second = 180;
  else if ((ec == 4 || ec == 12) && dir == 0) first = 90, second = -90;
  else if ((ec == 4 || ec == 12) && dir == 8) first = 270, second = 90;
  else if (ec == 2 || ec == 10) first = 225, second = 45;
  else if (ec == 6 || ec == 14) first = 135, second = -45;
  const int32_t w = t.width;
  if (w <= 0) return 0;
  // Rounded up so that the strokes cover the whole half width d, the same number on either side.
  const int32_t k = d / w + (d % w ? 1 : 0);
  std::vector<QNFigRec> strokes;
  strokes.reserve(static_cast<size_t>(std::max(k, 0)) * 2);
  for (int32_t j = 0; j < k; ++j) {
    // Offsets run inward from the rim, one trace width apart. With d 900 and w 400 there are
    // three, at 700, 300 and -100; a negative offset puts the edge point on the other side of p.
    const int32_t o = (d - w / 2) - j * w;
    strokes.push_back(SmdStrokeRecord(r, apex, XYDistAngle(p.x, p.y, o, first)));
    strokes.push_back(SmdStrokeRecord(r, apex, XYDistAngle(p.x, p.y, o, second)));
  }
  return SmdTaperRegister(strokes, level, signalMark, code);
}

// ---- BOX runs -------------------------------------------------------------------

int SmdPlaneTaperAtPads(const SmdTaperSettings& s, const std::vector<SmdPlanePad>& pads, const SmdTrace& t,
                        int signalMark, int32_t* made, int32_t* errors) {
  const int32_t w = t.width;
  // The loop goes on after a taper, so a trace whose ends lie in two pads can be tapered at both
  // in one call.
  for (const SmdPlanePad& pad : pads) {
    if (pad.level != t.level) continue;
    SmdPlaneHit hit;
    hit.edge = SmdPolygonEdgeCross(t, pad.poly, &hit.cross, &hit.sideLength);
    if (hit.edge < 0) continue;
    if (pad.Inside(Start(t.rec))) {
      hit.end = 0;
      if (SmdTraceEndTapered(t, 0)) continue;
    } else if (pad.Inside(End(t.rec))) {
      hit.end = 1;
      if (SmdTraceEndTapered(t, 1)) return 0;
    } else {
      return 0;  // it only crosses the outline
    }
    const int32_t u = s.taperWidth ? s.taperWidth : hit.sideLength;
    int code = 0;
    // Two conditions fail before any stroke is built: a taper less than a quarter wider than the
    // trace, and an edge shorter than the trace is wide. For a width of 400 the taper needs 500
    // and the edge 400.
    bool failed = u < w + w / 4 || hit.sideLength < w;
    if (!failed) {
      // The fan reads the polygon and the outline width from the hit, so the pad is copied in, but
      // only when strokes are going to be built.
      hit.pad = pad;
      // A set width larger than the edge is cut to the edge, so the fan does not spread beyond the
      // edge's length. The fan takes half of it, and a length of 0 means as long as this width.
      const int32_t width = std::min(u, hit.sideLength);
      failed = SmdPlaneStrokeFan(t, hit, width / 2, s.taperLength ? s.taperLength : width, t.level, signalMark,
                                 &code) < 0;
    }
    if (failed) {
      ++*errors;
      if (s.errorOut) ArcTaperErrorCopy(t.rec);
    } else {
      ++*made;
    }
  }
  return 0;
}

int SmdPlaneTaperRun(DDMContext* ctx, bool signal, const SmdTaperSettings& s, int32_t* made, int32_t* errors) {
  *made = 0, *errors = 0;
  // The pads are converted through a context of their own; ctx serves only the walk over the
  // signal traces. The pads must stay unchanged in this list during the walk, as each trace is
  // tested against it.
  const std::vector<SmdPlanePad> pads = SmdPlanePads(true);
  SmdForEachBoxTrace(ctx, signal, [&](const SmdTrace& t) { SmdPlaneTaperAtPads(s, pads, t, signal, made, errors); });
  return 1;
}
