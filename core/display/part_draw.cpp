// Placed parts in the redraw and in the print loops.
#include "core/display/part_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/display/draw_index.h"
#include "core/display/draw_tools.h"
#include "core/display/hatch_display.h"
#include "core/display/print_passes.h"
#include "core/display/page_draw.h"
#include "core/display/page_walk.h"
#include "core/display/redraw.h"
#include "core/display/via_pages.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kPartInUse = 0x40000000u;
constexpr uint32_t kShowName = 0x4000000u;
constexpr double kNoCullZoom = 250.0;

// Made afresh for each part visited; the pointers lead into the store's pages and are not owned.
// sym is the data of symPage.
struct Part {
  const SymPlace* place;
  DataPH* symPage;
  const SymbolRec* sym;
  bool outside;  // culled: lies wholly outside the view
};

// Whether parts lying wholly outside the view are culled.
bool Culling(DDMContext* ctx) {
  // Without an environment table parts are culled. At a zoom of 250 or more nothing is, so every
  // part counts as inside.
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  return !env || ENV_GetZoom(env) < kNoCullZoom;
}

// The part of a page of the part list, with its culling verdict, to f when
// the walk draws it.
template <typename F>
void PartOfPage(DDMContext* ctx, DataPH* header, bool cull, const LtrbRect& clip, F&& f) {
  const SymPlace* place = nullptr;
  const DataPH* symPage = nullptr;
  if (!DDM_DrawnPart(ctx, header, &place, &symPage)) return;
  auto* page = const_cast<DataPH*>(symPage);
  LtrbRect box{};
  PDP_GetSymbolRect(&box, page);
  // A culled part is still handed on with outside set, not dropped: the redraw draws pins even for
  // such a part, so the decision is left to f.
  f(Part{place, page, static_cast<const SymbolRec*>(DAM_GetPageData(page)), cull && IsSeparateRect2(box, clip) != 0});
}

LtrbRect ClipBox(DisplaySC* sc) {
  const DspRect c = DDM_ClipOf(sc);
  return LtrbRect{c.x1, c.y1, c.x2, c.y2};
}

// Each live, not in-use part of the root's list 1 with its culling verdict.
template <typename F>
void ForEachPart(DDMContext* ctx, DisplaySC* sc, F&& f) {
  // The culling switch and the clip box are read once and hold for the whole walk.
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root) return;
  const bool cull = Culling(ctx);
  const LtrbRect clip = ClipBox(sc);
  DDM_ForRootList(ctx, root, 1, [&](DataPH* header) { PartOfPage(ctx, header, cull, clip, f); });
}

// The level of a part's data page: its key 1, swapped for a mirrored part.
int16_t PartLevel(DDMContext* ctx, const DataPH* page, PlaceFlags place) {
  // Bit 0 of the placement marks a mirrored part. Without a level table the level stays unswapped.
  // Callers must test visibility on this result, not on the page's own key.
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  if (!(place & 1)) return level;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  return lt ? TLV_GetSwapLevel(lt, level) : level;
}

// One pass over a part's data pages.
template <typename F>
void ForEachPage(DDMContext* ctx, const Part& p, F&& f) {
  DDM_ForListedPages(ctx, p.place, kSymPlaceListOffset, p.place->count, f);
}

// Bundles what the page routines need for one walk. The methods are const but write through ds, so
// the state one page leaves is what the next page starts from, and the order of the calls matters.
struct Loop {
  DDMContext* ctx;
  DDMContext* owner;
  DisplaySC* sc;
  DrawState* ds;
  DspRect clip;

  void Enter(uint32_t code, int16_t level) const {
    SetDrawField(ds, ds->dataCode, code);
    SetDrawField(ds, ds->level, level);
  }
  void Lines(const Part& p, DataPH* page, int16_t level) const {
    Enter(page->dataCode, level);
    DDM_DrawFigLinePage(ctx, owner, sc, ds, clip, level, page, p.symPage, p.sym, p.sym->placement, p.sym->x,
                        p.sym->y);
  }
  void Texts(const Part& p, DataPH* page, int16_t level) const {
    Enter(page->dataCode, level);
    DDM_DrawQNtext(ctx, owner, sc, ds, clip, level, page, p.symPage, p.sym, p.sym->placement, p.sym->x, p.sym->y);
  }
  void Planes(const Part& p, DataPH* page, int16_t level, bool paint) const {
    Enter(page->dataCode, level);
    (paint ? DDM_DrawPlanePage2 : DDM_DrawPlanePage)(ctx, owner, sc, ds, clip, level, page, p.symPage, p.sym,
                                                     p.sym->placement, p.sym->x, p.sym->y);
  }
  void PinModes(uint32_t code, int viaMode) const {
    SetDrawField(ds, ds->dataCode, code);
    ds->displayMode = viaMode;
    ds->thermalMode = WIN_GetThermalDispMode1(ctx);
  }
  // What the pins of a part wholly off the clip leave in the state.
  void PassedPins(int viaMode) const {
    // Goes through the same mode settings as Pins but draws no page, so that passing over culled
    // parts leaves the state as drawing their pins would have.
    PinModes(kPageCodeSymPinRec, viaMode);
    DDM_PassPinPage(ctx, owner, sc, ds, clip);
  }
  void Pins(const Part& p, DataPH* page, int viaMode, int pass) const {
    PinModes(page->dataCode, viaMode);
    // A negative pass is the redraw, which draws a pin page in one go; 0 and 1 are the separate
    // passes of the print loops.
    if (pass < 0)
      DDM_DrawPinPage(ctx, owner, sc, ds, clip, page, p.symPage, p.sym, p.sym->placement);
    else
      DDM_DrawPinPage2(ctx, owner, sc, ds, clip, page, p.symPage, p.sym, p.sym->placement, pass);
  }
  // The assign name while the switch or the part's own flag asks for it and
  // something of the part is on a shown level.
  void Name(const Part& p) const {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    // Nothing is drawn only when both the general switch and the part's own flag are off; either
    // one is enough.
    if (!(env && ENV_GetAssignDisp(env)) && !(p.place->flags & kShowName)) return;
    // symPage must be in the reference before the pin figure page is looked up from it, and the
    // level check then needs both.
    SymPartRef ref{nullptr, p.symPage, nullptr};
    ref.pinFigurePage = DDM_GetSymUsePinData(&ref);
    if (!Symbol_DispLevel_Check(ctx, &ref)) return;
    DDM_DrawAssignName(ctx, owner, sc, ds, p.sym);
  }
};

// A print loop over one page code: culled parts skipped, the rest drawn by f
// when 'want' allows the page's level.
template <typename W, typename F>
int PrintLoop(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, uint32_t code, W&& want, F&& f) {
  // The result is 1 in every case, also for null arguments, so it tells nothing about whether
  // something was drawn.
  if (!ctx || !sc || !ds) return 1;
  const Loop loop{ctx, owner, sc, ds, DDM_ClipOf(sc)};
  ForEachPart(ctx, sc, [&](const Part& p) {
    if (p.outside) return;
    ForEachPage(ctx, p, [&](DataPH* page) {
      if (page->dataCode != code) return;
      const int16_t level = PartLevel(ctx, page, p.sym->placement);
      if (want(level)) f(loop, p, page, level);
    });
    // Names belong to the text loop alone, so that printing lines, pins and planes in turn does
    // not repeat them. The name follows the part's text pages and is drawn even when the part has
    // none.
    if (code == kPageCodeShapeText) loop.Name(p);
  });
  return 1;
}

}  // namespace

void DDM_DrawAssignName(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const SymbolRec* sym,
                        bool paint) {
  if (!sc || !ds || !sym) return;
  uint16_t codes[kSymAssignBytes];
  // strnlen bounds the read, so a name that fills its field without a terminating zero is handled.
  // An empty name returns before the draw state is touched.
  const int count = Char2Short(codes, sym->assignName, static_cast<int>(strnlen(sym->assignName, kSymAssignBytes)));
  if (count <= 0) return;
  const FmtXY ext = FNT_CalcStrWidth(ctx, 0, codes, ENV_GetAssignNameHeight(ctx), count);
  ds->dataCode = 0xF0020;
  ds->changed = 1;
  (paint ? DDM_SelectPaintTool : DDM_SelectDrawingTool)(ctx, owner, sc, ds, nullptr);
  ds->halfWidth = 0;
  DDM_DrawFontString(sc, codes, ext.x, ext.y, 1.0, count, 0, 0, 0, 0, sym->placement, sym->x, sym->y, ds, ctx);
}

// Each page's code and size are checked before its data is read as a record. A locked part, a
// missing or wrong part record page, or one marked in use gives false, and the two outputs are
// written only on true.
bool DDM_DrawnPart(DDMContext* ctx, const DataPH* header, const SymPlace** place, const DataPH** symPage) {
  if (header->dataCode != kPageCodeSymPlace || header->pageSize < kDataPHBytes + sizeof(SymPlace)) return false;
  const auto* pl = static_cast<const SymPlace*>(DAM_GetPageData(header));
  if (DDM_DataLockCheck(ctx, nullptr, pl)) return false;
  DataPH* sp = pl->partRecordPage ? dAM_GetPage(ctx->dam, pl->partRecordPage) : nullptr;
  if (!sp || sp->dataCode != kPageCodeSymbol || sp->pageSize < kDataPHBytes + sizeof(SymbolRec)) return false;
  if (static_cast<const SymbolRec*>(DAM_GetPageData(sp))->head & kPartInUse) return false;
  *place = pl;
  *symPage = sp;
  return true;
}

int DDM_DrawSymbol(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return DDM_DrawSymbolOf(ctx, owner, sc, ds, nullptr);
}

// Outside ignore mode 2 a part's pins are drawn in a walk of their own, before its other pages and
// before the culling test, so a culled part still runs its pins. In ignore mode 2 the pins take
// their place in list order, and only for parts not culled.
int DDM_DrawSymbolOf(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DrawIndexHits* hits) {
  if (!ctx || !sc || !ds) return 1;
  const Loop loop{ctx, owner, sc, ds, DDM_ClipOf(sc)};
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  const int viaMode = WIN_GetViaDispMode(ctx);
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  const auto draw = [&](const Part& p) {
    const PlaceFlags place = p.sym->placement;
    if (!ignore && viaMode) {
      ForEachPage(ctx, p, [&](DataPH* page) {
        if (page->dataCode == kPageCodeSymPinRec) loop.Pins(p, page, viaMode, -1);
      });
    }
    if (p.outside) return;
    ForEachPage(ctx, p, [&](DataPH* page) {
      const uint32_t code = page->dataCode;
      if (code == kPageCodeSymPinRec) {
        if (ignore && viaMode) loop.Pins(p, page, viaMode, -1);
        return;
      }
      const int16_t level = PartLevel(ctx, page, place);
      const bool shown = DDM_IsLevelDisp(ctx, level) != 0;
      // Ignore mode 2 lets lines through on hidden levels, but texts and planes still need a shown
      // level.
      if (code == kPageCodeShapeLine && lines && (ignore || shown)) loop.Lines(p, page, level);
      if (code == kPageCodeShapeText && shown) loop.Texts(p, page, level);
      if (code == kPageCodeShapePlane && shown) loop.Planes(p, page, level, false);
    });
    loop.Name(p);
  };
  const bool cull = Culling(ctx);
  // The index can stand in for the full walk only while culling is on: without culling the parts
  // it leaves out would have to be drawn too.
  if (!hits || !cull) {
    ForEachPart(ctx, sc, draw);
    return 1;
  }
  // The parts the index names, in walk order. A part passed over lies
  // wholly off the view: culled, it would only have drawn its pins, none of
  // them in view, and a run of them leaves the state as one does.
  const LtrbRect clip = ClipBox(sc);
  // A running count of pins by part position. It is also read at index parts->size(), so it needs
  // one entry more than there are parts. With counts 0, 2, 2, 5, passing over parts 0 and 1
  // compares 2 with 0 and touches the state once, while passing over part 1 alone compares 2 with
  // 2 and does nothing.
  const std::vector<int32_t>& pins = *hits->pinsBefore;
  const auto passed = [&](int32_t from, int32_t to) {
    if (!ignore && viaMode && pins[size_t(to)] > pins[size_t(from)]) loop.PassedPins(viaMode);
  };
  int32_t next = 0;
  // next is the first position not yet dealt with. The visits must be in ascending order, or
  // passed would be asked about a range running backwards. The gap before a part is settled first,
  // so the part finds the state the full walk would have given it.
  for (int32_t at : hits->partVisit) {
    passed(next, at);
    next = at + 1;
    if (DataPH* header = dAM_GetPage(ctx->dam, (*hits->parts)[size_t(at)]))
      PartOfPage(ctx, header, cull, clip, draw);
  }
  // The run after the last visited part, or the whole list when the index names none.
  passed(next, int32_t(hits->parts->size()));
  return 1;
}

int DDM_PrintSymLine(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  const bool lines = WIN_GetLineDispMode(ctx) != 0;
  // In ignore mode 2 the lines of hidden levels are printed too, as in the redraw. A line display
  // mode of 0 stops them in either case.
  return PrintLoop(
      ctx, owner, sc, ds, kPageCodeShapeLine,
      [&](int16_t level) { return lines && (ignore || DDM_IsLevelDisp(ctx, level)); },
      [](const Loop& l, const Part& p, DataPH* page, int16_t level) { l.Lines(p, page, level); });
}

int DDM_PrintSymText(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return PrintLoop(
      ctx, owner, sc, ds, kPageCodeShapeText, [&](int16_t level) { return DDM_IsLevelDisp(ctx, level) != 0; },
      [](const Loop& l, const Part& p, DataPH* page, int16_t level) { l.Texts(p, page, level); });
}

int DDM_PrintSymPin(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int pass) {
  const int viaMode = WIN_GetViaDispMode(ctx);
  // Any nonzero pass counts as 1, as a negative one would select the redraw's routine in Pins.
  // Unlike the redraw, culled parts get no pins here.
  return PrintLoop(
      ctx, owner, sc, ds, kPageCodeSymPinRec, [&](int16_t) { return viaMode != 0; },
      [&](const Loop& l, const Part& p, DataPH* page, int16_t) { l.Pins(p, page, viaMode, pass ? 1 : 0); });
}

int DDM_PrintSymPlaneFill(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return PrintLoop(
      ctx, owner, sc, ds, kPageCodeShapePlane, [&](int16_t level) { return DDM_IsLevelDisp(ctx, level) != 0; },
      [](const Loop& l, const Part& p, DataPH* page, int16_t level) { l.Planes(p, page, level, false); });
}

int DDM_PrintSymPlanePaint(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return PrintLoop(
      ctx, owner, sc, ds, kPageCodeShapePlane, [&](int16_t level) { return DDM_IsLevelDisp(ctx, level) != 0; },
      [](const Loop& l, const Part& p, DataPH* page, int16_t level) { l.Planes(p, page, level, true); });
}

int DDM_PrintSymPlaneOffset(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!ctx || !sc || !ds) return 1;
  const DspRect clip = DDM_ClipOf(sc);
  // Collected over all parts and reported once after the walk, not part by part.
  int32_t warning = 0;
  ForEachPart(ctx, sc, [&](const Part& p) {
    if (p.outside) return;
    // One record holds every plane of the part on a level: each level once.
    std::vector<int16_t> done;
    ForEachPage(ctx, p, [&](DataPH* page) {
      if (page->dataCode != kPageCodeShapePlane) return;
      const int16_t level = PartLevel(ctx, page, p.sym->placement);
      // Levels are compared after the mirror swap, and done starts empty for each part. Plane
      // pages on shown levels 3, 3 and 5 make two records, and another part on level 3 makes its
      // own. Hidden levels are passed over without being noted.
      if (!DDM_IsLevelDisp(ctx, level) || std::find(done.begin(), done.end(), level) != done.end()) return;
      done.push_back(level);
      // The record is made from the whole part and the level, not from the page at hand, which
      // served only to find the level.
      DDM_PrintPlaneThroughRecord(ctx, owner, sc, ds, [&](HatchiDispRec* rec) {
        return DDM_HatchiDisp_MakeHatchiLine(ctx, owner, HatchDispParam{level, 1, 1}, rec, &warning, clip, p.place,
                                             p.symPage);
      });
    });
  });
  DDM_ReportZeroWidthPlanes(warning);
  return 1;
}
