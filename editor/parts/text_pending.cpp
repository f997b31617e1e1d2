// Pending texts: each is a page head and a record on the heap, listed in an
// ElemPickList as a text of a page would be, so drawing and insertion treat
// it alike. Every change of a list happens under the pending lock and ends
// with the current pointer switched to the new block; drawing happens after
// the lock is left.
#include "editor/parts/text_pending.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "editor/parts/text_draw.h"
#include "editor/shell/engine_env.h"
#include "editor/parts/text_pick_list.h"

namespace {

constexpr const char* kCaption = "PDT Create";

void FreeEntry(const ElemPickEntry& e) {
  MemFree(nullptr, PdtEntryRecord(e), kCaption);
  MemFree(nullptr, e.part, kCaption);
}

// Makes next the current list and frees the old block once no reader can
// meet it.
void Switch(ElemPickList* old, ElemPickList* next) {
  {
    auto hold = PdtTempLock();
    PdtTempSetListLocked(next);
  }
  if (old && old != next) MemFree(nullptr, old, kCaption);
}

}  // namespace

ElemPickList* PdtTempAppend(DDMContext* ctx, ElemPickList* list, uint32_t status, int16_t level, int32_t textLineNo,
                            const char* text, int32_t x, int32_t y, uint32_t flags, int32_t height) {
  auto* head = static_cast<DataPH*>(MemAlloc(nullptr, kPdtTempHeadBytes, kCaption));
  auto* rec = static_cast<TextRec*>(MemAlloc(nullptr, sizeof(TextRec), kCaption));
  const int32_t n = list ? list->count : 0;
  auto* grown = static_cast<ElemPickList*>(head && rec ? MemAlloc(nullptr, PdtListBytes(n + 1), kCaption) : nullptr);
  if (!grown) {
    MemFree(nullptr, head, kCaption);
    MemFree(nullptr, rec, kCaption);
    return list;
  }
  PDT_SetNewHead(head, level);
  PDT_SetNewData(ctx, rec, text, x, y, textLineNo, flags, height);
  rec->status = status;
  if (n) std::memcpy(grown->entries, list->entries, sizeof(ElemPickEntry) * size_t(n));
  grown->entries[n].part = head;
  grown->entries[n].pins = reinterpret_cast<DataPH*>(rec);
  grown->count = n + 1;
  Switch(list, grown);
  if (!(status & (kTextDeleted | kTextInUse))) PdtDraw(head, rec, 0);
  return grown;
}

ElemPickList* PdtTempCommit(ElemPickList* list) {
  if (!list) return nullptr;
  Switch(nullptr, nullptr);  // the repaint lets go of it before it is freed
  // The store tells each text registered; the commit asks the members to
  // redraw and repaints where the texts now stand in the design.
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  EditBatch batch(VPT_DefaultWindow());
  for (int32_t i = 0; i < list->count; ++i) {
    const ElemPickEntry& e = list->entries[i];
    TextRec copy = *PdtEntryRecord(e);
    DataPH* page = nullptr;
    if (TextRec* stored = PDT_InsertNewData(PdtEntryLevel(e), &copy, &page)) batch.Added(ctx, page, stored);
    FreeEntry(e);
  }
  batch.Commit(ctx);
  if (ctx) DDM_Close(ctx);
  MemFree(nullptr, list, kCaption);
  return nullptr;
}

ElemPickList* PdtTempUndoLast(ElemPickList* list) {
  if (!list || list->count <= 0) return list;
  const int32_t n = list->count - 1;
  const ElemPickEntry last = list->entries[n];
  ElemPickList* shrunk = nullptr;
  if (n > 0 && (shrunk = static_cast<ElemPickList*>(MemAlloc(nullptr, PdtListBytes(n), kCaption)))) {
    std::memcpy(shrunk->entries, list->entries, sizeof(ElemPickEntry) * size_t(n));
    shrunk->count = n;
  }
  if (n > 0 && !shrunk) {  // no new block: the old one, one shorter
    auto hold = PdtTempLock();
    list->count = n;
    PdtTempSetListLocked(list);
    shrunk = list;
  } else {
    Switch(list, shrunk);
  }
  TextRec* rec = PdtEntryRecord(last);
  rec->status |= kTextDeleted;
  PdtDraw(last.part, rec, 0);
  FreeEntry(last);
  return shrunk;
}
