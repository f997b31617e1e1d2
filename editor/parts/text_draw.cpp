// Texts drawn while they are edited, and the pending texts of the running
// command as the view's repaint sees them.
//
// The current pending list belongs to the command thread, which replaces it
// at every append, undo and commit; the view repaints its work data on the UI
// thread. Both meet under g_pending.lock: the writers switch the pointer and
// change the block inside it, the repaint copies one text at a time inside
// it. Nothing is drawn while the lock is held (drawing takes the view's
// surface lock, which the UI thread may hold while it waits here).
#include "editor/parts/text_draw.h"

#include <algorithm>
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/figure/fig_paint_scope.h"
#include "editor/parts/text_pick_list.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"

namespace {

constexpr const char* kDispCaption = "PztDispDataCreate";
constexpr const char* kRubberCaption = "PztMakeRubber";

struct Pending {
  std::mutex lock;
  ElemPickList* list = nullptr;
  int32_t index = 0;  // the display cursor
  bool ended = true;  // Next after the end stays at the end until First
} g_pending;

int16_t LevelOf(const DataPH* page) { return page ? static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)) : 0; }

int32_t LineColour(DDMContext* ctx, int32_t row, int16_t level) {
  void* tt = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  return tt ? TTL_Get_TLtblDsts_color(ctx, tt, row, level) & 0xFFFF : 0;
}

// A design context on the work file for the callers that pass none.
struct WorkContext {
  explicit WorkContext(DDMContext* given)
      : own(given ? nullptr : (ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr)), ctx(given ? given : own) {}
  ~WorkContext() {
    if (own) DDM_Close(own);
  }
  WorkContext(const WorkContext&) = delete;
  WorkContext& operator=(const WorkContext&) = delete;
  DDMContext* own;
  DDMContext* ctx;
};

// From the display cursor on, the first shown pending text as a record.
DspDat* NextShown(DDMContext* ctx) {
  std::lock_guard<std::mutex> hold(g_pending.lock);
  const ElemPickList* list = g_pending.list;
  if (!list || g_pending.ended) return nullptr;
  for (; g_pending.index < list->count; ++g_pending.index) {
    const ElemPickEntry& e = list->entries[g_pending.index];
    const TextRec* t = PdtEntryRecord(e);
    if (!t || (t->status & (kTextDeleted | kTextInUse)) || PdtLevelHidden(ctx, PdtEntryLevel(e))) continue;
    return PdtDispDataCreate(ctx, e.part, t, 0);
  }
  g_pending.ended = true;
  return nullptr;
}

RubberList* NewRubber() {
  auto* r = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(0), kRubberCaption));
  if (r) r->colour = RUBBER_COLOUR_WHITE;
  return r;
}

// Appends the strokes of one text, relative to the pen origin (ox, oy).
RubberList* AddStrokes(DDMContext* ctx, RubberList* r, const TextRec& t, int32_t ox, int32_t oy) {
  const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
  return FNT_TextRubber(r, t.codes, t.width, t.height, TTL_GetWidthScale(ctx, t.textLineNo), count, ox, oy, t.flags,
                        TTL_GetFontGap(ctx, t.textLineNo), 0, 0, 0);
}

RubberList* Finish(RubberList* r) {
  if (r && r->stepCount == 0) {
    RubberListFree(nullptr, r, kRubberCaption);
    return nullptr;
  }
  return r;
}

}  // namespace

bool PdtLevelHidden(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden) != 0;
}

DspDat* PdtDispDataCreate(DDMContext* ctx, const DataPH* page, const TextRec* text, int highlight) {
  if (!text) return nullptr;
  auto* d = static_cast<DspDat*>(MemAlloc(nullptr, sizeof(DspDat), kDispCaption));
  if (!d) return nullptr;
  const int32_t count = std::clamp<int32_t>(text->count, 0, kTextMaxCodes);
  auto* codes = static_cast<uint16_t*>(MemAlloc(nullptr, sizeof(uint16_t) * size_t(std::max(count, 1)), kDispCaption));
  if (!codes) {
    MemFree(nullptr, d, kDispCaption);
    return nullptr;
  }
  std::memcpy(codes, text->codes, sizeof(uint16_t) * size_t(count));
  void* tt = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  d->textLineRow = text->textLineNo;
  d->colour = uint32_t(highlight ? kPdtColourHighlight : LineColour(ctx, text->textLineNo, LevelOf(page)));
  d->x = text->x, d->y = text->y;
  d->strokeWidth = tt ? TTL_Get_TextLinWidth(ctx, tt, text->textLineNo) : 0;
  d->height = text->height;
  d->direction = text->flags;
  for (int i = 0; i < 4; ++i) d->corner[i] = {text->corner[i].x, text->corner[i].y};
  d->count = count;
  d->codes = codes;
  return d;
}

void PdtDispDataFree(DspDat* rec) {
  if (!rec) return;
  MemFree(nullptr, const_cast<uint16_t*>(rec->codes), kDispCaption);
  MemFree(nullptr, rec, kDispCaption);
}

void PdtDraw(const DataPH* page, const TextRec* text, int mode) {
  if (!page || !text) return;
  const int16_t level = LevelOf(page);
  FigPaintScope scope;
  if (!scope.Ready() || PdtLevelHidden(scope.Ctx(), level)) return;
  DspDat* d = PdtDispDataCreate(scope.Ctx(), page, text, 1);
  if (!d) return;
  int32_t colour = LineColour(scope.Ctx(), text->textLineNo, level);
  int rop = plat::R2_COPYPEN;
  if (mode != 0) {
    if (text->status & kTextHeld) colour = kPdtColourHighlight;
  } else if (text->status & (kTextDeleted | kTextInUse)) {
    colour = kPdtColourBackground;
  } else {
    rop = plat::R2_MERGEPEN;
  }
  scope.Sc()->dc->SetROP2(rop);
  d->colour = uint32_t(colour & 0xFFFF) | 0x1000000u;
  DSP_TextData(scope.Ctx(), scope.Window(), scope.Sc(), d);
  PdtDispDataFree(d);
}

ElemPickList* PdtTempSetList(ElemPickList* list) {
  std::lock_guard<std::mutex> hold(g_pending.lock);
  g_pending.list = list;
  return list;
}

ElemPickList* PdtTempGetList() {
  std::lock_guard<std::mutex> hold(g_pending.lock);
  return g_pending.list;
}

void PdtTempSetListLocked(ElemPickList* list) { g_pending.list = list; }

std::unique_lock<std::mutex> PdtTempLock() { return std::unique_lock<std::mutex>(g_pending.lock); }

DspDat* PdtTempDispFirst(DDMContext* ctx) {
  {
    std::lock_guard<std::mutex> hold(g_pending.lock);
    g_pending.index = 0;
    g_pending.ended = false;
  }
  WorkContext work(ctx);
  return NextShown(work.ctx);
}

DspDat* PdtTempDispNext(DDMContext* ctx) {
  {
    std::lock_guard<std::mutex> hold(g_pending.lock);
    if (g_pending.ended) return nullptr;
    ++g_pending.index;
  }
  WorkContext work(ctx);
  return NextShown(work.ctx);
}

RubberList* PztMakeRubber(DDMContext* ctx, const ElemPickList* list, int32_t x, int32_t y) {
  if (!list || list->count <= 0) return nullptr;
  const TextRec* t = PdtEntryRecord(list->entries[list->count - 1]);
  RubberList* r = NewRubber();
  if (!r || !t) return Finish(r);
  return Finish(AddStrokes(ctx, r, *t, t->x - x, t->y - y));
}

RubberList* PztMakeChangeRubber(DDMContext* ctx, const ElemPickList* list) {
  RubberList* r = NewRubber();
  for (int32_t i = 0; r && list && i < list->count; ++i)
    if (const TextRec* t = PdtEntryRecord(list->entries[i])) r = AddStrokes(ctx, r, *t, t->x, t->y);
  if (!r) return nullptr;
  // Built with the cursor-relative kinds from absolute origins: made absolute.
  RubberStep* s = RubberListSteps(r);
  for (int32_t i = 0; i < r->stepCount; ++i) s[i].kind = s[i].kind == RUBBER_REL_MOVE ? RUBBER_MOVE : RUBBER_LINE;
  return Finish(r);
}
