// The parts of the real-time check: each placed part near the item gives its
// pins as pads, its pin figure lines as check lines and its pin fills as fill
// entries, all placed by the part's placement.
//
// Pins that share a name are one electrical pin (the pin-name table, cleared
// per part): the first pin of a name gives the entry its nets, the others take
// them from it, and a pin record whose nets differ is rewritten to them. The
// design's parts are walked whole, with no limit on their number.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/check/pin_name_table.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/realtime_check_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"

namespace {

constexpr int32_t kFirstGeneratedVia = 1024;
constexpr uint32_t kPinMirrored = 0x8000;
constexpr uint32_t kDataTypeFigure = 1;

struct Placement {
  uint32_t mirror;
  int32_t rotation;
  int32_t x, y;
};

void PlacePoint(const Placement& p, int32_t* x, int32_t* y) { sym_mir_rot(p.mirror, p.rotation, p.x, p.y, x, y); }

// A shape line as a check line of the placed part: an arc keeps running
// counterclockwise (its ends exchanged when the part is mirrored).
void PlaceLine(const Placement& p, DRCLA* d) {
  if (d->kind == kDrclaArc && p.mirror) {
    std::swap(d->x1, d->x2);
    std::swap(d->y1, d->y2);
  }
  PlacePoint(p, &d->x1, &d->y1);
  PlacePoint(p, &d->x2, &d->y2);
  if (d->kind == kDrclaArc) {
    PlacePoint(p, &d->dx, &d->dy);
  } else {
    d->dx = d->x2 - d->x1;
    d->dy = d->y2 - d->y1;
  }
}

MinMaxRect PartBox(const SymbolRec& s) {
  MinMaxRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < 4; ++i) {
    b.minx = std::min(b.minx, s.body[2 * i]), b.maxx = std::max(b.maxx, s.body[2 * i]);
    b.miny = std::min(b.miny, s.body[2 * i + 1]), b.maxy = std::max(b.maxy, s.body[2 * i + 1]);
  }
  return b;
}

bool ViaLayerRow(int32_t idx) { return idx > 0 && idx < kViaLayerRows; }

// The via-layer index a mirrored part's pin uses in place of idx.
int32_t SwappedIndex(const RtDrcWork& w, int32_t idx) {
  if (!ViaLayerRow(idx)) return idx;
  const int16_t shown = TLV_GetSwapLevel(w.levels, w.viaLayers[idx].level);
  return TLV_GetViaLayerIdx(w.levels, shown);
}

std::string PinName(const QNFigRec& pin) {
  char name[kPinNameBytes + 1]{};
  std::memcpy(name, pin.u.via.name, sizeof pin.u.via.name);
  return name;
}

// Registers the part's pins: every new name gets an entry (its number kept
// unless another entry has it), numbers are then given to the rest, and each
// entry takes the nets of the first pin of its name.
void RegisterPins(QNFigRec* pins, int32_t count) {
  PinNameTBL_Init();
  int16_t highest = 0;
  for (int32_t i = 0; i < count; ++i) {
    QNFigRec& pin = pins[i];
    if (pin.status & kPdpDeleted) continue;
    const std::string name = PinName(pin);
    if (name.empty() && pin.pinNo < 0) continue;
    if (!name.empty() && PinNameTBL_PinnameCheck(name.c_str()) >= 0) continue;
    const int16_t no = PinNameTBL_PinnoCheck(pin.pinNo) >= 0 ? int16_t{-1} : pin.pinNo;
    const int16_t idx = PinNameTBL_Append(no, name.c_str(), pin.phNet, pin.lgNet);
    if (idx >= 0) highest = std::max(highest, no);
  }
  PinNameTBL_PinnoAssign(static_cast<int16_t>(highest + 1));
}

int EntryOf(const QNFigRec& pin) {
  const std::string name = PinName(pin);
  const int byName = name.empty() ? -1 : PinNameTBL_PinnameCheck(name.c_str());
  return byName >= 0 ? byName : PinNameTBL_PinnoCheck(pin.pinNo);
}

void CollectPins(RtDrcWork& w, DataPH* pinPage, int32_t idx1, int32_t idx2) {
  auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(pinPage));
  const int32_t count = std::min(pinPage->cnt, FigPageRecordCount(pinPage, sizeof(QNFigRec)));
  RegisterPins(pins, count);
  for (int32_t i = 0; i < count; ++i) {
    QNFigRec& pin = pins[i];
    if (pin.status & kPdpDeleted) continue;
    const int entry = EntryOf(pin);
    int16_t type = kDrcPadPin;
    if (entry < 0) {
      type = kDrcPadPinUnnamed;
    } else if (PinNameTBL_Netno(entry) != pin.phNet || PinNameTBL_NetnoLogic(entry) != pin.lgNet) {
      pin.phNet = PinNameTBL_Netno(entry);
      pin.lgNet = PinNameTBL_NetnoLogic(entry);
      type = kDrcPadPinNetFromTable;
    }
    int32_t a = idx1, b = idx2;
    if ((pin.status & kPinMirrored) && pin.tableNo < kFirstGeneratedVia) {
      a = SwappedIndex(w, a);
      b = SwappedIndex(w, b);
    }
    DrcPadRec pad;
    const int16_t holeLayer = ViaLayerRow(a) ? w.viaLayers[a].layer : int16_t{0};
    if (!RtMakePad(w, pin.tableNo, a, b, holeLayer, false, &pad)) continue;
    pad.status = pin.status, pad.kind = pin.kind, pad.x = pin.p.pos.x, pad.y = pin.p.pos.y;
    pad.padType = static_cast<int16_t>(type | pad.padType);
    const QNViaTblRec* row = TVT_Get_QNViaTblRec(w.viaTable, pin.tableNo);
    pad.setMode = row ? TVT_Get_SetMode(row) : 0;
    pad.net = pin.phNet;
    pad.logicalNet = pin.lgNet;
    pad.pin = entry >= 0 ? PinNameTBL_Pinno(entry) : int16_t{-1};
    pad.source = &pin;
    pad.rule = RtNetRule(w, pin.lgNet);
    if (pad.aperture > 0) {
      const TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Of(w.ctx), pad.aperture);
      w.maxPinWidth = std::max(w.maxPinWidth, ap ? ap->outX : 0);
    }
    w.pins.push_back(pad);
  }
}

// A level of the part's shape as the check sees it, or 0 when the check
// passes it over.
int16_t CheckedLevel(const RtDrcWork& w, int32_t shapeLevel, bool mirrored, int16_t layer) {
  int16_t level = static_cast<int16_t>(shapeLevel);
  if (mirrored) level = TLV_GetSwapLevel(w.levels, level);
  const uint32_t type = TLV_GetLevCode_DatType(w.levels, level);
  if (TLV_Get_DrcMode(w.levels, level) != 0 || TLV_Get_Layer(w.levels, level) != layer || layer == 0 ||
      !RtIsCopperType(type) || type == kDataTypeFigure)
    return 0;
  return level;
}

void CollectPinLines(RtDrcWork& w, int32_t shapeKey, const Placement& place, bool mirrored, int16_t layer) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindShapeLine, 4, shapeKey); p; p = dam_PrevPage(p, kKindShapeLine, 4, shapeKey)) {
    const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
    if (n <= 0) break;
    const int16_t level = CheckedLevel(w, p->key[0].value, mirrored, layer);
    if (level == 0) continue;
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec& r = recs[i];
      if ((r.status & kPdpDeleted) || (r.kind != kFigKindLine && r.kind != kFigKindArcCw && r.kind != kFigKindArcCcw))
        continue;
      DRCLA d{};
      drcPdlDataSet(w.ctx, &d, &r);
      PlaceLine(place, &d);
      d.level = level;
      const int entry = PinNameTBL_PinnoCheck(r.pinNo);
      d.net = entry >= 0 ? PinNameTBL_Netno(entry) : -1;
      d.logicalNet = entry >= 0 ? PinNameTBL_NetnoLogic(entry) : -1;
      d.part = w.partsVisited;
      d.rule = RtNetRule(w, d.logicalNet);
      w.pinLines.push_back(d);
    }
  }
}

void ShowPinFillOffsetFailure(const SymbolRec& part) {
  char name[kSymPartNameBytes + 1]{};
  std::memcpy(name, part.partName, kSymPartNameBytes);
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(kIdsDrcPinFillOffsetFailed), name, part.x / kUnitsPerMm,
                part.y / kUnitsPerMm);
  plat::MessageBox(nullptr, text, QNT_LoadString(kIdsDrcCaption), plat::MB_OK | plat::MB_ICONERROR);
}

bool CollectPinFills(RtDrcWork& w, const SymbolRec& part, int32_t shapeKey, const Placement& place, bool mirrored,
                     int16_t layer) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindShapePlane, 4, shapeKey); p;
       p = dam_PrevPage(p, kKindShapePlane, 4, shapeKey)) {
    if ((p->status & kShapePlaneDeleted) || p->cnt < 1) continue;
    const int16_t level = CheckedLevel(w, p->key[0].value, mirrored, layer);
    if (level == 0) continue;
    RtPolygon poly;
    if (!RtFillPolygon(w, p, level, &poly)) {
      ShowPinFillOffsetFailure(part);
      return false;
    }
    if (!poly.ok) continue;
    const DrcPolyHead& head = poly.head;
    std::vector<DRCLA> edges(static_cast<size_t>(head.last) + 3);
    int32_t bad[4];
    if (!drcPlnConvertPZBtodrc(w.ctx, w.owner, &head, poly.edges.data(), w.partsVisited, head.last, level, 1, place.x,
                               place.y, place.rotation, place.mirror, edges.data(), 0, &bad[0], &bad[1], &bad[2],
                               &bad[3])) {
      RtShowGarbledFill();
      return false;
    }
    w.pinFills.edges.push_back(std::move(edges));
    w.pinFills.entries.push_back(DrcFillRec{p, head.last, poly.outerLast, w.pinFills.edges.back().data(), level,
                                            static_cast<int16_t>(TLV_GetPosiNega(w.levels, level))});
  }
  return true;
}

}  // namespace

bool RtCollectParts(RtDrcWork& w, int32_t idx1, int32_t idx2, int16_t layer) {
  for (DataPH* page = dam_PrevPage(nullptr, kKindParts, 0, 0); page; page = dam_PrevPage(page, kKindParts, 0, 0)) {
    if (page->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const auto& part = *static_cast<const SymbolRec*>(DAM_GetPageData(page));
    if ((part.head & kPdpDeleted) || !RtMeets(w.area, PartBox(part))) continue;
    const bool mirrored = (part.placement & kPlaceMirrorX) != 0;
    const Placement place{part.placement & kPlaceMirrorX, PlaceRotation(part.placement), part.x, part.y};
    const int32_t key = page->key[3].value;
    DataPH* pinPage = nullptr;
    for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 4, key); p; p = dam_NextPage(p, kKindPartPins, 4, key))
      pinPage = p;
    PinNameTBL_Init();
    if (pinPage) CollectPins(w, pinPage, idx1, idx2);
    const int32_t shapeKey = static_cast<int16_t>(part.shapeKey);
    CollectPinLines(w, shapeKey, place, mirrored, layer);
    if (!CollectPinFills(w, part, shapeKey, place, mirrored, layer)) return false;
    ++w.partsVisited;
  }
  return true;
}
