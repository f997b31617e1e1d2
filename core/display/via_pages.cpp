// Drawing of via, pin and pad-flash pages.
//
// NOTES ON THE DESIGN
// (1) The three kinds of page differ in how their records are read, which
//     lookup applies (figure or signal status form) and which status bits
//     give the highlight, in-use and white flags of each pass; one walk
//     (ViaPasses) draws them all from a description of the page (ViaKind).
// (2) Holes and flashes have no visibility test of their own; a box test
//     against the clip comes first so that they cost nothing off the view.
#include "core/display/via_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/records/next_data.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/page_store.h"
#include "core/display/draw_tools.h"
#include "core/base/font/font.h"
#include "core/display/page_draw.h"
#include "core/display/pad_draw.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/db/parts/part_records.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kBit2 = 0x4, kBit11 = 0x800, kBit14 = 0x4000, kBit29 = 0x20000000;
constexpr uint32_t kFigWhite2 = 0x10000000 | 0x40000;
constexpr uint32_t kFigWhite3 = 0x10000000 | 0x10000 | 0x40000;
constexpr uint32_t kSigWhite = 0x800 | 0x200 | 0x400;
constexpr int32_t kGeneratedViaRows = 1024;

// One via, pin or flash as the passes read it.
struct Item {
  int32_t viaRow;
  int32_t x, y;
  uint32_t status;
  int32_t net;
  uint32_t lookupStatus;  // what the lookups test (work items: none)
};

struct Flags {
  int highlight, inUse, white;
};

enum class Pass { Pads, Holes, Thermals };

struct ViaKind {
  bool signal;        // signal status form and signal lookups; the net page's net
  bool withInUse;     // the one-call routines set the in-use flag
  const SymbolRec* part;
  bool swap;          // a flipped part: through pins on the swap levels
  Flags (*flags)(const ViaKind& k, Pass pass, uint32_t status);
  bool work = false;  // a command's work item: its own net; thermal rows by via-layer index
};

bool Has(uint32_t s, uint32_t bits) { return (s & bits) != 0; }

Flags FigFlags(const ViaKind& k, Pass pass, uint32_t s) {
  const int inUse = k.withInUse && Has(s, kBit11);
  if (pass == Pass::Thermals) return {0, inUse, Has(s, kFigWhite3)};
  return {Has(s, kBit29), inUse, Has(s, kFigWhite2)};
}

Flags SigFlags(const ViaKind& k, Pass pass, uint32_t s) {
  if (pass == Pass::Pads) return {Has(s, kBit2), k.withInUse && Has(s, kBit14), Has(s, kSigWhite)};
  if (pass == Pass::Holes) return {Has(s, kBit29), k.withInUse && Has(s, kBit11), Has(s, kSigWhite)};
  return {0, k.withInUse && Has(s, kBit11), Has(s, kFigWhite3)};
}

Flags WorkFlags(const ViaKind&, Pass pass, uint32_t s) {
  if (pass == Pass::Pads) return {Has(s, kBit2), 0, 0};
  if (pass == Pass::Holes) return {Has(s, kBit29), 0, Has(s, 0x200 | 0x400 | 0x800)};
  return {0, 0, 0};
}

Flags PinFlags(const ViaKind& k, Pass pass, uint32_t s) {
  const uint32_t p = k.part ? k.part->head : 0;
  const int partHl = Has(p, kBit29), partUse = Has(p, kBit11);
  if (pass == Pass::Holes) return {Has(s, kBit29), k.withInUse && Has(s, kBit11), Has(s, kFigWhite3)};
  const int hl = partHl ? 1 : Has(s, kBit29);
  const int inUse = k.withInUse && (partUse ? 1 : Has(s, kBit11));
  const int white = Has(s, kFigWhite3) || (pass == Pass::Pads && Has(p, 0x10000000));
  return {hl, inUse, white};
}

std::vector<Item> FigureItems(const DataPH* page) {
  std::vector<Item> out;
  if (!page) return out;
  const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i)
    out.push_back(Item{r[i].tableNo, r[i].p.pos.x, r[i].p.pos.y, r[i].status, r[i].lgNet, r[i].status});
  return out;
}

std::vector<Item> SignalItems(const DataPH* page) {
  std::vector<Item> out;
  if (!page) return out;
  auto* data = static_cast<uint8_t*>(DAM_GetPageData(page));
  const size_t bytes = page->pageSize > kDataPHBytes ? page->pageSize - kDataPHBytes : 0;
  if (bytes < static_cast<size_t>(kSigPageFirstRecord)) return out;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, INT32_MAX);
  while (uint8_t* rec = walk.Next()) {
    if (DDM_DataLength(rec) < kSigViaBytes) continue;
    SigVia v;
    std::memcpy(&v, rec, sizeof v);
    out.push_back(Item{v.viaNo, v.x, v.y, v.status, 0, v.status});
  }
  return out;
}

void Apply(DrawState* ds, const Flags& f) {
  ds->highlight = f.highlight;
  ds->inUse = f.inUse;
  ds->white = f.white;
}

struct Walker {
  DDMContext* ctx;
  DDMContext* owner;
  DisplaySC* sc;
  DrawState* ds;
  const DspRect& clip;
  const ViaKind& kind;
  const std::vector<Item>& items;
  void* vt = DDM_Open_ViaTable(ctx);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  ViaLayerRec* rows = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;

  int16_t LevelFor(const Item& it, int16_t level) const {
    return kind.swap && it.viaRow < kGeneratedViaRows && lt ? TLV_GetSwapLevel(lt, level) : level;
  }
  int PadLookup(const Item& it, int16_t layer, uint32_t type, PadSize* p) const {
    return kind.signal
               ? DDM_GetViaPadHalfSize(ctx, it.viaRow, it.x, it.y, it.lookupStatus, &clip, layer, type, rows, p)
               : ViaDispCheckPoint(ctx, it.viaRow, it.x, it.y, it.lookupStatus, &clip, layer, type, rows, p);
  }
  void Net(const Item& it) const {
    if (!kind.signal || kind.work) SetDrawField(ds, ds->currentNet, it.net);
  }

  void Pads() {
    if (!vt || !lt) return;
    for (int slot = 0; slot < kViaDispSlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
      if (level <= 0) continue;
      SetDrawField(ds, ds->level, slot);
      for (const Item& it : items) {
        const int16_t lev = LevelFor(it, level);
        PadSize p{};
        if (!PadLookup(it, TLV_Get_Layer(lt, lev), TLV_GetLevCode_DatType(lt, lev), &p)) continue;
        SetDrawField(ds, ds->apertureNumber, p.aperture);
        SetDrawField(ds, ds->padShape, p.shape);
        SetDrawField(ds, ds->halfWidth, p.halfWidth);
        SetDrawField(ds, ds->halfHeight, p.halfHeight);
        const Flags f = kind.flags(kind, Pass::Pads, it.status);
        SetDrawField(ds, ds->highlight, f.highlight);
        SetDrawField(ds, ds->inUse, f.inUse);
        SetDrawField(ds, ds->white, f.white);
        Net(it);
        DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
        DDM_DrawPadShape(ctx, sc, ds->displayMode, ds->thermalMode, p.shape, it.x, it.y, p.halfWidth, p.halfHeight);
      }
    }
  }

  void Holes() {
    if (!rows || !lt) return;
    const int savedMode = ds->displayMode;
    ds->changed = 1;
    for (int j = 0; j < kViaLayerRows - 1; ++j) {
      const ViaLayerRec& r = rows[j];
      if (r.holeDispFlag <= 0) continue;
      const uint32_t type = TLV_GetLevCode_DatType(lt, r.level);
      ds->level = r.level;
      for (const Item& it : items) {
        if (kind.signal && (it.status & (kSigStsDeleted | kSigStsHidden))) continue;
        PadSize p{};
        bool found = DDM_GetViaHoleHalfSize(ctx, it.viaRow, it.lookupStatus, r.layer, type, rows, &p) != 0;
        if (!found && ds->secondXor) found = PadLookup(it, r.layer, type, &p) != 0;
        if (!found || !DSP_PtInRect(DspRect{clip.x1 - p.halfWidth, clip.y1 + p.halfHeight, clip.x2 + p.halfWidth,
                                            clip.y2 - p.halfHeight},
                                    it.x, it.y))
          continue;
        ds->padShape = p.shape;
        ds->halfWidth = p.halfWidth;
        ds->halfHeight = p.halfHeight;
        Apply(ds, kind.flags(kind, Pass::Holes, it.status));
        ds->changed = 1;
        ds->displayMode = 3;
        ds->tableRow = it.viaRow;
        if (!kind.signal || kind.work) ds->currentNet = 0;
        DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
        const int mode = kind.part || kind.signal ? ENV_GetHoleDispMode(ctx) : ds->displayMode;
        DDM_DrawPadShape(ctx, sc, mode, ds->thermalMode, p.shape, it.x, it.y, p.halfWidth, p.halfHeight);
      }
    }
    ds->displayMode = savedMode;
  }

  void Thermals() {
    if (!rows || !lt || !vt) return;
    const uint32_t savedCode = ds->dataCode;
    const bool onlySlots = WIN_GetThermalDispMode2(ctx) != 0;
    // Rows shown by a display slot: by the levels' layer words, or for work
    // items by the levels' via-layer indexes.
    auto key = [&](int16_t level) -> int32_t {
      return kind.work ? TLV_GetViaLayerIdx(lt, level) : TLV_Get_Layer(lt, level);
    };
    std::vector<int32_t> slotLayers;
    for (int slot = 0; slot < kViaDispSlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
      if (level > 0) slotLayers.push_back(key(level));
    }
    for (int j = 1; j < kViaLayerRows; ++j) {
      const ViaLayerRec& r = rows[j];
      if (r.layer < 1) break;
      if (onlySlots &&
          std::find(slotLayers.begin(), slotLayers.end(), key(r.level)) == slotLayers.end())
        continue;
      ds->dataCode = 10;
      ds->viaLayerRow = j;
      ds->changed = 1;
      int32_t previous = -1;
      for (const Item& it : items) {
        if (kind.signal && !kind.work && (it.status & (kSigStsDeleted | kSigStsHidden))) continue;
        if (kind.work) ds->currentNet = 0;
        int32_t row = j;
        if (kind.swap && it.viaRow < kGeneratedViaRows) row = TLV_GetViaLayerIdx(lt, TLV_GetSwapLevel(lt, r.level));
        PadSize p{};
        const int found =
            kind.signal ? DDM_GetViaThermalHalfSize(ctx, it.viaRow, it.x, it.y, it.lookupStatus, &clip, row, &p)
                        : DDM_GetFigViaThermalHalfSize(ctx, it.viaRow, it.x, it.y, it.lookupStatus, &clip, row, &p);
        if (!found) continue;
        ds->padShape = p.shape;
        ds->halfWidth = p.halfWidth;
        ds->halfHeight = p.innerHalfWidth;
        ds->viaLayerRow = row;
        Apply(ds, kind.flags(kind, Pass::Thermals, it.status));
        if (it.viaRow != previous) ds->changed = 1;
        previous = it.viaRow;
        DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
        DDM_DrawThermalMark(ctx, sc, ds->thermalMode, p.shape, it.x, it.y, p.halfWidth, p.halfHeight,
                            p.innerHalfWidth);
      }
    }
    ds->dataCode = savedCode;
    ds->changed = 1;
  }
};

// holes: -1 all passes, 0 pads and thermal marks, 1 holes.
int ViaPasses(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
              const ViaKind& kind, const std::vector<Item>& items, int holes) {
  if (!sc || !ds) return 1;
  Walker w{ctx, owner, sc, ds, clip, kind, items};
  if (holes != 1) w.Pads();
  if (holes != 0) w.Holes();
  if (holes != 1) w.Thermals();
  return 1;
}

// The pins' names, at their centres, while pin-name display is on for a
// part marked for it.
void PinNames(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DataPH* pinPage,
              const SymbolRec* part) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!sc || !ds || !pinPage || !part || !env || !ENV_GetPinNameDisp(env) || !Has(part->head, 0x1000000)) return;
  const uint32_t savedCode = ds->dataCode;
  ds->dataCode = 12;
  ds->changed = 1;
  ds->currentNet = 0;
  DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
  ds->halfWidth = 1;
  const int32_t height = ENV_GetPinNameHeight(ctx);
  const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(pinPage));
  for (int32_t i = 0, n = FigPageRecordCount(pinPage, sizeof(QNFigRec)); i < n; ++i) {
    const char* name = r[i].u.via.name;
    uint16_t codes[sizeof(r[i].u.via.name)];
    int count = 0;
    for (size_t k = 0; k < sizeof(r[i].u.via.name) && name[k]; ++k) {
      const auto b = static_cast<uint8_t>(name[k]);
      const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
      if (lead && k + 1 < sizeof(r[i].u.via.name) && name[k + 1]) {
        codes[count++] = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(name[k + 1]));
        ++k;
      } else {
        codes[count++] = b;
      }
    }
    if (count == 0) continue;
    const FmtXY w = FNT_CalcStrWidth(ctx, 0, codes, height, count);
    DDM_DrawFontString(sc, codes, w.x, height, 1.0, count, r[i].p.pos.x, r[i].p.pos.y, 0, 0, 0, 0, 0, ds, ctx);
  }
  ds->dataCode = savedCode;
  ds->changed = 1;
}

}  // namespace

int DDM_DrawFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                       const DataPH* page) {
  return ViaPasses(ctx, owner, sc, ds, clip, ViaKind{false, true, nullptr, false, FigFlags}, FigureItems(page), -1);
}

int DDM_DrawFigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                        const DataPH* page, int holes) {
  return ViaPasses(ctx, owner, sc, ds, clip, ViaKind{false, true, nullptr, false, FigFlags}, FigureItems(page),
                   holes ? 1 : 0);
}

int DDM_DrawSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                       const DataPH* page) {
  return ViaPasses(ctx, owner, sc, ds, clip, ViaKind{true, true, nullptr, false, SigFlags}, SignalItems(page), -1);
}

int DDM_DrawSigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                        const DataPH* page, int holes) {
  return ViaPasses(ctx, owner, sc, ds, clip, ViaKind{true, false, nullptr, false, SigFlags}, SignalItems(page),
                   holes ? 1 : 0);
}

int DDM_DrawPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                    const DataPH* pinPage, const DataPH*, const SymbolRec* part, PlaceFlags place) {
  ViaPasses(ctx, owner, sc, ds, clip, ViaKind{false, true, part, (place & 1) != 0, PinFlags}, FigureItems(pinPage),
            -1);
  PinNames(ctx, owner, sc, ds, pinPage, part);
  return 1;
}

int DDM_DrawPinPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                     const DataPH* pinPage, const DataPH*, const SymbolRec* part, PlaceFlags place, int holes) {
  ViaPasses(ctx, owner, sc, ds, clip, ViaKind{false, false, part, (place & 1) != 0, PinFlags}, FigureItems(pinPage),
            holes ? 1 : 0);
  if (!holes) PinNames(ctx, owner, sc, ds, pinPage, part);
  return 1;
}

int DDM_DrawWorkVia(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                    int32_t viaNo, int32_t x, int32_t y, uint32_t flags, int32_t net) {
  const int mode = WIN_GetViaDispMode(ctx);
  if (mode == 0) return 1;
  if (viaNo < 0 || viaNo > 2000) return 0;
  ds->displayMode = mode;
  ds->thermalMode = WIN_GetThermalDispMode1(ctx);
  ds->dataCode = 0x14000;
  ViaKind kind{true, false, nullptr, false, WorkFlags};
  kind.work = true;
  return ViaPasses(ctx, owner, sc, ds, clip, kind, {Item{viaNo, x, y, flags, net, 0}}, -1);
}

int DDM_DrawFlashPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                      int16_t level, const DataPH* page) {
  if (!sc || !ds || !page) return 1;
  DataPH* at = DDM_Open_APSizeTable(ctx);
  const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
    const int32_t apt = r[i].tableNo;
    TszTblRec* a = at && apt > 0 ? TSZ_Get_TszTblRec(at, apt) : nullptr;
    if (!a) continue;
    const FmtXY size = TSZ_Get_OutWidthXY(a);
    if (size.x <= 0 && size.y <= 0) continue;
    const int32_t hw = size.x / 2, hh = (size.y > 0 ? size.y : size.x) / 2;
    const int32_t x = r[i].p.pos.x, y = r[i].p.pos.y;
    if (!DSP_PtInRect(DspRect{clip.x1 - hw, clip.y1 + hh, clip.x2 + hw, clip.y2 - hh}, x, y)) continue;
    const uint32_t s = r[i].status;
    SetDrawField(ds, ds->padShape, TSZ_Get_ShpCode(a));
    SetDrawField(ds, ds->highlight, Has(s, kBit29));
    SetDrawField(ds, ds->inUse, Has(s, 0x10000));
    SetDrawField(ds, ds->tableRow, apt);
    SetDrawField(ds, ds->level, level);
    SetDrawField(ds, ds->halfWidth, hw);
    SetDrawField(ds, ds->halfHeight, hh);
    SetDrawField(ds, ds->currentNet, r[i].lgNet);
    DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
    DDM_DrawPadShape(ctx, sc, ds->displayMode, ds->thermalMode, ds->padShape, x, y, hw, hh);
  }
  return 1;
}
