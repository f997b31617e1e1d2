// One routing step's reading of the strings (see probe_step.h).
//
// NOTES ON THE DESIGN
//
// (1) The reading holds record addresses, so it is made again whenever the
//     page store's move epoch moved on (a page re-sized, deleted or the store
//     cleared) or the thread's scope is over another store. Its number then
//     changes too, so the real-time check's own results drop with it.
// (2) Scopes nest: only the outermost one opens and closes the reading; a
//     scope over another design inside it reads nothing ahead.
// (3) The audit keeps a byte copy of every string record (with its group's
//     net) at the opening and compares it with a fresh one at the closing.
// (4) The probes take a page's string records as ProbeEachString gives them
//     (records of other kinds or too short passed over); the real-time check
//     takes them as its own walk does, up to the first record of another
//     kind. Both are read in the one pass.
// (5) Reading the pages is bound by the memory's latency (one small page
//     per few strings, anywhere in the store): fetching ahead overlaps it.
// (7) A session keeps the reading from one step to the next (probe_step.h).
//     The events are taken when the outermost scope opens: a context another
//     thread opened or closed during the step may have written while the
//     reading was made, so the reading is then not kept. Contexts the step's
//     own calls open and close (the clearance lookups) are the step's: the
//     scope's rule covers what they write. A context already open at the step's start
//     but not the session's could write after it: kept only when the
//     session's context is the only one open. Between steps the session's
//     context closes and the next handler call's opens; any other event
//     (another thread's context, a command run meanwhile on the thread, the
//     apply thread of concurrent design, a load) drops the reading.
#include "core/editops/probe_step.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "core/db/store/design_context.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/probe_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"

namespace {

std::atomic<uint64_t> g_readings{0};
std::atomic<uint64_t> g_keptUses{0};
std::atomic<ProbeStepAuditFn> g_audit{nullptr};

struct ThreadStep {
  DDMContext* ctx = nullptr;
  int depth = 0;
  bool read = false;
  WPSHandle store = nullptr;
  uint64_t epoch = 0, number = 0;
  StepReading reading;
  std::vector<uint8_t> opening;  // note 3
  // Note 7: the session open on this thread, the context events when the
  // scope opened, and whether the last reading is kept: with the events and
  // the serial of the context it was kept on.
  const ProbeStepSession* session = nullptr;
  bool priming = false;  // inside Prime: not a step's use
  bool armed = false;  // Begin called since the last outermost opening
  DdmContextEvents atOpen{};
  bool kept = false;
  DdmContextEvents keptAt{};
  uint64_t keptSerial = 0;
};

ThreadStep& Step() {
  thread_local ThreadStep s;
  return s;
}

WPSHandle StoreOf(DDMContext* ctx) { return ctx && ctx->dam ? ctx->dam->store : nullptr; }

bool HasTapers(const SigStringData& s) {
  for (int32_t k = 0, n = StringUsedPoints(&s); k < n; ++k)
    if (SigStringPoint(&s, k)->taperPage != 0) return true;
  return false;
}

// The page's records for both walks, in one pass (note 4).
void ReadStringPage(const DataPH& dataPage, int32_t page, StepReading* r) {
  auto* data = static_cast<uint8_t*>(ProbeData(dataPage));
  const int64_t bytes = ProbeDataBytes(dataPage);
  if (bytes < kSigPageFirstRecord) return;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, std::max(dataPage.cnt, 0));
  bool checkWalk = true;
  while (uint8_t* rec = walk.Next()) {
    const auto& s = *reinterpret_cast<const SigStringData*>(rec);
    const bool string = DataKindWord(rec) == kSigKindString;
    checkWalk = checkWalk && string;
    if (checkWalk)
      r->checkStrings.push_back({&s, s.status, s.level, s.minx, s.miny, s.maxx, s.maxy, HasTapers(s)});
    if (!string || DataLengthWord(rec) < static_cast<int16_t>(sizeof(SigStringData))) continue;
    StepString e{&s, s.level, false, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, page};
    for (int32_t i = 0, n = StringUsedPoints(&s); i < n; ++i) {
      const SigPoint* pt = SigStringPoint(&s, i);
      if (pt->kind == kSigPointFirst || pt->kind == kSigPointLine) {
        e.minx = std::min(e.minx, pt->x), e.miny = std::min(e.miny, pt->y);
        e.maxx = std::max(e.maxx, pt->x), e.maxy = std::max(e.maxy, pt->y);
      }
      e.fillet = e.fillet || pt->kind == kSigPointFillet;
    }
    r->strings.push_back(e);
  }
}

// Note 5: the pages' addresses first, then each page read while those a few
// places ahead are fetched.
void Read(DDMContext* ctx, StepReading* r) {
  r->pages.clear();
  r->strings.clear();
  r->checkStrings.clear();
  r->grid = StepStringGrid{};
  ProbeEachNetPage(ctx, [&](const NetGrpData& grp, const DataPH& page) {
    r->pages.push_back({&grp, &page, 0, 0, 0, 0, 0});
    return false;
  });
  constexpr size_t kAhead = 8;
  constexpr int kLines = 6;
  for (size_t k = 0; k < r->pages.size(); ++k) {
    if (k + kAhead < r->pages.size())
      for (int line = 0; line < kLines; ++line)
        __builtin_prefetch(reinterpret_cast<const char*>(r->pages[k + kAhead].page) + 64 * line);
    StepPage& p = r->pages[k];
    p.code = p.page->dataCode;
    p.first = int32_t(r->strings.size());
    p.checkFirst = int32_t(r->checkStrings.size());
    if (p.code == kPageCodeSigString) ReadStringPage(*p.page, int32_t(k), r);
    p.count = int32_t(r->strings.size()) - p.first;
    p.checkCount = int32_t(r->checkStrings.size()) - p.checkFirst;
  }
}

// Note 3: every string record's bytes, after its group's net number.
std::vector<uint8_t> Bytes(DDMContext* ctx) {
  std::vector<uint8_t> out;
  ProbeEachNetPage(ctx, [&](const NetGrpData& grp, const DataPH& page) {
    if (page.dataCode != kPageCodeSigString) return false;
    ProbeEachString(page, [&](const SigStringData& s) {
      const auto* net = reinterpret_cast<const uint8_t*>(&grp.netNo);
      out.insert(out.end(), net, net + sizeof grp.netNo);
      const auto* b = reinterpret_cast<const uint8_t*>(&s);
      out.insert(out.end(), b, b + s.length);
      return false;
    });
    return false;
  });
  return out;
}

}  // namespace

namespace {

void Drop(ThreadStep& s) {
  s.kept = false;
  s.read = false;
  s.number = 0;
  s.opening.clear();
}

// Note 7: whether nothing but the session's own handler calls came between
// the closing of the step that kept the reading and this opening on ctx:
// the same context with no event since, or the kept context closed and ctx
// opened right after, with no other context open.
bool KeptStillHolds(const ThreadStep& s, DDMContext* ctx, const DdmContextEvents& now) {
  if (!s.kept || !s.session || !s.armed || now.open != 1) return false;
  if (ctx->serial == s.keptSerial) return now.events == s.keptAt.events;
  return now.events == s.keptAt.events + 2 && now.closedAt == s.keptAt.events + 1 &&
         now.closedSerial == s.keptSerial && ctx->serial == now.events;
}

}  // namespace

ProbeStepScope::ProbeStepScope(DDMContext* ctx) : outer_(false) {
  ThreadStep& s = Step();
  if (s.depth++ > 0 || !ctx) return;  // note 2
  outer_ = true;
  s.atOpen = DDM_ContextEvents(StoreOf(ctx));
  const bool keep = KeptStillHolds(s, ctx, s.atOpen);
  s.armed = false;
  s.ctx = ctx;
  if (keep) {
    if (!s.priming) ++g_keptUses;
    if (ProbeStepAuditFn audit = g_audit.load(); audit && Bytes(ctx) != s.opening)
      audit("a string record changed while a routing step's reading was kept");
    return;
  }
  Drop(s);
  if (g_audit.load()) s.opening = Bytes(ctx);
}

ProbeStepScope::~ProbeStepScope() {
  ThreadStep& s = Step();
  --s.depth;
  if (!outer_) return;
  if (ProbeStepAuditFn audit = g_audit.load(); audit && Bytes(s.ctx) != s.opening)
    audit("a string record changed inside a routing step's reading");
  // Note 7: kept for the session's next step when no context opened or
  // closed during this one and the session's is the only one open.
  const DdmContextEvents now = DDM_ContextEvents(StoreOf(s.ctx));
  const uint64_t others = (now.events - s.atOpen.events) - (now.mine - s.atOpen.mine);
  s.kept = s.session && s.read && others == 0 && now.open == 1;
  if (s.kept) {
    s.keptAt = now;
    s.keptSerial = s.ctx->serial;
  } else {
    Drop(s);
  }
  s.ctx = nullptr;
}

ProbeStepSession::~ProbeStepSession() { End(); }

// Inside a scope the reading stays for the scope's rest; only keeping it
// past the scope depends on the session.
void ProbeStepSession::Begin() {
  ThreadStep& s = Step();
  if (s.session != this) {
    s.kept = false;
    if (s.depth == 0) Drop(s);
    s.session = this;
  }
  s.armed = true;
}

void ProbeStepSession::End() {
  ThreadStep& s = Step();
  if (s.session != this) return;
  s.kept = false;
  if (s.depth == 0) Drop(s);
  s.session = nullptr;
  s.armed = false;
}

void ProbeStepSession::Prime(DDMContext* ctx) {
  Begin();
  ThreadStep& s = Step();
  s.priming = true;
  {
    const ProbeStepScope scope(ctx);
    ProbeStepReading(ctx);
  }
  s.priming = false;
}

void ProbeStepSetAudit(ProbeStepAuditFn fn) { g_audit.store(fn); }

namespace {

// The thread's step for ctx with its number brought up to date (note 1), or
// null without a scope over ctx.
ThreadStep* Current(DDMContext* ctx) {
  ThreadStep& s = Step();
  if (s.depth == 0 || !ctx || ctx != s.ctx) return nullptr;
  const uint64_t epoch = DAM_MoveEpoch();
  if (s.number == 0 || epoch != s.epoch || StoreOf(ctx) != s.store) {
    s.read = false;
    s.epoch = epoch;
    s.store = StoreOf(ctx);
    s.number = ++g_readings;
  }
  return &s;
}

}  // namespace

const StepReading* ProbeStepReading(DDMContext* ctx) {
  ThreadStep* s = Current(ctx);
  if (!s) return nullptr;
  if (!s->read) Read(ctx, &s->reading);
  s->read = true;
  return &s->reading;
}

uint64_t ProbeStepReadingNo(DDMContext* ctx) {
  const ThreadStep* s = Current(ctx);
  return s ? s->number : 0;
}

uint64_t ProbeStepKeptUses() { return g_keptUses.load(); }
