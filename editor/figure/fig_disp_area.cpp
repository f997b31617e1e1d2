// Display-area lists of figure vias and part pins.
//
// The thermal walk keeps its via-layer row between calls: a caller restarts
// it and calls again until it answers null, drawing and freeing each list.
// A list holds the head, four steps per cross and one spare step; when a
// growth fails the walk ends there and the list keeps the crosses it has.
#include "editor/figure/fig_disp_area.h"

#include <cstddef>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr char kThermalCaption[] = "PDLV_DispThermalData_Area_Create";
constexpr int32_t kLastViaLayerRow = 128;
constexpr uint32_t kThermalClass = 2;

// The one piece of state the thermal walk keeps: the via-layer row the next call examines. It is
// shared by callers of every kind, so a walk over one kind has to finish before a walk over
// another is started.
int16_t g_thermalRow = 1;

// The head is measured up to the steps member, not by sizeof, so step storage declared inside the
// struct is not counted twice.
size_t ListBytes(int32_t steps) { return offsetof(DispList, steps) + size_t(steps) * sizeof(DispListStep); }

DispListStep* Step(DispList* list, int32_t i) { return list->steps + i; }

void PutStep(DispList* list, int32_t i, uint16_t kind, int32_t a, int32_t b, int32_t c, int32_t d) {
  *Step(list, i) = DispListStep{kind, 0, a, b, c, d};
}

// Numbers below 1 mean no aperture and are turned away before the size table is asked.
const TszTblRec* Aperture(int32_t apt) {
  DataPH* sizes = TSZ_Get_TszClass();
  return apt >= 1 && sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
}

const QNViaTblRec* ViaRow(const QNFigRec& rec) {
  void* vias = TVT_Get_TvtClass();
  return vias ? TVT_Get_QNViaTblRec(vias, rec.tableNo) : nullptr;
}

// The thermal aperture of the record on the via-layer row, or null.
const TszTblRec* ThermalOf(const QNFigRec& rec, int32_t viaLayerRow) {
  const QNViaTblRec* row = ViaRow(rec);
  const TszTblRec* apt = row ? Aperture(TVT_Get_AptNo(row, viaLayerRow)) : nullptr;
  if (!apt || TSZ_Get_Classification(apt) != kThermalClass) return nullptr;
  const uint16_t shape = TSZ_Get_ShpCode(apt);
  if (shape < 4 || shape > 7 || TSZ_Get_OutWidthXY(apt).x < 1) return nullptr;
  return apt;
}

bool Inside(const MinMaxRect& a, int32_t x, int32_t y) {
  return a.minx <= x && x <= a.maxx && a.miny <= y && y <= a.maxy;
}

// Appends one cross to the list, growing it first; false when it cannot grow.
bool AppendCross(DispList*& list, int16_t row, int32_t crosses, const QNFigRec& rec, const TszTblRec* apt) {
  // crosses already counts the one being added: the third cross asks for 4 * 3 + 1 = 13 steps.
  const size_t bytes = ListBytes(4 * crosses + 1);
  if (!list) {
    list = static_cast<DispList*>(MemAlloc(nullptr, bytes, kThermalCaption));
    if (!list) return false;
    ThermalListInitHead(list, 0, row);
  } else {
    auto* grown = static_cast<DispList*>(MemReAlloc(nullptr, list, bytes, kThermalCaption));
    // The caller's pointer is replaced only after success, so a failed growth leaves the list with
    // its earlier crosses still usable.
    if (!grown) return false;
    list = grown;
  }
  const uint16_t shape = TSZ_Get_ShpCode(apt);
  // Shapes 4 and 5 give an upright cross, 6 and 7 a diagonal one. Only the aperture's x width sets
  // the size.
  ThermalListAddCross(list, 0, rec.p.pos.x, rec.p.pos.y, TSZ_Get_OutWidthXY(apt).x, 0, shape >= 6);
  return true;
}

}  // namespace

// The list must already have room for step *count; nothing grows here. Halves are truncated, so a
// width of 5 about x = 100 runs from 98 to 102. The list's own stepCount is not touched.
int32_t DispListAddRect(int32_t* count, const QNFigRec* rec, int32_t w, int32_t h, DispList* list) {
  const int32_t x = rec->p.pos.x, y = rec->p.pos.y;
  PutStep(list, *count, kDspRectangle, x - w / 2, y + h / 2, x + w / 2, y - h / 2);
  return ++*count;
}

int32_t DispListAddCircle(int32_t* count, const QNFigRec* rec, int32_t w, int32_t, DispList* list) {
  PutStep(list, *count, kDspCircle, w / 2, rec->p.pos.x, rec->p.pos.y, 0);
  return ++*count;
}

int PdvPadInArea(const LtrbRect* area, int highlight, const QNFigRec* rec, int16_t level, int* step_shape) {
  if (!rec || rec->kind != kFigKindVia || (rec->status & (kFigDeleted | kFigInUse))) return 0;
  // Both sides are reduced to a truth value, so any nonzero highlight matches a held record.
  if (((rec->status & kFigHeld) != 0) != (highlight != 0)) return 0;
  void* vias = TVT_Get_TvtClass();
  const QNViaTblRec* row = ViaRow(*rec);
  const TszTblRec* apt = row ? Aperture(TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level)) : nullptr;
  if (!apt) return 0;
  const FmtXY size = TSZ_Get_OutWidthXY(apt);
  const int32_t w = size.x;
  int32_t h = size.y;
  if (w < 1) return 0;
  // A null area ends the test here, before step_shape is written, so the caller must not read it
  // then.
  if (!area) return 1;
  const uint16_t shape = TSZ_Get_ShpCode(apt);
  // Even codes up to 7 are round and odd ones square. A height below 1 stands for the width: code
  // 3 with 400 by 0 is tested as 400 by 400. An even code with a height, say 400 by 900, is
  // reported oblong but tested as 400 by 400. Codes above 7 keep their height as stored.
  if (shape <= 7) {
    int drawn = kPadStepSquare;
    if (shape % 2 == 0) {
      drawn = h > 0 ? kPadStepOblong : kPadStepCircle;
      h = w;
    } else if (h < 1) {
      h = w;
    }
    if (step_shape) *step_shape = drawn;
  }
  const int32_t x = rec->p.pos.x, y = rec->p.pos.y;
  // The extra unit on each side covers what the halving drops: a width of 5 about x = 100 is
  // tested from 97 to 103.
  const LtrbRect pad{x - w / 2 - 1, y + h / 2 + 1, x + w / 2 + 1, y - h / 2 - 1};
  return IsSeparateRect(pad, *area) ? 0 : 1;
}

QNFigRec* PdvNextPadInArea(const MinMaxRect& area, int highlight, int all, DataPH* page, int32_t* index) {
  void* vias = TVT_Get_TvtClass();
  if (!page || !index || !vias) return nullptr;
  // The pad test wants top before bottom, and y grows upwards, so the largest y goes second.
  const LtrbRect box{area.minx, area.maxy, area.maxx, area.miny};
  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = *index < 0 ? 0 : *index, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
    if (!all && !(recs[i].status & kFigPinPad)) continue;
    for (int32_t slot = 0; slot < kViaDispSlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
      // Slots with a level below 1 are passed over. The first slot that matches is enough, so a
      // record with pads on several slots is returned once.
      if (level >= 1 && PdvPadInArea(&box, highlight, &recs[i], level, nullptr)) {
        *index = i + 1;
        return &recs[i];
      }
    }
  }
  // *index is left as it was, so the caller has to set it back itself before going on to another
  // page.
  return nullptr;
}

DispList* PDLV_DispThermalData_Area_Create(const MinMaxRect& area, int kind, int restart, int16_t* row,
                                           int32_t* crosses) {
  if (restart) g_thermalRow = 1;
  void* vias = TVT_Get_TvtClass();
  // Rows without a cross in the area are skipped inside this loop, so null means the walk has
  // ended or memory ran out, not that one row was empty.
  for (;;) {
    *crosses = 0;
    *row = g_thermalRow;
    if (g_thermalRow > kLastViaLayerRow || !vias) return nullptr;
    const ViaLayerRec* layer = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), g_thermalRow);
    // The row is not advanced here, so further calls without restart stop at the same row again.
    if (!layer || TVT_GetViaLayerLayerNo(layer) < 1) return nullptr;
    DispList* list = nullptr;
    bool grew = true;
    for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p && grew; p = dam_NextPage(p, kind, 0, 0)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& r = recs[i];
        // Held records are left out, which is why the head is later made with highlight 0.
        if (r.status & (kFigDeleted | kFigInUse | kFigHeld)) continue;
        const TszTblRec* apt = ThermalOf(r, g_thermalRow);
        if (!apt || !Inside(area, r.p.pos.x, r.p.pos.y)) continue;
        if (!AppendCross(list, g_thermalRow, *crosses + 1, r, apt)) {
          grew = false;
          break;
        }
        ++*crosses;
      }
    }
    // Advanced before the returns below, so the next call takes the following row, even when this
    // row's list was cut short by a failed growth.
    ++g_thermalRow;
    if (list) return list;
    if (!grew) return nullptr;  // the first block could not be had
  }
}

// Has to run before the first cross is added, because crosses are appended at stepCount, which is
// zeroed here. The colour falls back to 0 when the layer or the level table is missing.
int ThermalListInitHead(DispList* list, int highlight, int16_t row) {
  list->editorWord1 = (list->editorWord1 & ~0xF) | kThermalFlags;
  list->editorWord2 = (list->editorWord2 & ~0x1) | kThermalFlags2;
  list->squareEnds = 0;
  list->penWidth = kThermalPenWidth;
  uint32_t colour = kThermalHighlightColour;
  if (!highlight) {
    void* vias = TVT_Get_TvtClass();
    const ViaLayerRec* layer = vias ? TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), row) : nullptr;
    DataPH* levels = TLV_Get_TlvClass();
    colour = layer && levels ? static_cast<uint16_t>(TLV_Get_DispColor(levels, layer->level)) : 0;
  }
  list->colour = colour;
  list->stepCount = 0;
  return 1;
}

// Needs room for four steps after stepCount, which advances through the reference n. The width is
// measured along the axes: w = 100 at (0, 0) gives an upright bar from (-50, 0) to (50, 0), but a
// diagonal one from (-50, -50) to (50, 50), which is longer.
int ThermalListAddCross(DispList* list, int, int32_t x, int32_t y, int32_t w, int, int diagonal) {
  const int32_t half = w / 2;
  int32_t& n = list->stepCount;
  if (diagonal) {
    PutStep(list, n++, kDspMove, 0, x - half, y - half, 0);
    PutStep(list, n++, kDspLine, 0, x + half, y + half, 0);
    PutStep(list, n++, kDspMove, 0, x - half, y + half, 0);
    PutStep(list, n++, kDspLine, 0, x + half, y - half, 0);
  } else {
    PutStep(list, n++, kDspMove, 0, x - half, y, 0);
    PutStep(list, n++, kDspLine, 0, x + half, y, 0);
    PutStep(list, n++, kDspMove, 0, x, y - half, 0);
    PutStep(list, n++, kDspLine, 0, x, y + half, 0);
  }
  return 1;
}

// Has the same effect as passing restart on the next call; lists already handed out stay with
// their callers.
void PdlvThermalResetMarks() { g_thermalRow = 1; }
