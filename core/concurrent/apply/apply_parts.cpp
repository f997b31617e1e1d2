// Placed parts (0x64090): the part record page (page head and the 178-byte
// part record, element number at record offset 174, status its first word).
#include <cstring>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"

namespace {

constexpr uint32_t kPartPageBytes = 290, kPartRecBytes = 178, kElnoAt = 174;
constexpr uint32_t kHeldMarks = 0x80000800u, kSelected = 0x40000000u;
constexpr int32_t kReleasedMark = 2;

char* RecordOf(DataPH* page) { return reinterpret_cast<char*>(page) + kDataPHBytes; }

DataPH* FindPart(int32_t elno) {
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    if (p->dataCode == 0x64090 && p->pageSize >= kPartPageBytes && RecGet<int32_t>(RecordOf(p), kElnoAt) == elno)
      return p;
  }
  return nullptr;
}

void Redraw(ApplyRun& run, const DataPH* page, bool erase) {
  const int32_t box[4] = {page->area[0], page->area[1], page->area[2], page->area[3]};
  ApplyInvalidateBox(run, box, 1, erase);
}

// Sub-mode 3: records kept by a finished edit of another member let go.
void ReleaseMarks(ApplyRun& run) {
  auto present = [](uint32_t st, uint32_t deleted, uint32_t held) { return !(st & deleted) || (st & held); };
  for (int kind : {kKindFigLines, kKindFigVias}) {
    for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
      ForFixedRecords(p, sizeof(QNFigRec), [&](char* r) {
        auto* f = reinterpret_cast<QNFigRec*>(r);
        if (present(f->status, kFigDeleted, kFigHeldByOther) && f->work == kReleasedMark) {
          f->status &= ~kHeldMarks;
          f->work = 0;
        }
      });
    }
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    ForFixedRecords(p, sizeof(TextRec), [&](char* r) {
      auto* t = reinterpret_cast<TextRec*>(r);
      if (present(t->status, 0x80000000u, 0x10000u) && t->work == kReleasedMark) {
        t->status &= ~0x80010000u;
        t->work = 0;
      }
    });
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (p->dataCode != kPageCodePlanePage || p->cnt < 1 || PageDataBytes(p) < sizeof(PzbRec)) continue;
    auto* head = reinterpret_cast<PzbHead*>(PageDataOf(p));
    if (present(p->status, kPlanePageDeleted, kPlanePageHeldByOther) && head->work == kReleasedMark) {
      p->status |= kPlanePageDeleted | kPlanePageHeldByOther;
      head->work = 0;
    }
  }
  ApplyInvalidate(run, false);
}

}  // namespace

void ApplyParts(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.code != 0x64090) return ApplyRefuse(m, "parts with their shapes are not taken by this member");
  if (m.operation == 3 && m.subMode == 3) return ReleaseMarks(run);
  if (m.operation == 1 || (m.operation == 3 && m.subMode != 0)) {
    return ApplyRefuse(m, "part placement streams are not taken by this member");
  }
  if (m.operation < 2 || m.operation > 5) return;
  if (m.operation == 3 && m.payloadBytes < int32_t(kPartPageBytes)) return ApplyRefuse(m, "part page shorter than 290 bytes");
  const int32_t elno = m.operation == 3 ? RecGet<int32_t>(m.payload + kDataPHBytes, kElnoAt) : m.v[1];
  if (ApplyBadElno(run, elno)) return;
  DataPH* page = FindPart(elno);
  if (!page) return ApplyNotFound(run);
  char* rec = RecordOf(page);
  uint32_t status = RecGet<uint32_t>(rec, 0);
  switch (m.operation) {
    case 3: {
      auto* in = reinterpret_cast<const DataPH*>(m.payload);
      for (int k = 0; k < 4; ++k) page->key[k].value = in->key[k].value;
      std::memcpy(page->area, in->area, sizeof page->area);
      std::memcpy(rec, m.payload + kDataPHBytes, kPartRecBytes);
      if (m.level != 1) RecPut<uint32_t>(rec, 0, status);
      return Redraw(run, page, false);
    }
    case 2:
      RecPut<uint32_t>(rec, 0, status & ~kHeldMarks);
      DDM_SymbolDeleteQN(run.ctx, page, m.v[2]);
      return Redraw(run, page, true);
    case 4:
      status |= kHeldMarks;
      RecPut<uint32_t>(rec, 0, m.level != 0 ? status | kSelected : status & ~kSelected);
      return Redraw(run, page, true);
    case 5:
      RecPut<uint32_t>(rec, 0, status & ~(kHeldMarks | 0x60000000u));
      return Redraw(run, page, false);
    default: return;
  }
}
