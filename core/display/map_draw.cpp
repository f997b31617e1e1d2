// The overview map.
#include "core/display/map_draw.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/window_map_page.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/page_lists.h"
#include "core/base/heap/heap.h"
#include "core/base/records/next_data.h"
#include "core/display/draw_tools.h"
#include "core/display/draw_tools_internal.h"
#include "core/display/line_draw.h"
#include "core/display/pad_draw.h"
#include "core/display/page_draw.h"
#include "core/display/page_walk.h"
#include "core/display/plane_draw.h"
#include "core/display/redraw.h"
#include "core/display/via_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"

using namespace dsp_tools;

namespace {

// Paints the map in three passes under the database lock: placed symbols, then signal data, then
// level pages. Each pass walks its own root list, picks a drawing routine by the page's data code
// and hands everything on through one shared DrawState. DDM_MapLevelColor is both filter and
// colour source, so it has to run before the drawing it governs. DDM_SelectDrawingTool3 turns the
// state into pens and brushes, and rebuilds them only while the changed flag is set. The state's
// fields must therefore be filled before the tool is selected, and the tool selected before a line
// is drawn.
constexpr uint32_t kMapTables[] = {0x2030, 0x2040, 0x2070, 0x2080, 0x2090, 0x20A0, 0x20F0, 0x2100, 0x2300};
constexpr size_t kMapLevelsAt = offsetof(WindowMapPage, setting);
// Eight entries of two int16_t each, level first and colour number second, so 32 bytes are read
// from kMapLevelsAt on.
constexpr int kMapLevels = 8;
// Either bit drops a record that lies outside a symbol. Unlike the test in LineDispCheckPoint,
// this one makes no exception for records held by another designer.
constexpr uint32_t kGone = 0x80000000u | 0x40000000u;

// The page's key 1 names the level. When the lowest placement bit is set, the level table supplies
// the swapped level instead; without a table the key is used as it stands.
int16_t PartLevel(DDMContext* ctx, const DataPH* page, PlaceFlags place) {
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  DataPH* lt = (place & 1) ? DDM_Open_LevelTable(ctx) : nullptr;
  return lt ? TLV_GetSwapLevel(lt, level) : level;
}

// What one pass shares among its drawing methods. The pointers are borrowed, and the methods are
// const although they change the DrawState behind ds. The clip is fixed when the pass builds its
// Map.
struct Map {
  DDMContext* ctx;
  DDMContext* owner;
  DisplaySC* sc;
  DrawState* ds;
  DspRect clip;

  void Tool(const void* record = nullptr) const { DDM_SelectDrawingTool3(ctx, owner, sc, ds, record); }
  void Code(uint32_t code) const { SetDrawField(ds, ds->dataCode, code); }
  // Pen kind, mode, end shape and half width come from the state, so Tool has to run first. For
  // line codes it sets the half width to 0, which is why the width found in Lines serves the
  // visibility test alone.
  void Line(int kind, FmtXY a, FmtXY b, FmtXY c, int32_t r) const {
    DDM_DrawOneLine(ctx, sc, ds->geometricPen, kind, ds->displayMode, ds->lineEndShape, ds->halfWidth, a.x, a.y, b.x,
                    b.y, c.x, c.y, r);
  }

  void Lines(const DataPH* page, bool part, PlaceFlags place, int32_t ox, int32_t oy) const {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    int previous = -1;
    for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
      const QNFigRec& rec = recs[i];
      // Records of a symbol skip this test and depend on the status check inside
      // LineDispCheckPoint.
      if (!part && (rec.status & kGone)) continue;
      FmtXY s, e, c;
      int32_t r = 0, width = 0;
      if (!LineDispCheckPoint(ctx, &rec, place, ox, oy, clip, &s, &e, &c, &r, &width)) continue;
      // A change of kind makes the next Tool call rebuild the pen. For visible kinds 1, 1, 2 that
      // happens at the first and third record; records that were skipped leave previous alone.
      if (rec.kind != previous) ds->changed = 1;
      previous = rec.kind;
      Tool(&rec);
      Line(rec.kind, s, e, c, r);
    }
  }

  // No clip test is made here: each text that passes the status check goes to DDM_DrawFontString.
  void Texts(const DataPH* page, int16_t level, bool part, PlaceFlags place, int32_t ox, int32_t oy) const {
    SetDrawField(ds, ds->level, level);
    const auto* texts = static_cast<const TextRec*>(DAM_GetPageData(page));
    int32_t row = -1;
    int gap = 0;
    double scale = 1.0;
    for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(TextRec)); i < n; ++i) {
      const TextRec& t = texts[i];
      if (!part && (t.status & kGone)) continue;
      // Symbol texts look up gap and scale only when the text line row changes, while level texts
      // do so for each record.
      if (!part || t.textLineNo != row) {
        gap = TTL_GetFontGap(ctx, t.textLineNo);
        scale = TTL_GetWidthScale(ctx, t.textLineNo);
      }
      row = t.textLineNo;
      SetDrawField(ds, ds->tableRow, row);
      Tool(&t);
      uint16_t codes[kTextMaxCodes];
      // The buffer holds kTextMaxCodes codes, so a larger count is cut to fit. A negative count
      // becomes 0, as it would otherwise turn into a huge size in the copy.
      const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
      std::memcpy(codes, t.codes, sizeof(uint16_t) * static_cast<size_t>(count));
      DDM_DrawFontString(sc, codes, t.width, t.height, scale, count, t.x, t.y, t.flags, gap, place, ox, oy, ds, ctx);
    }
  }

  void SymPlane(const DataPH* page, int16_t level, const SymPlace* place, const SymbolRec* sym) const {
    // This comes on top of the map level check the caller has already made.
    if (!DDM_IsLevelDisp(ctx, level)) return;
    MinMaxRect e{};
    PZB_GetMinMaxPoint_Placed(&e, ctx, place, static_cast<const PzbRec*>(DAM_GetPageData(page)));
    // Edges that just touch the clip still count as inside. Here too y1 is the upper and y2 the
    // lower bound.
    if (!(e.maxx >= clip.x1 && e.maxy >= clip.y2 && clip.x2 >= e.minx && clip.y1 >= e.miny)) return;
    if (FigPageRecordCount(page, sizeof(PzbRec)) < 1) return;
    const PzbHead& head = static_cast<const PzbRec*>(DAM_GetPageData(page))->head;
    SetDrawField(ds, ds->highlight, sym ? (sym->head & 0x20000000) != 0 : (page->status & 0x2000) != 0);
    SetDrawField(ds, ds->tableRow, head.lineNo);
    SetDrawField(ds, ds->level, level);
    // Must be set before Tool, because PlaneBrushes reads it to choose the hatch direction.
    ds->planeAngle = head.hatchAngle;
    Tool();
    DDM_DrawPlaneOutline(ctx, owner, sc, ds, page, sym ? sym->placement : 0, sym ? sym->x : 0, sym ? sym->y : 0);
  }

  void Flashes(const DataPH* page, int16_t level) const {
    DataPH* at = DDM_Open_APSizeTable(ctx);
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
      TszTblRec* a = at && r[i].tableNo > 0 ? TSZ_Get_TszTblRec(at, r[i].tableNo) : nullptr;
      const FmtXY size = a ? TSZ_Get_OutWidthXY(a) : FmtXY{0, 0};
      // A missing table, a row number below 1 or an unknown row all end up as size 0 and stop
      // here. Past this line a is not null, which the shape lookup below relies on.
      if (size.x <= 0 && size.y <= 0) continue;
      SetDrawField(ds, ds->level, level);
      SetDrawField(ds, ds->halfWidth, size.x / 2);
      // A height of 0 or less takes the width: a size of 40 by 0 gives halves of 20 and 20.
      SetDrawField(ds, ds->halfHeight, (size.y > 0 ? size.y : size.x) / 2);
      Tool();
      DDM_DrawPadShape(ctx, sc, ds->displayMode, ds->thermalMode, TSZ_Get_ShpCode(a), r[i].p.pos.x, r[i].p.pos.y,
                       ds->halfWidth, ds->halfHeight);
    }
  }

  void Rats(const DataPH* page) const {
    auto* data = static_cast<uint8_t*>(DAM_GetPageData(page));
    // pageSize includes the page header. The comparison keeps the unsigned subtraction from
    // wrapping to a huge length when the page is shorter than that.
    const size_t bytes = page->pageSize > kDataPHBytes ? page->pageSize - kDataPHBytes : 0;
    if (bytes < static_cast<size_t>(kSigPageFirstRecord)) return;
    DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, INT32_MAX);
    while (uint8_t* rec = walk.Next()) {
      // A record shorter than a full Rats is passed over, since the copy below reads the whole
      // structure.
      if (DDM_DataLength(rec) < kRatsBytes) continue;
      ::Rats r;
      std::memcpy(&r, rec, sizeof r);
      // The colour call stands last on purpose: it changes the state, and is reached only for
      // records that are to be drawn.
      if ((r.status & (kSigStsDeleted | 0x2)) || !DDM_MapLevelColor(ctx, r.level, ds)) continue;
      SetDrawField(ds, ds->level, r.level);
      SetDrawField(ds, ds->currentNet, 0);
      Tool();
      Line(kFigKindLine, FmtXY{r.x1, r.y1}, FmtXY{r.x2, r.y2}, FmtXY{0, 0}, 0);
    }
  }

  // Each string once, in its own level's colour.
  void Strings(const NetGrpData* net, void* page) const {
    // Makes the first line drawn from this page rebuild its pen.
    ds->changed = 1;
    SetDrawField(ds, ds->currentNet, net->netNo);
    // The callback captures nothing, so the map and the net reach it through the user pointer. W
    // lives on the stack, so it is valid only until this method returns.
    struct W {
      const Map* m;
      const NetGrpData* net;
    } w{this, net};
    SIG_ForEachStringRecord(
        ctx, page,
        [](void* string, void* user) {
          auto& w = *static_cast<W*>(user);
          const Map& m = *w.m;
          const auto* s = static_cast<const SigStringData*>(string);
          if ((s->status & (kSigStsDeleted | 0x2)) || !DDM_MapLevelColor(m.ctx, s->level, m.ds)) return;
          SetDrawField(m.ds, m.ds->level, s->level);
          // The list belongs to this callback and is freed below, after its last record has been
          // drawn. Each entry is drawn as a straight line between its ends, without a look at its
          // kind.
          DDMLHead* list = DDM_SigStrToDDML_Taper(m.ctx, nullptr, w.net, string, 1);
          for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
            const QNFigRec& f = DDML_Records(list)[i].fig;
            m.Tool(&f);
            m.Line(kFigKindLine, FmtXY{f.u.ends.x1, f.u.ends.y1}, FmtXY{f.u.ends.x2, f.u.ends.y2}, FmtXY{0, 0}, 0);
          }
          if (list) MemFree(nullptr, list, "DDML");
        },
        &w);
  }
};

void PlaneBrushes(DisplaySC* sc, DrawState* ds) {
  const uint32_t colour = ds->colour;
  // The first brush takes the style held in the state, so it has to be made before that style is
  // switched to hatched for the second one.
  UseBrush(sc, ds, plat::CreateBrushIndirect(plat::LogBrush{ds->brushStyle, colour, ds->brushHatch}), true);
  ds->brushStyle = plat::BS_HATCHED;
  ds->brushColour = colour;
  // Exactly 900 gives vertical hatching; each other angle, 450 for instance, falls to horizontal.
  ds->brushHatch = ds->planeAngle == 900 ? plat::HS_VERTICAL : plat::HS_HORIZONTAL;
  ds->extraObject = plat::CreateBrushIndirect(BrushDesc(ds));
}

}  // namespace

int DDM_MapLevelColor(DDMContext* ctx, int16_t level, DrawState* ds) {
  const WindowMapPage* page = DDM_Open_WindowMap(ctx);
  // On a 0 result the state's colour keeps its former value, so callers must not go on to draw in
  // it.
  if (!page || !ds) return 0;
  const auto* base = reinterpret_cast<const char*>(page) + kMapLevelsAt;
  for (int k = 0; k < kMapLevels; ++k) {
    int16_t entry[2];
    std::memcpy(entry, base + 4 * k, sizeof entry);
    if (entry[0] != level) continue;
    // The high byte 0x01 marks a palette index rather than an RGB value: entry 12 becomes
    // 0x100000C. The cast to uint16_t keeps a negative entry from spreading its sign into that
    // byte.
    SetDrawField(ds, ds->colour, 0x1000000u + static_cast<uint16_t>(entry[1]));
    return 1;
  }
  return 0;
}

int DDM_SelectDrawingTool3(DDMContext*, DDMContext*, DisplaySC* sc, DrawState* ds, const void*) {
  if (!sc || !ds) return 1;
  const uint32_t code = ds->dataCode;
  const bool line = code == 0x24010 || code == 0x34020 || code == 0x54060 || code == 0x54070 || code == 0xA5020 ||
                    code == 0xA5030;
  const bool plane = code == 0x44030 || code == 0x54080;
  const bool flash = code == 0x840B0 || code == 0x840C0;
  // Codes of no map kind release the tools whether or not the changed flag is set.
  if (!line && !plane && !flash) {
    ReleaseAll(sc, ds);
    return 1;
  }
  // With nothing changed the selected pen and brush stay in use, which saves a rebuild for each
  // record.
  if (!ds->changed) return 1;
  ReleaseAll(sc, ds);
  const uint32_t colour = ds->colour;
  if (flash) {
    ds->displayMode = 2;
    // An elongated flash gets a pen as wide as its shorter side, as DDM_DrawPadShape draws it as a
    // thick line: halves 20 and 10 give a pen of 20. Equal halves need no such pen and get 0.
    const int32_t w = ds->halfWidth == ds->halfHeight ? 0 : 2 * std::min(ds->halfWidth, ds->halfHeight);
    UsePen(sc, ds, DSP_ExtCreatePen(sc, plat::PS_SOLID, w, plat::LogBrush{plat::BS_SOLID, colour, 0}, 0, nullptr));
    UseBrush(sc, ds, plat::CreateBrushIndirect(plat::LogBrush{ds->brushStyle, colour, ds->brushHatch}), true);
  } else {
    // Overwrites the display mode, so pages that need the via mode have to set it again before
    // they draw. The record's own width is dropped: half width and pen width are both 0.
    ds->displayMode = plane ? 1 : 3;
    ds->geometricPen = 1;
    ds->lineEndShape = 0;
    ds->halfWidth = 0;
    UsePen(sc, ds, DSP_CreatePen(sc, plat::PS_SOLID, 0, colour));
    if (plane) PlaneBrushes(sc, ds);
  }
  ds->changed = 0;
  return 1;
}

int DDM_MapDrawSymbols(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root || !sc || !ds) return 1;
  const Map m{ctx, owner, sc, ds, DDM_ClipOf(sc)};
  const int viaMode = WIN_GetViaDispMode(ctx);
  DDM_ForRootList(ctx, root, 1, [&](DataPH* header) {
    // Code and size are checked before the page data is read as a SymPlace.
    if (header->dataCode != kPageCodeSymPlace || header->pageSize < kDataPHBytes + sizeof(SymPlace)) return;
    const auto* place = static_cast<const SymPlace*>(DAM_GetPageData(header));
    if (DDM_DataLockCheck(ctx, nullptr, place)) return;
    DataPH* symPage = place->partRecordPage ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
    if (!symPage || symPage->dataCode != kPageCodeSymbol) return;
    const auto* sym = static_cast<const SymbolRec*>(DAM_GetPageData(symPage));
    if (sym->head & 0x40000000u) return;
    DDM_ForListedPages(ctx, place, kSymPlaceListOffset, place->count, [&](DataPH* page) {
      const uint32_t code = page->dataCode;
      m.Code(code);
      if (code == kPageCodeSymPinRec) {
        // Pins depend on the via display mode alone; the map level filter further down is not
        // applied to them here.
        if (!viaMode) return;
        ds->displayMode = viaMode;
        ds->thermalMode = WIN_GetThermalDispMode1(ctx);
        DDM_DrawPinPage(ctx, owner, sc, ds, m.clip, page, symPage, sym, sym->placement);
        return;
      }
      if (code != kPageCodeShapePlane && code != kPageCodeShapeLine && code != kPageCodeShapeText) return;
      // The filter has to see the level after the swap, so that a symbol with the lowest placement
      // bit set is coloured by the level it really lies on.
      const int16_t level = PartLevel(ctx, page, sym->placement);
      if (!DDM_MapLevelColor(ctx, level, ds)) return;
      SetDrawField(ds, ds->level, level);
      if (code == kPageCodeShapePlane) m.SymPlane(page, level, place, sym);
      if (code == kPageCodeShapeLine) m.Lines(page, true, sym->placement, sym->x, sym->y);
      if (code == kPageCodeShapeText) m.Texts(page, level, true, sym->placement, sym->x, sym->y);
    });
  });
  return 1;
}

int DDM_MapDrawSignalData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root || !sc || !ds) return 1;
  const Map m{ctx, owner, sc, ds, DDM_ClipOf(sc)};
  const int viaMode = WIN_GetViaDispMode(ctx);
  // Switches off strings only; rats are drawn whatever this mode is.
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  DDM_ForRootList(ctx, root, 2, [&](DataPH* header) {
    if (header->pageSize < kDataPHBytes + sizeof(NetGrpData)) return;
    auto* net = static_cast<NetGrpData*>(DAM_GetPageData(header));
    DDM_ForListedPages(ctx, net, kNetGrpListOffset, net->count, [&](DataPH* page) {
      const uint32_t code = page->dataCode;
      m.Code(code);
      if (code == 0xA5020) m.Rats(page);
      if (code == 0xA5030 && lines) m.Strings(net, DAM_GetPageData(page));
      if (code == 0xA5040 && viaMode) {
        SetDrawField(ds, ds->currentNet, net->netNo);
        // Set for each via page, because selecting a line tool for rats or strings in between
        // replaces the mode.
        ds->displayMode = viaMode;
        ds->thermalMode = WIN_GetThermalDispMode1(ctx);
        DDM_DrawSigViaPage(ctx, owner, sc, ds, m.clip, page);
      }
    });
  });
  return 1;
}

int DDM_MapDrawLevels(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root || !sc || !ds) return 1;
  const Map m{ctx, owner, sc, ds, DDM_ClipOf(sc)};
  const int viaMode = WIN_GetViaDispMode(ctx);
  DDM_ForRootList(ctx, root, 3, [&](DataPH* header) {
    if (header->pageSize < kDataPHBytes + sizeof(LevelPage)) return;
    const auto* lp = static_cast<const LevelPage*>(DAM_GetPageData(header));
    const int16_t level = lp->level;
    // Level 0 passes without a map entry, and the colour then stays as it was. Flash pages below
    // it still find a colour through their own key.
    if (level != 0 && !DDM_MapLevelColor(ctx, level, ds)) return;
    SetDrawField(ds, ds->level, level);
    DDM_ForListedPages(ctx, lp, sizeof(LevelPage), lp->count, [&](DataPH* page) {
      const uint32_t code = page->dataCode;
      m.Code(code);
      switch (code) {
        case 0x14000:
          if (!viaMode) return;
          ds->displayMode = viaMode;
          ds->thermalMode = WIN_GetThermalDispMode1(ctx);
          DDM_DrawFigViaPage(ctx, owner, sc, ds, m.clip, page);
          return;
        case 0x24010: m.Lines(page, false, 0, 0, 0); return;
        case 0x34020: m.Texts(page, level, false, 0, 0, 0); return;
        case 0x44030:
          if (!(page->status & kPlanePageDeleted))
            DDM_DrawPlanePage(ctx, owner, sc, ds, m.clip, level, page, nullptr, nullptr, 0, 0, 0);
          return;
        case 0x840B0:
        case 0x840C0: {
          // Flashes go by the level in the page's own key, which may differ from that of the list
          // they hang in.
          const auto own = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
          if (DDM_MapLevelColor(ctx, own, ds)) m.Flashes(page, own);
          return;
        }
        default: return;
      }
    });
  });
  return 1;
}

int DDM_MapDraw(DDMContext* ctx, DDMContext* owner, DisplaySC* sc) {
  if (!ctx || !sc) return 1;
  TablePageList* list = DDM_FindTablePageList(ctx);
  if (!list) return 1;
  // Checked before the lock is requested, so a missing table returns 0 without touching it.
  if (!DDM_TablesListed(ctx, list, kMapTables, std::size(kMapTables))) return 0;
  // The map may not wait for the editor: while the lock is busy it draws
  // nothing and is drawn again on its next paint.
  if (!DDM_TryEnterCriticalSection()) return kMapDrawBusy;
  // The destructor gives the lock back on each way out from here on.
  struct Leave {
    ~Leave() { DDM_LeaveCriticalSection(); }
  } leave;
  DrawState ds = NewDrawState();
  ds.level = -1;
  // The passes share ds, so each begins with whatever the one before left in it. That is why the
  // data code is set anew for each page.
  DDM_MapDrawSymbols(ctx, owner, sc, &ds);
  DDM_MapDrawSignalData(ctx, owner, sc, &ds);
  DDM_MapDrawLevels(ctx, owner, sc, &ds);
  // Has to follow the last pass: the pens and brushes still in use are released while ds is alive
  // to name them.
  ds.dataCode = 0;
  DDM_SelectDrawingTool3(ctx, owner, sc, &ds, nullptr);
  return 1;
}
