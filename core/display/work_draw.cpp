// Painters of the work list's buffers.
//
// NOTES ON THE DESIGN
// (1) A paint must not wait for the user: in a mirrored view the figure-plane
//     work data is not drawn and the message saying why is posted to the UI
//     thread, once each time the view turns mirrored, not on every repaint.
#include "core/display/work_draw.h"

#include <atomic>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/display/draw_tools.h"
#include "core/display/line_draw.h"
#include "core/display/via_pages.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/work_list.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// The hidden bit is tested in LineItem alone. A via item hands its flags word unchanged to
// DDM_DrawWorkVia.
constexpr uint32_t kItemHidden = 0x40000000, kItemSelected = 0x20000000;
constexpr int kStrMirrored = 1600, kStrMirroredCaption = 1601;
constexpr size_t kPlaneHeadBytes = 30;

// Stays true from the first refused paint until a paint in an unmirrored view clears it. It is
// atomic, so of several paints arriving together just one sees the old false and posts the
// message.
std::atomic<bool> g_mirrorReported{false};

enum class Which { All, LinesArcs, Vias };

// A hidden item counts as drawn (1) even when its number is out of range, because that test comes
// first. The state fields are filled before DDM_SelectDrawingTool, and the pen, end shape and half
// width are read from ds after it, so this order must stay.
int LineItem(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const WorkItem& it) {
  if (it.flags & kItemHidden) return 1;
  if (it.number < 0 || it.number > 1000) return 0;
  SetDrawField(ds, ds->dataCode, 0x24010u);
  SetDrawField(ds, ds->level, it.level);
  SetDrawField(ds, ds->tableRow, it.number);
  SetDrawField(ds, ds->currentNet, it.net);
  SetDrawField(ds, ds->highlight, (it.flags & kItemSelected) != 0);
  DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
  const FmtXY s = WorkItemPoint(&it, kWorkItemStartAt), e = WorkItemPoint(&it, kWorkItemEndAt);
  if (it.type == 6 || it.type == 7) {
    const FmtXY c = WorkItemPoint(&it, kWorkItemCentreAt);
    int32_t r;
    std::memcpy(&r, reinterpret_cast<const char*>(&it) + kWorkItemRadiusAt, sizeof r);
    // Both arc types pass the same centre and radius, but type 7 swaps its ends along with the
    // direction code. A type 7 arc stored from (0,0) to (10,0) goes out as clockwise from (10,0)
    // to (0,0).
    if (it.type == 6)
      DDM_DrawOneLine(ctx, sc, ds->geometricPen, kDrawArcCcw, ds->displayMode, ds->lineEndShape, ds->halfWidth, s.x,
                      s.y, e.x, e.y, c.x, c.y, r);
    else
      DDM_DrawOneLine(ctx, sc, ds->geometricPen, kDrawArcCw, ds->displayMode, ds->lineEndShape, ds->halfWidth, e.x,
                      e.y, s.x, s.y, c.x, c.y, r);
    return 1;
  }
  DDM_DrawOneLine(ctx, sc, ds->geometricPen, kDrawLine, ds->displayMode, ds->lineEndShape, ds->halfWidth, s.x, s.y,
                  e.x, e.y, 0, 0, 0);
  return 1;
}

// Which::All is strict: a missing buffer or a failed item gives 0, and the items drawn before the
// failure stay drawn. The two filtered walks ignore failures, go on to the next item and give 1.
int Walk(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip, const void* buffer,
         Which which) {
  if (!buffer || !sc || !ds) return which == Which::All ? 0 : 1;
  int32_t head[2];
  std::memcpy(head, buffer, sizeof head);
  // Tested before anything is drawn, and for the full walk alone: a second head word of 3 is
  // refused, 2 is accepted.
  if (which == Which::All && head[1] > 2) return 0;
  const auto* items = reinterpret_cast<const WorkItem*>(static_cast<const char*>(buffer) + kWorkItemsAt);
  // A count of zero or less draws nothing and still gives 1.
  for (int32_t i = 0; i < head[0]; ++i) {
    WorkItem it;
    std::memcpy(&it, &items[i], sizeof it);
    ds->changed = 1;
    int ok = 1;
    // An item the filter leaves out, or one of a type not listed here, matches neither branch and
    // keeps ok at 1, so it never stops the walk.
    if (it.type == 4 && which != Which::LinesArcs) {
      const FmtXY at = WorkItemPoint(&it, kWorkItemViaAt);
      ok = DDM_DrawWorkVia(ctx, owner, sc, ds, clip, it.number, at.x, at.y, it.flags, it.net);
    } else if ((it.type == 3 || it.type == 5 || it.type == 6 || it.type == 7) && which != Which::Vias) {
      ok = LineItem(ctx, owner, sc, ds, it);
    }
    if (!ok && which == Which::All) return 0;
  }
  return 1;
}

}  // namespace

int WRK_DrawWorkItems(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                      const void* buffer) {
  return Walk(ctx, owner, sc, ds, clip, buffer, Which::All);
}

int WRK_DrawWorkLinesArcs(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const void* buffer) {
  return Walk(ctx, owner, sc, ds, clip, buffer, Which::LinesArcs);
}

int WRK_DrawWorkVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                     const void* buffer) {
  return Walk(ctx, owner, sc, ds, clip, buffer, Which::Vias);
}

int WRK_DrawWorkLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                      const void* buffer) {
  if (!sc || !ds || !buffer) return 1;
  if (sc->viewMode == 1 || sc->viewMode == 2) {
    if (!g_mirrorReported.exchange(true)) {
      // The lambda captures nothing, so it can run after this paint has returned and its buffer
      // and contexts are gone.
      plat::PostToUiThread([] {
        plat::MessageBox(nullptr, QNT_LoadString(kStrMirrored), QNT_LoadString(kStrMirroredCaption),
                         plat::MB_OK | plat::MB_ICONERROR);
      });
    }
    return 0;
  }
  // Rearms the message: the next change into a mirrored view reports again.
  g_mirrorReported = false;
  const auto* b = static_cast<const char*>(buffer);
  int32_t selected, count;
  int16_t level;
  // The head is packed: the count sits at 26 and the records start at 30, neither a multiple of 4.
  // Copying with memcpy avoids misaligned reads through a typed pointer.
  std::memcpy(&selected, b + 4, sizeof selected);
  std::memcpy(&level, b + 8, sizeof level);
  std::memcpy(&count, b + 26, sizeof count);
  SetDrawField(ds, ds->dataCode, 20u);
  SetDrawField(ds, ds->level, level);
  SetDrawField(ds, ds->highlight, selected != 0);
  // Both tables are opened once, ahead of the loop. If either is null the outlines are still
  // drawn, with pad shape 0.
  void* pt = DDM_Open_PlaneLineTable(ctx);
  DataPH* at = DDM_Open_APSizeTable(ctx);
  for (int32_t i = 0; i < count; ++i) {
    QNFigRec rec;
    std::memcpy(&rec, b + kPlaneHeadBytes + sizeof(QNFigRec) * static_cast<size_t>(i), sizeof rec);
    FmtXY s, e, c;
    int32_t r = 0, width = 0;
    // Supplies the ends, centre and radius used below; a record it turns down is passed over
    // without affecting the result.
    if (!LineDispCheckPoint(ctx, &rec, 0, 0, 0, clip, &s, &e, &c, &r, &width)) continue;
    // The record's table row leads to an aperture number and that to a shape code. The shape must
    // be in ds before the tool is selected for this record.
    const int32_t apt = pt ? TPL_Get_AptNo(pt, rec.tableNo) : 0;
    TszTblRec* a = at && apt > 0 ? TSZ_Get_TszTblRec(at, apt) : nullptr;
    SetDrawField(ds, ds->padShape, a ? TSZ_Get_ShpCode(a) : 0);
    SetDrawField(ds, ds->tableRow, rec.tableNo);
    DDM_SelectDrawingTool(ctx, owner, sc, ds, &rec);
    // Sets the start point for the DSP_LineTo calls of both the straight line and the arc drawn in
    // pieces.
    DSP_MoveToEx(sc, s.x, s.y, nullptr);
    if (rec.kind == kFigKindLine) {
      DSP_LineTo(sc, e.x, e.y);
    } else if (r <= 500000 || (s.x == e.x && s.y == e.y)) {
      // The box corners come from centre and radius: centre (100,200) with radius 50 gives
      // (50,250) and (150,150). An arc whose ends coincide comes here whatever its radius; with
      // distinct ends, a radius of 500001 already goes to the pieces below.
      DSP_Arc(sc, c.x - r, c.y + r, c.x + r, c.y - r, s.x, s.y, e.x, e.y);
    } else {
      int n = 0;
      FmtXY* p = DspArcToPiece(kDrawArcCcw, c.x, c.y, s.x, s.y, e.x, e.y, r, &n);
      // Starts at index 1 and includes n, as the pen already stands at the start point. A null
      // result draws nothing.
      for (int k = 1; p && k <= n; ++k) DSP_LineTo(sc, p[k].x, p[k].y);
      if (p) MemFree(nullptr, p, "ArcToPiece");
    }
  }
  return 1;
}
