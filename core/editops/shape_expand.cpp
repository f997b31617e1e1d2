// Shape expansion into figure data and its settling.
//
// NOTES ON THE DESIGN
// (1) Shape pages are found by kind with key 4 = the shape's key; a deleted
//     record (negative status) or plane page (status 0x8000) is skipped.
// (2) Each element is complete (geometry, status 0, mark, element number,
//     counted in its page) before it is reported, so a report never carries a
//     half-made record.
// (3) A plane's contours are copied record by record: a contour head gives the
//     offset its points are stored at and is copied with that offset cleared,
//     so the copy's points are absolute, placed like every other point.
#include "core/editops/shape_expand.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/geometry/rotation.h"
#include "core/concurrent/edit_sink.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/base/res/string_table.h"
#include "core/db/parts/chi_strings.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "platform/msgbox.h"

namespace {

constexpr uint32_t kPlaneDeleted = 0x8000;
// The register report of a VIA made of a pin through its defined VIA.
constexpr uint32_t kDefViaReportCode = 0x2060;
constexpr int32_t kDefViaReportSubMode = 7;

template <typename Fn>
void ForEachShapePage(int kind, int32_t key, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kind, 4, key); p; p = dam_PrevPage(p, kind, 4, key)) fn(p);
}

template <typename Rec>
Rec* Records(DataPH* h) {
  return reinterpret_cast<Rec*>(reinterpret_cast<char*>(h) + kDataPHBytes);
}
template <typename Rec>
int32_t Count(const DataPH* h) {
  return FigPageRecordCount(h, sizeof(Rec));
}

int32_t NewElementNo() {
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  return no;
}

// An element the expansion stored, as it is told registered on its level.
EditNote Registered(uint32_t code, int16_t level, const void* data, int32_t bytes) {
  EditNote n;
  n.code = code, n.subMode = 1, n.level = level, n.bytes = bytes, n.payload = data;
  return n;
}

// Completes an element made by the expansion: marked, numbered, counted in
// its page, then told with the being-reported mark.
template <typename Rec>
void Finish(EditSink& sink, Rec* r, DataPH* page, uint32_t code, int16_t level) {
  r->work = kExpandNew;
  r->elementNo = NewElementNo();
  ++page->cnt;
  r->work = kExpandReporting;
  sink.Added(Registered(code, level, r, sizeof *r));
  r->work = kExpandNew;
}

struct Placement {
  EditSink& sink;
  int32_t ox, oy;
  PlaceFlags flags;
  bool mirroredOnce;
  DataPH* levels;
  FmtXY At(int32_t x, int32_t y) const {
    const FmtXY p = MrrAndRotAtGenten(x, y, flags);
    return {p.x + ox, p.y + oy};
  }
  int16_t Level(int16_t level) const { return mirroredOnce ? TLV_GetSwapLevel(levels, level) : level; }
};

// The text's own placement word after the part's: mirror and flip combined,
// the angle reflected by each and turned by the part's, within a turn.
uint32_t TextFlags(uint32_t own, PlaceFlags part) {
  constexpr int64_t kTurn = 360000;
  int64_t angle = PlaceRotation(own);
  uint32_t bits = own & 3u;
  if (part & kPlaceMirrorX) {
    bits ^= 1u;
    angle = kTurn - angle;
  }
  if (part & kPlaceMirrorY) {
    bits ^= 2u;
    angle = kTurn / 2 - angle;
  }
  angle += PlaceRotation(part);
  angle %= kTurn;
  if (angle < 0) angle += kTurn;
  return (uint32_t(angle) << 8) | (own & 0xFCu) | bits;
}

void ExpandLines(const Placement& at, int32_t key) {
  ForEachShapePage(kKindShapeLine, key, [&](DataPH* page) {
    const int16_t level = at.Level(int16_t(page->key[0].value));
    for (int32_t i = 0; i < Count<QNFigRec>(page); ++i) {
      const QNFigRec src = Records<QNFigRec>(page)[i];
      if (FigIsDeleted(src)) continue;
      DataPH* target = nullptr;
      QNFigRec* r = PDL_AllocNewDataArea(level, &target);
      if (!r) return;
      *r = src;
      FmtXY s = at.At(src.u.ends.x1, src.u.ends.y1), e = at.At(src.u.ends.x2, src.u.ends.y2);
      if (src.kind == kFigKindLine) {
        PDL_UpdateQNLine(r, src.tableNo, src.phNet, src.lgNet, src.pinNo, s.x, s.y, e.x, e.y);
      } else {
        FmtXY c = at.At(src.p.centre.x, src.p.centre.y);
        int32_t radius = src.length;
        if (at.mirroredOnce) r->kind = src.kind == kFigKindArcCw ? kFigKindArcCcw : kFigKindArcCw;
        PDL_UpdateQNArc(r, src.tableNo, src.phNet, src.lgNet, src.pinNo, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
      }
      r->status = 0;
      r->taperPage = DAMPageNo{};
      Finish(at.sink, r, target, kPageCodeFigLinePage, level);
    }
  });
}

void ExpandTexts(const Placement& at, int32_t key) {
  ForEachShapePage(kKindShapeText, key, [&](DataPH* page) {
    const int16_t level = at.Level(int16_t(page->key[0].value));
    for (int32_t i = 0; i < Count<TextRec>(page); ++i) {
      const TextRec src = Records<TextRec>(page)[i];
      if (src.status & kTextDeleted) continue;
      DataPH* target = nullptr;
      TextRec* r = PDT_AllocNewDataArea(level, &target);
      if (!r) return;
      *r = src;
      r->status = 0;
      r->flags = TextFlags(src.flags, at.flags);
      const FmtXY o = at.At(src.x, src.y);
      r->x = o.x, r->y = o.y;
      for (TextCorner& c : r->corner) {
        const FmtXY p = at.At(c.x, c.y);
        c = {p.x, p.y};
      }
      Finish(at.sink, r, target, kPageCodeTextPage, level);
    }
  });
}

// The via code a pin's defined VIA gives (looked up on a copy: the shape
// keeps its pin), or 0 when the defined VIA has no land for it.
int32_t DefinedViaCode(DDMContext* ctx, const QNFigRec& pin, int32_t code, int32_t def) {
  QNFigRec probe = pin;
  probe.tableNo = code;
  return DDM_dRC_SetViaNewViaNo(ctx, -1, &probe, def, 0, 0, 0, 0, 1) == 1 ? probe.tableNo : 0;
}

void ExpandPins(DDMContext* ctx, const Placement& at, int32_t key, int defViaMode) {
  ForEachShapePage(kKindShapeVia, key, [&](DataPH* page) {
    bool warned = false;  // once per shape page
    for (int32_t i = 0; i < Count<QNFigRec>(page); ++i) {
      const QNFigRec src = Records<QNFigRec>(page)[i];
      if (FigIsDeleted(src)) continue;
      DataPH* target = nullptr;
      QNFigRec* r = PDV_AllocNewDataArea(&target);
      if (!r) return;
      *r = src;
      r->status = src.status & kFigPinPad;
      const FmtXY c = at.At(src.p.pos.x, src.p.pos.y);
      r->p.pos = {c.x, c.y};
      // The pin's via word holds its via code in the low half and its
      // defined VIA in the high half; a VIA keeps them in two fields, with
      // the code it was made from beside them.
      const int32_t code = src.tableNo & 0xFFFF;
      const auto def = static_cast<int32_t>(static_cast<uint32_t>(src.tableNo) >> 16);
      r->tableNo = code;
      r->phNet = def == 0 ? -1 : def;  // the defined-VIA number
      r->lgNet = -1;                   // the source via code
      if (defViaMode == 1) {
        r->lgNet = code;
        if (const int32_t found = def >= 1 ? DefinedViaCode(ctx, src, code, def) : 0; found > 0) {
          r->tableNo = found;
        } else if (def >= 1 && !warned) {
          warned = true;
          plat::MessageBox(ctx->owner, QNT_LoadString(kIdsPartPinDefViaNoLand), QNT_LoadString(kIdsPartPinCaption),
                           plat::MB_OK);
        }
      }
      Finish(at.sink, r, target, kPageCodeFigViaPage, 0);
      if (defViaMode == 1) {
        EditNote n;
        n.code = kDefViaReportCode, n.subMode = kDefViaReportSubMode, n.elementNo = r->elementNo, n.v1 = r->phNet;
        n.bytes = int32_t(sizeof *r), n.payload = r, n.nineValues = true;
        at.sink.Added(n);
      }
    }
  });
}

void ExpandPlanes(const Placement& at, int32_t key) {
  ForEachShapePage(kKindShapePlane, key, [&](DataPH* page) {
    if (page->status & kPlaneDeleted) return;
    DataPH* out = ShapePlaneCopy(page, at.Level(int16_t(page->key[0].value)), at.ox, at.oy, at.flags, at.mirroredOnce,
                                 false);
    if (!out) return;
    PzbHead& head = Records<PzbRec>(out)[0].head;
    head.work = kExpandNew;
    head.elementNo = NewElementNo();
    head.work = kExpandReporting;
    const int32_t bytes = int32_t(kDataPHBytes + sizeof(PzbRec) * size_t(out->cnt));
    at.sink.Added(Registered(kPageCodePlanePage, 0, out, bytes));
    head.work = kExpandNew;
  });
}

// A settled element as it is told changed.
EditNote Settled(uint32_t code, int32_t elementNo, const void* data, int32_t bytes, int32_t value1 = 0) {
  EditNote n;
  n.code = code, n.elementNo = elementNo, n.v1 = value1, n.bytes = bytes, n.payload = data;
  return n;
}

template <typename Fn>
void ForEachPage(int kind, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0)) fn(p);
}

}  // namespace

DataPH* ShapePlaneCopy(const DataPH* page, int16_t level, int32_t ox, int32_t oy, PlaceFlags flags, bool turnArcs,
                       bool clearNets) {
  if (!page) return nullptr;
  const auto* src = reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(page) + kDataPHBytes);
  const int32_t n = FigPageRecordCount(page, sizeof(PzbRec));
  if (n < 1 || src[0].head.kind != kPzbOutlineHead) return nullptr;
  std::vector<int32_t> islands;
  for (int32_t i = 1; i < n; ++i)
    if (src[i].head.kind == kPzbIslandHead) islands.push_back(src[i].head.n2);
  DataPH* out = PZB_AllocNewDataArea(level, -1, src[0].head.n2, int32_t(islands.size()), islands.data());
  if (!out) return nullptr;
  auto at = [&](int32_t x, int32_t y) {
    const FmtXY p = MrrAndRotAtGenten(x, y, flags);
    return FmtXY{p.x + ox, p.y + oy};
  };
  const FmtXY corners[4] = {at(page->area[0], page->area[1]), at(page->area[2], page->area[1]),
                            at(page->area[2], page->area[3]), at(page->area[0], page->area[3])};
  MinMaxRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const FmtXY& c : corners) {
    box.minx = std::min(box.minx, c.x), box.miny = std::min(box.miny, c.y);
    box.maxx = std::max(box.maxx, c.x), box.maxy = std::max(box.maxy, c.y);
  }
  out->area[0] = box.minx, out->area[1] = box.miny, out->area[2] = box.maxx, out->area[3] = box.maxy;
  PzbRec* dst = Records<PzbRec>(out);
  FmtXY offset{0, 0};
  for (int32_t i = 0; i < n && out->cnt < out->max; ++i) {
    PzbRec r = src[i];
    const uint16_t kind = r.head.kind;
    if (PzbIsHead(kind)) {
      offset = {r.head.ox, r.head.oy};
      r.head.ox = r.head.oy = 0;
      if (clearNets) r.head.phNet = -1;
    } else if (PzbIsPoint(kind) || PzbIsCentre(kind)) {
      const FmtXY p = at(r.pt.x + offset.x, r.pt.y + offset.y);
      r.pt.x = p.x, r.pt.y = p.y;
      if (PzbIsCentre(kind) && turnArcs) r.pt.kind = kind == kPzbArcCw ? kPzbArcCcw : kPzbArcCw;
    } else {
      continue;
    }
    dst[out->cnt++] = r;
  }
  return out;
}

DataPH* ChildShapeExpand(DDMContext* ctx, EditSink& sink, DataPH* shape, int32_t ox, int32_t oy, PlaceFlags flags, int defViaMode) {
  if (!shape) return nullptr;
  const bool once = ((flags & kPlaceMirrorX) != 0) != ((flags & kPlaceMirrorY) != 0);
  const Placement at{sink, ox, oy, flags, once, DDM_Open_LevelTable(ctx)};
  const int32_t key = shape->key[3].value;
  ExpandLines(at, key);
  ExpandTexts(at, key);
  ExpandPins(ctx, at, key, defViaMode);
  ExpandPlanes(at, key);
  return shape;
}

void FigDataClearWorkFlag() {
  for (int kind : {int(kKindFigVias), int(kKindFigLines)})
    ForEachPage(kind, [](DataPH* p) {
      for (int32_t i = 0; i < Count<QNFigRec>(p); ++i) Records<QNFigRec>(p)[i].work = 0;
    });
  ForEachPage(kKindTexts, [](DataPH* p) {
    for (int32_t i = 0; i < Count<TextRec>(p); ++i) Records<TextRec>(p)[i].work = 0;
  });
  ForEachPage(kKindPlanes, [](DataPH* p) {
    if (Count<PzbRec>(p) > 0) Records<PzbRec>(p)[0].head.work = 0;
  });
}

int FigDataWorkFlagSettle(EditSink& sink, int undo) {
  for (int kind : {int(kKindFigVias), int(kKindFigLines)})
    ForEachPage(kind, [&](DataPH* p) {
      for (int32_t i = 0; i < Count<QNFigRec>(p); ++i) {
        QNFigRec& r = Records<QNFigRec>(p)[i];
        if (r.work != kExpandNew) continue;
        if (undo) r.status |= kFigDeleted;
        r.work = 0;
        const bool via = kind == kKindFigVias;
        sink.Changed(Settled(via ? kPageCodeFigViaPage : kPageCodeFigLinePage, via ? r.elementNo : 0, &r, sizeof r));
      }
    });
  ForEachPage(kKindTexts, [&](DataPH* p) {
    for (int32_t i = 0; i < Count<TextRec>(p); ++i) {
      TextRec& r = Records<TextRec>(p)[i];
      if (r.work != kExpandNew) continue;
      if (undo) r.status |= kTextDeleted;
      r.work = 0;
      sink.Changed(Settled(kPageCodeTextPage, r.elementNo, &r, sizeof r));
    }
  });
  ForEachPage(kKindPlanes, [&](DataPH* p) {
    if (Count<PzbRec>(p) < 1 || (p->status & kPlaneDeleted)) return;
    PzbHead& head = Records<PzbRec>(p)[0].head;
    if (head.work != kExpandNew) return;
    if (undo) p->status = kPlaneDeleted;
    head.work = 0;
    const std::vector<unsigned char> payload = PZB_ReportPayload(p);
    sink.Changed(
        Settled(kPageCodePlanePage, head.elementNo, payload.data(), int32_t(payload.size()), int32_t(p->pageNo)));
  });
  return 0;
}

DataPH* ShapePlaneRegister(EditSink& sink, DataPH* page, int16_t level, PlaneTold told) {
  if (!page || page->cnt < 1) return nullptr;
  PzbHead& head = Records<PzbRec>(page)[0].head;
  TZMC_ReqElementNo(TZMC_GetClient(), &head.elementNo, 1);
  const std::vector<unsigned char> payload = PZB_ReportPayload(page);
  EditNote n;
  n.code = kPageCodePlanePage, n.bytes = int32_t(payload.size()), n.payload = payload.data();
  if (told == PlaneTold::kNumbered) n.elementNo = head.elementNo, n.v3 = head.hatchAngle;
  else n.level = level;
  sink.Added(n);
  return page;
}
