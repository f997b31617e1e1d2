// Placed parts as a kind of the edit batch: their holds, their lets-go and
// their part of the one repaint.
//
// NOTES ON THE DESIGN
// (1) An entry names its part by the record page's number: pages move
//     between a touch and the commit, and a part's record page never holds
//     another part's record.
// (2) The record of a part is its own, its pins and connections are not:
//     the core's part mutators move and delete them and tell the members of
//     each change themselves. The kind tells the holds and the lets-go only,
//     as the part picks tell them (one lock, its mode the in-use value; one
//     unlock, mode 0).
// (3) The repaint covers the part's box at the touch and now, grown by half
//     the widest aperture (its pads may reach past its body).
#include "core/editops/edit_batch_part.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"

namespace {

constexpr uint32_t kMarks = kPdpInUse | kPdpHeld;

SymbolRec* RecordOf(DataPH* part) { return static_cast<SymbolRec*>(DAM_GetPageData(part)); }

bool IsPart(const DataPH* page) {
  return page && dam_Get_DataCode_of_DataPH(page) == kPageCodeSymbol &&
         page->pageSize >= int32_t(kDataPHBytes + sizeof(SymbolRec));
}

void ReportHold(int operation, const SymbolRec& s, int32_t mode) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeSymbol, 0, mode, s.elementNo, 0, 0, 0, 0, nullptr);
}

}  // namespace

DspRect PartEditKind::Box(DDMContext* ctx, DataPH* part) {
  LtrbRect box{};
  PDP_GetSymbolRect(&box, part);
  const FmtXY aperture = ctx ? TSZ_GetMaxSize(ctx) : FmtXY{0, 0};
  const int32_t gx = aperture.x / 2 + 1, gy = aperture.y / 2 + 1;
  return DspRect{std::min(box.left, box.right) - gx, std::min(box.top, box.bottom) - gy,
                 std::max(box.left, box.right) + gx, std::max(box.top, box.bottom) + gy};
}

bool PartEditKind::Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse) {
  if (!ctx || !IsPart(part)) return false;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, DAM_GetPageData(part));
  for (const Entry& e : entries_)
    if (e.page == no) return false;
  SymbolRec& s = *RecordOf(part);
  entries_.push_back(Entry{no, s, Box(ctx, part), false});
  s.head = (s.head & ~kMarks) | kPdpHeld | (inUse ? uint32_t{kPdpInUse} : 0u);
  ReportHold(kTzmcLock, s, inUse ? 1 : 0);
  // Shown marked: the view draws it again from the design.
  EditBatchArea shown;
  shown.Join(entries_.back().box);
  shown.Invalidate(view, false);
  return true;
}

bool PartEditKind::Deleted(size_t i) {
  if (i >= entries_.size()) return false;
  entries_[i].deleted = true;
  return true;
}

DataPH* PartEditKind::Part(DDMContext* ctx, size_t i) const {
  if (!ctx || i >= entries_.size()) return nullptr;
  void* data = DAM_GetPage(ctx->dam, entries_[i].page);
  DataPH* page = data ? DAM_GetPageHeader(data) : nullptr;
  return IsPart(page) ? page : nullptr;
}

bool PartEditKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  bool closing = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    area.Join(e.box);
    DataPH* part = Part(ctx, i);
    if (e.deleted) closing = true;
    if (!part) continue;
    area.Join(Box(ctx, part));
    SymbolRec& s = *RecordOf(part);
    s.head &= ~kMarks;
    if (!e.deleted) ReportHold(kTzmcUnlock, s, 0);
  }
  entries_.clear();
  return closing;
}

bool PartEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  bool closing = false;
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    area.Join(e.box);
    DataPH* part = Part(ctx, i);
    if (e.deleted) closing = true;
    if (!part) continue;
    area.Join(Box(ctx, part));
    SymbolRec& s = *RecordOf(part);
    if (!e.deleted) s = e.before;
    s.head &= ~kMarks;
    if (!e.deleted) ReportHold(kTzmcUnlock, s, 0);
  }
  entries_.clear();
  return closing;
}
