// Sections of signal strings (see the header).
#include "core/editops/sig_section.h"

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

bool IsString(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  return SelEntryRecord(ctx, &e, &code) && code == kPageCodeSigString;
}

}  // namespace

// The net and its names are looked up once, before the walk, and handed to each run. A 0 part way
// through leaves the runs already passed to each as they were changed.
int ForEachSelectedSection(DDMContext* ctx, EditSink& sink, const SelectObj* sel,
                           const std::function<int(const SigSectionRun&)>& each) {
  if (!sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return 1;
  const SelectGrp& g = *sel->grp[0];
  int32_t net = -1, word = -1;
  char name[kNetNameBytes] = {}, name2[kNetNameBytes] = {};
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &word, name, name2);
  for (int32_t i = 0; i < g.count;) {
    NetGrpData* grp = SelEntryNet(ctx, &g.data[i]);
    if (!grp || !SelEntryPage(ctx, &g.data[i])) return 0;
    if (!IsString(ctx, g.data[i])) {
      ++i;
      continue;
    }
    // Entries are compared with the first of the run and only neighbours are joined, so a string
    // that turns up again after another one starts a second run.
    int32_t j = i + 1;
    for (; j < g.count; ++j) {
      if (!SelEntryPage(ctx, &g.data[j])) return 0;
      if (!DDM_SelectObj_SameStringCheck(&g.data[i], &g.data[j])) break;
    }
    uint32_t code = 0;
    auto* s = static_cast<SigStringData*>(SelEntryRecord(ctx, &g.data[i], &code));
    // The direction comes from the run's last entry. Entries on strings X X Y Z Z give three runs:
    // X with c set and d = -1, Y with both -1, Z with c = -1 and d set. If entry 0 is no string, c
    // stays -1 for all runs.
    const SigSectionRun run{sink,
                            grp,
                            s,
                            g.data[j - 1].flags,
                            g.data[i].pointIndex,
                            g.data[j - 1].pointIndex,
                            i == 0 ? g.data[0].pointIndex : -1,
                            j == g.count ? g.data[g.count - 1].pointIndex : -1,
                            net,
                            name,
                            name2};
    if (!each(run)) return 0;
    i = j;
  }
  return 1;
}

// Segment k goes from point k to k + 1, and a and b are segment starts. With both ends given,
// direction 0, a = 2 and b = 5, head = 3 keeps points 0 to 2 and tail = 6 keeps the points from 6
// on. A nonzero direction swaps the roles, so a = 5 and b = 2 give the same cut.
SectionCut PlanSectionCut(const SigSectionRun& run) {
  SectionCut cut;
  const int32_t A = run.a + 1, B = run.b + 1;
  if (run.c >= 0 && run.d >= 0) {
    cut.single = true;
    cut.tail = run.direction ? A : B;
    cut.head = run.direction ? B : A;
  } else if (run.c >= 0) {
    (run.direction ? cut.tail : cut.head) = A;
  } else if (run.d >= 0) {
    (run.direction ? cut.head : cut.tail) = B;
  }
  return cut;
}

bool SectionTail::Take(const SigStringData* s, int32_t tail) {
  const int32_t n = StringUsedPoints(s);
  // One point makes no segment, so a shorter rest counts as no tail: true with count 0. With n =
  // 8, tail 6 copies two points and tail 7 none.
  if (tail < 0 || n - tail < 2) return true;
  points = static_cast<SigPoint*>(MemAlloc(nullptr, sizeof(SigPoint) * size_t(n - tail), "SigStringCutOut"));
  if (!points) return false;
  std::memcpy(points, SigStringPoint(s, tail), sizeof(SigPoint) * size_t(n - tail));
  count = n - tail;
  return true;
}

SectionTail::~SectionTail() {
  if (points) MemFree(nullptr, points, nullptr);
}

std::vector<unsigned char> RegisterSectionString(DDMContext* ctx, EditSink& sink, SigPoint* points, int32_t count,
                                                 int32_t lineNo,
                                                 int16_t level, int32_t physNet, int flagMask, int32_t net,
                                                 const char* name, const char* name2) {
  if (count < 2) return {};
  points[0].kind = kSigPointFirst;
  std::vector<unsigned char> rec(size_t(SigStringBytes(count)));
  if (flagMask < 0)
    DDM_MakeFmtSigLine2(ctx, lineNo, level, physNet, 0, count, count, points, rec.data());
  else
    DDM_MakeFmtSigLine3(ctx, lineNo, level, physNet, 0, count, count, points, uint16_t(flagMask), rec.data());
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  int32_t first = 0;
  // One number for the string and one for each point: with count = 3 and first = 100 the string
  // gets 100 and its points 101 to 103.
  TZMC_ReqElementNo(TZMC_GetClient(), &first, count + 1);
  s->elementNo = first;
  for (int32_t k = 0; k < count; ++k) SigStringPoint(s, k)->elementNo = first + 1 + k;
  if (DDM_RegistorSigLine(ctx, s, net, name, name2) <= 0) return {};
  // The sink gets a pointer into rec. KeepHeadAndTail drops the returned bytes at once, so the
  // sink must not hold on to that pointer.
  sink.Added({kPageCodeSigString, 0, net, 0, 0, 0, 0, int32_t(rec.size()), s});
  return rec;
}

void ReportStringDeleted(EditSink& sink, SigStringData* s) {
  // Set before the report, so the record the sink sees already carries the bit.
  s->status |= kSigStsDeleted;
  sink.Deleted({kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0, SigStringBytes(StringUsedPoints(s)), s});
}

void ReportStringUpdated(EditSink& sink, SigStringData* s) {
  sink.Changed({kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0, s->length, s});
}

// Without cut.single at most one of head and tail is set, so a partial run either loses the old
// string or is shortened. With cut.single the old string lives on as the head and the tail becomes
// a new string beside it.
void KeepHeadAndTail(DDMContext* ctx, const SigSectionRun& run, const SectionCut& cut, SectionTail& tail,
                     bool clearErase) {
  SigStringData* s = run.string;
  if (tail.count >= 2)
    RegisterSectionString(ctx, run.sink, tail.points, tail.count, s->lineNo, s->level, s->physNet, kSigPtMarkJoin,
                          run.net, run.name, run.name2);
  if (!cut.single && cut.tail >= 0) ReportStringDeleted(run.sink, s);
  if (cut.head < 0) return;
  const int32_t H = cut.head;
  SIG_SetPointCount(ctx, s, H);
  // A head of one point has no segment left, as when the cut begins at segment 0 and H = 1. The
  // string then gets the deleted bit.
  if (H <= 1) s->status |= kSigStsDeleted;
  if (H >= 1) SigStringPoint(s, H - 1)->marks &= uint16_t(~kSigPtMarkJoin);
  if (H > 1) {
    SigStringPoint(s, H - 2)->marks &= uint16_t(~kSigPtMarkJoin);
    if (cut.single && clearErase) SigStringPoint(s, H - 1)->marks &= uint16_t(~kSigPtMarkHidden);
  }
  ReportStringUpdated(run.sink, s);
}

int RemovePointTapersReported(DDMContext* ctx, EditSink& sink, NetGrpData* grp, SigStringData* s, int32_t i,
                              uint32_t mask, int32_t net, SigTaper* out) {
  // Out of range indexes are answered with 0, so callers may walk past either end of the string.
  if (i < 0 || i >= StringUsedPoints(s)) return 0;
  SigTaper own[2] = {};
  SigTaper* taken = out ? out : own;
  const int32_t n = DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(s, i), mask, taken);
  // A negative result counts as none, and the cap at 2 keeps the loop inside the two-element
  // buffer.
  const int32_t count = n < 0 ? 0 : n > 2 ? 2 : n;
  for (int32_t k = 0; k < count; ++k)
    sink.Deleted({kPageCodeSigTaper, 0, net, taken[k].elementNo, s->elementNo, i, int32_t(mask), sizeof taken[k],
                  &taken[k]});
  return count;
}
