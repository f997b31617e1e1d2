// Picks and box marks run a series of one search to its end: the first call
// starts the series, the following ones go on until null, so each text is
// met once whatever the shared search position was.
#include "editor/parts/text_pick.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/chi_writer.h"
#include "core/editops/part_regist_data.h"
#include "core/display/display_context.h"
#include "core/tables/level_table.h"
#include "editor/parts/part_search.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/text_search.h"
#include "editor/shell/engine_env.h"

namespace {

using SearchFn = TextRec* (*)(const DisplaySC*, int, int16_t, int32_t, const FmtXY*, DataPH**);

constexpr const char* kPickCaption = nullptr;  // the heap's default caption
constexpr uint16_t kSilkDataType = 5;

// sc is filled by a call that takes rec's address, so rec has to be declared first: members
// initialise in declaration order, and rec{} run later would wipe whatever the call stored there.
// A copy's sc would still hold the original's pointer.
struct ViewMapping {
  DisplaySC rec{};
  const DisplaySC* sc = PdpSymViewMapping(nullptr, &rec);
};

// Starting a new series resets only the start mark; the shared search position stays on the last
// hit. The search goes on behind it and wraps round, so the next click finds the next overlapping
// text, or the same one when it is alone.
ElemPickList* PickAt(SearchFn search, int32_t x, int32_t y) {
  ViewMapping view;
  const FmtXY pt{x, y};
  DataPH* page = nullptr;
  TextRec* t = search(view.sc, 1, 0, 1, &pt, &page);
  return t ? PdtListAppend(nullptr, page, t, kPickCaption) : nullptr;
}

// The box's four corners, walked round.
void BoxPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY out[4]) {
  out[0] = {x1, y1}, out[1] = {x1, y2}, out[2] = {x2, y2}, out[3] = {x2, y1};
}

// Runs a whole series; each(page, text) per hit.
template <typename Each>
void Series(SearchFn search, int16_t level, const FmtXY* pts, Each each) {
  ViewMapping view;
  // With the position at index 4 of a page whose matches are 2 and 6, the first call hits 6 and
  // makes it the start mark, the second wraps round to 2, and the third reaches 6 again and
  // answers null. The callback must not run a search itself, since that would move the shared
  // position.
  for (int first = 1;; first = 0) {
    DataPH* page = nullptr;
    TextRec* t = search(view.sc, first, level, 4, pts, &page);
    if (!t) return;
    if (!each(page, t)) return;
  }
}

int32_t Mark(SearchFn search, int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             uint32_t bits) {
  // Takes the bits off texts outside the box and on other levels too, and has to come before the
  // series or it would wipe the new marks.
  if (clear) PdtClearFlagsAll(bits);
  FmtXY pts[4];
  OppositeAnglePnt2BoxPnt(x1, y1, x2, y2, pts);
  int32_t n = 0;
  Series(search, level, pts, [&](DataPH*, TextRec* t) {
    // Counts hits, not changes: a text that already had the bits is counted as well.
    t->status |= bits, ++n;
    return true;
  });
  return n;
}

}  // namespace

// The editable search passes over hidden and locked levels. It also sets the deleted bit on empty
// texts it walks past, so even a pick can change records; the any search leaves them alone.
ElemPickList* PdtPick(int32_t x, int32_t y) { return PickAt(PdtSearchEditable, x, y); }
ElemPickList* PdtPickAny(int32_t x, int32_t y) { return PickAt(PdtSearch, x, y); }

ElemPickList* PdtBoxPickList(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  FmtXY pts[4];
  BoxPoints(x1, y1, x2, y2, pts);
  ElemPickList* list = nullptr;
  Series(PdtSearchEditable, 0, pts, [&](DataPH* page, TextRec* t) {
    list = PdtListAppend(list, page, t, kPickCaption);
    // A failed append has already freed the list, so the series stops and the caller gets null,
    // just as when nothing was hit.
    return list != nullptr;
  });
  return list;
}

ElemPickList* PdtBoxPickListRegist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  FmtXY pts[4];
  BoxPoints(x1, y1, x2, y2, pts);
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  ElemPickList* list = nullptr;
  Series(PdtSearchEditable, 0, pts, [&](DataPH* page, TextRec* t) {
    list = PdtListAppend(list, page, t, kPickCaption);
    if (!list) return false;
    PartRegistRef ref{page, t};
    const PartRegistList one{1, &ref};
    int32_t pieces = 0;
    TextRec* split = ChiTextSplit(ctx, &one, &pieces);
    // Without pieces the entry stays as appended and names the design's own record.
    if (!split || pieces <= 0) return true;
    ElemPickEntry& hit = list->entries[list->count - 1];
    // Must be set before the next append, which may move the list and leave hit dangling.
    hit.pins = reinterpret_cast<DataPH*>(split);
    // The pieces lie in one array: with pieces = 3 the text's own entry names split, and two new
    // entries name split + 1 and split + 2. The test of list ends the loop after a failed append,
    // as appending to null would start a fresh list.
    for (int32_t k = 1; k < pieces && list; ++k) list = PdtListAppend(list, page, split + k, kPickCaption);
    return list != nullptr;
  });
  if (ctx) DDM_Close(ctx);
  return list;
}

int32_t PdtBoxMark(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits) {
  return Mark(PdtSearchEditable, clear, level, x1, y1, x2, y2, bits);
}
int32_t PdtBoxMarkAny(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits) {
  return Mark(PdtSearch, clear, level, x1, y1, x2, y2, bits);
}
int32_t PdtBoxMarkLevel(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits) {
  return Mark(PdtSearchLevel, clear, level, x1, y1, x2, y2, bits);
}

int32_t PdtBoxMarkByLayer(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits) {
  // Cleared once here, and Mark is then called with clear 0; otherwise each level would wipe the
  // marks of the one before. The bits are cleared even when there is no level table and the answer
  // is 0.
  if (clear) PdtClearFlagsAll(bits);
  DataPH* levels = TLV_Get_TlvClass();
  if (!levels) return 0;
  const int16_t layer = TLV_Get_Layer(levels, level);
  int32_t n = 0;
  for (int16_t i = 1; i <= TLV_Get_Level_UseNum(levels); ++i)
    if (TLV_Get_DrcMode(levels, i) == 0 && TLV_GetLevCode_DatType(levels, i) == kSilkDataType &&
        TLV_Get_Layer(levels, i) == layer)
      n += Mark(PdtSearchLevel, 0, i, x1, y1, x2, y2, bits);
  return n;
}

void PdtClearFlagsAll(uint32_t bits) {
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    t.status &= ~bits;
    return true;
  });
}

void PdtClearFlagsAndLink(uint32_t bits) {
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    t.status &= ~bits;
    t.work = 0;
    return true;
  });
}

void PdtSetEditFlagsMarked(uint32_t mask, int inUse, int held) {
  PdtSetEditFlagsMarkedNoFlush(mask, inUse, held);
  // The walk told each text as it marked it, as a run over the design tells
  // its records: the run ends through the batch with the members' redraw
  // request (no view: the callers draw the marked texts themselves).
  DesignRun_End(DDM_SessionContext(), nullptr, true);
}

int32_t PdtDrawMarked(uint32_t mask, int mode) {
  int32_t n = 0;
  by_flag::ForEach<TextMarkKind>(mask, by_flag::Match::Any, [&](DataPH* page, int16_t, TextRec& t) {
    // The mode follows the status at this moment, so the deleted and in-use bits have to be set
    // before the call.
    PdtDraw(page, &t, (t.status & (kTextDeleted | kTextInUse)) ? 0 : mode);
    ++n;
  });
  return n;
}
