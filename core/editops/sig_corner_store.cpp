/*
 * Builds new signal strings from point arrays, as heap records for display or as stored records of
 * a net, and retires the strings they replace. Storing, reporting and deleting are separate calls:
 * the corner delete stores first, reports its taper changes, then reports the new string and
 * deletes the old one.
 */
#include "core/editops/sig_corner_store.h"

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/editops/corner_edit_common.h"
#include "core/editops/corner_edit_marks.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_report.h"
#include "core/select/select_obj.h"

namespace {

constexpr char kCaption[] = "SigCornerProposal";

}  // namespace

bool SigCornerEntry(DDMContext* ctx, const SelectObj* sel, int32_t c, CEditTarget* out, int32_t* point) {
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0] || c < 0 || c >= sel->grp[0]->count) return false;
  const SelectGrpData& e = sel->grp[0]->data[c];
  if (point) *point = e.pointIndex;
  return CEditEntryTarget(ctx, e, out);
}

// The record is on the heap of ctx->owner; the caller must return it through
// SigCornerFreeProposal.
SigStringData* SigCornerProposal(DDMContext* ctx, const SigStringData* like, const std::vector<SigPoint>& points) {
  const int32_t n = int32_t(points.size());
  if (!ctx || !like || n < 2 || n > kSigStringMaxPoints) return nullptr;
  auto* rec = static_cast<SigStringData*>(MemAlloc(ctx->owner, size_t(SigStringBytes(n)), kCaption));
  if (!rec) return nullptr;
  DDM_MakeFmtSigLine2(ctx, like->lineNo, like->level, like->physNet, 0, n, n, points.data(), rec);
  DDM_SigLine_FilletValidate(ctx, rec);
  return rec;
}

void SigCornerFreeProposal(DDMContext* ctx, SigStringData* record) {
  if (record) MemFree(ctx->owner, record, kCaption);
}

bool SigCornerStore(DDMContext* ctx, const SigStringData* like, const NetGrpData* grp, std::vector<SigPoint> points,
                    CEditStored* out) {
  if (points.size() < 2) return false;
  // The array was passed by value, so clearing marks leaves the caller's points alone. Points of
  // other kinds keep their marks whole.
  for (SigPoint& p : points)
    if (p.kind == kSigPointFirst || p.kind == kSigPointLine || p.kind == kSigPointFillet)
      p.marks = uint16_t(p.marks & kCEditChamferSeg);
  if (!CEditStoreString(ctx, like, grp, points.data(), int32_t(points.size()), out)) return false;
  DDM_SigLine_FilletValidate(ctx, out->s);
  return true;
}

void SigCornerReportStored(EditSink& sink, const CEditStored& stored, int32_t netNo) {
  if (!stored.s) return;
  std::vector<char> payload;
  sink.Added(SigStringNote(0, netNo, 0, stored.s, payload));
}

void SigCornerDelete(EditSink& sink, SigStringData* old) {
  old->status |= kSigStsDeleted;
  std::vector<char> payload;
  sink.Deleted(SigStringNote(0, 0, old->elementNo, old, payload));
}

// The front is set last because the loop turns first points into straight ones. Kinds line, first,
// fillet become first, line, line; a single point ends as first.
void SigCornerFixKinds(std::vector<SigPoint>& points) {
  for (SigPoint& p : points)
    if (p.kind == kSigPointFirst) p.kind = kSigPointLine;
  if (points.empty()) return;
  SigPoint& last = points.back();
  if (last.kind == kSigPointFillet || last.kind == kSigPointChamfer) last.kind = kSigPointLine;
  points.front().kind = kSigPointFirst;
}
