// Deleting picked signal data (see the header).
#include "core/editops/sig_string_cut.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/ac_taper_lines.h"
#include "core/editops/sig_section.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr uint32_t kBothTapers = kTaperTowardNext | kTaperTowardPrev;

// Deletes the arc tapers on segment k (from point k to k + 1) when it exists.
void ArcTapersOnSegment(SigStringData* s, int32_t k, int32_t net) {
  // Segments run from 0 to n - 2. The callers also ask for -1 and n - 1, which are dropped here.
  if (k < 0 || k + 1 >= StringUsedPoints(s)) return;
  const SigPoint* p = SigStringPoint(s, k);
  const SigPoint* q = SigStringPoint(s, k + 1);
  PDL_ACT_ACTaperOnLineDelete(p->x, p->y, q->x, q->y, net, s->level);
}

// False for an index outside the string, so the loops below can ask about neighbours without
// checks of their own.
bool OnSegmentStart(const SigStringData* s, int32_t k) {
  return k >= 0 && k < StringUsedPoints(s) && (SigStringPoint(s, k)->furtherMarks & kSigPtTaperOnStartingSeg);
}
bool OnSegmentEnd(const SigStringData* s, int32_t k) {
  return k >= 0 && k < StringUsedPoints(s) && (SigStringPoint(s, k)->furtherMarks & kSigPtTaperOnEndingSeg);
}

void CutWhole(DDMContext* ctx, const SigSectionRun& run, bool arcTapers) {
  SigStringData* s = run.string;
  const int32_t n = StringUsedPoints(s);
  // The deleted bit leaves the points in place, so the loops below can still read them.
  ReportStringDeleted(run.sink, s);
  for (int32_t i = 0; i < n; ++i) RemovePointTapersReported(ctx, run.sink, run.grp, s, i, kBothTapers, run.net);
  if (!arcTapers) return;
  for (int32_t i = 0; i < n; ++i) {
    // Read both marks first: the deletions may clear them.
    const bool next = OnSegmentStart(s, i), prev = OnSegmentEnd(s, i);
    if (next) ArcTapersOnSegment(s, i, run.net);
    if (prev) ArcTapersOnSegment(s, i - 1, run.net);
  }
}

int CutOut(DDMContext* ctx, const SigSectionRun& run, bool arcTapers) {
  SigStringData* s = run.string;
  if (!s) return 1;
  const int32_t n = StringUsedPoints(s);
  // Told before the string is touched, and also when the tail copy below then fails.
  run.sink.Changed({kNetReleaseCode, 0, run.net});
  if (run.c < 0 && run.d < 0) {
    CutWhole(ctx, run, arcTapers);
    return 1;
  }
  const SectionCut cut = PlanSectionCut(run);
  SectionTail tail;
  // Copied before tapers are removed or the string is shortened, so a refused allocation returns 0
  // with the string unchanged.
  if (!tail.Take(s, cut.tail)) return 0;
  const int32_t H = cut.head, T = cut.tail;
  // A segment's tapers sit on both its points: on j toward the next, on j + 1 toward the previous.
  // j = -1 leaves just the second half and j = n - 1 just the first.
  auto removeSegmentTapers = [&](int32_t j) {
    if (j >= 0) RemovePointTapersReported(ctx, run.sink, run.grp, s, j, kTaperTowardNext, run.net);
    if (j < n - 1) RemovePointTapersReported(ctx, run.sink, run.grp, s, j + 1, kTaperTowardPrev, run.net);
  };
  if (!cut.single) {
    // With n = 8 and a head of H = 4, lo = 3 and hi = 7, so j runs from 2 to 6 and takes in
    // segment 2, the last one kept. A tail at T = 6 gives lo = 0 and hi = 6, so the removal stops
    // at segment 5. The arc loop covers the same segments with j one higher.
    const int32_t lo = H < 0 ? 0 : H - 1, hi = T < 0 ? n - 1 : T;
    for (int32_t j = lo - 1; j < hi; ++j) removeSegmentTapers(j);
    for (int32_t j = lo; arcTapers && j <= hi; ++j)
      if (OnSegmentStart(s, j - 1) || OnSegmentEnd(s, j)) ArcTapersOnSegment(s, j - 1, run.net);
  } else {
    // H = 3 and T = 6 give the segments 2 to 5, the removed ones alone.
    for (int32_t j = H - 1; j < T; ++j) removeSegmentTapers(j);
    // The removed segments H - 1 .. T - 1, each by its two marks; the tail's
    // first segment keeps its arc tapers.
    for (int32_t j = H - 1; arcTapers && j < T; ++j)
      if (OnSegmentStart(s, j) || OnSegmentEnd(s, j + 1)) ArcTapersOnSegment(s, j, run.net);
  }
  // Comes last because it shortens the string: point indexes past the head would then fail the
  // range checks of the taper removal. The erase mark at the new end is cleared only in the
  // variant that leaves arc tapers alone.
  KeepHeadAndTail(ctx, run, cut, tail, !arcTapers);
  return 1;
}

int CutOutArgs(DDMContext* ctx, EditSink& sink, NetGrpData* grp, void* string, int32_t direction, int32_t a,
               int32_t b, int32_t c, int32_t d, int32_t net, const char* name, const char* name2, bool arcTapers) {
  const SigSectionRun run{sink, grp, static_cast<SigStringData*>(string), direction, a, b, c, d, net, name, name2};
  return CutOut(ctx, run, arcTapers);
}

int DeleteStrings(DDMContext* ctx, EditSink& sink, const SelectObj* sel, bool arcTapers) {
  // A failed tail copy ends the walk with 0, while strings cut before it stay cut.
  return ForEachSelectedSection(ctx, sink, sel, [&](const SigSectionRun& run) { return CutOut(ctx, run, arcTapers); });
}

// Marks the selection's rats and vias deleted and reports them; false when a
// data page is missing.
bool DeleteRatsAndVias(DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  // Nothing to delete counts as success, so the string pass still runs and answers 1.
  if (!sel || sel->grpNum < 1 || !sel->grp[0]) return true;
  const SelectGrp& g = *sel->grp[0];
  for (int32_t i = 0; i < g.count; ++i) {
    // Entries before the missing page stay marked and reported.
    if (!SelEntryPage(ctx, &g.data[i])) return false;
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &g.data[i], &code);
    if (!rec) continue;
    if (code == kPageCodeRats) {
      auto* r = static_cast<Rats*>(rec);
      // Deletion is a status bit here; the record itself stays in its page.
      r->status |= kSigStsDeleted;
      sink.Deleted({kPageCodeRats, 0, 0, r->elementNo, 0, 0, 0, sizeof *r, r});
    } else if (code == kPageCodeSigVia) {
      auto* v = static_cast<SigVia*>(rec);
      v->status |= kSigStsDeleted;
      sink.Deleted({kPageCodeSigVia, 0, 0, v->elementNo, 0, 0, 0, sizeof *v, v});
    }
  }
  return true;
}

}  // namespace

// Rats and vias go first, so a page missing among the entries gives 0 before a string is cut.
int DDM_SigDataDelete(DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  return DeleteRatsAndVias(ctx, sink, sel) ? DeleteStrings(ctx, sink, sel, false) : 0;
}

// Same order as DDM_SigDataDelete, but the arc tapers on the removed segments go too.
int DDM_SigDataDelete2(DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  return DeleteRatsAndVias(ctx, sink, sel) ? DeleteStrings(ctx, sink, sel, true) : 0;
}

int DDM_SigDataDelete_Strings(DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  return DeleteStrings(ctx, sink, sel, false);
}

int DDM_SigDataDelete2_Strings(DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  return DeleteStrings(ctx, sink, sel, true);
}

// Cuts one run the caller describes itself, without a selection. With c and d both -1 the whole
// string is deleted whatever a and b say; a null string returns 1 with nothing reported.
int DDM_SigStringCutOut(DDMContext* ctx, EditSink& sink, NetGrpData* grp, void* string, int32_t direction, int32_t a,
                        int32_t b, int32_t c, int32_t d, int32_t net, const char* name, const char* name2) {
  return CutOutArgs(ctx, sink, grp, string, direction, a, b, c, d, net, name, name2, false);
}

// Same cut, with the arc tapers deleted as well and the erase mark at a new end kept.
int DDM_SigStringCutOut_ACTaper(DDMContext* ctx, EditSink& sink, NetGrpData* grp, void* string, int32_t direction,
                                int32_t a, int32_t b, int32_t c, int32_t d, int32_t net, const char* name,
                                const char* name2) {
  return CutOutArgs(ctx, sink, grp, string, direction, a, b, c, d, net, name, name2, true);
}
