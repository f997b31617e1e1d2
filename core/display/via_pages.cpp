// Drawing of via, pin and pad-flash pages.
//
// NOTES ON THE DESIGN
// (1) The three kinds of page differ in how their records are read, which
//     lookup applies (figure or signal status form) and which status bits
//     give the highlight, in-use and white flags of each pass; one walk
//     (DDM_ViaPasses) draws them all from a description of the page (ViaKind).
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
#include "core/display/via_passes.h"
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

bool Has(uint32_t s, uint32_t bits) { return (s & bits) != 0; }

// Status bits to draw flags for figure vias, in the order highlight, in use, white. Thermal marks
// are not highlighted, and bit 0x10000 whitens them alone: status 0x20010000 gives a highlighted
// pad that is not white and a white thermal mark without highlight.
ViaFlags FigFlags(const ViaKind& k, ViaPass pass, uint32_t s) {
  const int inUse = k.withInUse && Has(s, kBit11);
  if (pass == ViaPass::Thermals) return {0, inUse, Has(s, kFigWhite3)};
  return {Has(s, kBit29), inUse, Has(s, kFigWhite2)};
}

// Pads read highlight and in use from bits 2 and 14, holes from bits 29 and 11, so the two can
// differ on one via. Status 0x800 with withInUse set gives a white pad not in use, a white hole in
// use, and a thermal mark in use but not white.
ViaFlags SigFlags(const ViaKind& k, ViaPass pass, uint32_t s) {
  if (pass == ViaPass::Pads) return {Has(s, kBit2), k.withInUse && Has(s, kBit14), Has(s, kSigWhite)};
  if (pass == ViaPass::Holes) return {Has(s, kBit29), k.withInUse && Has(s, kBit11), Has(s, kSigWhite)};
  return {0, k.withInUse && Has(s, kBit11), Has(s, kFigWhite3)};
}

ViaFlags WorkFlags(const ViaKind&, ViaPass pass, uint32_t s) {
  if (pass == ViaPass::Pads) return {Has(s, kBit2), 0, 0};
  if (pass == ViaPass::Holes) return {Has(s, kBit29), 0, Has(s, 0x200 | 0x400 | 0x800)};
  return {0, 0, 0};
}

// The part's bits 29 and 11 override the pin's own on pads and thermal marks, while holes follow
// the pin alone. With part head 0x20000000 and pin status 0, the pad and the thermal mark are
// highlighted and the hole is not. A null part counts as head 0.
ViaFlags PinFlags(const ViaKind& k, ViaPass pass, uint32_t s) {
  const uint32_t p = k.part ? k.part->head : 0;
  const int partHl = Has(p, kBit29), partUse = Has(p, kBit11);
  if (pass == ViaPass::Holes) return {Has(s, kBit29), k.withInUse && Has(s, kBit11), Has(s, kFigWhite3)};
  const int hl = partHl ? 1 : Has(s, kBit29);
  const int inUse = k.withInUse && (partUse ? 1 : Has(s, kBit11));
  const int white = Has(s, kFigWhite3) || (pass == ViaPass::Pads && Has(p, 0x10000000));
  return {hl, inUse, white};
}

}  // namespace

namespace {

ViaItem FigItem(const QNFigRec& r) { return ViaItem{r.tableNo, r.p.pos.x, r.p.pos.y, r.status, r.lgNet, r.status}; }

}  // namespace

std::vector<ViaItem> DDM_FigViaItems(const DataPH* page) {
  std::vector<ViaItem> out;
  if (!page) return out;
  const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) out.push_back(FigItem(r[i]));
  return out;
}

namespace {

size_t DataBytes(const DataPH* page) { return page->pageSize > kDataPHBytes ? page->pageSize - kDataPHBytes : 0; }

// A record long enough for a via and of the via kind.
bool IsSigVia(const uint8_t* rec) { return DDM_DataLength(rec) >= kSigViaBytes && DDM_DataKind(rec) == kSigKindVia; }

// The record is copied out because its bytes in the page need not be aligned for SigVia. The net
// is set to 0 here; the page-drawing passes keep the net already in the draw state.
ViaItem SigItem(const uint8_t* rec) {
  SigVia v;
  std::memcpy(&v, rec, sizeof v);
  return ViaItem{v.viaNo, v.x, v.y, v.status, 0, v.status};
}

}  // namespace

// Collects the vias by walking the variable-length records. Offsets are appended in step with the
// items, so starting from an empty vector offsets[i] belongs to item i; the vector is not cleared
// here.
std::vector<ViaItem> DDM_SigViaItems(const DataPH* page, std::vector<int32_t>* offsets) {
  std::vector<ViaItem> out;
  if (!page) return out;
  auto* data = static_cast<uint8_t*>(DAM_GetPageData(page));
  const size_t bytes = DataBytes(page);
  if (bytes < static_cast<size_t>(kSigPageFirstRecord)) return out;
  // The slots past the page's count are empty: a new page's slots already
  // hold the length and kind of a via, with zeros for the rest.
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, std::max(page->cnt, 0));
  while (uint8_t* rec = walk.Next()) {
    if (!IsSigVia(rec)) continue;
    out.push_back(SigItem(rec));
    if (offsets) offsets->push_back(int32_t(rec - data));
  }
  return out;
}

std::vector<ViaItem> DDM_SigViaItemsAt(const DataPH* page, const std::vector<int32_t>& offsets) {
  std::vector<ViaItem> out;
  if (!page) return out;
  const auto* data = static_cast<const uint8_t*>(DAM_GetPageData(page));
  const size_t bytes = DataBytes(page);
  for (const int32_t at : offsets) {
    // Offsets are tested again because the page may have changed since they were taken. The lower
    // bound comes first, which keeps a negative offset out of the unsigned sum, and the record is
    // read only once it is known to fit. Offsets that fail are dropped, so the result can be
    // shorter than the list.
    if (at < kSigPageFirstRecord || size_t(at) + sizeof(SigVia) > bytes || !IsSigVia(data + at)) continue;
    out.push_back(SigItem(data + at));
  }
  return out;
}

namespace {

// The pins' names, at their centres, while pin-name display is on for a
// part marked for it.
void PinNames(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DataPH* pinPage,
              const SymbolRec* part) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!sc || !ds || !pinPage || !part || !env || !ENV_GetPinNameDisp(env) || !Has(part->head, 0x1000000)) return;
  // Code 12 selects the tool for names, once for the whole page. The page code is put back at the
  // end and changed is set again, so the next drawing does not go on with the name's tool.
  const uint32_t savedCode = ds->dataCode;
  ds->dataCode = 12;
  ds->changed = 1;
  ds->currentNet = 0;
  DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
  ds->halfWidth = 1;
  const int32_t height = ENV_GetPinNameHeight(ctx);
  const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(pinPage));
  for (int32_t i = 0, n = FigPageRecordCount(pinPage, sizeof(QNFigRec)); i < n; ++i)
    DDM_DrawRecordName(ctx, sc, ds, r[i], height);
  ds->dataCode = savedCode;
  ds->changed = 1;
}

}  // namespace

int DDM_DrawFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                       const DataPH* page) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, nullptr, false, FigFlags}, DDM_FigViaItems(page), kViaPassAll);
}

// Indexes outside the page's record count are dropped; a null page gives no items, yet the passes
// still run and set the draw state.
int DDM_DrawFigViaRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const DataPH* page, const std::vector<int32_t>& records) {
  std::vector<ViaItem> items;
  const auto* r = page ? static_cast<const QNFigRec*>(DAM_GetPageData(page)) : nullptr;
  const int32_t n = page ? FigPageRecordCount(page, sizeof(QNFigRec)) : 0;
  for (const int32_t i : records)
    if (i >= 0 && i < n) items.push_back(FigItem(r[i]));
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, nullptr, false, FigFlags}, items, kViaPassAll);
}

// An empty list still sends the passes through their slot and layer loops: without items nothing
// is judged off the clip as a group, so level, viaLayerRow and changed are set on the way.
int DDM_PassFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, nullptr, false, FigFlags}, {}, kViaPassAll);
}

int DDM_DrawFigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                        const DataPH* page, int holes) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, nullptr, false, FigFlags}, DDM_FigViaItems(page),
                   DDM_ViaPassesOf(holes ? 1 : 0));
}

int DDM_DrawSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                       const DataPH* page) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{true, true, nullptr, false, SigFlags}, DDM_SigViaItems(page), kViaPassAll);
}

int DDM_DrawSigViaRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const DataPH* page, const std::vector<int32_t>& offsets) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{true, true, nullptr, false, SigFlags},
                       DDM_SigViaItemsAt(page, offsets), kViaPassAll);
}

// Here withInUse is off, so unlike DDM_DrawSigViaPage no pass marks a via as in use.
int DDM_DrawSigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                        const DataPH* page, int holes) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{true, false, nullptr, false, SigFlags}, DDM_SigViaItems(page),
                   DDM_ViaPassesOf(holes ? 1 : 0));
}

// Pin names come after the three passes so that they lie over the pads. Bit 0 of place takes pads
// and thermal marks from the swap levels.
int DDM_DrawPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                    const DataPH* pinPage, const DataPH*, const SymbolRec* part, PlaceFlags place) {
  DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, part, (place & 1) != 0, PinFlags}, DDM_FigViaItems(pinPage),
                kViaPassAll);
  PinNames(ctx, owner, sc, ds, pinPage, part);
  return 1;
}

int DDM_DrawPinPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                     const DataPH* pinPage, const DataPH*, const SymbolRec* part, PlaceFlags place, int holes) {
  DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, false, part, (place & 1) != 0, PinFlags}, DDM_FigViaItems(pinPage),
            DDM_ViaPassesOf(holes ? 1 : 0));
  // Names go with the pad pass, so drawing a page in two calls, one per hole flag, writes them
  // once.
  if (!holes) PinNames(ctx, owner, sc, ds, pinPage, part);
  return 1;
}

int DDM_PassSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{true, true, nullptr, false, SigFlags}, {}, kViaPassAll);
}

int DDM_PassPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip) {
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, ViaKind{false, true, nullptr, false, PinFlags}, {}, kViaPassAll);
}

// Draws one via that need not be in any page. The draw state must exist, since its modes and code
// are written before the passes run, and they are left changed for the caller. With display mode 0
// the answer is 1 even for a number out of range, because the mode is tested first. The item's
// lookup status is 0, so the flags do not enter the shown test.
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
  return DDM_ViaPasses(ctx, owner, sc, ds, &clip, kind, {ViaItem{viaNo, x, y, flags, net, 0}}, kViaPassAll);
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
    // A size without height is taken as equal in both directions: 60 by 0 gives half sizes 30 and
    // 30, 60 by 40 gives 30 and 20.
    const int32_t hw = size.x / 2, hh = (size.y > 0 ? size.y : size.x) / 2;
    const int32_t x = r[i].p.pos.x, y = r[i].p.pos.y;
    // The clip is widened by the pad's half size, so a pad whose centre lies outside but whose
    // edge reaches in is still drawn. y1 is the upper edge: with clip y from 800 down to 0 and hh
    // 20, a centre at 810 passes and one at 830 does not.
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
