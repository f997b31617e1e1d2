// Replacement strings of the parallel move, the deleted marks that swap them
// with the strings they replace, and the release of the replaced strings'
// tapers when the command ends.
//
// NOTES ON THE DESIGN
//
// (1) A replacement owns copies of the tapers of the points it keeps (new
//     element numbers, each reported), aimed along its own segments. The
//     replaced string keeps its own, so releasing the tapers of whichever
//     set ends up deleted never touches a live string's taper.
// (2) Every change is reported: the new string and its tapers registered,
//     each mark change of a string updated twice (sub-mode 2, then 0).
#include <algorithm>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/parallel_move.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/parallel_move_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper_point.h"

namespace {

constexpr uint16_t kKeptMarks = kSigPtMarkJoin;
constexpr uint32_t kTaperWorkBits = kSigStsHidden | kSigStsInUse;

// The string as the members are told of it (its used points).
EditNote StringNote(int32_t subMode, int32_t net, const SigStringData* s) {
  EditNote n;
  n.code = kPageCodeSigString;
  n.subMode = subMode;
  n.level = net;
  n.elementNo = s->elementNo;
  n.bytes = int32_t(kSigStringHeadBytes + kSigPointBytes * StringUsedPoints(s));
  n.payload = s;
  return n;
}

// Copies the source point's taper of one side onto point i of the stored
// replacement, aimed at its neighbour there (note 1).
void CopyTaper(DDMContext* ctx, EditSink& sink, SigStringData* stored, int32_t i, const SigPoint& source,
               uint32_t side, FmtXY far, int32_t net) {
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, &source, side);
  if (!t) return;
  SigPoint* p = SigStringPoint(stored, i);
  SigTaper copy = PmvAimedTaper(*t, far, PmvXY(p));
  copy.status &= ~kTaperWorkBits;
  TZMC_ReqElementNo(TZMC_GetClient(), &copy.elementNo, 1);
  if (const void* kept = DDM_RegistorSigTaper(ctx, &copy, net, &p->taperPage)) {
    EditNote n;
    n.code = kPageCodeSigTaper;
    n.level = net;
    n.elementNo = copy.elementNo;
    n.v1 = stored->elementNo;
    n.v2 = i;
    n.bytes = kSigTaperBytes;
    n.payload = kept;
    sink.Added(n);
  }
}

}  // namespace

int DDM_ParallelMoveLine_RebuildString(DDMContext* ctx, EditSink& sink, DAMPageNo page, int32_t index, int32_t dropCount,
                                       const int32_t* drops, int32_t a, int32_t ax, int32_t ay, int32_t b, int32_t bx,
                                       int32_t by, int32_t net, int32_t physNet, DAMPageNo* newPage,
                                       int32_t* newIndex) {
  const SigStringData* t = ctx ? PmvLiveString(ctx, page, index) : nullptr;
  if (!t) return -1;
  const int32_t used = StringUsedPoints(t);
  const int32_t m = used - dropCount;
  if (m < 2) return 0;
  const std::vector<int32_t> dropped(drops, drops + dropCount);
  std::vector<SigPoint> points;
  std::vector<int32_t> from;  // source index of each copied point
  for (int32_t i = 0; i < used; ++i) {
    if (std::find(dropped.begin(), dropped.end(), i) != dropped.end()) {
      if (!points.empty()) points.back().marks &= ~kSigPtMarkJoin;
      continue;
    }
    SigPoint p = *SigStringPoint(t, i);
    if (i == a) p.x = ax, p.y = ay;
    if (i == b) p.x = bx, p.y = by;
    points.push_back(p);
    from.push_back(i);
  }
  if (int32_t(points.size()) != m) return -1;  // a drop named twice or outside the string
  points[0].kind = kSigPointFirst;
  std::vector<char> record(size_t(SigStringBytes(m)), 0);
  DDM_MakeFmtSigLine3(ctx, t->lineNo, t->level, physNet, 0, m, m, points.data(), kKeptMarks, record.data());
  auto* head = reinterpret_cast<SigStringData*>(record.data());
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, m + 1);
  head->elementNo = first;
  for (int32_t i = 0; i < m; ++i) {
    SigPoint* p = SigStringPoint(head, i);
    p->elementNo = first + 1 + i;
    p->taperPage = MakeDAMPageNo(0, 0);
  }
  DAMPageNo stored{};
  const int32_t slot = DDM_RegistorSigLine2(ctx, record.data(), net, "", "", &stored);
  SigStringData* s = slot < 0 ? nullptr : PmvStringAt(ctx, stored, slot);
  if (!s) return -1;
  // The source string's page may have moved while the new one was stored.
  t = PmvStringAt(ctx, page, index);
  for (int32_t i = 0; t && i < m; ++i) {
    const SigPoint source = *SigStringPoint(t, from[size_t(i)]);
    if (IsPagenoEmpty(source.taperPage)) continue;
    if (i + 1 < m) CopyTaper(ctx, sink, s, i, source, kTaperStsAtFirst, PmvXY(SigStringPoint(s, i + 1)), net);
    if (i > 0) CopyTaper(ctx, sink, s, i, source, kTaperStsAtSecond, PmvXY(SigStringPoint(s, i - 1)), net);
  }
  sink.Added(StringNote(1, net, s));
  if (newPage) *newPage = stored;
  if (newIndex) *newIndex = slot;
  return 1;
}

int DDM_ParallelMoveLine_MarkStrings(DDMContext* ctx, EditSink& sink, SelectObj* lines, int32_t mask, int set, int32_t* count,
                                     int32_t* indexes) {
  if (count) *count = 0;
  for (int32_t c = 0, n = PmvCount(lines); ctx && c < n; ++c) {
    const SelectGrpData& e = PmvEntry(lines, c);
    if (!(e.flags & mask)) continue;
    SigStringData* s = PmvStringAt(ctx, e.pageNo, e.index);
    if (!s) continue;
    const NetGrpData* grp = PmvEntryNet(ctx, e);
    const int32_t net = grp ? grp->netNo : 0;
    s->status |= kSigStsHidden;
    sink.Changing(StringNote(2, net, s));
    if (set)
      s->status |= kSigStsDeleted | kSigStsHidden;
    else
      s->status &= ~(kSigStsDeleted | kSigStsHidden);
    sink.Changed(StringNote(0, net, s));
    if (indexes && count) indexes[*count] = c;
    if (count) ++*count;
  }
  return 1;
}

int DDM_ParallelMoveLine_DeleteStringTapaer(DDMContext* ctx, EditSink& sink, SelectObj* lines) {
  for (int32_t c = 0, n = PmvCount(lines); ctx && c < n; ++c) {
    const SelectGrpData& e = PmvEntry(lines, c);
    if (!(e.flags & kPmvReplaced)) continue;
    SigStringData* s = PmvStringAt(ctx, e.pageNo, e.index);
    NetGrpData* grp = PmvEntryNet(ctx, e);
    for (int32_t i = 0; s && grp && i < StringUsedPoints(s); ++i) {
      SigPoint* p = SigStringPoint(s, i);
      if (IsPagenoEmpty(p->taperPage)) continue;
      SigTaper taken[2] = {};
      const int32_t got = DDM_SigTaper_RemoveFromPoint(ctx, grp, p, kTaperStsBothSides, taken);
      for (int32_t k = 0; k < got && k < 2; ++k) {
        EditNote n;
        n.code = kPageCodeSigTaper;
        n.level = grp->netNo;
        n.elementNo = taken[k].elementNo;
        n.v1 = s->elementNo;
        n.v2 = i;
        sink.Deleted(n);
      }
      p->taperPage = MakeDAMPageNo(0, 0);
      // Removing a page may move the net group and the string's page: look again.
      grp = PmvEntryNet(ctx, e);
      s = PmvStringAt(ctx, e.pageNo, e.index);
    }
  }
  return 1;
}

int DDM_ParallelMoveLine_SetPointMark(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t c, int clear) {
  SigStringData* s = ctx ? PmvLiveString(ctx, page, index) : nullptr;
  if (!s || c < 0 || c >= StringUsedPoints(s)) return 0;
  SigPoint* p = SigStringPoint(s, c);
  const int old = (p->marks & kSigPtMarkJoin) ? 1 : 0;
  if (clear)
    p->marks &= ~kSigPtMarkJoin;
  else
    p->marks |= kSigPtMarkJoin;
  return old;
}
