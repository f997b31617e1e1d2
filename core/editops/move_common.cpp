/*
 * Answers whether elements being moved would land on something that stays, and supplies the list,
 * rectangle and rotation steps around that question. The scans walk the design's figures, net
 * strings, vias or parts, pass over marked elements and hand the rest to one of two tests:
 * CheckDupliViaPin compares two pads layer by layer, CheckViaOnLineEnd compares a point with a
 * segment's ends. The connect checks walk a caller's list instead and ask whether a point lies in
 * a listed pad. Cheap box tests run before table lookups and pin walks. Nothing is kept between
 * calls; only the list steps write to anything beyond the caller's output arguments.
 */
#include "core/editops/move_common.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/rotation.h"
#include "core/base/records/sig_point.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/polygon_via_checks.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"

namespace {

// Both pad overlap tests pass over layers or levels of this data type, so pads there never count
// as meeting.
constexpr uint32_t kRatsDataType = 14;
constexpr int32_t kRadiusMax = 100000;
constexpr int32_t kFlashSideMax = 30000;

// Every bit of the mask must be set: with mask 6, status 2 is unmarked and status 14 is marked.
bool Marked(uint32_t status, uint32_t mask) { return (status & mask) == mask; }

// Y grows upwards, so top is the larger y. Each half drops the remainder: a width of 5 reaches 2
// to either side of the centre.
LtrbRect Box(FmtXY c, int32_t w, int32_t h) { return {c.x - w / 2, c.y + h / 2, c.x + w / 2, c.y - h / 2}; }

// The outer widths of an aperture row; a missing row has none.
struct Aperture {
  uint32_t cls = 0;
  uint16_t shape = 0;
  int32_t w = 0, h = 0;
};
// A number below 1, a missing table or a missing row all give zero widths, so callers test the
// width and not a separate error.
Aperture ApertureOf(DDMContext* ctx, int32_t apt) {
  DataPH* sizes = apt > 0 ? DDM_Open_APSizeTable(ctx) : nullptr;
  const TszTblRec* r = sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  if (!r) return {};
  const FmtXY out = TSZ_Get_OutWidthXY(r);
  return {TSZ_Get_Classification(r), TSZ_Get_ShpCode(r), out.x, out.y};
}

// Even shape codes count as round. The overlap test drops pads without width and codes above 7
// before it asks this.
bool Round(const Aperture& a) { return a.shape % 2 == 0; }

// The pad of one via row on via layer k: 1 usable, 0 none here, -1 a pad of
// a class the overlap test does not take.
int PadOnLayer(DDMContext* ctx, const QNViaTblRec* row, int32_t k, Aperture* out) {
  const int32_t apt = row ? TVT_Get_AptNo(row, k) : 0;
  if (apt < 1) return 0;
  *out = ApertureOf(ctx, apt);
  if (out->cls != 0 && out->cls != 1) return -1;
  return out->w >= 1 ? 1 : 0;
}

// An aperture without a height is taken as high as it is wide.
LtrbRect PadBox(const Aperture& a, FmtXY c) { return Box(c, a.w, a.h > 0 ? a.h : a.w); }

// Both boxes have the same size, so they part once the centres are further apart than that size on
// one axis: with width 100, centres 0 and 101 give -50..50 and 51..151.
void CoarseBoxes(FmtXY p1, FmtXY p2, int32_t w, int32_t h, LtrbRect* a, LtrbRect* b) {
  *a = Box(p1, w, h);
  *b = Box(p2, w, h);
}

// The pad box about c, each side capped, of the via row on the level; false
// without a pad there.
bool FlashHolds(DDMContext* ctx, int32_t viaNo, FmtXY c, int16_t level, FmtXY p) {
  void* t = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = t ? TVT_Get_QNViaTblRec(t, viaNo) : nullptr;
  const int32_t apt = row ? TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(t), row, level) : -1;
  if (apt < 1) return false;
  const Aperture a = ApertureOf(ctx, apt);
  return PointInRectCheck(p.x, p.y, std::min(a.w, kFlashSideMax), std::min(a.h, kFlashSideMax), c.x, c.y) != 0;
}

bool NetCounts(int32_t wanted, int32_t net) { return wanted == 0 || wanted == net; }

// Entry c of group 0, or null.
const SelectGrpData* Entry(const SelectObj* list, int32_t c) {
  // A null list, an empty group and an index past the end all give null, which is what ends the
  // loops over entries.
  return list && list->grpNum > 0 && list->grp[0] && c < list->grp[0]->count ? &list->grp[0]->data[c] : nullptr;
}

// The first entry for which fn answers true ends the walk with 1; a null or empty list gives 0.
template <typename Fn>
int AnyEntry(const SelectObj* list, Fn fn) {
  for (int32_t c = 0; const SelectGrpData* e = Entry(list, c); ++c)
    if (fn(*e)) return 1;
  return 0;
}

// The figure record an entry names in a page of the code, or null.
QNFigRec* FigureAt(DDMContext* ctx, DAMPageNo no, int32_t index, uint32_t pageCode) {
  // Page code and index are both checked before the pointer is formed, since a list entry may name
  // another kind of page or an index beyond the records there.
  DataPH* h = dAM_GetPage(ctx->dam, no);
  if (!h || dAM_GetPageCode(h) != pageCode || index < 0 || index >= FigPageRecordCount(h, sizeof(QNFigRec)))
    return nullptr;
  return static_cast<QNFigRec*>(DAM_GetPageData(h)) + index;
}

// The part record page of a placement page when it is a part record.
DataPH* PartRecordPage(DDMContext* ctx, const SymPlace* place) {
  // The size check makes sure a whole part record fits in the page, because LivePart reads the
  // record without looking at the size again.
  DataPH* rec = place ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
  if (!rec || rec->dataCode != kPageCodeSymbol || rec->pageSize < kDataPHBytes + sizeof(SymbolRec)) return nullptr;
  return rec;
}
const SymbolRec* LivePart(DataPH* rec) {
  const SymbolRec* s = rec ? PdpRecords<SymbolRec>(rec) : nullptr;
  return s && !(s->head & kPdpDeleted) ? s : nullptr;
}

int16_t PartShown(DataPH* rec) {
  const SymPartRef ref{nullptr, rec, PDP_GetCripSymUsePinData(rec)};
  return Symbol_DispLevel_Check(&ref);
}

// fn(pin) for every undeleted pin of a pin page until fn answers true.
template <typename Fn>
bool AnyPin(DataPH* pins, Fn fn) {
  // A null pin page counts as a page without pins, so callers can pass on the result of the pin
  // page lookup unchecked.
  const auto* pin = pins ? static_cast<const QNFigRec*>(DAM_GetPageData(pins)) : nullptr;
  for (int32_t i = 0, n = pins ? dam_Get_cnt_of_DataPH(pins) : 0; i < n; ++i)
    if (!(pin[i].status & kPdpDeleted) && fn(pin[i])) return true;
  return false;
}

// fn(record page, part record) for every live, unmarked part of the root's
// part list until fn answers true.
template <typename Fn>
bool AnyUnmarkedPart(DDMContext* ctx, uint32_t mask, Fn fn) {
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    DataPH* rec = PartRecordPage(ctx, SymPartAt(ctx, i));
    const SymbolRec* s = LivePart(rec);
    if (s && !Marked(s->head, mask) && fn(rec, *s)) return true;
  }
  return false;
}

FmtXY Pos(const QNFigRec& r) { return {r.p.pos.x, r.p.pos.y}; }

// The ends of segment k..next of a string: a fillet corner other than the
// first point stands for its tangent point on the segment.
FmtXY SegmentEnd(const SigStringData* s, int32_t k, bool outgoing) {
  const SigPoint* p = SigStringPoint(s, k);
  const int32_t used = StringUsedPoints(s);
  // The first and last points lack a neighbour on one side, so no fillet can be computed there and
  // the point itself is the end.
  if (p->kind != kSigPointFillet || k < 1 || k + 1 >= used) return {p->x, p->y};
  const SigPoint *a = SigStringPoint(s, k - 1), *b = SigStringPoint(s, k + 1);
  FmtXY c{}, t1{}, t2{};
  int side = 0;
  // When the fillet cannot be computed, the corner's own coordinates stand in for the tangent
  // point.
  if (calc_Fillet(p->x, p->y, a->x, a->y, b->x, b->y, p->value, &c, &t1, &t2, &side, nullptr) != 1) return {p->x, p->y};
  // t1 lies towards the previous point and t2 towards the next one, so a segment leaving the
  // corner starts at t2 and one arriving at it ends at t1.
  return outgoing ? t2 : t1;
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------

SelectObj* DDM_MoveSymMultiCommon_SetObj(DDMContext* ctx, SelectObj* list, int32_t kind, DAMPageNo page,
                                         int32_t index, int32_t point, int32_t v5, int32_t v6, DAMPageNo owner,
                                         int32_t v8, int32_t v9, int32_t v10, int32_t v11) {
  return DDM_SelectObj_AddData(ctx, list, kind, static_cast<int32_t>(page), index, point, v5, v6,
                               static_cast<int32_t>(owner), v8, v9, v10, v11);
}

SelectObj* DDM_MoveSymMultiCommon_FindSetObj(DDMContext* ctx, SelectObj* list, int32_t kind, DAMPageNo page,
                                             int32_t index, int32_t point, int32_t v5, int32_t v6, DAMPageNo owner,
                                             int32_t v8, int32_t v9, int32_t v10, int32_t v11) {
  // Compares with every entry in turn, so filling a list this way takes time that grows with the
  // square of its length. Adding the same element with kind 1 and then kind 2 leaves one entry
  // with kind 3.
  for (int32_t c = 0; const SelectGrpData* found = Entry(list, c); ++c) {
    const SelectGrpData& e = *found;
    if (e.pageNo == page && e.index == index && e.pointIndex == point && e.pointIndex2 == v5 && e.spare == v6 &&
        e.ownerPageNo == owner && e.words[0] == v8 && e.words[1] == v9 && e.words[2] == v10 && e.words[3] == v11) {
      list->grp[0]->data[c].flags |= kind;
      return list;
    }
  }
  return DDM_MoveSymMultiCommon_SetObj(ctx, list, kind, page, index, point, v5, v6, owner, v8, v9, v10, v11);
}

// ---- Pads ------------------------------------------------------------------------------

int DDM_MoveSymMultiCommon_CheckDupliViaPin(DDMContext* ctx, FmtXY p1, int32_t via1, FmtXY p2, int32_t via2,
                                            int32_t searchW, int32_t searchH) {
  LtrbRect a{}, b{};
  CoarseBoxes(p1, p2, searchW, searchH, &a, &b);
  // The via table is opened only when the coarse boxes meet. Search sizes smaller than the pads
  // would therefore hide a real overlap.
  void* t = ctx && !IsSeparateRect(a, b) ? DDM_Open_ViaTable(ctx) : nullptr;
  if (!t) return 0;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(t);
  const QNViaTblRec* row1 = TVT_Get_QNViaTblRec(t, via1);
  const QNViaTblRec* row2 = TVT_Get_QNViaTblRec(t, via2);
  for (int32_t k = 1; k < kViaLayerRows; ++k) {
    // Layer row 0 is not used. The low four bits of the level code hold the data type.
    if (layers[k].layer < 1 || (layers[k].levelCode & 0xF) == kRatsDataType) continue;
    Aperture x{}, y{};
    if (PadOnLayer(ctx, row1, k, &x) != 1 || PadOnLayer(ctx, row2, k, &y) != 1) continue;
    if (x.shape > 7 || y.shape > 7) continue;
    if (Round(x) && Round(y)) {
      // Round pads are compared by width alone, and touching counts: widths 100 and 60 meet up to
      // a centre distance of 80, but not at 81.
      if (Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y) <= x.w / 2 + y.w / 2) return 1;
      continue;
    }
    // Pads that miss here may still meet on a later layer.
    if (!IsSeparateRect(PadBox(x, p1), PadBox(y, p2))) return 1;
  }
  return 0;
}

int DDM_MoveSymMultiCommon_CheckDupliViaPin2(DDMContext* ctx, FmtXY p1, FmtXY p2, int32_t via2, int32_t searchW,
                                             int32_t searchH, const int32_t apt1[kAptNoTblEntries]) {
  LtrbRect a{}, b{};
  CoarseBoxes(p1, p2, searchW, searchH, &a, &b);
  if (!ctx || !apt1 || IsSeparateRect(a, b)) return 0;
  int32_t apt2[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, 0, via2, apt2);
  const int32_t distance = Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y);
  // Indexed by level rather than by via layer, since both aperture tables are laid out by level;
  // entry 0 is not read.
  for (int16_t l = 1; l < kAptNoTblEntries; ++l) {
    if (apt1[l] < 1 || apt2[l] < 1 || DDM_Tlv_LevelTypeCheck(ctx, l, kRatsDataType)) continue;
    const Aperture x = ApertureOf(ctx, apt1[l]);
    // Only the first pad's size matters, the second one merely has to exist on the level. A pad of
    // 80 by 50 gives the radius min(40, 25) = 25, so a point 25 away still hits.
    int32_t r = x.w / 2;
    if (x.h > 0) r = std::min(r, x.h / 2);
    if (std::min(r, kRadiusMax) >= distance) return 1;
  }
  return 0;
}

int DDM_MoveSymMultiCommon_CheckConnectQnVia(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                             const SelectObj* vias) {
  return AnyEntry(vias, [&](const SelectGrpData& e) {
    const QNFigRec* v = FigureAt(ctx, e.pageNo, e.index, kPageCodeFigViaPage);
    return v && FlashHolds(ctx, v->tableNo, Pos(*v), level, p) && NetCounts(net, v->lgNet);
  });
}

int DDM_MoveSymMultiCommon_CheckConnectSigVia(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                              const SelectObj* vias) {
  return AnyEntry(vias, [&](const SelectGrpData& e) {
    void* page = DAM_GetPage(ctx->dam, e.pageNo);
    // The slot is read only on a signal-via page, because the slot size holds for that kind of
    // page alone.
    auto* v = page && DAM_GetPageCode(page) == kPageCodeSigVia
                  ? static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, e.index))
                  : nullptr;
    if (!v || v->kind != kSigKindVia || !FlashHolds(ctx, v->viaNo, {v->x, v->y}, level, p)) return false;
    void* owner = DAM_GetPage(ctx->dam, e.ownerPageNo);
    // The net number is read from the owner page, so a wanted net can match only when that page is
    // a net group. With net 0 the owner does not matter.
    const bool isNet = owner && DAM_GetPageCode(owner) == kPageCodeNetGroup;
    return net == 0 || (isNet && static_cast<const NetGrpData*>(owner)->netNo == net);
  });
}

int DDM_MoveSymMultiCommon_CheckConnectPin(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                           const SelectObj* parts) {
  return AnyEntry(parts, [&](const SelectGrpData& e) {
    void* place = DAM_GetPage(ctx->dam, e.pageNo);
    if (!place || DAM_GetPageCode(place) != kPageCodeSymPlace) return false;
    // One pin of the part that holds the point and fits the net is enough for a hit.
    DataPH* rec = PartRecordPage(ctx, static_cast<const SymPlace*>(place));
    return rec && AnyPin(PDP_GetCripSymUsePinData(rec), [&](const QNFigRec& pin) {
             return FlashHolds(ctx, pin.tableNo, Pos(pin), level, p) && NetCounts(net, pin.lgNet);
           });
  });
}

// ---- Scans ---------------------------------------------------------------------------------

int DDM_MoveSymMultiCommon_CheckDupliQnVia(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask, int32_t searchW,
                                           int32_t searchH) {
  // The walk's callback returns nothing and so cannot stop it. After the first hit, this flag
  // makes the remaining pages and records pass without another pad test.
  bool hit = false;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    if (hit || dAM_GetPageCode(h) != kPageCodeFigViaPage) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& v) {
      hit = hit || (!Marked(v.status, mask) &&
                    DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, p, viaNo, Pos(v), v.tableNo, searchW, searchH));
    });
  });
  return hit ? 1 : 0;
}

int DDM_MoveSymMultiCommon_CheckDupliSigVia(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask, int32_t searchW,
                                            int32_t searchH) {
  // Here the callback's answer ends the walk, so no flag is needed as in the figure scan.
  return ForEachLiveVia(ctx, [&](SigVia& v, NetGrpData&) {
           return !Marked(v.status, mask) &&
                  DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, p, viaNo, {v.x, v.y}, v.viaNo, searchW, searchH);
         })
             ? 1
             : 0;
}

int DDM_MoveSymMultiCommon_CheckDupliPin(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask, int32_t searchW,
                                         int32_t searchH) {
  return AnyUnmarkedPart(ctx, mask, [&](DataPH* rec, const SymbolRec& s) {
           FmtXY box[4];
           DDM_MoveSymMultiCommon_GetSymMinMax(ctx, &s, searchW, searchH, box);
           // The widened body box comes first because it needs neither the display check nor the
           // pins. A pin further outside the body than the search margin is not found.
           if (!DDM_MoveSymMultiCommon_CheckInPnts(p, 4, box) || !PartShown(rec)) return false;
           return AnyPin(PDP_GetCripSymUsePinData(rec), [&](const QNFigRec& pin) {
             return DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, p, viaNo, Pos(pin), pin.tableNo, searchW,
                                                            searchH) != 0;
           });
         })
             ? 1
             : 0;
}

int DDM_MoveSymMultiCommon_CheckDupliQnLine(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask) {
  bool hit = false;
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void*) {
    if (hit || dAM_GetPageCode(h) != kPageCodeFigLinePage) return;
    // Lines on levels of other data types are not looked at, even when the via stands on their
    // ends.
    if (!DDM_Tlv_LevelTypeCheck(ctx, level, 2) && !DDM_Tlv_LevelTypeCheck(ctx, level, 15)) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& l) {
      hit = hit || (!Marked(l.status, mask) &&
                    DDM_MoveSymMultiCommon_CheckViaOnLineEnd(ctx, p, viaNo, {l.u.ends.x1, l.u.ends.y1},
                                                             {l.u.ends.x2, l.u.ends.y2}, level, 0));
    });
  });
  return hit ? 1 : 0;
}

int DDM_MoveSymMultiCommon_CheckDupliSigLine(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask, int32_t* net) {
  int32_t found = 0;
  const bool hit = ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    if ((s->status & kSigStsDeleted) || Marked(s->status, mask)) return false;
    const int32_t used = StringUsedPoints(s);
    for (int32_t k = 0; k + 1 < used; ++k) {
      const SigPoint* first = SigStringPoint(s, k);
      // An arc centre starts no segment of its own, and a start point with the full mask means
      // that this segment is being moved, even if the rest of its string stays.
      if (SigPointIsArcCentre(first->kind) || Marked(first->marks, mask)) continue;
      int32_t next = k + 1;
      // An arc is stored as start, centre, end. For points 0, 1, 2 with the centre at 1, k = 0 is
      // paired with point 2, and k = 1 is passed over above.
      if (SigPointIsArcCentre(SigStringPoint(s, next)->kind)) ++next;
      if (next >= used) break;
      // The start is taken as the outgoing end and the other as the arriving end, so that a fillet
      // at either corner yields the tangent point on this very segment.
      if (DDM_MoveSymMultiCommon_CheckViaOnLineEnd(ctx, p, viaNo, SegmentEnd(s, k, true), SegmentEnd(s, next, false),
                                                   s->level, 0)) {
        found = grp.netNo;
        return true;
      }
    }
    return false;
  });
  if (net) *net = hit ? found : 0;
  return hit ? 1 : 0;
}

int DDM_MoveSymMultiCommon_CheckViaOnLineEnd(DDMContext* ctx, FmtXY p, int32_t viaNo, FmtXY start, FmtXY end,
                                             int16_t level, int swap) {
  // The level indexes the aperture table below, so it has to be checked before that access.
  if (level < 1 || level >= kAptNoTblEntries) return 0;
  int32_t apt[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, swap, viaNo, apt);
  if (apt[level] < 1) return 0;
  // Only the two ends count; a via standing on the middle of the line answers 0.
  return IsEqualPoint(p.x, p.y, start.x, start.y) || IsEqualPoint(p.x, p.y, end.x, end.y) ? 1 : 0;
}

int DDM_MoveSymMultiCommon_CheckDupliSymPin(DDMContext* ctx, DataPH* part, double angle, FmtXY base, FmtXY dest,
                                            const LtrbRect& rect, uint32_t mask, int32_t searchW, int32_t searchH,
                                            DataPH** pins) {
  int bits = 0;
  DataPH* moved = nullptr;
  bool taken = false;
  if (pins) *pins = nullptr;
  AnyUnmarkedPart(ctx, mask, [&](DataPH* rec, const SymbolRec& s) {
    FmtXY box[4];
    DDM_MoveSymMultiCommon_GetSymMinMax(ctx, &s, searchW, searchH, box);
    // Corners 0 and 2 from GetSymMinMax are the opposite minimum and maximum, which is all the
    // rectangle needs.
    const LtrbRect other{box[0].x, box[2].y, box[2].x, box[0].y};
    if (IsSeparateRect(other, rect) || !PartShown(rec)) return false;
    // The moved part's pins are looked up once, at the first shown part near the rectangle. When
    // there is none, *pins stays null and the answer is 0.
    if (!taken) {
      taken = true;
      moved = part ? PDP_GetCripSymUsePinData(part) : nullptr;
      if (pins) *pins = moved;
    }
    if (!moved) return false;
    AnyPin(moved, [&](const QNFigRec& m) {
      // With an angle the pin turns about base and dest is ignored; without one, base (10, 10) and
      // dest (30, 10) shift each pin by 20 in x.
      const FmtXY at = angle != 0.0 ? DDM_MoveSymMultiCommon_Rot(Pos(m), base, angle)
                                    : FmtXY{m.p.pos.x + dest.x - base.x, m.p.pos.y + dest.y - base.y};
      AnyPin(PDP_GetCripSymUsePinData(rec), [&](const QNFigRec& o) {
        if (!DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, at, m.tableNo, Pos(o), o.tableNo, searchW, searchH))
          return false;
        // Bits add up over all pin pairs, which is why the callbacks answer false even after an
        // overlap. A moved pin of net 5 that meets pins of net 5, net 7 and no net gives 4 + 2 + 1
        // = 7.
        if (m.lgNet > 0) bits |= o.lgNet > 0 ? (o.lgNet == m.lgNet ? 4 : 2) : 1;
        else bits |= o.lgNet > 0 ? 0x10 : 8;
        return false;
      });
      return false;
    });
    return false;
  });
  return bits;
}

int DDM_MoveSymMultiCommon_CheckSymDisp(DDMContext* ctx, const SymPlace* place) {
  DataPH* rec = ctx ? PartRecordPage(ctx, place) : nullptr;
  // The display check runs only for a live part, so a deleted one answers 0 whatever its levels
  // show.
  return LivePart(rec) && PartShown(rec) ? 1 : 0;
}

// ---- Geometry --------------------------------------------------------------------------

int DDM_MoveSymMultiCommon_CheckInPnts(FmtXY p, int32_t n, const FmtXY* points) {
  return DDM_CheckPointInTakaku(p.x, p.y, n, points);
}

FmtXY DDM_MoveSymMultiCommon_GetViaSize(DDMContext* ctx) {
  void* t = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  FmtXY most{0, 0};
  for (int32_t k = 1, n = t ? TVT_Get_ViaTbl_UseNum(t) : 0; k <= n; ++k) {
    const FmtXY s = PDV_GetViaMaxSize(ctx, k);
    // Width and height are maximised apart: vias of 100 by 40 and 60 by 80 give 100 by 80, a size
    // no single via needs to have. Without a via table the result is 0 by 0.
    most = {std::max(most.x, s.x), std::max(most.y, s.y)};
  }
  return most;
}

LtrbRect* DDM_MoveSymMultiCommon_GetRectFromVia(DDMContext* ctx, LtrbRect* out, FmtXY p, int32_t viaNo) {
  const FmtXY s = PDV_GetViaMaxSize(ctx, viaNo);
  *out = Box(p, s.x, s.y);
  return out;
}

FmtXY DDM_MoveSymMultiCommon_GetTextLineSize(DDMContext* ctx, int32_t textLineNo) {
  void* t = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  const TLtblRec* r = t ? TTL_Get_TLtblRec(t, textLineNo) : nullptr;
  // A missing table or row gives a zero size, which leaves the text's box ungrown in
  // GetRectFromText.
  return r ? FmtXY{r->width, r->height} : FmtXY{0, 0};
}

LtrbRect* DDM_MoveSymMultiCommon_GetRectFromText(DDMContext* ctx, LtrbRect* out, TextRec text, int32_t textLineNo) {
  const FmtXY s = DDM_MoveSymMultiCommon_GetTextLineSize(ctx, textLineNo);
  // The corners are used by position, without sorting: 0 must lie on the left, 1 at the bottom and
  // 2 at the top right, or the rectangle comes out with swapped sides.
  const TextCorner* c = text.corner;
  *out = {c[0].x - s.x / 2, c[2].y + s.y / 2, c[2].x + s.x / 2, c[1].y - s.y / 2};
  return out;
}

// The union of both rectangles, with top as the larger y: {0, 10, 20, 0} and {5, 30, 15, -5} give
// {0, 30, 20, -5}. Both inputs must already be in that order.
LtrbRect* DDM_MoveSymMultiCommon_NewRect(LtrbRect* out, const LtrbRect& a, const LtrbRect& b) {
  *out = {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out;
}

void DDM_MoveSymMultiCommon_GetMinMaxFrom4Pnt(const FmtXY points[4], FmtXY* min, FmtXY* max) {
  // Starting from the opposite extremes lets the first point replace all four values, so negative
  // coordinates need no special case.
  FmtXY lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
  for (int i = 0; i < 4; ++i) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
  }
  *min = lo;
  *max = hi;
}

void DDM_MoveSymMultiCommon_GetSymMinMax(DDMContext*, const SymbolRec* part, int32_t mx, int32_t my, FmtXY out[4]) {
  // The body is held as four x, y pairs. Taking their minimum and maximum makes the result upright
  // even when the body's corners are turned or listed in another order.
  const FmtXY corners[4] = {{part->body[0], part->body[1]},
                            {part->body[2], part->body[3]},
                            {part->body[4], part->body[5]},
                            {part->body[6], part->body[7]}};
  FmtXY lo{}, hi{};
  DDM_MoveSymMultiCommon_GetMinMaxFrom4Pnt(corners, &lo, &hi);
  // The corners run round the rectangle, so the array can serve as a polygon for CheckInPnts. A
  // body from 0 to 100 in x with mx 10 gives -10 and 110.
  out[0] = {lo.x - mx, lo.y - my};
  out[1] = {hi.x + mx, lo.y - my};
  out[2] = {hi.x + mx, hi.y + my};
  out[3] = {lo.x - mx, hi.y + my};
}

FmtXY DDM_MoveSymMultiCommon_Rot(FmtXY p, FmtXY centre, double angle) {
  // The rotation works about the origin, so the centre is subtracted first and added back after:
  // (12, 5) about (10, 5) by 180 degrees becomes (2, 0), then (-2, 0), then (8, 5).
  const FmtXY r = RotationAtGenten(p.x - centre.x, p.y - centre.y, angle);
  return {r.x + centre.x, r.y + centre.y};
}
