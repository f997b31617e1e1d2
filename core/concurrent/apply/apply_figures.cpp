// Figure lines and arcs (0x24010), figure vias (0x14000) and the 60-byte
// records of page code 0x840C0, by operation: register, update, delete, lock
// and unlock.
#include <cstring>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/display/paint.h"

namespace {

constexpr uint32_t kRecBytes = sizeof(QNFigRec);
constexpr uint32_t kElnoAt = offsetof(QNFigRec, elementNo);
// An operation 2 message for a 0x840C0 record clears these marks in PinFlashes; lines and vias get
// their new status from the TZC_ status functions instead.
constexpr uint32_t kHeldMarks = kFigDeleted | kFigHeldByOther;

// The taper page a line names, as page data, or null.
void* TaperPageOf(DDMContext* ctx, const QNFigRec* line) {
  // Vias never lead to a taper page, and a line may name none. Callers take null to mean there are
  // no tapers to mark or paint.
  if (line->kind == kFigKindVia || IsPagenoEmpty(line->taperPage)) return nullptr;
  return DAM_GetPage(ctx->dam, line->taperPage);
}

// Carries a line's hold over to its tapers: both bits of 0x4001 are set in the word at byte 4 of
// each record, or both cleared. A record under 8 bytes cannot contain that word and is passed
// over; the rest of the page is still marked.
void MarkTapers(DDMContext* ctx, const QNFigRec* line, bool lock) {
  void* data = TaperPageOf(ctx, line);
  if (!data) return;
  ForSigRecords(DAM_GetPageHeader(data), [&](char* r, uint32_t len) {
    if (len < 8) return;
    if (lock) RecSet<uint32_t>(r, 4, 0x4001u);
    else RecClear<uint32_t>(r, 4, 0x4001u);
  });
}

void Paint(ApplyRun& run, DataPH* page, QNFigRec* rec) {
  if (!run.view) return;
  DDM_PaintFigData(run.ctx, run.view, nullptr, page, rec, TaperPageOf(run.ctx, rec), 1);
}

// The copy brings the sender's status with it, so the status is worked out again from the step
// before painting. The page count goes up only once the slot is filled. With no slot the update is
// dropped silently.
void Register(ApplyRun& run, bool via) {
  const ApplyMsg& m = run.m;
  DataPH* page = nullptr;
  QNFigRec* slot = via ? PDV_AllocNewDataArea(&page) : PDL_AllocNewDataArea(m.level, &page);
  if (!slot) return;
  std::memcpy(slot, m.payload, kRecBytes);
  slot->status = TZC_RegisteredStatus(via ? TzcRecKind::FigVia : TzcRecKind::FigLine, ApplyStep(m), slot->status);
  ++page->cnt;
  Paint(run, page, slot);
}

void Update(ApplyRun& run, bool via) {
  const ApplyMsg& m = run.m;
  const int32_t elno = RecGet<int32_t>(m.payload, kElnoAt);
  if (ApplyBadElno(run, elno)) return;
  FoundRec f = ApplyFindLevelRecord(run.ctx, m.code, kRecBytes, kElnoAt, elno);
  if (!f.rec) return ApplyNotFound(run);
  auto* rec = reinterpret_cast<QNFigRec*>(f.rec);
  // Must be read before the copy, which overwrites the whole record; the new status is formed from
  // this member's old status and the received one.
  const uint32_t local = rec->status;
  std::memcpy(rec, m.payload, kRecBytes);
  rec->status = TZC_UpdatedStatus(via ? TzcRecKind::FigVia : TzcRecKind::FigLine, ApplyStep(m), local, rec->status);
  Paint(run, f.page, rec);
}

void Mark(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (ApplyBadElno(run, m.v[1])) return;
  FoundRec f = ApplyFindLevelRecord(run.ctx, m.code, kRecBytes, kElnoAt, m.v[1]);
  if (!f.rec) return ApplyNotFound(run);
  auto* rec = reinterpret_cast<QNFigRec*>(f.rec);
  const TzcRecKind kind = m.code == kPageCodeFigViaPage ? TzcRecKind::FigVia : TzcRecKind::FigLine;
  if (m.operation != 2 && m.operation != 4 && m.operation != 5) return;
  // An unlock of a record that is not held ends here, so its status and its tapers' marks stay as
  // they are.
  if (m.operation == 5 && !TZC_Held(kind, rec->status)) return;
  rec->status = TZC_MarkedStatus(kind, ApplyStep(m), rec->status);
  if (m.operation != 2) MarkTapers(run.ctx, rec, m.operation == 4);
  Paint(run, f.page, rec);
}

// Page code 0x840C0: marks only.
void PinFlashes(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation == 1) return ApplyInvalidate(run, false);
  if (m.operation == 3) return;
  if (ApplyBadElno(run, m.v[1])) return;
  FoundRec f = ApplyFindLevelRecord(run.ctx, m.code, kRecBytes, kElnoAt, m.v[1]);
  if (!f.rec) return ApplyNotFound(run);
  auto* rec = reinterpret_cast<QNFigRec*>(f.rec);
  if (m.operation == 2) rec->status &= ~kHeldMarks;
  // Lock sets bits 31 and 16 and unlock clears the same two: status 0x3 becomes 0x80010003, then
  // 0x3 again.
  if (m.operation == 4) rec->status |= 0x80010000u;
  if (m.operation == 5) rec->status &= ~0x80010000u;
}

}  // namespace

void ApplyFigures(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation < 1 || m.operation > 5) return;
  // Operations 1 and 3 copy a full record out of the payload, so a 59-byte one is refused here.
  // The others find their record by v[1] and need no payload.
  if ((m.operation == 1 || m.operation == 3) && m.payloadBytes < int32_t(kRecBytes)) {
    return ApplyRefuse(m, "figure record shorter than 60 bytes");
  }
  if (m.code == kPageCodeFlashOnPin) return PinFlashes(run);
  const bool via = m.code == kPageCodeFigViaPage;
  if (m.operation == 1) return Register(run, via);
  if (m.operation == 3) return Update(run, via);
  Mark(run);
}
