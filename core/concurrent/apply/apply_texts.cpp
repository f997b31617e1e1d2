// Texts (0x34020): 200-byte records on the level pages, held by 0x10000 with
// the deleted bit.
#include <cstring>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/record_bytes.h"

namespace {

constexpr uint32_t kTextBytes = sizeof(TextRec);
constexpr uint32_t kElnoAt = offsetof(TextRec, elementNo);

}  // namespace

void ApplyTexts(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation < 1 || m.operation > 5) return;
  // Only register and update copy a whole record out of the payload, so only they need its length
  // checked; a longer payload passes and its tail is ignored.
  if ((m.operation == 1 || m.operation == 3) && m.payloadBytes < int32_t(kTextBytes)) {
    return ApplyRefuse(m, "text record shorter than 200 bytes");
  }
  if (m.operation == 1) {
    DataPH* page = nullptr;
    TextRec* slot = PDT_AllocNewDataArea(m.level, &page);
    if (!slot) return;
    std::memcpy(slot, m.payload, kTextBytes);
    // For texts the payload's own status is dropped: sub-mode 1 gives 0x80010000 (deleted and
    // held), any other gives 0.
    slot->status = TZC_RegisteredStatus(TzcRecKind::Text, ApplyStep(m), slot->status);
    ++page->cnt;
    return ApplyInvalidate(run, false);
  }
  // An update names its text inside the payload record, while delete, lock and unlock carry the
  // number in value 1.
  const int32_t elno = m.operation == 3 ? RecGet<int32_t>(m.payload, kElnoAt) : m.v[1];
  if (ApplyBadElno(run, elno)) return;
  FoundRec f = ApplyFindLevelRecord(run.ctx, kPageCodeTextPage, kTextBytes, kElnoAt, elno);
  if (!f.rec) return ApplyNotFound(run);
  auto* rec = reinterpret_cast<TextRec*>(f.rec);
  if (m.operation == 3) {
    ApplyInvalidate(run, false);
    // Must be read before the copy below, which overwrites the whole record, status included.
    const uint32_t local = rec->status;
    std::memcpy(rec, m.payload, kTextBytes);
    rec->status = TZC_UpdatedStatus(TzcRecKind::Text, ApplyStep(m), local, rec->status);
    return ApplyInvalidate(run, false);
  }
  // Locking a text of status 0 gives 0x80010000 whatever the level field; unlocking clears both
  // bits again, and leaves a text that is not held unchanged.
  rec->status = TZC_MarkedStatus(TzcRecKind::Text, ApplyStep(m), rec->status);
  if (m.v[2] == 1) ApplyInvalidate(run, false);
}
