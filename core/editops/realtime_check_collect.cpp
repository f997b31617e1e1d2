// Collection of the real-time check's candidates: pads of vias, the fills of
// a level as check edges, and the figure lines and other nets' lines of a
// level, each only where it can matter for the item's search area.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/root_pages.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/probe_walk_internal.h"
#include "core/editops/realtime_check_index.h"
#include "core/editops/realtime_check_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "core/void/plane_offset.h"

namespace {

constexpr int32_t kFillBoxSlack = 3;
constexpr int kOffsetMessageEdges = 50;

RtOffsetFn g_offset = nullptr;
bool g_literal = false;

// Calls fn(page) for every page of the code listed in the level's level page.
template <typename Fn>
void ForLevelPages(DDMContext* ctx, int16_t level, uint32_t pageCode, Fn fn) {
  LevelPage* lp = DDM_FindLevelPage(ctx, level, false);
  if (!lp) return;
  const int32_t n = FigLevelPageEntryCount(lp);
  for (int32_t i = 0; i < n; ++i) {
    DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, i));
    if (h && h->dataCode == pageCode) fn(h);
  }
}

MinMaxRect EdgeBox(const DrcPolyEdge& e) {
  DRCLA d{};
  d.kind = (e.flags & kPolyEdgeArcBit) ? kDrclaArc : kDrclaLine;
  d.x1 = e.x1, d.y1 = e.y1, d.x2 = e.x2, d.y2 = e.y2, d.dx = e.dx, d.dy = e.dy, d.length = e.length;
  return drcPrimMinMax(d, 0);
}

void ShowOffsetFailure(const DataPH* page, int16_t level) {
  std::string text = QNT_LoadString(kIdsDrcFillOffsetFailed);
  const int32_t cnt = std::max(page->cnt, 0);
  std::vector<DrcPolyEdge> edges(static_cast<size_t>(cnt) + 1);
  DrcPolyHead head{};
  int32_t outerLast = -1;
  if (drcPlnConvertPZBtoQN(nullptr, page, 0, level, &head, edges.data(), static_cast<int32_t>(edges.size()),
                           &outerLast, 0, 0)) {
    for (int32_t i = 0; i <= outerLast; ++i) {
      if (i == kOffsetMessageEdges) {
        text += "…";
        break;
      }
      char line[160];
      const DrcPolyEdge& e = edges[static_cast<size_t>(i)];
      std::snprintf(line, sizeof line, QNT_LoadString(kIdsDrcFillOffsetEdge), e.x1 / kUnitsPerMm, e.y1 / kUnitsPerMm,
                    e.x2 / kUnitsPerMm, e.y2 / kUnitsPerMm);
      text += line;
    }
  }
  plat::MessageBox(nullptr, text, QNT_LoadString(kIdsDrcCaption), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

void RtShowGarbledFill() {
  plat::MessageBox(nullptr, QNT_LoadString(kIdsDrcFillGarbled), QNT_LoadString(kIdsDrcCaption),
                   plat::MB_OK | plat::MB_ICONERROR);
}

bool RtFillPolygon(RtDrcWork& w, DataPH* page, int16_t level, RtPolygon* out) {
  out->ok = false;
  if (FigPageRecordCount(page, sizeof(PzbRec)) < 1) return true;  // no outline head to read
  const int32_t lineNo = static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head.lineNo;
  DataPH* source = page;
  DataPH* copy = nullptr;
  if (w.offsetFills && TPL_GetLineWidth(w.ctx, TPL_Of(w.ctx), lineNo) > 0) {
    copy = RtOffset(w, page);
    if (!copy) return false;
    source = copy;
  }
  const int32_t capacity = std::max(source->cnt, 1);
  out->edges.assign(static_cast<size_t>(capacity), DrcPolyEdge{});
  out->ok = drcPlnConvertPZBtoQN(w.owner, source, 0, level, &out->head, out->edges.data(), capacity, &out->outerLast, 0,
                                 lineNo) != 0 &&
            out->head.last >= 0;
  if (copy) MemFree(w.owner, copy, "RealTimeDRC");
  return true;
}

namespace {

// The box of the fill's outer outline as stored, or an empty box when it
// cannot be read (the caller then goes the long way).
MinMaxRect StoredOuterBox(DataPH* page, int16_t level) {
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const int32_t capacity = std::max(page->cnt, 1);
  std::vector<DrcPolyEdge> edges(static_cast<size_t>(capacity));
  DrcPolyHead head{};
  int32_t outerLast = -1;
  if (!drcPlnConvertPZBtoQN(nullptr, page, 0, level, &head, edges.data(), capacity, &outerLast, 0, 0)) return box;
  for (int32_t i = 0; i <= outerLast && i < capacity; ++i) {
    const MinMaxRect e = EdgeBox(edges[static_cast<size_t>(i)]);
    box = {std::min(box.minx, e.minx), std::min(box.miny, e.miny), std::max(box.maxx, e.maxx),
           std::max(box.maxy, e.maxy)};
  }
  return box;
}

// A fill drawn with a plane line lies within its stored outline grown by
// that line's width: one that misses the search area even so needs no
// offset (the costly part of collecting it).
bool OffsetFillOutOfReach(RtDrcWork& w, DataPH* page, int16_t level) {
  if (g_literal || !w.offsetFills || FigPageRecordCount(page, sizeof(PzbRec)) < 1) return false;
  const int32_t lineNo = static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head.lineNo;
  const int32_t width = TPL_GetLineWidth(w.ctx, TPL_Of(w.ctx), lineNo);
  if (width <= 0) return false;
  const MinMaxRect b = StoredOuterBox(page, level);
  if (b.minx > b.maxx) return false;
  const int32_t grow = width + kFillBoxSlack;
  return !RtMeets(w.area, MinMaxRect{b.minx - grow, b.miny - grow, b.maxx + grow, b.maxy + grow});
}

// One fill into the store; false on a fault.
bool CollectFill(RtDrcWork& w, DataPH* page, int16_t level, int16_t posiNega, RtFillStore& store) {
  if (page->cnt < 1) return true;
  if (OffsetFillOutOfReach(w, page, level)) return true;
  RtPolygon poly;
  if (!RtFillPolygon(w, page, level, &poly)) {
    ShowOffsetFailure(page, level);
    return false;
  }
  const DrcPolyHead& head = poly.head;
  const int32_t outerLast = poly.outerLast;
  bool keep = poly.ok;
  if (keep) {
    MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t i = 0; i <= outerLast; ++i) {
      const MinMaxRect e = EdgeBox(poly.edges[static_cast<size_t>(i)]);
      box = {std::min(box.minx, e.minx), std::min(box.miny, e.miny), std::max(box.maxx, e.maxx),
             std::max(box.maxy, e.maxy)};
    }
    box = {box.minx - kFillBoxSlack, box.miny - kFillBoxSlack, box.maxx + kFillBoxSlack, box.maxy + kFillBoxSlack};
    keep = RtMeets(w.area, box);
  }
  if (!keep) return true;
  std::vector<DRCLA> edges(static_cast<size_t>(head.last) + 3);
  if (!drcPlnConvertPZBtodrcTantai(w.ctx, w.owner, &head, poly.edges.data(), 0, head.last, level, 0, 0, 0, 0, 0,
                                   edges.data())) {
    RtShowGarbledFill();
    return false;
  }
  static_cast<PzbRec*>(DAM_GetPageData(page))[0].head.phNet = -1;
  store.edges.push_back(std::move(edges));
  store.entries.push_back(DrcFillRec{page, head.last, outerLast, store.edges.back().data(), level, posiNega});
  return true;
}

DRCLA FromRecord(DDMContext* ctx, const QNFigRec& rec, int16_t level) {
  DRCLA d{};
  drcPdlDataSet(ctx, &d, &rec);
  d.level = level;
  return d;
}

void AddTaperLines(RtDrcWork& w, const QNFigRec& rec, int16_t level) {
  int32_t count = 0;
  void* page = drcLineTaperData(w.ctx, rec, &count);
  if (!page) return;
  DDMLHead* list = DDM_FigTaperPage2ddml(w.ctx, page);
  if (!list) return;
  const DDMLRec* r = DDML_Records(list);
  for (int32_t i = 0; i < list->count; ++i) {
    if (!FigKindIsLineOrArc(r[i].fig.kind)) continue;
    DRCLA d = FromRecord(w.ctx, r[i].fig, level);
    d.source = nullptr;
    w.lines.push_back(d);
  }
  MemFree(w.ctx->owner, list, "RealTimeDRC");
}

void AddFigureLines(RtDrcWork& w, int16_t level) {
  ForLevelPages(w.ctx, level, kPageCodeFigLinePage, [&](DataPH* h) {
    auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec& rec = recs[i];
      if (FigIsDeleted(rec) || !FigKindIsLineOrArc(rec.kind)) continue;
      // A straight line whose centre line misses the search area is out of
      // reach, as other nets' runs are (the area's margin holds the widest
      // line aperture); its tapers may reach further and are still looked at.
      if (rec.kind == kFigKindLine && !g_literal &&
          !RtMeets(w.area, MinMaxRect{std::min(rec.u.ends.x1, rec.u.ends.x2), std::min(rec.u.ends.y1, rec.u.ends.y2),
                                      std::max(rec.u.ends.x1, rec.u.ends.x2), std::max(rec.u.ends.y1, rec.u.ends.y2)})) {
        if (rec.taperPage != 0) AddTaperLines(w, rec, level);
        continue;
      }
      DRCLA d = FromRecord(w.ctx, rec, level);
      d.source = nullptr;  // figure data
      w.lines.push_back(d);
      if (rec.taperPage != 0) AddTaperLines(w, rec, level);
    }
  });
}

// Calls fn(group, page) for every page of the code in every net group. The
// pages lie anywhere in the store, a few records each: the walk is bound by
// the memory's latency, so the pages a few places ahead are fetched early.
template <typename Fn>
void ForGroupPages(RtDrcWork& w, uint32_t code, Fn fn) {
  RtLoadGroups(w);
  constexpr size_t kAhead = 8;
  constexpr int kLines = 4;
  const size_t n = w.groupPages.size();
  for (const RtGroup& g : w.groups)
    for (uint32_t i = 0; i < g.pageCount; ++i) {
      const size_t at = g.firstPage + i;
      if (at + kAhead < n && w.groupPages[at + kAhead].code == code)
        for (int line = 0; line < kLines; ++line)
          __builtin_prefetch(static_cast<const char*>(w.groupPages[at + kAhead].page) - kDataPHBytes + 64 * line);
      if (w.groupPages[at].code == code) fn(*g.grp, w.groupPages[at].page);
    }
}

// A line of another net's string (a run, an arc or a taper's fan line).
void AddStringLine(RtDrcWork& w, const QNFigRec& rec, int16_t level, const void* s, int32_t net, int32_t rule) {
  DRCLA d = FromRecord(w.ctx, rec, level);
  if (d.kind == kDrclaLine && !RtMeets(w.area, drcPrimMinMax(d, 0))) return;
  d.source = s;
  d.logicalNet = net;
  d.rule = rule;
  w.lines.push_back(d);
}

// The fan lines of the taper, those meeting the search area.
void AddTaperFan(RtDrcWork& w, const SigTaper* t, int16_t level, const void* s, int32_t net, int32_t rule) {
  if (!t || !RtSigLive(t->status)) return;
  DDMLHead* list = DDM_SigTaper2ddml(w.ctx, t, nullptr);
  if (!list) return;
  const DDMLRec* r = DDML_Records(list);
  for (int32_t i = 0; i < list->count; ++i)
    if (FigKindIsLineOrArc(r[i].fig.kind)) AddStringLine(w, r[i].fig, level, s, net, rule);
  MemFree(w.ctx->owner, list, "RealTimeDRC");
}

// The tapers at both ends of every straight run and fillet corner of the
// string, as the other-net conversion of the check shapes takes them.
void AddStringTapers(RtDrcWork& w, const void* s, int16_t level, int32_t net, int32_t rule) {
  for (int32_t k = 1, n = StringUsedPoints(s); k < n; ++k) {
    const uint16_t kind = SigStringPoint(s, k)->kind;
    if (kind != kSigPointLine && kind != kSigPointFillet) continue;
    AddTaperFan(w, DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, k - 1), kTaperStsAtFirst), level, s, net, rule);
    AddTaperFan(w, DDM_SigTaper_GetTaperData(w.ctx, SigStringPoint(s, k), kTaperStsAtSecond), level, s, net, rule);
  }
}

// The page's live strings of the level from the routing step's reading when
// the reading holds the page next (its pages come in the groups' order),
// else from the page itself: the same records either way.
struct ReadingCursor {
  const StepReading* r;
  size_t next = 0;
  bool Take(const void* page, int16_t level, const NetGrpData& grp, std::vector<RtLevelString>* out) {
    while (r && next < r->pages.size() && r->pages[next].code != kPageCodeSigString) ++next;
    if (!r || next == r->pages.size() || ProbeData(*r->pages[next].page) != page) return false;
    const StepPage& p = r->pages[next++];
    for (int32_t k = p.checkFirst; k < p.checkFirst + p.checkCount; ++k) {
      const StepCheckString& e = r->checkStrings[size_t(k)];
      if (RtSigLive(e.status) && e.level == level)
        out->push_back({&grp, e.rec, {e.minx, e.miny, e.maxx, e.maxy}, e.tapers});
    }
    return true;
  }
};

// The live strings of the level, of every net, in list order: gathered once
// per call or per reading of a routing step (Reset drops them).
const std::vector<RtLevelString>& LevelStrings(RtDrcWork& w, int16_t level) {
  RtDrcWork::LevelStringList& list = w.levelStrings[level];
  std::vector<RtLevelString>& out = list.strings;
  if (list.loaded) return out;
  if (w.index) {
    // Only those the index finds near the search area or with tapers: the
    // rest are passed over below all the same. Not kept: the area is the
    // call's.
    RtIndexStrings(w.ctx, *w.index, level, w.area, &out);
    return out;
  }
  list.loaded = true;
  ReadingCursor cursor{w.reading != 0 && ProbeStepReadingNo(w.ctx) == w.reading ? ProbeStepReading(w.ctx) : nullptr};
  ForGroupPages(w, kPageCodeSigString, [&](const NetGrpData& grp, void* page) {
    if (cursor.Take(page, level, grp, &out)) return;
    RtForPageStrings(w.ctx, page, [&](const SigStringData* s) {
      if (RtSigLive(s->status) && s->level == level)
        out.push_back({&grp, s, MinMaxRect{s->minx, s->miny, s->maxx, s->maxy}, RtHasTapers(s)});
    });
  });
  return out;
}

// The other nets' lines of the level: straight runs and taper fan lines that
// meet the search area, arcs whatever their place. A string whose trace
// rectangle misses the area cannot hold a run that meets it, and its arcs lie
// beyond the search margin, so its runs and arcs are passed over; its tapers
// reach past that rectangle (about the pads they join), so they are looked at
// all the same.
void AddOtherNetLines(RtDrcWork& w, int16_t level) {
  for (const RtLevelString& e : LevelStrings(w, level)) {
    // The rectangle first: most strings are far, and their group's page
    // need not be read.
    const bool near = g_literal || RtMeets(w.area, e.rect);
    if (!near && !e.tapers) continue;
    const NetGrpData& grp = *e.grp;
    if (w.itemNet != -1 && grp.netNo == w.itemNet) continue;
    void* s = const_cast<void*>(e.s);
    const int32_t rule = RtNetRule(w, grp.netNo);
    if (near) {
      DDMLHead* list = DDM_SigStrToDDML_Taper(w.ctx, nullptr, &grp, s, 0);
      const DDMLRec* r = list ? DDML_Records(list) : nullptr;
      for (int32_t i = 0; list && i < list->count; ++i)
        if (FigKindIsLineOrArc(r[i].fig.kind)) AddStringLine(w, r[i].fig, level, s, grp.netNo, rule);
      if (list) MemFree(w.ctx->owner, list, "RealTimeDRC");
    }
    if (e.tapers) AddStringTapers(w, s, level, grp.netNo, rule);
  }
}

const RtPadInfo& PadInfoMiss(RtDrcWork& w, uint64_t key, int32_t viaNo, int32_t idx1, int32_t idx2, int16_t layer,
                             bool figureVia);

// The pad of a via row at the via layers and layer, from the cache.
inline const RtPadInfo& PadInfo(RtDrcWork& w, int32_t viaNo, int32_t idx1, int32_t idx2, int16_t layer,
                                bool figureVia) {
  const uint64_t key = (uint64_t(uint32_t(viaNo)) << 32) | (uint64_t(idx1 & 0xFF) << 24) | (uint64_t(idx2 & 0xFF) << 16) |
                       (uint64_t(uint16_t(layer)) << 1) | uint64_t{figureVia};
  // Most vias of a board share a few rows: the last answer saves the hashing.
  if (w.lastPad && w.lastPadKey == key) return *w.lastPad;
  return PadInfoMiss(w, key, viaNo, idx1, idx2, layer, figureVia);
}

const RtPadInfo& PadInfoMiss(RtDrcWork& w, uint64_t key, int32_t viaNo, int32_t idx1, int32_t idx2, int16_t layer,
                             bool figureVia) {
  auto it = w.padCache.find(key);
  if (it != w.padCache.end()) {
    w.lastPadKey = key, w.lastPad = &it->second;
    return it->second;
  }
  RtPadInfo info{};
  info.collected = RtMakePad(w, viaNo, idx1, idx2, layer, figureVia, &info.pad);
  const QNViaTblRec* row = w.viaTable ? TVT_Get_QNViaTblRec(w.viaTable, viaNo) : nullptr;
  const TszTblRec* ap = row ? TSZ_Get_TszTblRec(TSZ_Of(w.ctx), TVT_Get_AptNo(row, idx1)) : nullptr;
  info.outX = ap ? ap->outX : 0;
  info.outY = ap ? ap->outY : 0;
  RtPadInfo& kept = w.padCache.emplace(key, info).first->second;
  w.lastPadKey = key, w.lastPad = &kept;
  return kept;
}

DrcPadRec ViaPad(RtDrcWork& w, const DrcPadRec& proto, uint32_t status, int32_t x, int32_t y, int32_t phNet,
                 int32_t net, const void* source) {
  DrcPadRec pad = proto;
  pad.status = status, pad.kind = kFigKindVia, pad.x = x, pad.y = y;
  pad.padType = static_cast<int16_t>(kDrcPadVia | pad.padType);
  pad.net = phNet, pad.logicalNet = net;
  pad.source = source;
  pad.rule = RtNetRule(w, net);
  return pad;
}

}  // namespace

bool RtHasTapers(const void* s) {
  for (int32_t k = 0, n = StringUsedPoints(s); k < n; ++k)
    if (SigStringPoint(s, k)->taperPage != 0) return true;
  return false;
}

void RtOpenIndex(RtDrcWork& w) { w.index = w.reading == 0 && !g_literal ? RtIndexOf(w.ctx) : nullptr; }

void RtSetOffsetFn(RtOffsetFn fn) { g_offset = fn; }
void RtSetLiteralCollection(bool on) { g_literal = on; }

DataPH* RtOffset(RtDrcWork& w, DataPH* plane) { return (g_offset ? g_offset : OFFSET)(w.ctx, w.owner, plane, 1); }

bool RtMeets(const LtrbRect& a, const MinMaxRect& b) {
  return b.minx <= a.right && b.maxx >= a.left && b.miny <= a.top && b.maxy >= a.bottom;
}

bool RtIsCopperType(uint32_t dataType) {
  switch (dataType) {
    case 3: case 5: case 6: case 7: case 8: case 10: return false;
    default: return true;
  }
}

bool RtMakePad(RtDrcWork& w, int32_t viaNo, int32_t idx1, int32_t idx2, int16_t layer, bool figureVia,
               DrcPadRec* out) {
  const QNViaTblRec* row = w.viaTable ? TVT_Get_QNViaTblRec(w.viaTable, viaNo) : nullptr;
  int32_t apt = row ? TVT_Get_AptNo(row, idx1) : 0;
  if (row && idx2 > 0 && TVT_Get_AptNo(row, idx2) != 0) apt = TVT_Get_AptNo(row, idx2);
  const ViaSize hole = TVT_GetHoleSize(w.ctx, viaNo, layer);
  const int32_t hx = std::max(hole.x, 0), hy = std::max(hole.y, 0);
  if (apt == 0 && hx == 0) return false;
  const TszTblRec* ap = apt ? TSZ_Get_TszTblRec(TSZ_Of(w.ctx), apt) : nullptr;
  const int32_t ox = ap ? ap->outX : 0, oy = ap ? ap->outY : 0;
  *out = DrcPadRec{};
  out->x = out->y = 0;
  out->net = out->logicalNet = -1;
  out->pin = -1;
  out->holeX = hx;
  out->holeY = hy;
  out->viaLayer = static_cast<int16_t>(idx1);
  out->setMode = 0;
  const bool holeOnly =
      apt == 0 || (figureVia ? (ox < hx && oy <= hy) : (ox < hx && oy < hx));
  if (holeOnly) {
    if (!(w.options & 0x400)) return false;
    out->aperture = 0;
    out->padType = kDrcPadHoleOnly;
    return true;
  }
  out->aperture = apt;
  const uint32_t cls = TSZ_Get_Classification(ap);
  out->padType = cls == kTszClassThermal ? kDrcPadThermal : cls == kTszClassClear ? kDrcPadClear : 0;
  w.maxPadWidth = std::max(w.maxPadWidth, ox);
  return true;
}

bool RtCollectFills(RtDrcWork& w, int16_t level) {
  RtFillStore store;
  store.level = level;
  const int16_t posiNega = static_cast<int16_t>(TLV_GetPosiNega(w.levels, level));
  bool ok = true;
  ForLevelPages(w.ctx, level, kPageCodePlanePage, [&](DataPH* h) {
    if (!ok || (h->status & kPlanePageDeleted)) return;
    ok = CollectFill(w, h, level, posiNega, store);
  });
  if (!ok) return false;
  w.fillLists.push_back(std::move(store));
  return true;
}

void RtCollectVias(RtDrcWork& w, int32_t idx1, int32_t idx2, int16_t layer) {
  // The vias of all nets that meet the search area (status 0 and the via's
  // physical net, as the via list of all nets gives them).
  const auto add = [&](const NetGrpData& grp, const SigVia* v) {
    const RtPadInfo& info = PadInfo(w, v->viaNo, idx1, idx2, layer, false);
    if (!info.collected) return;
    if (!RtMeets(w.area, MinMaxRect{v->x - info.outX, v->y - info.outY, v->x + info.outX, v->y + info.outY})) return;
    w.vias.push_back(ViaPad(w, info.pad, 0, v->x, v->y, v->physNet, grp.netNo, v));
  };
  if (w.index) {
    // The pads of every via row in use, as the walk below meets them (their
    // misses raise the widest pad), and the widest of them as the reach.
    int32_t reachX = 0, reachY = 0;
    for (int32_t viaNo : RtIndexViaRows(*w.index)) {
      const RtPadInfo& info = PadInfo(w, viaNo, idx1, idx2, layer, false);
      if (info.collected) reachX = std::max(reachX, info.outX), reachY = std::max(reachY, info.outY);
    }
    RtIndexVias(w.ctx, *w.index, w.area, reachX, reachY, add);
  } else {
    ForGroupPages(w, kPageCodeSigVia,
                  [&](const NetGrpData& grp, void* page) { RtForPageVias(page, [&](const SigVia* v) { add(grp, v); }); });
  }
  ForLevelPages(w.ctx, 0, kPageCodeFigViaPage, [&](DataPH* h) {
    auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec& v = recs[i];
      if (FigIsDeleted(v) || v.kind != kFigKindVia) continue;
      const RtPadInfo& info = PadInfo(w, v.tableNo, idx1, idx2, layer, true);
      if (info.collected) w.vias.push_back(ViaPad(w, info.pad, v.status, v.p.pos.x, v.p.pos.y, v.phNet, v.lgNet, nullptr));
    }
  });
}

bool RtCollectLines(RtDrcWork& w, int16_t level) {
  const size_t from = w.lines.size();
  AddFigureLines(w, level);
  AddOtherNetLines(w, level);
  for (size_t i = from; i < w.lines.size(); ++i) {
    w.lines[i].net = -1;
    w.maxLineWidth = std::max(w.maxLineWidth, w.lines[i].width);
  }
  return true;
}

void RtLoadGroups(RtDrcWork& w) {
  if (w.groupsLoaded) return;
  w.groupsLoaded = true;
  const int32_t count = NetListCount(w.ctx);
  ProbePages& pages = ProbePages::OfThread();
  // A routing step's reading holds the pages' codes, in this order: the
  // pages are then not read here.
  const StepReading* r = ProbeStepReadingNo(w.ctx) == w.reading && w.reading ? ProbeStepReading(w.ctx) : nullptr;
  size_t next = 0;
  for (int32_t g = 0; g < count; ++g) {
    const NetGrpData* grp = NetListGroup(w.ctx, g);
    if (!grp) continue;
    RtGroup entry{grp, static_cast<uint32_t>(w.groupPages.size()), 0};
    const int32_t room = NetGrpListRoom(grp);
    for (int32_t j = 0; j < room; ++j) {
      const DAMPageNo no = NetGrpPageAt(grp, j);
      if (no == 0) continue;
      const DataPH* h = pages.Page(w.ctx, no);
      if (!h) continue;
      const bool held = r && next < r->pages.size() && r->pages[next].page == h;
      const uint32_t code = held ? r->pages[next++].code : h->dataCode;
      if (code != kPageCodeSigString && code != kPageCodeSigVia) continue;
      w.groupPages.push_back({ProbeData(*h), code});
      ++entry.pageCount;
    }
    w.groups.push_back(entry);
  }
}
