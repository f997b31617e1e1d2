// Pins of placed parts as a kind of the edit batch.
//
// NOTES ON THE DESIGN
// (1) An entry names its pin by the pin page's number and the record's
//     index: the pin records of a part never move within their page.
// (2) A pin is told by its figure record (the members' pin code), locked
//     and unlocked without it, updated with it, as the pin commands have
//     always told theirs.
// (3) Only the pins a run changed are told; a run over every pin follows
//     all of them and the commit finds the changed ones by their images.
//     A pin only let go closes with no redraw request: nothing changed.
// (4) A pin held for a mutator that tells its change (Told::kByMutator) is
//     compared with its image all the same: a changed one still repaints
//     and closes the edit with the redraw request, only its record is not
//     sent a second time.
#include "core/editops/edit_batch_pin.h"

#include <cstring>
#include <utility>

#include "core/concurrent/member_client.h"
#include "core/db/store/page_lists.h"
#include "core/display/paint.h"
#include "core/editops/edit_batch_fig_box.h"
#include "core/nets/sym_place.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

void Report(int operation, const QNFigRec& pin, bool withRecord) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodePinFigure, 0, 0, pin.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof pin) : 0, withRecord ? &pin : nullptr);
}

void RedrawRequest() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

bool Differs(QNFigRec a, QNFigRec b) {
  a.status &= ~kMarks;
  b.status &= ~kMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

}  // namespace

bool PinEditKind::Join(DDMContext* ctx, DataPH* page, QNFigRec* pin, bool held, bool mutatorTells) {
  if (!ctx || !page || !pin) return false;
  auto* first = static_cast<QNFigRec*>(DAM_GetPageData(page));
  const int32_t index = static_cast<int32_t>(pin - first);
  if (index < 0 || index >= dam_Get_cnt_of_DataPH(page)) return false;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, first);
  for (const Entry& e : entries_)
    if (e.page == no && e.index == index) return false;
  entries_.push_back(Entry{no, index, *pin, held, mutatorTells});
  return true;
}

bool PinEditKind::Touch(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* pin, bool askRedraw, Told told) {
  if (!Join(ctx, page, pin, true, told == Told::kByMutator)) return false;
  pin->status |= kFigHeld;
  EditBatchArea shown;
  shown.Join(EditBatch_PadBox(ctx, *pin));
  shown.Invalidate(view, false);
  Report(kTzmcLock, *pin, false);
  if (askRedraw) RedrawRequest();
  return true;
}

bool PinEditKind::Follow(DDMContext* ctx, DataPH* page, QNFigRec* pin) { return Join(ctx, page, pin, false, false); }

void PinEditKind::MarkInUse(DDMContext* ctx, plat::Hwnd view) {
  EditBatchArea shown;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (QNFigRec* pin = entries_[i].held ? Pin(ctx, i) : nullptr) {
      pin->status |= kFigInUse;
      shown.Join(EditBatch_PadBox(ctx, *pin));
    }
  shown.Invalidate(view, false);
}

void PinEditKind::ShowChanged(DDMContext* ctx, plat::Hwnd view) const {
  EditBatchArea shown;
  std::vector<std::pair<DataPH*, const QNFigRec*>> now;
  for (size_t i = 0; i < entries_.size(); ++i) {
    DataPH* page = nullptr;
    if (const QNFigRec* pin = entries_[i].held ? Pin(ctx, i, &page) : nullptr) {
      shown.Join(EditBatch_PadBox(ctx, entries_[i].before));
      shown.Join(EditBatch_PadBox(ctx, *pin));
      now.push_back({page, pin});
    }
  }
  shown.Invalidate(view, false);
  // The view does not draw the design again while the command that holds
  // the pin waits on its dialog: the pin is drawn as it now is at once.
  DisplaySC* sc = view && !now.empty() ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return;
  for (const auto& [page, pin] : now) DDM_PaintVia(view, ctx, sc, page, pin, 1);
  DSP_ReleaseSC(view, sc);
}

void PinEditKind::TellMarked(const QNFigRec& pin) { Report(kTzmcUpdate, pin, true); }

void PinEditKind::TellBoxViaUpdate(int32_t newViaNo) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodePinFigure, 1, 0, newViaNo, 0, 0, 0, 0, nullptr);
}

QNFigRec* PinEditKind::Pin(DDMContext* ctx, size_t i, DataPH** page) const {
  return i < entries_.size() ? EditBatch_FigAt(ctx, entries_[i].page, entries_[i].index, page) : nullptr;
}

bool PinEditKind::End(DDMContext* ctx, const Entry& e, QNFigRec* pin, EditBatchArea& area) const {
  const bool changed = Differs(*pin, e.before);
  if (changed && !e.mutatorTells) Report(kTzmcUpdate, *pin, true);
  if (e.held) Report(kTzmcUnlock, *pin, false);
  if (changed || e.held) {
    area.Join(EditBatch_PadBox(ctx, e.before));
    area.Join(EditBatch_PadBox(ctx, *pin));
  }
  return changed;
}

bool PinEditKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  bool told = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    QNFigRec* pin = Pin(ctx, i);
    if (!pin) continue;
    if (entries_[i].held) pin->status &= ~kMarks;
    told = End(ctx, entries_[i], pin, area) || told;
  }
  entries_.clear();
  return told;
}

bool PinEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  bool told = false;
  for (size_t i = entries_.size(); i-- > 0;) {
    QNFigRec* pin = Pin(ctx, i);
    if (!pin) continue;
    const Entry& e = entries_[i];
    const QNFigRec now = *pin;
    *pin = e.before;
    pin->status &= ~kMarks;
    // Told as a change from what the members hold now to the image.
    Entry back{e.page, e.index, now, e.held, false};
    told = End(ctx, back, pin, area) || told;
  }
  entries_.clear();
  return told;
}
