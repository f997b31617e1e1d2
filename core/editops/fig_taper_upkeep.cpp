// NOTES ON THE DESIGN
//
// (1) Tapers of a deleted line are held in a table keyed by the line's page
//     number and record index (not in the record, whose spare words other
//     edits overwrite). Each entry follows its page: when the page is
//     deleted or the store cleared, the entry goes. A restore also checks
//     that the record there is still the line (its element number), since
//     packing may move records.
// (2) A copy's first register carries 1 (the members empty the copy's
//     inherited link), the second 0, so the second does not wipe the first.
#include "core/editops/fig_taper_upkeep.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/edit_sink.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/store/page_followers.h"
#include "core/editops/fig_taper_inuse.h"

namespace {

constexpr uint32_t kShownBits = kFigTaperSelected | kFigTaperHighlighted;
constexpr uint32_t kBothEnds = kFigTaperAtFirst | kFigTaperAtSecond;

void Shift(FigTaperRec& t, int32_t dx, int32_t dy) {
  t.ax += dx, t.ay += dy, t.bx += dx, t.by += dy, t.padX += dx, t.padY += dy;
  if (t.lineForm != kFigTaperStraight) t.cx += dx, t.cy += dy;
}

void Turn(FigTaperRec& t, int32_t cx, int32_t cy, double degrees) {
  auto turn = [&](int32_t& x, int32_t& y) {
    const FmtXY p = PointRotation2(x, y, cx, cy, degrees);
    x = p.x, y = p.y;
  };
  turn(t.ax, t.ay);
  turn(t.bx, t.by);
  turn(t.padX, t.padY);
  if (t.lineForm != kFigTaperStraight) turn(t.cx, t.cy);
}

// The line's tapers as copies (0 to 2).
int32_t CopyTapers(DDMContext* ctx, const QNFigRec* line, FigTaperRec out[kFigTaperSlots]) {
  int32_t n = 0;
  void* page = line ? drcLineTaperData(ctx, *line, &n) : nullptr;
  for (int32_t i = 0; page && i < n; ++i) out[i] = *FigTaperPageRecord(page, i);
  return page ? n : 0;
}

// Takes both tapers off and tells the sink of the delete; the count taken.
int32_t TakeBoth(DDMContext* ctx, EditSink& sink, QNFigRec* line, FigTaperRec out[kFigTaperSlots]) {
  const int32_t n = DDM_FigTaper_1TaperDel(ctx, line, kBothEnds, out);
  if (n > 0) {
    EditNote gone = FigTaperNote(out[0], 0, line->elementNo);
    gone.v3 = int32_t(kBothEnds);
    sink.Deleted(gone);
  }
  return n;
}

// Stores a taper with a new element number on the line and tells the sink
// it was registered there ('first' in value 1).
bool StoreNew(DDMContext* ctx, EditSink& sink, QNFigRec* line, FigTaperRec t, int32_t first) {
  TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
  if (!DDM_RegistorFigTaper(ctx, &t, t.level, &line->taperPage)) return false;
  EditNote added = FigTaperNote(t, t.level, first);
  added.elementNo = line->elementNo;
  sink.Added(added);
  return true;
}

// ---- Held tapers of deleted lines -------------------------------------------

struct Held {
  std::pair<DAMPageNo, int32_t> at;
  int32_t elementNo;  // the line's
  int32_t count;
  FigTaperRec tapers[kFigTaperSlots];
};
std::map<std::pair<DAMPageNo, int32_t>, std::unique_ptr<Held>>& HeldTable() {
  static auto* table = new std::map<std::pair<DAMPageNo, int32_t>, std::unique_ptr<Held>>;
  return *table;
}

void PageGone(void* key, void* newData) {
  if (newData) return;  // moved: the index stays
  HeldTable().erase(static_cast<Held*>(key)->at);
}

// The figure page and index of a line record.
bool PlaceOf(DDMContext* ctx, const QNFigRec* line, std::pair<DAMPageNo, int32_t>* at) {
  bool found = false;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* data) {
    if (found || DAM_GetPageCode(data) != kPageCodeFigLinePage) return;
    const auto* recs = static_cast<const QNFigRec*>(data);
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    if (line >= recs && line < recs + n) {
      *at = {h->pageNo, int32_t(line - recs)};
      found = true;
    }
  });
  return found;
}

}  // namespace

int32_t FigTaperHeldLines() { return int32_t(HeldTable().size()); }

int DDM_Edit_FigTaperMove(DDMContext* ctx, EditSink& sink, const QNFigRec* line, int32_t dx, int32_t dy) {
  int32_t n = 0;
  void* page = line ? drcLineTaperData(ctx, *line, &n) : nullptr;
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    sink.Changing(FigTaperNote(*t, 0, 0));
    // Shown in use as it was; the shown bits are cleared just after.
    t->status |= kFigTaperSelected;
    FigTaperShown(ctx, sink, t, 1);
    t->status &= ~kShownBits;
    Shift(*t, dx, dy);
    sink.Changed(FigTaperNote(*t, 0, 0));
    FigTaperShown(ctx, sink, t, 1);
  }
  sink.Redraw();
  return 1;
}

int DDM_Edit_FigTaperCopy(DDMContext* ctx, EditSink& sink, QNFigRec* copy, int32_t dx, int32_t dy, int repaint) {
  if (!copy) return 1;
  FigTaperRec tapers[kFigTaperSlots];
  const int32_t n = CopyTapers(ctx, copy, tapers);
  copy->taperPage = DAMPageNo{};
  for (int32_t i = 0; i < n; ++i) {
    FigTaperRec& t = tapers[i];
    t.status &= ~kShownBits;
    Shift(t, dx, dy);
    if (!StoreNew(ctx, sink, copy, t, i == 0 ? 1 : 0)) return 0;
  }
  int32_t stored = 0;
  void* page = repaint ? drcLineTaperData(ctx, *copy, &stored) : nullptr;
  for (int32_t i = 0; page && i < stored; ++i) FigTaperShown(ctx, sink, FigTaperPageRecord(page, i), 1);
  return 1;
}

int DDM_Edit_CripFigTaperRotCopy(DDMContext* ctx, EditSink& sink, const QNFigRec* source, QNFigRec* copy, int32_t cx, int32_t cy,
                                 int32_t step, int32_t index, int16_t level) {
  if (!copy) return 0;
  int32_t n = 0;
  void* page = source ? drcLineTaperData(ctx, *source, &n) : nullptr;
  const bool bad = source && source->taperPage != DAMPageNo{} && !page;
  copy->taperPage = DAMPageNo{};
  if (bad) return 0;
  FigTaperRec tapers[kFigTaperSlots];
  n = CopyTapers(ctx, source, tapers);
  const double degrees = double(step) * index / 1000.0;
  for (int32_t i = 0; i < n; ++i) {
    FigTaperRec& t = tapers[i];
    if (level > 0) t.level = level;
    Turn(t, cx, cy, degrees);
    if (!StoreNew(ctx, sink, copy, t, 0)) return 0;
  }
  return 1;
}

int DDM_Edit_FigTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int repaint) {
  int32_t n = 0;
  void* page = line && repaint ? drcLineTaperData(ctx, *line, &n) : nullptr;
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    t->status |= kFigTaperSelected;
    FigTaperShown(ctx, sink, t, 1);
  }
  FigTaperRec taken[kFigTaperSlots];
  if (line) TakeBoth(ctx, sink, line, taken);
  return 1;
}

int PDL_MultiLineTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int repaint) {
  FigTaperRec taken[kFigTaperSlots];
  const int32_t n = line ? TakeBoth(ctx, sink, line, taken) : 0;
  if (!repaint || n <= 0) return 1;
  for (int32_t i = 0; i < n; ++i) taken[i].status |= kFigTaperSelected;
  FigTapersShown(ctx, sink, taken, n, 0);
  return 1;
}

int DDM_Edit_CripFigTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int remove) {
  if (!ctx || !line) return 0;
  // Finding the line's place walks every figure page: a line without tapers
  // has none to hold, and with nothing held there is none to give back.
  const bool noTapers = line->taperPage == DAMPageNo{};
  if (noTapers && (remove || HeldTable().empty())) return 1;
  std::pair<DAMPageNo, int32_t> at{};
  if (!PlaceOf(ctx, line, &at)) return noTapers ? 1 : 0;
  auto& table = HeldTable();
  if (remove) {
    auto held = std::make_unique<Held>();
    held->at = at;
    held->elementNo = line->elementNo;
    held->count = TakeBoth(ctx, sink, line, held->tapers);
    if (held->count <= 0) return 1;
    Held* key = held.get();
    if (auto old = table.find(at); old != table.end()) DAM_FollowPage(old->second.get(), nullptr, nullptr);
    table[at] = std::move(held);
    DAM_FollowPage(key, PageGone, DAM_GetPage(ctx->dam, at.first));
    return 1;
  }
  auto it = table.find(at);
  if (it == table.end()) return 1;
  std::unique_ptr<Held> held = std::move(it->second);
  table.erase(it);
  DAM_FollowPage(held.get(), nullptr, nullptr);
  if (held->elementNo != line->elementNo) return 1;  // another record took the place
  for (int32_t i = 0; i < held->count; ++i)
    if (!StoreNew(ctx, sink, line, held->tapers[i], 0)) return 0;
  return 1;
}

void DDM_Edit_CripFigTaperForget(DDMContext* ctx, const QNFigRec* line) {
  std::pair<DAMPageNo, int32_t> at{};
  if (!ctx || !line || HeldTable().empty() || !PlaceOf(ctx, line, &at)) return;
  auto& table = HeldTable();
  const auto it = table.find(at);
  if (it == table.end() || it->second->elementNo != line->elementNo) return;
  DAM_FollowPage(it->second.get(), nullptr, nullptr);
  table.erase(it);
}

int DDM_LayerChangeTaper(DDMContext* ctx, EditSink& sink, const QNFigRec* line, int16_t level) {
  int32_t n = 0;
  void* page = line ? drcLineTaperData(ctx, *line, &n) : nullptr;
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    t->level = level;
    FigTaperShown(ctx, sink, t, 1);
  }
  return 1;
}

// ---- Tapers a copy maker made itself ------------------------------------------

int DDM_Edit_FigTaperStoreOnCopy(DDMContext* ctx, EditSink& sink, QNFigRec* copy, const FigTaperRec* tapers,
                                 int32_t n) {
  if (!copy) return 0;
  copy->taperPage = DAMPageNo{};
  for (int32_t i = 0; i < n; ++i)
    if (!StoreNew(ctx, sink, copy, tapers[i], i == 0 ? 1 : 0)) return 0;
  return 1;
}
