// The redraw of the design and its level and net walks.
#include "core/display/redraw.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/concurrent/data_lock_check.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/table_page_list.h"
#include "core/display/draw_tools.h"
#include "core/display/grid_draw.h"
#include "core/display/page_draw.h"
#include "core/display/page_walk.h"
#include "core/display/part_draw.h"
#include "core/display/via_pages.h"
#include "core/display/work_list_draw.h"
#include "core/nets/net_group.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kDrawTables[] = {0x2030, 0x2040, 0x2070, 0x2080, 0x2090, 0x20A0, 0x2100, 0x2300};

// A page's code into the draw state; a new code asks for new tools.
void Code(DrawState* ds, uint32_t code) { SetDrawField(ds, ds->dataCode, code); }

void ViaModes(DDMContext* ctx, DrawState* ds, int viaMode) {
  ds->displayMode = viaMode;
  ds->thermalMode = WIN_GetThermalDispMode1(ctx);
}

// The levels that receive the check's error marks (none without its page).
std::vector<int16_t> ErrorOutputLevels(const DRCParam* param) {
  std::vector<int16_t> levels;
  if (!param) return levels;
  const auto add = [&](int16_t level) {
    if (level > 0 && std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
  };
  if (param->flags & kDrcCommonLevel) {
    add(param->commonErrorLevel);
  } else {
    add(param->netCompareErrorLevel);
    for (int32_t i = 0; i < param->entryCount && i < param->capacity; ++i) add(param->entries[i].errorLevel);
  }
  return levels;
}

}  // namespace

int DDM_Draw(DDMContext* ctx, DDMContext* owner, DisplaySC* sc) {
  if (!ctx || !sc) return 1;
  DrawState ds = NewDrawState();
  DDM_LockGuard lock;
  TablePageList* list = DDM_FindTablePageList(ctx);
  if (!list) {
    std::fprintf(stderr, "redraw: the design has no table page list\n");
    return 1;
  }
  if (!DDM_TablesListed(ctx, list, kDrawTables, std::size(kDrawTables))) return 0;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ds.dimOtherLevels = env ? env->contrast : 0;
  ds.activeLevel = TLV_GetActiveLevel(DDM_Open_LevelTable(ctx));

  DDM_DrawSymbol(ctx, owner, sc, &ds);
  DDM_DrawSignalData(ctx, owner, sc, &ds);
  DDM_DrawLevelPages(ctx, owner, sc, &ds);
  if (!WRK_DrawTmpData(ctx, owner, sc, &ds)) std::fprintf(stderr, "redraw: a work-list entry was refused\n");
  GRD_DrawGrid(ctx, owner, sc, &ds, 0);
  if (env && ENV_GetGentenVisible(env)) GRD_DrawGenten(ctx, owner, sc, &ds);
  ds.dataCode = 0;
  DDM_SelectDrawingTool(ctx, owner, sc, &ds, nullptr);
  return 1;
}

int DDM_DrawLevelPages(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!ctx || !sc || !ds) return 1;
  const DspRect clip = DDM_ClipOf(sc);
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root) return 1;
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  const int viaMode = WIN_GetViaDispMode(ctx);
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  // The check's error marks go over the copper they mark: the levels that
  // take them are walked last, and with the copy pen, since the merge pen of
  // the other levels would lose a magenta mark in a white outline or a pink pad.
  const std::vector<int16_t> marks = ErrorOutputLevels(DDM_Open_DRCParam(ctx));
  const auto isMarks = [&](int16_t level) { return std::find(marks.begin(), marks.end(), level) != marks.end(); };
  const auto draw = [&](int16_t level, DataPH* page) {
    const bool shown = DDM_IsLevelDisp(ctx, level) != 0;
    const uint32_t code = page->dataCode;
    void* data = DAM_GetPageData(page);
    switch (code) {
      case 0x14000:
        if (!viaMode) return;
        Code(ds, code);
        ViaModes(ctx, ds, viaMode);
        DDM_DrawFigViaPage(ctx, owner, sc, ds, clip, page);
        return;
      case 0x24010:
        if (!lines) return;
        Code(ds, code);
        SetDrawField(ds, ds->level, level);
        DDM_DrawFigLinePage(ctx, owner, sc, ds, clip, level, page, nullptr, nullptr, 0, 0, 0);
        return;
      case 0x34020:
        if (ignore && !shown) return;
        Code(ds, code);
        SetDrawField(ds, ds->level, level);
        DDM_DrawQNtext(ctx, owner, sc, ds, clip, level, page, nullptr, nullptr, 0, 0, 0);
        return;
      case 0x44030:
        if ((ignore && !shown) || DDM_DataLockCheck(ctx, nullptr, data)) return;
        Code(ds, code);
        SetDrawField(ds, ds->level, level);
        DDM_DrawPlanePage(ctx, owner, sc, ds, clip, level, page, nullptr, nullptr, 0, 0, 0);
        return;
      case 0x840B0:
      case 0x840C0: {
        const auto own = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
        Code(ds, code);
        SetDrawField(ds, ds->level, own);
        ds->thermalMode = WIN_GetThermalDispMode1(ctx);
        DDM_DrawFlashPage(ctx, owner, sc, ds, clip, own, page);
        return;
      }
      case 0xA50E0:
        if (!lines) return;
        Code(ds, code);
        DDM_DrawFigTaperPage(ctx, owner, sc, ds, clip, data);
        return;
      default: return;
    }
  };
  DDM_ForLevelDataPagesOf(ctx, root, ignore, true, [&](int16_t level) { return !isMarks(level); }, draw);
  if (!marks.empty()) {
    const int rop = sc->dc->SetROP2(plat::R2_COPYPEN);
    DDM_ForLevelDataPagesOf(ctx, root, ignore, true, isMarks, draw);
    sc->dc->SetROP2(rop);
  }
  return 1;
}

int DDM_DrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!ctx || !sc || !ds) return 1;
  const DspRect clip = DDM_ClipOf(sc);
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root) return 1;
  const int viaMode = WIN_GetViaDispMode(ctx);
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  DDM_ForNetDataPages(ctx, root, [&](NetGrpData* net, DataPH* page) {
    const uint32_t code = page->dataCode;
    void* data = DAM_GetPageData(page);
    Code(ds, code);
    SetDrawField(ds, ds->currentNet, net->netNo);
    switch (code) {
      case 0xA5020: DDM_DrawRatsPage(ctx, owner, sc, ds, clip, page); return;
      case 0xA5030:
        if (lines) DDM_DrawSigStringPage(ctx, owner, sc, ds, clip, net, data);
        return;
      case 0xA5040:
        if (!viaMode) return;
        ViaModes(ctx, ds, viaMode);
        DDM_DrawSigViaPage(ctx, owner, sc, ds, clip, page);
        return;
      case 0xA50D0:
        if (lines) DDM_DrawSigTaperPage(ctx, owner, sc, ds, clip, net, data);
        return;
      default: return;
    }
  });
  return 1;
}
