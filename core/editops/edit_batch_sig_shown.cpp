// Signal elements shown picked, as a kind of the edit batch.
//
// NOTES ON THE DESIGN
// (1) A showing keeps its entries by page number and index and builds a
//     list of them for each marker call: pages move between a command's
//     steps.
// (2) The marks are set when the elements join and cleared at the end, on
//     a take back as on a commit: nothing is given back, the command's
//     mutators reverse their own changes. A locked showing reports its locks
//     as it joins (SigEditNotices) and, at its end, each live element's
//     record with its release (SigEditRecords), as the signal kind does.
#include "core/editops/edit_batch_sig_shown.h"

#include "core/concurrent/member_client.h"
#include "core/concurrent/net_lock_report.h"
#include "core/select/net_sel_inuse.h"
#include "core/select/sig_sel_inuse.h"

namespace {

// A list of the entries as they were kept; null when none could be made.
struct EntryList {
  DDMContext* ctx;
  SelectObj* list = nullptr;
  EntryList(DDMContext* c, const std::vector<SelectGrpData>& entries) : ctx(c) {
    for (const SelectGrpData& e : entries) {
      SelectObj* grown = DDM_SelectObj_AddData(ctx, list, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      if (!grown) break;
      list = grown;
      list->grp[0]->data[list->grp[0]->count - 1] = e;
    }
  }
  ~EntryList() {
    if (list) DDM_SelectObjFree(ctx, list);
  }
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;
};

}  // namespace

SigShownKind::~SigShownKind() = default;

void SigShownKind::Apply(DDMContext* ctx, const Shown& s, SelectObj* list, bool on) {
  if (!list) return;
  if (s.marker == Marker::kPlain)
    DDM_SigSelDataInuse(ctx, s.view, list, on ? s.marks.inUse : 0, on ? s.marks.highlight : 0);
  else if (s.marker == Marker::kRoute)
    DDM_NetSelLinTDDataInuse(ctx, s.view, list, 0, on ? s.marks.inUse : 0, on ? s.marks.highlight : 0,
                             on ? s.marks.redraw : s.clearRedraw);
  else if (on)
    SigEditKind::Mark(ctx, s.view, list, s.marks);
  else
    SigEditKind::ClearMarks(ctx, s.view, list, s.marks);
}

int SigShownKind::Keep(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell,
                       Marker marker) {
  Shown s;
  if (!SigPickedEntries(ctx, sel, &s.entries)) return -1;
  s.view = view;
  s.marker = marker;
  s.clearRedraw = marks.redraw;
  s.marks = marks;
  s.tell = tell;
  EntryList list(ctx, s.entries);
  Apply(ctx, s, list.list, true);
  if (tell == Tell::kLocks) SigEditNotices(ctx, list.list, kTzmcLock);
  shown_.push_back(std::move(s));
  return static_cast<int>(shown_.size()) - 1;
}

int SigShownKind::ShowPlain(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell) {
  return Keep(ctx, view, sel, marks, tell, Marker::kPlain);
}

int SigShownKind::Show(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell) {
  return Keep(ctx, view, sel, marks, tell, Marker::kSignal);
}

int SigShownKind::ShowRoute(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, Tell tell) {
  return Keep(ctx, view, sel, marks, tell, Marker::kRoute);
}

void SigShownKind::ClearRedraw(int shown, int redraw) {
  if (shown >= 0 && static_cast<size_t>(shown) < shown_.size()) shown_[static_cast<size_t>(shown)].clearRedraw = redraw;
}

void SigShownKind::Remark(DDMContext* ctx, int shown, int inUse, int highlight) {
  if (!ctx || shown < 0 || static_cast<size_t>(shown) >= shown_.size()) return;
  Shown& s = shown_[static_cast<size_t>(shown)];
  s.marks.inUse = inUse;
  s.marks.highlight = highlight;
  EntryList list(ctx, s.entries);
  Apply(ctx, s, list.list, true);
}

void SigShownKind::Gone(int shown) {
  if (shown >= 0 && static_cast<size_t>(shown) < shown_.size()) shown_[static_cast<size_t>(shown)].gone = true;
}

bool SigShownKind::Commit(DDMContext* ctx, EditBatchArea&) {
  bool told = false;
  for (const Shown& s : shown_) {
    if (s.gone) continue;
    EntryList list(ctx, s.entries);
    Apply(ctx, s, list.list, false);
    if (s.tell == Tell::kLocks) told = SigEditRecords(ctx, list.list, kTzmcUnlock, false) != 0 || told;
  }
  shown_.clear();
  return told;
}

bool SigShownKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }

// ---- A net held by its notices ----

namespace {

// The members' one-time access warning reset, and a whole net told in use
// by another designer (sub-mode 1) or released (0).
constexpr uint32_t kAccessWarningReset = 0xF00B0;

void NetNotice(uint32_t code, int32_t subMode, int32_t net) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, subMode, net, 0, 0, 0, 0, 0, nullptr);
}

}  // namespace

SigNetToldKind::~SigNetToldKind() = default;

bool SigNetToldKind::Hold(int32_t net) {
  for (int32_t n : nets_)
    if (n == net) return false;
  NetNotice(kAccessWarningReset, 0, 0);
  NetNotice(kTzcNetLockCode, 1, net);
  NetNotice(kAccessWarningReset, 0, 0);
  nets_.push_back(net);
  return true;
}

bool SigNetToldKind::Commit(DDMContext*, EditBatchArea&) {
  for (int32_t net : nets_) NetNotice(kTzcNetLockCode, 0, net);
  nets_.clear();
  return false;
}

bool SigNetToldKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }
