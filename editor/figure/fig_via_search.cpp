// Figure via hit tests, searches and box selections.
//
// NOTES ON THE DESIGN
// (1) The position is the environment's figure-via cursor {page number,
//     index}; the level searches' first-hit marks are {page serial, index}.
//     A cursor whose page is gone is no position.
// (2) The tables are taken once per call (Tables); the public hit tests take
//     the process-wide ones.
// (3) The box selections and the catch list are collection walks of one
//     level search; the catch list grows by one entry per hit and, when it
//     cannot, ends the walk with what it holds.
#include "editor/figure/fig_via_search.h"

#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_fig_via_box.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "platform/msgbox.h"

namespace {

// Decides whether a via's pads or drill hole meet a point or a box, and runs those tests over the
// via pages. A search builds a filter and hands Walk a hit test; Walk checks status and number
// before geometry and leaves the cursor on the record it stopped at. Each level search has its own
// first-hit mark, so a caller passing first 1 and then 0 gets null after one full round. The
// cursor, however, is shared: another via search made between two steps of a collection moves its
// place.
constexpr int32_t kViaLayerRows = 128;
constexpr int32_t kShapeAny = 7;  // codes above hit every point

// Without a context the process-wide tables are used. vias has to stay declared ahead of layers,
// because members are initialized in declaration order and layers is read out of vias. With either
// of them null the helpers below answer no row, no level or no hole layer.
struct Tables {
  DDMContext* ctx;
  void* vias;
  ViaLayerRec* layers;
  DataPH* apertures;
  DataPH* levels;
  explicit Tables(DDMContext* c)
      : ctx(c),
        vias(c ? DDM_Open_ViaTable(c) : TVT_Get_TvtClass()),
        layers(vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr),
        apertures(c ? DDM_Open_APSizeTable(c) : TSZ_Get_TszClass()),
        levels(c ? DDM_Open_LevelTable(c) : TLV_Get_TlvClass()) {}
  const QNViaTblRec* Row(const QNFigRec& v) const { return vias ? TVT_Get_QNViaTblRec(vias, v.tableNo) : nullptr; }
  // fn(level) for the display slots whose level is at least 1, until it holds.
  template <typename Fn>
  bool OnDisplayLevels(Fn fn) const {
    for (int32_t slot = 0; vias && slot < kViaDispSlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
      // A slot without a level is passed over, and the slots after it still count.
      if (level >= 1 && fn(level)) return true;
    }
    return false;
  }
  bool HoleLayer(int32_t row) const {
    const ViaLayerRec* r = layers ? TVT_GetViaLayerRec(layers, row) : nullptr;
    return r && r->holeDispFlag > 0;
  }
  bool AnyHoleLayer() const {
    for (int32_t i = 0; i < kViaLayerRows; ++i)
      if (HoleLayer(i)) return true;
    return false;
  }
};

// A pad or hole: its size (h below 1 taken as w) and shape.
struct Shape {
  int32_t w = 0, h = 0, code = 0;
};

// Goes from the via's row to its aperture number on the level, then to that aperture's size: an
// aperture of 40 by 0 gives w 40, h 40. *s may be filled even when the answer is false, so it is
// read only after true.
bool PadOn(const Tables& t, int16_t level, const QNFigRec& v, Shape* s) {
  const QNViaTblRec* row = t.Row(v);
  if (!row || !t.layers || !t.apertures) return false;
  const int32_t apt = TVT_Get_AptNo_OnLevels(t.levels, row, level);
  const TszTblRec* a = apt >= 1 ? TSZ_Get_TszTblRec(t.apertures, apt) : nullptr;
  if (!a) return false;
  const FmtXY size = TSZ_Get_OutWidthXY(a);
  *s = {size.x, size.y >= 1 ? size.y : size.x, TSZ_Get_ShpCode(a)};
  return s->w >= 1;
}

bool Hole(const Tables& t, const QNFigRec& v, Shape* s) {
  FmtXY size{};
  int32_t shape = 0;
  // PdvDrillSize refuses deleted and selected vias, so those bits are masked out here. A hit test
  // on a single via thus still sees the hole of a selected one; leaving such vias out of a search
  // is the work of Admitted.
  if (!PdvDrillSize(t.ctx, v.tableNo, v.status & ~(kFigDeleted | kMarkSelected), &size, &shape)) return false;
  *s = {size.x, size.y, shape};
  return s->w >= 1;
}

// Even codes are circles of diameter w, odd ones rectangles of w by h. Halves are whole-number
// divisions and the edge counts as inside: with w 5 a point 2 units from the centre hits and one 3
// units away does not.
bool PointIn(const Shape& s, FmtXY c, FmtXY p) {
  if (s.code > kShapeAny) return true;
  // Widened to 64 bits before subtracting, as two far-apart 32-bit coordinates can differ by more
  // than 32 bits hold.
  const int64_t dx = std::llabs(int64_t{p.x} - c.x), dy = std::llabs(int64_t{p.y} - c.y);
  if (s.code % 2 == 0)
    return dx <= s.w / 2 && dy <= s.w / 2 && Distance_Pnt_to_Pnt(c.x, c.y, p.x, p.y) <= s.w / 2;
  return dx <= s.w / 2 && dy <= s.h / 2;
}

FmtXY Centre(const QNFigRec& v) { return {v.p.pos.x, v.p.pos.y}; }

// In the order min x, max y, max x, min y: a 6 by 4 shape at (10, 20) gives {7, 22, 13, 18}.
// Circles are taken by this rectangle too, so a box that touches only its corner counts as a hit.
LtrbRect RectOf(const Shape& s, FmtXY c) { return {c.x - s.w / 2, c.y + s.h / 2, c.x + s.w / 2, c.y - s.h / 2}; }

bool PadHit(const Tables& t, int16_t level, FmtXY p, const QNFigRec& v) {
  auto on = [&](int16_t l) {
    Shape s;
    return PadOn(t, l, v, &s) && PointIn(s, Centre(v), p);
  };
  return level == 0 ? t.OnDisplayLevels(on) : on(level);
}

bool HoleHit(const Tables& t, FmtXY p, const QNFigRec& v) {
  Shape s;
  return Hole(t, v, &s) && PointIn(s, Centre(v), p);
}

bool HoleBoxHit(const Tables& t, const QNFigRec& v, const LtrbRect& box) {
  Shape s;
  return Hole(t, v, &s) && !IsSeparateRect(RectOf(s, Centre(v)), box);
}

// Reads c[0] unasked, so n must be at least 1; PadBoxHit checks that first. The corners may come
// in any order.
LtrbRect BoxOf(int32_t n, const FmtXY* c) {
  MinMaxRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (int32_t i = 1; i < n; ++i) AreaMinMaxPointMarge(&r, c[i].x, c[i].y, c[i].x, c[i].y);
  return {r.minx, r.maxy, r.maxx, r.miny};
}

bool PadBoxHit(const Tables& t, int16_t level, int32_t n, const FmtXY* corners, const QNFigRec& v) {
  if (n < 1 || !corners) return false;
  const LtrbRect box = BoxOf(n, corners);
  auto on = [&](int16_t l) {
    Shape s;
    return PadOn(t, l, v, &s) && !IsSeparateRect(RectOf(s, Centre(v)), box);
  };
  if (level != 0) return on(level);
  if (t.OnDisplayLevels(on)) return true;
  // Reached with level 0 only, after no display pad met the box. One hole layer shown in any row
  // is enough to let the hole count.
  return t.AnyHoleLayer() && HoleBoxHit(t, v, box);
}

// ---- The walk ----------------------------------------------------------------

enum MarkNo { kMarkLevel, kMarkUnlocked, kMarkByNo, kMarks };
// One mark for each kind of level search, so starting one kind does not wipe the end point of
// another.
by_flag::Found g_marks[kMarks];

struct Filter {
  bool skipLocked = false;
  bool skipHighlighted = false;
  int defined = 0;
  int32_t number = 0;  // below 1: none
};

bool Admitted(const Tables& t, const Filter& f, const QNFigRec& v) {
  if (v.status & (kFigDeleted | kMarkSelected)) return false;
  if (f.skipLocked && (v.status & kViaLocked)) return false;
  if (f.skipHighlighted && (v.status & kMarkHighlighted)) return false;
  // A number below 1 lets every via through that passed the status checks. Otherwise it is
  // compared with the via's own number or, with defined set, with the number in its table row; a
  // via without a row then fails.
  if (f.number < 1) return true;
  if (!f.defined) return v.tableNo == f.number;
  const QNViaTblRec* row = t.Row(v);
  return row && TVT_Get_DefViaNo(row) == f.number;
}

DataPH* PageOf(const EnvSearchCursor& c) {
  if (IsPagenoEmpty(c.page) || (c.page & kDamCodeMask) != kDamFigVias) return nullptr;
  const uint32_t serial = DAM_GetSerial(c.page);
  // Checked before the cast below, which would otherwise cut a large serial down to the number of
  // some other page.
  if (serial > static_cast<uint32_t>(kDamKindMaxSerial)) return nullptr;
  return dam_GetDataInPage(kKindFigVias, static_cast<int16_t>(serial));
}

// The environment's cursor; a design without an environment table keeps its
// position here.
EnvSearchCursor g_spareCursor;
// A null context means the session's environment, so such searches share its position.
EnvSearchCursor* Cursor(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx ? ctx : DDM_SessionContext());
  EnvSearchCursor* cur = env ? ENV_GetPdvSearchPointer(env) : nullptr;
  return cur ? cur : &g_spareCursor;
}

// The next via after the cursor that passes the filter and hit(via); null
// when the walk meets *mark or runs off the last page (the cursor cleared).
template <typename Hit>
QNFigRec* Walk(const Tables& t, int first, by_flag::Found* mark, const Filter& f, DataPH** outPage, Hit hit) {
  if (first && mark) *mark = {};
  EnvSearchCursor* cur = Cursor(t.ctx);
  DataPH* page = cur ? PageOf(*cur) : nullptr;
  // Starts one past the last record looked at, which is what makes repeated picks step through
  // stacked vias.
  int32_t index = page ? cur->index + 1 : 0;
  // A walk from the first record has seen them all: a second pass would
  // find nothing new.
  const int passes = page ? 2 : 1;
  if (!page) page = dam_NextPage(nullptr, kKindFigVias, 0, 0);
  for (int pass = 0; pass < passes; ++pass) {
    // The second pass starts again at the first record and also goes over the part behind the
    // cursor. With vias 0, 1, 2 all hit and the cursor on 1, a collection returns 2 and marks it,
    // then wraps to 0 and 1, and ends with null on meeting 2.
    if (pass == 1) {
      if (cur) *cur = EnvSearchCursor{};
      page = dam_NextPage(nullptr, kKindFigVias, 0, 0), index = 0;
    }
    for (; page; page = dam_NextPage(page, kKindFigVias, 0, 0), index = 0) {
      const int16_t serial = dam_GetPageNo(page);
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = index < 0 ? 0 : index, n = dam_Get_cnt_of_DataPH(page); i < n; ++i) {
        // Moved before any test, so the next call goes on after this record whether it was a hit
        // or the end of the round.
        if (cur) *cur = EnvSearchCursor{page->pageNo, i};
        // Compared ahead of the filter: the caller may have set a status bit on the first hit that
        // the filter now rejects, and the round must still end there.
        if (mark && mark->serial == serial && mark->index == i) return nullptr;
        QNFigRec& v = recs[i];
        if (!Admitted(t, f, v) || !hit(v)) continue;
        if (outPage) *outPage = page;
        if (first && mark) *mark = {serial, i};
        return &v;
      }
    }
  }
  if (cur) *cur = EnvSearchCursor{};
  return nullptr;
}

// Common body of the three level searches, which differ in mark and filter only. For a box test
// geometry must point to four corners.
QNFigRec* LevelSearch(DDMContext* ctx, MarkNo m, const Filter& f, int first, int16_t level, int test,
                      const FmtXY* geometry, DataPH** outPage) {
  const Tables t(ctx);
  const int32_t holeRow = t.levels ? TLV_GetViaLayerIdx(t.levels, level) : -1;
  // A point search on one level counts the drill hole as well when that level's via layer shows
  // holes.
  const bool holeLevel = holeRow >= 0 && t.HoleLayer(holeRow);
  return Walk(t, first, &g_marks[m], f, outPage, [&](const QNFigRec& v) {
    // Without geometry a point or box test finds nothing, while the other test kinds take each via
    // the filter admits.
    if (!geometry) return test != kPdlTestPoint && test != kPdlTestBox;
    if (test == kPdlTestPoint) return PadHit(t, level, *geometry, v) || (holeLevel && HoleHit(t, *geometry, v));
    if (test == kPdlTestBox) return PadBoxHit(t, level, 4, geometry, v);
    return true;
  });
}

// Passes no mark, so this is no collection: each call gives the next hit after the cursor and
// comes round to the same via again if it is the only one there. Only whether a hole layer exists
// matters, not which row it is.
QNFigRec* AllLevels(DDMContext* ctx, bool skipLocked, FmtXY p, DataPH** outPage) {
  const Tables t(ctx);
  int32_t holeRow = -1;
  for (int32_t i = 0; i < kViaLayerRows && holeRow < 0; ++i)
    if (t.HoleLayer(i)) holeRow = i;
  const Filter f{skipLocked, true, 0, 0};
  return Walk(t, 1, nullptr, f, outPage,
              [&](const QNFigRec& v) { return PadHit(t, 0, p, v) || (holeRow >= 0 && HoleHit(t, p, v)); });
}

// Calls search with 1 for the first hit and 0 for the rest until it gives null. told, when given,
// hears of each via after its status already carries the mark.
template <typename Search>
int32_t MarkBox(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark,
                Search search, FigViaBoxKind* told) {
  FmtXY corners[4];
  OppositeAnglePnt2BoxPnt(x1, y1, x2, y2, corners);
  // Done before the search: if mark is kMarkHighlighted, vias still carrying it from an earlier
  // selection would be skipped as highlighted.
  if (clear) PdvClearStatus(mark);
  int32_t count = 0;
  for (QNFigRec* v = search(1, corners); v; v = search(0, corners)) {
    v->status |= mark;
    ++count;
    if (told) told->Marked(*v);
  }
  return count;
}

}  // namespace

int PdvPadHit(int16_t level, FmtXY point, const QNFigRec* via) {
  return via && PadHit(Tables(nullptr), level, point, *via) ? 1 : 0;
}

int PdvHitTest(DDMContext* ctx, int16_t, FmtXY point, const QNFigRec* via) {
  return via && HoleHit(Tables(ctx), point, *via) ? 1 : 0;
}

int PdvPadHitBox(DDMContext* ctx, int16_t level, int32_t count, const FmtXY* corners, const QNFigRec* via) {
  return via && PadBoxHit(Tables(ctx), level, count, corners, *via) ? 1 : 0;
}

int PdvHitBox(DDMContext* ctx, const QNFigRec* via, const LtrbRect& box) {
  return via && HoleBoxHit(Tables(ctx), *via, box) ? 1 : 0;
}

// Follows the via row to its drill number and that to the hole record. The hole lookup needs a
// context, so a null ctx gives 0. On 0 neither output is written.
int PdvDrillSize(DDMContext* ctx, int32_t viaNo, uint32_t status, FmtXY* size, int32_t* shape) {
  if (status & (kFigDeleted | kMarkSelected)) return 0;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : TVT_Get_TvtClass();
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  const HoleTblRec* hole = drill >= 1 && ctx ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
  if (!hole) return 0;
  FmtXY s = THL_GetHoleSize(ctx, hole);
  if (s.y < 1) s.y = s.x;
  // Refuses only when both sides are empty: 0 by 5 still gives 1 here, but Hole turns it down
  // because it wants a width of at least 1.
  if (s.x <= 0 && s.y <= 0) return 0;
  if (size) *size = s;
  // The shape is the four bits from bit 8 up: a type of 0x0512 gives 5.
  if (shape) *shape = static_cast<int32_t>((THL_GetHoleType(ctx, hole) >> 8) & 0xF);
  return 1;
}

QNFigRec* PdvSearchLevel(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test,
                         const FmtXY* geometry, DataPH** outPage) {
  return LevelSearch(ctx, kMarkLevel, Filter{false, skipHighlighted != 0, 0, 0}, first, level, test, geometry, outPage);
}

QNFigRec* PdvSearchLevelUnlocked(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test,
                                 const FmtXY* geometry, DataPH** outPage) {
  return LevelSearch(ctx, kMarkUnlocked, Filter{true, skipHighlighted != 0, 0, 0}, first, level, test, geometry,
                     outPage);
}

QNFigRec* PdvSearchLevelByNo(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test, int defined,
                             int32_t number, const FmtXY* geometry, DataPH** outPage) {
  return LevelSearch(ctx, kMarkByNo, Filter{false, skipHighlighted != 0, defined, number}, first, level, test,
                     geometry, outPage);
}

QNFigRec* PdvSearchAllLevels(DDMContext* ctx, FmtXY point, DataPH** outPage) {
  return AllLevels(ctx, true, point, outPage);
}
QNFigRec* PdvSearchAllLevels2(DDMContext* ctx, FmtXY point, DataPH** outPage) {
  return AllLevels(ctx, false, point, outPage);
}
QNFigRec* PdvSearchAllLevels3(DDMContext* ctx, FmtXY point, DataPH** outPage) {
  return AllLevels(ctx, false, point, outPage);
}
QNFigRec* PdvSearchAllLevels4(DDMContext* ctx, FmtXY point, DataPH** outPage) {
  return AllLevels(ctx, true, point, outPage);
}

// A level other than 0 must be in the via layer table. Starts a new round of PdvSearchLevel, so a
// collection running on that search loses its end mark. *outPage is written only on success.
QNFigRec* PdvPickMovable(DDMContext* ctx, int16_t level, FmtXY point, DataPH** outPage) {
  if (level != 0) {
    const Tables t(ctx);
    if (!t.layers || TVT_ViaLayerTbl_LevelCheck(t.layers, level) < 0) return nullptr;
  }
  DataPH* page = nullptr;
  QNFigRec* v = PdvSearchLevel(ctx, 1, level, 1, kPdlTestPoint, &point, &page);
  if (!v) return nullptr;
  // The cursor already stands on the locked via, so the next pick at this point goes on to a via
  // stacked with it.
  if (v->status & kViaLocked) {
    plat::MessageBox(VPT_DefaultWindow(), "ロックされたＶＩＡは移動できません", "VIA 編集", plat::MB_OK);
    return nullptr;
  }
  if (outPage) *outPage = page;
  return v;
}

// Leaves the environment's own cursor alone; only the spare one is cleared with the marks.
void PdvSearchResetMarks() {
  for (by_flag::Found& m : g_marks) m = {};
  g_spareCursor = {};
}

int32_t PdvSelectBox(DDMContext* ctx, int clear, int32_t, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint32_t mark) {
  return MarkBox(clear, x1, y1, x2, y2, mark, [&](int first, const FmtXY* c) {
    return PdvSearchLevelUnlocked(ctx, first, 0, 1, kPdlTestBox, c, nullptr);
  }, nullptr);
}

int32_t PdvSelectBox2(DDMContext* ctx, int clear, int32_t, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint32_t mark) {
  return MarkBox(clear, x1, y1, x2, y2, mark, [&](int first, const FmtXY* c) {
    return PdvSearchLevel(ctx, first, 0, 1, kPdlTestBox, c, nullptr);
  }, nullptr);
}

// The number filter is that of PdvSearchLevelByNo, and the batch's FigViaBoxKind is told of each
// via marked.
int32_t PdvSelectBoxTzm(DDMContext* ctx, EditBatch& batch, int clear, int32_t, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, uint32_t mark, int defined, int32_t number) {
  return MarkBox(clear, x1, y1, x2, y2, mark, [&](int first, const FmtXY* c) {
    return PdvSearchLevelByNo(ctx, first, 0, 1, kPdlTestBox, defined, number, c, nullptr);
  }, &batch.Kind<FigViaBoxKind>());
}

PdvCatchList* PdvCatchToList(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The corners run round the box, and the two points may be given in either order.
  const FmtXY box[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  DataPH* page = nullptr;
  int first = 1;
  return PdlCatchCollect("PdvCatchToList", [&](by_flag::Found* f) {
    // first is captured by reference, so only the first call opens the round. The order found
    // starts after the cursor, not at the first page.
    QNFigRec* v = PdvSearchLevel(ctx, first, 0, 1, kPdlTestBox, box, &page);
    first = 0;
    if (!v) return false;
    *f = by_flag::FoundAt<FigViaKind>(page, v);
    return true;
  });
}

QNFigRec* PdvCatchListRecord(const PdvCatchList* list, int32_t i) {
  if (!list || i < 0 || i >= list->count) return nullptr;
  return by_flag::RecordAt<FigViaKind>(list->entries[i]);
}
