// The print passes of one page.
#include "core/display/print_passes.h"

#include "core/base/res/string_table.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/display/draw_tools.h"
#include "core/display/grid_draw.h"
#include "core/display/hatch_display.h"
#include "core/display/page_draw.h"
#include "core/display/page_walk.h"
#include "core/display/part_draw.h"
#include "core/display/redraw.h"
#include "core/display/via_pages.h"
#include "core/display/work_list_draw.h"
#include "core/tables/display_mode.h"
#include "core/tables/work_list.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// Prints one page in passes by kind of data, each walking the design's level or net pages afresh,
// so that the kinds overlay one another in the order DDM_PrintPage sets and not in the order of
// the pages in the database. A pass checks its arguments, takes clip and level mode once through
// Begin, and hands the pages whose codes it knows to their painters. One draw state runs through
// all of it, so a pass writes the fields for a page before it calls the painter.
constexpr int kStrZeroWidthPlane = 1602, kStrPrintCaption = 1603;

struct Pass {
  DDMContext* ctx;
  DDMContext* owner;
  DisplaySC* sc;
  DrawState* ds;
  DspRect clip;
  // True in level ignore mode 2. The walk receives it, and the text and plane passes also test it
  // themselves to leave out levels that are not shown.
  bool ignore;

  // Each level data page of the design, with its level and whether shown.
  template <typename F>
  void Levels(F&& f) const {
    // Without a root page nothing is walked and the pass still returns 1. The false turns off the
    // level-number repair, which the redraw asks for with true in the same place.
    if (const PCBInfData* root = DDM_FindRootPage(ctx))
      DDM_ForLevelDataPages(ctx, root, ignore, false, [&](int16_t level, DataPH* page) {
        f(level, DDM_IsLevelDisp(ctx, level) != 0, page);
      });
  }
  template <typename F>
  void Nets(F&& f) const {
    if (const PCBInfData* root = DDM_FindRootPage(ctx)) DDM_ForNetDataPages(ctx, root, f);
  }
  // Goes before the painter: a code or level that differs from the last page's asks for new
  // drawing tools.
  void Enter(const DataPH* page, int16_t level) const {
    SetDrawField(ds, ds->dataCode, page->dataCode);
    SetDrawField(ds, ds->level, level);
  }
  void ViaModes(int viaMode) const {
    ds->displayMode = viaMode;
    ds->thermalMode = WIN_GetThermalDispMode1(ctx);
  }
};

// Call only after Ready has passed, since the clip and the ignore mode are read through sc and ctx
// here.
Pass Begin(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return Pass{ctx, owner, sc, ds, DDM_ClipOf(sc), ENV_GetDispLevelIgnoreMode(ctx) == 2};
}

// A null owner is not refused; it goes on to the painters as it is.
bool Ready(DDMContext* ctx, DisplaySC* sc, DrawState* ds) { return ctx && sc && ds; }

// Design planes (every page not gone; in ignore mode 2 on shown levels only).
template <typename F>
int Planes(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, F&& draw) {
  if (!Ready(ctx, sc, ds)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  p.Levels([&](int16_t level, bool shown, DataPH* page) {
    if (page->dataCode != kPageCodePlanePage || (p.ignore && !shown)) return;
    // Tested before Enter, so a page passed over leaves the draw state as the page before it set
    // it.
    if (DDM_DataLockCheck(ctx, nullptr, DAM_GetPageData(page))) return;
    p.Enter(page, level);
    draw(p, level, page);
  });
  return 1;
}

}  // namespace

// Only -1 reports. A message box waits for the user while pages are printed under the database
// lock, so it is posted to the UI thread and the pass returns at once; the posted call captures
// nothing from the drawing.
void DDM_ReportZeroWidthPlanes(int32_t warning) {
  if (warning != -1) return;
  plat::PostToUiThread([] {
    plat::MessageBox(nullptr, QNT_LoadString(kStrZeroWidthPlane), QNT_LoadString(kStrPrintCaption), plat::MB_OK);
  });
}

// With line display off the tapers are left out along with the lines. Whether a level is shown is
// not tested here; the painter gets the level number.
int DDM_PrintFigLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!Ready(ctx, sc, ds) || !WIN_GetLineDispMode(ctx)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  p.Levels([&](int16_t level, bool, DataPH* page) {
    if (page->dataCode == 0x24010) {
      p.Enter(page, level);
      DDM_DrawFigLinePage(ctx, owner, sc, ds, p.clip, level, page, nullptr, nullptr, 0, 0, 0);
    } else if (page->dataCode == 0xA50E0) {
      // A taper page sets its code alone: its painter is given no level, and ds->level keeps the
      // value of an earlier page.
      SetDrawField(ds, ds->dataCode, page->dataCode);
      DDM_DrawFigTaperPage(ctx, owner, sc, ds, p.clip, DAM_GetPageData(page));
    }
  });
  return 1;
}

int DDM_PrintTexts(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!Ready(ctx, sc, ds)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  p.Levels([&](int16_t level, bool shown, DataPH* page) {
    if (page->dataCode != 0x34020 || (p.ignore && !shown)) return;
    p.Enter(page, level);
    DDM_DrawQNtext(ctx, owner, sc, ds, p.clip, level, page, nullptr, nullptr, 0, 0, 0);
  });
  return 1;
}

// Via display off stops the via pages only; flash pages are still drawn.
int DDM_PrintFigVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass) {
  if (!Ready(ctx, sc, ds)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  const int viaMode = WIN_GetViaDispMode(ctx);
  p.Levels([&](int16_t, bool, DataPH* page) {
    const uint32_t code = page->dataCode;
    if (code == 0x14000 && viaMode) {
      SetDrawField(ds, ds->dataCode, code);
      p.ViaModes(viaMode);
      DDM_DrawFigViaPage2(ctx, owner, sc, ds, p.clip, page, pass);
    } else if (code == 0x840B0 || code == 0x840C0) {
      // Flash pages are drawn on the level held in their own page key, not on the level the walk
      // reports.
      const auto own = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
      p.Enter(page, own);
      ds->thermalMode = WIN_GetThermalDispMode1(ctx);
      DDM_DrawFlashPage(ctx, owner, sc, ds, p.clip, own, page);
    }
  });
  return 1;
}

int DDM_PrintPlaneFill(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return Planes(ctx, owner, sc, ds, [](const Pass& p, int16_t level, DataPH* page) {
    DDM_DrawPlanePage(p.ctx, p.owner, p.sc, p.ds, p.clip, level, page, nullptr, nullptr, 0, 0, 0);
  });
}

int DDM_PrintPlanePaint(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return Planes(ctx, owner, sc, ds, [](const Pass& p, int16_t level, DataPH* page) {
    DDM_DrawPlanePage2(p.ctx, p.owner, p.sc, p.ds, p.clip, level, page, nullptr, nullptr, 0, 0, 0);
  });
}

// Unlike the fill and paint passes, this one skips deleted pages by their status bit and draws
// each plane through a temporary hatching record.
int DDM_PrintPlaneOffset(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!Ready(ctx, sc, ds)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  // Kept outside the walk so that all planes share it and at most one message follows the last
  // page.
  int32_t warning = 0;
  p.Levels([&](int16_t level, bool shown, DataPH* page) {
    if (page->dataCode != kPageCodePlanePage || (p.ignore && !shown) || (page->status & kPlanePageDeleted)) return;
    DDM_PrintPlaneThroughRecord(ctx, owner, sc, ds, [&](HatchiDispRec* rec) {
      return DDM_QnPlaneHatchingDispForPrint_fig(ctx, owner, HatchDispParam{level, 1, 1}, rec, &warning, p.clip,
                                                 page);
    });
  });
  DDM_ReportZeroWidthPlanes(warning);
  return 1;
}

// The line mode governs strings and tapers but not rats, which are drawn even with lines off. Code
// and net are set before the page kind is tested.
int DDM_PrintSignalLines(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!Ready(ctx, sc, ds)) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  p.Nets([&](NetGrpData* net, DataPH* page) {
    const uint32_t code = page->dataCode;
    SetDrawField(ds, ds->dataCode, code);
    SetDrawField(ds, ds->currentNet, net->netNo);
    if (code == 0xA5020) DDM_DrawRatsPage(ctx, owner, sc, ds, p.clip, page);
    if (code == 0xA5030 && lines) DDM_DrawSigStringPage(ctx, owner, sc, ds, p.clip, net, DAM_GetPageData(page));
    if (code == 0xA50D0 && lines) DDM_DrawSigTaperPage(ctx, owner, sc, ds, p.clip, net, DAM_GetPageData(page));
  });
  return 1;
}

int DDM_PrintSignalVias(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass) {
  // Read ahead of Ready, hence its own test for a null ctx.
  const int viaMode = ctx ? WIN_GetViaDispMode(ctx) : 0;
  if (!Ready(ctx, sc, ds) || !viaMode) return 1;
  const Pass p = Begin(ctx, owner, sc, ds);
  p.Nets([&](NetGrpData* net, DataPH* page) {
    if (page->dataCode != 0xA5040) return;
    SetDrawField(ds, ds->dataCode, page->dataCode);
    SetDrawField(ds, ds->currentNet, net->netNo);
    p.ViaModes(viaMode);
    DDM_DrawSigViaPage2(ctx, owner, sc, ds, p.clip, page, pass);
  });
  return 1;
}

int DDM_PrintPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const PrintSetup& s,
                  int printer) {
  // outlineOn wins when paintOn is set too; with neither, planes are filled. Planes go first so
  // that pads, lines and texts stay visible on top of them.
  if (s.outlineOn) {
    DDM_PrintPlaneOffset(ctx, owner, sc, ds);
    DDM_PrintSymPlaneOffset(ctx, owner, sc, ds);
  } else if (s.paintOn) {
    DDM_PrintPlanePaint(ctx, owner, sc, ds);
    DDM_PrintSymPlanePaint(ctx, owner, sc, ds);
    WRK_PrintTmpPlane(ctx, owner, sc, ds);
  } else {
    DDM_PrintPlaneFill(ctx, owner, sc, ds);
    DDM_PrintSymPlaneFill(ctx, owner, sc, ds);
    WRK_PrintTmpPlane(ctx, owner, sc, ds);
  }
  DDM_PrintFigVias(ctx, owner, sc, ds, 0);
  DDM_PrintSymPin(ctx, owner, sc, ds, 0);
  DDM_PrintSignalVias(ctx, owner, sc, ds, 0);
  WRK_PrintTmpVia(ctx, owner, sc, ds);
  DDM_PrintFigLines(ctx, owner, sc, ds);
  DDM_PrintSymLine(ctx, owner, sc, ds);
  DDM_PrintSignalLines(ctx, owner, sc, ds);
  WRK_PrintTmpLine(ctx, owner, sc, ds);
  DDM_PrintTexts(ctx, owner, sc, ds);
  DDM_PrintSymText(ctx, owner, sc, ds);
  // Drill holes wait until lines and texts are down; drawn together with the pads, they would be
  // covered by a line that ends on the pad.
  DDM_PrintFigVias(ctx, owner, sc, ds, 1);
  DDM_PrintSymPin(ctx, owner, sc, ds, 1);
  DDM_PrintSignalVias(ctx, owner, sc, ds, 1);
  if (s.gridOn) GRD_DrawGrid(ctx, owner, sc, ds, printer);
  return 1;
}
