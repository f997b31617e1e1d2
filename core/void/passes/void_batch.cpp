#include "core/void/passes/void_batch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "core/db/planes/plane_page.h"
#include "core/tables/level_table.h"
#include "core/void/bool_switch.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/passes/void_passes.h"
#include "core/void/passes/void_run.h"
#include "core/void/void_owner.h"

namespace {

// Fills run ahead per round: enough to keep the workers busy, few enough
// that the working sets held between the rounds stay small.
constexpr size_t kAheadPerThread = 16;

DataPH* PageOf(DDMContext* ctx, DAMPageNo no) {
  void* data = no ? DAM_GetPage(ctx->dam, no) : nullptr;
  return data ? DAM_GetPageHeader(data) : nullptr;
}

// Keeps what a pass says on a worker, to be said again in order.
class KeptPort : public ProgressPort {
 public:
  struct Message {
    uint32_t message;
    int32_t done, total;
    std::string text;
  };
  std::vector<Message> said;
  void Text(const char* utf8) override { said.push_back({WM_DOING_SETTEXT, 0, 0, utf8 ? utf8 : ""}); }
  void Pos(int32_t done, int32_t total) override { said.push_back({WM_DOING_SETPOS, done, total, {}}); }
  int IsCancel() override {
    said.push_back({WM_DOING_ISCANCEL, 0, 0, {}});
    return 0;
  }
  // Sends everything kept to the port; false when it asked for a cancel
  // (nothing after that question is sent).
  bool SayAgain(ProgressPort* port) const {
    for (const Message& m : said) {
      if (m.message == WM_DOING_SETTEXT)
        PROGRESS_Send(port, m.message, 0, reinterpret_cast<intptr_t>(m.text.c_str()));
      else if (m.message == WM_DOING_SETPOS)
        PROGRESS_Send(port, m.message, m.done, m.total);
      else if (PROGRESS_Send(port, m.message, 0, 0) != 0)
        return false;
    }
    return true;
  }
};

// The parts and signal passes of one fill, made ahead.
struct Ahead {
  bool read = false;
  VoidFill f{};
  VoidWork w{};
  bool offsetFlag = false;
  int32_t total = 0;
  NurisPtr s;
  KeptPort kept;
};

void RunAhead(DDMContext* ctx, const VoidBatchFill& item, bool toldByPort, Ahead* a) {
  const DataPH* fill = PageOf(ctx, item.fill);
  a->read = VoidFillRead(ctx, fill, &a->f);
  if (!a->read) return;
  a->offsetFlag = VoidOffsetFlag(ctx);
  a->total = AutoVoidProgressTotal(ctx);
  a->w = VoidWorkFor(ctx, fill, a->f, &item.settings, toldByPort ? &a->kept : nullptr, a->total, a->offsetFlag);
  Nuris* s = VoidStartSetOfCopy(ctx, fill, &a->w);
  if (s) s = AutoVoidPartsPass(ctx, s, a->f.level, &item.settings, &a->w);
  if (s) s = AutoVoidSignalPass(ctx, s, a->f.level, &item.settings, &a->w);
  a->s.reset(s);
}

// The rest of the void of a fill whose passes ran ahead, as VoidRun would
// have gone on. The undo record or null; *code as DDM_AutoVoid gives it.
VoidOpeBack* Complete(DDMContext* ctx, const VoidBatchFill& item, Ahead* a, ProgressPort* progress, int* code) {
  *code = kVoidCancelled;
  if (!a->read) return nullptr;
  VoidOpeBack* ob = VoidOpeBackNew(nullptr);
  if (!ob) return nullptr;
  VoidParentDisabled disabled(nullptr);
  ob->voidedFill = a->f.pageNo;
  VoidTurnRegular(ctx, PageOf(ctx, item.fill));
  a->w.progress = progress;
  Nuris* s = a->s.release();
  if (progress && !a->kept.SayAgain(progress)) {
    NurisFree(s);
    s = nullptr;
  }
  if (s) s = AutoVoidFigurePass(ctx, s, a->f.level, &item.settings, &a->w, &ob->absorbedFills);
  *code = VoidFinish(nullptr, ctx, s, a->f, &item.settings, &a->w, a->offsetFlag, a->f.level, ob);
  if (*code != kVoidDone) return VoidOpeBackRelease(nullptr, ob);
  return ob;
}

// One fill as the command voids it; ahead, when given, holds its passes.
void VoidOneFill(DDMContext* ctx, const VoidBatchFill& item, Ahead* ahead, ProgressPort* progress, size_t index,
                 const VoidBatchDone& done) {
  DataPH* fill = PageOf(ctx, item.fill);
  if (!fill) return;
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), int16_t(fill->key[0].value));
  fill->status |= kPageStsHighlighted;
  int code = kVoidCancelled;
  VoidOpeBack* ob = nullptr;
  // A write-back since the passes ran may have moved the progress total.
  if (ahead && ahead->read && ahead->total != AutoVoidProgressTotal(ctx)) ahead = nullptr;
  if (ahead)
    ob = Complete(ctx, item, ahead, progress, &code);
  else
    ob = DDM_AutoVoid(nullptr, ctx, fill, &item.settings, progress, &code);
  if ((fill = PageOf(ctx, item.fill))) fill->status &= ~kPageStsHighlighted;
  if (done) done(index, code, ob);
  DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
}

}  // namespace

void VoidFillsInTurn(DDMContext* ctx, const std::vector<VoidBatchFill>& fills, int threads, ProgressPort* progress,
                     const VoidBatchDone& done) {
  if (!ctx) return;
  if (threads <= 1) {
    for (size_t i = 0; i < fills.size(); ++i) VoidOneFill(ctx, fills[i], nullptr, progress, i, done);
    return;
  }
  VoidNetIndex* index = VoidNetIndexOfThread();
  const bool plain = VoidBoolPlain();
  const size_t round = kAheadPerThread * size_t(threads);
  for (size_t first = 0; first < fills.size(); first += round) {
    const size_t n = std::min(round, fills.size() - first);
    std::vector<Ahead> ahead(n);
    // The largest fills first, so that no worker is left with a large one
    // at the end of the round.
    std::vector<size_t> order(n);
    std::vector<int64_t> size(n, 0);
    for (size_t i = 0; i < n; ++i) {
      order[i] = i;
      if (const DataPH* fill = PageOf(ctx, fills[first + i].fill))
        size[i] = (int64_t{fill->area[2]} - fill->area[0]) * (int64_t{fill->area[3]} - fill->area[1]);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size[a] > size[b]; });
    std::atomic<size_t> next{0};
    auto work = [&] {
      VoidNetIndexShare share(index);
      VoidBoolSetPlain(plain);
      for (size_t k; (k = next.fetch_add(1)) < n;)
        RunAhead(ctx, fills[first + order[k]], progress != nullptr, &ahead[order[k]]);
    };
    std::vector<std::thread> workers;
    try {
      for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer workers than asked: those started take the whole round.
    }
    if (workers.empty()) work();
    for (std::thread& t : workers) t.join();
    for (size_t i = 0; i < n; ++i) VoidOneFill(ctx, fills[first + i], &ahead[i], progress, first + i, done);
  }
}
