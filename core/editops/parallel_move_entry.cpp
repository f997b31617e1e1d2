// Entry reads and walks shared by the parallel move's modules (see the header).
#include "core/editops/parallel_move_entry_internal.h"

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_strings.h"

namespace {

// Turns the page numbers and indexes held in selection entries into record pointers, giving null
// when the page is missing, has another page code or holds no matching record. The string, via,
// rats and net reads all go through PageOf, and PmvReadSegment combines the net and string reads
// into one checked segment.
void* PageOf(DDMContext* ctx, DAMPageNo no, uint32_t code) {
  if (IsPagenoEmpty(no)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, no);
  return page && DAM_GetPageCode(page) == code ? page : nullptr;
}

}  // namespace

// Deleted strings are returned as well, which lets DDM_ParallelMoveLine_MarkStrings find a string
// again to clear its deleted mark. A record shorter than the string head is refused, so the head
// fields can be read.
SigStringData* PmvStringAt(DDMContext* ctx, DAMPageNo no, int32_t n) {
  void* page = ctx ? PageOf(ctx, no, kPageCodeSigString) : nullptr;
  auto* s = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, n)) : nullptr;
  return s && s->kind == kSigKindString && int32_t(s->length) >= kSigStringHeadBytes ? s : nullptr;
}

SigStringData* PmvLiveString(DDMContext* ctx, DAMPageNo no, int32_t n) {
  SigStringData* s = PmvStringAt(ctx, no, n);
  return s && !(s->status & kSigStsDeleted) ? s : nullptr;
}

// Unlike PmvStringAt, this does not test ctx, so the caller must pass a valid one.
SigVia* PmvEntryVia(DDMContext* ctx, const SelectGrpData& e) {
  void* page = PageOf(ctx, e.pageNo, kPageCodeSigVia);
  auto* v = page ? static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, e.index)) : nullptr;
  return v && v->kind == kSigKindVia ? v : nullptr;
}

Rats* PmvEntryRats(DDMContext* ctx, const SelectGrpData& e) {
  void* page = PageOf(ctx, e.pageNo, kPageCodeRats);
  auto* r = page ? static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, e.index)) : nullptr;
  return r && r->kind == kSigKindRats ? r : nullptr;
}

NetGrpData* PmvEntryNet(DDMContext* ctx, const SelectGrpData& e) {
  return static_cast<NetGrpData*>(PageOf(ctx, e.ownerPageNo, kPageCodeNetGroup));
}

bool PmvReadSegment(DDMContext* ctx, const SelectObj* sel, int32_t c, PmvSegment* out) {
  if (!ctx || c < 0 || c >= PmvCount(sel)) return false;
  const SelectGrpData& e = PmvEntry(sel, c);
  PmvSegment seg;
  seg.net = PmvEntryNet(ctx, e);
  seg.string = seg.net ? PmvLiveString(ctx, e.pageNo, e.index) : nullptr;
  seg.k = e.pointIndex;
  // The segment needs a point after k: with 4 used points, k may be 0 to 2. *out is written only
  // once all tests have passed, so a failed read leaves it unchanged.
  if (!seg.string || seg.k < 0 || seg.k + 1 >= StringUsedPoints(seg.string)) return false;
  seg.p1 = PmvXY(SigStringPoint(seg.string, seg.k));
  seg.p2 = PmvXY(SigStringPoint(seg.string, seg.k + 1));
  *out = seg;
  return true;
}

bool PmvAppend(DDMContext* ctx, SelectObj** sel, const SelectGrpData& e) {
  // Growing may return a different object, so *sel is updated before the entry is stored, and
  // callers should read *sel again afterwards.
  SelectObj* grown = DDM_SelectObj_GrowGrp(ctx, *sel, 0);
  if (!grown) return false;
  *sel = grown;
  SelectGrp* g = grown->grp[0];
  g->data[g->count++] = e;
  return true;
}
