// The manual void's gathering and taking back (see the header for the
// marks). Every class is found by its own box search; a polygon runs the same
// searches over its bounding box and keeps what its own test accepts, so
// both modes skip, mark and list alike.
//
// NOTES ON THE DESIGN
// (1) An element that already carries a group (its work word) is skipped: it
//     is never listed twice. The picked plane is skipped by its highlight.
// (2) The searches are asked for every hit regardless of the highlight, so a
//     walk's end never depends on the marks made during it.
// (3) The list holds at most kManualVoidCapacity items; a gathering that
//     reaches it keeps what it has and stops (the caller beeps).
#include "editor/planes/manual_void_gather.h"

#include <algorithm>
#include <functional>

#include "core/db/parts/part_records.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_polygon.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"
#include "core/select/polygon_via_checks.h"
#include "core/tables/level_table.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/db/parts/shape_index.h"
#include "core/base/geometry/rotation.h"
#include "core/select/select_obj.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/parts/part_search.h"
#include "editor/figure/pin_search.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_marked.h"
#include "editor/common/quad_contact.h"
#include "editor/planes/silk_cut_geometry.h"
#include "editor/planes/silk_cut_passes.h"

namespace {

// Collects figure, plane, part and signal elements met by a box or polygon, or lying on a picked
// chain or route, into an MvList under a group number. Box and polygon gatherings share Gatherer,
// which runs one walk per enabled class; chains and routes go straight to the list. An element is
// appended first and marked only when that succeeded, so the list tells ManualVoid_Unmark exactly
// what to clear. Pads of placed shapes take a path of their own, PadPins, which marks the pins
// they belong to. The marks sit in the design's pages, so a group has to be unmarked before its
// list entries are dropped.
constexpr uint32_t kPlaneHighlight = 0x2000;
constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint32_t kMvPadPin = 0x4000;
// Bits of MvClasses::sameNetBits. VIAs and pins pass their own bit together with kSpareHoles to
// SameNet, lines and planes pass a single bit.
constexpr uint32_t kSpareLines = 0x1, kSpareVias = 0x2, kSparePins = 0x4, kSparePlanes = 0x8, kSpareHoles = 0x10;

using Inside = std::function<bool(FmtXY)>;

// What a polygon asks of each kind; null members accept everything (box).
struct Shape {
  // Planes asks this for every vertex, Parts for at least one body corner, Vias and Pins for the
  // record's position.
  Inside point;                           // a point inside
  // Asked by Lines alone; signal strings and signal VIAs are tested against Gatherer's outline
  // instead.
  std::function<bool(const int32_t*)> segment;  // a segment {x1, y1, x2, y2} meets it
};

// rec must point into the page's data and bytes must be its record size, because the index is the
// byte distance divided by that size. The list stores this index with the page number instead of
// an address.
int32_t IndexOf(const DataPH* page, const void* rec, size_t bytes) {
  const auto* base = static_cast<const char*>(DAM_GetPageData(page));
  return int32_t((static_cast<const char*>(rec) - base) / ptrdiff_t(bytes));
}

// g must not be 0, since a work word of 0 means the record is free. The command passes its group
// count plus one, so groups start at 1.
void MarkFig(QNFigRec* r, int32_t g) {
  r->status |= kMvMark | kMvHighlight;
  r->work = g;
}

// All the bits passed must be set for an element to be spared. A VIA passes 0x2 | 0x10 = 0x12, so
// with sameNetBits 0x2 the result is 0x2, not 0x12, and the VIA is gathered. With planeNet below 0
// nothing is spared.
bool SameNet(const MvClasses& c, uint32_t bits, int32_t net) {
  return c.planeNet >= 0 && (c.sameNetBits & bits) == bits && net == c.planeNet;
}

// The search's hits one by one (a walk's first call restarts it).
template <typename Next, typename Take>
int32_t Walk(Next next, Take take) {
  // take gives 1 for a gathered hit, 0 for a skipped one and a negative number to stop: 1, 0, 1,
  // -1 returns 2.
  int32_t n = 0;
  for (int first = 1;; first = 0) {
    int r = take(next(first));
    if (r < 0) break;
    n += r;
  }
  return n;
}

// fn(group, page number, page) for every signal page of the code under a
// net group.
template <typename Fn>
void ForEachSigPage(DDMContext* ctx, uint32_t code, Fn fn) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return;
  while (SelectObj* one = DDM_GetNextNetGrpData(ctx, cond)) {
    // Only the walk's position is wanted: the object is freed at once and the group is read from
    // cond->currentPage.
    DDM_SelectObjFree(ctx, one);
    const auto* grp = static_cast<const NetGrpData*>(cond->currentPage);
    if (!grp) continue;
    const auto* pages = reinterpret_cast<const DAMPageNo*>(reinterpret_cast<const char*>(grp) + kNetGrpListOffset);
    // How many page numbers the page has bytes for. The loop takes the smallest of this, count and
    // capacity, so a count of 12 with room for 10 reads 10.
    const int64_t room = (int64_t(DAM_GetPageHeader(grp)->pageSize) - int64_t(kDataPHBytes) -
                          int64_t(kNetGrpListOffset)) / int64_t(sizeof(DAMPageNo));
    for (int32_t i = 0; i < std::min<int64_t>(std::min(grp->count, grp->capacity), room); ++i) {
      // An empty entry is a gap in the list, not its end.
      if (IsPagenoEmpty(pages[i])) continue;
      void* page = DAM_GetPage(ctx->dam, pages[i]);
      // fn cannot end this walk, so SigStrings and SigVias test stopped at the head of their
      // callbacks and return at once when the list is full.
      if (page && DAM_GetPageCode(page) == code) fn(*grp, pages[i], page);
    }
  }
  DDM_DelSelCondition(ctx, cond);
}

// fn(group, via page number, index, via) for every live signal VIA; the
// group word of a via is its spare word.
template <typename Fn>
void ForEachSigVia(DDMContext* ctx, Fn fn) {
  ForEachSigPage(ctx, kPageCodeSigVia, [&](const NetGrpData& grp, DAMPageNo no, void* page) {
    const int64_t bytes = int64_t(DAM_GetPageHeader(page)->pageSize) - int64_t(kDataPHBytes);
    for (int32_t r = 0, n = DAM_GetCount(ctx->dam, page); r < n; ++r) {
      const int64_t at = kSigPageFirstRecord + int64_t(kSigViaBytes) * r;
      // The record must fit whole into the page's data before its kind is read, whatever the
      // page's count says.
      if (at + kSigViaBytes > bytes) break;
      auto* via = reinterpret_cast<SigVia*>(static_cast<char*>(page) + at);
      // A record of another kind ends the page, while a deleted VIA is only passed over and those
      // behind it are still reached.
      if (via->kind != kSigKindVia) break;
      if (!(via->status & kSigStsDeleted)) fn(grp, no, r, *via);
    }
  });
}

// fn(group, string page number, index, string) for every string record.
template <typename Fn>
void ForEachSigString(DDMContext* ctx, Fn fn) {
  ForEachSigPage(ctx, kPageCodeSigString, [&](const NetGrpData& grp, DAMPageNo no, void* page) {
    // The callback below captures nothing, so what it needs travels through the user pointer in
    // this struct. index rises for every string reported, also those fn ignores, and so stays the
    // string's place on the page, by which Unmark finds it again.
    struct Walk {
      Fn* fn;
      const NetGrpData* grp;
      DAMPageNo no;
      int32_t index;
    } walk{&fn, &grp, no, 0};
    SIG_ForEachStringRecord(ctx, page, [](void* string, void* user) {
      auto* w = static_cast<Walk*>(user);
      (*w->fn)(*w->grp, w->no, w->index++, *static_cast<SigStringData*>(string));
    }, &walk);
  });
}

// Levels that share the level's layer number and data type.
bool SameLayer(DataPH* levels, int16_t a, int16_t b) {
  // Equal level numbers need no table. Different ones still match when layer number and data type
  // both agree.
  return a == b || (TLV_Get_Layer(levels, a) == TLV_Get_Layer(levels, b) &&
                    TLV_GetLevCode_DatType(levels, a) == TLV_GetLevCode_DatType(levels, b));
}

// The segment from point i of the string to the next (a fillet arc at point
// i included) has an end inside the closed outline or crosses an edge.
bool SegmentMeets(DDMContext* ctx, SigStringData& string, int32_t i, const std::vector<FmtXY>& outline) {
  SigCopySegment seg{};
  if (!DDM_SigLineCopy_GetDDMPointdata(ctx, &string, i, &seg)) return false;
  const auto n = int32_t(outline.size());
  const auto inside = [&](FmtXY p) { return DDM_CheckPointInTakaku(p.x, p.y, n, outline.data()) != 0; };
  // The ends are tested as well as the crossings, because a segment lying wholly inside crosses no
  // edge.
  if (inside(seg.first.nearP) || inside(seg.second.nearP) ||
      DDM_SigLineCopy_CheckCrossLineAndLines(n, outline.data(), seg.first.nearP.x, seg.first.nearP.y,
                                             seg.second.nearP.x, seg.second.nearP.y))
    return true;
  // Only a fillet at the segment's first point adds an arc, from farP to nearP about the centre.
  // Its nearP was tested above, which leaves farP and the crossings.
  if (seg.first.kind != kSigPointFillet) return false;
  return inside(seg.first.farP) ||
         DDM_SigLineCopy_CheckCrossArcAndLines(n, outline.data(), seg.first.farP.x, seg.first.farP.y,
                                               seg.first.nearP.x, seg.first.nearP.y, seg.first.centre.x,
                                               seg.first.centre.y, seg.first.radius, seg.first.direction) != 0;
}

// One gathering over one area. It borrows the box, classes, list, shape and outline, so these must
// outlive it; both callers keep them as locals or parameters and call All once.
struct Gatherer {
  DDMContext* ctx;
  // Four corners given to the searches. For a polygon this is its bounding box, so hits can lie
  // outside the polygon and are sorted out by shape.
  const FmtXY* box;
  int32_t g;
  int16_t level;
  const MvClasses& c;
  MvList& list;
  const Shape& shape;
  const std::vector<FmtXY>& outline;  // the box or polygon, closed
  bool stopped = false;

  // 1 appended, 0 skipped, -1 the walk ends (none left or the list full).
  int Append(const ManualVoidItem& item) {
    if (list.Append(item, g)) return 1;
    // Ends the current walk and keeps All from starting the next class; the list itself remembers
    // the overflow for the caller.
    stopped = true;
    return -1;
  }

  int32_t Vias() {
    // A polygon walks every VIA of the level and keeps those its own test
    // takes, so a VIA with a drill and no pad here is not lost.
    const bool polygon = bool(shape.point);
    return Walk([&](int first) {
                  DataPH* page = nullptr;
                  QNFigRec* r = PdvSearchLevel(ctx, first, level, 0, polygon ? 0 : kPdlTestBox, polygon ? nullptr : box,
                                               &page);
                  return std::pair{r, page};
                },
                [&](std::pair<QNFigRec*, DataPH*> hit) {
                  auto [r, page] = hit;
                  if (!r || !page || stopped) return -1;
                  if (r->work != 0 || SameNet(c, kSpareVias | kSpareHoles, r->lgNet)) return 0;
                  // The polygon's search ran without a box, so the position has to be tested here.
                  // A box search has already done that and shape.point is empty.
                  if (shape.point && (!shape.point({r->p.pos.x, r->p.pos.y}) || !HasPadOrDrill(*r))) return 0;
                  // Appended before it is marked: with a full list the record stays unmarked, as
                  // no list entry would exist to take the mark back.
                  const int a = Append({page->dataCode, page->pageNo, IndexOf(page, r, sizeof(QNFigRec)), 0, 0});
                  if (a > 0) MarkFig(r, g);
                  return a;
                });
  }

  // A figure VIA a polygon takes: a pad of positive size on the level, or a
  // drill.
  bool HasPadOrDrill(const QNFigRec& via) const {
    SilkPad pad;
    // The drill is looked up only when there is no pad on this level; either one is enough.
    return SilkCut_ViaPadSize(ctx, level, via.tableNo, &pad) ||
           PdvDrillSize(ctx, via.tableNo, via.status & kFigDeleted, nullptr, nullptr) != 0;
  }

  int32_t Lines() {
    return Walk([&](int first) {
                  DataPH* page = nullptr;
                  PdlSearchArgs a{ctx, nullptr, first, kPdlKindBoth, level, kPdlHighlightAny, 0, 1, kPdlTestBox, box, 0,
                                  &page};
                  return std::pair{PDL_QnLineSearchVoid2(a), page};
                },
                [&](std::pair<QNFigRec*, DataPH*> hit) {
                  auto [r, page] = hit;
                  if (!r || !page || stopped) return -1;
                  if (r->work != 0 || SameNet(c, kSpareLines, r->lgNet)) return 0;
                  // Only the end coordinates go to the polygon test, so the line's width plays no
                  // part in it.
                  const int32_t seg[4] = {r->u.ends.x1, r->u.ends.y1, r->u.ends.x2, r->u.ends.y2};
                  if (shape.segment && !shape.segment(seg)) return 0;
                  const int a = Append({page->dataCode, page->pageNo, IndexOf(page, r, sizeof(QNFigRec)), 0, 0});
                  if (a > 0) MarkFig(r, g);
                  return a;
                });
  }

  int32_t Planes() {
    return Walk([&](int first) { return PzbCatchNextSameLayer(nullptr, first, level, kPzbWalkPolygon, box); },
                [&](DataPH* p) {
                  if (!p || stopped) return -1;
                  auto* head = &static_cast<PzbRec*>(DAM_GetPageData(p))[0].head;
                  // cnt is tested before head->work is read, because a plane without records has
                  // no head to read.
                  if ((p->status & kPlaneHighlight) || p->cnt < 1 || head->work != 0) return 0;
                  if (SameNet(c, kSparePlanes, dam_Get_key_of_DataPH(p, 3))) return 0;
                  if (shape.point) {
                    const std::vector<FmtXY> v = PzbVertices(p);
                    // Inside a polygon every vertex has to lie in it. The test for an empty list
                    // is needed because all_of is true for no vertices at all.
                    if (v.empty() || !std::all_of(v.begin(), v.end(), shape.point)) return 0;
                  }
                  const int a = Append({p->dataCode, p->pageNo, 0, 0, 0});
                  // The mark goes on the page's status and the group into the first record's head,
                  // unlike figure records, which carry both themselves.
                  if (a > 0) p->status |= kMvMark, head->work = g;
                  return a;
                });
  }

  int32_t Pins() {
    return Walk([&](int first) { DataPH* page = nullptr; QNFigRec* r = PdpPinSearch(ctx, first, level, 0, 4, box, &page); return std::pair{r, page}; },
                [&](std::pair<QNFigRec*, DataPH*> hit) {
                  auto [r, page] = hit;
                  if (!r || !page || stopped) return -1;
                  if (r->work != 0 || SameNet(c, kSparePins | kSpareHoles, r->lgNet)) return 0;
                  if (shape.point && !shape.point({r->p.pos.x, r->p.pos.y})) return 0;
                  // Pins put their net into the item's last field; figure lines and figure VIAs
                  // leave it 0.
                  const int a = Append({page->dataCode, page->pageNo, IndexOf(page, r, sizeof(QNFigRec)), 0, r->lgNet});
                  if (a > 0) MarkFig(r, g);
                  return a;
                });
  }

  int32_t Parts() {
    return Walk([&](int first) { return PdpSymSearch(nullptr, first, 4, box); },
                [&](DataPH* p) {
                  if (!p || stopped) return -1;
                  auto* s = static_cast<SymbolRec*>(DAM_GetPageData(p));
                  if (s->moveWork != 0 || !Shown(p)) return 0;
                  if (shape.point) {
                    bool any = false;
                    // One corner inside is enough for a part. body holds x and y in turn, so
                    // corner 2 is body[4], body[5].
                    for (int k = 0; k < 4 && !any; ++k) any = shape.point({s->body[2 * k], s->body[2 * k + 1]});
                    if (!any) return 0;
                  }
                  const int a = Append({p->dataCode, p->pageNo, 0, 0, 0});
                  if (a > 0) s->head |= kMvMark | kMvHighlight, s->moveWork = g;
                  return a;
                });
  }

  // A part counts only when it shows something on a displayed level.
  static bool Shown(DataPH* part) {
    SymPartRef ref{nullptr, part, nullptr};
    // The lookup reads the part from ref and its result is stored back there, so both are in place
    // before the level check.
    ref.pinFigurePage = DDM_GetSymUsePinData(&ref);
    return Symbol_DispLevel_Check(&ref) != 0;
  }

  // Signal string segments (and fillet arcs) with an end inside or crossing
  // an edge, on displayed levels of the level's layer, each by its first
  // point; their point gets the mark and the list its group.
  int32_t SigStrings() {
    int32_t n = 0;
    DataPH* levels = DDM_Open_LevelTable(ctx);
    if (!levels) return 0;
    ForEachSigString(ctx, [&](const NetGrpData& grp, DAMPageNo page, int32_t index, SigStringData& s) {
      if (stopped || (s.status & kSigStsDeleted) || SameNet(c, kSpareLines, grp.netNo)) return;
      if (!SameLayer(levels, s.level, level) || (TLV_Get_DispSts(levels, s.level) & kLevelHidden)) return;
      // The smaller of the two counts, so no point beyond the string's capacity is read.
      const int32_t used = std::min(s.used, s.capacity);
      // Each segment is named by its first point: 5 used points give i = 0 to 3, and a string of 0
      // or 1 points gives none.
      for (int32_t i = 0; i + 1 < used && !stopped; ++i) {
        SigPoint* p = SigStringPoint(&s, i);
        // A string point has only a mark bit and no group word, so its group is known from the
        // list alone.
        if ((p->marks & kSigPtMarkInUse) || !SegmentMeets(ctx, s, i, outline)) continue;
        if (Append({kPageCodeSigString, page, index, i, grp.netNo}) < 0) return;
        p->marks |= kSigPtMarkInUse;
        ++n;
      }
    });
    return n;
  }

  // Signal VIAs whose centre lies inside or whose pad crosses an edge.
  int32_t SigVias() {
    int32_t n = 0;
    const auto corners = int32_t(outline.size());
    ForEachSigVia(ctx, [&](const NetGrpData& grp, DAMPageNo page, int32_t index, SigVia& via) {
      if (stopped || via.reserved20 != 0 || SameNet(c, kSpareVias | kSpareHoles, grp.netNo)) return;
      // The outline repeats its first corner, so a box has corners = 5. The inside test is given
      // all 5, the crossing test 4.
      if (!PolygonHitPoints(via.x, via.y, outline.data(), corners) &&
          !DDM_SigLineCopy_CheckCrossViaAndLines(ctx, corners - 1, outline.data(), via.x, via.y, via.viaNo))
        return;
      if (Append({kPageCodeSigVia, page, index, 0, grp.netNo}) < 0) return;
      via.status |= kMvSigMark;
      via.reserved20 = g;
      ++n;
    });
    return n;
  }

  // c.lines and c.vias each switch two walks, one over figures and one over signals. Once the list
  // is full the remaining classes are not started, and n still counts what was taken. Pad pins are
  // not included; the command gathers them by a second call.
  int32_t All() {
    int32_t n = 0;
    if (c.vias) n += Vias();
    if (c.lines && !stopped) n += Lines();
    if (c.planes && !stopped) n += Planes();
    if (c.pins && !stopped) n += Pins();
    if (c.parts && !stopped) n += Parts();
    if (c.lines && !stopped) n += SigStrings();
    if (c.vias && !stopped) n += SigVias();
    return n;
  }
};

// The sign tells on which side of the line from o to a the point b lies, and 0 means on the line.
// With o (0,0), a (10,0), b (4,3) it is 10 * 3 - 0 * 4 = 30. The products are formed in 64 bits
// because coordinates are 32 bits wide.
int64_t Cross(FmtXY o, FmtXY a, FmtXY b) {
  return int64_t(a.x - o.x) * (b.y - o.y) - int64_t(a.y - o.y) * (b.x - o.x);
}
// Compares only with the rectangle around a and b, so the answer holds only for a p already known
// to lie on their line, which is when Cross gives 0.
bool OnSegment(FmtXY a, FmtXY b, FmtXY p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
// Closed segments ab and cd have a point in common.
bool SegmentsMeet(FmtXY a, FmtXY b, FmtXY c, FmtXY d) {
  const int64_t d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // A true crossing: the ends of each segment lie strictly on opposite sides of the other.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // What is left is touching or overlapping, where some end lies on the other segment. For a
  // (0,0), b (10,0), c (4,0), d (4,5), d3 is 0 and c lies between a and b, so they meet.
  return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
         (d4 == 0 && OnSegment(a, b, d));
}

void Unmark(DDMContext* ctx, const ManualVoidItem& item) {
  // The page is looked up again by number, since it may have gone since the gathering; then there
  // is no mark left to clear.
  void* data = IsPagenoEmpty(item.pageNo) ? nullptr : DAM_GetPage(ctx->dam, item.pageNo);
  if (!data) return;
  DataPH* page = DAM_GetPageHeader(data);
  switch (item.dataCode) {
    case kPageCodePlanePage:
      page->status &= ~(kMvMark | kPlaneHighlight);
      if (page->cnt > 0) static_cast<PzbRec*>(data)[0].head.work = 0;
      return;
    case kPageCodeSigVia: {
      const int64_t at = kSigPageFirstRecord + int64_t(kSigViaBytes) * item.recordIndex;
      // The stored index is checked against the page's bytes before the record is touched, just as
      // the walk did.
      if (item.recordIndex < 0 || at + kSigViaBytes > int64_t(page->pageSize) - int64_t(kDataPHBytes)) return;
      auto* via = reinterpret_cast<SigVia*>(static_cast<char*>(data) + at);
      via->status &= ~kMvSigMark;
      via->reserved20 = 0;
      return;
    }
    case kPageCodeSigString: {
      SigPoint* points = nullptr;
      int32_t used = 0;
      // The mark sits on one point, so the string is fetched anew and the stored point index is
      // checked against its present point count.
      if (DDM_SigLineCopy_GetDDMSlinedata(ctx, item.pageNo, item.recordIndex, &used, &points, nullptr, nullptr,
                                          nullptr) &&
          item.pointIndex >= 0 && item.pointIndex < used)
        points[item.pointIndex].marks &= uint16_t(~kSigPtMarkInUse);
      return;
    }
    case kPageCodeSymbol: {
      auto* s = static_cast<SymbolRec*>(data);
      s->head &= ~(kMvMark | kMvHighlight);
      s->moveWork = 0;
      return;
    }
    // Figure lines, figure VIAs and part pins share one record type and are cleared alike, once
    // the index is within the page's present count.
    default:
      if (item.recordIndex < 0 || item.recordIndex >= DAM_GetCount(ctx->dam, data)) return;
      QNFigRec& r = static_cast<QNFigRec*>(data)[item.recordIndex];
      r.status &= ~(kMvMark | kMvHighlight);
      r.work = 0;
  }
}

// Marks pin pinNo of the part (key) with 0x4000 and its part with 2, each
// only when not marked yet, remembered in the list for the taking back.
// False when the part has no such pin or it is marked already.
bool MarkPadPin(DataPH* partPage, int32_t key, int16_t pinNo, int32_t group, MvList& list) {
  // A part's pins can be spread over several pages with the same key, so the search goes on until
  // the number is found.
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 4, key); p; p = dam_NextPage(p, kKindPartPins, 4, key)) {
    auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(p); i < n; ++i) {
      QNFigRec& pin = pins[i];
      if ((pin.status & kPdpDeleted) || pin.pinNo != pinNo) continue;
      // A pin with several pads is marked by the first one met; the others end here, so it is
      // counted and remembered once.
      if (pin.status & kMvPadPin) return false;
      pin.status |= kMvPadPin;
      pin.work = group;
      auto* part = static_cast<SymbolRec*>(DAM_GetPageData(partPage));
      // The part's page is remembered only by the entry that set its mark, the others hold 0. For
      // two pins of one part the first entry carries the page and clears the mark later.
      const bool markPart = !(part->head & kMvMark);
      if (markPart) part->head |= kMvMark;
      list.AddPadPin({p->pageNo, i, markPart ? partPage->pageNo : DAMPageNo(0), group});
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The pad walk of ManualVoid_GatherPadLines with the area's own tests: a
// placed pad line {sorted ends} with its half width, a placed vertex.
template <typename LineMeets, typename PointIn>
int32_t PadPins(DDMContext* ctx, int32_t group, int16_t level, MvList& list, LineMeets lineMeets, PointIn pointIn) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  if (!levels) return 0;
  int32_t marked = 0;
  for (DataPH* pp = dam_NextPage(nullptr, kKindParts, 0, 0); pp; pp = dam_NextPage(pp, kKindParts, 0, 0)) {
    if (pp->cnt < 1 || (static_cast<const SymbolRec*>(DAM_GetPageData(pp))->head & kPdpDeleted)) continue;
    // This key links the part's page to its placement and, in MarkPadPin, to its pin pages.
    const int32_t key = dam_Get_key_of_DataPH(pp, 4);
    const SymPlace* part = DDM_GetSymSymPlace_groupQN(ctx, key);
    if (!part) continue;
    const auto* pages = reinterpret_cast<const DAMPageNo*>(reinterpret_cast<const char*>(part) + kSymPlaceListOffset);
    const int64_t room = (int64_t(DAM_GetPageHeader(part)->pageSize) - int64_t(kDataPHBytes) -
                          int64_t(kSymPlaceListOffset)) / int64_t(sizeof(DAMPageNo));
    const bool mirrored = (part->placement & 1) != 0;
    for (int32_t k = 0; k < std::min<int64_t>(std::min(part->count, part->capacity), room); ++k) {
      void* page = IsPagenoEmpty(pages[k]) ? nullptr : DAM_GetPage(ctx->dam, pages[k]);
      const uint32_t code = page ? DAM_GetPageCode(page) : 0;
      if (code != kPageCodeShapeLine && code != kPageCodeShapePlanePage) continue;
      auto pageLevel = int16_t(DAM_GetKey(ctx->dam, page, 1));
      // The shape's levels are given as unmirrored. On a mirrored part the level has to be swapped
      // before it is compared, or pads of the wrong side would be taken.
      if (mirrored) pageLevel = TLV_GetSwapLevel(levels, pageLevel);
      if ((TLV_Get_DispSts(levels, pageLevel) & kLevelHidden) || !SameLayer(levels, pageLevel, level)) continue;
      const auto placed = [&](int32_t x, int32_t y) {
        // Mirrored and turned about the shape's own origin first, then moved. Moving first would
        // turn the placement offset too. Without a turn, (3, 4) on a part at (100, 50) becomes
        // (103, 54).
        const FmtXY q = MrrAndRotAtGenten(x, y, part->placement);
        return FmtXY{q.x + part->originX, q.y + part->originY};
      };
      if (code == kPageCodeShapePlanePage) {
        const DataPH* header = DAM_GetPageHeader(page);
        if ((header->status & kPageStsDeleted) || DAM_GetCount(ctx->dam, page) < 1) continue;
        const int16_t pinNo = static_cast<const PzbRec*>(page)[0].head.pinNo;
        // A negative pin number means the plane belongs to no pin, so there is nothing to mark.
        if (pinNo < 0) continue;
        const std::vector<FmtXY> v = PzbVertices(header);
        if (!std::any_of(v.begin(), v.end(), [&](FmtXY p) { return pointIn(placed(p.x, p.y)); })) continue;
        // Counts every pad that meets the area, even when its pin is marked already, while the
        // return value counts pins newly marked. A pin with three pad lines adds 3 to padLines and
        // 1 to marked.
        ++list.padPlanes;
        if (MarkPadPin(pp, key, pinNo, group, list)) ++marked;
        continue;
      }
      const auto* recs = static_cast<const QNFigRec*>(page);
      for (int32_t i = 0, n = DAM_GetCount(ctx->dam, page); i < n; ++i) {
        const QNFigRec& r = recs[i];
        if ((r.status & kPdpDeleted) || r.pinNo < 0) continue;
        const FmtXY a = placed(r.u.ends.x1, r.u.ends.y1), b = placed(r.u.ends.x2, r.u.ends.y2);
        int32_t seg[4] = {a.x, a.y, b.x, b.y};
        // Sorted only after placing, because mirroring or turning can reverse the order of the
        // ends.
        SilkCut_SortLineEnds(seg);
        const int32_t half = SilkCut_LineWidth(ctx, r) / 2;
        if (!lineMeets(seg, half)) continue;
        ++list.padLines;
        if (MarkPadPin(pp, key, r.pinNo, group, list)) ++marked;
      }
    }
  }
  return marked;
}

}  // namespace

int32_t ManualVoid_GatherPadLines(DDMContext* ctx, const FmtXY box[4], int32_t group, int16_t level, MvList& list) {
  // The corners may come in any order, so the limits are taken over all four.
  const int32_t lx = std::min({box[0].x, box[1].x, box[2].x, box[3].x}),
                hx = std::max({box[0].x, box[1].x, box[2].x, box[3].x}),
                ly = std::min({box[0].y, box[1].y, box[2].y, box[3].y}),
                hy = std::max({box[0].y, box[1].y, box[2].y, box[3].y});
  return PadPins(
      ctx, group, level, list,
      [&](int32_t* seg, int32_t half) {
        // The line's rectangle, widened by half its width, against the box, with touching counted.
        // A line along y = 0 with half 2 reaches a box whose ly is 2, given that they overlap in
        // x.
        const bool meets = std::min(seg[0], seg[2]) - half <= hx && std::max(seg[0], seg[2]) + half >= lx &&
                           std::min(seg[1], seg[3]) - half <= hy && std::max(seg[1], seg[3]) + half >= ly;
        return meets || PlnLineCross(box, seg, 0, 0) != 0;
      },
      [&](FmtXY q) { return lx <= q.x && q.x <= hx && ly <= q.y && q.y <= hy; });
}

int32_t ManualVoid_GatherPadLinesPolygon(DDMContext* ctx, const std::vector<FmtXY>& polygon, int32_t group,
                                         int16_t level, MvList& list) {
  if (polygon.size() < 3) return 0;
  std::vector<FmtXY> closed = polygon;
  // Closed only when the last point is not the first already. Three corners then give n = 4, and
  // the last edge is tested too.
  if (closed.front().x != closed.back().x || closed.front().y != closed.back().y) closed.push_back(closed.front());
  const auto n = int32_t(closed.size());
  const auto inside = [&](FmtXY q) { return DDM_CheckPointInTakaku(q.x, q.y, n, closed.data()) != 0; };
  return PadPins(
      ctx, group, level, list,
      [&](int32_t* seg, int32_t) {
        // The half width is not used here: the pad line's centre line decides.
        return inside({seg[0], seg[1]}) || inside({seg[2], seg[3]}) ||
               DDM_SigLineCopy_CheckCrossLineAndLines(n, closed.data(), seg[0], seg[1], seg[2], seg[3]) != 0;
      },
      inside);
}

std::vector<MvList::PadPin> MvList::TakePadPins(int32_t group) {
  std::vector<PadPin> taken;
  // Copies each matching entry out just before it is erased; entries of other groups stay in
  // order.
  std::erase_if(padPins_, [&](const PadPin& p) {
    if (p.group != group) return false;
    taken.push_back(p);
    return true;
  });
  return taken;
}

MvList::MvList() { Reset(0); }

bool MvList::Append(const ManualVoidItem& item, int32_t group) {
  if (items_.count >= kManualVoidCapacity) {
    full_ = true;
    return false;
  }
  // Taken at full size with the first item, so storage_ does not move as the list grows and the
  // pointer in items_ stays valid. An unused list costs no memory.
  if (storage_.empty()) storage_.resize(size_t(kManualVoidCapacity) + 1);
  storage_[size_t(items_.count)] = item;
  // groups_ runs parallel to storage_: entry i is the group of item i, and Remove has to move both
  // together.
  groups_.push_back(group);
  ++items_.count;
  items_.items = storage_.data();
  return true;
}

// Returns copies, so a caller can go through them whatever happens to the list meanwhile.
std::vector<ManualVoidItem> MvList::OfGroup(int32_t group) const {
  std::vector<ManualVoidItem> out;
  for (int32_t i = 0; i < items_.count; ++i)
    if (groups_[size_t(i)] == group) out.push_back(storage_[size_t(i)]);
  return out;
}

// Closes the gaps in place and keeps the order: groups 1, 2, 1, 3 without 1 become 2, 3 with a
// count of 2. The full flag is left as it is.
void MvList::Remove(int32_t group) {
  int32_t kept = 0;
  for (int32_t i = 0; i < items_.count; ++i) {
    if (groups_[size_t(i)] == group) continue;
    storage_[size_t(kept)] = storage_[size_t(i)];
    groups_[size_t(kept)] = groups_[size_t(i)];
    ++kept;
  }
  items_.count = kept;
  groups_.resize(size_t(kept));
}

// Forgets items and pad pins without touching their marks in the design, so groups still marked
// have to be taken back first. The storage is kept for the next gathering.
void MvList::Reset(DAMPageNo plane) {
  items_ = ManualVoidItems{plane, 0, kManualVoidCapacity, storage_.empty() ? nullptr : storage_.data()};
  groups_.clear();
  padPins_.clear();
  padLines = padPlanes = 0;
  full_ = false;
}

int32_t ManualVoid_GatherBox(DDMContext* ctx, const FmtXY box[4], int32_t group, int16_t level, const MvClasses& c,
                             MvList& list) {
  const Shape any;
  // The first corner repeated as the fifth point closes the outline for the signal tests.
  const std::vector<FmtXY> outline{box[0], box[1], box[2], box[3], box[0]};
  Gatherer gatherer{ctx, box, group, level, c, list, any, outline};
  return gatherer.All();
}

int32_t ManualVoid_GatherPolygon(DDMContext* ctx, const std::vector<FmtXY>& polygon, int32_t group, int16_t level,
                                 const MvClasses& c, MvList& list) {
  if (polygon.size() < 3) return 0;
  std::vector<FmtXY> closed = polygon;
  if (closed.front().x != closed.back().x || closed.front().y != closed.back().y) closed.push_back(closed.front());
  // Starts from the first corner; starting from zeros would draw the origin into the bounds.
  MinMaxRect b{closed[0].x, closed[0].y, closed[0].x, closed[0].y};
  for (FmtXY p : closed)
    b.minx = std::min(b.minx, p.x), b.miny = std::min(b.miny, p.y), b.maxx = std::max(b.maxx, p.x),
    b.maxy = std::max(b.maxy, p.y);
  const FmtXY box[4] = {{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}};
  Shape shape;
  // The tests hold references to closed and to shape, which are locals that live until All has
  // returned.
  shape.point = [&](FmtXY p) { return PolygonHitPoints(p.x, p.y, closed.data(), int32_t(closed.size())) != 0; };
  shape.segment = [&](const int32_t* s) {
    const FmtXY a{s[0], s[1]}, z{s[2], s[3]};
    if (shape.point(a) || shape.point(z)) return true;
    // A segment with both ends outside can still cut through. The closed list of n points has n -
    // 1 edges, as the first corner is repeated.
    for (size_t i = 0; i + 1 < closed.size(); ++i)
      if (SegmentsMeet(a, z, closed[i], closed[i + 1])) return true;
    return false;
  };
  Gatherer gatherer{ctx, box, group, level, c, list, shape, closed};
  return gatherer.All();
}

int32_t ManualVoid_GatherChain(DDMContext* ctx, int16_t firstSerial, int32_t firstIndex, int16_t secondSerial,
                               int32_t secondIndex, int32_t group, const MvClasses& c, MvList& list) {
  PdlChainItem* items = PdlChainPut(nullptr, 0, by_flag::Found{firstSerial, firstIndex});
  if (!items) return 0;
  int32_t count = 1;
  // Picking the same line twice leaves a chain of that one line. The same happens when the second
  // cannot be added, since items and count then stay as they are.
  if (secondSerial != firstSerial || secondIndex != firstIndex) {
    if (PdlChainItem* grown = PdlChainPut(items, 1, by_flag::Found{secondSerial, secondIndex})) items = grown, count = 2;
  }
  // A single line needs no pairing; otherwise the result is the number of items to read, and 0 or
  // less gathers nothing.
  const int32_t n = count == 1 ? 1 : PdlPairSameLevel(ctx, count, items, 0, 0);
  int32_t gathered = 0;
  for (int32_t i = 0; i < n; ++i) {
    QNFigRec* r = PdlFoundRecord(items[i].at);
    DataPH* page = dam_GetDataInPage(kKindFigLines, items[i].at.serial);
    // A line already in a group or spared by its net is passed over and the chain goes on; a full
    // list ends it below.
    if (!r || !page || r->work != 0 || SameNet(c, kSpareLines, r->lgNet)) continue;
    if (!list.Append({page->dataCode, page->pageNo, items[i].at.index, 0, 0}, group)) break;
    MarkFig(r, group);
    ++gathered;
  }
  PdlChainFree(items);
  return gathered;
}

int32_t ManualVoid_GatherRoute(DDMContext* ctx, const SelectObj* route, int32_t group, MvList& list) {
  // Only the route's first group is read, and a missing or empty route gathers nothing.
  if (!route || route->grpNum < 1 || !route->grp[0]) return 0;
  int32_t n = 0;
  const SelectGrp& entries = *route->grp[0];
  for (int32_t i = 0; i < entries.count; ++i) {
    const SelectGrpData& e = entries.data[i];
    void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
    void* owner = IsPagenoEmpty(e.ownerPageNo) ? nullptr : DAM_GetPage(ctx->dam, e.ownerPageNo);
    if (!page) continue;
    const int32_t net = owner ? static_cast<const NetGrpData*>(owner)->netNo : 0;
    if (DAM_GetPageCode(page) == kPageCodeSigString) {
      SigPoint* points = nullptr;
      int32_t used = 0;
      // The last point begins no segment, so with 5 used points only indices 0 to 3 pass. The
      // index is checked before the point's mark is read.
      if (!DDM_SigLineCopy_GetDDMSlinedata(ctx, e.pageNo, e.index, &used, &points, nullptr, nullptr, nullptr) ||
          e.pointIndex < 0 || e.pointIndex + 1 >= used || (points[e.pointIndex].marks & kSigPtMarkInUse))
        continue;
      if (!list.Append({kPageCodeSigString, e.pageNo, e.index, e.pointIndex, net}, group)) break;
      points[e.pointIndex].marks |= kSigPtMarkInUse;
      ++n;
    } else if (DAM_GetPageCode(page) == kPageCodeSigVia) {
      const int64_t at = kSigPageFirstRecord + int64_t(kSigViaBytes) * e.index;
      if (e.index < 0 || at + kSigViaBytes > int64_t(DAM_GetPageHeader(page)->pageSize) - int64_t(kDataPHBytes))
        continue;
      auto* via = reinterpret_cast<SigVia*>(static_cast<char*>(page) + at);
      if (via->reserved20 != 0) continue;
      if (!list.Append({kPageCodeSigVia, e.pageNo, e.index, 0, net}, group)) break;
      via->status |= kMvSigMark;
      via->reserved20 = group;
      ++n;
    }
  }
  return n;
}

void ManualVoid_Unmark(DDMContext* ctx, int32_t group, MvList& list) {
  // The marks are cleared before the entries are removed, because the entries are the only record
  // of where the marks are.
  for (const ManualVoidItem& item : list.OfGroup(group)) Unmark(ctx, item);
  list.Remove(group);
  for (const MvList::PadPin& p : list.TakePadPins(group)) {
    void* pins = IsPagenoEmpty(p.pinPage) ? nullptr : DAM_GetPage(ctx->dam, p.pinPage);
    if (pins && p.index < DAM_GetCount(ctx->dam, pins)) {
      QNFigRec& pin = static_cast<QNFigRec*>(pins)[p.index];
      pin.status &= ~kMvPadPin;
      pin.work = 0;
    }
    // Page 0 means another entry set the part's mark or it was there before, so this one leaves it
    // alone.
    if (void* part = IsPagenoEmpty(p.partPage) ? nullptr : DAM_GetPage(ctx->dam, p.partPage))
      static_cast<SymbolRec*>(part)->head &= ~kMvMark;
  }
}

// Zeroes the group words, so that no leftover number makes the next gathering skip an element as
// already taken. Status bits are left alone, and string points are not visited because they hold
// no group word.
void ManualVoid_ClearMarks(DDMContext* ctx) {
  if (ctx) ForEachSigVia(ctx, [](const NetGrpData&, DAMPageNo, int32_t, SigVia& via) { via.reserved20 = 0; });
  for (int kind : {int(kKindFigVias), int(kKindFigLines), int(kKindPartPins)})
    for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0))
      for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(p); i < n; ++i) static_cast<QNFigRec*>(DAM_GetPageData(p))[i].work = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (p->cnt > 0) static_cast<PzbRec*>(DAM_GetPageData(p))[0].head.work = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    static_cast<SymbolRec*>(DAM_GetPageData(p))->moveWork = 0;
}
