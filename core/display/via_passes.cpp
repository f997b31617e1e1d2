// The pad, hole and thermal passes over vias and pins.
#include "core/display/via_passes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <cstring>

#include "core/base/font/font.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/display/page_draw.h"
#include "core/display/draw_tools.h"
#include "core/display/pad_draw.h"
#include "core/nets/sig_status.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kGeneratedViaRows = 1024;
constexpr uint32_t kSwappedPin = 0x8000;

// secondXor is written only for painters; in other walks the value the caller left stays in force
// through the passes.
void Apply(DrawState* ds, const ViaFlags& f, bool paint) {
  SetDrawField(ds, ds->highlight, f.highlight);
  SetDrawField(ds, ds->inUse, f.inUse);
  SetDrawField(ds, ds->white, f.white);
  if (paint) SetDrawField(ds, ds->secondXor, f.erase);
}

// One walk over the items for the passes asked for. It holds references to the kind and the items,
// so it must not outlive the call that made it. Sizes go through the memo kept in the draw state,
// which later walks with the same state reuse.
struct Walker {
  DDMContext* ctx;
  DDMContext* owner;
  DisplaySC* sc;
  DrawState* ds;
  const DspRect* clip;
  const ViaKind& kind;
  const std::vector<ViaItem>& items;
  void* vt = DDM_Open_ViaTable(ctx);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  ViaLayerRec* rows = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;

  int Tool(ViaPass pass) const {
    const ViaToolFn f = kind.tools[static_cast<int>(pass)];
    return (f ? f : DDM_SelectDrawingTool)(ctx, owner, sc, ds, nullptr);
  }
  // Whether the item's pads come from the swap level of the slot's level.
  bool Swaps(const ViaItem& it) const {
    // Rows from 1024 up keep their own level: with swap set, row 1023 takes the pads of the swap
    // level and row 1024 does not.
    const bool swap = kind.swap || (kind.swapByStatus && (it.status & kSwappedPin));
    return swap && it.viaRow < kGeneratedViaRows;
  }
  int PadLookup(const ViaItem& it, int16_t layer, uint32_t type, PadSize* p) const {
    return kind.signal
               ? DDM_GetViaPadHalfSize(ctx, it.viaRow, it.x, it.y, it.lookupStatus, clip, layer, type, rows, p)
               : ViaDispCheckPoint(ctx, it.viaRow, it.x, it.y, it.lookupStatus, clip, layer, type, rows, p);
  }
  ViaSizeMemo& memo = ds->viaSizes ? *ds->viaSizes : *(ds->viaSizes = std::make_shared<ViaSizeMemo>());

  // When every item has one via row and one swap rule, a pass's lookup is
  // the same for all of them: with a clip, an answer that puts the box of
  // their centres (lo, hi) wholly off it leaves every item undrawn, and the
  // pass passes over them without asking item by item.
  bool uniform = false;
  FmtXY lo{}, hi{};
  // Finds the box of the centres and whether one lookup can speak for the group. Centres (10, 50)
  // and (40, 20) give lo (10, 20) and hi (40, 50). Without a clip uniform stays false and the
  // items are tested singly.
  void Survey() {
    if (!clip || items.empty()) return;
    uniform = true;
    lo = hi = FmtXY{items[0].x, items[0].y};
    const bool swaps = Swaps(items[0]);
    for (const ViaItem& it : items) {
      uniform = uniform && it.viaRow == items[0].viaRow && Swaps(it) == swaps;
      lo = FmtXY{std::min(lo.x, it.x), std::min(lo.y, it.y)};
      hi = FmtXY{std::max(hi.x, it.x), std::max(hi.y, it.y)};
    }
  }
  // Whether a pad of the entry's half sizes about each centre misses the clip.
  bool AllOff(const ViaSizeMemo::Entry& e) const {
    if (!e.found) return true;
    // 64-bit half sizes keep the sums from overflowing near the ends of the 32-bit range. With
    // clip x1 0 and half width 50, a rightmost centre at -60 is off the clip, while one at -40
    // still reaches in.
    const int64_t hw = e.size.halfWidth, hh = e.size.halfHeight;
    return hi.x < clip->x1 - hw || lo.x > clip->x2 + hw || hi.y < clip->y2 - hh || lo.y > clip->y1 + hh;
  }

  // The pad of an item: the table part from the pass's memo, then the
  // item's own shown and clip tests, as the lookup makes them.
  int KeptPadLookup(const ViaItem& it, int16_t layer, uint32_t type, PadSize* p) {
    const bool shown = kind.signal ? DDM_SignalShown(it.lookupStatus) : DDM_FigureShown(it.lookupStatus);
    if (!shown) return 0;
    // The size is asked with position 0, status 0 and no clip, so the entry depends on row, layer
    // and type alone and can serve other items. A failed lookup comes back with found unset.
    const ViaSizeMemo::Entry& e = memo.Find(ViaSizeMemo::kPad, it.viaRow, layer, type, [&](PadSize* size) {
      return ViaDispCheckPoint(ctx, it.viaRow, 0, 0, 0, nullptr, layer, type, rows, size);
    });
    if (!e.found || DDM_PadOutsideClip(clip, it.x, it.y, e.size.halfWidth, e.size.halfHeight)) return 0;
    *p = e.size;
    return 1;
  }
  // Holes use the figure form of the shown test for signal items as well, and the clip is left to
  // Holes(), which has to test the fallback pad too.
  int KeptHoleLookup(const ViaItem& it, int16_t layer, uint32_t type, PadSize* p) {
    if (!DDM_FigureShown(it.lookupStatus)) return 0;
    const ViaSizeMemo::Entry& e = memo.Find(ViaSizeMemo::kHole, it.viaRow, layer, type, [&](PadSize* size) {
      return DDM_GetViaHoleHalfSize(ctx, it.viaRow, 0, layer, type, rows, size);
    });
    if (!e.found) return 0;
    *p = e.size;
    return 1;
  }
  int KeptThermalLookup(const ViaItem& it, int32_t row, PadSize* p) {
    const bool shown = kind.signal ? DDM_SignalShown(it.lookupStatus) : DDM_FigureShown(it.lookupStatus);
    if (!shown) return 0;
    // The via-layer row takes the layer's place in the key and the type is 0; the kThermal kind
    // keeps such entries apart from pads and holes.
    const ViaSizeMemo::Entry& e = memo.Find(ViaSizeMemo::kThermal, it.viaRow, int16_t(row), 0, [&](PadSize* size) {
      return DDM_GetFigViaThermalHalfSize(ctx, it.viaRow, 0, 0, 0, nullptr, row, size);
    });
    if (!e.found || DDM_PadOutsideClip(clip, it.x, it.y, e.size.halfWidth, e.size.halfHeight)) return 0;
    *p = e.size;
    return 1;
  }
  // Signal items read from a page carry net 0, so the net the caller set is kept for them; figure,
  // work and painted items bring their own when ownNet is set.
  void Net(const ViaItem& it) const {
    if (kind.ownNet && (!kind.signal || kind.work || kind.paint)) SetDrawField(ds, ds->currentNet, it.net);
  }
  bool Skipped(const ViaItem& it) const {
    return kind.signal && !kind.work && !kind.paint && (it.status & (kSigStsDeleted | kSigStsHidden));
  }

  // Draws the pads slot by slot. The draw state's level receives the slot number, not the level
  // shown in the slot.
  void Pads() {
    if (!vt || !lt) return;
    for (int slot = 0; slot < kViaDispSlots; ++slot) {
      const int16_t level = memo.SlotLevel(vt, slot);
      if (level <= 0) continue;
      SetDrawField(ds, ds->level, slot);
      // The layer and data type of the slot's level and of its swap level,
      // read once for the slot.
      const ViaSizeMemo::LevelFacts& own = memo.Level(lt, level);
      const ViaSizeMemo::LevelFacts& swapped = memo.Level(lt, own.swapLevel);
      const int16_t layers[2] = {own.layer, swapped.layer};
      const uint32_t types[2] = {own.dataType, swapped.dataType};
      if (uniform) {
        const int k = Swaps(items[0]) ? 1 : 0;
        const int32_t row = items[0].viaRow;
        if (AllOff(memo.Find(ViaSizeMemo::kPad, row, layers[k], types[k], [&](PadSize* size) {
              return ViaDispCheckPoint(ctx, row, 0, 0, 0, nullptr, layers[k], types[k], rows, size);
            })))
          continue;
      }
      for (const ViaItem& it : items) {
        const int k = Swaps(it) ? 1 : 0;
        PadSize p{};
        if (!KeptPadLookup(it, layers[k], types[k], &p)) continue;
        SetDrawField(ds, ds->apertureNumber, p.aperture);
        SetDrawField(ds, ds->padShape, p.shape);
        SetDrawField(ds, ds->halfWidth, p.halfWidth);
        SetDrawField(ds, ds->halfHeight, p.halfHeight);
        Apply(ds, kind.flags(kind, ViaPass::Pads, it.status), kind.paint);
        Net(it);
        Tool(ViaPass::Pads);
        DDM_DrawPadShape(ctx, sc, ds->displayMode, ds->thermalMode, p.shape, it.x, it.y, p.halfWidth, p.halfHeight);
      }
    }
  }

  // Draws the holes row by row. The tool is chosen with display mode 3, while the shape of parts,
  // signal vias and painted items uses the environment's hole mode; the caller's mode is put back
  // at the end.
  void Holes() {
    if (!rows || !lt) return;
    const int savedMode = ds->displayMode;
    ds->changed = 1;
    for (int j = 0; j < kViaLayerRows - 1; ++j) {
      const ViaLayerRec& r = rows[j];
      if (r.holeDispFlag <= 0) continue;
      const uint32_t type = memo.Level(lt, r.level).dataType;
      ds->level = r.level;
      // With secondXor set an item without a hole can fall back to its pad, so a missing hole does
      // not prove that nothing is drawn and the group test is not used.
      if (uniform && !ds->secondXor) {
        const int32_t row = items[0].viaRow;
        if (AllOff(memo.Find(ViaSizeMemo::kHole, row, r.layer, type, [&](PadSize* size) {
              return DDM_GetViaHoleHalfSize(ctx, row, 0, r.layer, type, rows, size);
            })))
          continue;
      }
      for (const ViaItem& it : items) {
        // Unlike Skipped(), this test also covers work items, which is how flag bits 0 and 1 keep
        // a work via's hole from being drawn.
        if (kind.signal && !kind.paint && (it.status & (kSigStsDeleted | kSigStsHidden))) continue;
        PadSize p{};
        bool found = KeptHoleLookup(it, r.layer, type, &p) != 0;
        if (!found && ds->secondXor) found = PadLookup(it, r.layer, type, &p) != 0;
        if (!found || (clip && !DSP_PtInRect(DspRect{clip->x1 - p.halfWidth, clip->y1 + p.halfHeight,
                                                     clip->x2 + p.halfWidth, clip->y2 - p.halfHeight},
                                             it.x, it.y)))
          continue;
        ds->padShape = p.shape;
        ds->halfWidth = p.halfWidth;
        ds->halfHeight = p.halfHeight;
        Apply(ds, kind.flags(kind, ViaPass::Holes, it.status), kind.paint);
        ds->changed = 1;
        ds->displayMode = 3;
        ds->tableRow = it.viaRow;
        if ((!kind.signal || kind.work) && !kind.paint) ds->currentNet = 0;
        Tool(ViaPass::Holes);
        const int mode = kind.part || kind.signal || kind.paint ? ENV_GetHoleDispMode(ctx) : ds->displayMode;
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
    // items and painters by the levels' via-layer indexes.
    const bool byIndex = kind.work || kind.paint;
    auto key = [&](int16_t level) -> int32_t {
      const ViaSizeMemo::LevelFacts& f = memo.Level(lt, level);
      return byIndex ? f.viaLayerIdx : f.layer;
    };
    std::vector<int32_t> slotLayers;
    for (int slot = 0; slot < kViaDispSlots; ++slot) {
      const int16_t level = memo.SlotLevel(vt, slot);
      if (level > 0) slotLayers.push_back(key(level));
    }
    for (int j = 1; j < kViaLayerRows; ++j) {
      const ViaLayerRec& r = rows[j];
      // The first row without a layer ends the table: with layers 1, 2, 0, 4 in rows 1 to 4, row 4
      // is not drawn.
      if (r.layer < 1) break;
      if (onlySlots && std::find(slotLayers.begin(), slotLayers.end(), key(r.level)) == slotLayers.end()) continue;
      ds->dataCode = 10;
      ds->viaLayerRow = j;
      ds->changed = 1;
      int32_t previous = -1;
      // Work items are left to the loop below even when off the clip, because it also sets the
      // current net to 0.
      if (uniform && !kind.work) {
        const int32_t viaRow = items[0].viaRow;
        int32_t row = j;
        if (kind.swap && viaRow < kGeneratedViaRows) row = memo.Level(lt, memo.Level(lt, r.level).swapLevel).viaLayerIdx;
        if (AllOff(memo.Find(ViaSizeMemo::kThermal, viaRow, int16_t(row), 0, [&](PadSize* size) {
              return DDM_GetFigViaThermalHalfSize(ctx, viaRow, 0, 0, 0, nullptr, row, size);
            })))
          continue;
      }
      for (const ViaItem& it : items) {
        if (Skipped(it)) continue;
        if (kind.work) ds->currentNet = 0;
        int32_t row = j;
        // The mark comes from the via-layer row of the swap level: the row's level, its swap
        // level, then that level's index. Bit 0x8000 of the status can swap pads but has no say
        // here.
        if (kind.swap && it.viaRow < kGeneratedViaRows)
          row = memo.Level(lt, memo.Level(lt, r.level).swapLevel).viaLayerIdx;
        PadSize p{};
        if (!KeptThermalLookup(it, row, &p)) continue;
        ds->padShape = p.shape;
        ds->halfWidth = p.halfWidth;
        // For thermal marks halfHeight carries the inner half width to the tool; the real half
        // height goes straight to the mark.
        ds->halfHeight = p.innerHalfWidth;
        ds->viaLayerRow = row;
        Apply(ds, kind.flags(kind, ViaPass::Thermals, it.status), kind.paint);
        if (it.viaRow != previous) ds->changed = 1;
        previous = it.viaRow;
        Tool(ViaPass::Thermals);
        DDM_DrawThermalMark(ctx, sc, ds->thermalMode, p.shape, it.x, it.y, p.halfWidth, p.halfHeight,
                            p.innerHalfWidth);
      }
    }
    ds->dataCode = savedCode;
    ds->changed = 1;
  }
};

}  // namespace

// A level's table values are read at its first request and then kept, so a change to the level
// table is not seen through the same memo.
const ViaSizeMemo::LevelFacts& ViaSizeMemo::Level(DataPH* levelTable, int16_t level) {
  auto it = levels.find(level);
  if (it == levels.end())
    it = levels
             .emplace(level, LevelFacts{TLV_GetSwapLevel(levelTable, level), TLV_Get_Layer(levelTable, level),
                                        TLV_GetLevCode_DatType(levelTable, level),
                                        TLV_GetViaLayerIdx(levelTable, level)})
             .first;
  return it->second;
}

int16_t ViaSizeMemo::SlotLevel(void* viaTable, int slot) {
  auto it = slots.find(slot);
  if (it == slots.end()) it = slots.emplace(slot, TVT_Get_QNVia_DspLevel(viaTable, slot)).first;
  return it->second;
}

// The order is fixed whatever the bits in passes: pads, then holes over them, then thermal marks
// on top. An empty item list is allowed.
int DDM_ViaPasses(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect* clip,
                  const ViaKind& kind, const std::vector<ViaItem>& items, int passes) {
  if (!sc || !ds) return 1;
  Walker w{ctx, owner, sc, ds, clip, kind, items, DDM_Open_ViaTable(ctx), DDM_Open_LevelTable(ctx), nullptr};
  w.rows = w.vt ? TVT_Get_TvtViaLayerTbl(w.vt) : nullptr;
  w.Survey();
  if (passes & kViaPassPads) w.Pads();
  if (passes & kViaPassHoles) w.Holes();
  if (passes & kViaPassThermals) w.Thermals();
  return 1;
}

// The largest half size the via has in the three passes, on its own and on swap levels, with no
// clip and status 0. A pad of half sizes 40 by 25 with a hole of 15 gives 40; missing tables, or
// no size found, give 0.
int32_t DDM_ViaReach(DDMContext* ctx, int32_t viaRow) {
  void* vt = DDM_Open_ViaTable(ctx);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  ViaLayerRec* rows = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;
  if (!vt || !lt || !rows) return 0;
  int32_t reach = 0;
  const auto take = [&](int found, const PadSize& p) {
    if (found) reach = std::max({reach, p.halfWidth, p.halfHeight});
  };
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
    if (level <= 0) continue;
    for (const int16_t l : {level, TLV_GetSwapLevel(lt, level)}) {
      PadSize p{};
      take(ViaDispCheckPoint(ctx, viaRow, 0, 0, 0, nullptr, TLV_Get_Layer(lt, l), TLV_GetLevCode_DatType(lt, l), rows,
                             &p),
           p);
    }
  }
  for (int j = 0; j < kViaLayerRows - 1; ++j) {
    if (rows[j].holeDispFlag <= 0) continue;
    PadSize p{};
    take(DDM_GetViaHoleHalfSize(ctx, viaRow, 0, rows[j].layer, TLV_GetLevCode_DatType(lt, rows[j].level), rows, &p),
         p);
  }
  for (int j = 1; j < kViaLayerRows && rows[j].layer >= 1; ++j) {
    // Both rows are measured because Thermals() may use either, depending on the swap setting.
    for (const int32_t row : {int32_t(j), TLV_GetViaLayerIdx(lt, TLV_GetSwapLevel(lt, rows[j].level))}) {
      PadSize p{};
      take(DDM_GetFigViaThermalHalfSize(ctx, viaRow, 0, 0, 0, nullptr, row, &p), p);
    }
  }
  return reach;
}

void DDM_DrawRecordName(DDMContext* ctx, DisplaySC* sc, DrawState* ds, const QNFigRec& rec, int32_t height) {
  uint16_t codes[sizeof rec.u.via.name];
  // The name may fill its field without a closing zero, so the length is bounded by the field's
  // size; a count of 0 or less draws nothing.
  const int count = Char2Short(codes, rec.u.via.name, static_cast<int>(strnlen(rec.u.via.name, sizeof rec.u.via.name)));
  if (count <= 0) return;
  const FmtXY w = FNT_CalcStrWidth(ctx, 0, codes, height, count);
  DDM_DrawFontString(sc, codes, w.x, height, 1.0, count, rec.p.pos.x, rec.p.pos.y, 0, 0, 0, 0, 0, ds, ctx);
}
