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
#include "core/display/draw_index.h"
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

int DrawLevelPages(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits);
int DrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits);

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

  // Part of the board in view: only what the index says may meet it.
  DrawIndexHits hits;
  const DrawIndexHits* use = DDM_DrawIndexHits(ctx, DDM_ClipOf(sc), &hits) ? &hits : nullptr;
  DDM_DrawSymbolOf(ctx, owner, sc, &ds, use);
  DrawSignalData(ctx, owner, sc, &ds, use);
  DrawLevelPages(ctx, owner, sc, &ds, use);
  if (!WRK_DrawTmpData(ctx, owner, sc, &ds)) std::fprintf(stderr, "redraw: a work-list entry was refused\n");
  GRD_DrawGrid(ctx, owner, sc, &ds, 0);
  if (env && ENV_GetGentenVisible(env)) GRD_DrawGenten(ctx, owner, sc, &ds);
  ds.dataCode = 0;
  DDM_SelectDrawingTool(ctx, owner, sc, &ds, nullptr);
  return 1;
}

int DDM_DrawLevelPages(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return DrawLevelPages(ctx, owner, sc, ds, nullptr);
}

int DDM_DrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return DrawSignalData(ctx, owner, sc, ds, nullptr);
}

int DDM_DrawLevelPagesOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits) {
  return DrawLevelPages(ctx, owner, sc, ds, hits);
}

int DDM_DrawSignalDataOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits) {
  return DrawSignalData(ctx, owner, sc, ds, hits);
}

namespace {

int DrawLevelPages(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits) {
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
  // 'only': the records of a figure-line, text or figure via page the index
  // names; null: all. A plane page is drawn whole: its own test culls it.
  const auto draw = [&](int16_t level, DataPH* page, const std::vector<int32_t>* only) {
    const bool shown = DDM_IsLevelDisp(ctx, level) != 0;
    const uint32_t code = page->dataCode;
    void* data = DAM_GetPageData(page);
    switch (code) {
      case 0x14000:
        if (!viaMode) return;
        Code(ds, code);
        ViaModes(ctx, ds, viaMode);
        if (only)
          DDM_DrawFigViaRecords(ctx, owner, sc, ds, clip, page, *only);
        else
          DDM_DrawFigViaPage(ctx, owner, sc, ds, clip, page);
        return;
      case 0x24010:
        if (!lines) return;
        Code(ds, code);
        SetDrawField(ds, ds->level, level);
        if (only)
          DDM_DrawFigLineRecords(ctx, owner, sc, ds, clip, level, page, *only);
        else
          DDM_DrawFigLinePage(ctx, owner, sc, ds, clip, level, page, nullptr, nullptr, 0, 0, 0);
        return;
      case 0x34020:
        if (ignore && !shown) return;
        Code(ds, code);
        SetDrawField(ds, ds->level, level);
        if (only)
          DDM_DrawQNtextRecords(ctx, owner, sc, ds, clip, level, page, *only);
        else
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
  // A level page's pages through the index: those it names, in list order.
  // The pages between them are of the kinds kept by record and draw
  // nothing; of each kind the last leaves its mark on the state, as it does
  // drawn with no record (the later kind last).
  const auto indexed = [&](int16_t level, DataPH* header, LevelPage* lp) {
    const auto range = hits->levelRanges->find(header->pageNo);
    if (range == hits->levelRanges->end()) {
      DDM_ForListedPages(ctx, lp, sizeof(LevelPage), lp->count, [&](DataPH* page) { draw(level, page, nullptr); });
      return;
    }
    const auto [begin, end] = range->second;
    const auto passed = [&](int32_t from, int32_t to) {
      if (to <= from) return;
      int32_t last[DrawIndexHits::kLevelKinds];
      for (int k = 0; k < DrawIndexHits::kLevelKinds; ++k) last[k] = (*hits->lastLevelOf[k])[size_t(to) - 1];
      std::sort(std::begin(last), std::end(last));
      static const std::vector<int32_t> none;
      for (const int32_t at : last)
        if (at >= from)
          if (DataPH* page = dAM_GetPage(ctx->dam, (*hits->levelEntries)[size_t(at)])) draw(level, page, &none);
    };
    int32_t next = begin;
    const std::vector<int32_t>& visit = hits->levelVisit;
    for (auto at = std::lower_bound(visit.begin(), visit.end(), begin); at != visit.end() && *at < end; ++at) {
      passed(next, *at);
      next = *at + 1;
      DataPH* page = dAM_GetPage(ctx->dam, (*hits->levelEntries)[size_t(*at)]);
      if (!page) continue;
      const auto records = hits->levelRecords.find(*at);
      draw(level, page, records == hits->levelRecords.end() ? nullptr : &records->second);
    }
    passed(next, end);
  };
  const auto walk = [&](auto&& keep) {
    if (hits)
      DDM_ForLevelPagesOf(ctx, root, ignore, true, keep, indexed);
    else
      DDM_ForLevelDataPagesOf(ctx, root, ignore, true, keep,
                              [&](int16_t level, DataPH* page) { draw(level, page, nullptr); });
  };
  walk([&](int16_t level) { return !isMarks(level); });
  if (!marks.empty()) {
    const int rop = sc->dc->SetROP2(plat::R2_COPYPEN);
    walk(isMarks);
    sc->dc->SetROP2(rop);
  }
  return 1;
}

// One page of the net walk.
// 'vias': only the via records at these offsets of a via page.
void SignalPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                NetGrpData* net, DataPH* page, int viaMode, bool lines, const std::vector<int32_t>* vias = nullptr) {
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
      if (vias)
        DDM_DrawSigViaRecords(ctx, owner, sc, ds, clip, page, *vias);
      else
        DDM_DrawSigViaPage(ctx, owner, sc, ds, clip, page);
      return;
    case 0xA50D0:
      if (lines) DDM_DrawSigTaperPage(ctx, owner, sc, ds, clip, net, data);
      return;
    default: return;
  }
}

// What a string or via page that draws nothing leaves in the draw state: its
// code, its net and, with lines shown, the string painter's reset, or with
// vias shown, the via modes and the passes' own marks.
void PassedPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                const DrawIndexHits::NetEntry& e, int viaMode, bool lines) {
  Code(ds, e.code);
  SetDrawField(ds, ds->currentNet, e.netNo);
  if (e.code == 0xA5030) {
    if (lines) ds->white = 0, ds->changed = 1;
  } else if (viaMode) {
    ViaModes(ctx, ds, viaMode);
    DDM_PassSigViaPage(ctx, owner, sc, ds, clip);
  }
}

int DrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits) {
  if (!ctx || !sc || !ds) return 1;
  const DspRect clip = DDM_ClipOf(sc);
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root) return 1;
  const int viaMode = WIN_GetViaDispMode(ctx);
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  if (!hits) {
    DDM_ForNetDataPages(ctx, root, [&](NetGrpData* net, DataPH* page) {
      SignalPage(ctx, owner, sc, ds, clip, net, page, viaMode, lines);
    });
    return 1;
  }
  // The pages the index names, in walk order; the string and via pages
  // between them draw nothing, and only the last of each kind in a run
  // leaves its mark on the state (the later one last).
  const std::vector<DrawIndexHits::NetEntry>& entries = *hits->netEntries;
  const auto passed = [&](int32_t from, int32_t to) {
    if (to <= from) return;
    int32_t string = (*hits->lastString)[size_t(to) - 1], via = (*hits->lastVia)[size_t(to) - 1];
    if (string < from) string = -1;
    if (via < from) via = -1;
    for (int32_t at : {std::min(string, via), std::max(string, via)})
      if (at >= 0) PassedPage(ctx, owner, sc, ds, clip, entries[size_t(at)], viaMode, lines);
  };
  int32_t next = 0;
  for (int32_t at : hits->netVisit) {
    passed(next, at);
    next = at + 1;
    const DrawIndexHits::NetEntry& e = entries[size_t(at)];
    DataPH* group = dAM_GetPage(ctx->dam, e.group);
    DataPH* page = dAM_GetPage(ctx->dam, e.page);
    const auto vias = hits->viaRecords.find(at);
    if (group && page)
      SignalPage(ctx, owner, sc, ds, clip, static_cast<NetGrpData*>(DAM_GetPageData(group)), page, viaMode, lines,
                 vias == hits->viaRecords.end() ? nullptr : &vias->second);
  }
  passed(next, int32_t(entries.size()));
  return 1;
}

}  // namespace
